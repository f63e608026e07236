#pragma once
// The statements a connection runs while this lives, and how SQLite answers
// those that pick a pupil's rows (EXPLAIN QUERY PLAN):
//
//   Abfragen abfragen(globalsModule::SekIDB);
//   ... the program's reads and writes ...
//   EXPECT_TRUE(abfragen.jeSchueler("FehlzSch").ganzGelesen.isEmpty());
#include <QString>
#include <QStringList>

class Database;

class Abfragen {
public:
    explicit Abfragen(Database& db);
    ~Abfragen();
    Abfragen(const Abfragen&) = delete;
    Abfragen& operator=(const Abfragen&) = delete;

    struct Befund {
        QStringList alle;        // each statement once, in the order first run
        QStringList ganzGelesen; // of them, those SQLite answers by reading the whole table
    };
    // The statements run so far over the table that pick rows by "SchNummer = ?".
    Befund jeSchueler(const QString& tabelle);

private:
    static int mitschreiben(unsigned art, void* selbst, void* stmt, void* sql);
    Database& m_db;
    QStringList m_sql;
};

#pragma once
// Another program writing into a class database, in a process of its own:
// what a lock of this program keeps out shows only from there, since the
// connections of one process share their locks.
//
//   FremdesProgramm p;
//   ASSERT_TRUE(p.starten(db, ClassDatabase::key()));
//   EXPECT_EQ(p.sql("UPDATE Schueler SET Name = Name"), "belegt");
#include <QByteArray>
#include <QProcess>
#include <QString>

class FremdesProgramm {
public:
    FremdesProgramm() = default;
    ~FremdesProgramm();
    FremdesProgramm(const FremdesProgramm&) = delete;
    FremdesProgramm& operator=(const FremdesProgramm&) = delete;

    // Opens the file there (key "" = plain); false when it could not.
    bool starten(const QString& db, const QByteArray& key = {});
    // Runs one statement (one line) there: "ok", "belegt" (a lock kept it
    // out; with "PRAGMA busy_timeout = 0" at once), or "fehler: ...".
    QString sql(const QString& statement);

private:
    QString antwort();
    QProcess m_prozess;
};

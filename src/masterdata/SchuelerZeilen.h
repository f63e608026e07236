#pragma once
#include "shared/Database.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

// The rows other tables keep under a pupil's number: remarks, ratings,
// absences, courses and whatever table of the class database has a column
// SchNummer. They are his as long as the number names him.
namespace SchuelerZeilen {
// What the teacher calls a table's rows ("Zeugnisbemerkungen", "Fehlzeiten",
// ...; "Einträge der Tabelle „X“" for a table of another program).
QString artName(const QString& tabelle);
// A table's place in the order a question names their rows: the known ones
// first, as artName lists them.
int artRang(const QString& tabelle);
// A table name for SQL text (a name cannot be bound): quoted as an identifier.
QString bezeichner(const QString& tabelle);
// Whether the table is one of this program's or SQLite's that holds no pupil
// rows by number (Schueler itself, sqlite_...).
bool ohneZeilen(const QString& tabelle);

// The tables beside Schueler that have a column SchNummer, in artRang order
// (then by name); nullopt when the lookup failed. Db is a Database or a
// Transaction (a failed read then fails the transaction).
template <class Db> std::optional<QStringList> tabellen(Db& db)
{
    const auto alle = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    if (!alle)
        return std::nullopt;
    QStringList namen;
    for (int i = 0; i < alle->size(); ++i) {
        const QString t = alle->row(i).text(QStringLiteral("name"));
        if (ohneZeilen(t))
            continue;
        const auto spalten = db.query(QStringLiteral("SELECT * FROM ") + bezeichner(t) + QStringLiteral(" LIMIT 0"));
        if (!spalten)
            return std::nullopt;
        if (spalten->columnIndex(QStringLiteral("SchNummer")) >= 0)
            namen << t;
    }
    std::stable_sort(namen.begin(), namen.end(), [](const QString& x, const QString& y) {
        return std::pair(artRang(x), x.toLower()) < std::pair(artRang(y), y.toLower());
    });
    return namen;
}

// The kinds of rows (artName) the tables keep under the number, in artRang
// order; nullopt when a read failed.
std::optional<QStringList> artenVon(Database& db, int nummer);
} // namespace SchuelerZeilen

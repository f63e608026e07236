/*
 * Gathers words from three tables of an open class database into one list. The queries share one
 * lambda, which appends trimmed, non-empty values; only the pupils are narrowed to a year group.
 */
#include "shared/Klassenwoerter.h"

#include "shared/Database.h"

namespace Klassenwoerter {
QStringList lesen(Database& db, const QString& jahrgang)
{
    QStringList namen;
    auto sammle = [&](const QString& sql, const SqlParams& params, const QStringList& spalten) {
        const auto rs = db.query(sql, params);
        // A failed query leaves the words gathered so far in place, and the next table is still
        // read.
        if (!rs)
            return;
        for (int i = 0; i < rs->size(); ++i)
            for (const QString& s : spalten)
                if (const QString t = rs->row(i).text(s).trimmed(); !t.isEmpty())
                    namen << t;
    };
    if (!db.isOpen())
        return namen;
    sammle(QStringLiteral("SELECT Name, Vorname FROM Schueler WHERE Jahrgang = ?"), {jahrgang},
           {QStringLiteral("Name"), QStringLiteral("Vorname")});
    sammle(QStringLiteral("SELECT FachName, FachKuerzel FROM Faecher"), {},
           {QStringLiteral("FachName"), QStringLiteral("FachKuerzel")});
    sammle(QStringLiteral("SELECT LehrerName, LehrerKuerzel FROM Lehrer"), {},
           {QStringLiteral("LehrerName"), QStringLiteral("LehrerKuerzel")});
    // Compares case-sensitively and keeps the first occurrence.
    namen.removeDuplicates();
    return namen;
}
} // namespace Klassenwoerter

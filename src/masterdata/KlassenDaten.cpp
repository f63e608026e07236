/*
 * Reads and writes the class as one row of Klassen. Both functions pick the row with kErsteZeile,
 * and speichere() looks it up anew inside its transaction instead of taking a rowid from the
 * caller.
 */
#include "masterdata/KlassenDaten.h"

#include "shared/Database.h"
#include "shared/Lesefehler.h"
#include "shared/globalsModule.h"

namespace KlassenDaten {
namespace {
// SQLite leaves rowid out of *, so it is named; ausZeile() and the UPDATE need it.
const QString kErsteZeile = QStringLiteral("SELECT rowid, * FROM Klassen LIMIT 1");

Klasse ausZeile(const ResultSet::Row& r)
{
    return {r.rowid(),
            r.text(QStringLiteral("KlasseKurz")),
            r.text(QStringLiteral("KlasseLang")),
            r.text(QStringLiteral("Tutor1")),
            r.text(QStringLiteral("Tutor2")),
            r.text(QStringLiteral("Jahrgang"))};
}
} // namespace

Ergebnis lade(Klasse& k)
{
    k = {};
    auto rs = globalsModule::SekIDB.query(kErsteZeile);
    if (!rs)
        return Lesefehler::ausDatenbank(globalsModule::SekIDB);
    if (rs->isEmpty())
        return Ergebnis::NichtsGefunden;
    k = ausZeile(rs->first());
    return Ergebnis::Erledigt;
}

Ergebnis speichere(const QString& kurz, const QString& lang, const QString& tutor1, const QString& tutor2,
                   const QString& jahrgang)
{
    Transaction t(globalsModule::SekIDB, Transaction::Meldung::Still);
    auto rs = t.query(kErsteZeile);
    if (rs && rs->isEmpty()) {
        t.rollback();
        return Ergebnis::NichtsGefunden;
    }
    // A failed query leaves no row to name: the UPDATE is skipped and abschliessen() gives the
    // result.
    if (rs)
        t.exec(QStringLiteral("UPDATE Klassen SET KlasseKurz = ?, KlasseLang = ?, Tutor1 = ?, Tutor2 = ?, "
                              "Jahrgang = ? WHERE rowid = ?"),
               {kurz, lang, tutor1, tutor2, jahrgang, rs->first().rowid()});
    return t.abschliessen();
}
} // namespace KlassenDaten

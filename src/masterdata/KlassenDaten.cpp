#include "masterdata/KlassenDaten.h"

#include "shared/Database.h"
#include "shared/globalsModule.h"

namespace KlassenDaten {
namespace {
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

std::optional<Klasse> lade()
{
    auto rs = globalsModule::SekIDB.query(kErsteZeile);
    if (!rs || rs->isEmpty())
        return std::nullopt;
    return ausZeile(rs->first());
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
    if (rs)
        t.exec(QStringLiteral("UPDATE Klassen SET KlasseKurz = ?, KlasseLang = ?, Tutor1 = ?, Tutor2 = ?, "
                              "Jahrgang = ? WHERE rowid = ?"),
               {kurz, lang, tutor1, tutor2, jahrgang, rs->first().rowid()});
    return t.abschliessen();
}
} // namespace KlassenDaten

#include "competence/KompetenzZeilen.h"

namespace KompetenzZeilen {
namespace {
const QString kSelect =
    QStringLiteral("SELECT rowid, * FROM Kompetenzen WHERE SchNummer = ? AND Stufe = ? AND KompArt = ?");
}

std::optional<Zeile> lesen(Database& db, int schNummer, const QString& stufe, const QString& kompArt)
{
    const auto rs = db.query(kSelect, {schNummer, stufe, kompArt});
    if (!rs)
        return std::nullopt;
    Zeile z;
    if (rs->isEmpty())
        return z;
    const auto r = rs->first();
    z.gefunden = true;
    for (int i = 0; i < 4; ++i)
        z.komp[i] = r.text(QStringLiteral("Komp%1").arg(i + 1));
    z.zusatz = r.text(QStringLiteral("Zusatz"));
    return z;
}

bool speichern(Database& db, int schNummer, const QString& stufe, const QString& kompArt,
               const std::array<QString, 4>& komp, const QString& zusatz)
{
    Transaction t(db);
    const auto rs = t.query(kSelect, {schNummer, stufe, kompArt});
    if (!rs)
        return false; // already rolled back and reported: never insert a second row
    if (!rs->isEmpty()) {
        t.exec(QStringLiteral("UPDATE Kompetenzen SET KompArt = ?, Komp1 = ?, Komp2 = ?, Komp3 = ?, Komp4 = ?, "
                              "Zusatz = ? WHERE rowid = ?"),
               {kompArt, komp[0], komp[1], komp[2], komp[3], zusatz, rs->first().rowid()});
    } else {
        t.exec(QStringLiteral("INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, "
                              "Zusatz) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {schNummer, stufe, kompArt, komp[0], komp[1], komp[2], komp[3], zusatz});
    }
    return t.commit();
}
} // namespace KompetenzZeilen

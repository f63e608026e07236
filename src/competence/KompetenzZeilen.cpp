/*
 * Reads and writes one row of Kompetenzen, both through the same select, so a save looks for its
 * row exactly as a load did. A save reads the row again inside its transaction and compares it
 * with the one the caller loaded before writing anything. The caller keeps that loaded row between
 * the two calls and passes it back in.
 */
#include "competence/KompetenzZeilen.h"

#include "shared/Dialogs.h"
#include "shared/Fremdaenderung.h"

namespace KompetenzZeilen {
namespace {
// The rowid is named besides * because the UPDATE addresses its row by it.
const QString kSelect =
    QStringLiteral("SELECT rowid, * FROM Kompetenzen WHERE SchNummer = ? AND Stufe = ? AND KompArt = ?");
}

std::optional<Zeile> lesen(Database& db, int schNummer, const QString& stufe, const QString& kompArt)
{
    const auto rs = db.query(kSelect, {schNummer, stufe, kompArt});
    if (!rs)
        return std::nullopt;
    Zeile z;
    // No row is a valid answer, unlike a failed select: gefunden stays false and the texts empty.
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
               const std::array<QString, 4>& komp, const QString& zusatz, std::optional<Zeile>* geladen)
{
    const Zeile neu{true, komp, zusatz};
    // Moves on with each "Überschreiben"; *geladen only with a save.
    std::optional<Zeile> basis = geladen ? *geladen : std::nullopt;
    // Returns the pupil's number when a foreign change stands in the way, before any write; basis
    // is captured by reference so that it lasts into a further attempt.
    const auto versuch = [&](Transaction& t) -> QList<int> {
        const auto rs = t.query(kSelect, {schNummer, stufe, kompArt});
        if (!rs)
            return {}; // never insert a second row
        Zeile jetzt;
        if (!rs->isEmpty()) {
            jetzt.gefunden = true;
            for (int i = 0; i < 4; ++i)
                jetzt.komp[i] = rs->first().text(QStringLiteral("Komp%1").arg(i + 1));
            jetzt.zusatz = rs->first().text(QStringLiteral("Zusatz"));
        }
        // Without a basis nothing is compared and the stored row is overwritten unasked.
        if (basis && Fremdaenderung::ueberschreibt(*basis, jetzt, neu)) {
            // Loaded "a", stored "b", new "c": the first attempt stops here, the next finds "b"
            // equal to basis and writes. A further change in between would stop it again.
            basis = jetzt;
            return {schNummer};
        }
        if (!rs->isEmpty()) {
            t.exec(QStringLiteral("UPDATE Kompetenzen SET KompArt = ?, Komp1 = ?, Komp2 = ?, Komp3 = ?, Komp4 = ?, "
                                  "Zusatz = ? WHERE rowid = ?"),
                   {kompArt, komp[0], komp[1], komp[2], komp[3], zusatz, rs->first().rowid()});
        } else {
            t.exec(QStringLiteral("INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, "
                                  "Zusatz) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {schNummer, stufe, kompArt, komp[0], komp[1], komp[2], komp[3], zusatz});
        }
        return {};
    };
    const Fremdaenderung::Ausgang e = Fremdaenderung::speichere(db, QStringLiteral("Die Kompetenzen"), versuch);
    if (e.ergebnis.fehlgeschlagen())
        Dialogs::message(e.ergebnis.grund());
    if (e.gespeichert() && geladen)
        *geladen = neu;
    return e.gespeichert();
}
} // namespace KompetenzZeilen

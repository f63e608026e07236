/*
 * Reads and writes a pupil's three remark sections in ZBemerkung over the shared connection
 * SekIDB. Loading tries the row first and turns to the legacy file only when the query succeeded
 * without finding one. Saving reads the row again inside its own transaction and compares it with
 * the caller's copy before it writes. The caller therefore keeps the Zeile it got from loading and
 * hands it to speichern, which renews it after a successful save.
 */
#include "remarks/BemerkungenDaten.h"

#include "printing/Druck.h"
#include "shared/Dialogs.h"
#include "shared/Fremdaenderung.h"
#include "shared/Lesefehler.h"
#include "shared/RemarkReader.h"
#include "shared/globalsModule.h"

#include <QFileInfo>

namespace BemDaten {
namespace {
// The * does not bring the implicit rowid, which speichern needs to address a single row. Values
// are bound in the order Stufe, SchNummer.
const QString kZeile = QStringLiteral("SELECT rowid, * FROM ZBemerkung WHERE Stufe = ? AND SchNummer = ?");
}

Gelesen lesen(int schNummer, const QString& stufe)
{
    auto rs = globalsModule::SekIDB.query(kZeile, {stufe, schNummer});
    if (!rs)
        return {Lesefehler::ausDatenbank(globalsModule::SekIDB), std::nullopt};
    if (rs->isEmpty())
        return {Ergebnis::NichtsGefunden, std::nullopt};
    const auto r = rs->first();
    return {Ergebnis::Erledigt,
            BemText::Abschnitte{r.text(QStringLiteral("BemNeig")), r.text(QStringLiteral("BemNoten")),
                                r.text(QStringLiteral("BemEntw"))}};
}

Geladen ladeSchueler(int schNummer, const QString& stufe)
{
    const Gelesen g = lesen(schNummer, stufe);
    // A found row and a database error both end here; with an error g.zeile is empty, so both row
    // members stay nullopt.
    if (!g.ergebnis.nichtsGefunden())
        return {g.ergebnis, g.zeile, g.zeile, {}, {}};
    const QString& ordner = globalsModule::BemOrdner;
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir())
        return {Ergebnis::NichtsGefunden, std::nullopt, std::nullopt, {}, {}};
    BemText::Abschnitte a;
    bool gefunden = false;
    QString datei;
    QString hinweis;
    const Ergebnis r =
        globalsModule::LeseBemerkungen(schNummer, a.s1, a.s2, a.s3, QString(), gefunden, datei, stufe, &hinweis);
    // Set before the result is checked, so SBem is replaced after a failed or empty read too.
    globalsModule::SBem = datei;
    if (r.fehlgeschlagen())
        return {r, std::nullopt, std::nullopt, datei, {}};
    if (!gefunden)
        return {Ergebnis::NichtsGefunden, std::nullopt, std::nullopt, {}, hinweis};
    for (int i = 0; i < 3; ++i)
        Druck::reinerText(a[i]);
    // The stored row stays nullopt although there are sections: the text came from the file, so a
    // later speichern starts from "no row".
    return {Ergebnis::Erledigt, a, std::nullopt, {}, {}};
}

QList<int> geleert(const BemText::Abschnitte& neu, const std::optional<BemText::Abschnitte>& gespeichert)
{
    QList<int> felder;
    if (!gespeichert)
        return felder;
    // With neu {"", "x", ""} and stored {"a", "b", " "} only 0 is reported; section 2 was blank
    // before.
    for (int i = 0; i < 3; ++i)
        if (neu[i].trimmed().isEmpty() && !(*gespeichert)[i].trimmed().isEmpty())
            felder << i;
    return felder;
}

bool speichern(int schNummer, const QString& stufe, const BemText::Abschnitte& a, Zeile& geladen)
{
    const BemText::Abschnitte neu{a.s1.trimmed(), a.s2.trimmed(), a.s3.trimmed()};
    // Moves on with each "Überschreiben"; geladen only with a save.
    Zeile basis = geladen;
    // One attempt inside the transaction. A returned number names a pupil whose row was changed
    // elsewhere and means nothing was written; basis has then taken that row, so a repeated
    // attempt compares against what was last seen.
    const auto versuch = [&](Transaction& t) -> QList<int> {
        auto rs = t.query(kZeile, {stufe, schNummer});
        if (!rs)
            return {};
        Zeile jetzt;
        if (!rs->isEmpty()) {
            const auto r = rs->first();
            jetzt = BemText::Abschnitte{r.text(QStringLiteral("BemNeig")), r.text(QStringLiteral("BemNoten")),
                                        r.text(QStringLiteral("BemEntw"))};
        }
        if (Fremdaenderung::ueberschreibt(basis, jetzt, Zeile(neu))) {
            basis = jetzt;
            return {schNummer};
        }
        if (jetzt) {
            t.exec(QStringLiteral("UPDATE ZBemerkung SET BemNeig = ?, BemNoten = ?, BemEntw = ? WHERE rowid = ?"),
                   {neu.s1, neu.s2, neu.s3, rs->first().rowid()});
        } else {
            t.exec(QStringLiteral("INSERT INTO ZBemerkung (SchNummer, Stufe, BemNeig, BemNoten, BemEntw) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {schNummer, stufe, neu.s1, neu.s2, neu.s3});
        }
        return {};
    };
    const Fremdaenderung::Ausgang e =
        Fremdaenderung::speichere(globalsModule::SekIDB, QStringLiteral("Die Bemerkungen"), versuch);
    if (e.ergebnis.fehlgeschlagen())
        Dialogs::message(e.ergebnis.grund());
    // The trimmed text is what the row now holds, so the next save does not mistake this one for a
    // foreign change.
    if (e.gespeichert())
        geladen = neu;
    return e.gespeichert();
}
} // namespace BemDaten

/*
 * Reads and writes the four competence strings stored under one key, all selects sharing one
 * statement and parameter order. A write looks the row up again inside its transaction, then
 * updates it by rowid or inserts a new one. Saving first compares the stored strings with those
 * the caller last knew and hands a conflict back instead of writing.
 */
#include "competence/FachZeilen.h"

namespace FachZeilen {
namespace {
// rowid is named because * leaves it out, and schreibe needs it for its update.
const QString kSelect = QStringLiteral(
    "SELECT rowid, * FROM KompetenzenFach WHERE SchNummer = ? AND Stufe = ? AND KompArt = ? AND Fach = ?");

SqlParams schluessel(const FachSchluessel& k)
{
    return {k.schNummer, k.stufe, k.kompArt, k.fach};
}
} // namespace

QString fachCode(const QString& eintrag)
{
    return eintrag.trimmed();
}

QStringList faecher(const QString& liste)
{
    // Splitting an empty text would give one empty entry, so a blank list is caught first;
    // "Deu,,Eng" still gives three entries.
    if (liste.trimmed().isEmpty())
        return {};
    return liste.split(QLatin1Char(','));
}

Ergebnis lesen(Database& db, const FachSchluessel& k, std::array<QString, 4>& komp)
{
    komp = {};
    const auto rs = db.query(kSelect, schluessel(k));
    if (!rs)
        return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + db.lastError());
    if (rs->isEmpty())
        return Ergebnis::NichtsGefunden;
    const auto r = rs->first();
    for (int i = 0; i < 4; ++i)
        komp[i] = r.text(QStringLiteral("Komp%1").arg(i + 1));
    return Ergebnis::Erledigt;
}

bool schreibe(Transaction& t, const FachSchluessel& k, const std::array<QString, 4>& komp)
{
    const auto rs = t.query(kSelect, schluessel(k));
    if (!rs)
        return false;
    if (!rs->isEmpty())
        return t.exec(QStringLiteral("UPDATE KompetenzenFach SET Komp1 = ?, Komp2 = ?, Komp3 = ?, Komp4 = ?, "
                                     "KompArt = ?, Fach = ? WHERE rowid = ?"),
                      {komp[0], komp[1], komp[2], komp[3], k.kompArt, k.fach, rs->first().rowid()});
    return t.exec(QStringLiteral("INSERT INTO KompetenzenFach (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, "
                                 "Fach) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {k.schNummer, k.stufe, k.kompArt, komp[0], komp[1], komp[2], komp[3], k.fach});
}

Fremdaenderung::Ausgang speichern(Database& db, const FachSchluessel& k, const std::array<QString, 4>& komp,
                                  std::optional<Komp>& geladen)
{
    // Moves on with each "Überschreiben"; geladen only with a save.
    std::optional<Komp> basis = geladen;
    // Returns the pupil's number, with nothing written, when the stored strings need the teacher's
    // consent; an empty list means no conflict.
    const auto versuch = [&](Transaction& t) -> QList<int> {
        if (basis) {
            const auto rs = t.query(kSelect, schluessel(k));
            if (!rs)
                return {};
            Komp jetzt{};
            if (!rs->isEmpty())
                for (int i = 0; i < 4; ++i)
                    jetzt[i] = rs->first().text(QStringLiteral("Komp%1").arg(i + 1));
            if (Fremdaenderung::ueberschreibt(*basis, jetzt, komp)) {
                // The next attempt compares with the row just seen, so only a further change to it
                // counts as a new conflict.
                basis = jetzt;
                return {k.schNummer};
            }
        }
        schreibe(t, k, komp);
        return {};
    };
    const Fremdaenderung::Ausgang e =
        Fremdaenderung::speichere(db, QStringLiteral("Die Kompetenzen im Fach ") + k.fach, versuch);
    if (e.gespeichert())
        geladen = komp;
    return e;
}
} // namespace FachZeilen

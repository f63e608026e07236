/*
 * Moves a pupil's four absence totals between FehlzSch rows, the text cells of the list and plain
 * numbers. Rows come out of the select in two forms: text for display, which keeps unreadable
 * values visible, and clamped integers for comparing. On the way back the cells are parsed and
 * checked for the whole list before a transaction starts; inside it each stored row is compared
 * with the totals last known and then written. All four-element arrays share one index k, so a
 * change to its order touches the column names, the limits, the messages and the SQL bindings
 * alike.
 */
#include "absences/FehlzeitenDaten.h"

#include "shared/Lesefehler.h"
#include "shared/PupilLists.h"
#include "shared/Zahlen.h"
#include "shared/Zeilenschueler.h"
#include "shared/globalsModule.h"

#include <algorithm>
#include <limits>

namespace Fehlzeiten {
namespace {
// Indexed by k: even entries are totals, and the entry after each is its unexcused part.
// mehrUnentschuldigt relies on this pairing.
const char* const kSpalten[4] = {"Tage", "TageU", "Stunden", "StundenU"};

// A stored row's cells as the window shows them: a count as its number (0 as
// empty), anything else as it stands.
Summen zeilenZellen(const ResultSet::Row& r)
{
    Summen s;
    for (int k = 0; k < 4; ++k) {
        const QString spalte = QLatin1String(kSpalten[k]);
        const auto n = r.ganzzahl(spalte);
        // A stored "12abc" yields no whole number and stays as text, so werte() later refuses it
        // and a save cannot silently replace it.
        s[k] = n ? zelle(*n) : r.text(spalte);
    }
    return s;
}

Werte zeilenWerte(const ResultSet::Row& r)
{
    Werte w;
    // Clamped before the cast to int; otherwise a stored 4294967297 would wrap to 1 and could pass
    // for a real total when compared.
    for (int k = 0; k < 4; ++k)
        w[k] = int(std::clamp<qint64>(r.integer(QLatin1String(kSpalten[k])), std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    return w;
}
} // namespace

QString spaltenname(int k)
{
    static const char* const namen[4] = {"Tage", "unentschuldigte Tage", "Stunden", "unentschuldigte Stunden"};
    // An index outside 0 to 3 gets the nearest name instead of reading past the array.
    return QLatin1String(namen[std::clamp(k, 0, 3)]);
}

int hoechstens(int k)
{
    return k < 2 ? kFehltageHoechstens : kFehlstundenHoechstens;
}

std::optional<int> wert(const QString& text, int k)
{
    // The counterpart of zelle(), which shows 0 as an empty cell: 0 becomes "" there and 0 again
    // here.
    if (text.isEmpty())
        return 0;
    return anzahl(text, hoechstens(k));
}

std::optional<Werte> werte(const Summen& s)
{
    Werte w;
    for (int k = 0; k < 4; ++k) {
        const auto n = wert(s[k], k);
        if (!n)
            return std::nullopt;
        w[k] = *n;
    }
    return w;
}

QString keineAnzahlen(const Summen& s)
{
    // Goes through all four cells, where werte() stops at the first bad one, so that one message
    // names everything to correct.
    QStringList falsch;
    for (int k = 0; k < 4; ++k)
        if (!wert(s[k], k))
            falsch << spaltenname(k) + QStringLiteral(" „") + s[k] +
                          QStringLiteral("“ (möglich: 0 bis %1)").arg(hoechstens(k));
    return falsch.join(QStringLiteral(", "));
}

QString mehrUnentschuldigt(const Werte& w)
{
    QStringList zuviel;
    // Compares 0 with 1 and 2 with 3; equal values are allowed. {0, 0, 3, 4} gives "Stunden 3,
    // davon unentschuldigt 4".
    for (int k : {0, 2})
        if (w[k + 1] > w[k])
            zuviel << spaltenname(k) + QLatin1Char(' ') + QString::number(w[k]) +
                          QStringLiteral(", davon unentschuldigt ") + QString::number(w[k + 1]);
    return zuviel.join(QStringLiteral(", "));
}

QString zelle(qint64 wert)
{
    return wert == 0 ? QString() : QString::number(wert);
}

QString selectZeile()
{
    // rowid is named explicitly because * does not include it, and schreibe() needs it for its
    // update. Values are bound in the order pupil number, stage code.
    return QStringLiteral("SELECT rowid, * FROM FehlzSch WHERE SchNummer = ? AND Stufe = ?");
}

Ergebnis klassen(Database& db, const QString& jhrg, QStringList& namen)
{
    namen.clear();
    const auto rs =
        db.query(QStringLiteral("SELECT rowid, * FROM Klassen WHERE Jahrgang = ? ORDER BY KlasseKurz"), {jhrg});
    if (!rs)
        return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + db.lastError());
    for (int i = 0; i < rs->size(); ++i)
        namen << rs->row(i).text(QStringLiteral("KlasseKurz"));
    return Ergebnis::Erledigt;
}

Ergebnis lade(const QString& jhrg, const QString& klasse, const QString& stufe, QList<Zeile>& zeilen)
{
    zeilen.clear();
    Database& db = globalsModule::SekIDB;
    const auto schueler = db.query(
        QStringLiteral("SELECT rowid, SchNummer FROM Schueler WHERE Jahrgang = ? AND Klasse = ? ORDER BY Name"),
        {jhrg, klasse});
    // A class whose pupils cannot be read is no class without pupils.
    if (!schueler)
        return Lesefehler::ausDatenbank(db);
    QStringList namen;
    QList<int> nummern;
    MenueListboxPopup::SortiereSchueler1(*schueler, namen, nummern);
    QList<SchuelerIdentitaet::Schueler> geladen;
    if (const Ergebnis r = Zeilenschueler::lade(db, nummern, geladen); r.fehlgeschlagen())
        return r;
    for (int n : nummern) {
        Zeile z;
        z.schNummer = n;
        // zeilen grows by one per pupil, so its size is the index of the current one; this holds
        // only while each pass appends exactly one row.
        z.schueler = geladen.value(zeilen.size());
        z.name = globalsModule::SchuelerName3(n);
        const auto rs = db.query(selectZeile(), {n, stufe});
        if (!rs) {
            // Drops the rows already built, so a caller never gets part of a class.
            zeilen.clear();
            return Lesefehler::ausDatenbank(db);
        }
        // Without a row, werte stays nullopt and the cells stay empty; speichere() needs that to
        // tell "no row" from a stored row of zeros.
        if (!rs->isEmpty()) {
            const auto r = rs->first();
            z.werte = zeilenWerte(r);
            z.summen = zeilenZellen(r);
        }
        zeilen << z;
    }
    return Ergebnis::Erledigt;
}

bool schreibe(Transaction& t, int schNummer, const QString& stufe, const std::array<int, 4>& w)
{
    const auto rs = t.query(selectZeile(), {schNummer, stufe});
    if (!rs)
        return false;
    // Updates by rowid, so if a pupil has several rows under the stage code, only the first one
    // changes.
    if (!rs->isEmpty())
        return t.exec(
            QStringLiteral("UPDATE FehlzSch SET Tage = ?, Tageu = ?, Stunden = ?, StundenU = ? WHERE rowid = ?"),
            {w[0], w[1], w[2], w[3], rs->first().rowid()});
    return t.exec(QStringLiteral("INSERT INTO FehlzSch (SchNummer, Tage, Tageu, Stunden, StundenU, Stufe) VALUES "
                                 "(?, ?, ?, ?, ?, ?)"),
                  {schNummer, w[0], w[1], w[2], w[3], stufe});
}

Fremdaenderung::Ausgang speichere(Database& db, const QString& stufe, const QList<int>& schnu,
                                  const QList<Summen>& zellen, QList<std::optional<Werte>>& geladen,
                                  const QSet<int>& auslassen)
{
    // A cell that holds no count is never stored as some other number.
    // Nor are more unexcused days or hours than days or hours.
    QList<Werte> neu;
    QList<bool> schreiben; // per row: written; a pupil without a row and without totals gets none
    QStringList falsch, zuviel;
    for (qsizetype i = 0; i < schnu.size() && i < zellen.size(); ++i) {
        if (auslassen.contains(int(i))) {
            // A placeholder that is never written; it keeps neu in step with schnu, since later
            // loops use the same index for both.
            neu << geladen.value(i).value_or(Werte{});
            schreiben << false;
            continue;
        }
        const auto w = werte(zellen[i]);
        if (!w)
            falsch << globalsModule::SchuelerName3(schnu[i]) + QStringLiteral(": ") + keineAnzahlen(zellen[i]);
        else if (const QString z = mehrUnentschuldigt(*w); !z.isEmpty())
            zuviel << globalsModule::SchuelerName3(schnu[i]) + QStringLiteral(": ") + z;
        else
            neu << *w;
        // With {0, 0, 0, 0} typed, a pupil known to have no row is skipped, while one with a
        // stored row is written and set to zeros. A row beyond the end of geladen counts as having
        // one.
        const bool ohneZeile = i < geladen.size() && !geladen[i];
        schreiben << !(ohneZeile && w == Werte{});
    }
    // Must come before any use of neu: a rejected row added nothing to it, so its indices no
    // longer match schnu.
    if (!falsch.isEmpty() || !zuviel.isEmpty()) {
        QStringList absaetze;
        if (!falsch.isEmpty())
            absaetze << QStringLiteral("Diese Einträge können keine Anzahl sein:\n\n") + falsch.join(QLatin1Char('\n'));
        if (!zuviel.isEmpty())
            absaetze << QStringLiteral("Unentschuldigt kann nicht mehr sein als insgesamt versäumt:\n\n") +
                            zuviel.join(QLatin1Char('\n'));
        return {Ergebnis::fehler(QStringLiteral("Die Fehlzeiten wurden nicht gespeichert. ") +
                                 absaetze.join(QStringLiteral("\n\n")))};
    }
    // Moves on with each "Überschreiben"; geladen only with a save.
    QList<Werte> basis;
    // A missing row is compared as four zeros, the same value jetzt has when the select finds
    // none.
    for (const auto& g : geladen)
        basis << g.value_or(Werte{});
    // May run more than once, so it changes only basis, never geladen. It returns the numbers of
    // pupils whose stored totals were changed elsewhere.
    const auto versuch = [&](Transaction& t) -> QList<int> {
        QList<int> geaendert;
        for (qsizetype i = 0; i < neu.size() && t.ok(); ++i) {
            if (!schreiben[i])
                continue;
            if (i < basis.size()) {
                Werte jetzt{};
                const auto rs = t.query(selectZeile(), {schnu[i], stufe});
                if (!rs)
                    break;
                if (!rs->isEmpty())
                    jetzt = zeilenWerte(rs->first());
                if (Fremdaenderung::ueberschreibt(basis[i], jetzt, neu[i])) {
                    // Example for days: loaded 2, now stored 3, typed 4. The pupil is reported and
                    // basis becomes 3, so a repeated run reports him again only if the stored
                    // value has moved once more.
                    basis[i] = jetzt;
                    geaendert << schnu[i];
                }
            }
            if (!schreibe(t, schnu[i], stufe, neu[i]))
                break;
        }
        return geaendert;
    };
    const Fremdaenderung::Ausgang e = Fremdaenderung::speichere(db, QStringLiteral("Die Fehlzeiten"), versuch);
    if (e.gespeichert()) {
        if (geladen.size() < neu.size())
            geladen.resize(neu.size());
        // Skipped rows keep their old entry: a pupil without a row stays nullopt and is still
        // recognised as such at the next save.
        for (qsizetype i = 0; i < neu.size(); ++i)
            if (schreiben[i])
                geladen[i] = neu[i];
    }
    return e;
}

Ergebnis gespeichert(Database& db, int schNummer, const QString& stufe, Werte& w)
{
    w = {};
    std::optional<Summen> s;
    // Reads the text form, not zeilenWerte(), because only the text shows whether a stored value
    // is a count at all.
    if (const Ergebnis r = gespeicherteSummen(db, schNummer, stufe, s); r.fehlgeschlagen())
        return r;
    if (!s)
        return Ergebnis::NichtsGefunden;
    // What another program stored as no count is named, never printed as the
    // digits it begins with.
    const auto gelesen = werte(*s);
    if (!gelesen)
        return Ergebnis::fehler(QStringLiteral("Die gespeicherten Fehlzeiten von ") +
                                globalsModule::SchuelerName3(schNummer) +
                                QStringLiteral(" können keine Anzahl sein: ") + keineAnzahlen(*s) +
                                QStringLiteral(". Bitte in der Liste berichtigen und sichern."));
    w = *gelesen;
    return Ergebnis::Erledigt;
}

Ergebnis gespeicherteSummen(Database& db, int schNummer, const QString& stufe, std::optional<Summen>& summen)
{
    // summen is also nullopt after a failed select, so callers must check the result before taking
    // nullopt for "no row".
    summen.reset();
    const auto rs = db.query(selectZeile(), {schNummer, stufe});
    if (!rs)
        return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + db.lastError());
    if (!rs->isEmpty())
        summen = zeilenZellen(rs->first());
    return Ergebnis::Erledigt;
}
} // namespace Fehlzeiten

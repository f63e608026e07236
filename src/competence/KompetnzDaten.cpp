/*
 * Converts between grid columns, rating numbers and the stored nine-character strings, and moves a
 * class's ratings between the grid and table Kompetenzen. schueler supplies the pupil numbers and
 * noten answers with one entry per number in the same order, so from then on the lists are matched
 * by index alone. uebernahme works on such lists in memory, without the database. speichere
 * compares the stored ratings with geladen, writes inside the attempt it hands to
 * Fremdaenderung::speichere and updates geladen after a save, so the same list belongs in the next
 * save too.
 */
#include "competence/KompetnzDaten.h"

#include "competence/KompetenzStand.h"
#include "shared/Ersetzfrage.h"
#include "shared/PupilLists.h"

#include <QHash>

namespace KompetnzDaten {
namespace {
const QString kFueb = QStringLiteral("Fueb");
const QString kZeile =
    QStringLiteral("SELECT rowid, * FROM Kompetenzen WHERE SchNummer = ? AND Stufe = ? AND KompArt = ?");
const QString kKomp[3] = {QStringLiteral("Komp1"), QStringLiteral("Komp2"), QStringLiteral("Komp3")};

Ergebnis datenbankfehler(const Database& db)
{
    return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + db.lastError());
}

QString ziffer(int note)
{
    // Anything outside 1..5 becomes "0", so exactly one character is appended and the stored
    // string keeps its length of nine.
    return QString(QChar(u'0' + (note >= 1 && note <= 5 ? note : 0)));
}
} // namespace

int note(const QString& komp)
{
    return KompetenzString::ziffer(komp, 9);
}

QString zeichen(int n)
{
    static const char* const z[6] = {"", "--", "-", "o", "+", "++"};
    return QLatin1String(n >= 1 && n <= 5 ? z[n] : z[0]);
}

QString mitNote(const QString& komp, int n)
{
    // Only a length of exactly nine counts: a shorter or longer string is replaced as a whole, not
    // padded or cut. "123000004" with n = 2 becomes "123000002"; the empty string passed for a new
    // row gives "000000002".
    const QString anfang = komp.size() == 9 ? komp.left(8) : QStringLiteral("00000000");
    return anfang + ziffer(n);
}

int bereich(int spalte)
{
    if (spalte >= 2 && spalte <= 6)
        return 1;
    if (spalte >= 8 && spalte <= 12)
        return 2;
    if (spalte >= 14 && spalte <= 18)
        return 3;
    return 0;
}

int noteDerSpalte(int spalte)
{
    const int b = bereich(spalte);
    // A block is six columns wide with its spacer: column 10 lies in area 2, so 10 - 6 - 1 gives
    // rating 3. Area 0 has to be caught first, as the formula would turn spacer 7 into 12.
    return b == 0 ? 0 : spalte - 6 * (b - 1) - 1;
}

int spalte(int b, int n)
{
    // The inverse of bereich and noteDerSpalte: area 3 with rating 5 gives 12 + 5 + 1 = 18, the
    // last column. Rating 0 would give the area's spacer, so n has to be 1..5.
    return 6 * (b - 1) + n + 1;
}

Ergebnis schueler(Database& db, const QString& jhrg, const QString& klasse, QList<int>& nummern)
{
    nummern.clear();
    const auto rs = db.query(QStringLiteral("SELECT rowid, SchNummer FROM Schueler WHERE Jahrgang = ? AND Klasse = ? "
                                            "ORDER BY Name"),
                             {jhrg, klasse});
    if (!rs)
        return datenbankfehler(db);
    QStringList namen;
    MenueListboxPopup::SortiereSchueler1(*rs, namen, nummern);
    return Ergebnis::Erledigt;
}

Ergebnis noten(Database& db, const QList<int>& nummern, const QString& stufe, QList<std::optional<Noten>>& werte)
{
    werte.clear();
    // One read of the half-year's rows: a select per pupil made a year group's
    // grid cost more than its pupils.
    const auto rs = db.query(QStringLiteral("SELECT rowid, SchNummer, Komp1, Komp2, Komp3 FROM Kompetenzen WHERE "
                                            "Stufe = ? AND KompArt = ? ORDER BY rowid"),
                             {stufe, kFueb});
    if (!rs)
        return datenbankfehler(db);
    QHash<int, Noten> erste; // each pupil's first row
    // The select returns the rows of all classes under this stage code; the set picks out the
    // wanted pupils.
    const QSet<int> gesucht(nummern.cbegin(), nummern.cend());
    for (int i = 0; i < rs->size(); ++i) {
        const auto r = rs->row(i);
        const auto n = r.ganzzahl32(QStringLiteral("SchNummer"));
        // Rows arrive by ascending rowid, so skipping a number already present makes the lowest
        // rowid win.
        if (!n || !gesucht.contains(*n) || erste.contains(*n))
            continue;
        Noten w{};
        for (int a = 0; a < 3; ++a)
            w[a] = note(r.text(kKomp[a]));
        erste.insert(*n, w);
    }
    // nullopt keeps "no row" apart from a row with three zeros; speichere relies on that
    // difference.
    for (int n : nummern)
        werte << (erste.contains(n) ? std::optional(erste.value(n)) : std::nullopt);
    return Ergebnis::Erledigt;
}

Uebernahme uebernahme(const QList<Noten>& gezeigt, const QList<std::optional<Noten>>& gespeichert,
                      const QList<std::optional<Noten>>& vorige)
{
    Uebernahme u;
    u.noten = gezeigt;
    for (qsizetype i = 0; i < gezeigt.size() && i < vorige.size(); ++i) {
        if (!vorige[i])
            continue;
        ++u.gefunden;
        if (*vorige[i] == gezeigt[i])
            continue;
        ++u.ersetzt;
        // No stored row counts as three zeros here, so an unrated pupil without a row is not taken
        // for unsaved.
        const bool ungesichert = gezeigt[i] != gespeichert.value(i).value_or(Noten{});
        u.ungesichert += ungesichert;
        u.noten[i] = *vorige[i];
        QStringList was;
        for (int a = 0; a < 3; ++a) {
            // Shown {4, 0, 2} against {3, 5, 0} before lists area 1 ("+" to "o") and area 3 ("-"
            // to "keine"); area 2 is only filled in and loses nothing.
            if (gezeigt[i][a] == 0 || gezeigt[i][a] == (*vorige[i])[a])
                continue;
            const QString nachher = (*vorige[i])[a] == 0 ? QStringLiteral("keine") : zeichen((*vorige[i])[a]);
            was << QStringLiteral("Bereich %1: ").arg(a + 1) +
                       Ersetzfrage::vorherNachher(zeichen(gezeigt[i][a]), nachher);
        }
        if (!was.isEmpty())
            u.ersetzteZeilen << Uebernahme::Ersetzt{i, was, ungesichert};
    }
    return u;
}

Fremdaenderung::Ausgang speichere(Database& db, const QString& stufe, const QList<int>& nummern,
                                  const QList<Noten>& werte, QList<std::optional<Noten>>& geladen,
                                  const QSet<int>& auslassen)
{
    // A pupil nobody rated gets no row: an empty one would claim that his
    // ratings were taken away.
    QList<bool> schreiben;
    // Decided once, before geladen can change, and used again after the save. A pupil whose stored
    // ratings were all taken back is still written, since his geladen entry is not nullopt.
    for (qsizetype i = 0; i < nummern.size(); ++i)
        schreiben << (!auslassen.contains(int(i)) && !(i < geladen.size() && !geladen[i] && werte.value(i) == Noten{}));
    // Moves on with each "Überschreiben"; geladen only with a save.
    QList<Noten> basis;
    for (const auto& g : geladen)
        basis << g.value_or(Noten{});
    // basis is captured by reference, so a repeated run compares with what the run before found
    // and reports only newer changes. A conflict is recorded without leaving the loop, so the
    // returned list can name several pupils.
    const auto versuch = [&](Transaction& t) -> QList<int> {
        QList<int> geaendert;
        for (qsizetype i = 0; i < nummern.size() && t.ok(); ++i) {
            if (!schreiben[i])
                continue;
            const Noten w = i < werte.size() ? werte[i] : Noten{};
            // A failed select is never taken for "no row": that would insert a second one.
            const auto rs = t.query(kZeile, {nummern[i], stufe, kFueb});
            if (!rs)
                break;
            Noten jetzt{};
            if (!rs->isEmpty())
                for (int a = 0; a < 3; ++a)
                    jetzt[a] = note(rs->first().text(kKomp[a]));
            if (i < basis.size() && Fremdaenderung::ueberschreibt(basis[i], jetzt, w)) {
                basis[i] = jetzt;
                geaendert << nummern[i];
            }
            if (!rs->isEmpty()) {
                const auto r = rs->first();
                // mitNote gets the strings just read in this transaction, not ones from loading
                // time, so the first eight characters stay as they are stored now.
                t.exec(QStringLiteral("UPDATE Kompetenzen SET Komp1 = ?, Komp2 = ?, Komp3 = ? WHERE rowid = ?"),
                       {mitNote(r.text(kKomp[0]), w[0]), mitNote(r.text(kKomp[1]), w[1]),
                        mitNote(r.text(kKomp[2]), w[2]), r.rowid()});
            } else {
                t.exec(QStringLiteral("INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, "
                                      "Zusatz) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {nummern[i], stufe, kFueb, mitNote({}, w[0]), mitNote({}, w[1]), mitNote({}, w[2]),
                        QStringLiteral("")});
            }
        }
        return geaendert;
    };
    const Fremdaenderung::Ausgang e = Fremdaenderung::speichere(db, QStringLiteral("Die Bewertungen"), versuch);
    if (e.gespeichert()) {
        if (geladen.size() < nummern.size())
            geladen.resize(nummern.size());
        // Skipped rows keep their old entry: an unrated pupil stays nullopt and is left out of the
        // next save as well.
        for (qsizetype i = 0; i < nummern.size(); ++i)
            if (schreiben[i])
                geladen[i] = werte.value(i);
    }
    return e;
}
} // namespace KompetnzDaten

/*
 * Reads, sorts, checks and writes the subjects in the table Faecher of the open class database. A
 * single subject goes through speichere; a text file goes through Fachimport, which splits it with
 * importZeilen, sorts out bad lines with importFehler and hands the rest to importiere. Both ways
 * share the rule for the Kürzel (kuerzelFehler) and the one for new numbers (hoechsteNummer, then
 * nummernFrei), and each writes inside one transaction. Database failures come back as an
 * Ergebnis.
 */
#include "masterdata/FachDaten.h"

#include "shared/Database.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/FileTypes.h"
#include "shared/GermanSort.h"
#include "shared/Lesefehler.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>
#include <numeric>

namespace FachDaten {
namespace {
Fach ausZeile(const ResultSet::Row& r)
{
    return {r.rowid(), int(r.integer(QStringLiteral("FachNummer"))), r.text(QStringLiteral("FachKuerzel")),
            r.text(QStringLiteral("FachName"))};
}

// Characters as a reader sees them: "ü" counts once, also when it is stored
// as "u" with a combining mark.
int zeichenzahl(const QString& s)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    int n = 0;
    // The finder starts at 0 and returns -1 past the end, so each pass counts one character and an
    // empty text gives 0.
    while (f.toNextBoundary() > 0)
        ++n;
    return n;
}

// The largest subject number; nullopt when the query failed. Whole numbers
// only: SQLite sorts a text such as '12abc' above every number.
std::optional<qint64> hoechsteNummer(Transaction& t)
{
    auto rs = t.query(QStringLiteral("SELECT MAX(FachNummer) AS m FROM Faecher WHERE typeof(FachNummer) = 'integer'"));
    if (!rs)
        return std::nullopt;
    return rs->isEmpty() ? 0 : rs->first().integer(QStringLiteral("m"));
}
} // namespace

// Never returns 0: names that sort equal give -1, as if a came first.
int vergleiche(const QString& a, const QString& b)
{
    return GermanSort::less(GermanSort::vergleichsform(b), GermanSort::vergleichsform(a)) ? 1 : -1;
}

// The list is cleared first and filled only at the end, so after a failed query the caller holds
// an empty list, not the old one.
Ergebnis liste(QList<Fach>& sortiert)
{
    sortiert.clear();
    QList<Fach> out;
    auto rs = globalsModule::SekIDB.query(QStringLiteral("SELECT rowid, * FROM Faecher ORDER BY FachName"));
    if (!rs)
        return Lesefehler::ausDatenbank(globalsModule::SekIDB);
    QStringList formen;
    for (int i = 0; i < rs->size(); ++i) {
        out << ausZeile(rs->row(i));
        formen << GermanSort::vergleichsform(out.last().name);
    }
    // Indexes are sorted instead of the subjects, so that each comparison form is worked out once
    // and stays in step with its row. Forms c, a, b give the order 1, 2, 0. The sort is stable:
    // subjects with equal forms keep the order of the query.
    QList<int> ordnung(out.size());
    std::iota(ordnung.begin(), ordnung.end(), 0);
    std::stable_sort(ordnung.begin(), ordnung.end(),
                     [&](int x, int y) { return GermanSort::less(formen[x], formen[y]); });
    for (int i : ordnung)
        sortiert << out[i];
    return Ergebnis::Erledigt;
}

// Tells a failed query (Fehler) from a row that is gone (NichtsGefunden); in both cases f is left
// reset.
Ergebnis lade(qint64 rowid, Fach& f)
{
    f = {};
    auto rs = globalsModule::SekIDB.query(QStringLiteral("SELECT rowid, * FROM Faecher WHERE rowid = ?"), {rowid});
    if (!rs)
        return Lesefehler::ausDatenbank(globalsModule::SekIDB);
    if (rs->isEmpty())
        return Ergebnis::NichtsGefunden;
    f = ausZeile(rs->first());
    return Ergebnis::Erledigt;
}

// Returns an empty string for a valid Kürzel. The slash is tested first, since "a/b" has three
// characters and would pass the length test.
QString kuerzelFehler(const QString& kuerzel)
{
    if (kuerzel.contains(QLatin1Char('/')))
        return QStringLiteral("Das Zeichen '/' darf nicht im Kürzel benutzt werden.");
    if (zeichenzahl(kuerzel) != 3)
        return QStringLiteral("Das Fachkürzel ") + kuerzel + QStringLiteral(" ist ungültig; es muss 3-stellig sein.");
    return {};
}

namespace {
// The rule for new subject numbers: from 1 + the largest on, none beyond the
// largest number a subject can have. Fehler when fewer than anzahl are left.
Ergebnis nummernFrei(qint64 hoechste, qsizetype anzahl)
{
    // The sum is taken in 64 bits, so a step past INT_MAX is seen instead of wrapping. With
    // 2147483645 as the largest number, two new subjects still fit; three would reach 2147483648
    // and are refused, with 2 named as the numbers left.
    if (hoechste + anzahl <= INT_MAX)
        return Ergebnis::Erledigt;
    if (hoechste >= INT_MAX || anzahl == 1)
        return Ergebnis::fehler(QStringLiteral("Für ein neues Fach ist keine Fachnummer mehr frei: Die höchste "
                                               "mögliche Nummer (%1) ist schon vergeben.")
                                    .arg(INT_MAX));
    return Ergebnis::fehler(QStringLiteral("Für %1 neue Fächer sind nicht genug Fachnummern frei: Nach der höchsten "
                                           "vergebenen Nummer (%2) bleiben nur %3 bis zur höchsten möglichen (%4).")
                                .arg(anzahl)
                                .arg(hoechste)
                                .arg(INT_MAX - hoechste)
                                .arg(INT_MAX));
}
} // namespace

// A rowid of 0 means a new subject, which gets the next number; any other rowid changes that row
// and keeps its number. gespeichert is set only once the transaction has succeeded, so after an
// error the caller's copy is untouched.
Ergebnis speichere(qint64 rowid, const QString& kuerzel, const QString& name, Fach& gespeichert)
{
    const QString fehler = kuerzelFehler(kuerzel);
    if (!fehler.isEmpty())
        return Ergebnis::fehler(fehler);
    Transaction t(globalsModule::SekIDB, Transaction::Meldung::Still);
    Fach f{rowid, 0, kuerzel, name};
    if (rowid == 0) {
        // When the number cannot be read, the insert is skipped and control falls through to
        // abschliessen, whose result is returned.
        if (const auto hoechste = hoechsteNummer(t)) {
            if (const Ergebnis frei = nummernFrei(*hoechste, 1); frei.fehlgeschlagen()) {
                t.rollback();
                return frei;
            }
            f.nummer = int(*hoechste + 1);
            // The new rowid must be fetched right after this insert, before another one on the
            // same connection replaces it.
            if (t.exec(QStringLiteral("INSERT INTO Faecher (FachNummer, FachKuerzel, FachName) VALUES (?, ?, ?)"),
                       {f.nummer, kuerzel, name}))
                f.rowid = globalsModule::SekIDB.lastInsertRowId();
        }
    } else {
        // An UPDATE that matches no row is no error in SQL, so a subject deleted meanwhile has to
        // be looked for first. The query also fetches the stored number, which gespeichert must
        // carry.
        auto rs = t.query(QStringLiteral("SELECT rowid, FachNummer FROM Faecher WHERE rowid = ?"), {rowid});
        if (rs && rs->isEmpty()) {
            t.rollback();
            return Ergebnis::fehler(
                QStringLiteral("Das Fach ist nicht mehr in der Datenbank vorhanden. Es wurde nichts gespeichert."));
        }
        if (rs) {
            f.nummer = int(rs->first().integer(QStringLiteral("FachNummer")));
            t.exec(QStringLiteral("UPDATE Faecher SET FachKuerzel = ?, FachName = ? WHERE rowid = ?"),
                   {kuerzel, name, rowid});
        }
    }
    const Ergebnis e = t.abschliessen();
    if (e.erledigt())
        gespeichert = f;
    return e;
}

QList<ImportFach> importZeilen(const QString& text)
{
    QList<ImportFach> out;
    const QStringList zeilen = TextCodec::splitLines(text);
    for (int i = 0; i < zeilen.size(); ++i) {
        const QStringList f = globalsModule::zerlege(zeilen[i], QStringLiteral(";"));
        if (f.isEmpty())
            continue;
        out << ImportFach{f.value(0), f.value(1), f.value(2), i + 1};
    }
    return out;
}

// Returns an empty string for a line that can be taken. Both fields missing is tested first, or
// only the name would be reported. The name is added when there is one, as in "Zeile 3
// (Mathematik): Das Fachkürzel fehlt."
QString importFehler(const ImportFach& f)
{
    QString grund;
    if (f.name.isEmpty() && f.kuerzel.isEmpty())
        grund = QStringLiteral("Fachname und Fachkürzel fehlen.");
    else if (f.name.isEmpty())
        grund = QStringLiteral("Der Fachname fehlt.");
    else if (f.kuerzel.isEmpty())
        grund = QStringLiteral("Das Fachkürzel fehlt.");
    else
        grund = kuerzelFehler(f.kuerzel);
    if (grund.isEmpty())
        return {};
    return QStringLiteral("Zeile %1").arg(f.zeile) +
           (f.name.isEmpty() ? QString() : QStringLiteral(" (") + f.name + QLatin1Char(')')) + QStringLiteral(": ") +
           grund;
}

// Takes all the subjects or none. It does not check the fields itself: the caller must have passed
// each line through importFehler.
Ergebnis importiere(const QList<ImportFach>& faecher)
{
    Transaction t(globalsModule::SekIDB, Transaction::Meldung::Still);
    if (const auto hoechste = hoechsteNummer(t)) {
        // Room for the whole batch is checked before the first insert, so numbers cannot run out
        // half way.
        if (const Ergebnis frei = nummernFrei(*hoechste, faecher.size()); frei.fehlgeschlagen()) {
            t.rollback();
            return Ergebnis::fehler(frei.grund() + QStringLiteral(" Es wurde kein Fach importiert."));
        }
        // Numbers follow the order of the list: after a largest number of 12, three subjects get
        // 13, 14 and 15. The loop stops at the first failed insert and leaves the outcome to
        // abschliessen.
        qint64 nummer = *hoechste;
        for (const ImportFach& f : faecher)
            if (!t.exec(QStringLiteral("INSERT INTO Faecher (FachNummer, FachName, FachKuerzel, FachZusatz) "
                                       "VALUES (?, ?, ?, ?)"),
                        {++nummer, f.name, f.kuerzel, f.zusatz}))
                break;
    }
    return t.abschliessen();
}

// uebernommen may be 0, when every line was refused. The rule for a Kürzel is repeated in the text
// and must match kuerzelFehler.
QString importBericht(int uebernommen, const QStringList& abgelehnt)
{
    const QString zahl = uebernommen == 0   ? QStringLiteral("Es wurde kein Fach übernommen.")
                         : uebernommen == 1 ? QStringLiteral("Ein Fach wurde übernommen.")
                                            : QStringLiteral("%1 Fächer wurden übernommen.").arg(uebernommen);
    if (abgelehnt.isEmpty())
        return zahl;
    return zahl + QStringLiteral(" Diese Zeilen wurden nicht übernommen (ein Fachkürzel hat 3 Zeichen ohne „/“):\n\n") +
           abgelehnt.join(QLatin1Char('\n'));
}

// NichtsGefunden means that the user backed out, at the confirmation or in the file chooser.
// Erledigt is also returned when no line could be taken.
Ergebnis Fachimport()
{
    if (!DateiverwaltungUa::ConfirmImport(QStringLiteral("Fächer")))
        return Ergebnis::NichtsGefunden;
    const QString pfad = Dialogs::service().openFile(QStringLiteral("Fächer importieren"),
                                                     fileTypeFilter(QStringLiteral("text")), QString());
    if (pfad.isEmpty())
        return Ergebnis::NichtsGefunden;
    QString text;
    const Ergebnis gelesen = TextCodec::readImport(pfad, text);
    // A missing file is turned into Fehler here; passed on as it is, it would look like a
    // cancelled import.
    if (gelesen.nichtsGefunden())
        return Ergebnis::fehler(
            QStringLiteral("Die Datei „%1“ wurde nicht gefunden.").arg(QDir::toNativeSeparators(pfad)));
    if (gelesen.fehlgeschlagen())
        return gelesen;
    // A line the form would refuse is no subject: it is named, the others are taken.
    QList<ImportFach> gueltig;
    QStringList abgelehnt;
    for (const ImportFach& f : importZeilen(text)) {
        const QString fehler = importFehler(f);
        if (fehler.isEmpty())
            gueltig << f;
        else
            abgelehnt << fehler;
    }
    // The import runs before the report, so the count shown is of subjects really stored. If it
    // fails, its error is returned and the refused lines are not listed.
    if (!gueltig.isEmpty())
        if (const Ergebnis r = importiere(gueltig); r.fehlgeschlagen())
            return r;
    if (!abgelehnt.isEmpty())
        Dialogs::message(importBericht(int(gueltig.size()), abgelehnt));
    return Ergebnis::Erledigt;
}
} // namespace FachDaten

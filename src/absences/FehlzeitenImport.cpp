/*
 * Reads pupils' absence totals from the first line of text files, for one class into a list or for
 * a year group into the database. Both runs treat a pupil alike: dateiname builds the file name,
 * seineDatei decides whether the file can be his, and lies checks the line. einKlasse writes
 * nothing and returns rows in the order of the numbers given. The year-group run collects its
 * entries in alleKlassenLesen and stores them in alleKlassenSchreiben, so that a question built
 * from ersetzt can be put in between. The messages at the end word what was taken and what was
 * passed over.
 */
#include "absences/FehlzeitenImport.h"

#include "shared/FileHelpers.h"
#include "shared/GermanSort.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/globalsModule.h"

#include <QFile>

#include <algorithm>

namespace FehlzeitenImport {
Fehlzeiten::Summen felder(const QString& zeile1)
{
    const QStringList f = globalsModule::zerlege(zeile1, QStringLiteral(";"));
    Fehlzeiten::Summen s;
    // The name and class take indexes 0 and 1, so the totals start at 2. Beyond the end value
    // gives "": "Vogel, Leon;7b;4;1" yields "4", "1", "", "".
    for (int k = 0; k < 4; ++k)
        s[k] = f.value(k + 2);
    return s;
}

// Callers have to test for "" before they look for the file; both runs then put the pupil into
// abgelehnt.
QString dateiname(const QString& name, const QString& vorname)
{
    return globalsModule::SchuelerDateiname(QStringLiteral("Vers "), name, vorname);
}

namespace {
// The pupil as the run's message names him.
QString anzeige(const QString& name, const QString& vorname)
{
    return globalsModule::namensFormen(name, vorname, {}).voll;
}

// The same umlaut can be stored as one character or as a letter with a combining mark ("ü" as
// U+00FC or as u and U+0308). Both sides of a comparison go through here, or equal names would
// count as different.
QString nfc(const QString& s)
{
    return s.normalized(QString::NormalizationForm_C);
}

using SchuelerIdentitaet::Schueler;

// Whether the pupil's file in the folder is his as the one file rule tells it
// among the pupils who could claim it. A file another pupil's name gives too
// is read for neither and named in unlesbar (once for all of them).
bool seineDatei(const DateiverwaltungUa::Ordnerinhalt& inhalt, const QString& datei, const Schueler& ich,
                const QList<Schueler>& klasse, QStringList& unlesbar)
{
    const SchuelerIdentitaet::Namensregel regel = SchuelerIdentitaet::ganzerName(QStringLiteral("Vers "));
    // Decided from the file name and the class's pupils alone, before the folder is looked at.
    // True therefore does not mean that the file exists; lies finds that out.
    const SchuelerIdentitaet::Zuordnung z = SchuelerIdentitaet::wessenDatei(datei, klasse, regel);
    if (z.gehoert(ich))
        return true;
    // A disputed name is worth a message just when a file of that name lies in the folder. The
    // next claimant produces the same text, which the contains test drops.
    if (const DateiFund fund = inhalt.finde(datei); !fund.isNull())
        if (const QString m = SchuelerIdentitaet::strittigeDatei(fund.pfad(), z, regel); !unlesbar.contains(m))
            unlesbar << m;
    return false;
}

// Whether "Surname, First name" names the pupil: as he is stored, or with the
// particle as the lists show it ("v.d.Heide").
bool nenntSchueler(const QString& feld, const QString& name, const QString& vorname)
{
    // Without the comma no surname is told from a first name: "Vogel Leon" names nobody.
    const qsizetype komma = feld.indexOf(QLatin1Char(','));
    if (komma < 0)
        return false;
    const QString n = nfc(feld.left(komma).trimmed()), v = nfc(feld.mid(komma + 1).trimmed());
    const QString voll = anzeige(name, vorname);
    // Cuts ", " and the first name off the shown form to leave the surname as the lists show it:
    // "v.d.Heide, Anna" has 15 characters, and 15 - 4 - 2 = 9 leaves "v.d.Heide". This relies on
    // voll ending in ", " and the first name. nfc is applied after the cut, because vorname.size()
    // counts the characters as stored.
    const QString gezeigt = voll.left(voll.size() - vorname.size() - 2);
    return SchuelerIdentitaet::gleicherName(n, v, nfc(name), nfc(vorname)) ||
           SchuelerIdentitaet::gleicherName(n, v, nfc(gezeigt), nfc(vorname));
}
} // namespace

// The first reason found is the one returned. The pupil is tested before the class, so another
// child's file is reported as such even if its class is wrong or missing too. The texts are
// written to follow datei1 in lies.
QString fremd(const QString& zeile1, const Fuer& fuer)
{
    const QStringList f = globalsModule::zerlege(zeile1, QStringLiteral(";"));
    const QString wer = f.value(0), klasse = f.value(1);
    if (wer.isEmpty())
        return QStringLiteral("nennt keinen Schüler: Das erste Feld ihrer ersten Zeile ist leer.");
    if (!nenntSchueler(wer, fuer.name, fuer.vorname))
        return QStringLiteral("nennt einen anderen Schüler: „") + wer + QStringLiteral("“") +
               (klasse.isEmpty() ? QString() : QStringLiteral(", Klasse „") + klasse + QStringLiteral("“")) +
               QLatin1Char('.');
    if (klasse.isEmpty())
        return QStringLiteral("nennt keine Klasse: Das zweite Feld ihrer ersten Zeile ist leer.");
    // Blanks around the stored class and letter case do not count: " 7b" matches "7B".
    if (nfc(klasse).compare(nfc(fuer.klasse.trimmed()), Qt::CaseInsensitive) != 0)
        return QStringLiteral("nennt eine andere Klasse: „") + klasse + QStringLiteral("“ statt „") + fuer.klasse +
               QStringLiteral("“.");
    return {};
}

Ergebnis lies(const DateiverwaltungUa::Ordnerinhalt& inhalt, const QString& datei, const Fuer& fuer,
              Fehlzeiten::Summen& s)
{
    const DateiFund fund = inhalt.finde(datei);
    QString zeile1;
    // Passes a read failure and NichtsGefunden on unchanged. The callers depend on the difference:
    // a failure is reported as a skipped file, a missing or empty file is not.
    if (const Ergebnis gelesen = DateiverwaltungUa::leseErsteZeile(fund, zeile1); !gelesen.erledigt())
        return gelesen;
    // Opening of the sentence that the refusals below complete, so their texts start with a verb.
    const QString datei1 =
        QStringLiteral("Die Datei \"") + fund.pfad() + QStringLiteral("\" (") + fuer.anzeige + QStringLiteral(") ");
    // Fields are split at ";": a line without one holds no totals, whatever it looks like.
    if (!zeile1.contains(QLatin1Char(';')))
        return Ergebnis::fehler(datei1 + (zeile1.trimmed().isEmpty()
                                              ? QStringLiteral("nennt keine Fehlzeiten: Ihre erste Zeile ist leer.")
                                              : QStringLiteral("nennt keine Fehlzeiten: In ihrer ersten Zeile steht "
                                                               "kein „;“ zwischen den Feldern.")));
    // A file under his name that speaks of another child is not his.
    if (const QString warum = fremd(zeile1, fuer); !warum.isEmpty())
        return Ergebnis::fehler(datei1 + warum);
    // s is filled before the last three checks, so after a Fehler it may hold refused fields.
    // Callers may use it only when the result is erledigt.
    s = felder(zeile1);
    // Without a single count the line says nothing, not "no absences".
    if (std::all_of(s.begin(), s.end(), [](const QString& f) { return f.isEmpty(); }))
        return Ergebnis::fehler(
            datei1 + QStringLiteral("nennt keine Fehlzeiten: Die Felder 3 bis 6 ihrer ersten Zeile sind leer."));
    // The texts must be numbers before the next check can compare them. A line with 2 days and 3
    // unexcused days passes here and is refused there.
    const auto w = Fehlzeiten::werte(s);
    if (!w)
        return Ergebnis::fehler(datei1 + QStringLiteral("nennt Fehlzeiten, die keine Anzahl sein können: ") +
                                Fehlzeiten::keineAnzahlen(s) + QLatin1Char('.'));
    if (const QString z = Fehlzeiten::mehrUnentschuldigt(*w); !z.isEmpty())
        return Ergebnis::fehler(datei1 + QStringLiteral("nennt mehr unentschuldigte Fehlzeiten als Fehlzeiten: ") + z +
                                QLatin1Char('.'));
    return Ergebnis::Erledigt;
}

EinKlasse einKlasse(Database& db, const QString& ordner, const QString& klasse, const QList<int>& schnu)
{
    EinKlasse e;
    // Listed once for the class: a pupil without a file costs no listing of its own.
    const DateiverwaltungUa::Ordnerinhalt inhalt(QFile::encodeName(ordner));
    // A folder that could not be listed is no folder without files.
    if (inhalt.gelesen().fehlgeschlagen()) {
        // No row has been added at this point, so the caller sees an empty zeilen beside the
        // reason.
        e.ergebnis =
            Ergebnis::fehler(inhalt.gelesen().grund() + QStringLiteral("\n\nEs wurden keine Fehlzeiten geladen."));
        return e;
    }
    // Whose a file is, is asked of every pupil of the class database.
    QList<Schueler> klassenSchueler;
    if (const Ergebnis r = SchuelerIdentitaet::klassenSchueler(db, klassenSchueler); !r.erledigt()) {
        e.ergebnis = r;
        return e;
    }
    // Each pass that does not end the run appends exactly one row, also for a pupil who is refused
    // or has no file. That keeps zeilen[i] with schnu[i], and ersetzt pairs the rows with the list
    // by that index. A new way out of the loop body must append its row too.
    for (int n : schnu) {
        std::optional<Fehlzeiten::Summen> zeile;
        Schueler ich;
        const Ergebnis gelesen = SchuelerIdentitaet::lies(db, n, ich);
        // A failed select ends the run with the rows gathered so far still in zeilen, so ergebnis
        // has to be looked at before the rows. A result neither failed nor erledigt just leaves an
        // empty row.
        if (gelesen.fehlgeschlagen()) {
            e.ergebnis = gelesen;
            return e;
        }
        if (gelesen.erledigt()) {
            const QString &name = ich.name, &vorname = ich.vorname;
            const QString datei = dateiname(name, vorname);
            if (datei.isEmpty()) {
                e.abgelehnt << anzeige(name, vorname);
                e.zeilen << zeile;
                continue;
            }
            if (!seineDatei(inhalt, datei, ich, klassenSchueler, e.unlesbar)) {
                e.zeilen << zeile;
                continue;
            }
            Fehlzeiten::Summen s;
            // This gelesen hides the outer one: from here on it tells about the file, no longer
            // about the pupil's select.
            const Ergebnis gelesen = lies(inhalt, datei, {name, vorname, klasse, anzeige(name, vorname)}, s);
            if (gelesen.erledigt())
                zeile = s;
            else if (gelesen.fehlgeschlagen())
                e.unlesbar << gelesen.grund();
            else
                e.ohneDatei << anzeige(name, vorname);
        }
        e.zeilen << zeile;
    }
    return e;
}

AlleKlassen alleKlassenLesen(Database& db, const QString& wurzel, const QString& jhrg, int hj, const QString& stufe)
{
    AlleKlassen a;
    const auto klassen = db.query(QStringLiteral("SELECT rowid, * FROM Klassen WHERE Jahrgang = ?"), {jhrg});
    if (!klassen) {
        a.ergebnis = Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + db.lastError());
        return a;
    }
    if (klassen->isEmpty()) {
        a.ergebnis = Ergebnis::NichtsGefunden;
        return a;
    }
    // Every class folder from one walk through the tree.
    QStringList& ordner = a.ordner;
    // Entry k belongs to row k of klassen, and funde is asked by the same k further down, so
    // neither may be filtered or sorted in between. Class "7b" in half-year 1 gives "Vers 7b-1".
    // The names stay in the result, as abschluss lists them when no folder was found.
    for (int k = 0; k < klassen->size(); ++k)
        ordner << QStringLiteral("Vers ") + klassen->row(k).text(QStringLiteral("Klassekurz")) + QLatin1Char('-') +
                      QString::number(hj);
    const DateiverwaltungUa::Ordnerfunde funde = DateiverwaltungUa::RecurseFolders(wurzel, ordner);
    // A folder not looked through may hold a class's folder, or a second one
    // of its name: nothing is taken from a walk that did not see everything.
    if (!funde.unlesbar.isEmpty()) {
        a.ergebnis = Ergebnis::fehler(
            QStringLiteral("Nicht alle Ordner im gewählten Verzeichnis konnten durchsucht werden; in ihnen kann "
                           "ein Ordner einer Klasse liegen:\n") +
            funde.unlesbar.join(QLatin1Char('\n')));
        return a;
    }
    if (funde.abgebrochen) {
        a.ergebnis = Ergebnis::fehler(QStringLiteral("Die Suche nach den Ordnern der Klassen wurde abgebrochen."));
        return a;
    }
    // Has to be called right after the failed access, while lastError still speaks of it. The
    // entries are dropped so that a run that broke off half-way leaves nothing to write.
    const auto datenbankfehler = [&db, &a] {
        a.ergebnis = Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + db.lastError());
        a.eintraege.clear();
        return a;
    };
    QStringList mitSchuelern;
    for (int k = 0; k < klassen->size(); ++k) {
        const QString klasse = klassen->row(k).text(QStringLiteral("Klassekurz"));
        // Asked before einziger, so that a class with several folders is reported and not taken
        // for one without a folder.
        if (const QString mehrfach = funde.mehrfach(k); !mehrfach.isEmpty()) {
            a.mehrdeutig << klasse + QStringLiteral(": ") + mehrfach;
            continue;
        }
        const QByteArray gefunden = funde.einziger(k);
        // A class without a folder gets no note of its own; abschluss names the folders looked for
        // if none at all turned up.
        if (gefunden.isEmpty())
            continue;
        // Counted before the folder is listed: an unreadable folder was still found, and abschluss
        // must not say that there was none.
        ++a.klassen;
        const DateiverwaltungUa::Ordnerinhalt inhalt(gefunden);
        if (inhalt.gelesen().fehlgeschlagen()) {
            a.unlesbar << inhalt.gelesen().grund();
            continue;
        }
        const auto schueler =
            db.query(QStringLiteral("SELECT rowid, SchNummer, Name, Vorname FROM Schueler WHERE Klasse = ?"), {klasse});
        if (!schueler)
            return datenbankfehler();
        // Whose a file in the class's folder is, is asked of the class's pupils.
        // Taken in the order of the class's pupil list, so that the question names them so.
        QList<Schueler> klassenSchueler;
        QStringList schluessel;
        // Row numbers of the query, sorted along with the keys. The rows and klassenSchueler
        // themselves stay in query order, so one i fits both: rows "Vogel", "Becker" give reihe 1,
        // 0.
        QList<int> reihe;
        for (int i = 0; i < schueler->size(); ++i) {
            const auto r = schueler->row(i);
            const QString name = r.text(QStringLiteral("Name")), vorname = r.text(QStringLiteral("Vorname"));
            // A pupil whose number cannot be read takes part as 0, since his name can still make a
            // file disputed. His own totals are refused below, before an entry is made.
            klassenSchueler << Schueler{r.ganzzahl32(QStringLiteral("SchNummer")).value_or(0), name, vorname};
            schluessel << globalsModule::namensFormen(name, vorname, {}).sortierung;
            reihe << i;
        }
        GermanSort::sortiere(schluessel, reihe);
        for (const int i : std::as_const(reihe)) {
            const auto r = schueler->row(i);
            const QString name = r.text(QStringLiteral("Name")), vorname = r.text(QStringLiteral("Vorname"));
            const QString datei = dateiname(name, vorname);
            if (datei.isEmpty()) {
                a.abgelehnt << anzeige(name, vorname) + QStringLiteral(" (") + klasse + QLatin1Char(')');
                continue;
            }
            if (!seineDatei(inhalt, datei, klassenSchueler[i], klassenSchueler, a.unlesbar))
                continue;
            // A file refused leaves the stored totals as they are.
            Fehlzeiten::Summen s;
            const Ergebnis gelesen =
                lies(inhalt, datei,
                     {name, vorname, klasse, anzeige(name, vorname) + QStringLiteral(", Klasse ") + klasse}, s);
            if (gelesen.fehlgeschlagen())
                a.unlesbar << gelesen.grund();
            // Catches the refusal just noted and also the missing or empty file, which is passed
            // over without a message.
            if (!gelesen.erledigt())
                continue;
            const auto w = Fehlzeiten::werte(s);
            if (!w)
                continue; // refused by lies already
            // Written under a number that is none, the totals would belong to nobody.
            const auto nummer = r.ganzzahl32(QStringLiteral("SchNummer"));
            if (!nummer) {
                a.unlesbar << anzeige(name, vorname) + QStringLiteral(" (") + klasse +
                                  QStringLiteral("): Die Schülernummer „") + r.text(QStringLiteral("SchNummer")) +
                                  QStringLiteral("“ ist keine ganze Zahl, die gelesen werden kann.");
                continue;
            }
            AlleKlassen::Eintrag e{*nummer, anzeige(name, vorname), klasse, *w, std::nullopt};
            // Read now, before anything is written, so that ersetzt can set the old totals against
            // the new ones without another query.
            if (Fehlzeiten::gespeicherteSummen(db, *nummer, stufe, e.gespeichert).fehlgeschlagen())
                return datenbankfehler();
            a.eintraege << e;
            // Added once per pupil and reduced to one per class after the loop. Classes whose
            // folder yielded no totals thus do not count.
            mitSchuelern << klasse;
        }
    }
    mitSchuelern.removeDuplicates();
    // These numbers say what is to be written. A write that fails later does not reset them, so
    // they hold only together with ergebnis.
    a.schueler = int(a.eintraege.size());
    a.klassenMitSchuelern = int(mitSchuelern.size());
    a.ergebnis = Ergebnis::Erledigt;
    return a;
}

void alleKlassenSchreiben(Database& db, const QString& stufe, AlleKlassen& a)
{
    Transaction t(db, Transaction::Meldung::Still);
    // The first failed write ends the loop without a message here. The outcome reaches the caller
    // through abschliessen, so that call is needed after a break as well.
    for (const AlleKlassen::Eintrag& e : a.eintraege)
        if (!Fehlzeiten::schreibe(t, e.nummer, stufe, e.werte))
            break;
    a.ergebnis = t.abschliessen();
}

AlleKlassen alleKlassen(Database& db, const QString& wurzel, const QString& jhrg, int hj, const QString& stufe)
{
    AlleKlassen a = alleKlassenLesen(db, wurzel, jhrg, hj, stufe);
    // If reading failed or found no class, its result is passed on and the database is left
    // untouched. On this path nobody is asked before stored totals are replaced; a caller who
    // wants the question takes the two steps singly.
    if (a.ergebnis.erledigt())
        alleKlassenSchreiben(db, stufe, a);
    return a;
}

QStringList aenderungen(const Fehlzeiten::Summen& vorher, const Fehlzeiten::Summen& nachher)
{
    const auto zeige = [](const QString& text, int k) {
        if (const auto n = Fehlzeiten::wert(text, k))
            return QString::number(*n);
        return QStringLiteral("„") + text + QStringLiteral("“");
    };
    const auto gleich = [&](int k) {
        // Compares the numbers, not the texts, so an empty cell equals "0". A text that is no
        // count equals nothing and is shown in quotation marks as replaced.
        const auto a = Fehlzeiten::wert(vorher[k], k), n = Fehlzeiten::wert(nachher[k], k);
        return a && n && *a == *n;
    };
    const auto wert = [&](int k) {
        return gleich(k) ? zeige(vorher[k], k) : Ersetzfrage::vorherNachher(zeige(vorher[k], k), zeige(nachher[k], k));
    };
    // Days, then hours, each with its unexcused part, as the list's columns pair them.
    QStringList r;
    // k is the total and k + 1 its unexcused part. From 4, 1, 12, 0 to 4, 1, 12, 2 the days are
    // skipped, while the hours give "Stunden 12 (unentsch. 0 → 2)": the unchanged 12 stays as the
    // figure the change belongs to.
    for (int k : {0, 2}) {
        if (gleich(k) && gleich(k + 1))
            continue;
        QString teil = Fehlzeiten::spaltenname(k) + QLatin1Char(' ') + wert(k);
        if (!gleich(k + 1))
            teil += QStringLiteral(" (unentsch. ") + wert(k + 1) + QLatin1Char(')');
        r << teil;
    }
    return r;
}

namespace {
// aenderungen works on cell texts, so the numbers of an entry are turned back into cells before
// they are compared.
Fehlzeiten::Summen summen(const Fehlzeiten::Werte& w)
{
    Fehlzeiten::Summen s;
    for (int k = 0; k < 4; ++k)
        s[k] = Fehlzeiten::zelle(w[k]);
    return s;
}
} // namespace

QList<Ersetzfrage::Ersetzt> ersetzt(const AlleKlassen& a)
{
    QList<Ersetzfrage::Ersetzt> r;
    for (const AlleKlassen::Eintrag& e : a.eintraege)
        if (e.gespeichert)
            if (const QStringList was = aenderungen(*e.gespeichert, summen(e.werte)); !was.isEmpty())
                // The class is named where the run reaches more than one.
                r << Ersetzfrage::Ersetzt{a.klassenMitSchuelern > 1
                                              ? e.anzeige + QStringLiteral(" (") + e.klasse + QLatin1Char(')')
                                              : e.anzeige,
                                          {was.join(QStringLiteral(", "))}};
    return r;
}

Ersetzfrage::Frage frageAlleKlassen(const QString& fenster, const QString& stufe)
{
    return {fenster, QStringLiteral("die gespeicherten Fehlzeiten (Halbjahr %1)").arg(globalsModule::StufeHj(stufe)),
            QStringLiteral("die Werte aus ihren Dateien"),
            QStringLiteral("Schüler ohne Datei behalten ihre Fehlzeiten. Vor dem Schreiben wird eine "
                           "Sicherungskopie der Klassen-Datenbank gespeichert.")};
}

QList<Ersetzfrage::Ersetzt> ersetzt(const EinKlasse& e, const QList<Fehlzeiten::Summen>& gezeigt,
                                    const QList<std::optional<Fehlzeiten::Werte>>& gespeichert,
                                    const QStringList& namen)
{
    QList<Ersetzfrage::Ersetzt> r;
    // The shorter of the two lists sets the end. gespeichert and namen may be shorter still: value
    // then gives no stored row or an empty name.
    for (qsizetype i = 0; i < e.zeilen.size() && i < gezeigt.size(); ++i) {
        if (!e.zeilen[i])
            continue;
        const Fehlzeiten::Summen& z = gezeigt[i];
        const std::optional<Fehlzeiten::Werte> g = gespeichert.value(i);
        const bool leer = std::all_of(z.begin(), z.end(), [](const QString& t) { return t.isEmpty(); });
        if (leer && !g)
            continue; // nothing shown, nothing stored: nothing to replace
        // Compared with what the list shows, not with what is stored, because the shown values are
        // the ones that would be lost. An empty row with a stored row behind it counts as zeros
        // here.
        const QStringList was = aenderungen(z, *e.zeilen[i]);
        if (was.isEmpty())
            continue;
        // The note is added when the shown numbers differ from the stored ones. Without a stored
        // row they are measured against zeros: 3 typed days get the note, a row of typed zeros
        // does not.
        QStringList zeile{was.join(QStringLiteral(", "))};
        // Typed and not saved: the list holds the only copy.
        if (const auto w = Fehlzeiten::werte(z); w && *w != g.value_or(Fehlzeiten::Werte{}))
            zeile << QStringLiteral("nicht gesichert");
        r << Ersetzfrage::Ersetzt{namen.value(i), zeile};
    }
    return r;
}

Ersetzfrage::Frage frageEinKlasse(const QString& fenster)
{
    return {fenster, QStringLiteral("die angezeigten Fehlzeiten"), QStringLiteral("die Werte aus ihren Dateien"),
            QStringLiteral("Die Werte werden nur in die Liste übernommen; gespeichert werden sie erst mit "
                           "„sichern“.")};
}

QString abschluss(const AlleKlassen& a)
{
    // Tested first, because after a failed write the counts still hold the planned numbers.
    if (a.ergebnis.fehlgeschlagen())
        return a.ergebnis.grund() + QStringLiteral("\n\nEs wurden keine Fehlzeiten übernommen.");
    // The folders looked for are named just when no class had one, not even several. If the year
    // group has no class, ordner is empty and the plain last sentence is used, so no empty list of
    // folders appears.
    QString zeile;
    if (a.schueler > 0)
        zeile = QStringLiteral("Für %1 Schüler aus %2 %3 wurden Fehlzeiten übernommen.")
                    .arg(a.schueler)
                    .arg(a.klassenMitSchuelern)
                    .arg(a.klassenMitSchuelern == 1 ? QStringLiteral("Klasse") : QStringLiteral("Klassen"));
    else if (a.klassen == 0 && a.mehrdeutig.isEmpty() && !a.ordner.isEmpty())
        zeile = QStringLiteral("Es wurden keine Fehlzeiten übernommen: Im gewählten Verzeichnis fand sich ") +
                (a.ordner.size() == 1 ? QStringLiteral("kein Ordner „") : QStringLiteral("keiner der Ordner „")) +
                a.ordner.join(QStringLiteral("“, „")) + QStringLiteral("“.");
    else
        zeile = QStringLiteral("Es wurden keine Fehlzeiten übernommen.");
    QStringList absaetze{zeile};
    if (!a.mehrdeutig.isEmpty())
        absaetze << DateiverwaltungUa::mehrfachGefunden(QStringLiteral("Klassen"), a.mehrdeutig);
    if (!a.unlesbar.isEmpty())
        absaetze << QStringLiteral("Übergangen wurden:\n") + a.unlesbar.join(QLatin1Char('\n'));
    if (!a.abgelehnt.isEmpty())
        absaetze << globalsModule::DateinamenAbgelehnt(a.abgelehnt);
    return absaetze.join(QStringLiteral("\n\n"));
}

// Meant for ohneDatei of a one-class run. A pupil whose file was refused is not among these; his
// reason is in unlesbar.
QString ohneDateiMeldung(const QStringList& schueler)
{
    if (schueler.isEmpty())
        return {};
    return QStringLiteral("Für diese Schüler fand sich im gewählten Ordner keine Datei mit Fehlzeiten; sie behalten "
                          "die Fehlzeiten, die die Liste zeigte:\n\n") +
           schueler.join(QLatin1Char('\n'));
}

// The reasons arrive fully worded from lies and seineDatei, so they are just joined, one to a
// line.
QString unlesbarMeldung(const QStringList& gruende)
{
    if (gruende.isEmpty())
        return {};
    return QStringLiteral("Nicht jede Datei konnte übernommen werden; diese wurden übergangen:\n\n") +
           gruende.join(QLatin1Char('\n'));
}
} // namespace FehlzeitenImport

#pragma once
#include "absences/FehlzeitenDaten.h"
#include "shared/Database.h"
#include "shared/Ergebnis.h"
#include "shared/Ersetzfrage.h"
#include "shared/FileHelpers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The absence files of the separate absence-entry program: one file per pupil,
// "Vers " + the pupil's file name, whose line 1 holds the totals in fields 3
// to 6 (";"-separated): days, unexcused days, hours, unexcused hours.
namespace FehlzeitenImport {
// Fields 3 to 6 of line 1, trimmed; a field the line lacks is "". Any number
// of fields is fine.
Fehlzeiten::Summen felder(const QString& zeile1);
// The pupil and the class a file is read for.
struct Fuer {
    QString name, vorname; // the pupil's names as stored
    QString klasse;        // the class whose pupil he is taken for
    QString anzeige;       // how a message names him
};
// Whether line 1 is the pupil's: field 1 names him ("Surname, First name",
// compared as the lists compare pupils, the particle also as the lists show
// it: "v.d.Heide, Anna-Lena") and field 2 his class (letter case aside).
// "" when it is; else why not, as it ends a sentence begun with "The file
// ... ": "nennt einen anderen Schüler: „Becker, Lea“, Klasse „7b“.".
QString fremd(const QString& zeile1, const Fuer& fuer);
// The one reader of a pupil's file for both imports: the file datei in the
// listed folder. Erledigt with fields 3 to 6 of line 1; NichtsGefunden when
// there is no such file or it holds no line at all; Fehler naming the file
// and the pupil (fuer.anzeige) and why it is not taken: it cannot be read,
// its line 1 has no ";" and so is no absence line (an empty line, commas or
// tabs between the fields), it names another pupil or class (fremd), its
// fields 3 to 6 are all empty (a line without counts is none), a field is
// no count (Fehlzeiten::wert), or more days or hours are unexcused than
// absent.
Ergebnis lies(const DateiverwaltungUa::Ordnerinhalt& inhalt, const QString& datei, const Fuer& fuer,
              Fehlzeiten::Summen& s);
// The file name of a pupil: "Vers " + surname and first name without blanks
// and full stops + ".txt"; "" when the stored names would leave the folder.
QString dateiname(const QString& name, const QString& vorname);

// One class from one folder into the list.
struct EinKlasse {
    // Per listed pupil, in list order: the four fields of the pupil's file, or
    // nothing (no file, an empty file, one that lies refuses).
    QList<std::optional<Fehlzeiten::Summen>> zeilen;
    QStringList unlesbar;  // why each file that could not be read or used was skipped
    QStringList abgelehnt; // pupils whose names make no file name (their row stays empty)
    QStringList ohneDatei; // pupils without a file (or with an empty one): their row keeps what it showed
    // Fehler when a pupil's select failed, or naming the folder and why when
    // it could not be listed (then no row is taken).
    Ergebnis ergebnis;
};
// The files are the pupils' of klasse, the class the list shows. A pupil's
// file is his as the one file rule tells it among the pupils of the class
// database (SchuelerIdentitaet::wessenDatei): a file another pupil's name
// gives too is read for neither and named once in unlesbar.
EinKlasse einKlasse(Database& db, const QString& ordner, const QString& klasse, const QList<int>& schnu);

// Every class of the year group from its folder "Vers " + class + "-" + hj at
// any depth below wurzel (all found in one walk of the tree), straight into
// FehlzSch under stufe, in one transaction. Pupils are those whose Klasse is
// the class, whatever their year group; all four totals of a file are written
// (empty = 0). A file lies refuses is named and skipped: the pupil's stored
// totals stay; so is a file another pupil of the class's name gives too (the
// one file rule), once for all of them. A class with more than one folder of its name below wurzel is
// passed over, each folder named (Ordnerfunde::einziger); a class folder that
// cannot be listed is named and passed over. A folder on the way that cannot
// be listed (a class folder may lie in it) or a walk stopped by Escape ends
// the run before anything is written. Missing folders and files are skipped
// silently.
struct AlleKlassen {
    // NichtsGefunden: no class; Fehler: "Datenbankfehler: ...", all rolled
    // back, or the folders that could not be looked through
    Ergebnis ergebnis;
    QStringList ordner;          // the class folders looked for
    int klassen = 0;             // class folders found (one per class at most)
    int klassenMitSchuelern = 0; // classes of which a pupil's totals are written
    int schueler = 0;            // pupils written
    QStringList unlesbar;        // why each file or class folder that could not be read or used was skipped
    QStringList abgelehnt;       // pupils whose names make no file name, with their class
    QStringList mehrdeutig;      // per class with several folders: the class and each folder
    // What is written, per pupil in the order read.
    struct Eintrag {
        int nummer = 0;
        QString anzeige; // as the question names him
        QString klasse;
        Fehlzeiten::Werte werte;
        std::optional<Fehlzeiten::Summen> gespeichert; // his stored totals as read; nullopt without a row
    };
    QList<Eintrag> eintraege;
};
// The run in two steps, so that the teacher is asked in between (ersetzt):
// lesen reads the folders, the files and the stored totals and writes nothing;
// schreiben writes the entries in one transaction and sets ergebnis.
// alleKlassen does both.
AlleKlassen alleKlassenLesen(Database& db, const QString& wurzel, const QString& jhrg, int hj, const QString& stufe);
void alleKlassenSchreiben(Database& db, const QString& stufe, AlleKlassen& a);
AlleKlassen alleKlassen(Database& db, const QString& wurzel, const QString& jhrg, int hj, const QString& stufe);
// The pupils whose stored totals the run replaces with others, each with
// what changes; a pupil without a stored row, or whose totals stay, is none.
QList<Ersetzfrage::Ersetzt> ersetzt(const AlleKlassen& a);
// The question before those are replaced; the backup copy comes after it.
Ersetzfrage::Frage frageAlleKlassen(const QString& fenster, const QString& stufe);

// The totals a file changes, days and hours each with their unexcused part:
// "Tage 4 → 2 (unentsch. 1 → 0)", "Stunden 12 (unentsch. 0 → 2)" (a value
// that is no count as it stands, an empty cell as 0); empty when every value
// stays.
QStringList aenderungen(const Fehlzeiten::Summen& vorher, const Fehlzeiten::Summen& nachher);
// The rows of the list a one-class run would change: a row holding totals
// (a cell not empty, or a stored row behind it: gespeichert as the list
// loaded it) whose values differ from the file's. Rows typed and not yet
// saved say so ("nicht gesichert"). namen: the list's names, per row.
QList<Ersetzfrage::Ersetzt> ersetzt(const EinKlasse& e, const QList<Fehlzeiten::Summen>& gezeigt,
                                    const QList<std::optional<Fehlzeiten::Werte>>& gespeichert,
                                    const QStringList& namen);
// The question before they are replaced in the list.
Ersetzfrage::Frage frageEinKlasse(const QString& fenster);
// The one message that ends the run: how many pupils of how many classes got
// totals, then each file or pupil passed over and why.
QString abschluss(const AlleKlassen& a);

// The message naming the pupils of a one-class run who had no file; "" when every one had.
QString ohneDateiMeldung(const QStringList& schueler);

// The one message about the files that could not be read or used; "" when there are none.
QString unlesbarMeldung(const QStringList& gruende);
} // namespace FehlzeitenImport

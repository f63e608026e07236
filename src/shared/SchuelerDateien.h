#pragma once
#include "shared/Ergebnis.h"
#include "shared/SchuelerIdentitaet.h"

#include <QString>
#include <QStringList>

// The files this program keeps for a pupil in the class's folders, named
// after the pupil (globalsModule::NameFuerSchDat): the class notes file, the
// remark file and the photo.
namespace SchuelerDateien {
// "Anm 7a-1/SchulzEmma.txt": a pupil's file as the teacher finds it, from
// the class folder on; a photo from the program folder on; a file elsewhere
// by its whole path.
QString anzeige(const QString& pfad);

// The places of a pupil's class notes file, in the order the readers look:
// the notes folder itself, its child "Anm " + Jhrg + "-" + stufe, and its
// child "Anm " + klasse + "-" + the half-year digit of stufe. Empty without
// a notes folder. stufe "": the current one (globalsModule::stufe).
QStringList anmerkungsOrte(const QString& ordner, const QString& klasse, const QString& stufe = {});

// The class's standard notes folder: "Anm " + Klasse + "-" + hj in the class
// folder OrdnKlasse (whether it exists or not); "" without a class folder.
// hj 0: the current half-year (globalsModule::Hj).
QString anmerkungsStandardordner(int hj = 0);

// The pupil photos: in the program folder's "Bilder", one folder per class
// (the class name, "Bilder/7a"), each photo named by the pupil's surname and
// whole first name as his files are (globalsModule::NameFuerSchDat with
// ".jpg": "BrandtTimo.jpg"). The folder is "" when the class name makes no
// folder name.
QString bildOrdner();
SchuelerIdentitaet::Namensregel bildnamen();
// Photos saved in earlier versions: in "Bilder" itself, shared by every
// class, named by the surname and the first two characters of the first name
// ("BrandtTi.jpg"). No pupil's own name: such a photo is a pupil's only where
// no other pupil of the class could claim it.
QString alterBildOrdner();
SchuelerIdentitaet::Namensregel alteBildnamen();
// The photo of pupil s among the class's pupils: his own in bildOrdner, else
// an old one that is his (SchuelerIdentitaet::wessenDatei). Erledigt with its
// path; NichtsGefunden when he has none (hinweis then names an old photo that
// several pupils could claim, else ""); Fehler when the class name makes no
// folder name.
Ergebnis bild(const SchuelerIdentitaet::Schueler& s, const QList<SchuelerIdentitaet::Schueler>& klasse, QString& pfad,
              QString& hinweis);

// The folder beside a pupil's files into which the files are set aside that
// no child may be given: "Beiseitegelegt" in ordner. No reader looks into it.
QString ablage(const QString& ordner);
QString ablageName();

struct Namen {
    QString name, vorname;
};

// After pupil schNummer of class klasse was renamed from alt to neu: his
// files named after him are renamed to the new name in their folders, those
// of both half-years of the class: his class notes files (the notes folder
// DateiverwaltungUa::AnmOrdner and the standard folders of both half-years,
// anmerkungsOrte), his remark files (the class's "Bem " + Klasse + "-1" and
// "-2", bemDateiorte) and his photo (bildOrdner; an old one in the shared
// folder is copied there and stays for the other classes, kept from this
// class's children as beiseitelegen keeps it). A file is his as
// SchuelerIdentitaet::wessenDatei says among the class's pupils with him under
// the old name: another pupil's file stays; one that several pupils could
// claim stays and is named, and when the rename would give it to one of them
// it is set aside as beiseitelegen does and named. A shorter spelling goes to
// the same spelling of the new name when that is his, else to his whole
// name. A file of the new name already there is never written over: both
// stay and the report names them; so does a file that could not be renamed,
// with the reason. schNummer 0: the pupil is found by his new name. Returns
// the report for the teacher (what was renamed, what was not, and that the
// files other programs write are looked for under the new name); "" when the
// rename changes no file name.
QString umbenennen(const Namen& alt, const Namen& neu, const QString& klasse, int schNummer = 0);
// For a question before the rename: the files umbenennen would rename, one
// line each as its report names them ("Anm 7a-1/A.txt → B.txt"); nothing is
// touched.
QStringList umzubenennen(const Namen& alt, const Namen& neu, const QString& klasse, int schNummer = 0);
// The files of a pupil of this name that lie set aside (ablage) beside the
// places the readers look, as the teacher finds them: a pupil who comes back
// gets them back only by hand.
QStringList beiseiteGelegt(const Namen& n, const QString& klasse);

// A pupil who leaves the class: his number and name, and his class as his
// row has it (the sub-folders of his remark files are named by it).
struct Abgang {
    SchuelerIdentitaet::Schueler schueler;
    QString klasse;
};
// For the question before pupils are deleted: the files beiseitelegen would
// take from the readers' places, one line each as the teacher finds them.
// vorher: the class's pupils with them (SchuelerIdentitaet::klassenSchueler).
QStringList beiseiteZuLegen(const QList<Abgang>& gehen, const QList<SchuelerIdentitaet::Schueler>& vorher);
// After the rows of the pupils gehen are gone (deleted, or removed by the data
// update), so that their files pass to no other child: every file in the
// places the readers look (as umbenennen) that was his among vorher, the class
// with them, is moved into ablage() of its folder; so is a file that several
// pupils could claim and that the departure would give to one of them or
// leave to the next. An old photo in the shared folder stays there for the
// other classes: a copy goes into ablage(bildOrdner()), and this class shows
// it to nobody any more. Nothing is replaced: a name taken there becomes
// "VogelLeo (2).txt". A pupil whose name the class still has keeps his files.
// Returns the report for the teacher (where each file went, the files in
// doubt named as such, and what could not be moved, with the reason); ""
// when no file went.
QString beiseitelegen(const QList<Abgang>& gehen, const QList<SchuelerIdentitaet::Schueler>& vorher);

// A pupil whose name changes with the class: his number and name before and
// after (the data update may give him another number too), and his class as
// his row has it.
struct Wechsel {
    SchuelerIdentitaet::Schueler alt, neu;
    QString klasse;
};

// One file a rename or a departure moves, decided before anything moves.
struct Dateischritt {
    enum class Art {
        Umbenennen, // von takes the name nach (ordnerAnlegen: the class's folder of photos made first)
        Kopieren,   // an old photo every class reads: copied to nach, and a copy set aside for this class
        Beiseite,   // moved into its set-aside folder as nach (a name taken by then: the next free one);
                    // an old photo is copied there and stays
    };
    Art art = Art::Umbenennen;
    QString von, nach;
    bool altesBild = false;
    bool ordnerAnlegen = false;
    // A file two or more pupils could claim: who they are (as shown), the
    // child it would have passed to, and the names it can be given back by.
    QStringList anwaerter;
    QString erbe;
    QStringList ziele;
    // As a question names it: "Anm 7a-1/A.txt → B.txt", a set-aside file
    // "Anm 7a-1/A.txt → Anm 7a-1/Beiseitegelegt/A.txt" with why, where it is
    // not the pupil's own.
    QString zeile() const;
};

// The file moves of renames and departures, decided before any file moves:
// a question names them, and ausfuehren carries out these and no others.
struct Dateiplan {
    struct Umbenennung {
        int nummer = 0;               // the pupil's number before
        QString wer;                  // his new name as a message shows it
        QString vorher, nachher;      // the names of his files before and after; "" when his name stays
        QString abgelehnt;            // none of his files is renamed, and why; "" otherwise
        QList<Dateischritt> schritte; // files in doubt set aside, then his files renamed or copied
        QStringList strittig, belegt; // files left where they are, and why
    };
    QList<Umbenennung> umbenennungen;
    QList<Dateischritt> abgaenge; // the files of the pupils who leave (and those in doubt they would pass on)
};
// The file moves when the class changes from vorher to nachher: the pupils
// of wechsel renamed, those of gehen gone (whoever comes under their names:
// their files go too). Whose a file is, is asked of vorher, whose it
// becomes of nachher; a file of a new name already there is never planned
// over. Nothing is touched.
Dateiplan planen(const QList<Wechsel>& wechsel, const QList<Abgang>& gehen,
                 const QList<SchuelerIdentitaet::Schueler>& vorher, const QList<SchuelerIdentitaet::Schueler>& nachher);
// Carries the plan out and nothing else: the reports for the teacher, one
// per rename that changed a file name or left one in doubt, then one for the
// departures; none when no file moved.
QStringList ausfuehren(const Dateiplan& plan);
} // namespace SchuelerDateien

#pragma once
#include "shared/Ergebnis.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Database;

// Takes chosen data groups over from another database of the class into the
// open class database: the pupils as a whole, and for one half-year the report
// remarks, the absence totals and the cross-subject competences.
namespace DatenUpdate {
struct Plan;

struct Auswahl {
    bool schuelerdaten = false;
    bool bemerkungen = false;
    bool versaeumnisse = false;
    bool kompetenzen = false;
    bool leer() const { return !schuelerdaten && !bemerkungen && !versaeumnisse && !kompetenzen; }
};

// The half-year popup: the class's four stage codes (Kls 1 to 4) as "7/1".
QStringList halbjahre(const QStringList& kls);
// Index of the preselected row: the class's current half-year.
int vorwahl(int klStufe, int hj);
// The stage code of a popup row: "7/1" gives "071", "10/2" gives "102".
QString stufeAusZeile(const QString& zeile);

// What an update run did.
struct Bericht {
    // Fehler: the run was refused or the open database failed it (nothing of
    // it remains); NichtsGefunden: the chooser was cancelled, or the teacher
    // chose to take nothing (nothing written).
    Ergebnis ergebnis;
    struct Unlesbar {
        QString gruppe, grund;
    };
    QStringList uebernommen;      // "Schülerdaten (30 Schüler)", in the groups' order
    QStringList ohneDaten;        // ticked groups the source has no rows of: unchanged here
    QList<Unlesbar> nichtGelesen; // ticked groups whose source read failed: unchanged here
    // What became of the files of pupils the run renamed or removed.
    QStringList dateien;
    // The pupils the run added to the class, with the files of theirs that
    // lie set aside (a pupil deleted once, who comes back).
    struct Neu {
        QString name; // in quotes
        QStringList beiseite;
    };
    QList<Neu> dazu;
    // The pupils the run removed (in quotes), and one line for each it
    // renamed or renumbered ("„Brandt, Timo“ hat jetzt die Nr. 32.").
    QStringList entfernt, gewechselt;
    // What the teacher answered where the rule could not tell two children
    // apart, and the source's rows no child here got.
    QStringList antworten, nichtGenommen;
    // The half-year the run wrote into ("7/1"); "" when it wrote nothing.
    QString halbjahr;
    // The plan the run carried out (UpdatePlan.h); none when it wrote nothing.
    std::shared_ptr<const Plan> plan;
    // The message at the end of a run: why groups could not be read, then one
    // line of what was taken over, then the pupils added, removed, renamed or
    // renumbered, then what became of their files;
    // "" after a cancelled chooser.
    QString meldung() const;
};

// Copies the ticked groups from source into target in one transaction, in the
// order pupils, remarks, absences, competences. Every group is read whole
// from the source first: a group whose read fails (a damaged page, another
// program's lock, a number that is none, a competence value that is no
// string of digits) writes nothing and is named, the others are taken over.
// A group whose source has no row changes nothing; a pupil without a remark
// row in the source keeps his. A database error of the target fails the
// whole run: nothing of it remains. A source without Schueler, or whose table
// of a ticked group lacks a column the group reads, is refused (Fehler
// naming it) before anything is written; pupils of one name (gleicherName)
// in a source whose pupils are taken refuse the run.
//
// Whatever groups are ticked, the pupils of both files are paired first, by
// one rule (zuordnung, UpdatePlan.h); pairs the rule cannot tell apart are
// put to the teacher per pair (Dialogs::entscheiden), and his safe answer
// takes nothing. A source row is stored only under its child: under the
// pupil here who is he, or with the pupils taken under his number there.
// The plan (planen) holds every row operation by rowid and every file move
// (SchuelerDateien::planen); one question (Dialogs) prints it when it takes
// something from a child (a pupil who leaves, rows deleted, typed values
// emptied, a child's rows not taken, files set aside) or follows the
// teacher's answers, and the transaction, then the file moves, carry out
// the plan and nothing else. Its safe answer, the default, takes nothing
// (NichtsGefunden). All of it is told in the end message.
//
// vorher, when set, is called once the source is read and checked and the
// plan's question answered, if the plan changes anything: with the tables
// the groups taken change ("Schueler", "ZBemerkung", "FehlzSch",
// "Kompetenzen"). False ends the run with nothing written (NichtsGefunden).
// What it saved may change the plan: it is made again, and asked again when
// its question changed.
using Vorher = std::function<bool(const QStringList& tabellen)>;
Bericht uebernehme(Database& quelle, Database& ziel, const Auswahl& auswahl, const QString& stufe,
                   const Vorher& vorher = {});

// The message when no group is ticked.
QString nichtsGewaehlt();
// One update run into globalsModule::SekIDB with its questions: the chooser of
// the source (the open database itself is refused, a path that is no file
// any more is named), the source opened plain, else with the class key, and
// only read (a source another program holds is named as such), checked and
// read; then vorher (the windows the run changes closed), then the backup
// offer, both only when the plan changes something. Every refusal the source
// gives comes before vorher. NichtsGefunden when the chooser was cancelled
// or vorher said no.
Bericht ausfuehren(const Auswahl& auswahl, const QString& halbjahrZeile, const Vorher& vorher = {});

} // namespace DatenUpdate

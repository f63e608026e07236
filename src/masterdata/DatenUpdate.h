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
// program's lock) writes nothing and is named, the others are taken over. A
// group whose source has no row changes nothing; a pupil without a remark row
// in the source keeps his. A database error of the target fails the whole
// run: nothing of it remains. A source without Schueler, or whose table of a
// ticked group lacks a column the group reads, is refused (Fehler naming it)
// before anything is written. Every group keys by the pupils' numbers, read
// from the source's pupil list: a number there that two pupils share fails
// the pupil and remark groups (named), and so do two remark rows of one
// pupil and half-year for the remarks; pupils of one name (gleicherName) in
// a source whose pupils are taken refuse the run. The run first makes its
// plan: which pupil there each pupil here is (one rule under any number,
// zuordnung), what becomes of him, of every row under every number and of
// his files. Before anything is taken, one question (Dialogs) names from the
// plan, by number, every pupil here the run would remove with the rows that
// go with him, every row that would pass to a pupil from rows without one,
// and every row of a child holding something that would be deleted or
// replaced by another child's, by nobody's or by an empty one; the
// transaction carries out the plan and nothing else (a row here under no
// number is left alone). Its safe answer, the default, takes nothing
// (NichtsGefunden). With the pupils taken, a pupil whose name the source
// corrects has his files renamed along, wherever it puts him; one the source
// lists under another number takes his rows there; one the source lacks
// leaves with every row of his (deleted) and has his files set aside. All of
// it is told in the end message, with the pupils the run adds.
//
// vorher, when set, is called once the source is read and checked and the
// plan's question answered: with the tables the groups taken change
// ("Schueler", "ZBemerkung", "FehlzSch", "Kompetenzen"; none when no group
// has rows). False ends the run with nothing written (NichtsGefunden). What
// it saved may change the plan: it is made again, and asked again when its
// question changed.
using Vorher = std::function<bool(const QStringList& tabellen)>;
Bericht uebernehme(Database& quelle, Database& ziel, const Auswahl& auswahl, const QString& stufe,
                   const Vorher& vorher = {});

// The message when no group is ticked.
QString nichtsGewaehlt();
// One update run into globalsModule::SekIDB with its questions: the chooser of
// the source (the open database itself is refused), the source opened
// plain, else with the class key, and only read (a source another program
// holds is named as such), checked and read; then vorher (the windows the
// run changes closed), then the backup offer. Every refusal the source gives
// comes before vorher. NichtsGefunden when the chooser was cancelled or
// vorher said no.
Bericht ausfuehren(const Auswahl& auswahl, const QString& halbjahrZeile, const Vorher& vorher = {});

} // namespace DatenUpdate

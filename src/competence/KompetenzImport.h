#pragma once
#include "competence/KompetenzBestand.h"
#include "shared/Database.h"
#include "shared/Ergebnis.h"
#include "shared/Ersetzfrage.h"
#include "shared/FileHelpers.h"
#include "shared/SchuelerIdentitaet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The course teachers' competence files ("KompFueb " + the pupil's file name,
// one per course folder inside a common folder) and the means that make the
// pupil's cross-subject assessment from them or from the stored subject rows.
namespace KompetenzImport {

// Votes per area 1..4, competence 1..8 and level 1..5; index 0 unused.
struct Zaehlung {
    std::array<std::array<std::array<int, 6>, 9>, 5> n{};
    bool leer() const;
};

// Fields 1 to 4 of line 1 of a course file, trimmed; a field the line lacks is
// "" and fields after the fourth are ignored.
std::array<QString, 4> felder(const QString& zeile1);
// Subject code of a course folder: the three characters after the first blank
// ("Kurs Eng2" gives "Eng"), else the name's first three characters.
QString fachKuerzel(const QString& ordnerName);

// Adds the levels 1..5 at characters 1..8 of the strings of areas 1..bereiche
// to the tally; other characters (0, blanks, letters, digits above 5), the
// ninth character and the areas after bereiche add nothing.
void zaehle(Zaehlung& t, const std::array<QString, 4>& f, int bereiche = 3);
// Area strings 1..3 from the tally: per competence the rounded mean of its
// votes, then the rounded mean of the levels given at all (each level of a
// competence once). Nine characters; "000000000" without votes.
std::array<QString, 4> MittelwertEintrag3(const Zaehlung& t);

struct KursDatei {
    QString fach;
    std::array<QString, 4> felder;
};
// What the common folder holds for one pupil.
struct Funde {
    QList<KursDatei> kurse;         // one per course folder with the file, in name order
    Zaehlung zaehlung;              // votes of all files read (course folders and the common folder)
    int dateien = 0;                // files with a line 1
    QStringList unlesbar;           // course files that exist but could not be read: "course folder/file name"
    bool gemeinsamUnlesbar = false; // the file in the common folder itself exists but could not be read
    // No folder holds the file, readable or not.
    bool keine() const { return dateien == 0 && !gemeinsamUnlesbar && unlesbar.isEmpty(); }
};
// The common folder and its direct sub-folders (the course folders), each
// listed once: a run over the pupils reads every pupil's files from it. Files
// made after the listing are not seen.
class Kursordner {
public:
    explicit Kursordner(const QString& ordner);
    const QString& pfad() const { return m_pfad; }
    // Fehler naming each folder (the common one or a course's) that could not
    // be listed, and why: files in it are not seen, so no mean or course row
    // may be taken from the others.
    const Ergebnis& gelesen() const { return m_gelesen; }

private:
    friend Funde lies(const Kursordner& ordner, const QString& dateiname);
    struct Kurs {
        QString name; // the folder's name as text
        QString fach; // its subject code
        DateiverwaltungUa::Ordnerinhalt inhalt;
    };
    QString m_pfad;
    Ergebnis m_gelesen;
    DateiverwaltungUa::Ordnerinhalt m_wurzel;
    QList<Kurs> m_kurse; // in name order
    // Every name in the course folders -> the folders (indices into m_kurse)
    // that hold it: a pupil's spelling is looked up once for all of them.
    QHash<QByteArray, QList<qsizetype>> m_wo;
};

// Reads the pupil's file NAME in the common folder and in each of its direct
// sub-folders (the file name looked up in its three encodings).
Funde lies(const Kursordner& ordner, const QString& dateiname);
// The same for one pupil alone (lists the folders for this call).
Funde lies(const QString& ordner, const QString& dateiname);

// The pupil's KompetenzenFach rows of the grid kind, one per course file
// (edited or inserted), inside t. False when a statement failed.
bool schreibeKurse(Transaction& t, int schNummer, const QString& stufe, const QString& kompArt,
                   const QList<KursDatei>& kurse);

// Writes one pupil's import in one transaction: a KompetenzenFach row per
// course file (edited or inserted), then the means into the pupil's
// cross-subject row, where an area without votes keeps what is stored and
// Komp4 is never touched. NichtsGefunden when no file was found; a database
// error rolls the pupil back (Fehler, "Datenbankfehler: ..." for the caller).
// A run over many pupils passes the stage's rows of grid kind "Fueb", read
// once (b); one pupil alone may pass the database.
Ergebnis schreibe(KompetenzBestand& b, int schNummer, const Funde& f);
Ergebnis schreibe(Database& db, int schNummer, const QString& stufe, const Funde& f);

// Area strings 1..4 from the subject rows' votes: per competence the rounded
// mean of its marks, the overall digit the rounded mean of every mark.
std::array<QString, 4> fachMittel(const Zaehlung& t);

// The means over the pupil's stored "Fueb" subject rows of the stage (the
// votes of all of them) written into the pupil's cross-subject row in one
// transaction (areas without marks keep their stored value). NichtsGefunden
// when the pupil has no subject rows (nothing written), Fehler after a
// database error (rolled back). b as for schreibe.
Ergebnis mittelAusFachdaten(KompetenzBestand& b, int schNummer);
Ergebnis mittelAusFachdaten(Database& db, int schNummer, const QString& stufe);

// Marks a window shows for one pupil and has not saved: a run over him
// compares with them in place of his stored row (fach: his subject row of
// that code; "": his cross-subject row) and says they were not saved.
struct Ungesichert {
    int nummer = 0;
    QString fach;
    std::array<QString, 4> komp;
};

// What a write over a pupil's rows replaces of what he had, as the question
// names it: the subjects whose stored marks change ("Fächer Deu, Eng"), the
// cross-subject areas whose marks change ("Kompetenzen in Bereich 1, 3"),
// each report rating set before that changes ("Zeugnisbewertung in Bereich
// 1: ++ → o"), and "darunter ungesicherte Eingaben" where unsaved marks (u)
// are among them. A row or area that held no level, or stays as it is,
// counts for nothing: empty when nothing he had changes. b must be current.
// ersetzt: what schreibe writes from the files f; mittelErsetzt: what
// mittelAusFachdaten writes; faecherErsetzt: the subject rows the
// per-subject import writes (b of its grid kind).
QStringList ersetzt(const KompetenzBestand& b, int schNummer, const Funde& f,
                    const std::optional<Ungesichert>& u = std::nullopt);
QStringList mittelErsetzt(const KompetenzBestand& b, int schNummer, const std::optional<Ungesichert>& u = std::nullopt);
QStringList faecherErsetzt(const KompetenzBestand& b, int schNummer, const QList<KursDatei>& kurse,
                           const std::optional<Ungesichert>& u = std::nullopt);

// One selected pupil of a run, as the list names him.
struct Auswahl {
    int nummer = 0;
    QString anzeige;
};
// What a run over the selected pupils found, all read before anything is
// written.
struct Lauf {
    enum class Art {
        Schreiben,   // files of his were read: they are written
        OhneDaten,   // no pupil row or no file: he keeps what is stored
        Abgelehnt,   // his names make no file name
        Uebergangen, // only files several pupils could claim, or only unreadable ones
    };
    struct Schueler {
        Auswahl auswahl;
        Art art = Art::OhneDaten;
        Funde funde;
    };
    QList<Schueler> schueler; // in the order selected
    QStringList unlesbar;     // files that could not be read, for uebergangenMelden
    QStringList strittig;     // files several pupils could claim, for uebergangenMelden
    // Fehler, its reason the whole message: a pupil, the class or a folder
    // could not be read, and nothing may be written.
    Ergebnis ergebnis;
    // The pupils of a kind among the first bis (-1: all), as the list names them.
    QStringList namen(Art art, qsizetype bis = -1) const;
};
// Reads the files praefix + each selected pupil's file name (by his stored
// names) in the common folder ordner and its course folders, the folders
// listed once. mitGemeinsamem: a file in the common folder itself counts
// (the means); else only the course folders' files (the subject rows).
Lauf leseAlle(Database& db, const QString& ordner, const QString& praefix, const QList<Auswahl>& auswahl,
              bool mitGemeinsamem);

// Whether the course files of the pupil ich named dateiname ("KompFueb " +
// his file name, praefix "KompFueb ") are his as the one file rule tells it
// among the class's pupils (SchuelerIdentitaet::wessenDatei). A name another
// pupil's names give too is read for neither of them: false, and when a
// folder holds such a file (f, as lies found it), strittig gets the message
// naming it, once for all of them.
bool seineDateien(const Funde& f, const QString& dateiname, const QString& praefix,
                  const SchuelerIdentitaet::Schueler& ich, const QList<SchuelerIdentitaet::Schueler>& klasse,
                  QStringList& strittig);
// The messages at a run's end, also one stopped by an error, about what it
// passed over, each only where there is something: the files several pupils
// could claim (taken for none of them), the files that could not be read,
// the pupils whose names make no file name.
void uebergangenMelden(const Lauf& g);
// A bulk run over pupils stopped at the first database error: one message that
// says how far it got (the pupils before are stored, the failed one is rolled
// back, the rest untouched) and which pupils had no data.
void abbruchMelden(const Ergebnis& r, int fertig, int ausgewaehlt, const QString& bei, const QStringList& ohneDaten);

// The common folder for a whole run over the selected pupils, asked once:
// "Verzeichnis mit den Kompetenzordnern der Kurse wählen", opened in the
// folder chosen last (before the first choice, the class folder). "" when
// cancelled: the run then reads and writes nothing.
QString ordnerWaehlen();
// Before "Mittelwert" replaces the stored cross-subject assessments in the
// half-year stufe: names the pupils whose marks or report ratings change
// (mittelErsetzt) and asks; Enter and Esc keep what is stored. True for
// "Ersetzen", or when nobody is named.
bool mittelwertFragen(const QList<Ersetzfrage::Ersetzt>& ersetzt, const QString& stufe, const QString& fenster);
// The same before the course files' marks replace what is stored (ersetzt):
// the cross-subject assessments with their subject rows, or (fach) the
// per-subject window's subject rows.
bool importFragen(const QList<Ersetzfrage::Ersetzt>& ersetzt, const QString& stufe, const QString& fenster,
                  bool fach = false);
// The end of a run: for how many of the selected pupils marks were stored,
// and the pupils for whom no course file was found (they keep what is stored).
void ergebnisMelden(int mitDaten, int ausgewaehlt, const QStringList& ohneDaten);
} // namespace KompetenzImport

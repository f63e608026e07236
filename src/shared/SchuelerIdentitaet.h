#pragma once
#include "shared/Ergebnis.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Database;
class Transaction;

// Who a pupil is: the one rule every list, import, update and rename uses to
// tell two pupils apart by their stored names, and the one rule that says
// whose a file in the class's folders is.
namespace SchuelerIdentitaet {
// Whether two stored names (surname, first name) are one pupil's: their sort
// keys are equal in German order ("Müller" and "Mueller", "von Bülow" and
// "v.Bülow"), or the files this program writes for them have one name as
// the file rule compares names ("vonder Heide" and "von der Heide").
// Neither letter case, blanks and dots nor an umlaut written as one
// character or as a letter with its two dots make another child. All names
// are compared in one Unicode form (NFC).
bool gleicherName(const QString& name1, const QString& vorname1, const QString& name2, const QString& vorname2);
// Whether the second name is the first one corrected, so that one child
// bears both: the same name (gleicherName), or the same with a second first
// name added or dropped ("Groß, Paul" and "Groß, Paul Luca", "Schulz, Emma"
// and "Schulz, Emma-Sophie"). Any other change names another child, even
// when surname or first name stays ("Nowak, Jonas" and "Nowak, Emilia").
bool korrigierterName(const QString& name1, const QString& vorname1, const QString& name2, const QString& vorname2);
// The keys behind gleicherName: two names are one pupil's when they share a
// key (for looking many names up at once).
QStringList schluessel(const QString& name, const QString& vorname);

// What a class file knows of a child besides his name, where it knows it:
// his birthday and whether she is a girl.
struct Merkmale {
    std::optional<QDate> geburtstag;
    std::optional<bool> weiblich;
    bool operator==(const Merkmale&) const = default;
};
// A stored birthday ("yyyy-MM-dd"); none for an empty one, for
// "1900-01-01" (the program's "unknown") and for a text that is no date.
std::optional<QDate> geburtstag(const QString& gebtag);
// Whether what both files know tells two children apart: a known birthday
// or sex that differs. What one file does not know tells nothing.
bool unterscheidbar(const Merkmale& a, const Merkmale& b);
// Whether two names under one number are one child whose surname changed
// (a typo mended, parents who married): the same first name as
// korrigierterName compares first names, the same known birthday on both
// sides and no other sex.
bool nachnameGeaendert(const QString& vorname1, const Merkmale& a, const QString& vorname2, const Merkmale& b);

// A pupil is his number and his name together: a window keeps both as it
// loaded them, and writes only while the number still names that pupil; the
// file rule sees him the same way.
struct Schueler {
    int nummer = 0;
    QString name, vorname;
    bool operator==(const Schueler&) const = default;
    // "Albers, Jonas"
    QString text() const { return name + QStringLiteral(", ") + vorname; }
};

// What else a pupil's row holds that windows, files and printouts use.
struct Angaben {
    QString klasse, geschl; // "" where the table has no such column
};

// The pupil stored under the number (his first row), the one reader of a
// pupil's name by his number: Erledigt; NichtsGefunden without a row (s
// keeps the number, no name; angaben empty); Fehler ("Datenbankfehler: ...")
// when it cannot be read. angaben, where given, gets the rest of the row.
Ergebnis lies(Database& db, int nummer, Schueler& s, Angaben* angaben = nullptr);
// The same inside a write: a failed read fails t too.
Ergebnis lies(Transaction& t, int nummer, Schueler& s, Angaben* angaben = nullptr);

// Before a window writes what it loaded for a pupil: Erledigt while his
// number still names him (gleicherName); else Fehler whose grund is the whole
// message: whose the input is, who has the number now (or that nobody has),
// and that nothing was saved. A failed read is a Fehler too.
Ergebnis nochDerselbe(Database& db, const Schueler& geladen);

// The hint that comes with every refusal of a second pupil of one name.
QString namensHinweis();

// The pupils of the open class database as they are now: every row of
// "Schueler", those in no list too (their files may still lie in the class's
// folders). Fehler ("Datenbankfehler: ...") when they cannot be read.
Ergebnis klassenSchueler(QList<Schueler>& schueler);
// The same from another database.
Ergebnis klassenSchueler(Database& db, QList<Schueler>& schueler);

// The names one kind of per-pupil file has for a pupil in one folder: eigen,
// the name this program writes for him ("" where it writes none), and the
// shorter or older spellings its readers still take.
struct Schreibweisen {
    QString eigen;
    QStringList aeltere;
};
using Namensregel = std::function<Schreibweisen(const Schueler&)>;

// The spellings below are the only ones: every reader and every rename of a
// pupil's files takes them from here.
//
// Prefix + surname and whole first name (globalsModule::NameFuerSchDat),
// the only name of the exchanged files and the class notes files.
Namensregel ganzerName(const QString& praefix = {});
// The remark files of a half-year: the whole name ("BrandtTimo.txt"); the
// older spellings with three letters of the first name, without and with the
// stage code ("BrandtTim.txt", "BrandtTim071.txt"), in that order.
Namensregel bemerkungsnamen(const QString& stufe);
// The photos of a class's folder: the whole name with ".jpg"
// ("BrandtTimo.jpg").
Namensregel bildnamen();
// The photos earlier versions saved in the folder all classes share: the
// surname and two letters of the first name ("BrandtTi.jpg"), no pupil's
// own name.
Namensregel alteBildnamen();

// Whose the file named dateiname is among the class's pupils. The name this
// program writes for a pupil is his alone; a shorter or older spelling is a
// pupil's only when no other pupil's names give the same file by any of the
// rule's spellings. Names are compared as a file system that ignores letter
// case and the form of an umlaut would: such names may be one file.
struct Zuordnung {
    std::optional<Schueler> besitzer; // the pupil the file is for; none when nobody or several could claim it
    QList<Schueler> anwaerter;        // every pupil one of whose spellings gives the file
    bool gehoert(const Schueler& s) const { return besitzer && *besitzer == s; }
    // Two or more pupils could claim it: it is neither shown, taken nor
    // renamed for any of them, and it is named (meldung).
    bool strittig() const { return !besitzer && anwaerter.size() > 1; }
};
Zuordnung wessenDatei(const QString& dateiname, const QList<Schueler>& schueler, const Namensregel& regel);

// The message naming a file two or more pupils could claim: „BrandtTim.txt“
// kann zu Brandt, Tim oder Brandt, Timo gehören …, what was not done (read
// and taken, or for a rename, renamed) and how the teacher settles it. datei
// as the teacher finds it.
enum class Anlass { Lesen, Umbenennen };
QString strittigeDatei(const QString& datei, const Zuordnung& z, const Namensregel& regel,
                       Anlass anlass = Anlass::Lesen);

// The short forms of the pupils' names for a list that shows them ("Müller,
// J."): where two pupils' short forms coincide, each shows as many letters of
// the first name as tell it from the others ("Müller, Jü." and "Müller,
// Ju."; a whole first name without the point). Names are compared, and
// shown, in one Unicode form (NFC). Element i belongs to pupil i.
QStringList kurzformen(const QList<Schueler>& schueler);
// The same for pupil numbers, the names read from "Schueler" (lies): a
// number without a row gives "", one whose row cannot be read
// globalsModule::kNameNichtLesbar.
QStringList kurzformen(const QList<int>& nummern);
} // namespace SchuelerIdentitaet

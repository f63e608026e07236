#pragma once
#include "shared/Database.h"

#include <QImage>
#include <QString>
#include <QStringList>

// The state of the one working run, one instance per process. Windows read and
// assign these directly; reset() gives every variable its initial value.
namespace globalsModule {
// Log-in and database
extern Database SekIDB;
extern bool ok1;
extern bool ok_ende;
extern QString password;
extern const QString AdminPrefix;
// The class database was found damaged (by the login's or the background
// whole-file check, or by any statement of the run): it is read-only for the
// rest of the run, and a backup copy of it is named as damaged.
extern bool DBbeschaedigt;

// Class, year group and half-year
extern QString Klasse;
extern QString Jhrg;
extern int KlStufe;
extern int Hj;
extern QString stufe;
extern QString stu;     // the first two characters of stufe
extern QStringList Kls; // 0..5, elements 1 to 4 used
extern QString Schuljahr;
extern QString OrdnKlasse; // folder of the class database ("" = none)
extern bool IVK;
extern bool IVKI;
extern QString beginn;

// Texts and settings
extern QStringList t1; // 0..5, elements 1 to 3: the remark section headings
extern bool updatesuchen;
extern QString faecherliste;
extern QStringList faecherL;
extern QString ueberschrift;
extern QStringList feriendat;
extern QString vornam;

// Coordination between windows
extern bool start;
extern bool schuleOk;
extern int SchNumber;
extern bool windowisopen;
extern bool FuebZusatz;
extern QString BemOrdner; // class remark folder ("" = none)
extern QString SBem;      // last remark file looked for
// The common folder of the course folders chosen last ("" = none yet).
extern QString KursOrdner;

void reset();

// ---- Stage codes and field splitter
void Jahresfolge();
QString StufeHj(const QString& stufe);
// The stage code of the half-year before: "072" -> "071", "071" -> "062",
// "051" -> "042". "" for a text that is no stage code.
QString vorigeStufe(const QString& stufe);
// Fields of a text at a separator (matched ignoring case), trimmed; a trailing
// empty field is not counted. Element 0 of the result is field 1.
QStringList zerlege(const QString& text, const QString& separator);

// ---- Pupil names and file names
struct NamensFormen {
    QString kurz, mitKlasse, voll, sortierung;
};
// The four display forms of a surname and first name (pure, for tests and lists).
NamensFormen namensFormen(const QString& name, const QString& vorname, const QString& klasse);
// What the name lookups below give for a pupil or teacher whose row could not
// be read (a damaged or locked class database); "" stands for no such row.
inline const QString kNameNichtLesbar = QStringLiteral("(Name nicht lesbar)");
QString SchuelerName(int schNummer);
QString Schuelername2(int schNummer);
QString SchuelerName3(int schNummer);
QString SchuelerName4(int schNummer);
// Surname and first name as stored, without blanks and dots, + ".txt": the
// name every exchanged per-pupil file is found by, behind a prefix of its kind.
QString NameFuerSchDat(const QString& name, const QString& vorname);
// The one rule for every per-pupil file (remarks, course files, absence and
// notes files, pictures): its name must stay inside the folder it is looked
// for in, so it is a single name without "/" or "\\", not "." or "..", and
// without a NUL character. A stored name like "../../x" would otherwise reach
// files elsewhere on the disk.
bool DateinameImOrdner(const QString& dateiname);
// praefix + NameFuerSchDat of the stored name and first name; "" when that
// name breaks the rule above (then nothing may be read or written for him).
QString SchuelerDateiname(const QString& praefix, const QString& name, const QString& vorname);
// The message that refuses a pupil's file, naming the pupil (stored names).
QString DateinameAbgelehnt(const QString& name, const QString& vorname);
// The same for a run over many pupils: one message naming every pupil it
// passed over for this reason (as the run shows pupils); "" when none.
QString DateinamenAbgelehnt(const QStringList& schueler);
bool Inklusionsschueler(int schNummer);
QString lehrername(const QString& kuerzel);
QString Fachname(const QString& kuerzel);

// ---- Number cleaning (dialog helpers)
bool korrekteZahlBoolean(QString& text);
} // namespace globalsModule

#pragma once
#include "shared/DateiverwaltungUa.h"
#include "shared/FileHelpers.h"

#include <QByteArray>
#include <QString>

// The per-class settings file "Pref-Ordner/Kalv<PrefKlasse>.pref": reading it into
// gDirectives, applying the directives, writing it, and the load at log-in.
namespace DateiverwaltungUa {
// Filter of the chooser that looks for a settings file: settings files and text files.
extern const QString PrefDateiFilter;

QString prefOrdnerPfad();        // program folder/"Pref-Ordner"
QString prefDateiName();         // "Kalv" + PrefKlasse + ".pref"
QString prefDateiPfad();         // settings folder/file name
QString prefDateiPfadAlterOrt(); // the file's old place: program folder/file name
// Whether a class name can name its settings file: not blank, and no folder
// separator or control character, which would put the file elsewhere.
bool istKlassenname(const QString& klasse);
// The most bytes a class name may have: "Kalv" + name + ".pref" must fit a
// file name, and so must the temporary name, seven bytes longer, under which
// a safe write makes the file.
inline constexpr int kKlassennameHoechstens = kNameHoechstens - 7 - 9;
// Too long for that; the login refuses it with klassennameZuLangMelden.
bool klassennameZuLang(const QString& klasse);
void klassennameZuLangMelden(const QString& klasse);

// Reads a settings file into gDirectives (appending); false when there is no
// such file or it cannot be opened (nothing appended then).
bool extractDirectives(const QString& file);
// The same for the file's bytes: UTF-8, or Windows Latin 1 when not valid UTF-8.
void appendDirectives(const QByteArray& bytes);
// Sets the module globals from every directive of gDirectives, in order.
void applyDirectives();

// The notes folder stored for the half-year of stage code stufe, as it was
// stored (also when gone or relative): the one chosen in it, else an older
// file's unmarked one that counts for it; "" when none.
QString anmOrdnerGespeichert(const QString& stufe);
// The notes folder the half-year works in: the stored one (none when it is
// no absolute path), else its standard folder when that exists, else none.
QString anmOrdnerFuer(const QString& stufe);
// Keeps the folder for that half-year (not yet written to the file); the
// half-year chosen now also takes it as AnmOrdner.
void anmOrdnerMerken(const QString& stufe, const QString& ordner);
// AnmOrdner = anmOrdnerFuer(the half-year chosen now). Called whenever the
// half-year or the stored folder changes.
void anmOrdnerAbgleichen();

// Whether a load that found the file writes it back at once.
enum class NachDemLesen {
    Schreiben,
    NichtSchreiben,
    // The login's load, before the password is accepted: it only reads (a
    // file still at its old place is read there), makes no folder and shows
    // no page-format prompt; the login writes with anmeldungSichern once the
    // password is accepted, so that a wrong one leaves nothing behind.
    Anmeldung,
};
// Loads the current class's settings (see Settings.cpp for the steps).
void loadPrefs(NachDemLesen danach = NachDemLesen::Schreiben);
// Writes the current class's settings file from the module globals; false
// (after its message) when it could not be written. Not while the class is
// open read-only because another run holds it (NurLesen): nothing to write then.
bool prefspeichern();
// Once the login's password is accepted: moves a settings file from its old
// place and writes the settings the login read (one write, so that a full
// disk is told once); false as prefspeichern.
bool anmeldungSichern();
// Whether the last write of the settings file succeeded (true before any).
bool zuletztGesichert();
// A new login: the prompt for page format and font may come again (it comes
// once per login, though the settings are read twice).
void seitenformatFrageVergessen();

// Whether the settings file holds the path as it is: it keeps one value per
// line, so a path with a line break in a folder's or file's name would come
// back as another one.
bool pfadSpeicherbar(const QString& pfad);
// The same for a path the teacher just chose; one the settings file cannot
// hold is refused with a message saying why.
bool pfadWaehlbar(const QString& pfad);
// The most bytes the class database's file name may have: SQLite writes every
// change first into a journal beside it, named with "-journal" behind.
inline constexpr int kDatenbanknameHoechstens = kNameHoechstens - 8;
// Whether the class database's file name leaves room for its journal.
bool datenbanknameOk(const QString& pfad);
// A class database the teacher chose (at the login, in the path settings):
// pfadWaehlbar, and a file name short enough; refused with a message saying
// why (the file could be read, but no save would work).
bool datenbankWaehlbar(const QString& pfad);

// Helpers shared with the page-setup command and the tests.
// Leading decimal number of a settings value (0 when none), fraction truncated.
int zahlAusWert(const QString& value);
// The print size a "#Size" value gives: its number taken to the nearest size
// the size menu offers (the smaller of two as near, as a fraction is dropped),
// or the size a new class starts with when the value holds no number.
int schriftgroesseAusWert(const QString& value);
// A print margin from a settings value or a margin field: its number kept
// within the largest page side, so that no printout draws off any paper or
// past what its positions can count; 0 when the value holds no number.
int randAusWert(const QString& value);
// Text of the page-format menu item for a stored page format: "DIN A4" or
// "DIN A3", ", quer" for landscape; "Seitenformat" when none is stored.
QString seitenformatText(const QString& printSettings);
// Replaces the first "MarginLeft=2500" and "MarginTop=2500" (any letter case) by 0.
QString randKorrektur(const QString& printSettings);
// A settings file that exists but must not be written (no write permission or
// no write bit at all, which counts also for the superuser).
bool istSchreibgeschuetzt(const QString& file);
} // namespace DateiverwaltungUa

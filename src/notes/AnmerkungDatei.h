#pragma once
#include "shared/Ergebnis.h"
#include "shared/FileHelpers.h"
#include "shared/TextCodec.h"

#include <QList>
#include <QString>
#include <QStringList>

// The class notes files: one plain text per pupil in the class notes folder
// (DateiverwaltungUa::AnmOrdner), named by the pupil file name, written as
// UTF-8 without byte-order mark. Readers also look into two sub-folders that
// older half-years left.
namespace Anmerkungen {

// One row of the notes window's pupil list.
struct Zeile {
    int nummer = 0;
    QString name;
    QString vorname;
    bool operator==(const Zeile&) const = default;
};

// Where notes are read and written: a half-year's notes folder and its stage
// code (which names the folder's older sub-folders). The notes window keeps
// the one it loaded; jetzt() is the start window's.
struct Ort {
    QString ordner;
    QString stufe;
    static Ort jetzt();
};

// Pupils of the year group globalsModule::Jhrg in the order of every pupil
// list (MenueListboxPopup::SortiereSchueler1: "von der Heide" under H), each
// with the name as stored; a pupil whose number is no whole number is named,
// not listed. Fehler ("Datenbankfehler: ...", zeilen empty) when they cannot
// be read.
Ergebnis schuelerListe(QList<Zeile>& zeilen);

// The pupil's notes file name, from the stored row (never from a list's
// cells): NichtsGefunden without a row, Fehler naming the pupil when the name
// would leave the folder, naming the file when another pupil's names give the
// same file (SchuelerIdentitaet::wessenDatei; name is "" then), or when his
// row or the class's pupils cannot be read.
Ergebnis dateiname(int schNummer, QString& name);

// The pupil as a run over many pupils names him when his name makes no file
// name (globalsModule::DateinamenAbgelehnt); "" when it makes one, there is
// no such pupil or his row cannot be read.
QString abgelehnterName(int schNummer);

// The pupil's note in the encoding of the code ("Win", "mac"; anything else:
// the one the bytes show), without a message: Erledigt; NichtsGefunden when
// he has no file, no row, or there is no class notes folder, and when his
// file name is another pupil's too (text ""; dateiname says so); Fehler
// when his row or his file cannot be read: that is no empty note.
Ergebnis lade(int schNummer, const QString& code, QString& text, const Ort& ort = Ort::jetzt());

// "Anm " + Klasse + "-" + the half-year digit of stufe ("" = the one chosen
// now) inside the class database's folder; "" without one.
QString standardordner(const QString& stufe = {});
// The class notes folder (the start window's when "") is set and exists.
bool ordnerDa(const QString& ordner);
bool ordnerDa();

// The half-year's notes folder when the notes window opens (stufe "": the
// one chosen now): the folder stored for it as it stands, also when it is
// gone (DateiverwaltungUa::anmOrdnerGespeichert); else its standard folder,
// created after the question when missing ("Anlegen"), then stored in the
// settings file for this half-year. Returns the folder to show ("" when
// there is none).
QString ordnerBeimOeffnen(const QString& stufe = {});
// "Standardpfad": the standard folder, created after the same question when
// missing, becomes the half-year's notes folder and is stored. False when
// nothing changed (declined, or it could not be created).
bool standardordnerSetzen(const QString& stufe = {});
// Whether "Standardpfad" may replace the folder stored for the half-year
// (stufe "": the one chosen now): true when none is stored or it is the
// standard folder already; else asks, naming both ("Abbrechen" on Enter).
bool standardordnerErlaubt(const QString& stufe = {});
// A chosen folder becomes the half-year's notes folder (stufe "": the one
// chosen now) and is stored at once; the other half-year keeps its own.
void ordnerSetzen(const QString& ordner, const QString& stufe = {});

// The file in the folder itself, else in its sub-folder "Anm " + Jhrg + "-" +
// stufe, else in "Anm " + klasse + "-" + the half-year digit of stufe; a null
// find when none holds it. A place whose file the system cannot say anything
// about holds it (its reader names why): only a missing file is none.
// stufe "": the half-year chosen now.
DateiFund finde(const QString& ordner, const QString& dateiname, const QString& klasse, const QString& stufe = {});
// A file's bytes as the readers give them: each line behind a line end, so
// the text starts with one and has none at its end. Any line end counts. In
// the chosen encoding, else in the one the bytes show (TextCodec::decodeImport),
// cleaned as an import cleans a text (Textwerkzeuge::wieGetippt).
QString zeilenText(const QByteArray& bytes, std::optional<TextEncoding> gewaehlt);
// The same for a found file: NichtsGefunden without a file (text ""),
// Fehler naming the file when it cannot be read.
Ergebnis lies(const DateiFund& datei, std::optional<TextEncoding> gewaehlt, QString& text);
// The same as DateiverwaltungUa::AnmerkungLesen for a pupil given by file
// name and class, at ort, in the encoding its bytes show, without a message
// (the import): NichtsGefunden when the pupil has no file yet, Fehler when it
// cannot be read.
Ergebnis AnmerkungLesen1(const QString& dateiname, const QString& klasse, QString& text, const Ort& ort = Ort::jetzt());

// What a save writes: line-end marks removed, trimmed.
QString speicherText(const QString& editorText);

// Writes the text as the pupil's file into the notes folder ordner itself,
// without control characters but line ends and tabs.
// Fehler "Anmerkungsordner existiert nicht." without a folder, the read-only
// message when the class is open read-only (NurLesen), or with the reason of
// a failed write (the previous file is then unchanged).
Ergebnis schreibeIn(const QString& ordner, const QString& dateiname, const QString& text);
// The window's save of the shown pupil: the editor text as speicherText
// makes it, into ordner (the class notes folder when null): the folder the
// note was read from, also after the start window chose another half-year.
// NichtsGefunden without a pupil (empty file name). An empty note is no
// file: it is deleted at every place the reader would find it (stufe names
// the sub-folders, "" = the half-year chosen now; klasse the pupil's, "" =
// the class's), as "löschen" deletes.
Ergebnis speichere(const QString& dateiname, const QString& editorText, const QString& ordner = QString(),
                   const QString& stufe = {}, const QString& klasse = {});

// The pupil's files a save of an empty note would delete (speichere) that
// hold text, or that cannot be read: their paths, in the places' order.
QStringList gefuellteDateien(const QString& dateiname, const QString& ordner, const QString& stufe = {},
                             const QString& klasse = {});

// Deletes each pupil's file at the first of the three places that holds it.
// Without a class notes folder, or in a class open read-only, it says so and
// deletes nothing. Returns the
// number of files deleted; names files it could not delete in one message,
// and pupils whose names make no file name in another.
int loesche(const QList<int>& nummern, const Ort& ort = Ort::jetzt());

// Text to append from a chosen file: ".txt" (any case) read in the popup's
// encoding as plain text; any other file through the RTF reader (plain text
// in the encoding its bytes show when it holds no RTF). Taken as a paste
// would be (Textwerkzeuge::wieGetippt). False when the file cannot be read.
bool anhangLesen(const QString& pfad, const QString& popupText, QString& text);
// The shown notes with the appended text on a line of its own: a line end
// between them unless the notes are empty or end with one. marken: the
// window shows line-end marks, the appended lines get them too.
QString angehaengt(const QString& bisher, const QString& anhang, bool marken);

} // namespace Anmerkungen

namespace DateiverwaltungUa {
// The pupil's class notes text in the encoding of the code ("Win", "mac";
// anything else: the one the bytes show); "" when there is no file or the
// pupil's name makes no file name. Says "Anmerkungsordner existiert nicht"
// without a class notes folder.
QString AnmerkungLesen(int schNummer, const QString& code, const Anmerkungen::Ort& ort = Anmerkungen::Ort::jetzt());
} // namespace DateiverwaltungUa

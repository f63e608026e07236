#pragma once
#include "shared/Ergebnis.h"

#include <QString>
#include <QStringList>

#include <array>

// Remark text files: one pupil's report remarks as three headed sections
// ("...Neigungskurse:", "Bemerkungen zu den Noten:", "Bericht zur ...:").
// Folders and files are absolute paths; "" stands for none.
namespace globalsModule {
// The three section headings: elements 1 to 3 of t1, the fixed texts while
// those are not set.
QStringList BemUeberschriften();
// The fixed heading texts "Bemerkungen (z.B. Neigungskurse):", "Bemerkungen
// zu den Noten:", "Bericht zur individuellen Lernentwicklung:".
QStringList BemFesteUeberschriften();

// A remark text cut at its headings, the one rule for every remark text (a
// file, the remarks window's text view). A heading is a line that begins with
// one of the three headings (letter case and blanks around it ignored); the
// rest of that line begins its section. Each section is the text from its
// heading to the next heading, in whatever order they stand, trimmed. Text
// above the first heading, and from a line beginning "Vermerke zur
// Schullaufbahn" on (the school career notes), goes into no section. A
// heading inside a line of text is text. Line ends CR, LF and CR LF alike.
struct BemZerlegung {
    QString abschnitt[3];
    bool gefunden[3] = {false, false, false};
    int doppelt = -1; // a section whose heading stands more than once, else -1
    QString davor;    // above the first heading, trimmed
    QString vermerke; // from the school career notes on, trimmed
    // Lines (from 0): the heading's line and the first line after the
    // section (the next heading, the notes or the end); -1 for a missing one.
    int zeile[3] = {-1, -1, -1};
    int ende[3] = {-1, -1, -1};
};
BemZerlegung ZerlegeBemText(const QString& text);
// The message saying what of a text went into no section ("" when all did).
QString BemWeggelassen(const BemZerlegung& z);

// The sections of a remark text by ZerlegeBemText (a missing one, and all
// three for a text with a heading twice, as ""). All three outputs are
// overwritten. Never fails, whatever the text.
void ZerlegeBem(const QString& text, QString& s1, QString& s2, QString& s3);
// The same rule under the name some callers use.
void ZerlegeBem1(const QString& text, QString& s1, QString& s2, QString& s3);

// Whether the text holds at least one of the three section headings as
// ZerlegeBemText finds them: without one no section is taken of it.
bool HatBemUeberschrift(const QString& text);

// Reads a remark file in the encoding the code chooses ("Win...", "mac...",
// any letter case; TextCodec::chosenEncoding), else ("UTF-8", "" or any other
// text) in the encoding its bytes show (TextCodec::decodeImport), and splits
// it, without a message. Fehler naming the file (outputs untouched) when it
// cannot be read.
Ergebnis LeseBemerkungsdatei(const QString& path, QString& s1, QString& s2, QString& s3, const QString& code);
// The same, with the message. False when the file cannot be read.
bool ZerlegeBemerkung(const QString& path, QString& s1, QString& s2, QString& s3, const QString& code);
// A remark file the teacher chose, to be shown in place of the sections: read
// as LeseBemerkungsdatei, and also Fehler (outputs untouched) when it holds
// none of the three headings, since it would empty every section, or one of
// them twice. weggelassen, where given: the message about text that went into
// no section (BemWeggelassen), "" when all did. gefunden, where given: which
// headings the file holds; a section without its heading comes out "", and a
// caller that shows it in place of a text may keep that text instead.
Ergebnis BemerkungsdateiWaehlen(const QString& path, QString& s1, QString& s2, QString& s3, const QString& code,
                                QString* weggelassen = nullptr, std::array<bool, 3>* gefunden = nullptr);

// Finds the pupil's remark file in globalsModule::BemOrdner by the five name
// rules (the first item by a name that is his counts, whatever it is) and reads it; text
// that goes into no section is left out without a word (the file keeps it). A name is his as
// SchuelerIdentitaet::wessenDatei says among the class's pupils: another pupil's name, or one
// several pupils could claim, is passed over. s1..s3 are written only when a file was
// read; gefunden tells whether one was; datei is the last file looked for. A pupil number without a row in "Schueler"
// leaves every output but gefunden untouched; so does a name that would leave the folder (DateinameImOrdner), after a
// message naming the pupil. Returns Erledigt when a file was read, NichtsGefunden when none was (hinweis, where given,
// then names the files passed over because several pupils could claim them, else ""), Fehler without a
// message when the file found cannot be read, holds text but none of the headings or one of them twice, or the
// pupils' rows cannot be read: that is no "no remarks", and the caller says so.
Ergebnis LeseBemerkungen(int schNummer, QString& s1, QString& s2, QString& s3, const QString& code, bool& gefunden,
                         QString& datei, const QString& stufe, QString* hinweis = nullptr);

// The class remark folder: "Bem " + Klasse + "-" + Hj in the class folder
// OrdnKlasse (whether it exists or not); "" without a class folder.
QString BemOrdnerDerKlasse();
// The names a pupil's remark file may have, as SchuelerIdentitaet::bemerkungsnamen
// spells them: the whole name, three letters of the first name, and those
// with the stage code.
struct BemDateinamen {
    QString lang, kurz, mitStufe;
};
BemDateinamen bemDateinamen(const QString& name, const QString& vorname, const QString& stufe);
// The five places of the pupil's remark file in the remark folder ordner, in
// the order LeseBemerkungen looks: ordner/lang, sub/lang, sub/mitStufe,
// ordner/kurz, sub/kurz, where sub is ordner's child "Bem " + klasse + "-" +
// the last character of stufe.
QStringList bemDateiorte(const QString& ordner, const QString& klasse, const BemDateinamen& namen,
                         const QString& stufe);

// The pupil's file name inside a folder (the file need not exist); the folder
// itself when it is "" or missing; "" when the pupil has no row or a name
// that would leave the folder.
QString SucheBemOrdnerSch(int schNummer, const QString& folder);
} // namespace globalsModule

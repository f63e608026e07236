#pragma once
#include "shared/Ergebnis.h"

#include <QString>

// Remark text files: one pupil's report remarks as three headed sections
// ("...Neigungskurse:", "Bemerkungen zu den Noten:", "Bericht zur ...:").
// Folders and files are absolute paths; "" stands for none.
namespace globalsModule {
// Splits a remark text into its three sections. All three outputs are
// overwritten; a missing section gives "". Never fails, whatever the text.
void ZerlegeBem(const QString& text, QString& s1, QString& s2, QString& s3);
// The same rule under the name some callers use.
void ZerlegeBem1(const QString& text, QString& s1, QString& s2, QString& s3);

// Whether the text holds at least one of the three section headings in front
// of "Vermerke zur Schullaufbahn": without one ZerlegeBem takes nothing of it.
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
// none of the three headings, since it would empty every section.
Ergebnis BemerkungsdateiWaehlen(const QString& path, QString& s1, QString& s2, QString& s3, const QString& code);

// Finds the pupil's remark file in globalsModule::BemOrdner by the five name
// rules (the first item by a name counts, whatever it is) and reads it. s1..s3 are written only when a file was read;
// gefunden tells whether one was; datei is the last file looked for. A pupil number without a row in "Schueler" leaves
// every output but gefunden untouched; so does a name that would leave the folder (DateinameImOrdner), after a message
// naming the pupil. Returns Erledigt when a file was read, NichtsGefunden when
// none was, Fehler without a message when the file found cannot be read, holds
// text but none of the headings, or the pupil's row cannot be read: that is no
// "no remarks", and the caller says so.
Ergebnis LeseBemerkungen(int schNummer, QString& s1, QString& s2, QString& s3, const QString& code, bool& gefunden,
                         QString& datei, const QString& stufe);

// The pupil's file name inside a folder (the file need not exist); the folder
// itself when it is "" or missing; "" when the pupil has no row or a name
// that would leave the folder.
QString SucheBemOrdnerSch(int schNummer, const QString& folder);
} // namespace globalsModule

#pragma once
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

// Reads a remark file in the encoding the code chooses ("Win...", "mac...",
// any letter case; TextCodec::chosenEncoding), else ("UTF-8", "" or any other
// text) in the encoding its bytes show (TextCodec::decodeImport), and splits
// it. False (after a message, outputs untouched) when the file cannot be read.
bool ZerlegeBemerkung(const QString& path, QString& s1, QString& s2, QString& s3, const QString& code);

// Finds the pupil's remark file in globalsModule::BemOrdner by the five name
// rules and reads it. s1..s3 are written only when a file was read; gefunden
// tells whether one was; datei is the last file looked for. A pupil number
// without a row in "Schueler" leaves every output but gefunden untouched; so
// does a name that would leave the folder (DateinameImOrdner), after a message
// naming the pupil.
void LeseBemerkungen(int schNummer, QString& s1, QString& s2, QString& s3, const QString& code, bool& gefunden,
                     QString& datei, const QString& stufe);

// The pupil's file name inside a folder (the file need not exist); the folder
// itself when it is "" or missing; "" when the pupil has no row or a name
// that would leave the folder.
QString SucheBemOrdnerSch(int schNummer, const QString& folder);
} // namespace globalsModule

#pragma once
#include "shared/Ergebnis.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The three text encodings of exchanged files. The program's own files are UTF-8.
enum class TextEncoding { Utf8, WindowsLatin1, MacRoman };

namespace TextCodec {
QString decode(const QByteArray& bytes, TextEncoding enc);
QByteArray encode(const QString& text, TextEncoding enc);

// Strict UTF-8 (a leading byte-order mark dropped); nullopt when the bytes are
// not valid UTF-8.
std::optional<QString> decodeStrictUtf8(const QByteArray& bytes);
// The program's own files: UTF-8, or, for a file saved by hand in the Windows
// encoding (not valid UTF-8), Windows Latin 1.
QString decodeUtf8OrLatin1(const QByteArray& bytes);

// Encoding code as the settings and readers use it: "Win..." = Windows Latin 1,
// "mac..." = MacRoman (any letter case), anything else UTF-8.
TextEncoding fromCode(const QString& code);

// Lines of a text, split at CR LF, CR or LF (no line end kept).
QStringList splitLines(const QString& text);
// All line ends turned into LF.
QString normalizeLineEnds(const QString& text);

// Reads a whole file: NichtsGefunden when there is none, Fehler (with a German
// reason naming the file) when it cannot be read.
Ergebnis readFile(const QString& path, TextEncoding enc, QString& text);
// The same for the file's bytes, undecoded.
Ergebnis readBytes(const QString& path, QByteArray& bytes);
// Writes a whole file, replacing it only when every byte reached the disk: on
// any failure (a full disk, no rights) the old file stays byte for byte and
// grund() is the German message, e.g. 'Die Datei "Kalv7a.pref" konnte nicht
// geschrieben werden: Auf dem Datenträger ist kein Platz mehr frei. ...'.
// Every text file the program writes goes through here.
Ergebnis writeFile(const QString& path, const QString& text, TextEncoding enc = TextEncoding::Utf8);
// The same for bytes already encoded.
Ergebnis writeBytes(const QString& path, const QByteArray& bytes);
// The sync writeBytes calls before it replaces a file (fsync); tests put in
// one that fails, as a network share may report a full disk only there.
// nullptr puts fsync back.
void setSync(int (*sync)(int fd));
} // namespace TextCodec

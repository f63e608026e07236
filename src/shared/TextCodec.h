#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The three text encodings of exchanged files. The program's own files are UTF-8.
enum class TextEncoding { Utf8, WindowsLatin1, MacRoman };

namespace TextCodec {
QString decode(const QByteArray& bytes, TextEncoding enc);
QByteArray encode(const QString& text, TextEncoding enc);

// Encoding code as the settings and readers use it: "Win..." = Windows Latin 1,
// "mac..." = MacRoman (any letter case), anything else UTF-8.
TextEncoding fromCode(const QString& code);

// Lines of a text, split at CR LF, CR or LF (no line end kept).
QStringList splitLines(const QString& text);
// All line ends turned into LF.
QString normalizeLineEnds(const QString& text);

// Reads a whole file; false when it cannot be opened.
bool readFile(const QString& path, TextEncoding enc, QString& text);
// Writes a whole file (replacing it); false on any error.
bool writeFile(const QString& path, const QString& text, TextEncoding enc = TextEncoding::Utf8);
} // namespace TextCodec

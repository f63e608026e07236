#pragma once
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

// Reads a whole file; false when it cannot be opened.
bool readFile(const QString& path, TextEncoding enc, QString& text);
// Writes a whole file (replacing it); false on any error.
bool writeFile(const QString& path, const QString& text, TextEncoding enc = TextEncoding::Utf8);
} // namespace TextCodec

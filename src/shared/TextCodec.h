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

// The encoding of a file another program wrote: UTF-8 when it begins with a
// UTF-8 byte-order mark or is valid UTF-8; otherwise Windows Latin 1 or
// MacRoman, whichever gives more German letters and quotation marks ("„",
// "“", "”", "–"; Windows Latin 1 on a tie). MacRoman's "Ä", "Ö", "Ü" count
// only before a letter and its "ß" only after one: the same bytes are "€",
// "…", "†" and "§" in Windows Latin 1.
TextEncoding detectEncoding(const QByteArray& bytes);
// Text of a file another program wrote (every reader of such files decodes
// here): in the encoding the teacher chose, else in detectEncoding's. A UTF-8
// byte-order mark says UTF-8 whatever was chosen (unless the bytes after it
// are no UTF-8); it is dropped, also further in (files joined together). NUL
// bytes are dropped: a database text ends at the first.
QString decodeImport(const QByteArray& bytes, std::optional<TextEncoding> chosen = std::nullopt);

// Encoding code as the settings and readers use it: "Win..." = Windows Latin 1,
// "mac..." = MacRoman (any letter case), anything else UTF-8.
TextEncoding fromCode(const QString& code);

// The encoding a code chooses for decodeImport where UTF-8 is only the
// default (the setting "#Code", the notes window's popup): Windows Latin 1 or
// MacRoman as fromCode names them; nullopt for UTF-8, so that a UTF-8 file
// reads as UTF-8 and any other as detectEncoding finds it.
std::optional<TextEncoding> chosenEncoding(const QString& code);

// Lines of a text, split at CR LF, CR or LF (no line end kept).
QStringList splitLines(const QString& text);
// All line ends turned into LF.
QString normalizeLineEnds(const QString& text);
// A control character that has no place in a text file: any but the line
// ends (LF, CR) and the tab.
bool istSteuerzeichen(QChar c);
// The text without such characters (a cipher's padding, a NUL, a form feed).
QString ohneSteuerzeichen(const QString& text);

// Reads a whole file (DateiverwaltungUa::leseDatei): NichtsGefunden when there
// is none, Fehler (with a German reason naming the file) when it cannot be
// read or something else than a regular file stands in its place.
Ergebnis readFile(const QString& path, TextEncoding enc, QString& text);
// readFile for a file another program wrote, decoded by decodeImport.
Ergebnis readImport(const QString& path, QString& text, std::optional<TextEncoding> chosen = std::nullopt);
// The same for the file's bytes, undecoded.
Ergebnis readBytes(const QString& path, QByteArray& bytes);
// Writes a whole file in the encoding, by Dateianlage::schreiben: replaced
// only when every byte reached the disk, never through a link; on a failure
// the old file stays and grund() is the German message. Every text file the
// program writes goes through here.
Ergebnis writeFile(const QString& path, const QString& text, TextEncoding enc = TextEncoding::Utf8);
// The same for bytes already encoded.
Ergebnis writeBytes(const QString& path, const QByteArray& bytes);
} // namespace TextCodec

#pragma once
#include "shared/Ergebnis.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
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
// Writes a whole file, replacing it only when every byte reached the disk: on
// any failure (a full disk, no rights) the old file stays byte for byte and
// grund() is the German message, e.g. 'Die Datei "Kalv7a.pref" konnte nicht
// geschrieben werden: Auf dem Datenträger ist kein Platz mehr frei. ...'.
// A path the system cannot say anything about (DateiverwaltungUa::vorhanden)
// is not written at all, nor one where a link stands (its target stays as it
// is: a link planted at a name the program writes in a shared folder would
// make it overwrite any file of the teacher's). The new file is made new
// beside the old one under a name nobody can guess (neueDatei) and renamed
// over it. Every text file the program writes goes through here.
Ergebnis writeFile(const QString& path, const QString& text, TextEncoding enc = TextEncoding::Utf8);
// The same for bytes already encoded.
Ergebnis writeBytes(const QString& path, const QByteArray& bytes);
// The same for bytes handed over in pieces, so that a large file is never
// held whole: fuellen writes them through the function it is given (false
// after a failed write, which fuellen stops at) and returns Erledigt, or a
// Fehler of its own, which is returned as it stands. groesse: the bytes to
// come, for the message about a full disk.
using Schreiber = std::function<bool(const char* daten, qint64 laenge)>;
Ergebnis writeStream(const QString& path, qint64 groesse, const std::function<Ergebnis(const Schreiber&)>& fuellen);
// A new file at path, which nothing may replace: the bytes go into a file
// made new by neueDatei (vorne, random digits, ".tmp") in path's folder,
// held with flock while it is written, and it takes the name path only when
// every byte reached the disk and pruefen, given its path, returns Erledigt;
// a Fehler of pruefen (or of fuellen) is returned as it stands. Whatever
// stands at path by then (a link too) stays as it is, named in the Fehler.
// No temporary file is left after a failure.
Ergebnis writeNew(const QString& path, const QByteArray& vorne, qint64 groesse,
                  const std::function<Ergebnis(const Schreiber&)>& fuellen,
                  const std::function<Ergebnis(const QString& temp)>& pruefen);
// Makes a file new in the folder ordner (path bytes) under a name nobody can
// guess: vorne, 16 random hex digits, hinten. Only this call makes it: never a
// file that stood there, never through a link (O_CREAT|O_EXCL|O_NOFOLLOW).
// The descriptor, open for writing and closed on exec (pfad its path), or -1
// with errno.
int neueDatei(const QByteArray& ordner, const QByteArray& vorne, const QByteArray& hinten, int modus, QByteArray& pfad);
// Makes a folder and the folders above it that are missing. Fehler names the
// folder and the cause by the same rule as a failed write (a full disk, a
// write-protected disk, no rights, else the system's reason).
Ergebnis ordnerAnlegen(const QString& path);
// The sync writeBytes calls before it replaces a file (fsync); tests put in
// one that fails, as a network share may report a full disk only there.
// nullptr puts fsync back.
void setSync(int (*sync)(int fd));
} // namespace TextCodec

/*
 * Turns file bytes into text and back in UTF-8, Windows Latin 1 and MacRoman, and reads and writes
 * whole files. An import runs from readImport through readBytes to decodeImport, which tries
 * strict UTF-8 where that applies and otherwise decodes in the chosen encoding or the one achtBit
 * guesses. Writing encodes the whole text first and then hands the bytes to writeBytes. The
 * readers assign the caller's text only after a successful read, so on a failure it keeps its old
 * content.
 */
#include "shared/TextCodec.h"

#include "shared/Dateianlage.h"
#include "shared/FileHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// These are the names under which the converters are looked up; UTF-8 is also what a value outside
// the enum would get.
const char* codecName(TextEncoding enc)
{
    switch (enc) {
    case TextEncoding::WindowsLatin1:
        return "windows-1252";
    case TextEncoding::MacRoman:
        return "macintosh";
    case TextEncoding::Utf8:
        break;
    }
    return "UTF-8";
}

const char kBom[] = "\xEF\xBB\xBF";

// German letters and marks of the two 8-bit encodings.
bool winBuchstabe(unsigned char u)
{
    return u == 0xE4 || u == 0xF6 || u == 0xFC || u == 0xDF || u == 0xC4 || u == 0xD6 || u == 0xDC;
}
bool winZeichen(unsigned char u) // "„", "“", "”", "–"
{
    return u == 0x84 || u == 0x93 || u == 0x94 || u == 0x96;
}
bool macZeichen(unsigned char u) // "„", "“", "”", "–"
{
    return u == 0xE3 || u == 0xD2 || u == 0xD3 || u == 0xD0;
}
bool macKlein(unsigned char u) // "ä", "ö", "ü"
{
    return u == 0x8A || u == 0x9A || u == 0x9F;
}
bool macGross(unsigned char u) // "Ä", "Ö", "Ü"
{
    return u == 0x80 || u == 0x85 || u == 0x86;
}
// 0xA7 is "ß" in MacRoman.
bool macBuchstabe(unsigned char u)
{
    return macKlein(u) || macGross(u) || u == 0xA7;
}
bool asciiBuchstabe(unsigned char u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Windows Latin 1 or MacRoman for bytes that are no UTF-8.
TextEncoding achtBit(const QByteArray& bytes)
{
    // The byte sets of the two sides do not overlap, so a byte counts for one side at most.
    // "Größe" in MacRoman is 47 72 9A A7 65: 9A counts as "ö", and A7 counts because a letter
    // stands before it, so mac is 2 and win 0.
    qsizetype win = 0, mac = 0;
    const auto byte = [&](qsizetype i) -> unsigned char {
        // Outside the array the answer is 0, which is no letter; so the first and last byte can
        // ask for their neighbours without a bounds check.
        return i >= 0 && i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    };
    // MacRoman's own letters count as neighbours too; with ASCII alone the "ß" in "Größe" would be
    // missed.
    const auto buchstabe = [](unsigned char u) { return asciiBuchstabe(u) || macBuchstabe(u); };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char u = byte(i);
        if (winBuchstabe(u) || winZeichen(u))
            ++win;
        else if (macKlein(u) || macZeichen(u) || (macGross(u) && buchstabe(byte(i + 1))) ||
                 (u == 0xA7 && buchstabe(byte(i - 1))))
            ++mac;
    }
    return mac > win ? TextEncoding::MacRoman : TextEncoding::WindowsLatin1;
}

} // namespace

namespace TextCodec {
QString decode(const QByteArray& bytes, TextEncoding enc)
{
    if (enc == TextEncoding::Utf8) {
        QByteArray b = bytes;
        if (b.startsWith(kBom))
            b.remove(0, 3);
        // Invalid bytes do not fail here but become replacement characters; a caller that must
        // know uses decodeStrictUtf8.
        return QString::fromUtf8(b);
    }
    // Looking a converter up by name costs more than decoding a file name, so
    // each thread keeps one per encoding; without state, a call never carries
    // bytes over into the next.
    thread_local QStringDecoder windows(codecName(TextEncoding::WindowsLatin1), QStringConverter::Flag::Stateless);
    thread_local QStringDecoder mac(codecName(TextEncoding::MacRoman), QStringConverter::Flag::Stateless);
    QStringDecoder& dec = enc == TextEncoding::MacRoman ? mac : windows;
    if (!dec.isValid()) // ICU missing: Latin 1 is the closest we can do
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

QByteArray encode(const QString& text, TextEncoding enc)
{
    if (enc == TextEncoding::Utf8)
        return text.toUtf8();
    thread_local QStringEncoder windows(codecName(TextEncoding::WindowsLatin1), QStringConverter::Flag::Stateless);
    thread_local QStringEncoder mac(codecName(TextEncoding::MacRoman), QStringConverter::Flag::Stateless);
    QStringEncoder& encoder = enc == TextEncoding::MacRoman ? mac : windows;
    // Without the converter the text falls back to Latin 1, which has no "„", "“" or "€", though
    // windows-1252 does.
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

std::optional<QString> decodeStrictUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // The error state is known only after decode has run. Empty input is valid and gives an empty
    // text, which differs from nullopt.
    if (utf8.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString decodeUtf8OrLatin1(const QByteArray& bytes)
{
    if (auto text = decodeStrictUtf8(bytes))
        return *text;
    return decode(bytes, TextEncoding::WindowsLatin1);
}

TextEncoding detectEncoding(const QByteArray& bytes)
{
    // The mark alone decides here, even before bytes that are no UTF-8; decodeImport checks those
    // bytes itself.
    if (bytes.startsWith(kBom) || decodeStrictUtf8(bytes))
        return TextEncoding::Utf8;
    return achtBit(bytes);
}

QString decodeImport(const QByteArray& bytes, std::optional<TextEncoding> chosen)
{
    // A byte-order mark says UTF-8 whatever was chosen; bytes after it that
    // are no UTF-8 (a broken file) are read as if it were missing.
    const bool bom = bytes.startsWith(kBom);
    // The mark is cut off before any decoding, or an 8-bit encoding would show its three bytes as
    // letters and signs.
    const QByteArray rest = bom ? bytes.mid(3) : bytes;
    std::optional<QString> text;
    // With a chosen encoding and no mark, UTF-8 is not tried: C3 A4 read as Windows Latin 1 gives
    // "Ã¤", while with nothing chosen it gives "ä".
    if (bom || !chosen)
        text = decodeStrictUtf8(rest);
    if (!text)
        text = decode(rest, chosen ? *chosen : achtBit(rest));
    text->remove(QChar(0));
    // A mark further in comes from files joined together: no text of its own.
    text->remove(QChar(0xFEFF));
    return *text;
}

TextEncoding fromCode(const QString& code)
{
    if (code.startsWith(QLatin1String("win"), Qt::CaseInsensitive))
        return TextEncoding::WindowsLatin1;
    if (code.startsWith(QLatin1String("mac"), Qt::CaseInsensitive))
        return TextEncoding::MacRoman;
    return TextEncoding::Utf8;
}

std::optional<TextEncoding> chosenEncoding(const QString& code)
{
    const TextEncoding enc = fromCode(code);
    if (enc == TextEncoding::Utf8)
        return std::nullopt;
    return enc;
}

QString normalizeLineEnds(const QString& text)
{
    QString t = text;
    // CR LF must go first; if each CR were replaced before it, "a\r\nb" would become "a\n\nb" with
    // an extra empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

bool istSteuerzeichen(QChar c)
{
    // The category covers U+0000 to U+001F and U+007F to U+009F. Invisible format characters such
    // as U+FEFF belong to another one and stay.
    return c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t';
}

QString ohneSteuerzeichen(const QString& text)
{
    QString t = text;
    t.removeIf(istSteuerzeichen);
    return t;
}

QStringList splitLines(const QString& text)
{
    // A line end at the very end leaves an empty last entry: "a\n" gives "a" and "". An empty text
    // gives one empty line.
    return normalizeLineEnds(text).split(QLatin1Char('\n'));
}

Ergebnis readFile(const QString& path, TextEncoding enc, QString& text)
{
    QByteArray bytes;
    const Ergebnis r = readBytes(path, bytes);
    if (r.erledigt())
        text = decode(bytes, enc);
    return r;
}

Ergebnis readImport(const QString& path, QString& text, std::optional<TextEncoding> chosen)
{
    QByteArray bytes;
    const Ergebnis r = readBytes(path, bytes);
    if (r.erledigt())
        text = decodeImport(bytes, chosen);
    return r;
}

Ergebnis readBytes(const QString& path, QByteArray& bytes)
{
    // The path goes on in the bytes the file system uses, the bare file name as readable text.
    return DateiverwaltungUa::leseDatei(QFile::encodeName(path), QFileInfo(path).fileName(), bytes);
}

Ergebnis writeFile(const QString& path, const QString& text, TextEncoding enc)
{
    return writeBytes(path, encode(text, enc));
}

Ergebnis writeBytes(const QString& path, const QByteArray& bytes)
{
    // The callback holds bytes by reference, so it must run before this function returns. The size
    // is passed ahead of the data and has to match what the callback writes.
    return Dateianlage::schreiben(path, bytes.size(), [&bytes](const Dateianlage::Schreiber& schreibe) {
        schreibe(bytes.constData(), bytes.size());
        return Ergebnis::Erledigt;
    });
}

} // namespace TextCodec

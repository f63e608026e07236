#include "shared/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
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
} // namespace

namespace TextCodec {
QString decode(const QByteArray& bytes, TextEncoding enc)
{
    if (enc == TextEncoding::Utf8) {
        QByteArray b = bytes;
        if (b.startsWith("\xEF\xBB\xBF"))
            b.remove(0, 3);
        return QString::fromUtf8(b);
    }
    QStringDecoder dec(codecName(enc));
    if (!dec.isValid()) // ICU missing: Latin 1 is the closest we can do
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

QByteArray encode(const QString& text, TextEncoding enc)
{
    if (enc == TextEncoding::Utf8)
        return text.toUtf8();
    QStringEncoder encoder(codecName(enc));
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

std::optional<QString> decodeStrictUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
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

TextEncoding fromCode(const QString& code)
{
    if (code.startsWith(QLatin1String("win"), Qt::CaseInsensitive))
        return TextEncoding::WindowsLatin1;
    if (code.startsWith(QLatin1String("mac"), Qt::CaseInsensitive))
        return TextEncoding::MacRoman;
    return TextEncoding::Utf8;
}

QString normalizeLineEnds(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QStringList splitLines(const QString& text)
{
    return normalizeLineEnds(text).split(QLatin1Char('\n'));
}

bool readFile(const QString& path, TextEncoding enc, QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    text = decode(bytes, enc);
    return true;
}

bool writeFile(const QString& path, const QString& text, TextEncoding enc)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = encode(text, enc);
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}
} // namespace TextCodec

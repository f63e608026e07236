#include "shared/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <utility>

#include <unistd.h>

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

QString dateiName(const QString& path)
{
    return QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"');
}

// Why a write failed, in German; errNr is errno right after the failing call.
QString schreibGrund(const QString& path, const QFileDevice& f, qint64 groesse, int errNr)
{
    const QString ordner = QFileInfo(path).absolutePath();
    if (!QFileInfo(ordner).isDir())
        return QStringLiteral("Der Ordner \"") + QDir::toNativeSeparators(ordner) +
               QStringLiteral("\" ist nicht vorhanden.");
    const QStorageInfo platz(ordner);
    if (errNr == ENOSPC || errNr == EDQUOT || f.error() == QFileDevice::ResourceError ||
        (platz.isValid() && platz.bytesAvailable() < groesse))
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
    if (errNr == EROFS)
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    if (errNr == EACCES || errNr == EPERM || f.error() == QFileDevice::PermissionsError)
        return QStringLiteral("Es fehlt die Berechtigung, im Ordner \"") + QDir::toNativeSeparators(ordner) +
               QStringLiteral("\" zu schreiben.");
    if (errNr == EFBIG)
        return QStringLiteral("Die Datei wird für den Datenträger zu groß.");
    return QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten (") + f.errorString() + QLatin1Char(')');
}

int (*g_sync)(int) = nullptr;

Ergebnis schreibFehler(const QString& path, const QFileDevice& f, qint64 groesse, int errNr, bool hatteDatei)
{
    QString text = QStringLiteral("Die Datei ") + dateiName(path) +
                   QStringLiteral(" konnte nicht geschrieben werden: ") + schreibGrund(path, f, groesse, errNr);
    if (hatteDatei)
        text += QStringLiteral(" Die bisherige Fassung der Datei ist unverändert.");
    return Ergebnis::fehler(text);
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

Ergebnis readFile(const QString& path, TextEncoding enc, QString& text)
{
    QByteArray bytes;
    const Ergebnis r = readBytes(path, bytes);
    if (r.erledigt())
        text = decode(bytes, enc);
    return r;
}

Ergebnis readBytes(const QString& path, QByteArray& bytes)
{
    if (!QFileInfo(path).isFile())
        return Ergebnis::NichtsGefunden;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Ergebnis::fehler(QStringLiteral("Die Datei ") + dateiName(path) +
                                QStringLiteral(" konnte nicht gelesen werden (") + f.errorString() +
                                QStringLiteral(")."));
    QByteArray gelesen = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Ergebnis::fehler(QStringLiteral("Die Datei ") + dateiName(path) +
                                QStringLiteral(" konnte nicht ganz gelesen werden (") + f.errorString() +
                                QStringLiteral(")."));
    bytes = std::move(gelesen);
    return Ergebnis::Erledigt;
}

Ergebnis writeFile(const QString& path, const QString& text, TextEncoding enc)
{
    return writeBytes(path, encode(text, enc));
}

Ergebnis writeBytes(const QString& path, const QByteArray& bytes)
{
    const bool hatteDatei = QFileInfo::exists(path);
    // No direct-write fallback: the old file is replaced only by a complete new one.
    QSaveFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly))
        return schreibFehler(path, f, bytes.size(), errno, hatteDatei);
    // QSaveFile::commit() renames the new file over the old one even when its
    // last buffered write failed (a full disk left settings files empty), so
    // the write, the flush and the sync are each checked before the commit.
    errno = 0;
    bool ok = f.write(bytes) == bytes.size() && f.flush() && f.error() == QFileDevice::NoError;
    if (ok && f.handle() >= 0 && (g_sync ? g_sync : ::fsync)(f.handle()) != 0 && errno != EINVAL)
        ok = false; // a network share may report a full disk only here
    if (!ok) {
        const int errNr = errno;
        const Ergebnis e = schreibFehler(path, f, bytes.size(), errNr, hatteDatei);
        f.cancelWriting();
        return e;
    }
    errno = 0;
    if (!f.commit())
        return schreibFehler(path, f, bytes.size(), errno, hatteDatei);
    return Ergebnis::Erledigt;
}

void setSync(int (*sync)(int fd))
{
    g_sync = sync;
}
} // namespace TextCodec

#include "shared/TextCodec.h"

#include "shared/FileHelpers.h"
#include "shared/Systemgrund.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// Why a write into an existing folder failed, in German; errNr is errno right
// after the failing call, systemText the system's own words for any other cause.
QString grundImOrdner(const QString& ordner, qint64 groesse, int errNr, QFileDevice::FileError fehler,
                      const QString& systemText)
{
    const QStorageInfo platz(ordner);
    if (errNr == ENOSPC || errNr == EDQUOT || fehler == QFileDevice::ResourceError ||
        (platz.isValid() && platz.bytesAvailable() < groesse))
        return Systemgrund::text(ENOSPC);
    if (errNr == EROFS)
        return Systemgrund::text(EROFS);
    if (errNr == EACCES || errNr == EPERM || fehler == QFileDevice::PermissionsError)
        return QStringLiteral("Es fehlt die Berechtigung, im Ordner \"") + QDir::toNativeSeparators(ordner) +
               QStringLiteral("\" zu schreiben.");
    if (errNr != 0)
        return Systemgrund::text(errNr);
    // Nothing the system said is known: its words as the file told them.
    return QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten (") + systemText + QLatin1Char(')');
}

// Why a write failed, in German; errNr is errno right after the failing call.
QString schreibGrund(const QString& path, qint64 groesse, int errNr)
{
    const QString ordner = QFileInfo(path).absolutePath();
    if (!QFileInfo(ordner).isDir())
        return QStringLiteral("Der Ordner \"") + QDir::toNativeSeparators(ordner) +
               QStringLiteral("\" ist nicht vorhanden.");
    return grundImOrdner(ordner, groesse, errNr, QFileDevice::NoError, Systemgrund::text(errNr));
}

int (*g_sync)(int) = nullptr;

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
    qsizetype win = 0, mac = 0;
    const auto byte = [&](qsizetype i) -> unsigned char {
        return i >= 0 && i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    };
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

Ergebnis schreibFehler(const QString& path, qint64 groesse, int errNr, bool hatteDatei)
{
    QString text = QStringLiteral("Die Datei ") + dateiName(path) +
                   QStringLiteral(" konnte nicht geschrieben werden: ") + schreibGrund(path, groesse, errNr);
    if (hatteDatei)
        text += QStringLiteral(" Die bisherige Fassung der Datei ist unverändert.");
    return Ergebnis::fehler(text);
}

// A link at the name a file is written under: never written through (its
// target may be any file of the teacher's), never replaced.
Ergebnis verknuepfungAmZiel(const QString& path)
{
    return Ergebnis::fehler(QStringLiteral("Die Datei ") + dateiName(path) +
                            QStringLiteral(" konnte nicht geschrieben werden: An ihrer Stelle steht eine Verknüpfung. "
                                           "Durch eine Verknüpfung schreibt das Programm nicht; sie und die Datei, auf "
                                           "die sie zeigt, bleiben unverändert."));
}

struct Deskriptor {
    int fd = -1;
    ~Deskriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Closes it now; errno of a failed close (a network share may report a full disk only here), else 0.
    int schliessen()
    {
        const int r = ::close(std::exchange(fd, -1));
        return r == 0 || errno == EINTR ? 0 : errno;
    }
};

// Writes what fuellen hands over into fd, then the sync. Erledigt; Fehler of
// fuellen as it stands (*eigenerFehler set); else Fehler with errNr set.
Ergebnis fuelleDatei(int fd, const std::function<Ergebnis(const TextCodec::Schreiber&)>& fuellen, int& errNr,
                     bool& eigenerFehler)
{
    errNr = 0;
    eigenerFehler = false;
    bool geschrieben = true;
    const Ergebnis gefuellt = fuellen([&](const char* daten, qint64 laenge) {
        while (geschrieben && laenge > 0) {
            const ssize_t n = ::write(fd, daten, size_t(laenge));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                errNr = n < 0 ? errno : ENOSPC;
                geschrieben = false;
                break;
            }
            daten += n;
            laenge -= n;
        }
        return geschrieben;
    });
    if (!geschrieben)
        return Ergebnis::fehler(QString());
    if (gefuellt.fehlgeschlagen()) {
        eigenerFehler = true;
        return gefuellt;
    }
    errno = 0;
    if ((g_sync ? g_sync : ::fsync)(fd) != 0 && errno != EINVAL) {
        errNr = errno; // a network share may report a full disk only here
        return Ergebnis::fehler(QString());
    }
    return Ergebnis::Erledigt;
}

// The name a file takes without replacing anything that stands there, a link
// or a file made meanwhile: the file fd has open (eigene) gets it, never what
// may stand at temp by now. 0, else -1 with errno (EEXIST: something stands there).
int benennen(int fd, const struct stat& eigene, const QByteArray& temp, const QByteArray& ziel)
{
    const auto unsere = [&] {
        struct stat st;
        return ::lstat(temp.constData(), &st) == 0 && st.st_dev == eigene.st_dev && st.st_ino == eigene.st_ino;
    };
    char offen[64];
    std::snprintf(offen, sizeof offen, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, offen, AT_FDCWD, ziel.constData(), AT_SYMLINK_FOLLOW) == 0) {
        if (unsere())
            ::unlink(temp.constData());
        return 0;
    }
    if (errno == EEXIST)
        return -1;
    // No process file system, or a disk without hard links: the temporary
    // name, as long as it still names this file.
    if (!unsere()) {
        errno = ENOENT;
        return -1;
    }
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, ziel.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A disk that cannot refuse a name by itself.
    struct stat st;
    if (::lstat(ziel.constData(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(temp.constData(), ziel.constData());
}
} // namespace

namespace TextCodec {
QString decode(const QByteArray& bytes, TextEncoding enc)
{
    if (enc == TextEncoding::Utf8) {
        QByteArray b = bytes;
        if (b.startsWith(kBom))
            b.remove(0, 3);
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

TextEncoding detectEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith(kBom) || decodeStrictUtf8(bytes))
        return TextEncoding::Utf8;
    return achtBit(bytes);
}

QString decodeImport(const QByteArray& bytes, std::optional<TextEncoding> chosen)
{
    // A byte-order mark says UTF-8 whatever was chosen; bytes after it that
    // are no UTF-8 (a broken file) are read as if it were missing.
    const bool bom = bytes.startsWith(kBom);
    const QByteArray rest = bom ? bytes.mid(3) : bytes;
    std::optional<QString> text;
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
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

bool istSteuerzeichen(QChar c)
{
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
    return DateiverwaltungUa::leseDatei(QFile::encodeName(path), QFileInfo(path).fileName(), bytes);
}

Ergebnis writeFile(const QString& path, const QString& text, TextEncoding enc)
{
    return writeBytes(path, encode(text, enc));
}

Ergebnis writeBytes(const QString& path, const QByteArray& bytes)
{
    return writeStream(path, bytes.size(), [&bytes](const Schreiber& schreibe) {
        schreibe(bytes.constData(), bytes.size());
        return Ergebnis::Erledigt;
    });
}

int neueDatei(const QByteArray& ordner, const QByteArray& vorne, const QByteArray& hinten, int modus, QByteArray& pfad)
{
    for (int versuch = 0;; ++versuch) {
        const quint64 zufall = QRandomGenerator::system()->generate64();
        pfad = ordner + '/' + vorne + QByteArray::number(zufall, 16).rightJustified(16, '0') + hinten;
        const int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modus);
        if (fd >= 0 || errno != EEXIST || versuch >= 8)
            return fd;
    }
}

Ergebnis writeStream(const QString& path, qint64 groesse, const std::function<Ergebnis(const Schreiber&)>& fuellen)
{
    // Where the system cannot say what stands at the path, whatever is there
    // was never read: nothing is put in its place.
    int unklar = 0;
    const Ergebnis da = DateiverwaltungUa::vorhanden(QFile::encodeName(path), path, &unklar);
    if (da.fehlgeschlagen())
        return Ergebnis::fehler(QStringLiteral("Die Datei ") + dateiName(path) +
                                QStringLiteral(" konnte nicht geschrieben werden: ") + Systemgrund::text(unklar) +
                                QStringLiteral(" Was an ihrer Stelle steht, bleibt unverändert."));
    const QByteArray ziel = QFile::encodeName(path);
    struct stat alt;
    const bool hatteDatei = ::lstat(ziel.constData(), &alt) == 0;
    if (hatteDatei && S_ISLNK(alt.st_mode))
        return verknuepfungAmZiel(path);
    if (hatteDatei && S_ISDIR(alt.st_mode))
        return schreibFehler(path, groesse, EISDIR, false);
    if (hatteDatei && S_ISREG(alt.st_mode) && ::access(ziel.constData(), W_OK) != 0 && errno == EACCES)
        return schreibFehler(path, groesse, EACCES, true);
    // The old file is replaced only by a complete new one, made new beside
    // it under a name nobody can guess (the name of a file in a folder the
    // teacher shares could be planted as a link), and renamed over it: a link
    // put at the name meanwhile is replaced, its target never written.
    QByteArray temp;
    errno = 0;
    Deskriptor neu{neueDatei(QFile::encodeName(QFileInfo(path).absolutePath()), QByteArrayLiteral(".kalv-"),
                             QByteArrayLiteral(".tmp"), hatteDatei && S_ISREG(alt.st_mode) ? 0600 : 0666, temp)};
    if (neu.fd < 0)
        return schreibFehler(path, groesse, errno, hatteDatei);
    int errNr = 0;
    bool eigenerFehler = false;
    Ergebnis r = fuelleDatei(neu.fd, fuellen, errNr, eigenerFehler);
    // The replaced file's rights stay.
    if (r.erledigt() && hatteDatei && S_ISREG(alt.st_mode))
        ::fchmod(neu.fd, alt.st_mode & 07777);
    if (r.erledigt() && (errNr = neu.schliessen()) != 0)
        r = Ergebnis::fehler(QString());
    if (r.erledigt() && ::rename(temp.constData(), ziel.constData()) != 0) {
        errNr = errno;
        r = Ergebnis::fehler(QString());
    }
    if (r.erledigt())
        return r;
    ::unlink(temp.constData());
    return eigenerFehler ? r : schreibFehler(path, groesse, errNr, hatteDatei);
}

Ergebnis writeNew(const QString& path, const QByteArray& vorne, qint64 groesse,
                  const std::function<Ergebnis(const Schreiber&)>& fuellen,
                  const std::function<Ergebnis(const QString& temp)>& pruefen)
{
    const QByteArray ziel = QFile::encodeName(path);
    QByteArray temp;
    errno = 0;
    Deskriptor neu{
        neueDatei(QFile::encodeName(QFileInfo(path).absolutePath()), vorne, QByteArrayLiteral(".tmp"), 0666, temp)};
    if (neu.fd < 0)
        return schreibFehler(path, groesse, errno, false);
    // Held while it is written: a run that clears what a killed one left
    // passes it over.
    ::flock(neu.fd, LOCK_EX | LOCK_NB);
    struct stat eigene;
    int errNr = 0;
    bool eigenerFehler = false;
    Ergebnis r = fuelleDatei(neu.fd, fuellen, errNr, eigenerFehler);
    if (r.erledigt() && ::fstat(neu.fd, &eigene) != 0) {
        errNr = errno;
        r = Ergebnis::fehler(QString());
    }
    if (r.erledigt()) {
        r = pruefen(QFile::decodeName(temp));
        eigenerFehler = r.fehlgeschlagen();
    }
    if (r.erledigt() && benennen(neu.fd, eigene, temp, ziel) != 0) {
        if (errno == EEXIST) {
            struct stat st;
            r = ::lstat(ziel.constData(), &st) == 0 && S_ISLNK(st.st_mode)
                    ? verknuepfungAmZiel(path)
                    : Ergebnis::fehler(QStringLiteral("Die Datei ") + dateiName(path) +
                                       QStringLiteral(" konnte nicht geschrieben werden: ") +
                                       Systemgrund::text(EEXIST) + QStringLiteral(" Sie bleibt unverändert."));
            eigenerFehler = true;
        } else {
            errNr = errno;
            r = Ergebnis::fehler(QString());
        }
    }
    if (r.erledigt())
        return r;
    ::unlink(temp.constData());
    return eigenerFehler ? r : schreibFehler(path, groesse, errNr, false);
}

Ergebnis ordnerAnlegen(const QString& path)
{
    if (QFileInfo(path).isDir())
        return Ergebnis::Erledigt;
    errno = 0;
    const bool angelegt = QDir().mkpath(path);
    const int errNr = errno;
    if (angelegt && QFileInfo(path).isDir())
        return Ergebnis::Erledigt;
    // The nearest folder that is there is the one the new folder could not be written into.
    QString ordner = QFileInfo(path).absolutePath();
    while (!QFileInfo(ordner).isDir() && QFileInfo(ordner).absolutePath() != ordner)
        ordner = QFileInfo(ordner).absolutePath();
    const QString system = QStringLiteral("kein Ordner an dieser Stelle");
    return Ergebnis::fehler(QStringLiteral("Der Ordner \"") + QDir::toNativeSeparators(path) +
                            QStringLiteral("\" kann nicht angelegt werden: ") +
                            grundImOrdner(ordner, 1, errNr, QFileDevice::NoError, system));
}

void setSync(int (*sync)(int fd))
{
    g_sync = sync;
}
} // namespace TextCodec

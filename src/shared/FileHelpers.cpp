#include "shared/FileHelpers.h"

#include "shared/TextCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- DateiFund

bool DateiFund::exists() const
{
    struct stat st;
    return !nativ.isEmpty() && ::stat(nativ.constData(), &st) == 0;
}

QString DateiFund::pfad() const
{
    return QFile::decodeName(nativ);
}

bool DateiFund::open(QFile& f, QIODevice::OpenMode m) const
{
    if (nativ.isEmpty())
        return false;
    int flags = O_CLOEXEC;
    if ((m & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= O_RDWR | O_CREAT;
    else if (m & QIODevice::WriteOnly)
        flags |= O_WRONLY | O_CREAT | ((m & QIODevice::Append) ? O_APPEND : O_TRUNC);
    else
        flags |= O_RDONLY;
    const int fd = ::open(nativ.constData(), flags, 0644);
    if (fd < 0)
        return false;
    if (!f.open(fd, m, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

namespace DateiverwaltungUa {
namespace {
// Notices the cancel keys (Escape, Ctrl+.) while a search yields to the event loop.
class AbbruchWaechter : public QObject {
public:
    AbbruchWaechter()
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~AbbruchWaechter() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }
    bool abgebrochen = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Escape || (k->key() == Qt::Key_Period && (k->modifiers() & Qt::ControlModifier))) {
                abgebrochen = true;
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

public:
    // Lets the event loop run when 20 ms have passed since it last did (at once the first time).
    void nachsehen()
    {
        if (m_uhr.isValid() && m_uhr.elapsed() < 20)
            return;
        QCoreApplication::processEvents();
        m_uhr.start();
    }

private:
    QElapsedTimer m_uhr;
};

// Names compare in NFC: a Mac writes "ä" as "a" + U+0308 (NFD).
QString nfc(const QString& s)
{
    return s.normalized(QString::NormalizationForm_C);
}

bool nameGleich(const QByteArray& roh, const QString& gesuchtNfc, Qt::CaseSensitivity cs)
{
    for (TextEncoding enc : {TextEncoding::Utf8, TextEncoding::MacRoman, TextEncoding::WindowsLatin1})
        if (nfc(TextCodec::decode(roh, enc)).compare(gesuchtNfc, cs) == 0)
            return true;
    return false;
}

// Entry names of a folder as raw bytes, sorted so that the search order is stable.
QList<QByteArray> eintraege(const QByteArray& ordner)
{
    QList<QByteArray> namen;
    DIR* d = ::opendir(ordner.constData());
    if (!d)
        return namen;
    while (dirent* e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            namen << n;
    }
    ::closedir(d);
    std::sort(namen.begin(), namen.end());
    return namen;
}

// The sub-folders of a folder (not links to folders) as raw bytes, sorted as
// eintraege sorts. The entry's type from the folder itself spares a stat per
// file; where the file system does not give it, lstat decides.
QList<QByteArray> unterordner(const QByteArray& ordner)
{
    QList<QByteArray> namen;
    DIR* d = ::opendir(ordner.constData());
    if (!d)
        return namen;
    const QByteArray basis = ordner.endsWith('/') ? ordner : ordner + '/';
    while (dirent* e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n == "." || n == "..")
            continue;
        bool ordnerEintrag = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            ordnerEintrag = ::lstat((basis + n).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (ordnerEintrag)
            namen << n;
    }
    ::closedir(d);
    std::sort(namen.begin(), namen.end());
    return namen;
}

// Depth-first through every folder below ordner in sorted order; treffer gets
// each folder's name and path and ends the walk by returning true. The event
// loop gets its turn now and then, so that the cancel keys reach the guard.
bool durchlaufe(const QByteArray& ordner, const std::function<bool(const QByteArray&, const QByteArray&)>& treffer,
                AbbruchWaechter& waechter)
{
    for (const QByteArray& eintrag : unterordner(ordner)) {
        waechter.nachsehen();
        if (waechter.abgebrochen)
            return true;
        const QByteArray pfad = ordner.endsWith('/') ? ordner + eintrag : ordner + '/' + eintrag;
        if (treffer(eintrag, pfad) || durchlaufe(pfad, treffer, waechter))
            return true;
    }
    return false;
}
} // namespace

void RecurseFolder(const QString& folder, QString& name, bool& found, QByteArray* nativ)
{
    if (folder.isEmpty())
        return;
    AbbruchWaechter waechter;
    const QString gesucht = nfc(name);
    durchlaufe(
        QFile::encodeName(folder),
        [&](const QByteArray& eintrag, const QByteArray& pfad) {
            if (!nameGleich(eintrag, gesucht, Qt::CaseInsensitive))
                return false;
            name = QFile::decodeName(pfad);
            if (nativ)
                *nativ = pfad;
            found = true;
            return true;
        },
        waechter);
}

QList<QByteArray> RecurseFolders(const QString& folder, const QStringList& names)
{
    QList<QByteArray> funde(names.size());
    if (folder.isEmpty() || names.isEmpty())
        return funde;
    AbbruchWaechter waechter;
    QStringList gesucht;
    for (const QString& n : names)
        gesucht << nfc(n);
    qsizetype offen = names.size();
    durchlaufe(
        QFile::encodeName(folder),
        [&](const QByteArray& eintrag, const QByteArray& pfad) {
            // The folder's name read once in each encoding, then compared with every name still sought.
            QStringList lesarten;
            for (TextEncoding enc : {TextEncoding::Utf8, TextEncoding::MacRoman, TextEncoding::WindowsLatin1}) {
                const QString l = nfc(TextCodec::decode(eintrag, enc));
                if (!lesarten.contains(l))
                    lesarten << l;
            }
            for (qsizetype i = 0; i < gesucht.size(); ++i) {
                if (!funde[i].isEmpty())
                    continue;
                for (const QString& l : lesarten)
                    if (l.compare(gesucht[i], Qt::CaseInsensitive) == 0) {
                        funde[i] = pfad;
                        --offen;
                        break;
                    }
            }
            return offen == 0;
        },
        waechter);
    return funde;
}

DateiFund PruefeFile(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return {};
    return PruefeFileNativ(QFile::encodeName(folder), name);
}

DateiFund PruefeFileNativ(const QByteArray& folder, const QString& name)
{
    if (folder.isEmpty())
        return {};
    QByteArray ordner = folder;
    if (!ordner.endsWith('/'))
        ordner += '/';
    DateiFund fund;
    const QString gesucht = nfc(name);
    const QByteArray spellings[] = {
        TextCodec::encode(gesucht, TextEncoding::Utf8),
        TextCodec::encode(name.normalized(QString::NormalizationForm_D), TextEncoding::Utf8),
        TextCodec::encode(gesucht, TextEncoding::WindowsLatin1),
        TextCodec::encode(gesucht, TextEncoding::MacRoman),
    };
    for (const QByteArray& s : spellings) {
        fund.nativ = ordner + s;
        if (fund.exists())
            return fund;
    }
    // A name only partly decomposed, or composed otherwise: the entries read in NFC.
    for (const QByteArray& eintrag : eintraege(ordner)) {
        if (nameGleich(eintrag, gesucht, Qt::CaseSensitive)) {
            DateiFund treffer{ordner + eintrag};
            struct stat st;
            if (::stat(treffer.nativ.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
                return treffer;
        }
    }
    return fund; // the MacRoman spelling, which the caller finds missing
}

bool ersteZeile(const QByteArray& bytes, QString& zeile1)
{
    if (bytes.isEmpty())
        return false;
    const QStringList z = TextCodec::splitLines(TextCodec::decodeImport(bytes));
    if (z.isEmpty())
        return false;
    zeile1 = z.first();
    return true;
}

Ergebnis leseErsteZeile(const DateiFund& fund, QString& zeile1)
{
    // More than line 1 of an exchanged file is never needed.
    constexpr qint64 kLesegrenze = 64 * 1024;
    struct stat st;
    if (fund.isNull() || ::stat(fund.nativ.constData(), &st) != 0)
        return Ergebnis::NichtsGefunden;
    const QString datei = QStringLiteral("Die Datei \"") + fund.pfad() + QStringLiteral("\" ");
    if (!S_ISREG(st.st_mode))
        return Ergebnis::fehler(datei + QStringLiteral("ist keine Datei, die gelesen werden kann."));
    QFile f;
    errno = 0;
    if (!fund.open(f, QIODevice::ReadOnly)) {
        if (errno == EACCES || errno == EPERM)
            return Ergebnis::fehler(datei + QStringLiteral("darf nicht gelesen werden (keine Berechtigung)."));
        return Ergebnis::fehler(datei + QStringLiteral("konnte nicht geöffnet werden (") +
                                QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(")."));
    }
    QByteArray bytes = f.read(kLesegrenze);
    if (f.error() != QFileDevice::NoError)
        return Ergebnis::fehler(datei + QStringLiteral("konnte nicht gelesen werden (") + f.errorString() +
                                QStringLiteral(")."));
    // A cut letter at the limit would make valid UTF-8 look like an 8-bit file.
    if (bytes.size() == kLesegrenze) {
        const qsizetype ende = qMax(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        if (ende >= 0)
            bytes.truncate(ende);
    }
    return ersteZeile(bytes, zeile1) ? Ergebnis::Erledigt : Ergebnis::NichtsGefunden;
}
bool bildZuGross(const QSize& groesse)
{
    return groesse.width() > kBildseiteHoechstens || groesse.height() > kBildseiteHoechstens;
}

namespace {
Ergebnis bildLesen(QIODevice& quelle, const QString& name, QImage& bild)
{
    QImageReader r(&quelle);
    r.setAutoTransform(true);
    // Where a format states its size only while decoding, Qt's own limit
    // keeps the memory: four bytes a point, in whole megabytes rounded up.
    constexpr qint64 kMiB = 1024 * 1024;
    r.setAllocationLimit(int((qint64(kBildseiteHoechstens) * kBildseiteHoechstens * 4 + kMiB - 1) / kMiB));
    const QString bildName = QStringLiteral("Das Bild „") + name + QStringLiteral("“ ");
    const auto zuGrossMeldung = [&](const QSize& s) {
        return Ergebnis::fehler(bildName + QStringLiteral("ist mit %1 × %2 Bildpunkten zu groß. Es können Bilder "
                                                          "bis zu %3 × %3 Bildpunkten gelesen werden.")
                                               .arg(s.width())
                                               .arg(s.height())
                                               .arg(kBildseiteHoechstens));
    };
    const QSize angegeben = r.size();
    if (angegeben.isValid() && bildZuGross(angegeben))
        return zuGrossMeldung(angegeben);
    QImage gelesen = r.read();
    if (gelesen.isNull())
        return Ergebnis::fehler(bildName + QStringLiteral("kann nicht gelesen werden (") + r.errorString() +
                                QStringLiteral(")."));
    if (bildZuGross(gelesen.size()))
        return zuGrossMeldung(gelesen.size());
    bild = std::move(gelesen);
    return Ergebnis::Erledigt;
}
} // namespace

Ergebnis leseBild(const QString& pfad, QImage& bild)
{
    if (!QFileInfo(pfad).isFile())
        return Ergebnis::NichtsGefunden;
    QFile f(pfad);
    const QString name = QFileInfo(pfad).fileName();
    if (!f.open(QIODevice::ReadOnly))
        return Ergebnis::fehler(QStringLiteral("Das Bild „") + name + QStringLiteral("“ kann nicht gelesen werden (") +
                                f.errorString() + QStringLiteral(")."));
    return bildLesen(f, name, bild);
}

Ergebnis leseBild(const QByteArray& bytes, const QString& name, QImage& bild)
{
    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    return bildLesen(puffer, name, bild);
}
QString gekuerzt(const QString& name, int bytes)
{
    QString n = name;
    while (!n.isEmpty() && n.toUtf8().size() > bytes) {
        n.chop(1);
        if (!n.isEmpty() && n.back().isHighSurrogate())
            n.chop(1);
    }
    return n;
}
} // namespace DateiverwaltungUa

namespace globalsModule {
QImage GetThumbnail(const QImage& bild)
{
    if (bild.isNull())
        return {};
    const double w = bild.width();
    const double h = bild.height();
    QSize groesse = w > h ? QSize(96, int(h / w * 96)) : QSize(int(w / h * 96), 96);
    // A very narrow picture still gets one pixel on its short side.
    groesse = groesse.expandedTo(QSize(1, 1));
    QImage kopie(groesse, QImage::Format_ARGB32);
    kopie.fill(Qt::transparent);
    QPainter p(&kopie);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(kopie.rect(), bild);
    p.end();
    return kopie;
}
} // namespace globalsModule

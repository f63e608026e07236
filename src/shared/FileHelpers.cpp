#include "shared/FileHelpers.h"

#include "shared/Systemgrund.h"
#include "shared/TextCodec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- DateiFund

Ergebnis DateiFund::vorhanden() const
{
    if (nativ.isEmpty())
        return Ergebnis::NichtsGefunden;
    return DateiverwaltungUa::vorhanden(nativ, pfad());
}

QString DateiFund::pfad() const
{
    return QFile::decodeName(nativ);
}

Ergebnis DateiFund::lesen(QByteArray& bytes, qint64 hoechstens) const
{
    return DateiverwaltungUa::leseDatei(nativ, pfad(), bytes, hoechstens);
}

namespace DateiverwaltungUa {
namespace {
// Whether a failed look at a path says that nothing stands there: no such
// name, a part of the path that is no folder, or a name the disk cannot hold
// (which names no file either). Any other failure says nothing about the file.
bool nichtsDa(int fehler)
{
    return fehler == ENOENT || fehler == ENOTDIR || fehler == ENAMETOOLONG;
}

int (*g_stat)(const char*, struct stat*) = nullptr;
} // namespace

void setStat(int (*look)(const char* pfad, struct stat* st))
{
    g_stat = look;
}

Ergebnis vorhanden(const QByteArray& nativ, const QString& anzeige, int* errNr)
{
    if (errNr)
        *errNr = 0;
    if (nativ.isEmpty())
        return Ergebnis::NichtsGefunden;
    struct stat st;
    if ((g_stat ? g_stat : ::stat)(nativ.constData(), &st) == 0)
        return Ergebnis::Erledigt;
    const int fehler = errno;
    if (errNr)
        *errNr = fehler;
    if (nichtsDa(fehler))
        return Ergebnis::NichtsGefunden;
    return Ergebnis::fehler(QStringLiteral("Ob \"") + anzeige +
                            QStringLiteral("\" vorhanden ist, kann nicht festgestellt werden: ") +
                            Systemgrund::text(fehler));
}

Ergebnis vorhanden(const QString& pfad)
{
    return vorhanden(QFile::encodeName(pfad), pfad);
}

bool fehlt(const QString& pfad)
{
    return vorhanden(pfad).nichtsGefunden();
}

QString keineDatei(const QString& anzeige, mode_t art)
{
    QString was;
    if (S_ISDIR(art))
        was = QStringLiteral("ein Ordner");
    else if (S_ISLNK(art))
        was = QStringLiteral("eine Verknüpfung");
    else if (S_ISFIFO(art))
        was = QStringLiteral("eine Pipe");
    else if (S_ISSOCK(art))
        was = QStringLiteral("ein Socket");
    else if (S_ISCHR(art) || S_ISBLK(art))
        was = QStringLiteral("ein Gerät");
    QString text =
        QStringLiteral("Die Datei \"") + anzeige + QStringLiteral("\" ist keine Datei, die gelesen werden kann.");
    if (!was.isEmpty())
        text += QStringLiteral(" An ihrer Stelle steht ") + was + QLatin1Char('.');
    return text;
}

namespace {
struct Schliessen {
    int fd;
    ~Schliessen()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
} // namespace

Ergebnis oeffneZumLesen(const QByteArray& nativ, const QString& anzeige, int& fd, qint64* groesse)
{
    fd = -1;
    if (nativ.isEmpty())
        return Ergebnis::NichtsGefunden;
    // Without waiting: a pipe without a writer, or a device, would hold the
    // program in open(). What was opened is asked then, on the descriptor
    // itself, so that nothing can be swapped in between.
    int f;
    do
        f = ::open(nativ.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (f < 0 && errno == EINTR);
    if (f < 0) {
        const int fehler = errno;
        if (nichtsDa(fehler))
            return Ergebnis::NichtsGefunden;
        struct stat st;
        if (::stat(nativ.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return Ergebnis::fehler(keineDatei(anzeige, st.st_mode)); // a socket cannot be opened at all
        return Ergebnis::fehler(QStringLiteral("Die Datei \"") + anzeige +
                                QStringLiteral("\" konnte nicht geöffnet werden: ") + Systemgrund::text(fehler));
    }
    Schliessen schliessen{f};
    struct stat st;
    if (::fstat(f, &st) != 0)
        return Ergebnis::fehler(QStringLiteral("Die Datei \"") + anzeige +
                                QStringLiteral("\" konnte nicht gelesen werden: ") + Systemgrund::text(errno));
    if (!S_ISREG(st.st_mode))
        return Ergebnis::fehler(keineDatei(anzeige, st.st_mode));
    // A regular file: reads wait again, as a slow network share needs.
    const int flags = ::fcntl(f, F_GETFL);
    if (flags >= 0)
        ::fcntl(f, F_SETFL, flags & ~O_NONBLOCK);
    if (groesse)
        *groesse = qint64(st.st_size);
    fd = f;
    schliessen.fd = -1;
    return Ergebnis::Erledigt;
}

Ergebnis leseDatei(const QByteArray& nativ, const QString& anzeige, QByteArray& bytes, qint64 hoechstens)
{
    int fd = -1;
    qint64 groesse = 0;
    if (const Ergebnis r = oeffneZumLesen(nativ, anzeige, fd, &groesse); !r.erledigt())
        return r;
    Schliessen schliessen{fd};
    const qint64 grenze = hoechstens < 0 ? std::numeric_limits<qint64>::max() : hoechstens;
    // Read straight into the result, as large as the file says it is; a file
    // that grows meanwhile, or states no size, gets more room as it comes.
    constexpr qint64 kStueck = 64 * 1024;
    const qint64 platz = groesse + 1;
    QByteArray gelesen;
    while (gelesen.size() < grenze) {
        const qsizetype alt = gelesen.size();
        const qint64 stueck = qMin(grenze - alt, platz > alt ? platz - alt : kStueck);
        gelesen.resize(alt + qsizetype(stueck));
        ssize_t n;
        do
            n = ::read(fd, gelesen.data() + alt, size_t(stueck));
        while (n < 0 && errno == EINTR);
        if (n < 0)
            return Ergebnis::fehler(QStringLiteral("Die Datei \"") + anzeige +
                                    QStringLiteral("\" konnte nicht ganz gelesen werden: ") + Systemgrund::text(errno));
        gelesen.resize(alt + qsizetype(n));
        if (n == 0)
            break;
    }
    bytes = std::move(gelesen);
    return Ergebnis::Erledigt;
}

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

Verzeichnisleser g_leser = nullptr;

using Eintraege = QList<QPair<QByteArray, unsigned char>>;

// The entries of a folder with the type the folder gives, sorted by name so
// that the search order is stable. fehler, when given, gets errno of a
// listing that failed, whole or part way (0 otherwise).
Eintraege eintraege(const QByteArray& ordner, int* fehler = nullptr)
{
    Eintraege namen;
    if (fehler)
        *fehler = 0;
    DIR* d = ::opendir(ordner.constData());
    if (!d) {
        if (fehler)
            *fehler = errno;
        return namen;
    }
    const Verzeichnisleser lies = g_leser ? g_leser : ::readdir;
    for (;;) {
        errno = 0;
        dirent* e = lies(d);
        if (!e) {
            if (fehler)
                *fehler = errno;
            break;
        }
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            namen.append({n, e->d_type});
    }
    ::closedir(d);
    std::sort(namen.begin(), namen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return namen;
}

// The sub-folders of a folder (not links to folders) as raw bytes, sorted as
// eintraege sorts. The entry's type from the folder itself spares a stat per
// file; where the file system does not give it, lstat decides.
QList<QByteArray> unterordner(const QByteArray& ordner, int* fehler = nullptr)
{
    QList<QByteArray> namen;
    const QByteArray basis = ordner.endsWith('/') ? ordner : ordner + '/';
    for (const auto& [n, typ] : eintraege(ordner, fehler)) {
        bool ordnerEintrag = typ == DT_DIR;
        if (typ == DT_UNKNOWN) {
            struct stat st;
            ordnerEintrag = ::lstat((basis + n).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (ordnerEintrag)
            namen << n;
    }
    return namen;
}

// Why a folder could not be listed, as every listing names it.
QString ordnerUnlesbar(const QByteArray& ordner, int fehler)
{
    QByteArray anzeige = ordner;
    while (anzeige.size() > 1 && anzeige.endsWith('/'))
        anzeige.chop(1);
    return QStringLiteral("Der Ordner \"") + QFile::decodeName(anzeige) +
           QStringLiteral("\" kann nicht gelesen werden: ") + Systemgrund::text(fehler);
}

// Depth-first through every folder below ordner in sorted order; treffer gets
// each folder's name and path and ends the walk by returning true. The event
// loop gets its turn now and then, so that the cancel keys reach the guard.
// unlesbar, when given, gets each folder on the way that could not be listed
// (whole or part way) with errno: what lies in it was not looked at.
using Unlesbare = QList<QPair<QByteArray, int>>;
bool durchlaufe(const QByteArray& ordner, const std::function<bool(const QByteArray&, const QByteArray&)>& treffer,
                AbbruchWaechter& waechter, Unlesbare* unlesbar = nullptr)
{
    int fehler = 0;
    const QList<QByteArray> eintraege = unterordner(ordner, &fehler);
    if (fehler != 0 && !nichtsDa(fehler) && unlesbar)
        unlesbar->append({ordner, fehler});
    for (const QByteArray& eintrag : eintraege) {
        waechter.nachsehen();
        if (waechter.abgebrochen)
            return true;
        const QByteArray pfad = ordner.endsWith('/') ? ordner + eintrag : ordner + '/' + eintrag;
        if (treffer(eintrag, pfad) || durchlaufe(pfad, treffer, waechter, unlesbar))
            return true;
    }
    return false;
}
} // namespace

void RecurseFolder(const QString& folder, QString& name, bool& found, QByteArray* nativ, QStringList* unlesbar)
{
    if (folder.isEmpty())
        return;
    AbbruchWaechter waechter;
    const QString gesucht = nfc(name);
    Unlesbare nichtGelistet;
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
        waechter, unlesbar ? &nichtGelistet : nullptr);
    if (unlesbar)
        for (const auto& [pfad, fehler] : nichtGelistet)
            *unlesbar << QFile::decodeName(pfad);
}

Ordnerfunde RecurseFolders(const QString& folder, const QStringList& names)
{
    Ordnerfunde o;
    o.funde.resize(names.size());
    if (folder.isEmpty() || names.isEmpty())
        return o;
    AbbruchWaechter waechter;
    QStringList gesucht;
    for (const QString& n : names)
        gesucht << nfc(n);
    Unlesbare nichtGelistet;
    durchlaufe(
        QFile::encodeName(folder),
        [&](const QByteArray& eintrag, const QByteArray& pfad) {
            // The folder's name read once in each encoding, then compared with every name.
            QStringList lesarten;
            for (TextEncoding enc : {TextEncoding::Utf8, TextEncoding::MacRoman, TextEncoding::WindowsLatin1}) {
                const QString l = nfc(TextCodec::decode(eintrag, enc));
                if (!lesarten.contains(l))
                    lesarten << l;
            }
            for (qsizetype i = 0; i < gesucht.size(); ++i)
                for (const QString& l : lesarten)
                    if (l.compare(gesucht[i], Qt::CaseInsensitive) == 0) {
                        o.funde[i] << pfad;
                        break;
                    }
            return false;
        },
        waechter, &nichtGelistet);
    for (const auto& [pfad, fehler] : nichtGelistet)
        o.unlesbar << ordnerUnlesbar(pfad, fehler);
    o.abgebrochen = waechter.abgebrochen;
    return o;
}

QByteArray Ordnerfunde::einziger(qsizetype i) const
{
    const QList<QByteArray> f = funde.value(i);
    return f.size() == 1 ? f.first() : QByteArray();
}

QString Ordnerfunde::mehrfach(qsizetype i) const
{
    const QList<QByteArray> f = funde.value(i);
    if (f.size() < 2)
        return {};
    QStringList pfade;
    for (const QByteArray& p : f)
        pfade << QLatin1Char('"') + QFile::decodeName(p) + QLatin1Char('"');
    return pfade.join(QStringLiteral(", "));
}

QString mehrfachGefunden(const QString& wessen, const QStringList& zeilen)
{
    if (zeilen.isEmpty())
        return {};
    return QStringLiteral("Den Ordner dieser ") + wessen +
           QStringLiteral(" gibt es im gewählten Verzeichnis mehrmals; welcher gilt, ist nicht zu erkennen, daher "
                          "wurden sie übergangen:\n") +
           zeilen.join(QLatin1Char('\n'));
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
    const QByteArray ordner = folder.endsWith('/') ? folder : folder + '/';
    const Suchname gesucht(name);
    // One look-up: a few stats are cheaper than listing the folder. A
    // spelling the system cannot say anything about is the file: its reader
    // then names why it cannot be read, rather than take it for none.
    for (const QByteArray& s : gesucht.roh) {
        const DateiFund fund{ordner + s};
        if (!fund.vorhanden().nichtsGefunden())
            return fund;
    }
    if (DateiFund fund = Ordnerinhalt(ordner).finde(gesucht); !fund.isNull())
        return fund;
    return {ordner + gesucht.roh[3]}; // the MacRoman spelling, which the caller finds missing
}

Suchname::Suchname(const QString& name)
    : nfc(DateiverwaltungUa::nfc(name)), roh{TextCodec::encode(nfc, TextEncoding::Utf8),
                                             TextCodec::encode(name.normalized(QString::NormalizationForm_D),
                                                               TextEncoding::Utf8),
                                             TextCodec::encode(nfc, TextEncoding::WindowsLatin1),
                                             TextCodec::encode(nfc, TextEncoding::MacRoman)}
{
}

Ordnerinhalt::Ordnerinhalt(const QByteArray& folder)
{
    if (folder.isEmpty())
        return;
    m_ordner = folder.endsWith('/') ? folder : folder + '/';
    int fehler = 0;
    m_eintraege = eintraege(m_ordner, &fehler);
    if (fehler != 0 && !nichtsDa(fehler))
        m_gelesen = Ergebnis::fehler(ordnerUnlesbar(folder, fehler));
}

const QSet<QByteArray>& Ordnerinhalt::namenMenge() const
{
    if (!m_namenGelesen) {
        m_namenGelesen = true;
        m_namen.reserve(m_eintraege.size());
        for (const auto& [n, typ] : m_eintraege)
            m_namen.insert(n);
    }
    return m_namen;
}

QList<QByteArray> Ordnerinhalt::namen() const
{
    QList<QByteArray> r;
    r.reserve(m_eintraege.size());
    for (const auto& [n, typ] : m_eintraege)
        r << n;
    return r;
}

namespace {
// Whether every name's reading in this 8-bit encoding is its own composed form
// and gives back its bytes: then that spelling of the sought name finds the
// name already, and its reading needs no place in a listing's index. True
// for Windows Latin 1 and MacRoman (no combining marks); asked of the
// converter once rather than assumed.
// Whether the bytes are UTF-8 of characters below U+0300 only: ASCII and
// two-byte sequences led by C2 to CB. Such text is in composed form.
bool utf8UnterU0300(const QByteArray& n)
{
    for (qsizetype i = 0; i < n.size(); ++i) {
        const uchar b = uchar(n[i]);
        if (b < 0x80)
            continue;
        if (b < 0xC2 || b > 0xCB || i + 1 >= n.size() || (uchar(n[i + 1]) & 0xC0) != 0x80)
            return false;
        ++i;
    }
    return true;
}

bool lesartIstSchreibweise(TextEncoding enc)
{
    for (int b = 0x80; b <= 0xFF; ++b) {
        const QByteArray byte(1, char(b));
        const QString c = TextCodec::decode(byte, enc);
        if (c.size() != 1 || c.front().isMark() || c.front().combiningClass() != 0 ||
            (c.front().unicode() >= 0x1100 && c.front().unicode() < 0x1200) || nfc(c) != c ||
            TextCodec::encode(c, enc) != byte)
            return false;
    }
    return true;
}
} // namespace

const QHash<QString, QList<QByteArray>>& Ordnerinhalt::lesarten() const
{
    if (m_lesartenGelesen)
        return m_lesarten;
    m_lesartenGelesen = true;
    static const bool macSchreibweise = lesartIstSchreibweise(TextEncoding::MacRoman);
    static const bool windowsSchreibweise = lesartIstSchreibweise(TextEncoding::WindowsLatin1);
    for (const auto& eintrag : m_eintraege) {
        const QByteArray& n = eintrag.first; // a plain reference: lambdas below take it
        // A name of ASCII bytes reads as itself: only its exact spelling finds it.
        if (std::all_of(n.begin(), n.end(), [](char c) { return uchar(c) < 0x80; }))
            continue;
        QStringList gelesen;
        const auto eintragen = [&](const QString& l) {
            if (!gelesen.contains(l)) {
                gelesen << l;
                m_lesarten[l].append(n);
            }
        };
        // Read as UTF-8, a name composed or decomposed throughout is one of
        // the spellings PruefeFileNativ tries first; only one composed in part
        // (or no UTF-8 at all) needs the index. Letters below U+0300 (all of
        // German's) are composed already, as their bytes show.
        if (!utf8UnterU0300(n)) {
            const QString utf8 = TextCodec::decode(n, TextEncoding::Utf8);
            const QString l = nfc(utf8);
            if (l.toUtf8() != n && utf8.normalized(QString::NormalizationForm_D).toUtf8() != n)
                eintragen(l);
        }
        if (!macSchreibweise)
            eintragen(nfc(TextCodec::decode(n, TextEncoding::MacRoman)));
        if (!windowsSchreibweise)
            eintragen(nfc(TextCodec::decode(n, TextEncoding::WindowsLatin1)));
    }
    return m_lesarten;
}

DateiFund Ordnerinhalt::finde(const QString& name) const
{
    return finde(Suchname(name));
}

DateiFund Ordnerinhalt::finde(const Suchname& name) const
{
    if (m_ordner.isEmpty())
        return {};
    for (const QByteArray& b : name.roh)
        if (namenMenge().contains(b))
            return {m_ordner + b};
    return nachLesart(name);
}

DateiFund Ordnerinhalt::nachLesart(const Suchname& name) const
{
    if (m_ordner.isEmpty())
        return {};
    // A name only partly decomposed, or composed otherwise: the entries read in NFC.
    const auto lesart = lesarten().constFind(name.nfc);
    if (lesart != m_lesarten.cend())
        for (const QByteArray& eintrag : *lesart) {
            DateiFund treffer{m_ordner + eintrag};
            // An entry whose status cannot be read is no missing file.
            struct stat st;
            if (::stat(treffer.nativ.constData(), &st) == 0 ? !S_ISDIR(st.st_mode) : !nichtsDa(errno))
                return treffer;
        }
    return {};
}

QList<QByteArray> Ordnerinhalt::unterordner() const
{
    QList<QByteArray> namen;
    for (const auto& [n, typ] : m_eintraege) {
        bool ordnerEintrag = typ == DT_DIR;
        if (typ == DT_LNK || typ == DT_UNKNOWN) {
            struct stat st;
            ordnerEintrag = ::stat((m_ordner + n).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (ordnerEintrag)
            namen << n;
    }
    return namen;
}

void setVerzeichnisleser(Verzeichnisleser leser)
{
    g_leser = leser;
}

bool ersteZeile(const QByteArray& bytes, QString& zeile1)
{
    if (bytes.isEmpty())
        return false;
    // The whole text is decoded, as its encoding is judged by all of it; the
    // line ends at the first CR or LF.
    QString text = TextCodec::decodeImport(bytes);
    const auto ende = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    text.truncate(ende - text.cbegin());
    zeile1 = std::move(text);
    return true;
}

Ergebnis leseErsteZeile(const DateiFund& fund, QString& zeile1)
{
    // More than line 1 of an exchanged file is never needed.
    constexpr qint64 kLesegrenze = 64 * 1024;
    QByteArray bytes;
    if (const Ergebnis r = fund.lesen(bytes, kLesegrenze); !r.erledigt())
        return r;
    // A cut letter at the limit would make valid UTF-8 look like an 8-bit file.
    if (bytes.size() == kLesegrenze) {
        const qsizetype ende = qMax(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        if (ende >= 0)
            bytes.truncate(ende);
    }
    return ersteZeile(bytes, zeile1) ? Ergebnis::Erledigt : Ergebnis::NichtsGefunden;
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

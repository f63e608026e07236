#include "shared/Bilddatei.h"

#include "shared/FileHelpers.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>

namespace DateiverwaltungUa {
namespace {
std::atomic<quint64> g_dekodiert{0};
// Width and height of the last picture decoded, in the upper and lower half.
std::atomic<quint64> g_zuletzt{0};

// Bounds-checked reads from a picture's bytes.
class Bytes {
public:
    explicit Bytes(const QByteArray& b) : m_p(reinterpret_cast<const uchar*>(b.constData())), m_n(b.size()) {}
    qint64 size() const { return m_n; }
    bool hat(qint64 pos, qint64 len) const { return pos >= 0 && len >= 0 && pos <= m_n && len <= m_n - pos; }
    uchar at(qint64 i) const { return m_p[i]; }
    quint64 zahl(qint64 i, int breite, bool klein) const
    {
        quint64 v = 0;
        for (int k = 0; k < breite; ++k)
            v |= quint64(m_p[i + (klein ? k : breite - 1 - k)]) << (8 * k);
        return v;
    }
    quint64 be(qint64 i, int breite) const { return zahl(i, breite, false); }
    quint64 le(qint64 i, int breite) const { return zahl(i, breite, true); }
    // The next 0xFF from i on; -1 when there is none.
    qint64 naechstesFF(qint64 i) const
    {
        if (i >= m_n)
            return -1;
        const void* ff = std::memchr(m_p + i, 0xFF, size_t(m_n - i));
        return ff ? static_cast<const uchar*>(ff) - m_p : -1;
    }
    const uchar* zeiger(qint64 i) const { return m_p + i; }
    bool beginntMit(const char* kennung, qint64 len) const
    {
        return hat(0, len) && std::memcmp(m_p, kennung, size_t(len)) == 0;
    }

private:
    const uchar* m_p;
    qint64 m_n;
};

QSize seiten(quint64 w, quint64 h)
{
    return QSize(int(qMin<quint64>(w, INT_MAX)), int(qMin<quint64>(h, INT_MAX)));
}

// The header chunk, which must come first; every chunk up to the end chunk,
// the resolution from those before the picture data.
void png(const Bytes& b, Bildkopf& k)
{
    if (!b.hat(8, 16) || b.be(12, 4) != 0x49484452u) // "IHDR"
        return;
    k.groessen << seiten(b.be(16, 4), b.be(20, 4));
    if (b.hat(24, 1))
        k.bitsJeWert = b.at(24);
    bool daten = false;
    for (qint64 i = 8; i < b.size();) {
        // Length, type, data, checksum. The decoder takes a chunk's buffer
        // as large as its length states, up to 2 GB.
        if (!b.hat(i, 12) || !b.hat(i, 12 + qint64(b.be(i, 4)))) {
            k.beschaedigt = true;
            return;
        }
        const qint64 len = qint64(b.be(i, 4));
        const quint32 art = quint32(b.be(i + 4, 4));
        if (art == 0x49454E44u) // "IEND"
            return;
        if (art == 0x49444154u) // "IDAT"
            daten = true;
        // "pHYs": dots per unit across and down, unit 1 the metre.
        if (!daten && art == 0x70485973u && len == 9 && b.at(i + 16) == 1 && b.be(i + 8, 4) > 0 && b.be(i + 12, 4) > 0)
            k.punkteJeMeter =
                QSize(int(qMin<quint64>(b.be(i + 8, 4), INT_MAX)), int(qMin<quint64>(b.be(i + 12, 4), INT_MAX)));
        i += 12 + len;
    }
}

bool istSof(uchar m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// The segments up to the end marker, the coded data after each scan passed
// over as the decoder does (up to the next marker that is no restart).
void jpeg(const Bytes& b, Bildkopf& k)
{
    qint64 i = 2;
    while (b.hat(i, 2)) {
        if (b.at(i) != 0xFF || b.at(i + 1) == 0xFF || b.at(i + 1) == 0x00) {
            ++i; // bytes between segments and fill bytes
            continue;
        }
        const uchar m = b.at(i + 1);
        i += 2;
        if (m == 0xD9)
            return;
        if (m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7))
            continue; // markers without a segment
        // A segment's length counts its own two bytes.
        const qint64 len = b.hat(i, 2) ? qint64(b.be(i, 2)) : 0;
        if (len < 2 || !b.hat(i, len)) {
            k.beschaedigt = true;
            return;
        }
        if (istSof(m) && len >= 7)
            k.groessen << seiten(b.be(i + 5, 2), b.be(i + 3, 2));
        // The JFIF header: its density in dots per inch (1) or centimetre (2).
        if (m == 0xE0 && len >= 14 && std::memcmp(b.zeiger(i + 2), "JFIF\0", 5) == 0 && k.punkteJeMeter.isEmpty()) {
            const int einheit = b.at(i + 9);
            const quint64 x = b.be(i + 10, 2), y = b.be(i + 12, 2);
            if (x > 0 && y > 0 && (einheit == 1 || einheit == 2))
                k.punkteJeMeter = einheit == 1 ? QSize(int(100.0 * x / 2.54), int(100.0 * y / 2.54))
                                               : QSize(int(100 * x), int(100 * y));
        }
        i += len;
        if (m == 0xDA) {
            ++k.teile;
            for (i = b.naechstesFF(i); i >= 0 && b.hat(i, 2); i = b.naechstesFF(i + 1))
                if (b.at(i + 1) != 0x00 && !(b.at(i + 1) >= 0xD0 && b.at(i + 1) <= 0xD7))
                    break;
            if (i < 0)
                return;
        }
    }
}

// The logical screen and each image descriptor, walking the blocks without
// decoding. The decoder stops at an unknown block, and so does the walk.
void gif(const Bytes& b, Bildkopf& k)
{
    if (!b.hat(6, 7))
        return;
    k.groessen << seiten(b.le(6, 2), b.le(8, 2));
    qint64 i = 13;
    // Passes over len bytes: a colour table, a descriptor or a sub-block the
    // file does not hold whole is damage.
    const auto ueber = [&](qint64 len) {
        if (!b.hat(i, len)) {
            k.beschaedigt = true;
            return false;
        }
        i += len;
        return true;
    };
    const auto farbtabelle = [](uchar flags) { return flags & 0x80 ? 3 * (qint64(2) << (flags & 7)) : 0; };
    if (!ueber(farbtabelle(b.at(10))))
        return;
    // Data sub-blocks up to the empty one.
    const auto bloecke = [&] {
        while (b.hat(i, 1)) {
            const int len = b.at(i++);
            if (len == 0)
                return true;
            if (!ueber(len))
                return false;
        }
        return false;
    };
    while (b.hat(i, 1) && k.teile <= kTeileHoechstens) {
        const uchar art = b.at(i++);
        if (art == 0x21) { // extension: its label, then its blocks
            ++i;
            if (!bloecke())
                return;
        } else if (art == 0x2C) { // image: placed at left, top
            const qint64 d = i;
            if (!ueber(9))
                return;
            ++k.teile;
            k.groessen << seiten(b.le(d, 2) + b.le(d + 4, 2), b.le(d + 2, 2) + b.le(d + 6, 2));
            if (!ueber(farbtabelle(b.at(d + 8))))
                return;
            ++i; // the LZW code size
            if (!bloecke())
                return;
        } else {
            return; // the end, or a block the decoder does not know either
        }
    }
}

// Each page's width and length, following the chain of directories.
void tiff(const Bytes& b, Bildkopf& k)
{
    const bool klein = b.at(0) == 'I';
    const auto zahl = [&](qint64 i, int breite) { return b.zahl(i, breite, klein); };
    if (!b.hat(0, 8))
        return;
    const bool gross = zahl(2, 2) == 43; // BigTIFF
    const int zaehler = gross ? 8 : 2, eintrag = gross ? 20 : 12, versatz = gross ? 8 : 4;
    if (gross && !b.hat(8, 8)) {
        k.beschaedigt = true;
        return;
    }
    quint64 ifd = gross ? zahl(8, 8) : zahl(4, 4);
    QSet<quint64> gesehen;
    while (ifd != 0 && !gesehen.contains(ifd) && k.teile <= kTeileHoechstens) {
        gesehen.insert(ifd);
        // A directory, its count of entries and the entries, where the file
        // has none of them.
        if (ifd > quint64(b.size()) || !b.hat(qint64(ifd), zaehler)) {
            k.beschaedigt = true;
            return;
        }
        const quint64 n = zahl(qint64(ifd), zaehler);
        const qint64 start = qint64(ifd) + zaehler;
        if (n > quint64(b.size() / eintrag) || !b.hat(start, qint64(n) * eintrag + versatz)) {
            k.beschaedigt = true;
            return;
        }
        ++k.teile;
        qint64 w = -1, h = -1;
        for (qint64 e = 0; e < qint64(n); ++e) {
            const qint64 at = start + e * eintrag;
            const quint64 tag = zahl(at, 2), typ = zahl(at + 2, 2);
            const qint64 wert = at + (gross ? 12 : 8);
            const qint64 v = typ == 3    ? qint64(zahl(wert, 2))
                             : typ == 4  ? qint64(zahl(wert, 4))
                             : typ == 16 ? qint64(qMin<quint64>(zahl(wert, 8), quint64(LLONG_MAX)))
                                         : -1;
            if (tag == 256)
                w = v;
            else if (tag == 257)
                h = v;
        }
        // A page without its size cannot be decoded at all.
        if (w >= 0 && h >= 0)
            k.groessen << seiten(quint64(w), quint64(h));
        ifd = zahl(start + qint64(n) * eintrag, versatz);
    }
}

// The sides from the information header; that header and the start of the
// picture data (at offset 10) within the file.
void bmp(const Bytes& b, Bildkopf& k)
{
    if (!b.hat(14, 4))
        return;
    if (!b.hat(14, qint64(b.le(14, 4))) || b.le(10, 4) > quint64(b.size()))
        k.beschaedigt = true;
    if (b.le(14, 4) == 12) { // OS/2: 16-bit sides
        if (b.hat(18, 4))
            k.groessen << seiten(b.le(18, 2), b.le(20, 2));
        return;
    }
    if (!b.hat(18, 8))
        return;
    // Signed: a negative height is a picture stored top down.
    const qint64 w = qint32(quint32(b.le(18, 4)));
    const qint64 h = qint32(quint32(b.le(22, 4)));
    k.groessen << seiten(quint64(qAbs(w)), quint64(qAbs(h)));
}

QString bildName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Das Bild ") : QStringLiteral("Das Bild „") + name + QStringLiteral("“ ");
}

Ergebnis unlesbar(const QString& name, const QString& warum)
{
    return Ergebnis::fehler(bildName(name) + QStringLiteral("kann nicht gelesen werden (") + warum +
                            QStringLiteral(")."));
}

Ergebnis zuGross(const QString& name, const QSize& s, const QString& warum)
{
    return Ergebnis::fehler(bildName(name) +
                            QStringLiteral("ist mit %1 × %2 Bildpunkten zu groß. ").arg(s.width()).arg(s.height()) +
                            warum);
}

QString grenze()
{
    return QStringLiteral("Es können Bilder bis zu %1 × %1 Bildpunkten gelesen werden.").arg(kBildseiteHoechstens);
}

// laengsteSeite > 0: scaled down while read to that longer side at most.
Ergebnis dekodiere(const QByteArray& bytes, const Bildkopf& kopf, const QString& name, QImage& bild,
                   int laengsteSeite = 0)
{
    // Qt's own limit for what the check cannot see: four bytes a point, in
    // whole megabytes rounded up.
    static const bool grenzeGesetzt = [] {
        constexpr qint64 kMiB = 1024 * 1024;
        QImageReader::setAllocationLimit(
            int((qint64(kBildseiteHoechstens) * kBildseiteHoechstens * 4 + kMiB - 1) / kMiB));
        return true;
    }();
    Q_UNUSED(grenzeGesetzt);
    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    // The decoder of the format checked, whatever another plug-in would claim.
    QImageReader r(&puffer, kopf.format);
    r.setAutoDetectImageFormat(false);
    r.setAutoTransform(true);
    // The size before turning, as the reader scales it.
    const QSize gespeichert = laengsteSeite > 0 ? r.size() : QSize();
    const double faktor =
        gespeichert.isEmpty()
            ? 1.0
            : std::min(1.0, double(laengsteSeite) / std::max(gespeichert.width(), gespeichert.height()));
    const QSize skaliert(std::max(1, int(std::lround(gespeichert.width() * faktor))),
                         std::max(1, int(std::lround(gespeichert.height() * faktor))));
    if (faktor < 1.0)
        r.setScaledSize(skaliert);
    ++g_dekodiert;
    QImage gelesen = r.read();
    g_zuletzt = quint64(quint32(gelesen.width())) << 32 | quint32(gelesen.height());
    if (gelesen.isNull())
        return unlesbar(name, QStringLiteral("die Bilddaten sind unvollständig oder beschädigt"));
    if (bildZuGross(gelesen.size()))
        return zuGross(name, gelesen.size(), grenze());
    if (faktor < 1.0) {
        // The decoders differ in what they make of the resolution when they
        // scale; the file's, scaled alike, keeps the size on paper.
        const QImage ohneAngabe(1, 1, QImage::Format_RGB32);
        QSize proMeter = kopf.punkteJeMeter.isEmpty() ? QSize(ohneAngabe.dotsPerMeterX(), ohneAngabe.dotsPerMeterY())
                                                      : kopf.punkteJeMeter;
        double fx = double(skaliert.width()) / gespeichert.width(),
               fy = double(skaliert.height()) / gespeichert.height();
        if (gelesen.size() != skaliert && gelesen.size() == skaliert.transposed()) { // turned a quarter
            proMeter.transpose();
            std::swap(fx, fy);
        }
        gelesen.setDotsPerMeterX(std::max(1, int(std::lround(proMeter.width() * fx))));
        gelesen.setDotsPerMeterY(std::max(1, int(std::lround(proMeter.height() * fy))));
    }
    bild = std::move(gelesen);
    return Ergebnis::Erledigt;
}
} // namespace

bool bildZuGross(const QSize& groesse)
{
    return groesse.width() > kBildseiteHoechstens || groesse.height() > kBildseiteHoechstens;
}

Bildkopf leseBildkopf(const QByteArray& bytes)
{
    const Bytes b(bytes);
    Bildkopf k;
    if (b.beginntMit("\x89PNG\r\n\x1a\n", 8)) {
        k.format = "png";
        png(b, k);
    } else if (b.beginntMit("\xFF\xD8\xFF", 3)) {
        k.format = "jpeg";
        jpeg(b, k);
    } else if (b.beginntMit("GIF87a", 6) || b.beginntMit("GIF89a", 6)) {
        k.format = "gif";
        gif(b, k);
    } else if (b.beginntMit("BM", 2)) {
        k.format = "bmp";
        bmp(b, k);
    } else if (b.beginntMit("II*\0", 4) || b.beginntMit("MM\0*", 4) || b.beginntMit("II+\0", 4) ||
               b.beginntMit("MM\0+", 4)) {
        k.format = "tiff";
        tiff(b, k);
    }
    return k;
}

Ergebnis pruefeBild(const QByteArray& bytes, const QString& name)
{
    const Bildkopf k = leseBildkopf(bytes);
    if (k.format.isEmpty())
        return unlesbar(name, QStringLiteral("es ist kein PNG-, JPEG-, GIF-, BMP- oder TIFF-Bild"));
    // Also a file in which a chunk, segment, block or offset states more bytes
    // than it holds: the decoders take buffers as large as stated.
    if (k.groessen.isEmpty() || k.beschaedigt)
        return unlesbar(name, QStringLiteral("die Datei ist unvollständig oder beschädigt"));
    for (const QSize& s : k.groessen)
        if (bildZuGross(s))
            return zuGross(name, s, grenze());
    for (const QSize& s : k.groessen)
        if (k.format == "png" && k.bitsJeWert > 8 &&
            (s.width() > kBildseite16BitHoechstens || s.height() > kBildseite16BitHoechstens))
            return zuGross(name, s,
                           QStringLiteral("Bilder mit 16 Bit je Farbwert können bis zu %1 × %1 Bildpunkten gelesen "
                                          "werden, mit 8 Bit je Farbwert (so gespeichert) bis zu %2 × %2.")
                               .arg(kBildseite16BitHoechstens)
                               .arg(kBildseiteHoechstens));
    const qint64 erlaubt = kBildpunkteOhneWeiteres + kBildpunkteJeByte * bytes.size();
    for (const QSize& s : k.groessen)
        if (qint64(s.width()) * s.height() > erlaubt)
            return zuGross(name, s,
                           QStringLiteral("Eine Datei von %1 Bytes kann nicht so viele Bildpunkte enthalten; sie "
                                          "ist wohl beschädigt.")
                               .arg(bytes.size()));
    if (k.format == "jpeg" && k.teile > kScansHoechstens)
        return unlesbar(name, QStringLiteral("es ist in %1 Durchgängen gespeichert, gelesen werden bis zu %2")
                                  .arg(k.teile)
                                  .arg(kScansHoechstens));
    if (k.teile > kTeileHoechstens)
        return unlesbar(name, QStringLiteral("es besteht aus mehr als %1 Einzelbildern").arg(kTeileHoechstens));
    return Ergebnis::Erledigt;
}

Ergebnis leseBilddatei(const QString& pfad, QByteArray& bytes)
{
    const QFileInfo info(pfad);
    const QString name = info.fileName();
    const QString zuGrosseDatei = QStringLiteral("die Datei ist größer als %1 MB").arg(kBilddateiHoechstens >> 20);
    if (info.size() > kBilddateiHoechstens)
        return unlesbar(name, zuGrosseDatei);
    // Read as every outside file is: a pipe, device or folder in its place is
    // named as no file that can be read, and never holds the program.
    QByteArray gelesen;
    if (const Ergebnis r = leseDatei(QFile::encodeName(pfad), name, gelesen, kBilddateiHoechstens + 1); !r.erledigt())
        return r.nichtsGefunden() ? unlesbar(name, QStringLiteral("die Datei fehlt")) : r;
    if (gelesen.size() > kBilddateiHoechstens)
        return unlesbar(name, zuGrosseDatei);
    bytes = std::move(gelesen);
    return Ergebnis::Erledigt;
}

Ergebnis leseBild(const QString& pfad, QImage& bild)
{
    const QFileInfo info(pfad);
    // Only a picture the system says is missing is none; one it cannot look
    // at is named by the read.
    if (fehlt(pfad) && !info.isSymLink())
        return Ergebnis::NichtsGefunden;
    QByteArray bytes;
    if (const Ergebnis r = leseBilddatei(pfad, bytes); !r.erledigt())
        return r;
    return leseBild(bytes, info.fileName(), bild);
}

Ergebnis leseBild(const QByteArray& bytes, const QString& name, QImage& bild)
{
    return leseBild(bytes, name, bild, 0);
}

Ergebnis leseBild(const QByteArray& bytes, const QString& name, QImage& bild, int laengsteSeite)
{
    if (const Ergebnis r = pruefeBild(bytes, name); r.fehlgeschlagen())
        return r;
    return dekodiere(bytes, leseBildkopf(bytes), name, bild, laengsteSeite);
}

Ergebnis leseBild(const QMimeData* daten, const QString& name, QImage& bild)
{
    if (!daten)
        return Ergebnis::NichtsGefunden;
    // Asking for the picture itself would have Qt decode these bytes unchecked.
    for (const QString& typ : daten->formats())
        if (typ.startsWith(QLatin1String("image/")))
            if (const QByteArray bytes = daten->data(typ); !bytes.isEmpty())
                return leseBild(bytes, name, bild);
    if (!daten->hasImage())
        return Ergebnis::NichtsGefunden;
    // A picture of this program's own, decoded already.
    QImage gegeben = qvariant_cast<QImage>(daten->imageData());
    if (gegeben.isNull())
        return unlesbar(name, QStringLiteral("die Bilddaten sind unvollständig oder beschädigt"));
    if (bildZuGross(gegeben.size()))
        return zuGross(name, gegeben.size(), grenze());
    bild = std::move(gegeben);
    return Ergebnis::Erledigt;
}

bool hatBild(const QMimeData* daten)
{
    if (!daten)
        return false;
    for (const QString& typ : daten->formats())
        if (typ.startsWith(QLatin1String("image/")))
            return true;
    return daten->hasImage();
}

quint64 dekodierteBilder()
{
    return g_dekodiert.load();
}

QSize zuletztDekodiert()
{
    const quint64 z = g_zuletzt.load();
    return QSize(int(z >> 32), int(z & 0xFFFFFFFFu));
}

} // namespace DateiverwaltungUa

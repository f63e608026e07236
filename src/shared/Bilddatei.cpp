#include "shared/Bilddatei.h"

#include "shared/FileHelpers.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QMimeData>
#include <QSet>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>

namespace DateiverwaltungUa {
namespace {
std::atomic<quint64> g_dekodiert{0};
// Width and height of the last picture decoded, in the upper and lower half,
// and the bytes its decoder held.
std::atomic<quint64> g_zuletzt{0};
std::atomic<qint64> g_gehalten{0};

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
    // Bit depth, colour type, compression, filter, interlace.
    if (b.hat(24, 5)) {
        k.bitsJeWert = b.at(24);
        k.farbtyp = b.at(25);
        k.zeilensprung = b.at(28) != 0;
    }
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

// The coefficients of a frame (its segment from the length on): each
// component's blocks, the MCUs padded as the decoder pads them.
qint64 koeffizienten(const Bytes& b, qint64 i, qint64 len)
{
    const int n = b.at(i + 7);
    if (len < 8 + 3 * qint64(n))
        return 0;
    int hMax = 1, vMax = 1;
    for (int c = 0; c < n; ++c) {
        hMax = std::max(hMax, b.at(i + 9 + 3 * c) >> 4);
        vMax = std::max(vMax, b.at(i + 9 + 3 * c) & 15);
    }
    const qint64 mcuX = (qint64(b.be(i + 5, 2)) + 8 * hMax - 1) / (8 * hMax);
    const qint64 mcuY = (qint64(b.be(i + 3, 2)) + 8 * vMax - 1) / (8 * vMax);
    qint64 bloecke = 0;
    for (int c = 0; c < n; ++c)
        bloecke += mcuX * std::max(1, b.at(i + 9 + 3 * c) >> 4) * mcuY * std::max(1, b.at(i + 9 + 3 * c) & 15);
    return bloecke * 64 * 2;
}

// The segments up to the end marker, the coded data after each scan passed
// over as the decoder does (up to the next marker that is no restart).
// The orientation an APP1 segment's EXIF data state (1 to 8; 0 for none):
// its first directory's orientation tag, within the segment. 5 to 8 turn
// the picture a quarter.
int exifAusrichtung(const Bytes& b, qint64 i, qint64 len)
{
    if (len < 14 || !b.hat(i, len) || std::memcmp(b.zeiger(i), "Exif\0\0", 6) != 0)
        return 0;
    const qint64 tiff = i + 6, ende = i + len;
    bool klein = false;
    if (std::memcmp(b.zeiger(tiff), "II", 2) == 0)
        klein = true;
    else if (std::memcmp(b.zeiger(tiff), "MM", 2) != 0)
        return 0;
    const qint64 ifd = tiff + qint64(b.zahl(tiff + 4, 4, klein));
    if (ifd < tiff || ifd + 2 > ende)
        return 0;
    const quint64 eintraege = b.zahl(ifd, 2, klein);
    for (quint64 n = 0; n < eintraege; ++n) {
        const qint64 e = ifd + 2 + qint64(n) * 12;
        if (e + 12 > ende)
            return 0;
        if (b.zahl(e, 2, klein) == 0x0112) {
            const quint64 wert = b.zahl(e + 8, 2, klein);
            return wert >= 1 && wert <= 8 ? int(wert) : 0;
        }
    }
    return 0;
}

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
        if (istSof(m) && len >= 7) {
            k.groessen << seiten(b.be(i + 5, 2), b.be(i + 3, 2));
            // Progressive: SOF2, 6, 10, 14.
            k.progressiv = k.progressiv || (m & 3) == 2;
            if (k.koeffizienten == 0 && len >= 8)
                k.koeffizienten = koeffizienten(b, i, len);
        }
        // The JFIF header: its density in dots per inch (1) or centimetre (2).
        if (m == 0xE0 && len >= 14 && std::memcmp(b.zeiger(i + 2), "JFIF\0", 5) == 0 && k.punkteJeMeter.isEmpty()) {
            const int einheit = b.at(i + 9);
            const quint64 x = b.be(i + 10, 2), y = b.be(i + 12, 2);
            if (x > 0 && y > 0 && (einheit == 1 || einheit == 2))
                k.punkteJeMeter = einheit == 1 ? QSize(int(100.0 * x / 2.54), int(100.0 * y / 2.54))
                                               : QSize(int(100 * x), int(100 * y));
        }
        if (m == 0xE1 && (!k.vierteldrehung || k.ausrichtung == 0)) {
            const int a = exifAusrichtung(b, i + 2, len - 2);
            k.vierteldrehung = k.vierteldrehung || a >= 5;
            if (k.ausrichtung == 0)
                k.ausrichtung = a;
        }
        i += len;
        if (m == 0xDA) {
            // A second scan: the decoder keeps the whole picture's coefficients.
            k.progressiv = k.progressiv || k.teile > 0;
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
            else if (tag == 258 && typ == 3 && k.teile == 1) {
                // Bits a sample: inline for up to two samples, else at an offset.
                const quint64 anzahl = zahl(at + 4, 4);
                const qint64 wo =
                    anzahl <= (gross ? 4u : 2u) ? wert : qint64(qMin<quint64>(zahl(wert, versatz), LLONG_MAX));
                if (b.hat(wo, 2))
                    k.bitsJeWert = int(zahl(wo, 2));
            }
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

// A decoder's tables, row buffers and the like, whatever the picture.
constexpr qint64 kDekodertabellen = qint64(1) << 20;

// The picture a decoder makes whole: a GIF's screen, or its first image's
// extent where Qt takes a screen for absurd; else the first size stated.
QSize ganzesBild(const Bildkopf& k)
{
    const QSize erste = k.groessen.value(0);
    return k.format == "gif" ? erste.expandedTo(k.groessen.value(1)) : erste;
}

qint64 flaeche(const QSize& s)
{
    return qint64(std::max(s.width(), 0)) * std::max(s.height(), 0);
}

// The size a picture of this size is read at for laengsteSeite (0: whole):
// scaled down in its proportions, never enlarged.
QSize zielgroesse(const QSize& gespeichert, int laengsteSeite)
{
    const int laengste = std::max(gespeichert.width(), gespeichert.height());
    // A picture without points is no picture: its decoder refuses it.
    if (laengsteSeite <= 0 || laengste <= laengsteSeite || gespeichert.isEmpty())
        return gespeichert;
    const double faktor = double(laengsteSeite) / laengste;
    return QSize(std::max(1, int(std::lround(gespeichert.width() * faktor))),
                 std::max(1, int(std::lround(gespeichert.height() * faktor))));
}

// Whether the decoder scales while it reads, holding little more than the
// size asked for: libjpeg by eighths (a progressive JPEG's coefficients
// aside), and Qt's PNG reader for a non-interlaced PNG of 8 bits a value that
// it decodes to 32 bits a point (colour, with or without alpha). Every other
// one is decoded whole and scaled after.
bool skaliertBeimLesen(const Bildkopf& k)
{
    if (k.format == "jpeg")
        return true;
    return k.format == "png" && k.bitsJeWert == 8 && !k.zeilensprung && (k.farbtyp == 2 || k.farbtyp == 6);
}

// The bytes a point of the image a decoder makes whole: Qt decodes 16-bit
// values to 64 bits a point and floating-point TIFF samples to 128.
int bytesJePunkt(const Bildkopf& k)
{
    if ((k.format == "png" || k.format == "tiff") && k.bitsJeWert > 8)
        return k.format == "tiff" && k.bitsJeWert > 16 ? 16 : 8;
    return 4;
}

// What our scaling of a picture decoded whole takes: Qt's smooth scaling
// converts every format but these whole first, so others are first brought
// to twice the size asked for, point by point, in their own format.
bool direktSkalierbar(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_RGBX64 ||
           f == QImage::Format_RGBA64_Premultiplied;
}

QSize zwischengroesse(const QSize& ganz, const QSize& ziel)
{
    return QSize(std::min(ganz.width(), 2 * ziel.width()), std::min(ganz.height(), 2 * ziel.height()));
}

QImage verkleinert(QImage bild, const QSize& ziel)
{
    if (bild.size() == ziel)
        return bild;
    if (!direktSkalierbar(bild.format())) {
        const QSize zwischen = zwischengroesse(bild.size(), ziel);
        if (zwischen != bild.size())
            bild = bild.scaled(zwischen, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return bild.scaled(ziel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Turned as the file says (EXIF), after scaling: on the smaller picture.
QImage gedreht(QImage bild, QImageIOHandler::Transformations t)
{
    if (t == QImageIOHandler::TransformationNone)
        return bild;
    if (t == QImageIOHandler::TransformationRotate270)
        return bild.transformed(QTransform().rotate(270));
    if (t & (QImageIOHandler::TransformationMirror | QImageIOHandler::TransformationFlip))
        bild = std::move(bild).mirrored(t & QImageIOHandler::TransformationMirror,
                                        t & QImageIOHandler::TransformationFlip);
    if (t & QImageIOHandler::TransformationRotate90)
        bild = bild.transformed(QTransform().rotate(90));
    return bild;
}

// How a picture is stored that makes its decoder hold it whole, for the
// message.
QString ganzGespeichert(const Bildkopf& k)
{
    if (k.format == "png") {
        if (k.zeilensprung)
            return QStringLiteral("im Zeilensprungverfahren (interlaced)");
        if (k.bitsJeWert > 8)
            return QStringLiteral("mit 16 Bit je Farbwert");
        return QStringLiteral("mit Farbtabelle oder in Graustufen");
    }
    if (k.format == "jpeg")
        return QStringLiteral("progressiv (in mehreren Durchgängen)");
    return QStringLiteral("als ") + QString::fromLatin1(k.format).toUpper() + QStringLiteral("-Bild");
}

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + (qint64(1) << 20) - 1) >> 20);
}

// The PNG's chunks the picture needs: the critical ones and those that say
// how its colours and points are meant. Text (tEXt, zTXt, iTXt), time,
// colour profiles (iCCP) and every other chunk are left out: the decoder
// inflates compressed ones whole (a zTXt of a few kilobytes can hold a
// gigabyte) and keeps text of any length.
bool bildteil(const Bytes& b, qint64 i)
{
    static constexpr char kBehalten[][5] = {"tRNS", "gAMA", "cHRM", "sRGB", "sBIT", "bKGD", "pHYs", "eXIf"};
    if (!(b.at(i + 4) & 0x20)) // upper case: critical
        return true;
    for (const char* art : kBehalten)
        if (std::memcmp(b.zeiger(i + 4), art, 4) == 0)
            return true;
    return false;
}

// The PNG as its decoder gets it: the same bytes when it has no other chunks.
QByteArray nurBildteile(const QByteArray& png)
{
    const Bytes b(png);
    QByteArray teile;
    bool weggelassen = false;
    for (qint64 i = 8; b.hat(i, 12) && b.hat(i, 12 + qint64(b.be(i, 4)));) {
        const qint64 len = 12 + qint64(b.be(i, 4));
        if (!bildteil(b, i) && !weggelassen) {
            teile = png.left(i); // all before it is kept
            weggelassen = true;
        } else if (bildteil(b, i) && weggelassen) {
            teile.append(png.constData() + i, len);
        }
        const bool ende = b.be(i + 4, 4) == 0x49454E44u; // "IEND"
        i += len;
        if (ende)
            break;
    }
    return weggelassen ? teile : png;
}

// laengsteSeite > 0: scaled down to that longer side at most.
Ergebnis dekodiere(const QByteArray& bytes, const Bildkopf& kopf, const QString& name, QImage& bild,
                   int laengsteSeite = 0)
{
    // Qt's own limit for what the check cannot see, in whole megabytes.
    static const bool grenzeGesetzt = [] {
        QImageReader::setAllocationLimit(int(kDekodierspeicherHoechstens >> 20));
        return true;
    }();
    Q_UNUSED(grenzeGesetzt);
    QBuffer puffer;
    puffer.setData(kopf.format == "png" ? nurBildteile(bytes) : bytes);
    puffer.open(QIODevice::ReadOnly);
    // The decoder of the format checked, whatever another plug-in would claim.
    QImageReader r(&puffer, kopf.format);
    r.setAutoDetectImageFormat(false);
    // Turned by us, after scaling.
    r.setAutoTransform(false);
    // The size before turning: as the file states it where the decoder
    // scales while reading, else as decoded.
    const QSize angegeben = ganzesBild(kopf);
    const bool beimLesen = skaliertBeimLesen(kopf) && zielgroesse(angegeben, laengsteSeite) != angegeben;
    if (beimLesen)
        r.setScaledSize(zielgroesse(angegeben, laengsteSeite));
    ++g_dekodiert;
    QImage gelesen = r.read();
    g_zuletzt = quint64(quint32(gelesen.width())) << 32 | quint32(gelesen.height());
    g_gehalten = gelesen.sizeInBytes() + (kopf.format == "jpeg" && kopf.progressiv ? kopf.koeffizienten : 0);
    if (gelesen.isNull())
        return unlesbar(name, QStringLiteral("die Bilddaten sind unvollständig oder beschädigt"));
    if (bildZuGross(gelesen.size()))
        return zuGross(name, gelesen.size(), grenze());
    const QSize gespeichert = beimLesen ? angegeben : gelesen.size();
    const QSize ziel = zielgroesse(gespeichert, laengsteSeite);
    const bool kleiner = ziel != gespeichert;
    if (ziel != gelesen.size())
        gelesen = verkleinert(std::move(gelesen), ziel);
    const QImageIOHandler::Transformations drehung = r.transformation();
    gelesen = gedreht(std::move(gelesen), drehung);
    if (kleiner) {
        // The decoders differ in what they make of the resolution when they
        // scale; the file's, scaled alike, keeps the size on paper.
        const QImage ohneAngabe(1, 1, QImage::Format_RGB32);
        QSize proMeter = kopf.punkteJeMeter.isEmpty() ? QSize(ohneAngabe.dotsPerMeterX(), ohneAngabe.dotsPerMeterY())
                                                      : kopf.punkteJeMeter;
        double fx = double(ziel.width()) / gespeichert.width(), fy = double(ziel.height()) / gespeichert.height();
        if (drehung & QImageIOHandler::TransformationRotate90) { // turned a quarter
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

namespace {
// The pictures a decoder holds, and our scaling and turning of them.
qint64 bildspeicher(const Bildkopf& k, int laengsteSeite)
{
    const QSize ganz = ganzesBild(k);
    const QSize ziel = zielgroesse(ganz, laengsteSeite);
    const qint64 koeff = k.format == "jpeg" && k.progressiv ? k.koeffizienten : 0;
    if (ziel != ganz && skaliertBeimLesen(k)) {
        if (k.format == "png") // the scaled picture and the rows it is summed from
            return flaeche(ziel) * 4 + qint64(ganz.width()) * 32;
        // libjpeg decodes at the next eighth above the size asked for, which
        // Qt then scales down.
        const double f = std::min(double(ganz.width()) / ziel.width(), double(ganz.height()) / ziel.height());
        const int achtel = std::clamp(int(std::ceil(8 / f)), 1, 8);
        const QSize dekodiert(int((qint64(ganz.width()) * achtel + 7) / 8),
                              int((qint64(ganz.height()) * achtel + 7) / 8));
        return flaeche(dekodiert) * 4 + flaeche(ziel) * 4 + koeff;
    }
    const int bpp = bytesJePunkt(k);
    // A GIF's decoder keeps a second picture for the next image, TIFF's
    // library its strips or tiles.
    qint64 n = flaeche(ganz) * bpp * (k.format == "gif" || k.format == "tiff" ? 2 : 1) + koeff;
    if (ziel != ganz) {
        // Brought nearer point by point, converted for smooth scaling, scaled.
        const QSize zwischen = zwischengroesse(ganz, ziel);
        n += flaeche(zwischen) * bpp * (zwischen == ganz ? 1 : 2) + flaeche(ziel) * bpp;
    } else
        n += flaeche(ganz) * bpp; // turned as the file says: a copy
    return n;
}
} // namespace

qint64 dekodierspeicher(const Bildkopf& k, int laengsteSeite)
{
    return k.groessen.isEmpty() ? 0 : kDekodertabellen + bildspeicher(k, laengsteSeite);
}

Ergebnis pruefeBild(const QByteArray& bytes, const QString& name, int laengsteSeite)
{
    const Bildkopf k = leseBildkopf(bytes);
    if (k.format.isEmpty())
        return unlesbar(name, QStringLiteral("es ist kein PNG-, JPEG-, GIF-, BMP- oder TIFF-Bild"));
    // Also a file in which a chunk, segment, block or offset states more bytes
    // than it holds: the decoders take buffers as large as stated.
    if (k.groessen.isEmpty() || k.beschaedigt)
        return unlesbar(name, QStringLiteral("die Datei ist unvollständig oder beschädigt"));
    // A picture stating no points (0 × 0) decodes to nothing: named before, as
    // its decoding would name it, rather than taken as an invisible dot.
    if (ganzesBild(k).isEmpty())
        return unlesbar(name, QStringLiteral("die Bilddaten sind unvollständig oder beschädigt"));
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
    if (const qint64 speicher = dekodierspeicher(k, laengsteSeite); speicher > kDekodierspeicherHoechstens) {
        const QSize ganz = ganzesBild(k);
        QString warum = QStringLiteral("Ganz gelesen bräuchte es ");
        if (zielgroesse(ganz, laengsteSeite) != ganz)
            warum = !skaliertBeimLesen(k) || (k.format == "jpeg" && k.progressiv)
                        ? QStringLiteral("Es ist ") + ganzGespeichert(k) +
                              QStringLiteral(" gespeichert und wird daher ganz gelesen; dafür bräuchte es ")
                        : QStringLiteral("Auch verkleinert gelesen bräuchte es ");
        return zuGross(name, ganz,
                       warum + QStringLiteral("%1 MB Speicher, ein Bild darf beim Lesen bis zu %2 MB brauchen.")
                                   .arg(megabytes(speicher), megabytes(kDekodierspeicherHoechstens)));
    }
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

Ergebnis leseBild(const QString& pfad, QImage& bild, int laengsteSeite)
{
    const QFileInfo info(pfad);
    // Only a picture the system says is missing is none; one it cannot look
    // at is named by the read.
    if (fehlt(pfad) && !info.isSymLink())
        return Ergebnis::NichtsGefunden;
    QByteArray bytes;
    if (const Ergebnis r = leseBilddatei(pfad, bytes); !r.erledigt())
        return r;
    return leseBild(bytes, info.fileName(), bild, laengsteSeite);
}

Ergebnis leseBild(const QByteArray& bytes, const QString& name, QImage& bild)
{
    return leseBild(bytes, name, bild, 0);
}

Ergebnis leseBild(const QByteArray& bytes, const QString& name, QImage& bild, int laengsteSeite)
{
    if (const Ergebnis r = pruefeBild(bytes, name, laengsteSeite); r.fehlgeschlagen())
        return r;
    return dekodiere(bytes, leseBildkopf(bytes), name, bild, laengsteSeite);
}

Ergebnis leseBild(const QMimeData* daten, const QString& name, QImage& bild, int laengsteSeite)
{
    if (!daten)
        return Ergebnis::NichtsGefunden;
    // Asking for the picture itself would have Qt decode these bytes unchecked.
    for (const QString& typ : daten->formats())
        if (typ.startsWith(QLatin1String("image/")))
            if (const QByteArray bytes = daten->data(typ); !bytes.isEmpty())
                return leseBild(bytes, name, bild, laengsteSeite);
    if (!daten->hasImage())
        return Ergebnis::NichtsGefunden;
    // A picture of this program's own, decoded already.
    QImage gegeben = qvariant_cast<QImage>(daten->imageData());
    if (gegeben.isNull())
        return unlesbar(name, QStringLiteral("die Bilddaten sind unvollständig oder beschädigt"));
    if (bildZuGross(gegeben.size()))
        return zuGross(name, gegeben.size(), grenze());
    if (const QSize ziel = zielgroesse(gegeben.size(), laengsteSeite); ziel != gegeben.size())
        gegeben = verkleinert(std::move(gegeben), ziel);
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

qint64 zuletztGehalten()
{
    return g_gehalten.load();
}

} // namespace DateiverwaltungUa

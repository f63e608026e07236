#pragma once
#include <QByteArray>
#include <QList>
#include <QSize>

// A PNG of a few dozen bytes whose header states w × h picture points: the
// signature, the header chunk, an empty data chunk and the end chunk. A
// reader that decodes before it checks the size would take w × h × 4 bytes.
// zeilensprung: stated as interlaced (Adam7).
QByteArray pngNurKopf(quint32 w, quint32 h, quint8 bits = 8, bool zeilensprung = false);
// A real PNG of w × h points of noise (from the seed): it packs hardly at
// all, about four bytes a point, as a photo's JPEG does not.
QByteArray pngRauschen(int w, int h, quint32 saat);
// A real RGB PNG of w × h points in one colour, stored interlaced (Adam7).
QByteArray pngZeilensprung(int w, int h);
// The PNG with chunks after its header that a decoder would inflate or keep:
// `texte` zTXt chunks of `entpackt` bytes each once inflated, a tEXt, an
// iTXt, a tIME and an iCCP chunk.
QByteArray pngMitBeiwerk(const QByteArray& png, int texte, qsizetype entpackt);
// The picture (PNG or JPEG) made at least `bytes` long by a chunk or comment
// of zeros after its header: a file that size may state that many more points.
QByteArray aufgefuellt(const QByteArray& bild, qsizetype bytes);
// A GIF of a few dozen bytes whose screen and one image state w × h picture
// points (w, h < 65536), with a colour table and empty picture data.
QByteArray gifNurKopf(quint16 w, quint16 h);
// The same with a screen of its own and images placed at left, top.
struct GifBildteil {
    quint16 links, oben, w, h;
    int eigeneFarben = 0; // a colour table of its own with this many entries (2 to 256, a power of two), black
};
QByteArray gifNurKopf(quint16 w, quint16 h, const QList<GifBildteil>& bilder);
// A JPEG of its markers alone: a frame header stating w × h, then that many
// scans with one byte of data each. komponenten: 1 grey, 3 colour, 4 CMYK,
// each at full resolution; progressiv: a progressive frame (SOF2).
QByteArray jpegNurKopf(quint16 w, quint16 h, int scans = 1, int komponenten = 1, bool progressiv = false);
// A BMP of its headers alone (a negative height: stored top down).
QByteArray bmpNurKopf(qint32 w, qint32 h);
// A TIFF (little-endian) of one directory per page, each stating its size.
QByteArray tiffNurKopf(const QList<QSize>& seiten);
// A 300 × 200 palette PNG of 295 bytes whose last text chunk states a length
// of 0x7A000025 bytes: a decoder would take a 2 GB buffer for it.
QByteArray pngUeberlangerTextblock();
// The JPEG with an EXIF segment whose orientation is given (6: taken upright),
// in big-endian ("MM") or, as most phones write it, little-endian ("II") order.
QByteArray mitDrehung(const QByteArray& jpeg, quint16 orientierung, bool intel = false);

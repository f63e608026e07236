#include "support/Riesenbild.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <algorithm>

namespace {
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray gross(quint32 n)
{
    QByteArray b(4, '\0');
    qToBigEndian(n, b.data());
    return b;
}

QByteArray klein16(quint16 n)
{
    QByteArray b(2, '\0');
    qToLittleEndian(n, b.data());
    return b;
}

QByteArray klein32(quint32 n)
{
    QByteArray b(4, '\0');
    qToLittleEndian(n, b.data());
    return b;
}

QByteArray chunk(const char* art, const QByteArray& daten)
{
    const QByteArray typUndDaten = QByteArray(art) + daten;
    return gross(quint32(daten.size())) + typUndDaten + gross(crc32(typUndDaten));
}

// The zlib stream of the bytes (qCompress puts their length before it).
QByteArray zlib(const QByteArray& bytes)
{
    return qCompress(bytes, 9).mid(4);
}
} // namespace

QByteArray pngNurKopf(quint32 w, quint32 h, quint8 bits, bool zeilensprung)
{
    // RGB of bits a value, deflate, no filter method, interlaced or not.
    const QByteArray ihdr = gross(w) + gross(h) + QByteArray(1, char(bits)) + QByteArray("\x02\x00\x00", 3) +
                            QByteArray(1, zeilensprung ? '\x01' : '\x00');
    // An empty data chunk: readers look for one before they tell the size.
    return QByteArray("\x89PNG\r\n\x1a\n") + chunk("IHDR", ihdr) + chunk("IDAT", QByteArray()) +
           chunk("IEND", QByteArray());
}

QByteArray pngZeilensprung(int w, int h)
{
    // The seven passes: first column and row, steps across and down. Each
    // pass's rows begin with their filter byte (none); an empty pass has none.
    static constexpr int kDurchgaenge[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    QByteArray roh;
    for (const auto& d : kDurchgaenge) {
        const int breite = w > d[0] ? (w - d[0] + d[2] - 1) / d[2] : 0;
        const int hoehe = h > d[1] ? (h - d[1] + d[3] - 1) / d[3] : 0;
        if (breite == 0 || hoehe == 0)
            continue;
        QByteArray zeile(1, '\0');
        for (int x = 0; x < breite; ++x)
            zeile += QByteArray("\x20\x60\xC0", 3);
        roh += zeile.repeated(hoehe);
    }
    const QByteArray ihdr = gross(quint32(w)) + gross(quint32(h)) + QByteArray("\x08\x02\x00\x00\x01", 5);
    return QByteArray("\x89PNG\r\n\x1a\n") + chunk("IHDR", ihdr) + chunk("IDAT", zlib(roh)) +
           chunk("IEND", QByteArray());
}

QByteArray pngMitBeiwerk(const QByteArray& png, int texte, qsizetype entpackt)
{
    // After the signature and the header chunk (8 + 25 bytes).
    QByteArray beiwerk;
    const QByteArray gepackt = zlib(QByteArray(entpackt, 'a'));
    for (int i = 0; i < texte; ++i)
        beiwerk += chunk("zTXt", QByteArray("Comment\0\0", 9) + gepackt);
    beiwerk += chunk("tEXt", QByteArray("Author\0Kalvestra", 16));
    beiwerk += chunk("iTXt", QByteArray("Title\0\0\0\0\0Bild", 15));
    beiwerk += chunk("tIME", QByteArray("\x07\xEA\x0C\x0E\x08\x00\x00", 7));
    beiwerk += chunk("iCCP", QByteArray("Profil\0\0", 8) + gepackt);
    return png.left(33) + beiwerk + png.mid(33);
}

QByteArray aufgefuellt(const QByteArray& bild, qsizetype bytes)
{
    if (bild.startsWith("\x89PNG")) // a private chunk after the header
        return bild.left(33) + chunk("kaLv", QByteArray(std::max<qsizetype>(bytes - bild.size(), 0), '\0')) +
               bild.mid(33);
    // JPEG: comments after the start marker, each up to 65533 bytes.
    QByteArray kommentare;
    for (qsizetype fehlt = bytes - bild.size(); fehlt > 0; fehlt -= 65537) {
        const quint16 n = quint16(std::min<qsizetype>(fehlt, 65533));
        QByteArray laenge(2, '\0');
        qToBigEndian(quint16(n + 2), laenge.data());
        kommentare += QByteArray("\xFF\xFE", 2) + laenge + QByteArray(n, '\0');
    }
    return bild.left(2) + kommentare + bild.mid(2);
}

QByteArray gifNurKopf(quint16 w, quint16 h)
{
    return gifNurKopf(w, h, {{0, 0, w, h}});
}

QByteArray gifNurKopf(quint16 w, quint16 h, const QList<GifBildteil>& bilder)
{
    // Screen with a global table of two colours; each image (with its own
    // table when asked) with LZW code size 2 and no data blocks; the end.
    QByteArray gif = QByteArray("GIF89a") + klein16(w) + klein16(h) + QByteArray("\x80\x00\x00", 3) +
                     QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
    for (const GifBildteil& b : bilder) {
        gif += QByteArray("\x2C", 1) + klein16(b.links) + klein16(b.oben) + klein16(b.w) + klein16(b.h);
        int bits = 0;
        while ((2 << bits) < b.eigeneFarben)
            ++bits;
        if (b.eigeneFarben > 0)
            gif += QByteArray(1, char(0x80 | bits)) + QByteArray(3 * (2 << bits), '\0');
        else
            gif += QByteArray(1, '\0');
        gif += QByteArray("\x02\x00", 2);
    }
    return gif + QByteArray("\x3B", 1);
}

QByteArray jpegNurKopf(quint16 w, quint16 h, int scans, int komponenten, bool progressiv)
{
    const auto gross16 = [](quint16 n) {
        QByteArray b(2, '\0');
        qToBigEndian(n, b.data());
        return b;
    };
    // Start; frame header: 8 bits, height, width, the components (each
    // sampled 1 × 1, table 0); each scan: its header and one byte of coded
    // data; the end.
    QByteArray jpeg = QByteArray("\xFF\xD8", 2) + QByteArray(progressiv ? "\xFF\xC2" : "\xFF\xC0", 2) +
                      gross16(quint16(8 + 3 * komponenten)) + QByteArray("\x08", 1) + gross16(h) + gross16(w) +
                      QByteArray(1, char(komponenten));
    for (int c = 1; c <= komponenten; ++c)
        jpeg += QByteArray(1, char(c)) + QByteArray("\x11\x00", 2);
    for (int i = 0; i < scans; ++i)
        jpeg += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x55", 11);
    return jpeg + QByteArray("\xFF\xD9", 2);
}

QByteArray bmpNurKopf(qint32 w, qint32 h)
{
    QByteArray kopf(40, '\0');
    qToLittleEndian(quint32(40), kopf.data());
    qToLittleEndian(w, kopf.data() + 4);
    qToLittleEndian(h, kopf.data() + 8);
    qToLittleEndian(quint16(1), kopf.data() + 12);  // planes
    qToLittleEndian(quint16(24), kopf.data() + 14); // bits a point
    QByteArray datei("BM", 2);
    datei += klein32(quint32(14 + kopf.size())) + QByteArray(4, '\0') + klein32(quint32(14 + kopf.size()));
    return datei + kopf;
}

QByteArray tiffNurKopf(const QList<QSize>& seiten)
{
    // Header, then per page: two entries (width, length) and the next
    // directory's offset.
    QByteArray tiff = QByteArray("II*\0", 4) + klein32(8);
    for (qsizetype i = 0; i < seiten.size(); ++i) {
        const quint32 naechste = i + 1 < seiten.size() ? quint32(tiff.size() + 2 + 2 * 12 + 4) : 0;
        tiff += klein16(2);
        tiff += klein16(256) + klein16(4) + klein32(1) + klein32(quint32(seiten[i].width()));
        tiff += klein16(257) + klein16(4) + klein32(1) + klein32(quint32(seiten[i].height()));
        tiff += klein32(naechste);
    }
    return tiff;
}

QByteArray pngUeberlangerTextblock()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAASwAAADIAQMAAABoEU4WAAAABGdBTUEAALGPC/"
                                  "xhBQAAACBjSFJNAAB6JgAAgIQAAPoAAACA6AAAdTAAAOpgAAA6"
                                  "mAAAF3CculE8AAAABlBMVEX/AAD///9BHTQRAAAAAWJLR0QB/"
                                  "wIt3gAAAAd0SU1FB+oMDgE1KiZsaSEAAAAeSURBVFjD7cExAQAAAMKg9U9tB2+g"
                                  "AAAAAAAAAOA3HngAARco3ZkAAAAldEVYdGRhdGU6Y3JlYXRlADIwMjYtMTItMTRUMDE6NTM6NDIrMDA6MDBo"
                                  "ClcWegAAJXRFWHRkYXRlOm1vZGlm"
                                  "eQAyMDI2LTEyLTE0VDAxOjUzOjQyKzAwOjAwGVfvqgAAAABJRU5ErkJggg==");
}

QByteArray pngRauschen(int w, int h, quint32 saat)
{
    QImage rauschen(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rauschen.setPixel(x, y, (saat = saat * 1103515245u + 12345u) >> 8);
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    rauschen.save(&puffer, "PNG");
    return png;
}

QByteArray mitDrehung(const QByteArray& jpeg, quint16 orientierung, bool intel)
{
    QByteArray exif = intel ? QByteArray("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24)
                            : QByteArray("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 24);
    exif += char(intel ? orientierung & 0xFF : orientierung >> 8);
    exif += char(intel ? orientierung >> 8 : orientierung & 0xFF);
    exif += QByteArray(6, '\0'); // the rest of the value, no next directory
    const int laenge = int(exif.size()) + 2;
    return jpeg.left(2) + "\xFF\xE1" + char(laenge >> 8) + char(laenge & 0xFF) + exif + jpeg.mid(2);
}

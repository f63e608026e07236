#include "support/Riesenbild.h"

#include <QtEndian>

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

QByteArray chunk(const char* art, const QByteArray& daten)
{
    const QByteArray typUndDaten = QByteArray(art) + daten;
    return gross(quint32(daten.size())) + typUndDaten + gross(crc32(typUndDaten));
}
} // namespace

QByteArray pngNurKopf(quint32 w, quint32 h)
{
    // 8 bits, RGB, deflate, no filter method, no interlace.
    const QByteArray ihdr = gross(w) + gross(h) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // An empty data chunk: readers look for one before they tell the size.
    return QByteArray("\x89PNG\r\n\x1a\n") + chunk("IHDR", ihdr) + chunk("IDAT", QByteArray()) +
           chunk("IEND", QByteArray());
}

QByteArray gifNurKopf(quint16 w, quint16 h)
{
    const auto klein = [](quint16 n) {
        QByteArray b(2, '\0');
        qToLittleEndian(n, b.data());
        return b;
    };
    // Screen with a global table of two colours; one image over all of it; LZW
    // code size 2, no data blocks; the end.
    return QByteArray("GIF89a") + klein(w) + klein(h) + QByteArray("\x80\x00\x00", 3) +
           QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6) + QByteArray("\x2C\x00\x00\x00\x00", 5) + klein(w) + klein(h) +
           QByteArray("\x00\x02\x00\x3B", 4);
}

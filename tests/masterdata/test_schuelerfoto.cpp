// A pupil's photo is shown 96 points on its longer side: it is read at that
// size, never decoded whole where its decoder can scale while reading.
#include "support/Riesenbild.h"

#include "masterdata/SchuelerBild.h"
#include "shared/Bilddatei.h"

#include <QBuffer>
#include <QImageWriter>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {
QByteArray foto(const char* format)
{
    QImage b(3000, 2000, QImage::Format_RGB32);
    b.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&puffer, format).write(b));
    return bytes;
}
} // namespace

TEST(SchuelerFoto, APhotoIsReadAtTheSizeShown)
{
    for (const char* format : {"png", "jpeg"}) {
        SCOPED_TRACE(format);
        QImage daumen;
        ASSERT_TRUE(SchuelerBild::ausBytes(foto(format), QStringLiteral("foto"), daumen).erledigt());
        EXPECT_EQ(daumen.size(), QSize(96, 64));
        EXPECT_EQ(DateiverwaltungUa::zuletztDekodiert(), QSize(96, 64));
        EXPECT_LE(DateiverwaltungUa::zuletztGehalten(), 96 * 64 * 4);

        // Dropped as another program's picture data, alike.
        QMimeData daten;
        daten.setData(QStringLiteral("image/") + QLatin1String(format), foto(format));
        ASSERT_TRUE(SchuelerBild::ausDaten(&daten, daumen).erledigt());
        EXPECT_EQ(daumen.size(), QSize(96, 64));
        EXPECT_EQ(DateiverwaltungUa::zuletztDekodiert(), QSize(96, 64));
    }

    // A progressive JPEG of 8000 × 8000 points would hold its whole picture:
    // refused, named, and the well keeps nothing of it.
    QImage daumen(5, 5, QImage::Format_RGB32);
    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    const Ergebnis r = SchuelerBild::ausBytes(aufgefuellt(jpegNurKopf(8000, 8000, 10, 3, true), 40000),
                                              QStringLiteral("gross.jpg"), daumen);
    EXPECT_TRUE(r.grund().startsWith(QStringLiteral("Das Bild „gross.jpg“ ist mit 8000 × 8000 Bildpunkten zu groß. Es "
                                                    "ist progressiv")))
        << r.grund().toStdString();
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher);
    EXPECT_TRUE(daumen.isNull());
}

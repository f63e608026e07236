// What a picture costs is what its decoder really takes: a PNG's decoder gets
// only the chunks that make the picture, a picture read for a small place is
// scaled while it is read where the decoder can, and one its decoder would
// hold whole beyond the limit is refused, named, before it is decoded.
#include "support/Riesenbild.h"

#include "shared/Bilddatei.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

using namespace DateiverwaltungUa;

namespace {
QByteArray geschrieben(const QImage& bild, const char* format, bool progressiv = false)
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter w(&puffer, format);
    w.setProgressiveScanWrite(progressiv);
    EXPECT_TRUE(w.write(bild)) << format;
    return bytes;
}

QImage farbig(int w, int h)
{
    QImage b(w, h, QImage::Format_RGB32);
    b.fill(QColor(0x20, 0x60, 0xC0));
    return b;
}

QByteArray klein(quint32 v, int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char((v >> (8 * i)) & 0xFF);
    return b;
}

// A TIFF of one page stating its size and its bits a sample, with `bytes` of
// zeros after: a file that size may state that many points.
QByteArray tiffKopf(quint32 w, quint32 h, quint16 bits, int bytes)
{
    QByteArray tiff = QByteArray("II*\0", 4) + klein(8, 4) + klein(3, 2);
    for (const auto& [tag, wert] : {std::pair{256u, w}, {257u, h}})
        tiff += klein(tag, 2) + klein(4, 2) + klein(1, 4) + klein(wert, 4);
    tiff += klein(258, 2) + klein(3, 2) + klein(1, 4) + klein(bits, 2) + klein(0, 2);
    return tiff + klein(0, 4) + QByteArray(bytes, '\0');
}

// A GIF of its headers with a comment of `bytes` zeros before its image.
QByteArray gifKopf(quint16 w, quint16 h, int bytes)
{
    const QByteArray gif = gifNurKopf(w, h);
    QByteArray kommentar("\x21\xFE", 2);
    for (; bytes > 0; bytes -= 255)
        kommentar += char(255) + QByteArray(255, '\0');
    return gif.left(13 + 6) + kommentar + '\0' + gif.mid(13 + 6);
}
} // namespace

// Text, time and profile chunks (a zTXt of a few kilobytes can hold a
// gigabyte, which the decoder inflates) are left out; what makes the picture,
// its transparency and resolution included, is kept.
TEST(Bildspeicher, APngsDecoderGetsOnlyTheChunksOfThePicture)
{
    const QByteArray png = pngMitBeiwerk(geschrieben(farbig(30, 20), "png"), 3, 1 << 20);
    ASSERT_FALSE(QImage::fromData(png, "png").textKeys().isEmpty()) << "the decoder would take the text";
    QImage gelesen;
    ASSERT_TRUE(leseBild(png, "text.png", gelesen).erledigt());
    EXPECT_EQ(gelesen.size(), QSize(30, 20));
    EXPECT_EQ(gelesen.pixel(5, 5), qRgb(0x20, 0x60, 0xC0));
    EXPECT_TRUE(gelesen.textKeys().isEmpty()) << gelesen.textKeys().join(',').toStdString();

    // A palette with a transparent entry (tRNS) and a resolution (pHYs).
    QImage palette(4, 4, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 0)});
    palette.fill(0);
    palette.setPixel(1, 1, 1);
    palette.setDotsPerMeterX(11811);
    palette.setDotsPerMeterY(11811);
    ASSERT_TRUE(leseBild(pngMitBeiwerk(geschrieben(palette, "png"), 1, 100), "klar.png", gelesen).erledigt());
    EXPECT_EQ(qAlpha(gelesen.pixel(0, 0)), 0);
    EXPECT_EQ(gelesen.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(gelesen.dotsPerMeterX(), 11811);
}

// Read for a small place, a plain PNG and a JPEG are scaled while they are
// read; an interlaced PNG, a palette and a progressive JPEG's scans are held
// whole, and the seam says so. What the check reckons is never less.
TEST(Bildspeicher, TheSeamShowsWhatTheDecoderHeldForASmallPlace)
{
    QImage palette = farbig(2000, 1500).convertToFormat(QImage::Format_Indexed8);
    const struct {
        const char* name;
        QByteArray bytes;
        QSize dekodiert;
        qint64 gehaltenMindestens, gehaltenHoechstens;
    } faelle[] = {
        {"flach.png", geschrieben(farbig(2000, 1500), "png"), {100, 75}, 0, 100 * 75 * 4},
        {"flach.jpg", geschrieben(farbig(2000, 1500), "jpeg"), {100, 75}, 0, 100 * 75 * 4},
        {"zeilensprung.png", pngZeilensprung(2000, 1500), {2000, 1500}, 2000 * 1500 * 4, 2000 * 1500 * 4},
        {"palette.png", geschrieben(palette, "png"), {2000, 1500}, 2000 * 1500, 2000 * 1500},
        // Sixteen bits a value: eight bytes a point, held whole.
        {"tief.png",
         geschrieben(farbig(2000, 1500).convertToFormat(QImage::Format_RGBX64), "png"),
         {2000, 1500},
         2000 * 1500 * 8,
         2000 * 1500 * 8},
        // Two bytes a point for the brightness, whatever size is asked for,
        // and up to as much for each colour.
        {"progressiv.jpg",
         geschrieben(farbig(2000, 1500), "jpeg", true),
         {100, 75},
         2000 * 1500 * 2,
         2000 * 1500 * 2 * 3 + 100 * 75 * 4},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage gelesen;
        const quint64 vorher = dekodierteBilder();
        ASSERT_TRUE(leseBild(f.bytes, f.name, gelesen, 100).erledigt());
        EXPECT_EQ(dekodierteBilder(), vorher + 1);
        EXPECT_EQ(gelesen.size(), QSize(100, 75));
        EXPECT_EQ(gelesen.pixel(50, 40) & 0xFFF0F0F0u, qRgb(0x20, 0x60, 0xC0) & 0xFFF0F0F0u);
        EXPECT_EQ(zuletztDekodiert(), f.dekodiert);
        EXPECT_GE(zuletztGehalten(), f.gehaltenMindestens);
        EXPECT_LE(zuletztGehalten(), f.gehaltenHoechstens);
        EXPECT_GE(dekodierspeicher(leseBildkopf(f.bytes), 100), zuletztGehalten());
    }
}

// Files of a few dozen kilobytes whose decoder would hold hundreds of
// megabytes: refused with the reason, none handed to a decoder.
TEST(Bildspeicher, WhatADecoderWouldHoldBeyondTheLimitIsRefusedNamed)
{
    const QString ganz = "gespeichert und wird daher ganz gelesen; dafür bräuchte es ";
    const QString grenze = " MB Speicher, ein Bild darf beim Lesen bis zu 128 MB brauchen.";
    const struct {
        const char* name;
        QByteArray bytes;
        int laengsteSeite;
        QString grund;
    } faelle[] = {
        {"zeilensprung.png", aufgefuellt(pngNurKopf(7999, 7999, 8, true), 40000), 3000,
         "Das Bild „zeilensprung.png“ ist mit 7999 × 7999 Bildpunkten zu groß. Es ist im Zeilensprungverfahren "
         "(interlaced) " +
             ganz},
        {"progressiv.jpg", aufgefuellt(jpegNurKopf(8000, 8000, 10, 3, true), 40000), 3000,
         "Das Bild „progressiv.jpg“ ist mit 8000 × 8000 Bildpunkten zu groß. Es ist progressiv (in mehreren "
         "Durchgängen) " +
             ganz},
        {"cmyk.jpg", aufgefuellt(jpegNurKopf(6000, 6000, 10, 4, true), 40000), 96, "Das Bild „cmyk.jpg“ ist mit 6000"},
        // Scans one after the other hold the whole picture too.
        {"scans.jpg", aufgefuellt(jpegNurKopf(8000, 8000, 3, 3), 40000), 3000, "Das Bild „scans.jpg“ ist mit 8000"},
        {"ganz.png", aufgefuellt(pngNurKopf(6000, 6000), 40000), 0,
         "Das Bild „ganz.png“ ist mit 6000 × 6000 Bildpunkten zu groß. Ganz gelesen bräuchte es "},
        // 16 bits a value are decoded to eight bytes a point; taken at four,
        // these would pass at half their size.
        {"tief.png", aufgefuellt(pngNurKopf(3500, 3500, 16), 40000), 0,
         "Das Bild „tief.png“ ist mit 3500 × 3500 Bildpunkten zu groß. Ganz gelesen bräuchte es "},
        {"tief.tif", tiffKopf(3000, 3000, 16, 8000), 0,
         "Das Bild „tief.tif“ ist mit 3000 × 3000 Bildpunkten zu groß. Ganz gelesen bräuchte es "},
        // A GIF's decoder keeps a second picture, TIFF's library its strips.
        {"ganz.gif", gifKopf(3500, 3500, 8000), 0,
         "Das Bild „ganz.gif“ ist mit 3500 × 3500 Bildpunkten zu groß. Ganz gelesen bräuchte es "},
        {"ganz.tif", tiffKopf(3500, 3500, 8, 8000), 0,
         "Das Bild „ganz.tif“ ist mit 3500 × 3500 Bildpunkten zu groß. Ganz gelesen bräuchte es "},
    };
    QImage gelesen(3, 2, QImage::Format_RGB32);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const quint64 vorher = dekodierteBilder();
        const Ergebnis r = leseBild(f.bytes, f.name, gelesen, f.laengsteSeite);
        EXPECT_EQ(dekodierteBilder(), vorher) << "decoded";
        EXPECT_TRUE(r.grund().startsWith(f.grund)) << r.grund().toStdString();
        EXPECT_TRUE(r.grund().endsWith(grenze)) << r.grund().toStdString();
        EXPECT_EQ(gelesen.size(), QSize(3, 2)) << "untouched";
    }
    // The same sizes stored so that the decoder scales them while reading
    // pass the rule.
    EXPECT_TRUE(pruefeBild(aufgefuellt(pngNurKopf(7999, 7999), 40000), "flach.png", 3000).erledigt());
    EXPECT_TRUE(pruefeBild(aufgefuellt(jpegNurKopf(8000, 8000, 1, 3), 40000), "flach.jpg", 3000).erledigt());
}

// Turned as its EXIF data says, read whole or for a small place; its size on
// paper turns along.
TEST(Bildspeicher, APictureIsTurnedAsItsExifSays)
{
    QImage b(400, 200, QImage::Format_RGB32);
    b.fill(Qt::red);
    for (int y = 0; y < 200; ++y)
        for (int x = 200; x < 400; ++x)
            b.setPixel(x, y, qRgb(0, 0, 255));
    b.setDotsPerMeterX(11811); // 300 dpi
    b.setDotsPerMeterY(11811);
    const QByteArray jpeg = geschrieben(b, "jpeg");
    // APP1: "Exif", a little-endian TIFF header and one entry: orientation 6,
    // turned a quarter clockwise.
    const QByteArray exif("\xFF\xE1\x00\x22"
                          "Exif\0\0"
                          "II*\0\x08\0\0\0"
                          "\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
                          "\0\0\0\0",
                          36);
    const QByteArray gedreht = jpeg.left(2) + exif + jpeg.mid(2);
    for (const int laengste : {0, 100}) {
        SCOPED_TRACE(laengste);
        QImage gelesen;
        ASSERT_TRUE(leseBild(gedreht, "gedreht.jpg", gelesen, laengste).erledigt());
        const QSize soll = laengste ? QSize(50, 100) : QSize(200, 400);
        ASSERT_EQ(gelesen.size(), soll);
        // The left half on top.
        EXPECT_GT(qRed(gelesen.pixel(soll.width() / 2, soll.height() / 8)), 200);
        EXPECT_GT(qBlue(gelesen.pixel(soll.width() / 2, soll.height() * 7 / 8)), 200);
        EXPECT_NEAR(gelesen.height() / double(gelesen.dotsPerMeterY()), 400 / 11811.0, 0.01 * 400 / 11811.0);
        EXPECT_NEAR(gelesen.width() / double(gelesen.dotsPerMeterX()), 200 / 11811.0, 0.01 * 200 / 11811.0);
    }
}

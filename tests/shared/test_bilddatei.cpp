// The one rule of every picture from outside: every size a file states is
// checked before anything is decoded, and a small file cannot state more
// points than it could hold.
#include "support/Fixtures.h"
#include "support/Riesenbild.h"

#include "shared/Bilddatei.h"
#include "shared/TextCodec.h"

#include <QBuffer>
#include <QDir>
#include <QMimeData>
#include <QtEndian>

using namespace DateiverwaltungUa;

namespace {
// Tests the reading of pictures from files, from bytes and from dropped or pasted data. Bytes come
// from real encoders or from hand-built headers, go through leseBildkopf for the stated sizes,
// pruefeBild for the rules alone, or leseBild for rules and decoding together. Refusals are judged
// by three things: the German message, an unchanged dekodierteBilder() count, and a target picture
// that keeps its earlier size. The limits are tested from both sides, so changing one means
// changing its refused rows, its accepted rows and the message texts together.
QByteArray bild(int w, int h, const char* format)
{
    QImage b(w, h, QImage::Format_RGB32);
    b.fill(Qt::red);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and do
    // not compile in a function returning QByteArray. A failed save therefore only marks the test
    // failed, and the caller goes on with whatever was written.
    EXPECT_TRUE(b.save(&puffer, format)) << format;
    return bytes;
}

// The bytes with four of them at pos replaced by v (big-endian or little-endian).
QByteArray mitZahl(QByteArray bytes, qsizetype pos, quint32 v, bool gross)
{
    // Exactly four bytes are overwritten, so pos + 4 must not exceed the size; nothing here checks
    // it. The array is a by-value copy and data() detaches it, so the caller's bytes stay as they
    // were and one base picture can serve several cases. PNG numbers need gross = true, BMP and
    // the TIFF cases here false.
    if (gross)
        qToBigEndian(v, bytes.data() + pos);
    else
        qToLittleEndian(v, bytes.data() + pos);
    return bytes;
}
} // namespace

TEST(Bilddatei, EverySizeAFileStatesIsFoundWithoutDecoding)
{
    // The expected sizes are what the file claims, not what could be read. A GIF image counts from
    // the screen's origin to its far edge: left 65000 plus width 535 gives 65535, top 2 plus
    // height 9 gives 11, with the screen size listed first. A negative BMP height only marks the
    // row order, so -9000 is found as 9000. A PNG cut to 20 bytes ends after the width (bytes 16
    // to 19): the format is known, yet no size is listed.
    const struct {
        const char* was;
        QByteArray bytes;
        QByteArray format;
        QList<QSize> groessen;
    } faelle[] = {
        {"PNG", pngNurKopf(20000, 3), "png", {{20000, 3}}},
        {"GIF: screen and each image to its far edge",
         gifNurKopf(303, 511, {{0, 0, 303, 511}, {65000, 2, 535, 9}}),
         "gif",
         {{303, 511}, {303, 511}, {65535, 11}}},
        {"GIF: images after ones with colour tables of their own",
         gifNurKopf(30, 20, {{0, 0, 30, 20, 2}, {0, 0, 31, 21, 256}, {1, 1, 40, 9}}),
         "gif",
         {{30, 20}, {30, 20}, {31, 21}, {41, 10}}},
        {"JPEG frame", jpegNurKopf(9000, 10), "jpeg", {{9000, 10}}},
        {"BMP stored top down", bmpNurKopf(12, -9000), "bmp", {{12, 9000}}},
        {"TIFF, each page", tiffNurKopf({{10, 10}, {9000, 10}}), "tiff", {{10, 10}, {9000, 10}}},
        {"real PNG", bild(5, 4, "PNG"), "png", {{5, 4}}},
        {"real JPEG", bild(5, 4, "JPEG"), "jpeg", {{5, 4}}},
        {"real BMP", bild(5, 4, "BMP"), "bmp", {{5, 4}}},
        {"real TIFF", bild(5, 4, "TIFF"), "tiff", {{5, 4}}},
        {"no picture", QByteArray("P3\n2 2\n255\n"), "", {}},
        {"cut before the size", pngNurKopf(5, 4).left(20), "png", {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        const Bildkopf k = leseBildkopf(f.bytes);
        EXPECT_EQ(k.format, f.format);
        EXPECT_EQ(k.groessen, f.groessen);
        // Holds for the last two rows as well: an unknown kind and a file that ends before its
        // size are not reported as damaged by the header reader.
        EXPECT_FALSE(k.beschaedigt);
    }
}

// A chunk, segment, block or offset stating more bytes than the file holds is
// damage, refused before a decoder sees it: the decoders take buffers as
// large as stated (the PNG of 295 bytes took 2 GB).
TEST(Bilddatei, AFileStatingMoreBytesThanItHoldsIsRefusedUndecoded)
{
    const QByteArray png = bild(30, 20, "PNG"), jpeg = bild(30, 20, "JPEG");
    // Two pages in the TIFF, so that damage can be put into the second directory while the first
    // stays whole.
    const QByteArray gif = gifNurKopf(7, 5), bmp = bmpNurKopf(5, 4), tiff = tiffNurKopf({{5, 4}, {5, 4}});
    // Each row breaks one stated length or offset. IDAT's length stands four bytes before its
    // name. The JPEG comment states 0x1000 = 4096 bytes; a length of 1 is impossible, since the
    // length counts its own two bytes. GIF flags 0x87 announce 256 colours, 768 bytes. In the
    // TIFF, the first directory at 8 has a two-byte count and two entries of 12 bytes, so the
    // offset of the next directory stands at 8 + 2 + 24 = 34 and the second directory's count at
    // 38.
    const struct {
        const char* name;
        QByteArray bytes;
    } faelle[] = {
        {"text.png", pngUeberlangerTextblock()},
        {"daten.png", mitZahl(png, png.indexOf("IDAT") - 4, 0xFFFFFFFFu, true)},
        {"ende.png", png.left(png.size() - 6)},
        {"kommentar.jpg", QByteArray("\xFF\xD8\xFF\xFE\x10\x00", 6) + jpegNurKopf(5, 4).mid(2)},
        {"tabelle.jpg", jpeg.left(40)},
        {"null.jpg", QByteArray("\xFF\xD8\xFF\xFE\x00\x01", 6) + jpegNurKopf(5, 4).mid(2)},
        // Whole up to the size, damaged after it.
        {"nachdemrahmen.jpg", jpegNurKopf(5, 4).left(15) + QByteArray("\xFF\xC4\x10\x00", 4) + QByteArray(20, '\0')},
        {"unterblock.gif", gif.left(gif.size() - 2) + QByteArray("\xFF\x01\x02", 3)},
        {"farben.gif", gif.left(10) + QByteArray("\x87", 1) + gif.mid(11)},
        {"bildkopf.gif", gif.left(13 + 6 + 5)},
        {"daten.bmp", mitZahl(bmp, 10, 1000, false)},
        {"kopf.bmp", mitZahl(bmp, 14, 124, false)},
        {"verzeichnis.tif", mitZahl(tiff, 4, 1000, false)},
        {"eintraege.tif", mitZahl(tiff, 8, 1000, false)},
        {"zweite.tif", mitZahl(tiff, 8 + 2 + 2 * 12, 5000, false)},
        {"eintraege2.tif", mitZahl(tiff, 8 + 2 + 2 * 12 + 4, 1000, false)},
    };
    // A size that no case states, so a write to the target before the refusal would show up.
    QImage gelesen(3, 2, QImage::Format_RGB32);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The counter is compared with its value just before the call, because it keeps counting
        // across reads and other tests may have raised it.
        const quint64 vorher = dekodierteBilder();
        EXPECT_EQ(leseBild(f.bytes, f.name, gelesen).grund(),
                  QStringLiteral("Das Bild „%1“ kann nicht gelesen werden (die Datei ist unvollständig oder "
                                 "beschädigt).")
                      .arg(QString::fromLatin1(f.name)));
        EXPECT_EQ(dekodierteBilder(), vorher) << "decoded";
        EXPECT_EQ(gelesen.size(), QSize(3, 2)) << "untouched";
        // Those damaged after the size are refused for the damage alone.
        if (QByteArray(f.name).contains("nach") || QByteArray(f.name).contains("2.tif")) {
            EXPECT_EQ(leseBildkopf(f.bytes).groessen.value(0), QSize(5, 4));
        }
    }

    // The same with what is stated there: read. Chunks after the picture
    // data are walked too, bytes after the end are no damage.
    const struct {
        const char* name;
        QByteArray bytes;
        QSize groesse;
    } heil[] = {
        {"text.png", mitZahl(pngUeberlangerTextblock(), 234, 0x25, true), {300, 200}},
        {"danach.png", png + "nach dem Ende", {30, 20}},
        {"danach.jpg", jpeg + "nach dem Ende", {30, 20}},
    };
    // text.png gets the length 0x25 = 37 written at byte 234 in place of the overlong one, which
    // shows that this number alone caused the refusal above.
    for (const auto& f : heil) {
        SCOPED_TRACE(f.name);
        const Ergebnis r = leseBild(f.bytes, f.name, gelesen);
        ASSERT_TRUE(r.erledigt()) << r.grund().toStdString();
        EXPECT_EQ(gelesen.size(), f.groesse);
    }
}

// The GIFs of 27 and 33 bytes that decoded for seconds, and the one stating
// 303 × 511 that decoded to 65535 × 511: refused, none handed to a decoder.
TEST(Bilddatei, RefusedWithTheMessageBeforeAnythingIsDecoded)
{
    // Appended only to some rows; the others stop earlier, since the messages are compared by
    // their beginning.
    const QString grenze = "Es können Bilder bis zu 8000 × 8000 Bildpunkten gelesen werden.";
    const struct {
        // Three separate rules give "zu groß". A side over 8000 is refused however few points
        // there are, as 8001 × 1 shows. Sides within the limit still fail when the file is too
        // short for the points: 4000 × 4000 is 16 million from a few bytes. At 16 bits per colour
        // value the side limit drops to 4000, because 8000 × 8000 points at eight bytes each would
        // take 512 million bytes. Counts have limits too: 101 JPEG scans and 1001 GIF images are
        // each one too many.
        const char* name;
        QByteArray bytes;
        QString grund;
    } faelle[] = {
        {"riesig.png", pngNurKopf(20000, 20000),
         "Das Bild „riesig.png“ ist mit 20000 × 20000 Bildpunkten zu groß. " + grenze},
        {"hoch.png", pngNurKopf(2044, 27649), "Das Bild „hoch.png“ ist mit 2044 × 27649 Bildpunkten zu groß."},
        {"knapp.png", pngNurKopf(8000, 8001), "Das Bild „knapp.png“ ist mit 8000 × 8001 Bildpunkten zu groß."},
        {"schmal.png", pngNurKopf(8001, 1), "Das Bild „schmal.png“ ist mit 8001 × 1 Bildpunkten zu groß."},
        {"breit.gif", gifNurKopf(27649, 2044), "Das Bild „breit.gif“ ist mit 27649 × 2044 Bildpunkten zu groß."},
        {"schirm.gif", gifNurKopf(65535, 511, {{0, 0, 303, 511}}),
         "Das Bild „schirm.gif“ ist mit 65535 × 511 Bildpunkten zu groß. " + grenze},
        {"zweites.gif", gifNurKopf(303, 511, {{0, 0, 303, 511}, {0, 0, 65535, 511}}),
         "Das Bild „zweites.gif“ ist mit 65535 × 511 Bildpunkten zu groß."},
        {"farben.gif", gifNurKopf(303, 511, {{0, 0, 303, 511, 256}, {0, 0, 65535, 511}}),
         "Das Bild „farben.gif“ ist mit 65535 × 511 Bildpunkten zu groß."},
        {"leer.gif", gifNurKopf(8000, 8000, {{0, 0, 1, 1}}),
         "Das Bild „leer.gif“ ist mit 8000 × 8000 Bildpunkten zu groß. Eine Datei von 32 Bytes kann nicht so viele "
         "Bildpunkte enthalten"},
        {"flach.gif", gifNurKopf(4000, 4000), "Das Bild „flach.gif“ ist mit 4000 × 4000 Bildpunkten zu groß. Eine"},
        {"kurz.jpg", jpegNurKopf(8000, 8000), "Das Bild „kurz.jpg“ ist mit 8000 × 8000 Bildpunkten zu groß. Eine"},
        {"breit.jpg", jpegNurKopf(9000, 10), "Das Bild „breit.jpg“ ist mit 9000 × 10 Bildpunkten zu groß. " + grenze},
        {"scans.jpg", jpegNurKopf(100, 100, 101),
         "Das Bild „scans.jpg“ kann nicht gelesen werden (es ist in 101 Durchgängen gespeichert"},
        // Decoded whole at eight bytes a point: Qt's limit would refuse it as "damaged".
        {"tief.png", pngNurKopf(8000, 8000, 16),
         "Das Bild „tief.png“ ist mit 8000 × 8000 Bildpunkten zu groß. Bilder mit 16 Bit je Farbwert können bis zu "
         "4000 × 4000 Bildpunkten gelesen werden, mit 8 Bit je Farbwert (so gespeichert) bis zu 8000 × 8000."},
        {"tief2.png", pngNurKopf(4001, 1, 16),
         "Das Bild „tief2.png“ ist mit 4001 × 1 Bildpunkten zu groß. Bilder mit 16"},
        {"kopf.bmp", bmpNurKopf(9000, -10), "Das Bild „kopf.bmp“ ist mit 9000 × 10 Bildpunkten zu groß."},
        {"seiten.tif", tiffNurKopf({{10, 10}, {10, 9000}}), "Das Bild „seiten.tif“ ist mit 10 × 9000 Bildpunkten"},
        {"viele.gif", gifNurKopf(2, 2, QList<GifBildteil>(1001, {0, 0, 2, 2})),
         "Das Bild „viele.gif“ kann nicht gelesen werden (es besteht aus mehr als 1000 Einzelbildern)."},
        {"bild.ppm", QByteArray("P3\n2 2\n255\n0 0 0 0 0 0 0 0 0 0 0 0\n"),
         "Das Bild „bild.ppm“ kann nicht gelesen werden (es ist kein PNG-, JPEG-, GIF-, BMP- oder TIFF-Bild)."},
    };
    QImage gelesen(3, 2, QImage::Format_RGB32);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const quint64 vorher = dekodierteBilder();
        const Ergebnis r = leseBild(f.bytes, f.name, gelesen);
        EXPECT_EQ(dekodierteBilder(), vorher) << "decoded";
        // A prefix comparison: an empty expected text would match any result, so each row needs a
        // real beginning.
        EXPECT_TRUE(r.grund().startsWith(f.grund)) << r.grund().toStdString();
        EXPECT_EQ(gelesen.size(), QSize(3, 2)) << "untouched";
    }
    // A side of 8000 is allowed, and so are the points a file of this size
    // can hold: the empty picture data is what fails here.
    EXPECT_FALSE(leseBild(pngNurKopf(8000, 1), "lang.png", gelesen).grund().contains("zu groß"));
    // One million points from a tiny GIF pass the rule that refuses 16 million in flach.gif.
    EXPECT_FALSE(leseBild(gifNurKopf(1000, 1000), "klein.gif", gelesen).grund().contains("zu groß"));
}

// What is just within each limit passes the rule.
TEST(Bilddatei, PicturesAtEachLimitAreTaken)
{
    // The counterparts of the refused rows: 8000 against 8001, 4000 against 4001 at 16 bits, 100
    // scans against 101, 1000 images against 1001.
    const struct {
        const char* name;
        QByteArray bytes;
    } faelle[] = {
        {"seite.png", pngNurKopf(8000, 1)},
        {"tief.png", pngNurKopf(4000, 1, 16)},
        {"scans.jpg", jpegNurKopf(100, 100, 100)},
        {"bilder.gif", gifNurKopf(2, 2, QList<GifBildteil>(1000, {0, 0, 2, 2}))},
        {"farben.gif", gifNurKopf(2, 2, QList<GifBildteil>(1000, {0, 0, 2, 2, 4}))},
        {"seiten.tif", tiffNurKopf(QList<QSize>(1000, {2, 2}))},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // pruefeBild is used instead of leseBild because some of these files carry no usable
        // picture data and would fail in the decoder. An empty reason means the rules were passed.
        EXPECT_EQ(pruefeBild(f.bytes, f.name).grund(), QString());
    }
    // A GIF whose images bring their own colours is decoded as any other.
    QImage gelesen;
    ASSERT_TRUE(leseBild(gifNurKopf(7, 5, {{0, 0, 7, 5, 16}}), "farben.gif", gelesen).erledigt());
    EXPECT_EQ(gelesen.size(), QSize(7, 5));
}

// A picture read for a smaller place is scaled down while it is read; its
// size on paper stays the file's, whatever resolution the file states.
TEST(Bilddatei, AScaledReadKeepsTheSizeOnPaper)
{
    for (const char* format : {"PNG", "JPEG"}) {
        for (const int dpi : {72, 300}) {
            SCOPED_TRACE(std::string(format) + " " + std::to_string(dpi));
            QImage b(400, 200, QImage::Format_RGB32);
            b.fill(Qt::red);
            // Qt stores dots per metre as whole numbers: 72 dpi becomes 2835, 300 dpi becomes
            // 11811. This rounding is why the widths below are compared with a tolerance.
            b.setDotsPerMeterX(qRound(dpi / 0.0254));
            b.setDotsPerMeterY(qRound(dpi / 0.0254));
            QByteArray bytes;
            QBuffer puffer(&bytes);
            puffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(b.save(&puffer, format));
            QImage ganz, klein, gross;
            ASSERT_TRUE(leseBild(bytes, "bild", ganz).erledigt());
            // The last argument bounds the result and keeps the proportions: 400 × 200 with 100
            // gives 100 × 50, while 1000 leaves the picture at its own size.
            ASSERT_TRUE(leseBild(bytes, "bild", klein, 100).erledigt());
            ASSERT_TRUE(leseBild(bytes, "bild", gross, 1000).erledigt());
            EXPECT_EQ(klein.size(), QSize(100, 50));
            EXPECT_EQ(gross.size(), QSize(400, 200)) << "never enlarged";
            const double breite = ganz.width() / double(ganz.dotsPerMeterX());
            EXPECT_NEAR(breite, 400 / (dpi / 0.0254), 1e-3 * breite);
            // Width on paper is points divided by dots per metre. At 72 dpi, 400 / 2835 is about
            // 0.141 m, so the picture of 100 points must state about 709 dots per metre. The
            // reference is the full read, not the ideal value, so only the error from scaling
            // counts.
            EXPECT_NEAR(klein.width() / double(klein.dotsPerMeterX()), breite, 1e-2 * breite);
            EXPECT_NEAR(klein.height() / double(klein.dotsPerMeterY()), breite / 2, 1e-2 * breite);
        }
    }
}

// A suite of its own, because GoogleTest demands one fixture class per suite and the Bilddatei
// tests use plain TEST. The fixture supplies tempPath.
class BildDateien : public KalvTest {};

TEST_F(BildDateien, EachKindIsReadAndAFileThatIsNoneIsSaidSo)
{
    for (const char* format : {"PNG", "JPEG", "BMP", "TIFF"}) {
        SCOPED_TRACE(format);
        const QString pfad = tempPath(QStringLiteral("bild.") + QString::fromLatin1(format).toLower());
        ASSERT_TRUE(TextCodec::writeBytes(pfad, bild(30, 20, format)).erledigt());
        QImage gelesen;
        const quint64 vorher = dekodierteBilder();
        ASSERT_TRUE(leseBild(pfad, gelesen).erledigt());
        // Shows that the counter does rise by one per decoded picture; without this, the "not
        // decoded" checks in the other tests would prove nothing.
        EXPECT_EQ(dekodierteBilder(), vorher + 1);
        EXPECT_EQ(gelesen.size(), QSize(30, 20));
    }
    QImage gelesen;
    // GIF is missing from the loop above because Qt reads this format but cannot write it.
    EXPECT_TRUE(leseBild(gifNurKopf(7, 5), "klein.gif", gelesen).erledigt());
    EXPECT_EQ(gelesen.size(), QSize(7, 5));

    // A missing file is reported as nothing found by leseBild, while leseBilddatei names it in a
    // message.
    EXPECT_TRUE(leseBild(tempPath("fehlt.png"), gelesen).nichtsGefunden());
    QByteArray bytes;
    EXPECT_EQ(leseBilddatei(tempPath("fehlt.png"), bytes).grund(),
              "Das Bild „fehlt.png“ kann nicht gelesen werden (die Datei fehlt).");
    ASSERT_TRUE(QDir().mkpath(tempPath("ordner.png")));
    EXPECT_EQ(leseBild(tempPath("ordner.png"), gelesen).grund(),
              "Die Datei \"ordner.png\" ist keine Datei, die gelesen werden kann. An ihrer Stelle steht ein Ordner.");
    // Still the size of the GIF read before: neither the missing file nor the folder touched the
    // target.
    EXPECT_EQ(gelesen.size(), QSize(7, 5));
}

// A picture dropped or pasted by another program comes as a file's bytes:
// checked as a file, before Qt would decode it for the picture itself.
TEST(Bilddatei, PictureDataAreCheckedLikeAFile)
{
    QMimeData gross;
    gross.setData(QStringLiteral("image/gif"), gifNurKopf(65535, 511, {{0, 0, 303, 511}}));
    QImage gelesen;
    const quint64 vorher = dekodierteBilder();
    // Without a name the message begins "Das Bild ist", with no empty quotation marks.
    EXPECT_EQ(leseBild(&gross, QString(), gelesen).grund(),
              "Das Bild ist mit 65535 × 511 Bildpunkten zu groß. Es können Bilder bis zu 8000 × 8000 Bildpunkten "
              "gelesen werden.");
    EXPECT_EQ(dekodierteBilder(), vorher);
    EXPECT_TRUE(gelesen.isNull());

    QMimeData png;
    png.setData(QStringLiteral("image/png"), bild(6, 4, "PNG"));
    ASSERT_TRUE(leseBild(&png, QString(), gelesen).erledigt());
    EXPECT_EQ(gelesen.size(), QSize(6, 4));

    // Here no file bytes exist, only a finished QImage, which is taken over as the picture.
    QMimeData eigenes;
    eigenes.setImageData(QImage(9, 2, QImage::Format_RGB32));
    ASSERT_TRUE(leseBild(&eigenes, QString(), gelesen).erledigt());
    EXPECT_EQ(gelesen.size(), QSize(9, 2));

    QMimeData text;
    text.setText(QStringLiteral("kein Bild"));
    // Data without a picture is not an error but nothing found, so a caller can tell it from a
    // refused picture.
    EXPECT_TRUE(leseBild(&text, QString(), gelesen).nichtsGefunden());
}

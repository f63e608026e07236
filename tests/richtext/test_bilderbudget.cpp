// A document keeps every picture as its file's bytes and decodes it when it
// is drawn, at the size it is shown: the decoded copies keep to one budget,
// the oldest let go; a picture that cannot be shown stays, named, and is saved
// as it came. A pasted picture is never fetched from elsewhere.
#include "richtext/Pagination.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/TextEditing.h"
#include "richtext/TextObjects.h"
#include "shared/Bilddatei.h"
#include "support/Fixtures.h"
#include "support/Riesenbild.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include <cmath>

using namespace richtext;

namespace {
QByteArray bild(int w, int h, const char* format, bool progressiv = false)
{
    // A gradient, as a photo is no single colour.
    QImage b(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(b.scanLine(y));
        for (int x = 0; x < w; ++x)
            zeile[x] = qRgb(x * 255 / w, y * 255 / h, 90);
    }
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, format);
    schreiber.setProgressiveScanWrite(progressiv);
    EXPECT_TRUE(schreiber.write(b));
    return bytes;
}

// The names of the document's pictures, in order (pictures of one format
// next to each other are one fragment).
QStringList bilder(const QTextDocument& doc)
{
    QStringList namen;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    namen << it.fragment().charFormat().toImageFormat().name();
    return namen;
}

QTextImageFormat format(const QString& name)
{
    QTextImageFormat f;
    f.setName(name);
    return f;
}

QImage behalten(const QTextDocument& doc, const QString& name)
{
    return doc.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
}

// Draws the whole document, as a view or a printout does, every picture.
QImage zeichne(QTextDocument& doc, QSize groesse = QSize(8, 8))
{
    installObjectHandler(&doc);
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    doc.drawContents(&p);
    return bild;
}

QByteArray rtfMit(const QList<QByteArray>& bilder, const QByteArray& art)
{
    QByteArray rtf = "{\\rtf1 ";
    for (const QByteArray& b : bilder)
        rtf += "{\\pict\\" + art + "blip " + b.toHex() + "}\\par ";
    return rtf + "}";
}
} // namespace

class BilderBudget : public KalvTest {};

// Phone photos of each kind: sized at the paste as they are shown (turned as
// their EXIF data say), decoded turned, and counted for the work of a reading
// as their decoder goes through them: a JPEG in one scan scales while it is
// read and counts a quarter, a progressive one decodes every scan whole.
TEST_F(BilderBudget, PhotosOfEachKindAreSizedTurnedAndCountedAsTheirDecoderWorks)
{
    const QByteArray einfach = bild(4000, 3000, "jpeg");
    const struct {
        const char* art;
        QByteArray bytes;
        bool progressiv, hochkant;
        qint64 arbeit;
    } faelle[] = {
        {"baseline", einfach, false, false, 3000000},
        {"progressive", bild(4000, 3000, "jpeg", true), true, false, 12000000},
        {"baseline, EXIF upright", mitDrehung(einfach, 6), false, true, 3000000},
        {"baseline, EXIF upright, little-endian", mitDrehung(einfach, 8, true), false, true, 3000000},
        {"baseline, EXIF mirrored only", mitDrehung(einfach, 2), false, false, 3000000},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.art);
        const DateiverwaltungUa::Bildkopf kopf = DateiverwaltungUa::leseBildkopf(f.bytes);
        ASSERT_EQ(kopf.progressiv, f.progressiv) << "made as meant";
        EXPECT_EQ(kopf.vierteldrehung, f.hochkant);
        EXPECT_EQ(pictureWork(f.bytes), f.arbeit);

        PictureSafeDocument doc;
        QTextCursor c(&doc);
        const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
        ASSERT_TRUE(insertPicture(c, f.bytes, {}, QStringLiteral("foto.jpg")).erledigt());
        EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher) << "decoded before it is drawn";
        const QString name = bilder(doc).value(0);
        const QTextImageFormat img = doc.begin().begin().fragment().charFormat().toImageFormat();
        EXPECT_EQ(img.height() > img.width(), f.hochkant) << img.width() << " x " << img.height();
        EXPECT_NEAR(img.width() / img.height(), f.hochkant ? 0.75 : 4.0 / 3, 0.01);
        zeichne(doc);
        const QImage kopie = behalten(doc, name);
        ASSERT_FALSE(kopie.isNull());
        EXPECT_EQ(kopie.height() > kopie.width(), f.hochkant) << "decoded turned";
        // At 300 dpi for its place, one point off by rounding.
        EXPECT_NEAR(std::max(kopie.width(), kopie.height()),
                    std::ceil(std::max(img.width(), img.height()) * kPicturePrintDpi / 72), 1);
        EXPECT_EQ(pictureBytes(&doc, format(name)), f.bytes) << "saved as it came";
    }
}

// A letter of thirty page-wide photos: every one is taken, nothing decoded
// while it is read; drawn, the decoded copies keep to the budget, those drawn
// longest ago let go; saved, loaded and saved again, every photo is there as
// it came.
TEST_F(BilderBudget, ALetterOfManyPhotosKeepsEveryOneAndItsCopiesKeepToTheBudget)
{
    QByteArray jpeg = bild(2000, 1500, "jpeg");
    QList<QByteArray> fotos;
    for (char i = 0; i < 30; ++i) {
        jpeg[6] = i; // other bytes each, else they would share one copy
        fotos << jpeg;
    }
    const QByteArray rtf = rtfMit(fotos, "jpeg");
    PictureSafeDocument doc;
    RtfReader reader;
    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    ASSERT_TRUE(reader.read(rtf, &doc));
    EXPECT_TRUE(reader.refusedPictures().isEmpty()) << reader.refusedPictures().join('\n').toStdString();
    EXPECT_EQ(bilder(doc).size(), 30);
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher);

    zeichne(doc);
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + 30);
    const qint64 je = behalten(doc, bilder(doc).last()).sizeInBytes();
    ASSERT_GT(30 * je, kPictureBudget) << "the budget is reached";
    EXPECT_LE(keptPictureMemory(&doc), kPictureBudget);
    EXPECT_TRUE(behalten(doc, bilder(doc).first()).isNull()) << "the one drawn longest ago let go";
    EXPECT_EQ(pictureBytesMemory(&doc), 30 * jpeg.size());

    const QByteArray gesichert = RtfWriter().write(&doc, defaultPageLayout());
    EXPECT_EQ(gesichert.count("\\jpegblip"), 30);
    PictureSafeDocument wieder;
    ASSERT_TRUE(RtfReader().read(gesichert, &wieder));
    const QStringList namen = bilder(wieder);
    ASSERT_EQ(namen.size(), 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(pictureBytes(&wieder, format(namen[i])), fotos[i]) << i;
    EXPECT_EQ(RtfWriter().write(&wieder, defaultPageLayout()), gesichert);
}

// A picture the picture rule refuses, or whose data cannot be decoded, stays
// in a loaded document: named by its order, drawn as a frame that says why,
// and saved as it came.
TEST_F(BilderBudget, APictureThatCannotBeShownIsKeptNamedAndSavedAsItCame)
{
    const QByteArray klein = bild(40, 30, "png");
    const QByteArray riesig = pngNurKopf(20000, 20000);
    const QByteArray kaputt = pngNurKopf(800, 600); // no picture data
    PictureSafeDocument doc;
    RtfReader reader;
    ASSERT_TRUE(reader.read(rtfMit({klein, riesig, kaputt}, "png"), &doc));
    EXPECT_EQ(reader.refusedPictures(),
              QStringList{"Das Bild „Nr. 2“ ist mit 20000 × 20000 Bildpunkten zu groß. Es können Bilder bis zu "
                          "8000 × 8000 Bildpunkten gelesen werden."});
    const QStringList namen = bilder(doc);
    ASSERT_EQ(namen.size(), 3);

    const QImage gezeichnet = zeichne(doc, QSize(600, 900));
    EXPECT_TRUE(unshownPicture(&doc, format(namen[0])).isEmpty());
    EXPECT_EQ(unshownPicture(&doc, format(namen[1])), reader.refusedPictures().value(0));
    EXPECT_EQ(unshownPicture(&doc, format(namen[2])),
              "Das Bild „Nr. 3“ kann nicht gelesen werden (die Bilddaten sind unvollständig oder beschädigt).");
    int rahmen = 0;
    for (int y = 0; y < gezeichnet.height(); ++y)
        for (int x = 0; x < gezeichnet.width(); ++x)
            rahmen += gezeichnet.pixel(x, y) == qRgb(245, 245, 245);
    EXPECT_GT(rahmen, 1000) << "a frame for each";

    const QByteArray gesichert = RtfWriter().write(&doc, defaultPageLayout());
    for (const QByteArray& b : {klein, riesig, kaputt})
        EXPECT_TRUE(gesichert.contains(b.toHex().left(120))) << b.size();
    PictureSafeDocument wieder;
    ASSERT_TRUE(RtfReader().read(gesichert, &wieder));
    EXPECT_EQ(bilder(wieder).size(), 3);
}

// One picture at several places is decoded once, at its largest place, and
// kept once, whatever the order of the sizes; its copies share its bytes.
TEST_F(BilderBudget, OnePictureAtManyPlacesIsDecodedOnceWhateverTheOrderOfItsSizes)
{
    const QByteArray png = bild(4000, 3000, "png");
    const double cm = 72 / 2.54;
    const QList<double> steigend{5, 10, 15};
    for (const QList<double>& breiten : {steigend, QList<double>{15, 10, 5}}) {
        SCOPED_TRACE(breiten.first());
        PictureSafeDocument doc;
        QTextCursor c(&doc);
        for (double b : breiten)
            ASSERT_TRUE(insertPicture(c, png, QSizeF(b * cm, b * cm * 0.75)).erledigt());
        const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
        zeichne(doc);
        EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + 1);
        const QStringList namen = bilder(doc);
        const QImage erstes = behalten(doc, namen[0]);
        EXPECT_NEAR(erstes.width(), std::ceil(15 * cm * kPicturePrintDpi / 72), 1) << "read for the largest";
        for (const QString& n : namen)
            EXPECT_EQ(behalten(doc, n).cacheKey(), erstes.cacheKey());
        EXPECT_EQ(keptPictureMemory(&doc), erstes.sizeInBytes());
        EXPECT_EQ(pictureBytesMemory(&doc), png.size());
    }
}

// A JPEG stating 0 × 0 points is named at a paste of its file as a loaded RTF
// document names it, not taken as an invisible dot.
TEST_F(BilderBudget, AJpegOfNoPointsIsNamedAtAPasteAsAtALoad)
{
    const QByteArray leer = jpegNurKopf(0, 0);
    const QString pfad = tempPath(QStringLiteral("leer.jpg"));
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(leer);
    }
    const QString warum =
        QStringLiteral("kann nicht gelesen werden (die Bilddaten sind unvollständig oder beschädigt).");
    PictureSafeDocument doc;
    QTextCursor c(&doc);
    QMimeData daten;
    daten.setUrls({QUrl::fromLocalFile(pfad)});
    QStringList abgelehnt;
    EXPECT_FALSE(insertMimeData(c, &daten, nullptr, true, &abgelehnt));
    EXPECT_EQ(abgelehnt, QStringList{QStringLiteral("Das Bild „leer.jpg“ ") + warum});
    EXPECT_TRUE(doc.isEmpty());

    QTextDocument geladen;
    RtfReader leser;
    ASSERT_TRUE(leser.read("{\\rtf1 {\\pict\\jpegblip " + leer.toHex() + "}}", &geladen));
    EXPECT_EQ(leser.refusedPictures(), QStringList{QStringLiteral("Das Bild „Nr. 1“ ") + warum});
    EXPECT_EQ(bilder(geladen).size(), 1) << "kept, drawn as a named frame";
}

// A picture drawn small and then enlarged is read again for its new size: its
// copy from before would print blurred.
TEST_F(BilderBudget, APictureEnlargedAfterItWasDrawnIsReadAgainForItsSize)
{
    const QByteArray jpeg = bild(4000, 3000, "jpeg");
    const double cm = 72 / 2.54;
    PictureSafeDocument doc;
    QTextCursor c(&doc);
    ASSERT_TRUE(insertPicture(c, jpeg, QSizeF(4 * cm, 3 * cm)).erledigt());
    zeichne(doc);
    const QString name = bilder(doc).value(0);
    EXPECT_NEAR(behalten(doc, name).width(), std::ceil(4 * cm * kPicturePrintDpi / 72), 1);

    QTextCursor bildwahl(&doc);
    bildwahl.setPosition(0);
    bildwahl.setPosition(1, QTextCursor::KeepAnchor);
    QTextImageFormat groesser = bildwahl.charFormat().toImageFormat();
    groesser.setWidth(16 * cm);
    groesser.setHeight(12 * cm);
    bildwahl.setCharFormat(groesser);
    zeichne(doc);
    EXPECT_NEAR(behalten(doc, name).width(), std::ceil(16 * cm * kPicturePrintDpi / 72), 1) << "read for the new size";
}

// Ten <img> of one local file, told apart by a query or spelt otherwise: the
// file's bytes are taken once, saved as they came at the size shown, and
// decoded once when drawn; a refused file is named once and left out.
TEST_F(BilderBudget, AFileNamedManyTimesByHtmlIsTakenOnceAsItsBytes)
{
    const QString pfad = tempPath(QStringLiteral("foto.jpg"));
    const QString riesig = tempPath(QStringLiteral("riesig.png"));
    const QByteArray foto = bild(1600, 1200, "jpeg");
    for (const auto& [datei, bytes] : {std::pair{pfad, foto}, {riesig, pngNurKopf(20000, 20000)}}) {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QString ordner = QFileInfo(pfad).absolutePath();
    ASSERT_TRUE(QFile::link(pfad, ordner + "/verweis.jpg"));
    const QStringList schreibweisen{pfad + "?1",
                                    pfad + "?2",
                                    ordner + "/./foto.jpg",
                                    ordner + "/././foto.jpg",
                                    ordner + "//foto.jpg",
                                    ordner + "/../" + QFileInfo(ordner).fileName() + "/foto.jpg",
                                    ordner + "/verweis.jpg",
                                    pfad + "#3",
                                    pfad,
                                    ordner + "/.//foto.jpg?4"};
    QString html;
    for (const QString& s : schreibweisen)
        html += "<img src=\"file://" + s + "\">";
    html += "<img width=\"200\" src=\"" + QUrl::fromLocalFile(pfad).toString() + "\">";
    html += "<img src=\"" + QUrl::fromLocalFile(riesig).toString() + "\"><img src=\"" +
            QUrl::fromLocalFile(riesig).toString() + "#2\">";
    QMimeData daten;
    daten.setHtml(html);

    PictureSafeDocument doc;
    QTextCursor c(&doc);
    QStringList abgelehnt;
    ASSERT_TRUE(insertMimeData(c, &daten, nullptr, true, &abgelehnt));
    EXPECT_EQ(abgelehnt, QStringList{"Das Bild „riesig.png“ ist mit 20000 × 20000 Bildpunkten zu groß. Es können "
                                     "Bilder bis zu 8000 × 8000 Bildpunkten gelesen werden."});
    const QStringList namen = bilder(doc);
    ASSERT_EQ(namen.size(), 11) << "the refused ones left out";
    EXPECT_EQ(pictureBytesMemory(&doc), foto.size()) << "kept once";
    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    zeichne(doc);
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + 1);

    const QByteArray rtf = RtfWriter().write(&doc, defaultPageLayout());
    EXPECT_EQ(rtf.count("\\jpegblip"), 11);
    EXPECT_EQ(rtf.count(foto.toHex().left(100)), 11) << "the file's bytes";
    EXPECT_FALSE(rtf.contains("\\picwgoal0")) << "with the size shown";
    EXPECT_TRUE(rtf.contains("\\picwgoal3000\\pichgoal2250")) << "200 × 150 pixels of 96 dpi";
}

// A pasted picture from the web is never fetched and a "data:" picture is
// bytes like a file: taken within the rules or refused with the reason; each
// refused one is named and left out, none stays as an empty icon.
// "file://localhost/…" is the file itself.
TEST_F(BilderBudget, WebAndDataPicturesInAPasteAreTakenOrNamed)
{
    const QString pfad = tempPath(QStringLiteral("lokal.png"));
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bild(300, 200, "png"));
    }
    const QByteArray daten = "data:image/png;base64," + bild(120, 80, "png").toBase64();
    const QByteArray riesig = "data:image/png;base64," + pngNurKopf(20000, 20000).toBase64();
    QString html = "<p>Klassenfahrt</p><img src=\"https://example.org/fotos/see.jpg?g=1\">"
                   "<img src=\"" +
                   QString::fromLatin1(daten) +
                   "\">"
                   "<img src=\"file://localhost" +
                   pfad +
                   "\">"
                   "<img src=\"" +
                   QString::fromLatin1(riesig) +
                   "\">"
                   "<img src=\"ftp://server/bild.png\"><img src=\"kalvbild:999\">";
    QMimeData mime;
    mime.setHtml(html);

    PictureSafeDocument doc;
    QTextCursor c(&doc);
    QStringList abgelehnt;
    ASSERT_TRUE(insertMimeData(c, &mime, nullptr, true, &abgelehnt));
    const QString nichtGeladen = QStringLiteral("wird weggelassen: Bilder aus dem Internet oder von anderswo als aus "
                                                "einer Datei dieses Rechners werden nicht geladen.");
    abgelehnt.sort();
    EXPECT_EQ(abgelehnt, (QStringList{"Das Bild „data:image/png“ ist mit 20000 × 20000 Bildpunkten zu groß. Es können "
                                      "Bilder bis zu 8000 × 8000 Bildpunkten gelesen werden.",
                                      "Das Bild „ftp://server/bild.png“ " + nichtGeladen,
                                      "Das Bild „https://example.org/fotos/see.jpg“ " + nichtGeladen,
                                      "Das Bild „kalvbild:999“ kann nicht gelesen werden."}));
    // The data and the file are kept as their bytes, and saved as them.
    const QStringList namen = bilder(doc);
    ASSERT_EQ(namen.size(), 2) << namen.join(' ').left(200).toStdString();
    EXPECT_EQ(pictureBytes(&doc, format(namen[0])), bild(120, 80, "png"));
    EXPECT_EQ(pictureBytes(&doc, format(namen[1])), bild(300, 200, "png"));
    EXPECT_TRUE(doc.toPlainText().startsWith("Klassenfahrt"));
    const QByteArray rtf = RtfWriter().write(&doc, defaultPageLayout());
    EXPECT_EQ(rtf.count("{\\pict"), 2);
    EXPECT_TRUE(QByteArray(rtf).replace("\r", "").replace("\n", "").contains(bild(120, 80, "png").toHex()));

    // The print copy draws the same pictures and decodes nothing the
    // document refused.
    QTextCursor(&doc).insertHtml("<img src=\"" + QString::fromLatin1(riesig) + "\"><img src=\"https://x.org/a.png\">");
    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    const std::unique_ptr<QTextDocument> kopie = pictureSafeCopy(&doc);
    EXPECT_EQ(kopie->toHtml(), doc.toHtml());
    for (const QString& n : namen)
        EXPECT_EQ(pictureBytes(kopie.get(), format(n)), pictureBytes(&doc, format(n)));
    EXPECT_FALSE(kopie->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(riesig))).isValid());
    EXPECT_FALSE(kopie->resource(QTextDocument::ImageResource, QUrl("https://x.org/a.png")).isValid());
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher);
}

// A document about to be replaced lets go of its decoded copies, its bytes
// kept; drawn again, they are decoded again as they were.
TEST_F(BilderBudget, ADocumentsCopiesAreLetGoAndMadeAgain)
{
    const QByteArray png = bild(1200, 900, "png");
    PictureSafeDocument doc;
    QTextCursor c(&doc);
    ASSERT_TRUE(insertPicture(c, png).erledigt());
    ASSERT_TRUE(insertPicture(c, png, QSizeF(100, 75)).erledigt());
    zeichne(doc);
    const QStringList namen = bilder(doc);
    const QImage vorher = behalten(doc, namen[0]);
    ASSERT_FALSE(vorher.isNull());
    releasePictureCopies(&doc);
    EXPECT_EQ(keptPictureMemory(&doc), 0);
    EXPECT_EQ(pictureBytesMemory(&doc), png.size());
    EXPECT_TRUE(behalten(doc, namen[0]).isNull());
    zeichne(doc);
    EXPECT_EQ(behalten(doc, namen[0]), vorher);
    EXPECT_EQ(behalten(doc, namen[1]).cacheKey(), behalten(doc, namen[0]).cacheKey());
}

// Printing draws from the document's own decoded copies, within its budget:
// the print copy decodes into the document and holds none of its own.
TEST_F(BilderBudget, ThePrintCopyDrawsFromTheDocumentsOwnCopies)
{
    const QByteArray png = bild(1200, 900, "png");
    PictureSafeDocument doc;
    QTextCursor c(&doc);
    ASSERT_TRUE(insertPicture(c, png).erledigt());
    const std::unique_ptr<QTextDocument> kopie = pictureSafeCopy(&doc);
    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    zeichne(*kopie);
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + 1);
    EXPECT_GT(keptPictureMemory(&doc), 0) << "decoded into the document's budget";
    zeichne(doc);
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + 1) << "one decode serves both";
    // Let go by the document, the copy holds none of its own either.
    releasePictureCopies(&doc);
    zeichne(*kopie);
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + 2);
}

// Refusals of many pictures for one reason make one line, naming the first;
// beyond a dozen lines the rest are counted.
TEST(Bilderabsagen, ManyPicturesRefusedForOneReasonMakeOneLine)
{
    const QString budget = QStringLiteral("wird weggelassen: Die Bilder eines Textes belegen zusammen höchstens 256 MB "
                                          "Speicher, mit diesem wären es mehr.");
    QStringList abgelehnt;
    for (int i = 1; i <= 237; ++i)
        abgelehnt << QStringLiteral("Das Bild „b%1.png“ ").arg(i) + budget;
    abgelehnt << QStringLiteral("Das Bild „x.png“ kann nicht gelesen werden (die Datei fehlt).");
    EXPECT_EQ(mergedRefusals(abgelehnt),
              (QStringList{"Das Bild " + budget + " (237 Bilder: „b1.png“, „b2.png“, „b3.png“ und 234 weitere)",
                           "Das Bild „x.png“ kann nicht gelesen werden (die Datei fehlt)."}));

    QStringList verschieden;
    for (int i = 1; i <= 20; ++i)
        verschieden << QStringLiteral("Das Bild „g.png“ ist mit %1 × 9000 Bildpunkten zu groß.").arg(i);
    const QStringList zeilen = mergedRefusals(verschieden);
    ASSERT_EQ(zeilen.size(), kRefusalLines);
    EXPECT_EQ(zeilen[kRefusalLines - 2], verschieden[kRefusalLines - 2]);
    EXPECT_EQ(zeilen.last(), QStringLiteral("Dazu %1 weitere Bilder aus anderen Gründen.").arg(20 - kRefusalLines + 1));
}

// The pictures of one document keep to one budget: what would take it beyond
// is left out and named before it is decoded, and a file named by HTML many
// times is read once, at the size a page holds.
#include "richtext/RtfReader.h"
#include "richtext/TextEditing.h"
#include "richtext/TextObjects.h"
#include "shared/Bilddatei.h"
#include "support/Fixtures.h"
#include "support/Riesenbild.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include <cmath>

using namespace richtext;

namespace {
QByteArray bild(int w, int h, const char* format)
{
    QImage b(w, h, QImage::Format_RGB32);
    b.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&puffer, format).write(b));
    return bytes;
}

// The names of the document's pictures, in order.
QStringList bilder(const QTextDocument& doc)
{
    QStringList namen;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                namen << it.fragment().charFormat().toImageFormat().name();
    return namen;
}
} // namespace

class BilderBudget : public KalvTest {};

// An RTF of many page-filling pictures: those that fit the budget are kept,
// each further one is left out undecoded and named, in one line for all.
TEST_F(BilderBudget, ADocumentsPicturesKeepToOneBudget)
{
    PictureSafeDocument doc;
    const QSizeF raum = pictureRoom(&doc, 0);
    const QSize punkte(int(std::ceil(raum.width() * kPicturePrintDpi / 72)),
                       int(std::ceil(raum.height() * kPicturePrintDpi / 72)));
    const QByteArray jpeg = bild(punkte.width(), punkte.height(), "jpeg");
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 14; ++i)
        rtf += "{\\pict\\jpegblip\\picwgoal" + QByteArray::number(int(raum.width() * 20)) + "\\pichgoal" +
               QByteArray::number(int(raum.height() * 20)) + " " + jpeg.toHex() + "}\\par ";
    rtf += "}";

    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    RtfReader reader;
    ASSERT_TRUE(reader.read(rtf, &doc));
    const qsizetype behalten = bilder(doc).size();
    const qint64 je = qint64(punkte.width()) * punkte.height() * 4 + jpeg.size();
    EXPECT_LE(behalten * je, kPictureBudget);
    EXPECT_GT((behalten + 1) * je, kPictureBudget);
    EXPECT_LE(keptPictureMemory(&doc), kPictureBudget);
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + quint64(behalten)) << "a refused one decoded";
    const QString grund = "Das Bild wird weggelassen: Die Bilder eines Textes belegen zusammen höchstens 256 MB "
                          "Speicher, mit diesem wären es mehr.";
    EXPECT_EQ(reader.refusedPictures(), QStringList(14 - behalten, grund));
    EXPECT_EQ(mergedRefusals(reader.refusedPictures()),
              QStringList{grund + QStringLiteral(" (%1 Bilder)").arg(14 - behalten)});

    // Once what the pictures kept is freed, a picture fits again.
    QTextCursor c(&doc);
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    doc.clearUndoRedoStacks();
    releaseUnusedPictures(&doc);
    EXPECT_EQ(keptPictureMemory(&doc), 0);
    EXPECT_TRUE(insertPicture(c, jpeg).erledigt());
}

// Ten <img> of one file, told apart by a query: read once, scaled while it
// is read to what a page holds, kept once; a refused file is named once.
TEST_F(BilderBudget, AFileNamedManyTimesByHtmlIsReadOnceAtThePagesSize)
{
    const QString pfad = tempPath(QStringLiteral("foto.png"));
    const QString riesig = tempPath(QStringLiteral("riesig.png"));
    for (const auto& [datei, bytes] : {std::pair{pfad, bild(4000, 3000, "png")}, {riesig, pngNurKopf(20000, 20000)}}) {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString html;
    for (int i = 1; i <= 10; ++i)
        html += "<img src=\"" + QUrl::fromLocalFile(pfad).toString() + "?" + QString::number(i) + "\">";
    html += "<img src=\"" + QUrl::fromLocalFile(riesig).toString() + "\"><img src=\"" +
            QUrl::fromLocalFile(riesig).toString() + "#2\">";
    QMimeData daten;
    daten.setHtml(html);

    PictureSafeDocument doc;
    QTextCursor c(&doc);
    QStringList abgelehnt;
    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    ASSERT_TRUE(insertMimeData(c, &daten, nullptr, true, &abgelehnt));
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + 1);
    EXPECT_LE(std::max(DateiverwaltungUa::zuletztDekodiert().width(), DateiverwaltungUa::zuletztDekodiert().height()),
              pictureReadSide(&doc, 0))
        << "decoded whole";
    EXPECT_EQ(abgelehnt, QStringList{"Das Bild „riesig.png“ ist mit 20000 × 20000 Bildpunkten zu groß. Es können "
                                     "Bilder bis zu 8000 × 8000 Bildpunkten gelesen werden."});
    const QStringList namen = bilder(doc);
    ASSERT_EQ(namen.size(), 12);
    QImage erstes = doc.resource(QTextDocument::ImageResource, QUrl(namen[0])).value<QImage>();
    ASSERT_FALSE(erstes.isNull());
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(doc.resource(QTextDocument::ImageResource, QUrl(namen[i])).value<QImage>().cacheKey(),
                  erstes.cacheKey());
    EXPECT_EQ(keptPictureMemory(&doc), erstes.sizeInBytes());
}

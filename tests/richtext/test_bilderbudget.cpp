// The pictures of one document keep to one budget: what would take it beyond
// is left out and named before it is decoded, and a file named by HTML many
// times is read once, at the size a page holds.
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
#include <QSet>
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
    // Other bytes each (a comment), else they would share one copy.
    QByteArray jpeg = bild(punkte.width(), punkte.height(), "jpeg");
    jpeg = aufgefuellt(jpeg, jpeg.size() + 8);
    QByteArray rtf = "{\\rtf1 ";
    for (char i = 0; i < 14; ++i) {
        jpeg[6] = i;
        rtf += "{\\pict\\jpegblip\\picwgoal" + QByteArray::number(int(raum.width() * 20)) + "\\pichgoal" +
               QByteArray::number(int(raum.height() * 20)) + " " + jpeg.toHex() + "}\\par ";
    }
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

// The file's bytes count with its copy: with them the last one would take
// the document beyond the budget.
TEST_F(BilderBudget, AFilesBytesCountAgainstTheBudget)
{
    // Pictures of a few points in files of 8 MB, each other bytes.
    QByteArray gross = aufgefuellt(bild(16, 16, "png"), 8 << 20);
    PictureSafeDocument doc;
    QTextCursor c(&doc);
    int behalten = 0;
    for (char i = 1; i < 40; ++i) {
        gross[60] = i;
        const Ergebnis r = insertPicture(c, gross);
        if (r.fehlgeschlagen()) {
            EXPECT_TRUE(r.grund().contains("256 MB")) << r.grund().toStdString();
            break;
        }
        ++behalten;
    }
    EXPECT_LE(keptPictureMemory(&doc), kPictureBudget);
    EXPECT_EQ(behalten, kPictureBudget / (gross.size() + 16 * 16 * 4));
}

// Copies of one picture are decoded once and share what is kept; at a
// smaller place one is made from that copy. A picture is read at the size it
// is shown, not at the page's.
TEST_F(BilderBudget, IdenticalPicturesAreDecodedOnceAndReadAtTheSizeShown)
{
    const QByteArray png = bild(1200, 900, "png");
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 40; ++i)
        rtf += "{\\pict\\pngblip " + png.toHex() + "}";
    rtf += "{\\pict\\pngblip\\picwgoal2000\\pichgoal1500 " + png.toHex() + "}}";
    PictureSafeDocument doc;
    RtfReader reader;
    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    ASSERT_TRUE(reader.read(rtf, &doc));
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + 1);
    EXPECT_TRUE(reader.refusedPictures().isEmpty());
    const QStringList namen = bilder(doc);
    ASSERT_EQ(namen.size(), 41);
    EXPECT_EQ(QSet<QString>(namen.begin(), namen.end() - 1).size(), 1) << "each copy kept again";
    const auto behalten = [&](const QString& name) {
        return doc.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    };
    EXPECT_EQ(behalten(namen.last()).size(), QSize(417, 313)) << "100 × 75 points at 300 dpi";
    EXPECT_EQ(keptPictureMemory(&doc),
              behalten(namen[0]).sizeInBytes() + behalten(namen.last()).sizeInBytes() + png.size());
    for (const QString& name : {namen[0], namen.last()}) {
        QTextImageFormat f;
        f.setName(name);
        EXPECT_EQ(pictureBytes(&doc, f), png) << "saved as it came";
    }

    // A large picture shown small is read at the size shown.
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    ASSERT_TRUE(insertPicture(c, bild(2000, 1500, "png"), QSizeF(100, 75)).erledigt());
    EXPECT_EQ(DateiverwaltungUa::zuletztDekodiert(), QSize(417, 313));
}

// Pictures whose decoding would block a reading for longer are left out
// undecoded and named; the next reading starts afresh.
TEST_F(BilderBudget, WhatWouldBlockTheReadingTooLongIsLeftOutNamed)
{
    QByteArray rtf = "{\\rtf1 ";
    QByteArray gross = aufgefuellt(pngNurKopf(8000, 8000), 40000);
    for (char i = 1; i <= 3; ++i) {
        gross[60] = i;
        rtf += "{\\pict\\pngblip " + gross.toHex() + "}";
    }
    rtf += "}";
    const QString unlesbar = "Das Bild kann nicht gelesen werden (die Bilddaten sind unvollständig oder beschädigt).";
    const QString zuViel = "Das Bild wird weggelassen: Beim Laden oder Einfügen eines Textes werden zusammen höchstens "
                           "128 Millionen Bildpunkte gelesen (einige Sekunden), mit diesem wären es mehr.";
    PictureSafeDocument doc;
    for (int lesen = 0; lesen < 2; ++lesen) {
        SCOPED_TRACE(lesen);
        RtfReader reader;
        const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
        ASSERT_TRUE(reader.read(rtf, &doc));
        EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + 2);
        EXPECT_EQ(reader.refusedPictures(), (QStringList{unlesbar, unlesbar, zuViel}));
    }
}

// Ten <img> of one file, told apart by a query or spelt otherwise: read once,
// scaled while it is read to what a page holds, kept once; a refused file is
// named once and left out.
TEST_F(BilderBudget, AFileNamedManyTimesByHtmlIsReadOnceAtThePagesSize)
{
    const QString pfad = tempPath(QStringLiteral("foto.png"));
    const QString riesig = tempPath(QStringLiteral("riesig.png"));
    for (const auto& [datei, bytes] : {std::pair{pfad, bild(4000, 3000, "png")}, {riesig, pngNurKopf(20000, 20000)}}) {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QString ordner = QFileInfo(pfad).absolutePath();
    ASSERT_TRUE(QFile::link(pfad, ordner + "/verweis.png"));
    const QStringList schreibweisen{pfad + "?1",
                                    pfad + "?2",
                                    ordner + "/./foto.png",
                                    ordner + "/././foto.png",
                                    ordner + "//foto.png",
                                    ordner + "/../" + QFileInfo(ordner).fileName() + "/foto.png",
                                    ordner + "/verweis.png",
                                    pfad + "#3",
                                    pfad,
                                    ordner + "/.//foto.png?4"};
    QString html;
    for (const QString& s : schreibweisen)
        html += "<img src=\"file://" + s + "\">";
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
    ASSERT_EQ(namen.size(), 10) << "the refused ones left out";
    QImage erstes = doc.resource(QTextDocument::ImageResource, QUrl(namen[0])).value<QImage>();
    ASSERT_FALSE(erstes.isNull());
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(doc.resource(QTextDocument::ImageResource, QUrl(namen[i])).value<QImage>().cacheKey(),
                  erstes.cacheKey());
    EXPECT_EQ(keptPictureMemory(&doc), erstes.sizeInBytes());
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
    EXPECT_EQ(abgelehnt, (QStringList{"Das Bild „https://example.org/fotos/see.jpg“ " + nichtGeladen,
                                      "Das Bild „data:image/png“ ist mit 20000 × 20000 Bildpunkten zu groß. Es können "
                                      "Bilder bis zu 8000 × 8000 Bildpunkten gelesen werden.",
                                      "Das Bild „ftp://server/bild.png“ " + nichtGeladen,
                                      "Das Bild „kalvbild:999“ kann nicht gelesen werden."}));
    const QStringList namen = bilder(doc);
    ASSERT_EQ(namen.size(), 2) << namen.join(' ').left(200).toStdString();
    QList<QImage> gezeigt;
    for (const QString& n : namen)
        gezeigt << doc.resource(QTextDocument::ImageResource, QUrl(n)).value<QImage>();
    EXPECT_EQ(gezeigt[0].size(), QSize(120, 80));
    EXPECT_EQ(gezeigt[1].size(), QSize(300, 200));
    EXPECT_TRUE(doc.toPlainText().startsWith("Klassenfahrt"));
    // Saved, each picture shown is there.
    EXPECT_EQ(RtfWriter().write(&doc, defaultPageLayout()).count("{\\pict"), 2);

    // The print copy shows the same copies and decodes nothing of its own,
    // not even a picture the document refused.
    QTextCursor(&doc).insertHtml("<img src=\"" + QString::fromLatin1(riesig) + "\"><img src=\"https://x.org/a.png\">");
    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    const std::unique_ptr<QTextDocument> kopie = pictureSafeCopy(&doc);
    EXPECT_EQ(kopie->toHtml(), doc.toHtml());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(kopie->resource(QTextDocument::ImageResource, QUrl(namen[i])).value<QImage>().cacheKey(),
                  gezeigt[i].cacheKey());
    EXPECT_FALSE(kopie->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(riesig))).isValid());
    EXPECT_FALSE(kopie->resource(QTextDocument::ImageResource, QUrl("https://x.org/a.png")).isValid());
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher);
}

// A document about to be replaced lets go of its copies, its bytes kept;
// made again, they are what they were.
TEST_F(BilderBudget, ADocumentsCopiesAreLetGoAndMadeAgain)
{
    const QByteArray png = bild(1200, 900, "png");
    PictureSafeDocument doc;
    QTextCursor c(&doc);
    ASSERT_TRUE(insertPicture(c, png).erledigt());
    ASSERT_TRUE(insertPicture(c, png, QSizeF(100, 75)).erledigt());
    const QStringList namen = bilder(doc);
    const auto behalten = [&](const QString& name) {
        return doc.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    };
    const QImage gross = behalten(namen[0]), klein = behalten(namen[1]);
    releasePictureCopies(&doc);
    EXPECT_EQ(keptPictureMemory(&doc), png.size());
    EXPECT_TRUE(behalten(namen[0]).isNull());
    restorePictureCopies(&doc);
    EXPECT_EQ(behalten(namen[0]), gross);
    EXPECT_EQ(behalten(namen[1]), klein);
    EXPECT_EQ(keptPictureMemory(&doc), gross.sizeInBytes() + klein.sizeInBytes() + png.size());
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

// Large pictures in the paged editor: shown within the margins, kept at what
// their place on the page needs (not at the size their file states), sharp in
// print, and freed once nothing can bring them back.
#include "richtext/PagedTextView.h"
#include "richtext/TextObjects.h"
#include "shared/Bilddatei.h"
#include "support/Fixtures.h"
#include "support/PdfLesen.h"

#include <QBuffer>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <cmath>

using namespace richtext;

namespace {
class DropView : public PagedTextView {
public:
    using PagedTextView::dropEvent;
};

QByteArray png(int w, int h, QColor farbe = Qt::red)
{
    QImage bild(w, h, QImage::Format_RGB32);
    bild.fill(farbe);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return bytes;
}

// The format of the first picture in the document.
QTextImageFormat erstesBild(const QTextDocument* doc)
{
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
    return {};
}

QImage behalten(const QTextDocument* doc, const QTextImageFormat& f)
{
    return doc->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
}

bool rot(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
}

// The width of the text's widest line.
qreal breitesteZeile(const QTextDocument* doc)
{
    qreal breite = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (int i = 0; b.layout() && i < b.layout()->lineCount(); ++i)
            breite = std::max(breite, b.layout()->lineAt(i).naturalTextWidth());
    return breite;
}
} // namespace

class GrosseBilder : public KalvTest {
protected:
    DropView view;
    void SetUp() override
    {
        KalvTest::SetUp();
        view.resize(792, 842);
        view.setZoom(0.5); // the whole page in view
        view.setRTF(QByteArray("{\\rtf1 Bild }"));
    }
    // Drops the picture file onto the first page, as a file manager does.
    void lasseFallen(const QString& name, const QByteArray& bytes)
    {
        QFile f(tempPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(f.fileName())});
        QDropEvent drop(view.pageRect(0).center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        view.dropEvent(&drop);
        ASSERT_TRUE(drop.isAccepted());
    }
};

// A picture of 4000 × 3000 points comes in as wide as the text and is kept
// at 300 dpi for that place, not at what its file states; the screen shows
// one copy of the size it is drawn at.
TEST_F(GrosseBilder, APictureIsKeptForItsPlaceOnThePageAndDrawnWithinTheMargins)
{
    const QByteArray bytes = png(4000, 3000);
    lasseFallen(QStringLiteral("gross.png"), bytes);
    const QTextDocument* doc = view.document();
    // Decoded when drawn, scaled down while read, to what its place needs at
    // 300 dpi: the whole picture would take 48 MB for a moment, one for the
    // page's longer side 25.
    view.viewport()->grab();
    const QSize dekodiert = DateiverwaltungUa::zuletztDekodiert();
    const QTextImageFormat f = erstesBild(doc);
    ASSERT_FALSE(f.name().isEmpty());
    const QRectF text = view.pagedDocument().textRect();
    EXPECT_NEAR(f.width(), text.width(), 0.01) << "as wide as the text, no wider";
    EXPECT_NEAR(f.height(), f.width() * 0.75, f.width() / 1000) << "in its proportions";
    EXPECT_EQ(pictureBytes(doc, f), bytes) << "saved as it came";

    const QImage kept = behalten(doc, f);
    EXPECT_NEAR(kept.width(), std::ceil(f.width() * 300 / 72), 1);
    EXPECT_NEAR(kept.height(), std::ceil(f.height() * 300 / 72), 1);
    EXPECT_EQ(dekodiert, kept.size()) << "read larger than kept";

    // Drawn twice: one copy for the screen, the size it is shown at.
    const QImage shot = view.viewport()->grab().toImage();
    const qint64 nachEinmal = pictureMemory(doc);
    view.viewport()->grab();
    EXPECT_EQ(pictureMemory(doc), nachEinmal);
    const double s = view.displayScale();
    const qint64 aufDemSchirm = qint64(std::ceil(f.width() * s)) * qint64(std::ceil(f.height() * s)) * 4;
    EXPECT_LE(nachEinmal, kept.sizeInBytes() + bytes.size() + aufDemSchirm);

    // Red inside the text area, none in the right margin.
    const QRect seite = view.pageRect(0);
    const int randLinks = seite.left() + int(std::ceil(text.right() * s)) + 2;
    int innen = 0, imRand = 0;
    for (int y = seite.top(); y < seite.bottom() && y < shot.height(); ++y) {
        for (int x = seite.left(); x < seite.right() && x < shot.width(); ++x)
            if (rot(shot.pixel(x, y)))
                ++(x >= randLinks ? imRand : innen);
    }
    EXPECT_GT(innen, 0);
    EXPECT_EQ(imRand, 0);
}

// Picture data another program drops in: PNG or JPEG data are kept as they
// came, the picture for its place as a file's is.
TEST_F(GrosseBilder, DroppedPictureDataAreKeptAsTheyCame)
{
    // Written otherwise than this program would write it.
    QImage bild(3000, 2000, QImage::Format_RGB32);
    bild.fill(Qt::red);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "png");
    schreiber.setQuality(0);
    ASSERT_TRUE(schreiber.write(bild));
    QMimeData data;
    data.setData(QStringLiteral("image/png"), bytes);
    QDropEvent drop(view.pageRect(0).center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    view.dropEvent(&drop);
    ASSERT_TRUE(drop.isAccepted());
    const QTextImageFormat f = erstesBild(view.document());
    EXPECT_EQ(pictureBytes(view.document(), f), bytes);
    EXPECT_NEAR(f.width(), view.pagedDocument().textRect().width(), 0.01);
    view.viewport()->grab();
    EXPECT_EQ(behalten(view.document(), f).width(), int(std::ceil(f.width() * 300 / 72)));
}

// Printed, the picture keeps its 300 dpi.
TEST_F(GrosseBilder, APrintedPictureIsSharp)
{
    lasseFallen(QStringLiteral("gross.png"), png(4000, 3000));
    const QTextImageFormat f = erstesBild(view.document());
    view.viewport()->grab();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tempPath(QStringLiteral("bild.pdf")));
    ASSERT_TRUE(view.print(&printer));
    const QList<PdfLesen::Bild> bilder = PdfLesen::bilder(printer.outputFileName());
    ASSERT_EQ(bilder.size(), 1);
    EXPECT_EQ(bilder[0].breite, behalten(view.document(), f).width());
    EXPECT_GE(bilder[0].ppiX, 299);
    EXPECT_GE(bilder[0].ppiY, 299);
}

// Deleted, a picture stays while an undo can bring it back; once the history
// is emptied, what was kept of it is freed.
TEST_F(GrosseBilder, ADeletedPictureIsFreedWhenNothingCanBringItBack)
{
    lasseFallen(QStringLiteral("gross.png"), png(3000, 2000));
    QTextDocument* doc = view.document();
    const QTextImageFormat f = erstesBild(doc);
    view.viewport()->grab();
    ASSERT_GT(pictureMemory(doc), 0);

    view.selectAll();
    view.deleteSelection();
    EXPECT_TRUE(erstesBild(doc).name().isEmpty());
    view.undo();
    ASSERT_EQ(erstesBild(doc).name(), f.name());
    EXPECT_FALSE(behalten(doc, f).isNull()) << "still drawn after the undo";

    view.selectAll();
    view.deleteSelection();
    view.clearHistory();
    EXPECT_EQ(pictureMemory(doc), 0);
    EXPECT_FALSE(doc->resource(QTextDocument::ImageResource, QUrl(f.name())).isValid());
}

// A picture whose document states a size larger than the page's text area is
// laid out within it, also after the margins grow; one that stays is kept.
TEST_F(GrosseBilder, StatedSizesLargerThanTheTextAreaAreShownWithinIt)
{
    QTextDocument* doc = view.document();
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    ASSERT_TRUE(insertPicture(c, png(40, 20), QSizeF(2000, 1000)).erledigt());
    c.insertText(QStringLiteral("\n"));
    ASSERT_TRUE(insertPicture(c, png(20, 60), QSizeF(100, 3000)).erledigt());
    c.insertText(QStringLiteral("\nEnde"));
    for (const QMarginsF& raender : {QMarginsF(71, 57, 57, 57), QMarginsF(150, 200, 150, 200)}) {
        SCOPED_TRACE(raender.left());
        view.setPageLayout(pointPageLayout(QSizeF(595, 842), raender));
        PagedDocument& seiten = view.pagedDocument();
        const QRectF text = seiten.textRect();
        for (const PageSlice& p : seiten.pages())
            EXPECT_LE(p.bottom - p.top, text.height() + 0.01);
        EXPECT_LE(breitesteZeile(doc), text.width() + 0.01);
        EXPECT_GT(breitesteZeile(doc), text.width() - 1) << "the wide one fills the text's width";
    }
    // The stated size is what is saved.
    EXPECT_EQ(erstesBild(doc).width(), 2000);
}

// What the paged view offers an editor: tabs, screen aids, the mark, taking
// over a read document, change signals, dropped pictures, objects under the pointer.
#include "richtext/PagedTextView.h"
#include "richtext/TextEditing.h"
#include "richtext/TextFormatting.h"
#include "richtext/TextObjects.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QXmlStreamWriter>

using namespace richtext;

namespace {

// Counts the pixels whose red, green and blue each lie within the tolerance of c. With blue (82,
// 106, 255) and tolerance 40 a pixel needs red 42 to 122, green 66 to 146 and blue from 215, so
// white paper is not counted. Tolerance 0 takes the exact colour only.
int countColor(const QImage& img, QColor c, int tolerance = 0)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance &&
                std::abs(p.blue() - c.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// Page 0 of a paged document drawn at scale 2.
QImage drawn(PagedDocument& pages, bool printing)
{
    const QSizeF size = pages.pageSize();
    QImage img((size * 2).toSize(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the white ground the colour counts would be
    // chance.
    img.fill(Qt::white);
    QPainter p(&img);
    // The painter works in page units from here on, so a place on the page is found in the image
    // at twice its coordinates.
    p.scale(2, 2);
    pages.drawPage(p, 0, printing, 2);
    return img;
}

QByteArray png(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    // The buffer writes straight into bytes, so the encoded picture is complete there once save
    // returns.
    img.save(&b, "PNG");
    return bytes;
}

// An object that writes down what the pointer does.
class Zeuge : public TextObject {
public:
    QString elementName() const override { return QStringLiteral("Zeuge"); }
    QSizeF size() const override { return QSizeF(100, 60); }
    void draw(QPainter& p, const QRectF& r, const ObjectPaint& paint) override
    {
        p.fillRect(r, paint.pointerInside ? Qt::red : Qt::gray);
    }
    void writeAttributes(QXmlStreamWriter&) const override {}
    // A clone starts with an empty log of its own. The pointer test therefore first asserts that
    // the object it hits is the very one it inserted.
    TextObjectPtr clone() const override { return std::make_shared<Zeuge>(); }
    void pointerEntered() override { log << QStringLiteral("enter"); }
    void pointerLeft() override { log << QStringLiteral("leave"); }
    void pointerMoved(QPoint p) override { last = p; }
    Qt::CursorShape cursorShape(bool readOnly) const override
    {
        // Two shapes other than the default arrow: the hand shows that the view asked this object,
        // and asked it as editable.
        return readOnly ? Qt::IBeamCursor : Qt::PointingHandCursor;
    }
    QStringList log;
    // Starts outside the object, so a move that is not passed on fails the check for x near 50.
    QPoint last{-1, -1};
};

class EditorViewTest : public KalvTest {
protected:
    // gtest builds a new fixture for each test, so no text, history or page layout carries over
    // from one test to the next.
    PagedTextView view;
    void SetUp() override
    {
        KalvTest::SetUp();
        view.resize(700, 600);
    }
};

TEST_F(EditorViewTest, TabKeyTypesATabOnlyWhenAccepted)
{
    view.setFocus();
    QTest::keyClicks(&view, QStringLiteral("a"));
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(view.document()->toPlainText(), "a") << "tab moves the focus by default";
    view.setAcceptTabs(true);
    // The keys are sent to the view itself, not to whatever holds the focus, so they arrive even
    // after the first Tab may have moved it.
    QTest::keyClick(&view, Qt::Key_Tab);
    QTest::keyClicks(&view, QStringLiteral("b"));
    EXPECT_EQ(view.document()->toPlainText(), "a\tb");
    // Accepting tabs stays on here: being read-only alone must keep the text as it is.
    view.setReadOnly(true);
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(view.document()->toPlainText(), "a\tb");
}

TEST_F(EditorViewTest, InvisiblesAndMarginGuidesOnScreenOnlyMarksAlsoOnPaper)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("ein Wort\tund "));
    QTextCharFormat marked;
    marked.setFontPointSize(24);
    setMarkColor(marked, QColor(210, 6, 11));
    c.insertText(QStringLiteral("markiert"), marked);
    c.insertBlock();
    PagedDocument pages(&doc);
    const QColor blue(0x52, 0x6A, 0xFF), grey(0xCA, 0xCA, 0xCA), red(210, 6, 11);

    // The count without aids comes first: nothing in the plain page is near this blue, so what is
    // counted later comes from the invisibles.
    EXPECT_EQ(countColor(drawn(pages, false), blue, 40), 0);
    EXPECT_GT(countColor(drawn(pages, false), red), 20) << "the mark is drawn";
    EXPECT_GT(countColor(drawn(pages, true), red), 20) << "and printed";

    PagedDocument::ScreenAids aids;
    aids.invisibles = true;
    aids.marginGuides = true;
    pages.setScreenAids(aids);
    const QImage screen = drawn(pages, false);
    EXPECT_GT(countColor(screen, blue, 40), 10);
    EXPECT_GT(countColor(screen, grey), 500) << "margin lines round the text area";
    const QImage paper = drawn(pages, true);
    EXPECT_EQ(countColor(paper, blue, 40), 0);
    // Smoothed letter edges can hit this very grey by chance, hence a small allowance instead of
    // 0; the guides on screen give more than 500.
    EXPECT_LT(countColor(paper, grey), 50) << "only the grey of smoothed letters";

    // Pilcrows off: fewer marks.
    aids.marginGuides = false;
    // The guides are already off in aids, but the pages are told only at the next setScreenAids.
    // That does not disturb the comparison: the guides' grey has red 202 against 82, a difference
    // of 120 and far over the tolerance, so it never counts as blue.
    const int withPilcrows = countColor(drawn(pages, false), blue, 40);
    aids.pilcrows = false;
    pages.setScreenAids(aids);
    EXPECT_LT(countColor(drawn(pages, false), blue, 40), withPilcrows);
}

TEST_F(EditorViewTest, MarksInvisiblesAndTheCaretFollowAnIndentedParagraph)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat eingerueckt;
    eingerueckt.setLeftMargin(144); // 2 inches
    c.setBlockFormat(eingerueckt);
    QTextCharFormat marked;
    setMarkColor(marked, QColor(210, 6, 11));
    c.insertText(QStringLiteral("markiert markiert"), marked);
    PagedDocument pages(&doc);
    PagedDocument::ScreenAids aids;
    aids.invisibles = true;
    pages.setScreenAids(aids);
    const QImage img = drawn(pages, false);
    // In image pixels, hence doubled: with a left margin of 72 the text would begin at (72 + 144)
    // * 2 = 432.
    const double textLeft = (pages.margins().left() + 144) * 2;
    // No mark and no invisible left of the indented text.
    int leftmost = img.width();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            // Takes coloured pixels only. Black and grey letter edges have saturation 0 and drop
            // out, as does anything close to white; the mark's red (sum 227) and the invisibles'
            // blue (sum 443) pass.
            if (p != QColor(Qt::white) && p.red() + p.green() + p.blue() < 3 * 250 && p.saturation() > 60)
                leftmost = std::min(leftmost, x);
        }
    EXPECT_GE(leftmost, textLeft - 1);
    // Also fails when no coloured pixel was found at all, as leftmost then still holds the image's
    // width.
    EXPECT_LT(leftmost, textLeft + 10);
    // The caret's place is in page units, so it is compared without the factor 2.
    EXPECT_NEAR(caretPlace(pages, 0).rect.left(), pages.margins().left() + 144, 0.5);
}

TEST_F(EditorViewTest, TakingADocumentRaisesNoChangeAndStartsWithoutHistory)
{
    QSignalSpy changed(&view, &PagedTextView::textChanged);
    view.setDefaultTextFont(QFont(QStringLiteral("Arial"), 12));
    view.setFocus();
    QTest::keyClicks(&view, QStringLiteral("alt"));
    EXPECT_EQ(changed.count(), 3);
    // A QPointer turns null when its object is deleted, which shows later that the view did not
    // keep the replaced document.
    QPointer<QTextDocument> old = view.document();

    std::unique_ptr<QTextDocument> doc = view.newDocument();
    EXPECT_EQ(doc->defaultFont().family(), "Arial");
    EXPECT_EQ(doc->defaultFont().pointSize(), 12);
    QTextCursor(doc.get()).insertText(QStringLiteral("neu"));
    // Kept because the move empties doc, and the test still has to recognise the document in the
    // view.
    QTextDocument* raw = doc.get();
    const QPageLayout a4 = pointPageLayout(QSizeF(595.3, 841.9), QMarginsF(72, 72, 72, 72));
    view.takeDocument(std::move(doc), a4);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(view.document(), raw);
    EXPECT_TRUE(old.isNull()) << "the old document is dropped";
    EXPECT_FALSE(view.canUndo());
    EXPECT_NEAR(paperPoints(view.pageLayout()).width(), 595.3, 0.05);

    QTest::keyClicks(&view, QStringLiteral("!"));
    EXPECT_EQ(changed.count(), 4);
    EXPECT_TRUE(view.canUndo());
    view.clearHistory();
    EXPECT_FALSE(view.canUndo());

    // A new page is a change; the same page is none.
    view.setPageLayout(a4);
    EXPECT_EQ(changed.count(), 4);
    // Only the left margin differs, 90 instead of 72; that alone has to count as a change.
    view.setPageLayout(pointPageLayout(QSizeF(595.3, 841.9), QMarginsF(90, 72, 72, 72)));
    EXPECT_EQ(changed.count(), 5);
}

// Formatting a selection shows at once where the text stands: near a page's
// foot the pages after it are cut again, and the view keeps its place.
TEST_F(EditorViewTest, AFormatChangeIsDrawnAtOnceWithoutMovingTheView)
{
    view.resize(700, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.clearFocus(); // no blinking caret in the pictures
    QTextCursor c(view.document());
    // Enough lines for at least three pages, which the steps below rely on. Each line break starts
    // a new block, so a block is one of these lines.
    for (int i = 1; i <= 120; ++i)
        c.insertText(QStringLiteral("Zeile %1 mit einem Wort und noch einem.\n").arg(i));
    view.setTextCursor(QTextCursor(view.document()));
    // The last line of page 2 near the view's top, page 3 below it.
    const PageSlice zwei = view.pagedDocument().pages().at(1);
    const int pos = view.document()->findBlockByNumber(zwei.lastBlock).position();
    QTextCursor wort = view.textCursor();
    wort.setPosition(pos);
    // Five characters, the word "Zeile" at the start of the line.
    wort.setPosition(pos + 5, QTextCursor::KeepAnchor);
    view.setTextCursor(wort);
    QScrollBar* v = view.verticalScrollBar();
    const CaretPlace ort = caretPlace(view.pagedDocument(), pos);
    v->setValue(v->value() + view.pageRect(1).top() + int(ort.rect.top() * view.displayScale()) - 20);
    QApplication::processEvents();
    const int zuvor = v->value();
    // What the screen shows of the line, and of the view's foot (page 3).
    const auto zeile = [&] {
        const QRect r = view.pageRect(1);
        const double s = view.displayScale();
        const int oben = r.top() + int(ort.rect.top() * s), unten = r.top() + int(ort.rect.bottom() * s);
        // Grabs what is really on the screen instead of rendering the view anew, which would hide
        // a missing repaint. The grab covers the whole widget, so the viewport's offset in it is
        // added to each strip.
        const QImage bild = view.screen()->grabWindow(view.winId()).toImage();
        const QPoint o = view.viewport()->mapTo(&view, QPoint(0, 0));
        return std::pair(bild.copy(o.x(), o.y() + oben, view.viewport()->width(), unten - oben),
                         bild.copy(o.x(), o.y() + view.viewport()->height() - 60, view.viewport()->width(), 60));
    };
    ASSERT_FALSE(view.caretShown());
    const auto [linieVorher, fussVorher] = zeile();

    QTextCursor t = view.textCursor();
    toggleAttribute(t, Attribute::Bold);
    view.setTextCursor(t);
    // Repaints wait for the event loop; a grab before this could still show the old pixels.
    QApplication::processEvents();
    EXPECT_EQ(v->value(), zuvor);
    const auto [linieNachher, fussNachher] = zeile();
    EXPECT_NE(linieNachher, linieVorher) << "the bold word shows";
    // Page 3 fills this strip, so a cut that shifted its lines would show here even with the
    // scroll bar unmoved.
    EXPECT_EQ(fussNachher, fussVorher) << "the rest stands where it stood";
}

TEST_F(EditorViewTest, DroppedPngAndJpegFilesBecomePictures)
{
    // The upper-case suffix is deliberate input: the picture must be taken all the same.
    const QString pngFile = tempPath("bild.png"), jpgFile = tempPath("foto.JPG"), txtFile = tempPath("text.txt");
    {
        QFile f(pngFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png(20, 10));
    }
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::green);
        ASSERT_TRUE(img.save(jpgFile, "JPEG"));
        QFile f(txtFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nur Text");
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pngFile), QUrl::fromLocalFile(txtFile), QUrl::fromLocalFile(jpgFile)});
    EXPECT_TRUE(canInsertMimeData(&data));
    EXPECT_FALSE(canInsertMimeData(&data, false)) << "no pictures allowed";
    QTextDocument doc;
    QTextCursor c(&doc);
    ASSERT_TRUE(insertMimeData(c, &data));
    // One object character for each picture and nothing else: the text file between them leaves
    // neither its content nor an empty place.
    EXPECT_EQ(doc.toRawText(), QString(2, QChar(QChar::ObjectReplacementCharacter)));
    // A cursor reports the format of the character before it, so position 1 gives the first
    // picture, the PNG.
    c.setPosition(1);
    EXPECT_TRUE(c.charFormat().isImageFormat());
    EXPECT_EQ(pictureKind(pictureBytes(&doc, c.charFormat().toImageFormat())), "png");
    doc.undo();
    EXPECT_TRUE(doc.isEmpty()) << "one drop, one step";

    // A file that only calls itself a picture gives nothing.
    QFile fake(tempPath("falsch.png"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("kein Bild");
    // Closing writes the buffered bytes out; otherwise the file might still be empty when it is
    // read.
    fake.close();
    QMimeData bad;
    bad.setUrls({QUrl::fromLocalFile(fake.fileName())});
    EXPECT_FALSE(insertMimeData(c, &bad));
}

TEST_F(EditorViewTest, TheObjectUnderThePointerHearsItsMovesAndGivesTheCursor)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto zeuge = std::make_shared<Zeuge>();
    QTextCursor c(view.document());
    c.insertText(QStringLiteral("vor "));
    insertObject(c, zeuge);
    c.insertText(QStringLiteral(" nach"));

    // The object's box: it stands on the line's base line after "vor ".
    const CaretPlace place = caretPlace(view.pagedDocument(), 4);
    ASSERT_EQ(place.page, 0);
    const double s = view.displayScale();
    const QRect page = view.pageRect(0);
    // The object is 100 wide and 60 high, so 50 to the right and 30 up from the line's foot is
    // about its middle. The 50 is the x the object should hear.
    const QPointF inside(place.rect.left() + 50, place.rect.bottom() - 30);
    const QPoint at = page.topLeft() + (inside * s).toPoint();
    const ObjectHit hit = objectAtPagePoint(view.pagedDocument(), 0, inside);
    ASSERT_EQ(hit.object, zeuge);
    EXPECT_EQ(hit.position, 4);

    QTest::mouseMove(view.viewport(), at);
    EXPECT_EQ(zeuge->log, QStringList{"enter"});
    // The point went through whole screen pixels and back into the object's units, which can cost
    // a little either way.
    EXPECT_NEAR(zeuge->last.x(), 50, 2);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
    // Near the page's corner, in its margin and away from the object: one step must bring both the
    // leave and the text cursor.
    QTest::mouseMove(view.viewport(), page.topLeft() + QPoint(5, 5));
    EXPECT_EQ(zeuge->log, (QStringList{"enter", "leave"}));
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::IBeamCursor);

    // Outside the object's box there is no object, even next to it.
    EXPECT_FALSE(objectAtPagePoint(view.pagedDocument(), 0, QPointF(place.rect.left() - 5, inside.y())).object);
}

} // namespace

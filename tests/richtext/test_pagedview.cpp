#include "richtext/PagedTextView.h"
#include "richtext/Pagination.h"
#include "richtext/RtfReader.h"
#include "shared/DruckState.h"
#include "support/Fixtures.h"
#include "support/PdfLesen.h"

#include "richtext/TextObjects.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace richtext;

namespace {
// A change log of the kind the update server hands out, long enough for several pages.
QByteArray changeLog(int entries)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                     "{\\colortbl;\\red0\\green0\\blue128;}\\paperw12240\\paperh15840\\margl1440\\margr1440"
                     "\\margt1440\\margb1440\n\\pard\\qc\\b\\fs32 Letzte \\'c4nderungen\\par\\pard\\plain\\fs24\n";
    for (int i = 1; i <= entries; ++i)
        rtf += "{\\b\\cf1 Version " + QByteArray::number(i) + "}\\par Eintrag Nummer " + QByteArray::number(i) +
               ": Fehler behoben, Ausgabe verbessert, Men\\'fc erg\\'e4nzt.\\par\n";
    return rtf + "}";
}

int lineCount(QTextDocument& doc)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        n += b.layout()->lineCount();
    return n;
}

QString pdfText(const QString& pdf)
{
    return PdfLesen::text(pdf);
}
} // namespace

TEST(Pagination, LinesAreCutIntoPagesThatHoldThem)
{
    QTextDocument doc;
    RtfReader().read(changeLog(60), &doc);
    PagedDocument paged(&doc);
    const QList<PageSlice>& pages = paged.pages();
    ASSERT_GT(pages.size(), 2);
    const qreal height = paged.textRect().height();
    int lines = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const PageSlice& p = pages[i];
        EXPECT_LE(p.bottom - p.top, height + 0.001);
        if (i > 0) {
            // Each page starts with the line after the last one of the page before.
            const PageSlice& prev = pages[i - 1];
            EXPECT_GE(p.top, prev.bottom);
            const bool sameBlock = p.firstBlock == prev.lastBlock;
            EXPECT_TRUE(sameBlock ? p.firstLine == prev.lastLine + 1
                                  : p.firstBlock == prev.lastBlock + 1 && p.firstLine == 0);
        }
        for (int b = p.firstBlock; b <= p.lastBlock; ++b) {
            const QTextLayout* l = doc.findBlockByNumber(b).layout();
            const int from = b == p.firstBlock ? p.firstLine : 0;
            const int to = b == p.lastBlock ? p.lastLine : l->lineCount() - 1;
            lines += to - from + 1;
            const qreal origin = doc.documentLayout()->blockBoundingRect(doc.findBlockByNumber(b)).top();
            EXPECT_LE(origin + l->lineAt(to).y() + l->lineAt(to).height(), p.top + height + 0.001);
        }
    }
    EXPECT_EQ(lines, lineCount(doc));
    EXPECT_EQ(pages.first().firstBlock, 0);
    EXPECT_EQ(pages.last().lastBlock, doc.blockCount() - 1);

    // The last entry is on the last page, the heading on the first.
    const int last = doc.toPlainText().lastIndexOf("Version 60");
    EXPECT_EQ(paged.pageOfPosition(last), pages.size() - 1);
    EXPECT_EQ(paged.pageOfPosition(0), 0);
}

TEST(Pagination, PageBreaksEmptyDocumentsAndOversizedLines)
{
    QTextDocument doc;
    PagedDocument paged(&doc);
    EXPECT_EQ(paged.pageCount(), 1);

    RtfReader().read(QByteArray("{\\rtf1 eins\\page zwei\\par drei\\page vier}"), &doc);
    paged.invalidate();
    ASSERT_EQ(paged.pageCount(), 3);
    EXPECT_EQ(paged.pages()[1].firstBlock, 1);
    EXPECT_EQ(paged.pages()[1].lastBlock, 2);
    EXPECT_EQ(paged.pages()[2].firstBlock, 3);

    // A line taller than the page gets a page of its own, and the text after it goes on.
    RtfReader().read(QByteArray("{\\rtf1 klein\\par\\fs3000 X\\par\\fs24 danach}"), &doc);
    paged.invalidate();
    ASSERT_EQ(paged.pageCount(), 3);
    EXPECT_EQ(paged.pages()[1].firstBlock, 1);
    EXPECT_EQ(paged.pages()[1].lastBlock, 1);
}

TEST(Pagination, PageNumberStandsInTheBottomMarginAndFollowsThePage)
{
    struct Sheet {
        QSizeF paper;
        QMarginsF margins;
    };
    // Letter with 1-inch margins, and A4 with other margins.
    for (const Sheet& s : {Sheet{{612, 792}, {72, 72, 72, 72}}, Sheet{{595, 842}, {40, 30, 100, 50}}}) {
        QTextDocument doc;
        PagedDocument paged(&doc);
        paged.setPageLayout(pointPageLayout(s.paper, s.margins));
        paged.setPageNumberFont("DejaVu Sans");
        QImage img(s.paper.toSize(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        paged.drawPage(p, 0, false, 1);
        p.end();
        QRect ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        // Left end 0.75 inch left of the right margin line, baseline 0.15 inch below the bottom margin line.
        const qreal x = s.paper.width() - s.margins.right() - 54;
        const qreal baseline = s.paper.height() - s.margins.bottom() + 10.8;
        EXPECT_NEAR(ink.left(), x, 2);
        EXPECT_NEAR(ink.bottom(), baseline, 2);
        EXPECT_GT(ink.top(), baseline - 12);
    }
}

TEST(Pagination, PageNumbersTakeThePrintFontOfTheMoment)
{
    QTextDocument doc;
    PagedDocument paged(&doc);
    auto render = [&] {
        QImage img(612, 792, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        paged.drawPage(p, 0, false, 1);
        return img;
    };
    Druck::FontName = "DejaVu Sans";
    const QImage sans = render();
    Druck::FontName = "DejaVu Serif";
    const QImage serif = render();
    EXPECT_NE(sans, serif);
    // A font of the view's own wins over the print font.
    paged.setPageNumberFont("DejaVu Sans");
    EXPECT_EQ(render(), sans);
    Druck::FontName.clear();
}

class PagedTextViewTest : public KalvTest {};

TEST_F(PagedTextViewTest, RtfSetsDocumentPageAndEmptiesUndo)
{
    PagedTextView view;
    view.resize(792, 842);
    EXPECT_TRUE(view.isPageViewMode());
    // Until a document states its own page: A4, margins of 2.5 cm left and 2 cm elsewhere.
    EXPECT_EQ(view.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(view.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(25, 20, 20, 20));

    ASSERT_TRUE(view.setRTF(QByteArray("{\\rtf1\\paperw11906\\paperh16838\\margl720 Hallo}")));
    EXPECT_EQ(view.document()->toPlainText(), "Hallo");
    EXPECT_EQ(view.pageLayout().fullRectPoints().size(), QSize(595, 842));
    EXPECT_EQ(view.pageLayout().marginsPoints().left(), 36);
    EXPECT_EQ(view.pageLayout().marginsPoints().right(), 57) << "2 cm: not stated, as the default page has it";
    EXPECT_FALSE(view.document()->isUndoAvailable());

    // The next document without page settings is back on the default page.
    ASSERT_TRUE(view.setRTF(QString("{\\rtf1 Neu}")));
    EXPECT_EQ(view.pageLayout().fullRectPoints().size(), QSize(595, 842));
    EXPECT_EQ(view.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(25, 20, 20, 20));
    EXPECT_FALSE(view.setRTF(QByteArray("404 Not Found")));
    EXPECT_TRUE(view.document()->isEmpty());
    EXPECT_EQ(view.pageCount(), 1);
}

// A long change log is shown before all of it is laid out; the pages cut
// later are those of the whole text laid out at once.
TEST_F(PagedTextViewTest, LongRtfIsCutLazilyIntoTheSamePages)
{
    PagedTextView view;
    // Another paper and margins than the view had.
    const QByteArray rtf =
        changeLog(400).replace("\\paperw12240\\paperh15840\\margl1440", "\\paperw11906\\paperh16838\\margl400");
    ASSERT_TRUE(view.setRTF(rtf));
    ASSERT_EQ(view.pageLayout().fullRectPoints().size(), QSize(595, 842));
    EXPECT_FALSE(view.pagedDocument().paginationDone());
    EXPECT_GE(view.pagedDocument().knownPageCount(), 1);

    QTextDocument ganz;
    RtfReader().read(rtf, &ganz);
    PagedDocument voll(&ganz);
    voll.setPageLayout(view.pageLayout());
    const QList<PageSlice> erwartet = voll.pages();
    ASSERT_GT(erwartet.size(), 10);
    const QList<PageSlice> seiten = view.pagedDocument().pages();
    ASSERT_EQ(seiten.size(), erwartet.size());
    for (int i = 0; i < seiten.size(); ++i) {
        EXPECT_EQ(seiten[i].firstBlock, erwartet[i].firstBlock) << i;
        EXPECT_EQ(seiten[i].firstLine, erwartet[i].firstLine) << i;
    }
}

TEST_F(PagedTextViewTest, ShowsAnotherDocumentUntilItGoesAway)
{
    PagedTextView view;
    auto* other = new QTextDocument;
    RtfReader().read(changeLog(60), other);
    view.setDocument(other);
    EXPECT_EQ(view.document(), other);
    EXPECT_GT(view.pageCount(), 2);
    delete other;
    EXPECT_NE(view.document(), nullptr);
    EXPECT_TRUE(view.document()->isEmpty());
    EXPECT_EQ(view.pageCount(), 1);
    view.viewport()->grab(); // paints without the old document
}

TEST_F(PagedTextViewTest, TheFirstPageShownWhileADocumentIsReadIsThePageItShows)
{
    PagedTextView view;
    view.resize(700, 500);
    ASSERT_TRUE(view.setRTF(QByteArray("{\\rtf1 Vorher auf A4}")));
    const QImage vorher = view.viewport()->grab().toImage();

    QImage bild(300, 200, QImage::Format_RGB32);
    bild.fill(QColor(30, 120, 200));
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(bild.save(&puffer, "PNG"));
    const QByteArray mitBild = changeLog(60).replace(
        "\\pard\\plain\\fs24\n",
        "\\pard\\plain\\fs24\n{\\pict\\pngblip\\picwgoal4000\\pichgoal2600 " + png.toHex() + "}\\par ");
    const auto gelesen = [&](const QByteArray& rtf, QPageLayout& seite) {
        std::unique_ptr<QTextDocument> doc = view.newDocument();
        RtfReader leser;
        EXPECT_TRUE(leser.read(rtf, doc.get()));
        seite = leser.pageFormat().applyTo(view.defaultPageLayout());
        return doc;
    };
    QPageLayout seite;
    // Less than a page read: nothing is shown but the document there was.
    std::unique_ptr<QTextDocument> kurz = gelesen(changeLog(1), seite);
    EXPECT_FALSE(view.showFirstPageOf(kurz.get(), seite, 1.0));
    EXPECT_EQ(view.viewport()->grab().toImage(), vorher);

    std::unique_ptr<QTextDocument> lang = gelesen(mitBild, seite);
    ASSERT_NE(seite.fullRectPoints().size(), view.pageLayout().fullRectPoints().size()) << "another paper";
    const double zoom = view.zoomToFitWidth(1.0, seite);
    ASSERT_TRUE(view.showFirstPageOf(lang.get(), seite, zoom));
    const QImage blick = view.viewport()->grab().toImage();
    EXPECT_NE(blick, vorher);
    // Dropped (the reading failed): the document there was shows again.
    view.dropFirstPage();
    EXPECT_EQ(view.viewport()->grab().toImage(), vorher);

    ASSERT_TRUE(view.showFirstPageOf(lang.get(), seite, zoom));
    view.takeDocument(std::move(lang), seite);
    view.setZoom(zoom);
    EXPECT_EQ(view.viewport()->grab().toImage(), blick) << "the page shown while reading is the one shown after";
}

TEST_F(PagedTextViewTest, ScrollsThroughThePages)
{
    PagedTextView view;
    view.resize(792, 842);
    view.setRTF(changeLog(80));
    const int pages = view.pageCount();
    ASSERT_GT(pages, 3);
    EXPECT_EQ(view.currentPage(), 0);
    view.scrollToPage(2);
    EXPECT_EQ(view.currentPage(), 2);
    EXPECT_LE(view.pageRect(2).top(), 20);
    EXPECT_GT(view.pageRect(3).top(), view.pageRect(2).bottom());
    view.scrollToPage(pages + 5);
    EXPECT_EQ(view.currentPage(), pages - 1);

    // Painting offscreen shows white pages on the backdrop.
    view.scrollToPage(0);
    QImage shot = view.viewport()->grab().toImage();
    const QRect page = view.pageRect(0);
    EXPECT_EQ(shot.pixelColor(page.left() + 5, page.top() + 5), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(0xA0, 0xAD, 0xCD));
}

TEST_F(PagedTextViewTest, PrintsAPageRangeToPdfWithPageNumbers)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    Druck::FontName = "DejaVu Sans";
    PagedTextView view;
    view.setRTF(changeLog(60));
    const int pages = view.pageCount();
    ASSERT_GE(pages, 3);

    auto printTo = [&](const QString& name, int from, int to, bool useRange = false) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(tempPath(name));
        printer.setPageLayout(view.pageLayout());
        if (useRange) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
            from = to = -1;
        }
        const bool ok = view.print(&printer, from, to);
        return ok ? pdfText(tempPath(name)) : QString();
    };

    const QString all = printTo("alle.pdf", -1, -1);
    EXPECT_TRUE(all.contains("Seite 1"));
    EXPECT_TRUE(all.contains("Seite 2"));
    EXPECT_TRUE(all.contains(QString("Seite %1").arg(pages)));
    EXPECT_FALSE(all.contains(QString("Seite %1").arg(pages + 1)));
    EXPECT_TRUE(all.contains(QString::fromUtf8("Letzte Änderungen")));
    EXPECT_TRUE(all.contains(QString::fromUtf8("Menü ergänzt")));
    EXPECT_EQ(all.count(QChar('\f')), pages);

    // Pages 2 to 3 keep their numbers in the document.
    for (bool viaPrinter : {false, true}) {
        const QString part = printTo("teil.pdf", 2, 3, viaPrinter);
        EXPECT_FALSE(part.contains("Seite 1 ")) << part.toStdString();
        EXPECT_TRUE(part.contains("Seite 2"));
        EXPECT_TRUE(part.contains("Seite 3"));
        EXPECT_FALSE(part.contains("Seite 4"));
        EXPECT_EQ(part.count(QChar('\f')), 2);
    }

    // A range beyond the document prints nothing and says so.
    EXPECT_TRUE(printTo("leer.pdf", pages + 1, pages + 3).isEmpty());

    // The shown document keeps its own layout after printing.
    EXPECT_EQ(view.pageCount(), pages);
}

// What is printed is what is shown: a printer set up for other paper gets the
// document's page, and the pages break as on screen.
TEST_F(PagedTextViewTest, PrintsOnTheDocumentsPageWhateverPaperThePrinterHad)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    PagedTextView view;
    view.setRTF(changeLog(60));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tempPath("a5.pdf"));
    printer.setPageLayout(pointPageLayout(QSizeF(420, 595), QMarginsF(0, 0, 0, 0)));
    ASSERT_TRUE(view.print(&printer));
    const QString text = pdfText(tempPath("a5.pdf"));
    EXPECT_EQ(text.count(QChar('\f')), view.pageCount());
    EXPECT_TRUE(text.contains(QString("Seite %1").arg(view.pageCount())));
    EXPECT_EQ(paperPoints(printer.pageLayout()), paperPoints(view.pageLayout()));
}

// A picture at the foot of a page is printed on that page alone: the next
// page's text area shows not a row of it, and its PDF page holds no picture.
// The layout draws floating pictures (HTML's align="left") on every page.
TEST_F(PagedTextViewTest, APictureAtThePagesFootIsPrintedOnItsPageAlone)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty() || QStandardPaths::findExecutable("pdfimages").isEmpty())
        GTEST_SKIP() << "poppler's tools missing";
    PagedTextView view;
    QTextDocument* doc = view.document();
    const QMarginsF m = marginPoints(view.pageLayout());
    const qreal textHoehe = paperPoints(view.pageLayout()).height() - m.top() - m.bottom();
    QImage rot(400, 300, QImage::Format_RGB32);
    rot.fill(Qt::red);
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(rot.save(&puffer, "PNG"));
    const QString pdf = tempPath("foto.pdf");
    // Heights about a line short of the page, each with a fraction of a point;
    // frei < 0: a floating picture reaching that far past the page's last line.
    for (const bool schwebend : {false, true})
        for (const qreal frei : {14.3, 27.9, -0.4}) {
            if (frei < 0 && !schwebend)
                continue;
            SCOPED_TRACE(testing::Message() << (schwebend ? "floating " : "in the line ") << frei);
            const auto aufbauen = [&](qreal hoehe) {
                doc->clear();
                QTextCursor c(doc);
                c.insertText("Oben");
                c.insertBlock();
                if (schwebend)
                    c.insertHtml(QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"300\" height=\"%2\" "
                                                "align=\"left\">")
                                     .arg(QString::fromLatin1(png.toBase64()))
                                     .arg(hoehe * 96 / 72));
                else
                    EXPECT_TRUE(insertPicture(c, png, QSizeF(300, hoehe)).erledigt());
                for (int i = 0; i < (schwebend ? 60 : 3); ++i) {
                    c.insertBlock();
                    c.insertText(QStringLiteral("Zeile %1 neben dem Bild oder darunter").arg(i));
                }
            };
            aufbauen(textHoehe - std::max(frei, 0.0) - 20);
            if (frei < 0) {
                // The lines beside it do not make room for it: it reaches past page 1's last line.
                const qreal seitenende = view.pagedDocument().pagesThrough(0).value(0).bottom;
                const qreal oben = doc->documentLayout()->blockBoundingRect(doc->begin().next()).top();
                aufbauen(seitenende - frei - oben);
            }
            ASSERT_GE(view.pageCount(), 2);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            ASSERT_TRUE(view.print(&printer));

            const QList<PdfLesen::Bild> bilder = PdfLesen::bilder(pdf);
            ASSERT_FALSE(bilder.isEmpty());
            for (const PdfLesen::Bild& b : bilder)
                EXPECT_EQ(b.seite, 1);
            const int dpi = 300;
            QFile::remove(tempPath("seite2.png"));
            QProcess::execute("pdftoppm", {"-r", QString::number(dpi), "-f", "2", "-l", "2", "-png", "-singlefile", pdf,
                                           tempPath("seite2")});
            const QImage seite(tempPath("seite2.png"));
            ASSERT_FALSE(seite.isNull());
            // From just above the text area down a line.
            int rote = 0;
            for (int y = int(m.top() * dpi / 72) - 2; y < int((m.top() + 12) * dpi / 72); ++y)
                for (int x = 0; x < seite.width(); ++x)
                    if (const QColor p = seite.pixelColor(x, y); p.red() > p.green() + 40)
                        ++rote;
            EXPECT_EQ(rote, 0) << "rows of page 1's picture on page 2";
        }
}

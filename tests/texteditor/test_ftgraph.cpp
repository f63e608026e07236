// The line graph in editor documents: its stored values, its element, how it
// draws on screen and on paper, the pointer's read-out, "New Data" and copies,
// and the demo document that holds one.
#include "printing/Druck.h"
#include "richtext/PagedTextView.h"
#include "richtext/TextEditing.h"
#include "richtext/TextLink.h"
#include "richtext/TextXml.h"
#include "shared/PageSetupText.h"
#include "support/Fixtures.h"
#include "texteditor/FTGraph.h"
#include "texteditor/TestWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <cmath>

using namespace richtext;

namespace {

// Pixels are compared with these for equality, so they must be exactly the colours the graph draws
// with.
const QColor kLinie(0x51, 0xAA, 0xFF);
const QColor kAchse(0, 0, 0);
const QColor kRot(0xFF, 0, 0);

QString base64(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// The graphs of a document in text order.
QList<std::shared_ptr<FTGraph>> graphen(const QTextDocument* doc)
{
    QList<std::shared_ptr<FTGraph>> alle;
    // Goes through the blocks and the fragments of each; an object of another kind fails the cast
    // and is left out.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (auto g = std::dynamic_pointer_cast<FTGraph>(objectOf(it.fragment().charFormat())))
                alle << g;
    return alle;
}

// A null rectangle, the default, means the whole image. QRect's right() and bottom() are the last
// column and row inside it, hence the <= in the loops.
int zaehle(const QImage& img, const QColor& c, QRect in = {})
{
    if (in.isNull())
        in = img.rect();
    int n = 0;
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            n += img.pixelColor(x, y) == c ? 1 : 0;
    return n;
}

// The columns of a row that hold colour c.
QList<int> spalten(const QImage& img, int y, const QColor& c)
{
    QList<int> xs;
    for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, y) == c)
            xs << x;
    return xs;
}

// The counterpart of spalten for one column: rows from top to bottom, so first() and last() are
// the edges of a stroke that crosses it.
QList<int> zeilen(const QImage& img, int x, const QColor& c)
{
    QList<int> ys;
    for (int y = 0; y < img.height(); ++y)
        if (img.pixelColor(x, y) == c)
            ys << y;
    return ys;
}

// The graph drawn as the text's layout draws it: a painter in points scaled
// to the device, the object at the top-left.
QImage gezeichnet(FTGraph& g, double geraet, const ObjectPaint& paint)
{
    QImage img(QSizeF(FTGraph::kBreite * geraet, FTGraph::kHoehe * geraet).toSize(), QImage::Format_RGB32);
    // A pixel still magenta afterwards is one that draw left unpainted.
    img.fill(Qt::magenta);
    QPainter p(&img);
    p.scale(geraet, geraet);
    g.draw(p, QRectF(0, 0, FTGraph::kBreite, FTGraph::kHoehe), paint);
    return img;
}

TEST(FTGraphDaten, EncodesShortestTextsAndDecodesSkippingBlankPieces)
{
    // Written in C locale whatever the user's.
    const QLocale vorher;
    // German writes 0.5 as "0,5", so an encoder that followed the default locale would fail the
    // comparison below. The old default is back before the first check.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 0.1 + 0.2 is not the double nearest to 0.3: it takes 17 digits to read back as the same
    // value.
    const FTGraph g(QList<double>{0.5, 0.1 + 0.2, 1e-300, 0});
    const QString attribut = g.encodeData();
    QLocale::setDefault(vorher);
    EXPECT_FALSE(attribut.contains(QLatin1Char('\n')));
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(attribut.toLatin1())),
              QStringLiteral("0.5\r0.30000000000000004\r1e-300\r0"));
    EXPECT_EQ(FTGraph::decodeData(attribut), g.data()) << "read back exactly";
    EXPECT_EQ(FTGraph(QList<double>{}).encodeData(), QString());

    struct Fall {
        const char* name;
        QString gespeichert;
        QList<double> werte;
    };
    // 1e999 is beyond the range of a double and so counts as non-finite. "@@@" holds no Base64
    // character: what is decoded is empty, and so is the list.
    const QList<Fall> faelle{
        {"empty", base64({}), {}},
        {"blank pieces and a trailing return", base64(QStringLiteral("0.25\r \r\r 0.75 \r")), {0.25, 0.75}},
        {"no number is 0", base64(QStringLiteral("abc\r0.5")), {0, 0.5}},
        {"-0 is a plain 0, as written again", base64(QStringLiteral("-0")), {0}},
        {"non-finite is 0", base64(QStringLiteral("nan\rinf\r-inf\r1e999\r0.5")), {0, 0, 0, 0, 0.5}},
        {"no Base64 at all", QStringLiteral("@@@"), {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(FTGraph::decodeData(f.gespeichert), f.werte);
    }
}

TEST(FTGraphDaten, ElementNamesMatchCaseBlindAndTheDocumentKeepsTheValues)
{
    // The same attributes go with every name in the loops below, so the name alone decides which
    // kind of object comes back.
    QXmlStreamAttributes a;
    a.append(QStringLiteral("data"), base64(QStringLiteral("0.5\r0.25")));
    a.append(QStringLiteral("url"), QStringLiteral("https://example.org/"));
    for (const char* name : {"FTGraph", "ftgraph", "FTGRAPH"}) {
        SCOPED_TRACE(name);
        const auto g = std::dynamic_pointer_cast<FTGraph>(textobjektAusElement(QLatin1String(name), a));
        ASSERT_TRUE(g);
        EXPECT_EQ(g->data(), (QList<double>{0.5, 0.25}));
    }
    for (const char* name : {"FTCustomHyperlink", "ftcustomhyperlink"})
        EXPECT_TRUE(std::dynamic_pointer_cast<TextLink>(textobjektAusElement(QLatin1String(name), a))) << name;
    // The whole name has to match: a part of it, a longer one or an empty one gives no object.
    for (const char* name : {"FTPicture", "Graph", "", "FTGraph2"})
        EXPECT_FALSE(textobjektAusElement(QLatin1String(name), a)) << name;
    const auto leer = std::dynamic_pointer_cast<FTGraph>(textobjektAusElement(QStringLiteral("FTGraph"), {}));
    ASSERT_TRUE(leer);
    EXPECT_TRUE(leer->data().isEmpty()) << "no attribute: no values";

    // Written and read back in a document; the clipboard's copy carries no tag.
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("vor "));
    // Made without a list, so the checks below take the expected values from the object itself.
    const auto g = std::make_shared<FTGraph>();
    insertObject(c, g);
    c.insertText(QStringLiteral(" nach"));
    const QByteArray xml = TextXml::write(&doc, defaultPageLayout(), {});
    EXPECT_TRUE(xml.contains("<FTGraph data=\"" + g->encodeData().toLatin1() + "\"/>")) << xml.constData();
    QTextDocument gelesen;
    QPageLayout seite = defaultPageLayout();
    ASSERT_TRUE(TextXml::read(xml, &gelesen, seite, textobjektAusElement));
    const auto wieder = graphen(&gelesen);
    ASSERT_EQ(wieder.size(), 1);
    EXPECT_EQ(wieder[0]->data(), g->data());
    // Compares the pointers: reading builds an object of its own with equal values.
    EXPECT_NE(wieder[0], g);

    // "vor " fills positions 0 to 3 and the graph is the one character at 4, so 2 to 7 selects "r
    // ", the graph and " n".
    c.setPosition(2);
    c.setPosition(7, QTextCursor::KeepAnchor);
    const QByteArray kopie = TextXml::writeSelection(c, {});
    EXPECT_TRUE(kopie.contains("<FTGraph data=")) << kopie.constData();
    EXPECT_FALSE(kopie.contains(" tg=")) << kopie.constData();
}

TEST(FTGraphZeichnen, MarginAndPenOnScreenAtEveryZoomAndOnPaper)
{
    // Two values are enough to give one straight line across the whole plot, whose place can be
    // worked out for each column.
    FTGraph g(QList<double>{0, 1});
    struct Fall {
        const char* name;
        double geraet; // device pixels per point
        ObjectPaint paint;
        double rand; // margin in device pixels
        int stift;   // pen width in device pixels
    };
    // On paper the margin and the pen grow with the resolution: 15 points are 15 * 300 / 72 = 62.5
    // pixels, and the pen is 4 pixels wide. On screen they stay at 15 and 1 whatever the zoom.
    const double dpi300 = 300.0 / 72.0;
    const QList<Fall> faelle{
        {"screen 100 %", 1, {false, 1, 1, false}, 15, 1},
        {"screen 200 %: the margin stays 15", 2, {false, 2, 2, false}, 15, 1},
        {"paper at 300 dpi", dpi300, {true, dpi300, 1, false}, 62.5, 4},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QImage img = gezeichnet(g, f.geraet, f.paint);
        EXPECT_EQ(zaehle(img, Qt::magenta), 0) << "the whole box is drawn";
        const int w = img.width();
        const int h = img.height();
        const int m = int(f.rand);
        // Taken from the margin before it is cut to a whole number: at 300 dpi an image 1250
        // pixels wide gives 1250 - 125 = 1125, while m is 62.
        const int pw = int(w - 2 * f.rand);
        const int ph = int(h - 2 * f.rand);

        // The axes: pen wide, through the margin's whole number.
        const QList<int> senkrecht = spalten(img, h / 2, kAchse);
        // Stops the test on a missing axis, as first() and last() need a list that is not empty. A
        // pen 4 pixels wide has no middle pixel, so the stroke only has to cover column m.
        ASSERT_EQ(senkrecht.size(), f.stift);
        EXPECT_LE(senkrecht.first(), m);
        EXPECT_GE(senkrecht.last(), m);
        const QList<int> waagrecht = zeilen(img, w / 2, kAchse);
        ASSERT_EQ(waagrecht.size(), f.stift);
        // Cut after the subtraction: with 833 rows at 300 dpi, 833 - 62.5 = 770.5 gives row 770,
        // where h - m would be 771.
        EXPECT_LE(waagrecht.first(), int(h - f.rand));
        EXPECT_GE(waagrecht.last(), int(h - f.rand));
        // The grey frame at the edge, the white box inside.
        EXPECT_EQ(img.pixelColor(0, h / 3), QColor(0xCE, 0xCE, 0xCE));
        EXPECT_EQ(img.pixelColor(w - 1, h / 3), QColor(0xCE, 0xCE, 0xCE));
        // Three quarters of the way across, the falling line is about three quarters of the way
        // down, so this point a quarter down meets neither line nor axis.
        EXPECT_EQ(img.pixelColor(w * 3 / 4, h / 4), QColor(Qt::white));

        // 0 then 1: one line from the plot's top-left (m, m) to the axis' right end (m + PW, m + PH).
        for (double t : {0.1, 0.5, 0.97}) {
            // t is the share of the plot's width. At 100 % and t = 0.5, x is 15 + 135 = 150 and
            // the line's middle is expected at 15 + 0.5 * 170 = 100, give or take 2 pixels.
            const int x = int(m + t * pw);
            const QList<int> blau = zeilen(img, x, kLinie);
            ASSERT_FALSE(blau.isEmpty()) << t;
            const double y = m + t * ph;
            EXPECT_NEAR((blau.first() + blau.last()) / 2.0, y, 1 + f.stift) << t;
        }
        EXPECT_TRUE(zeilen(img, m + pw + f.stift + 1, kLinie).isEmpty()) << "nothing beyond the axis' end";
    }
}

TEST(FTGraphZeichnen, OneValueAndStrayValuesStayOnTheGraph)
{
    // A single value has no step to its neighbour: a point on the left axis, no line across.
    FTGraph einer(QList<double>{0.5});
    QImage img = gezeichnet(einer, 1, {});
    // Starts at column 20 to leave out the axis at 15 and the point drawn on it.
    EXPECT_EQ(zaehle(img, kLinie, QRect(20, 0, 280, 200)), 0);
    // Row 100 is where 0.5 lies (15 + 0.5 * 170); the axis must still show there, and nothing else
    // in black.
    EXPECT_EQ(spalten(img, 100, kAchse), QList<int>{15});

    // Stored "nan" and "inf" read as 0; far-off values are drawn without overflow.
    FTGraph wild(FTGraph::decodeData(base64(QStringLiteral("nan\r1e300\r-1e300\rinf"))));
    img = gezeichnet(wild, 2, {true, 2, 1, false});
    // Checked after drawing: only nan and inf have become 0, while the far-off finite values are
    // kept as stored.
    EXPECT_EQ(wild.data(), (QList<double>{0, 1e300, -1e300, 0}));
    EXPECT_GT(zaehle(img, kLinie), 0);
}

// Shows a page at 200 % with one graph at the start of its text. Tests give mouse positions in the
// graph's own points and zuAnsicht turns them into viewport pixels.
class FTGraphAnsicht : public KalvTest {
protected:
    PagedTextView view;
    // The document holds this very object, so the tests read from it what the view has done to it.
    std::shared_ptr<FTGraph> graph = std::make_shared<FTGraph>(QList<double>{0.2, 0.8, 0.4});
    QPoint mitte; // the graph's centre in the viewport

    void SetUp() override
    {
        KalvTest::SetUp();
        view.resize(1000, 800);
        view.setZoom(2);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QTextCursor c(view.document());
        insertObject(c, graph);
        // Only after the insertion, as zuAnsicht reads the graph's place from the layout.
        mitte = zuAnsicht(QPointF(FTGraph::kBreite / 2, FTGraph::kHoehe / 2));
    }
    // A point of the graph (points from its top-left) in the viewport.
    QPoint zuAnsicht(QPointF imGraph)
    {
        // The object stands on the line's base line.
        const CaretPlace place = caretPlace(view.pagedDocument(), 0);
        const QPointF links(place.rect.left(), place.rect.bottom() - FTGraph::kHoehe);
        // Text coordinates count from the page's corner, so the scaled offset is added to where
        // that page lies in the viewport.
        return view.pageRect(0).topLeft() + ((links + imGraph) * view.displayScale()).toPoint();
    }
    // Opens the context menu over the graph; the rows offered, "New Data" chosen when there.
    QStringList kontextmenue()
    {
        QStringList angeboten;
        // Queued before the event is sent: the open menu keeps sendEvent from returning, and the
        // timer fires in the menu's own event loop.
        QTimer::singleShot(0, &view, [&angeboten] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* menu = qobject_cast<QMenu*>(w);
                if (!menu || !menu->isVisible())
                    continue;
                for (QAction* a : menu->actions()) {
                    angeboten << a->text();
                    if (a->text() == QLatin1String("New Data"))
                        a->trigger();
                }
                // trigger() runs the action but leaves the menu open; closing it lets sendEvent
                // return with the list filled.
                menu->close();
            }
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, mitte, view.viewport()->mapToGlobal(mitte));
        QApplication::sendEvent(view.viewport(), &e);
        return angeboten;
    }
};

TEST_F(FTGraphAnsicht, ThePointerIsReadOutInObjectUnitsWhileInside)
{
    // 100 display units from the left edge at 200 % are 50 of the graph's own.
    QTest::mouseMove(view.viewport(), zuAnsicht(QPointF(50, 40)));
    // The pointer is kept in display units, 50 points * 2 = 100, and pointerText turns it back
    // with the zoom. The tolerance of 1 is there because zuAnsicht rounds to whole pixels.
    EXPECT_NEAR(graph->pointer().x(), 100, 1);
    const QStringList zahlen = graph->pointerText(view.zoom()).split(QLatin1Char(' '));
    ASSERT_EQ(zahlen.size(), 2);
    EXPECT_NEAR(zahlen[0].toInt(), 50, 1);
    EXPECT_NEAR(zahlen[1].toInt(), 40, 1);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_GT(zaehle(view.viewport()->grab().toImage(), kRot), 0) << "the red read-out shows";

    QTest::mouseMove(view.viewport(), zuAnsicht(QPointF(-20, -20)));
    EXPECT_EQ(zaehle(view.viewport()->grab().toImage(), kRot), 0) << "and goes when the pointer leaves";
}

TEST_F(FTGraphAnsicht, NewDataFromTheContextMenuUnlessReadOnly)
{
    // A copy, since the menu replaces the graph's values and the old ones are needed for the
    // comparison.
    const QList<double> vorher = graph->data();
    EXPECT_EQ(kontextmenue(), QStringList{"New Data"});
    const QList<double>& neu = graph->data();
    EXPECT_NE(neu, vorher);
    // New data is 11 to 30 values from 0 up to, but not including, 1, which keeps the line within
    // the plot.
    EXPECT_GE(neu.size(), 11);
    EXPECT_LE(neu.size(), 30);
    for (double v : neu)
        EXPECT_TRUE(v >= 0 && v < 1) << v;

    view.setReadOnly(true);
    const QList<double> fest = graph->data();
    EXPECT_TRUE(kontextmenue().isEmpty()) << "no menu on a read-only text";
    EXPECT_EQ(graph->data(), fest);
    // The pointer is over the middle of the graph, yet a read-only text must not offer the hand.
    QTest::mouseMove(view.viewport(), mitte);
    EXPECT_NE(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
}

TEST(FTGraphKopie, ACopyGetsItsOwnValues)
{
    FTGraph original(QList<double>{0.1, 0.9});
    // clone hands back a general text object; the cast shows that the copy is a graph again.
    const auto kopie = std::dynamic_pointer_cast<FTGraph>(original.clone());
    ASSERT_TRUE(kopie);
    EXPECT_EQ(kopie->data(), original.data());
    QMenu menu;
    ASSERT_TRUE(kopie->addContextMenu(menu, false));
    // The first row is run directly, without showing the menu. The copy's action must act on the
    // copy: one still tied to the original would change that instead.
    menu.actions().value(0)->trigger();
    EXPECT_NE(kopie->data(), original.data());
    EXPECT_EQ(original.data(), (QList<double>{0.1, 0.9}));
}

// Gives each test the editor window and takes it away again. Printing is reset on both sides, so
// no test starts with the print settings of another.
class FTGraphImFenster : public KalvTest {
protected:
    TestWindow* w = nullptr;
    void SetUp() override
    {
        KalvTest::SetUp();
        Druck::resetPrinting();
        w = TestWindow::get();
        w->show();
    }
    void TearDown() override
    {
        delete TestWindow::existing(); // a close would ask about a changed document
        // Carries out pending deleteLater calls now, before the base class tears down, as no event
        // loop is running to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Druck::resetPrinting();
        KalvTest::TearDown();
    }
};

TEST_F(FTGraphImFenster, TheDemoGraphLoadsAndPrints)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm missing";
    // The file chooser's answer has to be in place before the action that asks for it.
    dialogs.answer(QStringLiteral(KALV_PROGRAM_DIR "/DemoKlasse/Texte/Auswertung.xml"));
    w->StyledTextLaden_Action();
    const auto alle = graphen(w->TestDisplay()->document());
    ASSERT_EQ(alle.size(), 1);
    EXPECT_EQ(alle[0]->data().size(), 12);

    Druck::gThePrintSettings = PageSetupText::toText(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    const QString pdf = tempPath(QStringLiteral("graph.pdf"));
    // The print dialog is answered with yes, and the output goes to this file, which pdftoppm
    // reads below.
    dialogs.printOutputFile = pdf;
    dialogs.printAnswers << true;
    w->AutoButton1_Action();
    QProcess pr;
    // At 72 dpi one pixel is one point, so the sizes measured below are in points. With
    // -singlefile the name is seite.png, without a page number.
    pr.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, tempPath(QStringLiteral("seite"))});
    ASSERT_TRUE(pr.waitForFinished(30000));
    const QImage seite(tempPath(QStringLiteral("seite.png")));
    ASSERT_FALSE(seite.isNull());
    // The blue line, in a box about 300 x 200 points.
    QRect blau;
    for (int y = 0; y < seite.height(); ++y)
        for (int x = 0; x < seite.width(); ++x) {
            const QColor p = seite.pixelColor(x, y);
            // Smoothed edges mix the blue with the white around it, so a range is accepted: red 42
            // to 120, green 131 to 209, blue above 200.
            if (std::abs(p.red() - 0x51) < 40 && std::abs(p.green() - 0xAA) < 40 && p.blue() > 200)
                blau |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(blau.isEmpty());
    // The line runs from the left axis to the axis' end, which is the width without the two
    // margins of 15. Its height is only bounded, as the values need not reach both 0 and 1.
    EXPECT_NEAR(blau.width(), 300 - 30, 4);
    EXPECT_LT(blau.height(), 200 - 30);
}

} // namespace

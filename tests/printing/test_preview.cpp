// The print preview "Voransicht": sizing rules, paging, zoom and decision.
#include "PrintFixture.h"
#include "support/Beschriftung.h"
#include "support/Kleinstgroesse.h"
#include "ui/PrintPreview.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace Druck;

TEST(PreviewRules, OpeningSizeAndFit)
{
    // What the window adds around the canvas. The real window is held to the same 15 x 69 in
    // OpensOnPageOneFitted.
    const QSize chrome(15, 69);
    // The picture needs 1190 + 15 = 1205 pixels, which the screen has. The height follows the
    // screen, not the page: 1000 - 180 = 820, less 69 for the canvas, gives 751.
    auto a = Vorschau::oeffnungsGroesse(1190, QSize(1600, 1000), chrome);
    EXPECT_EQ(a.fenster, QSize(1205, 820));
    EXPECT_EQ(a.flaeche, QSize(1190, 751));
    // The larger of the two ratios counts: 1190/1190 = 1 against 751/1684, about 0.45. The page
    // fills the width and is scrolled vertically.
    EXPECT_EQ(Vorschau::fitFaktor(a.flaeche, QSize(1190, 1684)), 1.0);

    // Here the screen is the limit: 1024 - 60 = 964 and 768 - 180 = 588. The canvas keeps 964 - 15
    // = 949 pixels, so the page shrinks to 949/1190, about 0.8.
    auto b = Vorschau::oeffnungsGroesse(1190, QSize(1024, 768), chrome);
    EXPECT_EQ(b.fenster, QSize(964, 588));
    EXPECT_EQ(b.flaeche.width(), 949);
    EXPECT_DOUBLE_EQ(Vorschau::fitFaktor(b.flaeche, QSize(1190, 1684)), 949.0 / 1190);

    // A wide screen: the larger ratio covers the canvas in both directions.
    auto c = Vorschau::oeffnungsGroesse(1190, QSize(2560, 1440), chrome);
    // Spare width is not used: the window stays at 1190 + 15 although 2560 pixels are there.
    EXPECT_EQ(c.fenster.width(), 1205);
}

TEST(PreviewRules, ZoomSteps)
{
    // A step is 0.25 and the result stays within 0.25 and 2.5. So 2.4 goes up to 2.5 rather than
    // 2.65, and 0.4 goes down to 0.25 rather than 0.15. Values between the steps are not rounded:
    // 0.8 becomes 1.05.
    const QList<std::tuple<double, double, double>> faelle{
        // from, in, out
        {0.8, 1.05, 0.55}, {2.4, 2.5, 2.15}, {2.5, 2.5, 2.25}, {0.4, 0.65, 0.25}, {0.25, 0.5, 0.25},
    };
    for (const auto& [von, rein, raus] : faelle) {
        EXPECT_DOUBLE_EQ(Vorschau::zoomIn(von), rein) << von;
        EXPECT_DOUBLE_EQ(Vorschau::zoomOut(von), raus) << von;
    }
}

TEST(PreviewRules, ScrollRanges)
{
    using B = Vorschau::Bereich;
    auto eq = [](B a, B b) { return a.min == b.min && a.max == b.max; };
    // The limit is the picture less half the canvas: 1684 - 375.5 = 1308.5, cut to 1308. With 300
    // the same sum is negative, which is the case below.
    EXPECT_TRUE(eq(Vorschau::scrollBereich(1684, 751, {0, 100}), B{-1308, 1308}));
    // At most half as large: a symmetric range collapses, the layout range stays.
    EXPECT_TRUE(eq(Vorschau::scrollBereich(300, 751, {-50, 50}), B{0, 0}));
    EXPECT_TRUE(eq(Vorschau::scrollBereich(300, 751, {0, 100}), B{0, 100}));
}

TEST(PreviewRules, ScalePicture)
{
    // Odd sides make the rounding visible: half of 101 x 61 is 50.5 x 30.5, and the fractions are
    // cut off.
    QImage src(101, 61, QImage::Format_RGB32);
    src.fill(Qt::white);
    // Equal cache keys mean that the same pixel data is handed on at factor 1, with no scaling and
    // no copy.
    EXPECT_EQ(PrintPreview::ScalePicture(src, 1.0).cacheKey(), src.cacheKey());
    EXPECT_TRUE(PrintPreview::ScalePicture(QImage(), 0.5).isNull());
    const QImage halb = PrintPreview::ScalePicture(src, 0.5);
    EXPECT_EQ(halb.size(), QSize(50, 30));
    EXPECT_EQ(halb.depth(), 32);
    EXPECT_EQ(halb.pixel(0, 0), qRgb(255, 255, 255)); // not shifted by a margin
}

namespace {
class Preview : public PrintTest {
protected:
    // n preview pages of A4 at scale 2, page i marked by the blue of its corner pixel.
    void seiten(int n)
    {
        // Both globals are set anew on each call, because a case that ends with "print" leaves the
        // factor at 1, and with gPrintOkay set SeiteEinrichten would build no preview pages.
        gPrintOkay = false;
        factor = 2;
        Surface g;
        SeiteEinrichten(g, 595, 842);
        // Starts at 1 because SeiteEinrichten has already made the first page.
        for (int i = 1; i < n; ++i)
            neueSeite(g, 595, 842);
        // The report's surface is given up before the pages are painted directly, so that two
        // painters do not work on the last page.
        g.reset();
        for (int i = 0; i < n; ++i) {
            // Page i carries blue i at its corner, which lets a test recognise the page shown by
            // its picture and not merely by its number.
            p[i].maler()->fillRect(QRect(0, 0, 1, 1), QColor(0, 0, i));
            p[i].beenden();
        }
        // Taken after the marks are painted; ZoomAndScrollNeverAlterThePages compares the pages
        // with this copy.
        vorher = p;
    }
    PrintPreview* oeffnen()
    {
        w = PrintPreview::get();
        w->show();
        return w;
    }
    // Qt delivers deferred deletions when control returns to an event loop. A test body does not
    // return to one, so they are sent by hand.
    void schliessenAbwarten() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString seite() const { return w->bildz()->text(); }
    void TearDown() override
    {
        // A window the test left open goes before the base class cleans up. One already closed has
        // set the pointer to null.
        if (w)
            delete w.data();
        PrintTest::TearDown();
    }

    // A QPointer becomes null when the window is destroyed, and that is how the tests see that
    // closing has really deleted it.
    QPointer<PrintPreview> w;
    QList<Vorschauseite> vorher;
};
} // namespace

TEST_F(Preview, OpensOnPageOneFitted)
{
    seiten(3);
    // Opening must bring this back to 0; the index starts at the last of the three pages.
    bild = 2;
    oeffnen();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Voransicht"));
    EXPECT_TRUE(globalsModule::printprev);
    EXPECT_EQ(seite(), QStringLiteral("1"));
    EXPECT_EQ(bild, 0);
    // The expected factor is computed from the canvas as it really is, since the window size
    // depends on the screen of the test machine.
    EXPECT_DOUBLE_EQ(w->factor1(), Vorschau::fitFaktor(w->Preview()->size(), QSize(1190, 1684)));
    EXPECT_EQ(w->size() - w->Preview()->size(), QSize(15, 69));
    EXPECT_TRUE(beschriftungenGanz(w));
    // No smaller than its controls keep apart in.
    EXPECT_TRUE(haeltBeiJederGroesse(w));
}

TEST_F(Preview, PagingStopsAtBothEnds)
{
    // A scripted run: each step is an action and the page number the window must show after it.
    struct Fall {
        int seiten;
        QList<std::pair<const char*, const char*>> schritte; // action, page shown after it
    };
    // The steps go on past both ends, where the number must stay as it is; with a single page
    // every action leaves it at 1.
    const QList<Fall> faelle{
        {1, {{"next", "1"}, {"right", "1"}, {"prev", "1"}, {"left", "1"}}},
        {3,
         {{"next", "2"},
          {"right", "3"},
          {"next", "3"},
          {"right", "3"},
          {"left", "2"},
          {"prev", "1"},
          {"prev", "1"},
          {"left", "1"}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.seiten);
        seiten(f.seiten);
        oeffnen();
        for (const auto& [aktion, erwartet] : f.schritte) {
            // "next" and "prev" click the buttons, "left" and "right" press the arrow keys. They
            // are mixed within one run, as both ways must move the same page index.
            const QString a = QString::fromLatin1(aktion);
            if (a == QLatin1String("next"))
                QTest::mouseClick(w->AutoButton1(), Qt::LeftButton);
            else if (a == QLatin1String("prev"))
                QTest::mouseClick(w->AutoButton2(), Qt::LeftButton);
            else
                QTest::keyClick(w, a == QLatin1String("left") ? Qt::Key_Left : Qt::Key_Right);
            EXPECT_EQ(seite(), QString::fromLatin1(erwartet)) << aktion;
            // bild counts from 0, the label from 1.
            EXPECT_EQ(bild + 1, seite().toInt());
            // The blue of the corner pixel proves that the page picture has changed along with the
            // number.
            EXPECT_EQ(w->pic().raster().pixel(0, 0), qRgb(0, 0, bild));
        }
        // The window goes before seiten() replaces the page list for the next case.
        delete w.data();
    }
}

TEST_F(Preview, ZoomAndScrollNeverAlterThePages)
{
    seiten(2);
    oeffnen();
    const double fit = w->factor1();
    QTest::mouseClick(w->plus1(), Qt::LeftButton);
    QTest::mouseClick(w->plus1(), Qt::LeftButton);
    // Two steps of 0.25. This presumes a fitted factor of at most 2.0, as the zoom ends at 2.5.
    EXPECT_DOUBLE_EQ(w->factor1(), fit + 0.5);
    // grab() paints the canvas at once, so the factor is checked as it stands after painting, not
    // just after the click.
    w->Preview()->grab();
    // Scrolling moves the zoomed page; it keeps the zoom.
    w->vertScrollBar()->setValue(40);
    w->Preview()->grab();
    EXPECT_DOUBLE_EQ(w->factor1(), fit + 0.5);
    QTest::mouseClick(w->minus1(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(w->factor1(), fit + 0.25);
    QTest::mouseClick(w->AutoButton1(), Qt::LeftButton);
    w->Preview()->grab();
    EXPECT_DOUBLE_EQ(w->factor1(), fit); // a new page is fitted again
    QTest::mouseClick(w->AutoButton2(), Qt::LeftButton);
    w->Preview()->grab();
    EXPECT_DOUBLE_EQ(w->factor1(), fit);

    // Zooming, scrolling and paging may change the view, but not the pages a later report or
    // window reads.
    EXPECT_EQ(p, vorher);
    EXPECT_EQ(p[0].size(), QSize(1190, 1684));
}

TEST_F(Preview, PaintShowsThePageAndGreyAroundIt)
{
    seiten(1);
    oeffnen();
    const QRgb grau = qRgb(0xCC, 0xCC, 0xCC);
    // Fitted, and at the highest zoom, where the page is drawn from its
    // commands instead of being held rastered.
    for (int plus : {0, 12}) {
        SCOPED_TRACE(plus);
        // Twelve steps of 0.25 are 3.0, more than the whole range from 0.25 to 2.5, so the highest
        // zoom is reached from any fitted factor.
        for (int i = 0; i < plus; ++i)
            QTest::mouseClick(w->plus1(), Qt::LeftButton);
        w->HorzScrollBar()->setValue(0);
        w->vertScrollBar()->setValue(0);
        QImage bildchen = w->Preview()->grab().toImage();
        // At scroll position 0 the page begins at the corner of the canvas, and apart from its
        // corner pixel the page is blank.
        EXPECT_EQ(bildchen.pixel(20, 20), qRgb(255, 255, 255));
        // A page larger than the canvas gets a symmetric range; a negative
        // value shows grey to the left and above the page.
        ASSERT_LT(w->HorzScrollBar()->minimum(), 0);
        ASSERT_LT(w->vertScrollBar()->minimum(), 0);
        w->HorzScrollBar()->setValue(-30);
        w->vertScrollBar()->setValue(-30);
        bildchen = w->Preview()->grab().toImage();
        // At -30 the page begins 30 pixels in from the left and from above: 10 lies outside it in
        // either direction, and (40, 40) lies inside.
        EXPECT_EQ(bildchen.pixel(10, 100), grau);
        EXPECT_EQ(bildchen.pixel(100, 10), grau);
        EXPECT_EQ(bildchen.pixel(40, 40), qRgb(255, 255, 255));
    }
    EXPECT_DOUBLE_EQ(w->factor1(), 2.5);
}

TEST_F(Preview, EmptyPageListLeavesTheCanvasGrey)
{
    oeffnen(); // no preview run yet
    const QImage bildchen = w->Preview()->grab().toImage();
    EXPECT_EQ(bildchen.pixel(5, 5), qRgb(0xCC, 0xCC, 0xCC));
    // Paging without pages must neither leave the empty list nor change the number.
    QTest::mouseClick(w->AutoButton1(), Qt::LeftButton);
    EXPECT_EQ(seite(), QStringLiteral("1"));
}

TEST_F(Preview, DecisionOfPrintExitAndCloseBox)
{
    // vorher and nachher are gPrintOkay before opening and after closing; factorNachher is the
    // global scale that is left behind.
    struct Fall {
        const char* wie;
        bool vorher;
        bool nachher;
        double factorNachher;
    };
    // "print" sets the flag and the printer's scale of 1, "exit" clears the flag. The close box
    // leaves the flag as it was, which is why it is tried with both values.
    const QList<Fall> faelle{
        {"print", false, true, 1.0},
        {"exit", true, false, 2.0},
        {"close", false, false, 2.0},
        {"close", true, true, 2.0},
        // Esc and Ctrl+W leave it as "Ausgang" does.
        {"Esc", true, false, 2.0},
        {"Ctrl+W", true, false, 2.0},
    };
    for (int n : {1, 3}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.wie) + " over " + std::to_string(n));
            seiten(n);
            // Has to follow seiten(), which sets the flag to false itself.
            gPrintOkay = f.vorher;
            oeffnen();
            if (n == 3)
                QTest::keyClick(w, Qt::Key_Right);
            const QString a = QString::fromLatin1(f.wie);
            if (a == QLatin1String("print"))
                QTest::mouseClick(w->PrintButton(), Qt::LeftButton);
            else if (a == QLatin1String("exit"))
                QTest::mouseClick(w->Ausgang1(), Qt::LeftButton);
            else if (a == QLatin1String("close"))
                w->close();
            else {
                // Shortcuts need an active window, and the key goes to the widget with the focus,
                // as it would from a keyboard. Without a focus widget the window itself gets it.
                QApplication::setActiveWindow(w);
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                QWidget* ziel = QApplication::focusWidget() ? QApplication::focusWidget() : w.data();
                QTest::keyClick(ziel, a == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_W,
                                a == QLatin1String("Esc") ? Qt::NoModifier : Qt::ControlModifier);
            }
            // The window deletes itself through a deferred deletion, so w is null only after this
            // call.
            schliessenAbwarten();
            EXPECT_TRUE(w.isNull());
            EXPECT_FALSE(globalsModule::printprev);
            EXPECT_EQ(gPrintOkay, f.nachher);
            EXPECT_DOUBLE_EQ(factor, f.factorNachher);
        }
    }
}

TEST_F(Preview, PrintCommandWithTheRealWindow)
{
    gThePrintSettings = a4Text();
    dialogs.printAnswers << true;
    dialogs.printOutputFile = tempPath(QStringLiteral("v.pdf"));
    QStringList gezeigt;
    // Takes the place of the usual display of the preview. drucke() calls it once the unit's pages
    // are drawn and reads the decision from gPrintOkay when it returns.
    setVorschauAnzeige([&] {
        auto* v = PrintPreview::get();
        v->show();
        QTest::keyClick(v, Qt::Key_Right);
        gezeigt << v->bildz()->text();
        QTest::mouseClick(v->PrintButton(), Qt::LeftButton);
        schliessenAbwarten();
    });
    Druckauftrag a;
    a.vorschauEinheiten = a.druckEinheiten = 3;
    int druckSeiten = 0;
    a.zeichne = [&](Surface& g, int, int w, int h) {
        SeiteEinrichten(g, w, h);
        Texteigenschaft(*g);
        drawstring1(*g, QStringLiteral("Seite"), 72, 100);
        neueSeite(g, w, h);
        // Counts the printer run alone, as the flag is false during the preview. Two pages for
        // each of three units give the 6 expected below.
        if (gPrintOkay)
            druckSeiten += 2;
    };
    EXPECT_TRUE(drucke(a));
    // One entry: printing was chosen at the first unit, so the other two open no preview. The "2"
    // is the page reached with the arrow key.
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("2")});
    EXPECT_EQ(druckSeiten, 6);
    EXPECT_FALSE(gPrintOkay);
}

TEST_F(Preview, ExitCaptionFitsItsLabel)
{
    seiten(1);
    oeffnen();
    auto* caption = w->findChild<QLabel*>(QStringLiteral("StaticText1"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), QStringLiteral("Ausgang"));
    // Measured with the font the label really uses, so a wider substitute font on another machine
    // is noticed too.
    const QFontMetrics fm(caption->font());
    EXPECT_LE(fm.height(), caption->height());
    EXPECT_LE(fm.horizontalAdvance(caption->text()), caption->width());
    // Inside the window, below the exit button.
    EXPECT_TRUE(w->rect().contains(caption->geometry()));
    EXPECT_GE(caption->geometry().top(), w->Ausgang1()->geometry().bottom());
}

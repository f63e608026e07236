/*
 * Checks a splitter's rules on SplitterLogic with plain rectangles as its controls, and at the end
 * once through the real imSplitter. A Rig sets up bar, limits, controls and an event log; the
 * tests then move, release or dock the bar and compare position, rectangles and log. The bar must
 * be set before open(), which takes the direction from its shape. With the Rig's numbers the bar's
 * left edge may lie from 20 to 1199.
 */
#include "support/Fixtures.h"

#include "controls/imSplitter.h"

#include <QImage>

namespace {
struct Rig {
    SplitterLogic s;
    QRect beforeCtl{10, 0, 90, 590}, afterCtl{110, 0, 200, 590}, moved{310, 0, 50, 590};
    QStringList events;

    explicit Rig(int left = 100)
    {
        s.bar = QRect(left, 0, 10, 590);
        s.window = QSize(1219, 700);
        s.MinBeforeArea = s.MinAfterArea = 20;
        s.DockBeforeSize = s.DockAfterSize = 40;
        s.DoubleClickAction = 1;
        s.open();
        // The functions refer to this rig's own rectangles, not to copies, so a rig has to stay
        // where it was built.
        auto bind = [](QRect& r) {
            return SplitterLogic::Attached{[&r] { return r; }, [&r](const QRect& n) { r = n; }};
        };
        s.before.push_back(bind(beforeCtl));
        s.after.push_back(bind(afterCtl));
        s.afterNoResize.push_back(bind(moved));
        s.raise = [this](SplitterEvent e, int a, int b) {
            switch (e) {
            case SplitterEvent::Docked:
                events << QString("Docked(%1)").arg(a);
                break;
            case SplitterEvent::Undocked:
                events << QString("Undocked(%1)").arg(a);
                break;
            case SplitterEvent::SplitterMoved:
                events << QString("Moved(%1,%2)").arg(a).arg(b);
                break;
            }
        };
    }
};
} // namespace

TEST(SplitterLogic, Orientation)
{
    SplitterLogic s;
    s.bar = QRect(0, 0, 10, 590);
    s.open();
    EXPECT_FALSE(s.horizontal);
    s.bar = QRect(0, 0, 590, 10);
    s.open();
    EXPECT_TRUE(s.horizontal);
    // A tie counts as vertical. The same object was horizontal just before, so open() must also
    // set the flag back.
    s.bar = QRect(0, 0, 20, 20);
    s.open();
    EXPECT_FALSE(s.horizontal);
    EXPECT_EQ(s.dockedPosition, imSplitterIs::NotDocked);
}

TEST(SplitterLogic, DragStepsWithinLimitsAndDocking)
{
    struct Step {
        char kind; // 'd' drag to mouse x, 'u' release at mouse x
        int mouseX;
        int left;
        bool docked;
        const char* events;
    };
    const Step steps[] = {
        {'d', 510, 110, false, "Moved(110,0)"},
        {'d', 0, 110, false, ""},             // would give -400: dropped whole
        {'d', 419, 110, false, ""},           // measured from 510: 19 is below the limit
        {'d', 420, 20, false, "Moved(20,0)"}, // exactly the limit
        {'u', 420, 20, true, "Docked(1)"},    // in the start zone: docks (already at 20)
        {'u', 420, 20, true, ""},             // docked: a release does nothing
        {'d', 421, 21, false, "Moved(21,0) Undocked(1)"},
        {'d', 1599, 1199, false, "Moved(1199,0)"},
        {'d', 1600, 1199, false, ""}, // 1200 is above window - MinAfterArea
    };
    Rig r;
    // The first drag is measured from here: 510 - 500 moves the bar from 100 to 110. An accepted
    // drag makes its mouse position the next reference, a refused one leaves it: 420 - 510 = -90
    // gives 20. So the steps depend on their order.
    r.s.press(QPoint(500, 300));
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& st = steps[i];
        r.events.clear();
        if (st.kind == 'd')
            r.s.moveSplitter(0, 0, QPoint(st.mouseX, 300));
        else
            r.s.release(QPoint(st.mouseX, 300));
        EXPECT_EQ(r.s.bar.left(), st.left) << i;
        EXPECT_EQ(r.s.docked, st.docked) << i;
        EXPECT_EQ(r.events.join(' '), st.events) << i;
    }
    r.events.clear();
    r.s.release(QPoint(1599, 300));
    EXPECT_EQ(r.s.dockedPosition, imSplitterIs::DockedAfter);
    EXPECT_EQ(r.events.join(' '), "Docked(0)");
    r.events.clear();
    r.s.Dock(true, QPoint(1599, 300)); // docked: not even the other end
    EXPECT_TRUE(r.events.isEmpty());
    EXPECT_EQ(r.s.bar.left(), 1199);
}

TEST(SplitterLogic, ReleaseZones)
{
    struct Case {
        int left;
        int after;
        // Both zones exclude their border: 39 is below 40 and docks at 20, 40 stays; 1180 is above
        // 1219 - 40 = 1179 and docks at 1199, 1179 stays.
        bool docked;
    } cases[] = {{39, 20, true}, {40, 40, false}, {1180, 1199, true}, {1179, 1179, false}};
    for (const auto& c : cases) {
        Rig r(c.left);
        // No press came before and the point is (0, 0): the bar's own place decides about docking,
        // not the mouse.
        r.s.release(QPoint());
        EXPECT_EQ(r.s.bar.left(), c.after) << c.left;
        EXPECT_EQ(r.s.docked, c.docked) << c.left;
        if (c.docked) { // the dock move comes before Docked
            EXPECT_TRUE(r.events.first().startsWith("Moved")) << c.left;
        }
    }
}

TEST(SplitterLogic, AttachedControlsFollow)
{
    Rig r;
    EXPECT_TRUE(r.s.moveSplitter(12, 0, QPoint()));
    EXPECT_EQ(r.beforeCtl, QRect(10, 0, 102, 590));
    EXPECT_EQ(r.afterCtl, QRect(122, 0, 188, 590));
    EXPECT_EQ(r.afterCtl.right(), 309); // far edge stays
    EXPECT_EQ(r.moved, QRect(322, 0, 50, 590));

    // A dock changes the controls like a drag by the same distance.
    r.s.Dock(true, QPoint());
    // Dock() also works from outside the dock zone: 112 to 20 is -92, so the widths go from 102 to
    // 10 and from 188 to 280.
    EXPECT_EQ(r.s.bar.left(), 20);
    EXPECT_EQ(r.beforeCtl.width(), 10);
    EXPECT_EQ(r.afterCtl, QRect(30, 0, 280, 590));

    // Sizes do not go below zero.
    Rig small(100);
    small.beforeCtl.setWidth(5);
    small.s.moveSplitter(-30, 0, QPoint());
    EXPECT_EQ(small.beforeCtl.width(), 0);

    // Attached twice: changed twice.
    Rig twice;
    QRect extra(0, 0, 10, 10);
    twice.s.before.push_back({[&] { return extra; }, [&](const QRect& n) { extra = n; }});
    twice.s.before.push_back({[&] { return extra; }, [&](const QRect& n) { extra = n; }});
    twice.s.moveSplitter(3, 0, QPoint());
    // 10 + 3 + 3: the second entry must read the width the first has written, so entries are
    // handled one after the other.
    EXPECT_EQ(extra.width(), 16);
}

TEST(SplitterLogic, OutsideRangeMovesOnlyIntoRange)
{
    Rig r(1250); // the window was made smaller
    // The target decides, not the direction: 1245 is nearer but still above 1199, while 1190 below
    // is inside.
    EXPECT_FALSE(r.s.moveSplitter(-5, 0, QPoint()));
    EXPECT_EQ(r.s.bar.left(), 1250);
    EXPECT_TRUE(r.s.moveSplitter(-60, 0, QPoint()));
    EXPECT_EQ(r.s.bar.left(), 1190);
}

TEST(SplitterLogic, DoubleClickAndMouseWithoutMovement)
{
    Rig r(500);
    r.s.press(QPoint(7, 7));
    EXPECT_FALSE(r.s.moveSplitter(0, 0, QPoint(7, 7)));
    EXPECT_FALSE(r.s.moveSplitter(0, 0, QPoint(7, 40))); // off the bar's axis
    EXPECT_TRUE(r.events.isEmpty());
    r.s.DoubleClickAction = 0;
    // With action 0 the call returns true yet docks nothing, so the result does not tell whether
    // the bar docked.
    EXPECT_TRUE(r.s.doubleClick(QPoint()));
    EXPECT_FALSE(r.s.docked);
    r.s.DoubleClickAction = 2;
    EXPECT_TRUE(r.s.doubleClick(QPoint()));
    EXPECT_EQ(r.s.bar.left(), 1199);
    EXPECT_FALSE(r.s.doubleClick(QPoint())); // docked: nothing at all
}

TEST(SplitterLogic, HorizontalBarWorksOnHeights)
{
    SplitterLogic s;
    s.bar = QRect(0, 300, 590, 10);
    s.window = QSize(600, 700);
    s.open();
    QRect above(0, 0, 590, 300);
    s.before.push_back({[&] { return above; }, [&](const QRect& n) { above = n; }});
    // For a bar lying across, the second distance counts: 300 + 7. No raise is set here, so a move
    // has to work without one.
    EXPECT_TRUE(s.moveSplitter(0, 7, QPoint()));
    EXPECT_EQ(s.bar.top(), 307);
    EXPECT_EQ(above.height(), 307);
}

class SplitterWidget : public KalvTest {};

TEST_F(SplitterWidget, PaintsLineAndDotsAndMovesControls)
{
    QWidget w;
    w.resize(1219, 600);
    auto* left = new QWidget(&w);
    left->setGeometry(0, 0, 100, 590);
    auto* bar = new imSplitter(&w);
    bar->setGeometry(100, 0, 10, 590);
    // Connected before the window is shown and the bar moved: left can only widen with the bar if
    // Open has attached it by then.
    QObject::connect(bar, &imSplitter::Open, [&] { bar->AddControl(left, true); });
    w.show();
    bar->MoveSplitter(5, 0);
    EXPECT_EQ(bar->x(), 105);
    EXPECT_EQ(left->width(), 105);

    QImage img(bar->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. White is neither of the expected colours, so a spot the
    // bar leaves unpainted fails the checks.
    img.fill(Qt::white);
    bar->render(&img);
    EXPECT_EQ(QColor(img.pixel(5, 100)), QColor(0xD6, 0xD8, 0xD8));
    for (int y : {279, 292, 305})
        EXPECT_EQ(QColor(img.pixel(5, y + 1)), QColor(255, 0, 0)) << y;
}

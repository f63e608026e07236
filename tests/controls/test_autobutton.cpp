/*
 * Checks a picture button on two levels. The first tests drive AutoButtonState with no widget at
 * all: presses, drags and releases go in, and the events raised through its callback are compared
 * together with the face, the bold caption and the toggle state left behind. AutoButtonFaces is
 * then checked pixel by pixel on small images. The last tests send mouse and key input to an
 * AutoButton and expect the same event orders through its signals. On both levels the button has
 * to be opened first, since opening chooses the first face and raises an event of its own.
 */
#include "support/Fixtures.h"

#include "controls/AutoButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {
using F = AutoButtonFace;
using E = AutoButtonEvent;

// A state of 30 by 20 with a picture and a caption, already opened. The callback captures this, so
// a Machine must stay where it was built: a copy would go on writing into the first one's list.
struct Machine {
    AutoButtonState s;
    std::vector<E> events;
    explicit Machine(bool toggle = false, bool enabled = true)
    {
        s.width = 30;
        s.height = 20;
        s.Toggle = toggle;
        s.enabled = enabled;
        s.hasCaption = true;
        s.raise = [this](E e) { events.push_back(e); };
        s.open(true);
        // Opening has just raised an event of its own. Dropping it lets the tests compare lists
        // that begin with the first press.
        events.clear();
    }
};
} // namespace

TEST(AutoButtonState, PressDragReleaseSequences)
{
    // Coordinates count from the button's top left corner; a press carries none into the state, so
    // x and y of a 'p' step are not used.
    struct Step {
        char kind; // 'p' press, 'd' drag, 'u' release
        int x, y;
    };
    // With a width of 30, x = 30 is the border line: dragging there does not count as leaving, and
    // the release still raises MouseUp but no Action. Dragging to x = 40 does leave, and the
    // release then raises nothing. Column 0 and row 0 behave like the border line. A release at
    // 50, 50 with no drag before it also still raises MouseUp, because only a drag marks the
    // pointer as gone.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<E> events;
        F face;
    } cases[] = {
        {"click inside", {{'p', 5, 5}, {'u', 5, 5}}, {E::MouseDown, E::Action, E::MouseUp}, F::Normal},
        {"drag off, release outside", {{'p', 5, 5}, {'d', 40, 5}, {'u', 40, 5}}, {E::MouseDown}, F::Normal},
        {"off and back on",
         {{'p', 5, 5}, {'d', 5, -3}, {'d', 5, 5}, {'u', 5, 5}},
         {E::MouseDown, E::Action, E::MouseUp},
         F::Normal},
        {"release on left column", {{'p', 5, 5}, {'u', 0, 5}}, {E::MouseDown, E::MouseUp}, F::Normal},
        {"release on top row", {{'p', 5, 5}, {'u', 5, 0}}, {E::MouseDown, E::MouseUp}, F::Normal},
        {"release at x = Width after drag on the line",
         {{'p', 5, 5}, {'d', 30, 5}, {'u', 30, 5}},
         {E::MouseDown, E::MouseUp},
         F::Normal},
        {"release outside without a drag there", {{'p', 5, 5}, {'u', 50, 50}}, {E::MouseDown, E::MouseUp}, F::Normal},
    };
    for (const auto& c : cases) {
        Machine m;
        for (const auto& st : c.steps) {
            if (st.kind == 'p')
                EXPECT_TRUE(m.s.press()) << c.name;
            else if (st.kind == 'd')
                m.s.drag(st.x, st.y);
            else
                m.s.release(st.x, st.y);
        }
        EXPECT_EQ(m.events, c.events) << c.name;
        EXPECT_EQ(m.s.face, c.face) << c.name;
        EXPECT_FALSE(m.s.captionBold) << c.name;
        // The sequence that ends outside must clear this flag as well, or the next press would
        // start as if already dragged off.
        EXPECT_FALSE(m.s.dragOutside) << c.name;
    }
}

TEST(AutoButtonState, CaptionBoldFollowsPressedFace)
{
    Machine m;
    // One sample each after the press, the drag to x = -1, the drag back to 3, 3 and the release.
    std::vector<bool> bold;
    m.s.press();
    bold.push_back(m.s.captionBold);
    m.s.drag(-1, 5);
    bold.push_back(m.s.captionBold);
    EXPECT_EQ(m.s.face, F::Normal);
    m.s.drag(3, 3);
    bold.push_back(m.s.captionBold);
    EXPECT_EQ(m.s.face, F::Pressed);
    m.s.release(3, 3);
    bold.push_back(m.s.captionBold);
    EXPECT_EQ(bold, (std::vector<bool>{true, false, true, false}));
}

TEST(AutoButtonState, DisabledOpensDisabledAndDeclines)
{
    // The first argument is the toggle, the second is enabled. As enabled is set before open, the
    // opening itself picks the disabled face, and the refused press raises nothing, not even
    // MouseDown.
    Machine m(false, false);
    EXPECT_EQ(m.s.face, F::Disabled);
    EXPECT_FALSE(m.s.press());
    EXPECT_TRUE(m.events.empty());
}

TEST(AutoButtonState, WithoutPictureDeclinesPress)
{
    AutoButtonState s;
    int raised = 0;
    s.raise = [&](E) { ++raised; };
    s.width = s.height = 20;
    // Opened without a picture there is no face to show, so the face stays None, even after
    // paintIcon, and presses are refused.
    s.open(false);
    EXPECT_EQ(raised, 1); // open only
    EXPECT_FALSE(s.press());
    s.paintIcon();
    EXPECT_EQ(s.face, F::None);
    EXPECT_EQ(raised, 1);
}

TEST(AutoButtonState, ToggleTwoPresses)
{
    Machine m(true);
    EXPECT_TRUE(m.s.press());
    m.s.release(5, 5);
    EXPECT_EQ(m.events, (std::vector<E>{E::MouseDown, E::Action, E::MouseUp}));
    EXPECT_TRUE(m.s.toggleOn);
    EXPECT_EQ(m.s.face, F::Pressed);
    EXPECT_TRUE(m.s.captionBold);
    m.events.clear();
    // The second press switches the toggle off by itself: MouseDown and MouseUp both come out of
    // press(), with no Action between them, and false tells the caller that there is no held press
    // to release.
    EXPECT_FALSE(m.s.press());
    EXPECT_EQ(m.events, (std::vector<E>{E::MouseDown, E::MouseUp}));
    EXPECT_FALSE(m.s.toggleOn);
    EXPECT_EQ(m.s.face, F::Normal);
    EXPECT_FALSE(m.s.captionBold);
}

TEST(AutoButtonState, ToggleReleaseAfterDragOutIsOff)
{
    Machine m(true);
    m.s.press();
    // Leaving at x = -5 before letting go cancels the switching on, just as it cancels the action
    // of a plain button.
    m.s.drag(-5, 5);
    m.s.release(-5, 5);
    EXPECT_EQ(m.events, (std::vector<E>{E::MouseDown}));
    EXPECT_FALSE(m.s.toggleOn);
    EXPECT_EQ(m.s.face, F::Normal);
}

TEST(AutoButtonState, EnabledChangeShowsAtNextPaintIcon)
{
    Machine m;
    // In the bare state enabled is a plain field, so the face follows only when paintIcon runs.
    // The widget does this at once, see SwitchedOnAgainItTakesPresses.
    m.s.enabled = false;
    EXPECT_EQ(m.s.face, F::Normal);
    m.s.paintIcon();
    EXPECT_EQ(m.s.face, F::Disabled);
}

TEST(AutoButtonFaces, WhiteTransparentOthersDarkenedOrHalf)
{
    // The top row holds one pixel for each rule: pure white, almost white, almost black and a
    // middle colour. The bottom row stays white.
    QImage src(4, 2, QImage::Format_ARGB32);
    src.fill(qRgb(255, 255, 255));
    // A red of 254 is no longer white. It must be kept as part of the picture, with alpha 130 when
    // disabled and 255 when pressed, while pure white gets alpha 0.
    src.setPixel(1, 0, qRgb(254, 255, 255));
    src.setPixel(2, 0, qRgb(20, 20, 20)); // value below 0.2
    src.setPixel(3, 0, qRgb(200, 100, 50));
    const QSize size(6, 3); // larger than the picture: white margins

    const QImage n = AutoButtonFaces::normal(src);
    EXPECT_EQ(qAlpha(n.pixel(0, 0)), 0);
    EXPECT_EQ(n.pixel(3, 0), qRgb(200, 100, 50));

    const QImage d = AutoButtonFaces::disabled(src, size);
    ASSERT_EQ(d.size(), size);
    EXPECT_EQ(qAlpha(d.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(d.pixel(1, 0)), 130);
    EXPECT_EQ(qAlpha(d.pixel(5, 2)), 0);

    const QImage p = AutoButtonFaces::pressed(src, size);
    EXPECT_EQ(qAlpha(p.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(p.pixel(1, 0)), 255);
    // Pressing takes 0.2 off the HSV value: almost white goes from 1.0 to 0.8, and 200, 100, 50
    // from 0.784 to 0.584. The grey of 20 has only 0.078, so it must stop at 0 and not turn
    // negative. The tolerance covers rounding to 8 bits.
    EXPECT_NEAR(QColor(p.pixel(1, 0)).valueF(), 0.8, 0.01);
    EXPECT_EQ(QColor(p.pixel(2, 0)).value(), 0);
    EXPECT_NEAR(QColor(p.pixel(3, 0)).valueF(), 200 / 255.0 - 0.2, 0.01);
    EXPECT_EQ(qAlpha(p.pixel(5, 2)), 0);

    // A picture larger than the button must not enlarge the face: 10 by 10 comes out as 4 by 4.
    QImage big(10, 10, QImage::Format_ARGB32);
    big.fill(qRgb(0, 0, 255));
    EXPECT_EQ(AutoButtonFaces::pressed(big, QSize(4, 4)).size(), QSize(4, 4));
}

class AutoButtonWidget : public KalvTest {};

TEST_F(AutoButtonWidget, MouseClickRaisesActionAndKeepsFaces)
{
    QWidget w;
    auto* b = new AutoButton(&w);
    auto* label = new QLabel("Drucken", &w);
    QPixmap pic(26, 26);
    pic.fill(Qt::red);
    // The picture has to be there before show(), because the first show opens the button and the
    // faces belong to the picture it has then.
    b->setBackdrop(pic);
    b->setGeometry(10, 10, 26, 26);
    b->setMyText(label);
    // Both spies must be connected before show(), otherwise the open signal would be missed.
    QSignalSpy action(b, &AutoButton::Action), opened(b, &AutoButton::open);
    w.show();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(b->face(), F::Normal);
    // Equal cache keys mean the very same pixmap data, not just one that looks alike.
    EXPECT_EQ(b->Backdrop().cacheKey(), b->enabledIcon().cacheKey());

    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(b->face(), F::Pressed);
    EXPECT_TRUE(label->font().bold());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(action.count(), 1);
    EXPECT_EQ(b->face(), F::Normal);
    EXPECT_FALSE(label->font().bold());

    // A picture set after open is no face: the plain button then declines.
    QPixmap other(26, 26);
    other.fill(Qt::blue);
    b->setBackdrop(other);
    EXPECT_EQ(b->face(), F::Other);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(action.count(), 1);
}

TEST_F(AutoButtonWidget, DisabledButtonOpensWithDisabledFace)
{
    QWidget w;
    auto* b = new AutoButton(&w);
    QPixmap pic(20, 20);
    pic.fill(Qt::green);
    b->setBackdrop(pic);
    b->resize(20, 20);
    // Disabled before the first show, so the button never passes through the normal face.
    b->setEnabled(false);
    w.show();
    EXPECT_EQ(b->face(), F::Disabled);
    EXPECT_EQ(b->Backdrop().cacheKey(), b->disabledIcon().cacheKey());
}

TEST_F(AutoButtonWidget, SwitchedOnAgainItTakesPresses)
{
    QWidget w;
    auto* b = new AutoButton(&w);
    QPixmap pic(20, 20);
    pic.fill(Qt::green);
    b->setBackdrop(pic);
    b->resize(20, 20);
    b->setEnabled(false);
    w.show();
    QSignalSpy action(b, &AutoButton::Action);
    // The new face is expected right after setEnabled, with no repaint asked for by the test.
    b->setEnabled(true);
    EXPECT_EQ(b->face(), F::Normal);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(action.count(), 1);
    b->setEnabled(false);
    EXPECT_EQ(b->face(), F::Disabled);
}

// The keyboard presses the button as a click in its middle does: Space down
// shows the pressed face, Space up acts; Enter and Return press and let go at
// once; a toggle toggles. A click does not take the focus, Tab does.
TEST_F(AutoButtonWidget, SpaceAndEnterPressLikeAClick)
{
    // The keys in tasten are clicked one after another, and events is the full order expected over
    // all of them. In a toggle the second key gives MouseDown and MouseUp without Action.
    struct Fall {
        const char* name;
        bool toggle;
        QList<Qt::Key> tasten;
        std::vector<E> events;
        F face;
        bool toggleOn;
    };
    const QList<Fall> faelle = {
        {"Space", false, {Qt::Key_Space}, {E::MouseDown, E::Action, E::MouseUp}, F::Normal, false},
        {"Enter", false, {Qt::Key_Enter}, {E::MouseDown, E::Action, E::MouseUp}, F::Normal, false},
        {"Return twice",
         false,
         {Qt::Key_Return, Qt::Key_Return},
         {E::MouseDown, E::Action, E::MouseUp, E::MouseDown, E::Action, E::MouseUp},
         F::Normal,
         false},
        {"toggle on", true, {Qt::Key_Space}, {E::MouseDown, E::Action, E::MouseUp}, F::Pressed, true},
        {"toggle on and off",
         true,
         {Qt::Key_Space, Qt::Key_Enter},
         {E::MouseDown, E::Action, E::MouseUp, E::MouseDown, E::MouseUp},
         F::Normal,
         false},
        {"other keys", false, {Qt::Key_A, Qt::Key_Escape}, {}, F::Normal, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QWidget w;
        // Created before the button, so that it comes first in the Tab order and one Tab leads
        // from it to the button.
        auto* vorher = new QLineEdit(&w);
        auto* b = new AutoButton(&w);
        QPixmap pic(26, 26);
        pic.fill(Qt::red);
        b->setBackdrop(pic);
        b->setGeometry(10, 30, 26, 26);
        b->setToggle(f.toggle);
        std::vector<E> events;
        // The three signals write into one list, because separate spies would count them but not
        // show their order.
        QObject::connect(b, &AutoButton::MouseDown, [&] { events.push_back(E::MouseDown); });
        QObject::connect(b, &AutoButton::Action, [&] { events.push_back(E::Action); });
        QObject::connect(b, &AutoButton::MouseUp, [&] { events.push_back(E::MouseUp); });
        w.show();
        // Qt gives the keyboard focus only inside the active window, so without this the hasFocus
        // check below would fail.
        QApplication::setActiveWindow(&w);
        vorher->setFocus();
        QTest::keyClick(vorher, Qt::Key_Tab);
        ASSERT_TRUE(b->hasFocus());
        for (const Qt::Key k : f.tasten)
            QTest::keyClick(b, k);
        EXPECT_EQ(events, f.events);
        EXPECT_EQ(b->face(), f.face);
        EXPECT_EQ(b->toggleOn(), f.toggleOn);
    }
}

TEST_F(AutoButtonWidget, SpaceHeldShowsThePressedFaceUntilLetGo)
{
    QWidget w;
    auto* anderes = new QLineEdit(&w);
    auto* b = new AutoButton(&w);
    auto* label = new QLabel("Sichern", &w);
    QPixmap pic(26, 26);
    pic.fill(Qt::red);
    b->setBackdrop(pic);
    b->setGeometry(10, 30, 26, 26);
    b->setMyText(label);
    QSignalSpy action(b, &AutoButton::Action), auf(b, &AutoButton::MouseUp);
    w.show();
    QApplication::setActiveWindow(&w);
    b->setFocus(Qt::TabFocusReason);
    QTest::keyPress(b, Qt::Key_Space);
    EXPECT_EQ(b->face(), F::Pressed);
    EXPECT_TRUE(label->font().bold());
    // Held down, the key repeats: nothing more happens.
    QKeyEvent wieder(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    // The last argument above marks the event as an automatic repeat, which is how the button can
    // tell it from a second press.
    QApplication::sendEvent(b, &wieder);
    EXPECT_EQ(action.count(), 0);
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(action.count(), 1);
    EXPECT_EQ(b->face(), F::Normal);
    EXPECT_FALSE(label->font().bold());

    // The focus leaving while Space is held lets go off the button: no action.
    QTest::keyPress(b, Qt::Key_Space);
    anderes->setFocus(Qt::MouseFocusReason);
    // The release goes to the field, which has the focus by now. The button never sees it.
    QTest::keyRelease(anderes, Qt::Key_Space);
    EXPECT_EQ(action.count(), 1);
    // One MouseUp from the first Space, and one caused by the loss of focus alone. This matches a
    // release outside without a drag: MouseUp, but no Action.
    EXPECT_EQ(auf.count(), 2);
    EXPECT_EQ(b->face(), F::Normal);

    // A click acts but leaves the focus where it was.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(action.count(), 2);
    EXPECT_TRUE(anderes->hasFocus());
}

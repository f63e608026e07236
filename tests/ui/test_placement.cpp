// The window kit's anchored placement: controls keep their distances to the
// edges they are locked to when their window is resized.
#include "support/Fixtures.h"

#include "ui/Placement.h"

#include <QPushButton>
#include <QTest>

using namespace ui;

TEST(Placement, LockedEdgesKeepTheirDistances)
{
    const QRect r(350, 250, 40, 30); // 10 from the right, 20 from the bottom of 400 x 300
    struct Fall {
        unsigned locks;
        QSize mehr;
        QRect erwartet;
    };
    const Fall faelle[] = {
        {R | B, {100, 80}, {450, 330, 40, 30}},        // moves with the bottom right corner
        {L | T, {100, 80}, r},                         // stays
        {0, {100, 80}, r},                             // locked neither way: stays
        {L | R | T, {100, 80}, {350, 250, 140, 30}},   // grows with the width
        {L | T | B, {100, 80}, {350, 250, 40, 110}},   // grows with the height
        {L | T | R | B, {-60, -50}, {350, 250, 0, 0}}, // shrinks, never below 0
        {R | T, {-100, 0}, {250, 250, 40, 30}},
        // Grows only: on a smaller area it moves with the far edge instead.
        {L | T | B | NurWachsen, {100, 80}, {350, 250, 40, 110}},
        {L | T | B | NurWachsen, {0, -50}, {350, 200, 40, 30}},
        {L | R | T | NurWachsen, {-60, 0}, {290, 250, 40, 30}},
        // Shrinks only: on a larger area it stays as laid out.
        {L | T | B | NurSchrumpfen, {0, -20}, {350, 250, 40, 10}},
        {L | T | R | B | NurSchrumpfen, {100, 80}, r},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(anchored(r, f.locks, f.mehr), f.erwartet) << f.locks;
}

TEST(Placement, AResizedWindowPlacesItsControlsAnew)
{
    QWidget fenster;
    fenster.resize(400, 300);
    auto* plan = new Placement(&fenster, QSize(400, 300));
    auto* ecke = plan->place(new QPushButton(&fenster), 350, 250, 40, 30, R | B);
    auto* feld = plan->place(new QPushButton(&fenster), 10, 10, 380, 230, L | T | R | B);
    auto* fest = plan->place(new QPushButton(&fenster), 10, 250, 60, 30);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));

    fenster.resize(520, 390);
    QCoreApplication::processEvents();
    EXPECT_EQ(fenster.width() - ecke->geometry().right(), 400 - 389);
    EXPECT_EQ(fenster.height() - ecke->geometry().bottom(), 300 - 279);
    EXPECT_EQ(ecke->size(), QSize(40, 30));
    EXPECT_EQ(feld->geometry(), QRect(10, 10, 500, 320));
    EXPECT_EQ(fest->geometry(), QRect(10, 250, 60, 30));

    // A moved layout rectangle holds from then on.
    plan->move(ecke, QRect(340, 240, 50, 40));
    EXPECT_EQ(ecke->geometry(), QRect(460, 330, 50, 40));
    fenster.resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(ecke->geometry(), QRect(340, 240, 50, 40));
}

// A splitter moves a list across; a resize places it anew only along the
// axis it is locked on, so the width the splitter gave it stays.
TEST(Placement, AResizeKeepsWhatASplitterDidAcross)
{
    QWidget fenster;
    fenster.resize(400, 300);
    auto* plan = new Placement(&fenster, QSize(400, 300));
    auto* liste = plan->place(new QWidget(&fenster), 10, 10, 100, 200, L | T | B);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    liste->setGeometry(30, 10, 150, 200); // dragged
    fenster.resize(400, 350);
    QCoreApplication::processEvents();
    EXPECT_EQ(liste->geometry(), QRect(30, 10, 150, 250));
}

// The smallest area a layout works in: each row a layout of 400 x 300 and the
// minimum it gives.
TEST(Placement, TheMinimumIsWhereControlsWouldComeToOverlap)
{
    struct Teil {
        QRect r;
        unsigned locks;
        QSize mindest = {0, 0}; // the control's own minimum size
    };
    struct Fall {
        const char* name;
        std::vector<Teil> teile;
        QSize erwartet;
    };
    const Fall faelle[] = {
        {"right-locked button meets a left one", {{{10, 10, 100, 20}, L | T}, {{290, 10, 100, 20}, R | T}}, {220, 30}},
        {"one below the other", {{{10, 10, 50, 20}, L | T}, {{10, 200, 50, 20}, L | B}}, {60, 130}},
        {"apart in height: only the edges count",
         {{{10, 10, 100, 20}, L | T}, {{290, 100, 100, 20}, R | T}},
         {110, 120}},
        {"a growing control keeps its own minimum", {{{10, 10, 380, 280}, L | T | R | B, {120, 50}}}, {140, 70}},
        {"a control locked left only stays inside", {{{300, 10, 80, 20}, L | T}}, {380, 30}},
        {"a caption on its frame is no overlap",
         {{{10, 10, 200, 100}, L | T}, {{20, 20, 50, 20}, L | T}, {{250, 10, 100, 20}, R | T}},
         {360, 110}},
        // A list that shrinks to its own minimum above a taller one that
        // moves with the bottom edge instead of shrinking.
        {"a list above one that only grows",
         {{{10, 10, 380, 200}, L | T | B | NurSchrumpfen, {0, 120}}, {{10, 220, 100, 70}, L | T | B | NurWachsen}},
         {390, 220}},
        {"right-locked beside a growing one",
         {{{10, 10, 300, 280}, L | T | R | B, {80, 40}}, {{320, 10, 70, 20}, R | T}},
         {180, 60}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QWidget flaeche;
        flaeche.resize(400, 300);
        auto* plan = new Placement(&flaeche, QSize(400, 300));
        for (const Teil& t : f.teile) {
            auto* w = new QWidget(&flaeche);
            w->setMinimumSize(t.mindest);
            plan->place(w, t.r, t.locks);
        }
        EXPECT_EQ(plan->mindestgroesse(), f.erwartet);
    }
}

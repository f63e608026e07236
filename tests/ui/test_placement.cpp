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

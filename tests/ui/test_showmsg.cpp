/*
 * Checks the height arithmetic of the message window, then the window that
 * globalsModule::ShowMessage opens, reuses and lets the user close. The wrapped height of the text
 * fixes what lies below it: window height and button position follow from it by constants. One
 * window exists at a time, reached through existing(), which is checked for null after settle()
 * has run the deferred deletions.
 */
#include "support/Beschriftung.h"
#include "support/Fixtures.h"

#include "ui/ShowMSG.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
class ShowMsgTest : public KalvTest {
protected:
    void TearDown() override
    {
        if (ShowMSG::existing())
            ShowMSG::existing()->close();
        settle();
        KalvTest::TearDown();
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
} // namespace

TEST_F(ShowMsgTest, TextHeightFollowsWrappedLines)
{
    QFont f;
    f.setPointSize(14);
    const int line = ShowMsgLayout::textHeight(f, "Eine kurze Zeile.");
    EXPECT_GT(line, 0);
    EXPECT_LE(line, QFontMetrics(f).lineSpacing() + 1);
    EXPECT_EQ(ShowMsgLayout::textHeight(f, "Erste\nZweite\nDritte"), ShowMsgLayout::textHeight(f, "A\nB\nC"));
    EXPECT_GT(ShowMsgLayout::textHeight(f, "A\nB\nC"), 2 * line);

    // A long paragraph wraps at 622 pixels; there is no upper limit.
    const QString lang = QString("Hilfetext mit vielen Wörtern ").repeated(60);
    const int hoch = ShowMsgLayout::textHeight(f, lang);
    EXPECT_GT(hoch, 5 * line);
    // Ten times the text is held against nine times the height, not ten, because the joined text
    // fills up last lines that were partly empty.
    EXPECT_GT(ShowMsgLayout::textHeight(f, lang.repeated(10)), 9 * hoch);
    EXPECT_EQ(ShowMsgLayout::windowHeight(100), 153);
}

TEST_F(ShowMsgTest, WindowLayoutFollowsTheText)
{
    globalsModule::ShowMessage("Eine Zeile.");
    ShowMSG* w = ShowMSG::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    const int t = ShowMsgLayout::textHeight(w->message()->font(), "Eine Zeile.");
    EXPECT_EQ(w->message()->font().pointSize(), 14);
    EXPECT_EQ(w->width(), 662);
    // From top to bottom: 16 above the text, t for the text, 6 between, 20 for the button and 11
    // below it, together t + 53.
    EXPECT_EQ(w->height(), t + 53);
    EXPECT_EQ(w->message()->geometry(), QRect(20, 16, 622, t));
    EXPECT_EQ(w->PushClose()->geometry(), QRect(309, t + 22, 44, 20));
    EXPECT_EQ(w->PushClose()->text(), "OK");
    EXPECT_EQ(w->message()->text(), "Eine Zeile.");
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0x1C, 0x1C, 0x1C));
    EXPECT_TRUE(w->windowTitle().isEmpty());
    EXPECT_TRUE(beschriftungenGanz(w));
}

TEST_F(ShowMsgTest, SecondCallReusesTheWindowWithoutMovingIt)
{
    globalsModule::ShowMessage("Erster Text");
    ShowMSG* w = ShowMSG::existing();
    ASSERT_NE(w, nullptr);
    // Moved away from where it opened, so that placing it afresh would show.
    w->move(100, 120);
    const QPoint pos = w->pos();
    const int h1 = w->height();
    globalsModule::ShowMessage("Zweiter Text\nmit\ndrei Zeilen");
    EXPECT_EQ(ShowMSG::existing(), w);
    EXPECT_EQ(w->message()->text(), "Zweiter Text\nmit\ndrei Zeilen");
    EXPECT_GT(w->height(), h1);
    EXPECT_EQ(w->pos(), pos);
    // The button follows the new text: its t + 22 is the height t + 53 less 31.
    EXPECT_EQ(w->PushClose()->y(), w->height() - 31);
}

TEST_F(ShowMsgTest, EscapeOnTheButtonAndOkClose)
{
    globalsModule::ShowMessage("Text");
    ShowMSG* w = ShowMSG::existing();
    // An ordinary key must leave the window open; Escape on the same button then closes it.
    QTest::keyClick(w->PushClose(), Qt::Key_A);
    settle();
    ASSERT_EQ(ShowMSG::existing(), w);
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w->PushClose(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(ShowMSG::existing(), nullptr);

    globalsModule::ShowMessage("Noch ein Text");
    // Fetched again, since the window w pointed to is gone.
    w = ShowMSG::existing();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->PushClose(), Qt::LeftButton);
    settle();
    EXPECT_EQ(ShowMSG::existing(), nullptr);
}

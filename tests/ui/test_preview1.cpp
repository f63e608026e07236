/*
 * Checks the text window's layout arithmetic without a window, then drives real windows through
 * textfenster1 or instance() and reads back size, place, text, hint and text size. One window
 * exists at a time and is found through existing(). The flags windowisopen and FuebZusatz and the
 * callback given to setCompetenceTop are shared state outside it, so FuebZusatz has to be set
 * before the window is built, when it decides the place. After close() a test calls settle()
 * before it expects existing() to be null.
 */
#include "support/Beschriftung.h"
#include "support/Fixtures.h"
#include "support/Kleinstgroesse.h"

#include "controls/AutoButton.h"
#include "controls/Bildschirm.h"
#include "shared/Bilder.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "ui/Preview1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <string>
#include <tuple>

using namespace globalsModule;

namespace {
int kompetenzenOeffnungen = 0;
// Passed to setCompetenceTop as the source of the competence window's top edge. It counts its
// calls, so a test can see that the edge is asked for once, and its fixed 300 puts the text window
// at 250, 50 pixels higher.
int kompetenzenTop()
{
    ++kompetenzenOeffnungen;
    return 300;
}

// Gives each test its button pictures and leaves no window, deferred deletion or callback behind,
// because those would reach into the next test.
class Preview1Test : public KalvTest {
protected:
    // The size buttons need their faces: without a picture they cannot be pressed.
    void SetUp() override
    {
        KalvTest::SetUp();
        const QDir repo(QStringLiteral(KALV_PROGRAM_DIR "/Resources"));
        const QDir res(ProgramFolder::resourcesPath());
        ASSERT_TRUE(QDir().mkpath(res.path()));
        // QFile::copy does not overwrite, so the folder must not hold these pictures yet. A failed
        // assertion here ends SetUp, and the test body is not run.
        for (const char* f : {"plus2mini.png", "minus2mini.png"})
            ASSERT_TRUE(QFile::copy(repo.filePath(f), res.filePath(f))) << f;
    }
    void TearDown() override
    {
        // Asked through existing(), because instance() would build a window just to close it.
        if (Preview1::existing())
            Preview1::existing()->close();
        settle();
        // Left registered, the callback would still answer 300 in a later test, and the one that
        // expects centring without a competence window would fail.
        Preview1::setCompetenceTop(nullptr);
        KalvTest::TearDown();
    }
    // Delivers pending deleteLater() deletions at once; a test body runs in no event loop that
    // would do it on its own.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QRect screen() { return Bildschirm::verfuegbar(); }
    // Whether a window of the layout's size stood with its frame centred on the
    // screen (the frame as estimated before the window was shown: a title bar's
    // height at most from what it is now).
    static bool mittig(const QWidget* w)
    {
        // Takes the actual top left corner but the layout's 748 x 546, because the window is
        // placed before it is resized. A 655 x 450 window has its own centre about 46 pixels left
        // of the screen's and 48 above it, 94 in sum, and would miss the tolerance of 30.
        const QRect rahmen(w->frameGeometry().topLeft(), QSize(748, 546).grownBy(Bildschirm::rahmen(w)));
        return (rahmen.center() - screen().center()).manhattanLength() <= 30;
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
};
} // namespace

TEST(Preview1Layout, ControlsKeepTheirEdges)
{
    const auto a = Preview1Layout::places({748, 546});
    EXPECT_EQ(a.TextArea1, QRect(18, 5, 718, 488));
    EXPECT_EQ(a.StaticText1, QRect(630, 503, 40, 31));
    EXPECT_EQ(a.AutoButton1, QRect(702, 505, 26, 26));
    EXPECT_EQ(a.AutoButton2, QRect(671, 505, 26, 26));
    EXPECT_EQ(a.Label2, QRect(209, 499, 368, 45));
    // This area is 252 wider and 154 higher than the first. The text area grows by that much, 718
    // to 970 and 488 to 642, while the button and the label move by it and keep their size.
    const auto b = Preview1Layout::places({1000, 700});
    EXPECT_EQ(b.TextArea1, QRect(18, 5, 970, 642));
    EXPECT_EQ(b.AutoButton1.translated(-252, -154), a.AutoButton1);
    EXPECT_EQ(b.Label2.translated(-252, -154), a.Label2);

    // x centres the window, (1025 - 748) / 2 = 138.5 cut to 138; y lies 50 above the competence
    // window's top, 120 - 50 = 70.
    EXPECT_EQ(Preview1Layout::aboveCompetenceWindow(QRect(0, 0, 1025, 768), {748, 546}, 120), QPoint(138, 70));
    // A competence window at the top of the screen: the text window stays on it.
    EXPECT_EQ(Preview1Layout::aboveCompetenceWindow(QRect(0, 0, 1025, 768), {748, 546}, 0), QPoint(138, 0));
    // The limit is the top of the screen area, not 0: 30 - 50 = -20 becomes 25.
    EXPECT_EQ(Preview1Layout::aboveCompetenceWindow(QRect(0, 25, 1025, 743), {748, 546}, 30), QPoint(138, 25));
    // A step is 2 points with a floor of 2, so 3 goes down to 2 and not to 1.
    EXPECT_EQ(Preview1Layout::nextTextSize(14, true), 16);
    EXPECT_EQ(Preview1Layout::nextTextSize(14, false), 12);
    EXPECT_EQ(Preview1Layout::nextTextSize(3, false), 2);
    EXPECT_EQ(Preview1Layout::nextTextSize(2, false), 2);
}

TEST_F(Preview1Test, TextWindowIsCentredForItsLayoutSizeThenResized)
{
    DateiverwaltungUa::textfenster1("Info Standardpfad", "Zeile 1\nZeile 2", 655, 450, false);
    Preview1* w = Preview1::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(windowisopen);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Info Standardpfad");
    EXPECT_EQ(w->TextArea1()->toPlainText(), "Zeile 1\nZeile 2");
    EXPECT_TRUE(w->Label2()->isHidden());
    EXPECT_EQ(w->size(), QSize(655, 450));
    EXPECT_TRUE(mittig(w)) << w->x() << "," << w->y();
    // The button keeps its distances from the layout: 748 - 702 = 46 from the right edge, 546 -
    // 505 = 41 from the bottom.
    EXPECT_EQ(w->AutoButton1()->geometry(), QRect(655 - 46, 450 - 41, 26, 26));
    EXPECT_EQ(w->textSize(), 14);
    EXPECT_TRUE(beschriftungenGanz(w));
}

TEST_F(Preview1Test, SecondCallReplacesContentButKeepsPlaceAndTextSize)
{
    DateiverwaltungUa::textfenster1("Bemerkungen", "alt", 655, 350, true);
    Preview1* w = Preview1::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Label2()->isHidden());
    // Takes the text from 14 to 16 points, so that a kept size can be told from a return to the
    // default.
    click(w->AutoButton2());
    const QPoint pos = w->pos();
    DateiverwaltungUa::textfenster1("Info Bilder", "neu", 500, 300, false);
    EXPECT_EQ(Preview1::existing(), w);
    EXPECT_EQ(w->TextArea1()->toPlainText(), "neu");
    EXPECT_EQ(w->windowTitle(), "Info Bilder");
    EXPECT_TRUE(w->Label2()->isHidden());
    EXPECT_EQ(w->size(), QSize(500, 300));
    EXPECT_EQ(w->pos(), pos);
    EXPECT_EQ(w->textSize(), 16);
}

// Dragged as small as it goes, the window keeps its controls apart; the
// notice claims its room only while it is shown.
TEST_F(Preview1Test, TheSmallestWindowKeepsItsControlsApart)
{
    QList<int> breiten;
    // One window serves all three passes, since textfenster1 reuses an open one. The third pass,
    // again without the notice, shows that the width it claimed is given back.
    for (const bool hinweis : {false, true, false}) {
        SCOPED_TRACE(hinweis);
        DateiverwaltungUa::textfenster1("Info Bilder", "Text", 500, 300, hinweis);
        Preview1* w = Preview1::existing();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(haeltBeiJederGroesse(w));
        breiten << w->minimumWidth();
    }
    EXPECT_LT(breiten[0], breiten[1]);
    EXPECT_EQ(breiten[2], breiten[0]);
}

TEST_F(Preview1Test, PlusFaceEnlargesMinusFaceShrinksNotBelowTwoPoints)
{
    Preview1* w = Preview1::instance();
    ASSERT_NE(Bilder::plus2mini(), nullptr);
    // Images of different formats do not compare equal, so both sides are brought to ARGB32 first.
    const auto face = [](const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); };
    const QImage plusFace =
        AutoButtonFaces::normal(Bilder::plus2mini()->toImage()).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(face(w->AutoButton2()->enabledIcon()), plusFace);
    EXPECT_NE(face(w->AutoButton1()->enabledIcon()), plusFace);
    EXPECT_EQ(w->textSize(), 14);
    click(w->AutoButton2()); // "+"
    EXPECT_EQ(w->textSize(), 16);
    // Seven clicks take 16 down to 2; the remaining three must change nothing.
    for (int i = 0; i < 10; ++i)
        click(w->AutoButton1()); // "-"
    EXPECT_EQ(w->textSize(), 2);
    // One step up from the floor gives 4, so the surplus clicks were not stored up.
    click(w->AutoButton2());
    EXPECT_EQ(w->textSize(), 4);
    EXPECT_EQ(w->TextArea1()->font().pointSize(), 4);
}

TEST_F(Preview1Test, ClosingClearsBothFlags)
{
    // Set by hand so that its clearing on close can be seen; windowisopen is set by building the
    // window.
    FuebZusatz = true;
    Preview1* w = Preview1::instance();
    EXPECT_TRUE(windowisopen);
    w->close();
    settle();
    EXPECT_EQ(Preview1::existing(), nullptr);
    EXPECT_FALSE(windowisopen);
    EXPECT_FALSE(FuebZusatz);

    // Closing through the getter while none is open builds a window first.
    Preview1::instance()->close();
    settle();
    EXPECT_EQ(Preview1::existing(), nullptr);
    EXPECT_FALSE(windowisopen);
    EXPECT_FALSE(FuebZusatz);
}

TEST_F(Preview1Test, AdditionalTextWindowStandsAboveTheCompetenceWindow)
{
    Preview1::setCompetenceTop(&kompetenzenTop);
    kompetenzenOeffnungen = 0;
    FuebZusatz = true;
    DateiverwaltungUa::textfenster1("Zusatztext: ", "", 655, 450, false);
    Preview1* w = Preview1::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(kompetenzenOeffnungen, 1);
    // x comes from the layout's 748, not from the 655 asked for, as the place is set before the
    // resize; y is 300 - 50.
    EXPECT_EQ(w->pos(), QPoint(screen().x() + int((screen().width() - 748) / 2.0), 250));
    EXPECT_TRUE(w->Label2()->isHidden()); // showHint false hides the hint again

    // Built directly, the window shows the hint.
    w->close();
    settle();
    // Closing cleared the flag, and without it the new window would be placed as an ordinary text
    // window.
    FuebZusatz = true;
    w = Preview1::instance();
    EXPECT_FALSE(w->Label2()->isHidden());
    EXPECT_EQ(w->pos().y(), 250);
}

TEST_F(Preview1Test, WithoutACompetenceWindowTheAdditionalTextWindowIsCentred)
{
    // No callback is registered here, so despite the flag there is no top edge to stand above, and
    // the window falls back to the centre.
    FuebZusatz = true;
    Preview1* w = Preview1::instance();
    EXPECT_TRUE(mittig(w)) << w->x() << "," << w->y();
    EXPECT_FALSE(w->Label2()->isHidden());
}

// Without an exit button or a menu bar the text window closes by keys, from
// its text as well: Esc and Ctrl+W close it as its close box does, so a
// window that keeps it open on closing (the competence window asking about
// its additional text) keeps it open on the keys too.
TEST_F(Preview1Test, EscAndCtrlWCloseItAsItsCloseBoxDoes)
{
    // Refuses the closing of the window it is installed on. It is declared outside the loops, so
    // it outlives each of those windows.
    struct Behalten : QObject {
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() != QEvent::Close)
                return false;
            // A close event starts out accepted; returning true alone would keep it from the
            // window but still let close() go through.
            e->ignore();
            return true;
        }
    } behalten;
    for (const auto& [name, taste, mods] :
         {std::tuple{"Esc", Qt::Key_Escape, Qt::KeyboardModifiers()},
          std::tuple{"Ctrl+W", Qt::Key_W, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        for (const bool gehalten : {true, false}) {
            SCOPED_TRACE(std::string(name) + (gehalten ? " kept open" : ""));
            DateiverwaltungUa::textfenster1("Info Fehlzeitenimport", "Die Dateien heißen \"Vers Name\".", 700, 450,
                                            false);
            // A QPointer turns null when the window is deleted, so the checks after settle() can
            // tell closed from kept without touching a dead object.
            QPointer<Preview1> w = Preview1::existing();
            ASSERT_TRUE(w);
            if (gehalten)
                w->installEventFilter(&behalten);
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            w->TextArea1()->setFocus();
            QTest::keyClick(w->TextArea1(), taste, mods);
            settle();
            EXPECT_EQ(bool(w), gehalten);
            EXPECT_EQ(windowisopen, gehalten);
            if (w) {
                EXPECT_EQ(w->TextArea1()->toPlainText(), "Die Dateien heißen \"Vers Name\".");
                // The filter has to go first, or this close() would be refused too and the window
                // would stay for the next pass.
                w->removeEventFilter(&behalten);
                w->close();
                settle();
            }
            if (QWidget* f = QApplication::focusWidget())
                QTest::keyClick(f, Qt::Key_Control); // let go: QTest counts it held
        }
    }
}

#include "support/Fixtures.h"

#include "ui/Textersatz.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {
using TextersatzTest = KalvTest;

template <typename Feld> void pruefeRueckgaengig()
{
    Feld feld;
    feld.setPlainText("Sehr gut mitgearbeitet.");
    ui::Textersatz::leere(&feld);
    EXPECT_TRUE(feld.toPlainText().isEmpty());
    feld.undo();
    EXPECT_EQ(feld.toPlainText(), "Sehr gut mitgearbeitet.");

    ui::Textersatz::ersetze(&feld, "Neuer Text\nzweite Zeile");
    EXPECT_EQ(feld.toPlainText(), "Neuer Text\nzweite Zeile");
    feld.undo();
    EXPECT_EQ(feld.toPlainText(), "Sehr gut mitgearbeitet.");
    feld.redo();
    EXPECT_EQ(feld.toPlainText(), "Neuer Text\nzweite Zeile");
}
} // namespace

TEST_F(TextersatzTest, EmptyingAndReplacingAreOneUndoStep)
{
    pruefeRueckgaengig<QTextEdit>();
    pruefeRueckgaengig<QPlainTextEdit>();
}

TEST_F(TextersatzTest, TheSameTextLeavesTheHistoryAlone)
{
    QTextEdit feld;
    feld.setPlainText("A");
    feld.textCursor().insertText("B");
    ui::Textersatz::ersetze(&feld, feld.toPlainText());
    feld.undo();
    EXPECT_EQ(feld.toPlainText(), "A");
}

// Another view of the same text is a step of its own: undo takes it back
// and sets the switch as it stood then, without its handler; redo does both
// again. Changed back at once, the view takes its step back: the edit before
// it is the next undo takes back.
TEST_F(TextersatzTest, AnotherViewIsAStepTheSwitchFollowsAndBackCostsNone)
{
    QTextEdit feld;
    QCheckBox schalter;
    int handler = 0;
    QObject::connect(&schalter, &QCheckBox::toggled, [&] { ++handler; });
    feld.setPlainText("eins\nzwei");
    const auto zeige = [&](bool an, const QString& text) {
        const QSignalBlocker still(schalter); // as the box's handler runs: it is ticked already
        schalter.setChecked(an);
        ui::Textersatz::zeigeAnders(&feld, text, &schalter);
    };
    zeige(true, "eins¶\nzwei");
    feld.undo();
    EXPECT_EQ(feld.toPlainText(), "eins\nzwei");
    EXPECT_FALSE(schalter.isChecked());
    feld.redo();
    EXPECT_EQ(feld.toPlainText(), "eins¶\nzwei");
    EXPECT_TRUE(schalter.isChecked());
    zeige(false, "eins\nzwei");
    EXPECT_FALSE(feld.document()->isUndoAvailable());

    // Typed, the marks on and off: the next undo takes the typing back.
    feld.moveCursor(QTextCursor::Start);
    QTest::keyClicks(&feld, "null ");
    zeige(true, "null eins¶\nzwei");
    zeige(false, "null eins\nzwei");
    EXPECT_FALSE(schalter.isChecked());
    feld.undo();
    EXPECT_EQ(feld.toPlainText(), "eins\nzwei");
    EXPECT_FALSE(feld.document()->isUndoAvailable());
    EXPECT_EQ(handler, 0);
}

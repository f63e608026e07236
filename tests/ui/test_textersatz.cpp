#include "support/Fixtures.h"

#include "ui/Textersatz.h"

#include <QPlainTextEdit>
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

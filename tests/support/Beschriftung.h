#pragma once
#include <QStringList>
#include <gtest/gtest.h>

class QWidget;

// Captions as a teacher sees them, checked through font metrics: every visible
// label, button and check box of a window shows its whole text inside its own
// rectangle, and no caption's text runs under or across another control.
// Returns one line per caption that does not, empty when all fit.
QStringList abgeschnitteneBeschriftungen(QWidget* fenster);

// For EXPECT_TRUE: fails with the list above.
::testing::AssertionResult beschriftungenGanz(QWidget* fenster);

// For EXPECT_TRUE: the window has the shared menu bar and shows every menu
// title on it, none behind the overflow arrow. Shows a hidden window a moment to lay it out.
::testing::AssertionResult menueTitelSichtbar(QWidget* fenster);

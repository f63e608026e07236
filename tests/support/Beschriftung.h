#pragma once
#include <QStringList>
#include <gtest/gtest.h>

class ListBoxHeader;
class QComboBox;
class QTreeView;
class QWidget;

// Captions as a teacher sees them, checked through font metrics: every visible
// label, button and check box of a window, and the chosen entry of every combo
// box that cannot be typed in, shows its whole text inside its own rectangle, and no caption's text runs under or
// across another control. Returns one line per caption that does not, empty when all fit.
QStringList abgeschnitteneBeschriftungen(QWidget* fenster);

// For EXPECT_TRUE: fails with the list above.
::testing::AssertionResult beschriftungenGanz(QWidget* fenster);

// For EXPECT_TRUE: the window has the shared menu bar and shows every menu
// title on it, none behind the overflow arrow. Shows a hidden window a moment to lay it out.
::testing::AssertionResult menueTitelSichtbar(QWidget* fenster);

// For EXPECT_TRUE: every heading of the strip fits its column with a few
// pixels to spare on each side, over the list's viewport (not its scroll bar).
::testing::AssertionResult kopfleisteGanz(const ListBoxHeader* leiste);

// For EXPECT_TRUE: the combo box's open list shows every entry whole (it is
// opened and closed again; never modal).
::testing::AssertionResult ausklappListeGanz(QComboBox* box);

// For EXPECT_TRUE: in the given columns of the list every heading and every
// top-level row's text fits its column with the item margins; a column whose
// texts may be shortened at their end is simply not named.
::testing::AssertionResult spaltenGanz(QTreeView* liste, const QList<int>& spalten);

#pragma once
#include <gtest/gtest.h>

class QWidget;

// For EXPECT_TRUE: dragged as small as it goes, the area (a window's content,
// or the window itself) keeps every two of its controls that lie apart at its
// present size apart, and none of them leaves it (hidden controls are not
// counted). The size is restored.
::testing::AssertionResult kleinstgroesseHaeltAbstand(QWidget* flaeche);

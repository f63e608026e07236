#pragma once
#include <gtest/gtest.h>

class QWidget;

// For EXPECT_TRUE: the area (a window's content, or the window itself) taken
// through the sizes a teacher gives its window, from its present size (the
// one it opened at): as small as it goes, halfway there, 19 and 40 pixels
// wider, higher and both, and maximised on a 1366 x 768 and a 1280 x 800
// screen. At each, every two of its controls that lie apart now stay apart,
// none leaves the area or shrinks to nothing, and a caption keeps to the
// (not much larger) control beside it. Hidden controls are not counted; the
// size is restored.
::testing::AssertionResult haeltBeiJederGroesse(QWidget* flaeche);

#include "support/Fixtures.h"
#include "support/ZweiterLauf.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs with a QApplication on the offscreen platform and
// with scripted dialogs, so no test can block on a real dialog. The tests of
// the window order run on the X display with a window manager that
// scripts/fenstermanager starts for them.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("KALV_FENSTERMANAGER") == "1" ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    // Started by a test as another run of the program.
    if (const int ende = zweiterLaufAusfuehren(); ende >= 0)
        return ende;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TestEnvironment);
    return RUN_ALL_TESTS();
}

// Qt and the font libraries keep caches until exit; leaks are not what the
// sanitizer build is for.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

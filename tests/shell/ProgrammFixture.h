#pragma once
// The program as after the login, for tests that work its windows: the demo
// grid, the program's resources, a class database with its working folders
// and the menus bound to the windows.
#include "support/ClassFixture.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"

#include "printing/Druck.h"
#include "shared/ProgramFolder.h"
#include "shell/App.h"
#include "shell/Arbeitsfenster.h"

#include <memory>

class ProgrammTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(demoRasterEinrichten());
        ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath()));
        ASSERT_TRUE(useClassDb(tmp.path()));
        arbeitsordnerEinrichten(tmp.path());
        app = std::make_unique<App>();
        app->_ApplicationAddMenuHandlers();
        bindeArbeitsfenster();
    }
    void TearDown() override
    {
        schliesseAlleFenster();
        Druck::p.clear();
        app.reset();
        KalvTest::TearDown();
    }
    std::unique_ptr<App> app;
};

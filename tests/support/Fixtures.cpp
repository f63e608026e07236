#include "support/Fixtures.h"

#include "shared/Clock.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DruckState.h"
#include "shared/MenuTexts.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"

#include <QDir>

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

void resetAllState()
{
    globalsModule::reset();
    DateiverwaltungUa::reset();
    Druck::resetSettings();
    MenuTexts::reset();
    Clock::set({});
}

void TestEnvironment::SetUp()
{
    resetAllState();
}

void KalvTest::SetUp()
{
    ASSERT_TRUE(tmp.isValid());
    resetAllState();
    QDir(tmp.path()).mkpath(QStringLiteral("Programm"));
    ProgramFolder::setPath(tempPath(QStringLiteral("Programm")));
}

void KalvTest::TearDown()
{
    resetAllState();
    ProgramFolder::setPath({});
}

QString KalvTest::tempPath(const QString& name) const
{
    return QDir(tmp.path()).absoluteFilePath(name);
}

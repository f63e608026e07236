#include "support/Fixtures.h"

#include "controls/Bildschirm.h"
#include "richtext/Rechtschreibung.h"
#include "shared/Clock.h"
#include "shared/Database.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DruckState.h"
#include "shared/MenuTexts.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <filesystem>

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
    richtext::Rechtschreibung::instanz().setzeOrdner();
    // A large desktop (the offscreen screen has 800 x 600): windows keep their
    // layout sizes unless a test gives a smaller screen.
    Bildschirm::setVerfuegbar(QRect(0, 0, 1920, 1200));
    // The wait for another program's lock, which tests shorten.
    Database::setBusyTimeout(3000);
}

void TestEnvironment::SetUp()
{
    resetAllState();
}

void KalvTest::SetUp()
{
    ASSERT_TRUE(tmp.isValid());
    resetAllState();
    // A chord QTest sent (Ctrl+V, a Ctrl+click) leaves its modifier counted
    // as held, since the release of Ctrl carries Ctrl: a pupil chosen next
    // would be added to the selection. Every test starts with no key held.
    if (QGuiApplication::keyboardModifiers() != Qt::NoModifier) {
        QWidget losgelassen;
        QTest::keyClick(&losgelassen, Qt::Key_Shift);
    }
    QDir(tmp.path()).mkpath(QStringLiteral("Programm"));
    ProgramFolder::setPath(tempPath(QStringLiteral("Programm")));
}

KalvTest::~KalvTest()
{
    // By the bytes of the names, as the file system has them.
    std::error_code ec;
    std::filesystem::remove_all(QFile::encodeName(tmp.path()).toStdString(), ec);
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

void schliesseAlleFenster()
{
    QList<QPointer<QWidget>> offen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w))
            offen << w;
    for (const QPointer<QWidget>& w : offen)
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

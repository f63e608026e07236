// The order of the windows as the window manager keeps it, read from the
// window manager itself. These tests need an X display with a window manager:
// scripts/fenstermanager starts one (Xvfb and openbox) and runs them there
// (the ctest "shell_fensterstapel_fenstermanager", the only ctest that runs
// them); run offscreen by hand they are skipped.
#include "ProgrammFixture.h"
#include "support/ClassFixture.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"

#include "competence/Kompetenzen.h"
#include "shared/ProgramFolder.h"
#include "shell/App.h"
#include "shell/Arbeitsfenster.h"
#include "shell/MenuBar1.h"
#include "shell/Startfenster.h"
#include "ui/Preview1.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>

namespace {
// The window ids a property of the root window holds, as xprop prints them:
// "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400015, 0x400028".
QList<quint64> wurzel(const char* eigenschaft)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QLatin1String(eigenschaft)});
    if (!p.waitForFinished(5000))
        return {};
    const QString aus = QString::fromLocal8Bit(p.readAllStandardOutput());
    const qsizetype raute = aus.indexOf(QLatin1Char('#'));
    QList<quint64> ids;
    if (raute < 0)
        return ids;
    for (const QString& t : aus.mid(raute + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint64 id = t.trimmed().toULongLong(&ok, 0);
        if (ok)
            ids << id;
    }
    return ids;
}

bool mitFenstermanager()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && !wurzel("_NET_SUPPORTING_WM_CHECK").isEmpty();
}

// The window manager's stacking, bottom to top, as window titles.
QString stapel()
{
    QStringList titel;
    for (const quint64 id : wurzel("_NET_CLIENT_LIST_STACKING")) {
        QString t = QString::number(id, 16);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->testAttribute(Qt::WA_WState_Created) && w->internalWinId() == id)
                t = w->windowTitle();
        titel << t;
    }
    return titel.join(QStringLiteral(" < "));
}

// Whether the window manager stacks `oben` above `unten` and has `unten` active.
bool davorOhneTastatur(QWidget* oben, QWidget* unten)
{
    const QList<quint64> s = wurzel("_NET_CLIENT_LIST_STACKING");
    const qsizetype o = s.indexOf(oben->winId());
    const qsizetype u = s.indexOf(unten->winId());
    return o >= 0 && u >= 0 && o > u && wurzel("_NET_ACTIVE_WINDOW").value(0) == unten->winId();
}

// Whether the window manager stacks `oben` above `unten`, whichever is active.
bool darueber(QWidget* oben, QWidget* unten)
{
    const QList<quint64> s = wurzel("_NET_CLIENT_LIST_STACKING");
    const qsizetype o = s.indexOf(oben->winId());
    const qsizetype u = s.indexOf(unten->winId());
    return o >= 0 && u >= 0 && o > u;
}

class FensterstapelTest : public ProgrammTest {
protected:
    void SetUp() override
    {
        if (!mitFenstermanager()) {
            // Started for these tests, a missing window manager is a failure.
            if (qgetenv("KALV_FENSTERMANAGER") == "1")
                FAIL() << "kein Fenstermanager auf " << qgetenv("DISPLAY").constData();
            GTEST_SKIP() << "needs an X display with a window manager (scripts/fenstermanager)";
        }
        ProgrammTest::SetUp();
    }
    void TearDown() override
    {
        if (app) // skipped without a window manager: nothing was set up
            ProgrammTest::TearDown();
    }
};
} // namespace

// The grid opened again with the pupil it showed last: his additional text
// opens in front of it, as when he was chosen, and the grid keeps the keyboard.
TEST_F(FensterstapelTest, ZusatztextOpensInFrontOfTheReopenedGrid)
{
    Startfenster* start = Startfenster::get();
    start->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(start));
    const int mitText = KlassenDb::klassenSchueler().value(0); // a stored additional text
    for (int mal = 0; mal < 3; ++mal) {
        SCOPED_TRACE(mal == 0 ? "pupil chosen" : "grid reopened");
        // As the start window's button and the menu open it.
        MenuBar1::instance().run(QStringLiteral("DateienKompetenzen"));
        const QPointer<Kompetenzen> raster = Kompetenzen::existing();
        ASSERT_TRUE(raster);
        if (mal == 0) {
            // The teacher chooses him in the grid on screen.
            ASSERT_TRUE(QTest::qWaitForWindowActive(raster));
            QTreeWidget* l = raster->SchuelerList();
            for (int i = 0; i < l->topLevelItemCount(); ++i)
                if (l->topLevelItem(i)->text(0).toInt() == mitText)
                    l->setCurrentItem(l->topLevelItem(i));
        }
        const QPointer<Preview1> text = Preview1::existing();
        ASSERT_TRUE(text && text->isVisible());
        ASSERT_TRUE(text->windowTitle().startsWith(QStringLiteral("Zusatztext: ")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return davorOhneTastatur(text, raster); }, 5000)) << stapel().toStdString();
        // And it stays so once everything pending has come through.
        QTest::qWait(500);
        EXPECT_TRUE(davorOhneTastatur(text, raster)) << stapel().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), raster->SchuelerList());
        raster->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !raster && !text; }, 5000));
    }
}

// The grid minimised and restored: the additional text is in front of it
// again, also once the grid is the active window.
TEST_F(FensterstapelTest, ZusatztextStaysInFrontWhenTheGridIsMinimisedAndRestored)
{
    Startfenster* start = Startfenster::get();
    start->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(start));
    MenuBar1::instance().run(QStringLiteral("DateienKompetenzen"));
    const QPointer<Kompetenzen> raster = Kompetenzen::existing();
    ASSERT_TRUE(raster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(raster));
    QTreeWidget* l = raster->SchuelerList();
    const int mitText = KlassenDb::klassenSchueler().value(0); // a stored additional text
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(0).toInt() == mitText)
            l->setCurrentItem(l->topLevelItem(i));
    const QPointer<Preview1> text = Preview1::existing();
    ASSERT_TRUE(text && text->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return davorOhneTastatur(text, raster); }, 5000)) << stapel().toStdString();

    raster->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return raster->isMinimized(); }, 5000));
    QTest::qWait(500);
    raster->showNormal();
    raster->raise();
    raster->activateWindow();
    // Back on screen: the grid (or its text) is the active window again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const quint64 aktiv = wurzel("_NET_ACTIVE_WINDOW").value(0);
            return aktiv == raster->winId() || aktiv == text->winId();
        },
        5000));
    // And it stays so once everything pending has come through.
    QTest::qWait(2000);
    EXPECT_TRUE(text && text->isVisible());
    EXPECT_TRUE(darueber(text, raster)) << stapel().toStdString();
}

// The menu commands bound by item name, their enabling, and the quit order.
#include "Aufraeumen.h"
#include "LocalHttpServer.h"
#include "ShellFixture.h"
#include "support/Beschriftung.h"
#include "support/PdfLesen.h"

#include "controls/Calendar.h"
#include "shared/Clock.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DruckState.h"
#include "shared/PageSetupText.h"
#include "shared/globalsModule.h"
#include "shell/AboutWindow.h"
#include "shell/App.h"
#include "shell/Dokumente.h"
#include "shell/MenuBar1.h"
#include "shell/Passwort.h"
#include "shell/Pfaddaten.h"
#include "shell/Startfenster.h"
#include "shell/UpdateCheck.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

namespace {
// A work window with unsaved input: its close asks, and notes whether the
// class database was still open then.
class Arbeitsfenster : public QWidget {
public:
    // Static, because the window is created inside a bound factory and the test keeps no pointer
    // to it; the values must still be readable after the window has closed.
    static inline bool dbOffenBeimSchliessen = false;
    static inline int geschlossen = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Sampled before the question is put, so the flag tells whether the database was open at
        // the moment the close began, not after it.
        dbOffenBeimSchliessen = globalsModule::SekIDB.isOpen();
        ++geschlossen;
        // Going through Dialogs puts the question into the scripted log, where the quit test
        // compares its position with that of the backup offer. The answer is ignored and the close
        // is accepted either way.
        Dialogs::question(Question{QStringLiteral("Sollen die Eingaben gespeichert werden?"),
                                   QStringLiteral("(Ungesicherte Eingaben gehen verloren.)"),
                                   QStringLiteral("Speichern"), QStringLiteral("Nein")});
        e->accept();
    }
};

// Three copies chosen in the print dialog.
class DreiKopien : public ScriptedDialogs {
public:
    bool printDialog(QPrinter& printer) override
    {
        // The base call runs first, so nothing it does to the printer can reset the copy count.
        // Its answer is passed on unchanged.
        const bool ok = ScriptedDialogs::printDialog(printer);
        printer.setCopyCount(3);
        return ok;
    }
};
} // namespace

class MenuCommandTest : public KalvTest {
protected:
    std::unique_ptr<App> app;
    QList<QUrl> geoeffnet;

    void SetUp() override
    {
        KalvTest::SetUp();
        app = std::make_unique<App>();
        app->setExitHandler([] {});
        globalsModule::Klasse = QStringLiteral("7a");
        DateiverwaltungUa::PrefKlasse = QStringLiteral("7a");
        // Records the URL and reports success instead of starting a viewer. The lambda holds this,
        // so TearDown has to remove it before the fixture is destroyed.
        Dokumente::setOeffner([this](const QUrl& u) {
            geoeffnet << u;
            return true;
        });
    }
    // The hooks go first, since they refer to the fixture or to locals of a finished test. The
    // windows are then cleared while App still exists, and the base class comes last, mirroring
    // SetUp.
    void TearDown() override
    {
        Dokumente::setOeffner(nullptr);
        Calendar::setTestDriver(nullptr);
        alleFensterWeg();
        app.reset();
        KalvTest::TearDown();
    }
    // The index picks one element of a menu array such as FSize; the default of -1 is used for the
    // items that stand alone.
    QAction* item(const char* name, int index = -1) { return MenuBar1::instance().item(QLatin1String(name), index); }
};

TEST_F(MenuCommandTest, BindingEnablesTheCommandsAndLeavesMissingWindowsDisabled)
{
    // Checked before the handlers are bound, so that the enabled state found below is known to
    // come from the binding.
    EXPECT_FALSE(item("HilfeKalender")->isEnabled());
    app->_ApplicationAddMenuHandlers();
    for (const char* n : {"AppleAboutZorvik", "DruckPageSetup", "HilfeAnleitung", "Druckereinst", "PasswortAendern",
                          "HilfenachUpdatesuchen", "FileQuit", "BildschDruck", "BildschSpeichern", "Startfenst",
                          "UpdateSuche", "HilfeKalender", "Fenster", "Pfade", "Neues"})
        EXPECT_TRUE(item(n)->isEnabled()) << n;
    EXPECT_TRUE(item("FSize", 0)->isEnabled());
    EXPECT_TRUE(item("FontsFont", 0)->isEnabled());
    // No window is bound to these names at this point, so they stay disabled. Zeugnisbemerkungen
    // is among them and gets its window in the next step.
    for (const char* n : {"FileSchuelerdatei", "Zeugnisbemerkungen", "klassendat", "Fehlz", "Textbearb",
                          "DateienKompetenzen", "Datenimp", "Anmerkungenlehrer", "komp"})
        EXPECT_FALSE(item(n)->isEnabled()) << n;

    // A work window is bound in one line and then opens from its item.
    QPointer<QWidget> fenster;
    // The factory creates the window on the first call and hands back the same one later. QPointer
    // turns null when the window is deleted, so a further call would create a new one.
    App::bindeFenster(QStringLiteral("Zeugnisbemerkungen"), [&fenster] {
        if (!fenster)
            fenster = new QWidget;
        return fenster.data();
    });
    ASSERT_TRUE(item("Zeugnisbemerkungen")->isEnabled());
    item("Zeugnisbemerkungen")->trigger();
    ASSERT_TRUE(fenster);
    EXPECT_TRUE(fenster->isVisible());

    // The items that need class data follow schuleOk.
    globalsModule::schuleOk = false;
    // The enabling is worked out anew from the globals here; changing schuleOk alone is not relied
    // on. Pfade must stay enabled without class data.
    MenuBar1::instance().Event_EnableMenuItems();
    EXPECT_FALSE(item("Zeugnisbemerkungen")->isEnabled());
    EXPECT_FALSE(item("PasswortAendern")->isEnabled());
    EXPECT_TRUE(item("Pfade")->isEnabled());
    delete fenster.data();
}

// After each trigger the preference file of 7a is read back with no save step in between, so every
// command has to write the file itself.
TEST_F(MenuCommandTest, UpdateToggleFontAndSizeAreStoredAtOnce)
{
    app->_ApplicationAddMenuHandlers();
    // Starts from the "Nein" state: the first trigger gives "Ja", the second returns to "Nein".
    // Text, global and file line are compared each time, since the three must not drift apart.
    item("UpdateSuche")->trigger();
    EXPECT_EQ(item("UpdateSuche")->text(), QStringLiteral("Updatesuche: Ja"));
    EXPECT_TRUE(globalsModule::updatesuchen);
    EXPECT_TRUE(lesePref(QStringLiteral("7a")).contains(QStringLiteral("#Update ja\n")));
    item("UpdateSuche")->trigger();
    EXPECT_EQ(item("UpdateSuche")->text(), QStringLiteral("Updatesuche: Nein"));
    EXPECT_FALSE(globalsModule::updatesuchen);
    EXPECT_TRUE(lesePref(QStringLiteral("7a")).contains(QStringLiteral("#Update nein\n")));

    MenuBar1& bar = MenuBar1::instance();
    // Element 0 is already in the menu, so the six sizes get the indexes 1 to 6: "8" is element 1
    // and "14" is element 6, the one triggered next.
    for (const char* s : {"8", "9", "10", "11", "12", "14"})
        bar.addArrayElement(QStringLiteral("FSize"), QLatin1String(s));
    item("FSize", 6)->trigger();
    EXPECT_EQ(Druck::FontSize, 14);
    EXPECT_EQ(bar.itemText(QStringLiteral("Fontgroesse")), QStringLiteral("Größe 14"));
    EXPECT_TRUE(lesePref(QStringLiteral("7a")).contains(QStringLiteral("#Size 14\n")));

    // Element 0 exists here as well, so the added font is element 1.
    bar.addArrayElement(QStringLiteral("FontsFont"), QStringLiteral("DejaVu Serif"));
    item("FontsFont", 1)->trigger();
    EXPECT_EQ(Druck::FontName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(bar.itemText(QStringLiteral("SchriftFonts")), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(lesePref(QStringLiteral("7a")).contains(QStringLiteral("#Font DejaVu Serif\n")));
}

TEST_F(MenuCommandTest, PaperFormatAndPrinterSettingsRunTheSamePageSetup)
{
    app->_ApplicationAddMenuHandlers();
    // The layouts are used up in order: the first command gets A3 landscape, the second A4
    // portrait. Landscape adds ", quer" to the menu text, portrait adds nothing.
    dialogs.pageLayouts << QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(),
                                       QPageLayout::Point)
                        << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                       QPageLayout::Point);
    item("DruckPageSetup")->trigger();
    EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("DruckPageSetup")), QStringLiteral("DIN A3, quer"));
    // The text is read from DruckPageSetup although Druckereinst was triggered, which shows that
    // both commands end in the same setup. The two log entries mean one dialog for each trigger.
    item("Druckereinst")->trigger();
    EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("DruckPageSetup")), QStringLiteral("DIN A4"));
    EXPECT_EQ(dialogs.log.size(), 2);
    EXPECT_TRUE(lesePref(QStringLiteral("7a")).contains(QStringLiteral("#Seitenformat ")));
}

TEST_F(MenuCommandTest, UserManualOpensFromTheClassFolderOrIsReportedMissing)
{
    app->_ApplicationAddMenuHandlers();
    // The class folder is set but holds no manual yet, so the first trigger has to report it and
    // must not call the opener.
    globalsModule::OrdnKlasse = tempPath(QStringLiteral("Klasse 7a"));
    item("HilfeAnleitung")->trigger();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Die Bedienungsanleitung (AnlKalvestra.pdf) konnte nicht gefunden werden.")});
    EXPECT_TRUE(geoeffnet.isEmpty());

    const QString pdf = tempPath(QStringLiteral("Klasse 7a/Kalvestra/AnlKalvestra.pdf"));
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A header line is enough content, because the opener only records the URL and nothing reads
    // the PDF.
    f.write("%PDF-1.4\n");
    f.close();
    // Drops the message of the first half; otherwise the check for an empty log would fail on it.
    dialogs.log.clear();
    item("HilfeAnleitung")->trigger();
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(geoeffnet, QList<QUrl>{QUrl::fromLocalFile(pdf)});
}

TEST_F(MenuCommandTest, CalendarShowsTodaysMonthTitledKalender)
{
    app->_ApplicationAddMenuHandlers();
    QString titel, knopf;
    // The driver acts in place of the user and has to run within trigger(), because the captured
    // texts are compared right after it. They are copied out, so the calendar is not touched once
    // its exit button has been used.
    Calendar::setTestDriver([&](Calendar& c) {
        EXPECT_TRUE(beschriftungenGanz(&c));
        titel = c.windowTitle();
        knopf = c.BevelButton2->text();
        c.BevelButton2_Action();
    });
    item("HilfeKalender")->trigger();
    EXPECT_EQ(titel, QStringLiteral("Kalender"));
    EXPECT_EQ(knopf, QStringLiteral("Ausgang"));
}

TEST_F(MenuCommandTest, WindowPrintCloseAndTheAboutAndPathWindows)
{
    app->_ApplicationAddMenuHandlers();
    // Nothing open: printing and closing do nothing.
    item("BildschDruck")->trigger();
    item("Fenster")->trigger();
    EXPECT_TRUE(dialogs.log.isEmpty());

    item("AppleAboutZorvik")->trigger();
    ASSERT_TRUE(AboutWindow::isOpen());
    // Kept to show that a second trigger brings up the same window instead of creating another.
    AboutWindow* about = AboutWindow::get();
    item("AppleAboutZorvik")->trigger();
    EXPECT_EQ(AboutWindow::get(), about) << "no second window";
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(beschriftungenGanz(about));
    // Gives the print command a window to work on; with nothing open it did nothing above.
    about->activateWindow();

    // Three copies: three pages, each the stretched window picture.
    DreiKopien drei;
    drei.printOutputFile = tempPath(QStringLiteral("fenster.pdf"));
    // One layout and one printer answer are scripted. The first print uses both; the second finds
    // no layout left, which counts as a cancelled page setup.
    drei.pageLayouts << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(), QPageLayout::Point);
    drei.printAnswers << true;
    Dialogs::setService(&drei);
    item("BildschDruck")->trigger();
    // A cancelled page setup prints nothing and asks no printer.
    item("BildschDruck")->trigger();
    // The service was set to the address of a local object, so the fixture's own dialogs are put
    // back before drei goes out of scope.
    Dialogs::setService(&dialogs);
    EXPECT_EQ(PdfLesen::seiten(drei.printOutputFile), 3);
    EXPECT_EQ(drei.log.size(), 3) << "page setup, printer, page setup";

    item("Pfade")->trigger();
    ASSERT_TRUE(Pfaddaten::isOpen());
    EXPECT_TRUE(Pfaddaten::get()->isVisible());
    EXPECT_EQ(Pfaddaten::get()->windowTitle(), QStringLiteral("Wo ist was?"));
    Pfaddaten::get()->activateWindow();
    // activateWindow() only asks the window system, which may not respond in a test run. Setting
    // the active window in Qt directly makes sure the close command finds this one.
    QApplication::setActiveWindow(Pfaddaten::get());
    item("Fenster")->trigger();
    EXPECT_FALSE(Pfaddaten::isOpen());
}

// The quit: work windows are closed (and ask) while the class database is
// still open, then the backup is offered once.
class QuitTest : public AnmeldeTest {
protected:
    void TearDown() override
    {
        // Clears the address of the local test server, which no longer exists by now, so that it
        // does not carry over into the next test.
        UpdateServer::setAdresse({});
        alleFensterWeg();
        AnmeldeTest::TearDown();
    }
    // The test sets its own end handler first.
    void anmelden(App& app)
    {
        app.Event_Open();
        // Lets queued events run before the login window is expected. A failed assertion leaves
        // only this helper, so the callers check for the start window themselves.
        QCoreApplication::processEvents();
        ASSERT_TRUE(Passwort::isOpen());
        gibEin();
    }
};

TEST_F(QuitTest, WorkWindowsAskBeforeTheBackupOffer)
{
    {
        // The inner block destroys App before TearDown clears the remaining windows.
        App app;
        app.setExitHandler([&] { ++beendet; });
        anmelden(app);
        ASSERT_TRUE(Startfenster::isOpen());
        App::bindeFenster(QStringLiteral("Anmerkungenlehrer"), [] { return new Arbeitsfenster; });
        // The counter is static and would keep its value if the test were repeated in the same
        // process.
        Arbeitsfenster::geschlossen = 0;
        MenuBar1::instance().item(QStringLiteral("Anmerkungenlehrer"))->trigger();
        // Removes the dialogs of the login, so that the counts and positions below concern the
        // quit alone.
        dialogs.log.clear();
        MenuBar1::instance().item(QStringLiteral("FileQuit"))->trigger();
        QCoreApplication::processEvents();
        // A second close on top of the one from FileQuit: the end handler and the backup offer
        // must still have run only once.
        app.Event_Close();
        EXPECT_EQ(beendet, 1);
        EXPECT_EQ(Arbeitsfenster::geschlossen, 1);
        EXPECT_TRUE(Arbeitsfenster::dbOffenBeimSchliessen);
        const QStringList gefragt = dialogs.texts();
        const QString sicherung = QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?");
        EXPECT_EQ(gefragt.count(sicherung), 1);
        // indexOf gives -1 for a text that was not found, which would also be smaller. The check
        // that one work window closed, and so asked, makes this comparison meaningful.
        EXPECT_LT(gefragt.indexOf(QStringLiteral("Sollen die Eingaben gespeichert werden?")),
                  gefragt.indexOf(sicherung));
        EXPECT_FALSE(globalsModule::SekIDB.isOpen());
    }
}

TEST_F(QuitTest, StartUpWithUpdateCheckShowsTheStartWindowThroughTheAboutWindow)
{
    LocalHttpServer server;
    server.antworten[UpdateServer::kIndexPfad] = {200, "<version41>07.12.2016</version41>"};
    UpdateServer::setAdresse(server.adresse());
    const QString ordner = ProgramFolder::child(QStringLiteral("Pref-Ordner"));
    QDir().mkpath(ordner);
    QFile f(QDir(ordner).absoluteFilePath(QStringLiteral("Kalv7a.pref")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has to exist before the login reads it: the first line turns the update check on,
    // the second names the class database.
    f.write((QStringLiteral("#Update ja\n#DB ") + db + QLatin1Char('\n')).toUtf8());
    f.close();

    App app;
    app.setExitHandler([] {});
    anmelden(app);
    // Comparing the whole list also proves that the start-up sent exactly one request.
    EXPECT_EQ(server.angefragt, QList<QByteArray>{UpdateServer::kIndexPfad});
    EXPECT_FALSE(dialogs.asked(QStringLiteral("aktuelle Version")));
    // The about window must be closed again by the time the start window is up.
    EXPECT_FALSE(AboutWindow::isOpen());
    ASSERT_TRUE(Startfenster::isOpen());
    EXPECT_TRUE(Startfenster::get()->isVisible());
    EXPECT_FALSE(globalsModule::start);
    EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("UpdateSuche")), QStringLiteral("Updatesuche: Ja"));
}

// The main road under the offscreen platform: login, start window, quit with backup.
#include "ShellFixture.h"
#include "support/Beschriftung.h"
#include "support/DemoDateien.h"
#include "support/Stoerungen.h"
#include "support/Tabgang.h"

#include "absences/Fehlzeite.h"
#include "competence/Kompetenzen.h"
#include "remarks/Bemerkungen.h"
#include "richtext/Rechtschreibung.h"
#include "shared/Clock.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "shell/App.h"
#include "shell/MenuBar1.h"
#include "shell/Passwort.h"
#include "shell/Startfenster.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

// Each test makes its own App and calls starte() first; the login window does not exist before
// that.
class AppTest : public AnmeldeTest {
protected:
    void anmelden(const QString& passwort) { gibEin(passwort); }

    // Names of the backup copies beside the database from SetUp. A folder that was never made
    // gives an empty list too, so isEmpty() means "no copy" in both cases.
    QStringList kopien() const
    {
        return QDir(tempPath(QStringLiteral("Klasse 7a/Sicherungskopien"))).entryList(QDir::Files);
    }
};

// Goes through one whole session: login, start window, each work window opened and closed, another
// half-year, and the end with a backup. The steps build on each other, so the checks that a window
// is open are ASSERTs; the pointers after them would be null otherwise.
TEST_F(AppTest, LoginStartWindowQuitWithBackup)
{
    App app;
    starte(app);
    Passwort* w = Passwort::get();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isModal());
    // The same window class also serves for changing the password. At the login the parts for that
    // stay hidden; PasswordChangeWindowFromTheMenu expects them visible.
    EXPECT_FALSE(w->PushButton2->isVisible());
    EXPECT_FALSE(w->Pfad->isVisible());
    EXPECT_TRUE(w->Pfadneu->isVisible());
    EXPECT_TRUE(beschriftungenGanz(w));
    EXPECT_TRUE(menueTitelSichtbar(w));

    anmelden(QStringLiteral("Geheim1"));
    ASSERT_FALSE(Passwort::isOpen());
    ASSERT_TRUE(Startfenster::isOpen());
    // The settings are read at the login and again at the start; a file
    // without a page format asks for it once.
    EXPECT_EQ(dialogs.texts().count(
                  QStringLiteral("Bitte Seitenformat und Zeichensatz wählen\nund die Einstellungen sichern.")),
              1);
    Startfenster* s = Startfenster::get();
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Wählen Sie"));
    // One stage in three forms: the popup shows "7/1", stufe holds "071" (two digits for the year,
    // one for the half) and stu its first two digits, "07".
    EXPECT_EQ(s->KlasseStufe->currentText(), QStringLiteral("7/1"));
    EXPECT_EQ(globalsModule::stufe, QStringLiteral("071"));
    EXPECT_EQ(globalsModule::stu, QStringLiteral("07"));
    EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("FileMenu")), QStringLiteral("Klasse 7a/071"));
    EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("UpdateSuche")), QStringLiteral("Updatesuche: Nein"));
    EXPECT_EQ(FSize(3)->text(), QStringLiteral("10"));
    EXPECT_EQ(FSize(6)->text(), QStringLiteral("14"));
    EXPECT_TRUE(beschriftungenGanz(s));
    EXPECT_TRUE(menueTitelSichtbar(s));
    // Work windows open from their buttons; those not built yet cannot be opened.
    EXPECT_TRUE(s->BevelButton4->isEnabled());
    // A window can be opened by button or by menu, and both ways have to be enabled together.
    EXPECT_TRUE(MenuBar1::instance().item(QStringLiteral("Zeugnisbemerkungen"))->isEnabled());
    EXPECT_TRUE(s->BevelButton1->isEnabled());
    EXPECT_TRUE(MenuBar1::instance().item(QStringLiteral("Fehlz"))->isEnabled());
    // click() runs the button's handler before it returns, so the window can be checked on the
    // next line without processing events.
    s->BevelButton4->click();
    ASSERT_NE(Bemerkungen::get(), nullptr);
    EXPECT_TRUE(Bemerkungen::get()->isVisible());
    EXPECT_TRUE(menueTitelSichtbar(Bemerkungen::get()));
    Bemerkungen::get()->close();
    EXPECT_TRUE(s->BevelButton2->isEnabled());
    s->BevelButton2->click();
    ASSERT_NE(Kompetenzen::get(), nullptr);
    EXPECT_TRUE(Kompetenzen::get()->isVisible());
    EXPECT_TRUE(menueTitelSichtbar(Kompetenzen::get()));
    Kompetenzen::get()->close();
    s->BevelButton1->click();
    ASSERT_TRUE(Fehlzeite::isOpen());
    EXPECT_TRUE(Fehlzeite::get()->isVisible());
    EXPECT_TRUE(menueTitelSichtbar(Fehlzeite::get()));
    Fehlzeite::get()->close();
    EXPECT_TRUE(s->BevelButton3->isVisible());

    // Half-year switch from the popup.
    s->KlasseStufe->setCurrentIndex(0);
    // Entry 0 is the first half of year 6. The change has to reach both globals and the title of
    // the file menu, not just the popup.
    EXPECT_EQ(globalsModule::stufe, QStringLiteral("061"));
    EXPECT_EQ(globalsModule::stu, QStringLiteral("06"));
    EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("FileMenu")), QStringLiteral("Klasse 7a/061"));

    // Has to be queued before the click, because the question about the backup comes up while the
    // program is ending.
    dialogs.answer(QStringLiteral("Speichern"));
    QTest::mouseClick(s->ende1, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(beendet, 1);
    EXPECT_EQ(
        dialogs.texts().count(QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?")),
        1);
    // The name carries the time set in SetUp, with 16:56 written as 16.56. Comparing the whole
    // list also shows that only one copy was made.
    EXPECT_EQ(kopien(), QStringList{QStringLiteral("7a(05.10. 16.56).rbd")});
    // The database is closed at the end, after the copy has been made.
    EXPECT_FALSE(globalsModule::SekIDB.isOpen());
    EXPECT_FALSE(Startfenster::isOpen());
}

// Three things can end the program here: the menu item, the close events of the windows and the
// direct call of Event_Close. Together they may ask once and call the exit handler once.
TEST_F(AppTest, FileQuitAsksOnceAlthoughTheCloseEventsFollow)
{
    App app;
    starte(app);
    anmelden(QStringLiteral("Geheim1"));
    ASSERT_TRUE(Startfenster::isOpen());
    MenuBar1::instance().item(QStringLiteral("FileQuit"))->trigger();
    QCoreApplication::processEvents();
    // Called again after the program has already ended; neither count may rise.
    app.Event_Close();
    EXPECT_EQ(beendet, 1);
    EXPECT_EQ(
        dialogs.texts().count(QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?")),
        1);
    EXPECT_TRUE(kopien().isEmpty()) << "answered Ende";
}

// The program folder's disk is full: the settings file cannot be written at
// the login, which says so once and keeps the old file.
TEST_F(AppTest, FullDiskTellsTheSettingsFailureOncePerLogin)
{
    // Three outcomes: Nicht skips the test with the reason, Eltern leaves it at once, and only the
    // remaining role runs the checks on the small disk.
    const KleinesTmpfs t = kleinesTmpfs(256);
    if (t.rolle == KleinesTmpfs::Nicht)
        GTEST_SKIP() << t.grund.toStdString();
    if (t.rolle == KleinesTmpfs::Eltern)
        return;
    // The order matters. The program folder moves first, because schreibePref and lesePref look up
    // their path there; the settings file is written and read while there is still room, and only
    // then is the disk filled. The class database stays where SetUp made it, outside the full
    // disk.
    ProgramFolder::setPath(t.ordner + QStringLiteral("/Programm"));
    schreibePref(QStringLiteral("7a"), db);
    const QString vorher = lesePref(QStringLiteral("7a"));
    fuelle(t.ordner);
    App app;
    starte(app);
    anmelden(QStringLiteral("Geheim1"));
    ASSERT_TRUE(Startfenster::isOpen());
    // The headline names no write protection the disk does not have.
    const QString meldung = QStringLiteral("Die Programmeinstellungen können nicht gesichert werden.");
    // Counted, not just searched for: the settings are saved in more than one place, and the
    // message may still come only once per login.
    EXPECT_EQ(dialogs.texts().count(meldung), 1) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Schreibschutz"))) << qPrintable(dialogs.texts().join('\n'));
    const int i = int(dialogs.texts().indexOf(meldung));
    // indexOf gives -1 when the message is missing, which must not be used as an index into the
    // log.
    ASSERT_GE(i, 0);
    EXPECT_TRUE(dialogs.log[i].explanation.contains(QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.")));
    EXPECT_EQ(lesePref(QStringLiteral("7a")), vorher);
}

// A class's first start with an empty settings folder: the login makes the
// file, the end of the start fills in the defaults, asks for a page format and
// writes them, so the grid window finds its folder in the same run. The class
// name typed at the login names the one settings file, also when the class
// database names another class (7c saved as "Klasse 7b/7b.rbd"): the page
// format chosen goes there, and the next login asks nothing, the page format
// neither.
class ErsterStart : public AppTest, public ::testing::WithParamInterface<const char*> {};

// Runs the program twice on the same folders. The parameter is the class named inside the
// database; the class typed and the file name are 7b in both cases, so with "7c" the two disagree.
TEST_P(ErsterStart, FillsTheNewSettingsFile)
{
    const QString dbKlasse = QLatin1String(GetParam());
    const QString prefOrdner = ProgramFolder::child(QStringLiteral("Pref-Ordner"));
    // SetUp wrote this file for class 7a. It has to go, as the test counts the settings files from
    // an empty folder.
    QFile::remove(ProgramFolder::child(QStringLiteral("Pref-Ordner/Kalv7a.pref")));
    ASSERT_TRUE(QDir(prefOrdner).isEmpty());
    // The start writes the path of this folder into the settings, and the grid window opened later
    // needs it to be there.
    ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Kompetenzraster"),
                                       ProgramFolder::child(QStringLiteral("Kompetenzraster"))));
    KlassenDbOptions o;
    o.klasse = dbKlasse;
    o.passwort = QStringLiteral("Geheim1");
    const QString gemacht = klassenDb(tempPath(QStringLiteral("Klasse 7b")), o);
    ASSERT_FALSE(gemacht.isEmpty());
    const QString db7b = tempPath(QStringLiteral("Klasse 7b/7b.rbd"));
    // The writer chooses the file name itself. Renaming brings both parameters to "Klasse
    // 7b/7b.rbd", so that only the content differs.
    if (gemacht != db7b) {
        ASSERT_TRUE(QFile::rename(gemacht, db7b));
    }
    const QString seitenformat =
        QStringLiteral("Bitte Seitenformat und Zeichensatz wählen\nund die Einstellungen sichern.");
    // Reads the folder anew at each call, since it is compared at several points of the test.
    auto prefDateien = [&] { return QDir(prefOrdner).entryList({QStringLiteral("*.pref")}, QDir::Files); };

    // gibEin() types class 7a, so this login fills in the fields itself.
    auto anmelden7b = [&](App& app) {
        starte(app);
        Passwort* w = Passwort::get();
        w->Klass->setText(QStringLiteral("7b"));
        w->EditField1->setText(QStringLiteral("Geheim1"));
        QTest::mouseClick(w->PushButton1, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    {
        // The block ends the first App before the second one starts, as two runs of the program
        // would follow each other.
        App app;
        // Two answers, used in this order: the first agrees to a new settings file, the second
        // picks the database, whose path a new file cannot know yet.
        dialogs.answer(QStringLiteral("Neue Datei")).answer(db7b);
        anmelden7b(app);
        ASSERT_TRUE(Startfenster::isOpen());
        // The global takes the class from the database, so for "7c" it differs from the class
        // typed. The settings file below is still Kalv7b.pref.
        ASSERT_EQ(globalsModule::Klasse, dbKlasse);

        // Comparing the filtered list with one entry checks the wording and also that the question
        // came only once.
        EXPECT_EQ(dialogs.texts().filter(QStringLiteral("Soll eine neue Datei")),
                  QStringList{QStringLiteral(
                      "Soll eine neue Datei mit den Klasseneinstellungen (Kalv7b.pref) eingerichtet werden?")});
        EXPECT_EQ(dialogs.texts().count(seitenformat), 1) << qPrintable(dialogs.texts().join('\n'));
        // The plain title means that no format has been chosen yet; it changes once there is one.
        EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("DruckPageSetup")), QStringLiteral("Seitenformat"));
        EXPECT_EQ(prefDateien(), QStringList{QStringLiteral("Kalv7b.pref")});
        const QStringList zeilen = lesePref(QStringLiteral("7b")).split(QLatin1Char('\n'));
        auto programm = [](const char* ordner) { return ProgramFolder::child(QLatin1String(ordner)); };
        // Each entry has to be found as a complete line, but the order of the lines and further
        // lines are left open. The folder paths lie in the program folder, the database path is
        // absolute.
        for (const QString& z :
             {QStringLiteral("#Faecher Deu, Eng, Mat"), "#PfadBau " + programm("Bausteine"),
              "#PfadKomp " + programm("Kompetenzraster"), "#PfadVorlagen " + programm("Textvorlagen"),
              "#DB " + QFileInfo(db7b).absoluteFilePath(), QStringLiteral("#Font Arial"), QStringLiteral("#Size 10")})
            EXPECT_TRUE(zeilen.contains(z)) << qPrintable(z) << "\n" << qPrintable(zeilen.join('\n'));
        EXPECT_TRUE(QFileInfo(programm("Textvorlagen")).isDir());

        Startfenster::get()->BevelButton2->click();
        ASSERT_NE(Kompetenzen::get(), nullptr);
        EXPECT_TRUE(Kompetenzen::get()->isVisible());
        EXPECT_FALSE(dialogs.asked(QStringLiteral("Der Ordner 'Kompetenzraster' fehlt")))
            << qPrintable(dialogs.texts().join('\n'));
        Kompetenzen::get()->close();

        // The page format chosen goes into the class's one settings file.
        dialogs.pageLayouts << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
        // The page setup takes the layout queued above instead of showing a dialog; A4 in
        // landscape reads "DIN A4, quer" in the menu.
        MenuBar1::instance().item(QStringLiteral("DruckPageSetup"))->trigger();
        EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("DruckPageSetup")), QStringLiteral("DIN A4, quer"));
        EXPECT_TRUE(lesePref(QStringLiteral("7b")).contains(QStringLiteral("#Seitenformat ")));
        // Answers the backup question that beenden() asks, so this run ends without a copy.
        dialogs.answer(QStringLiteral("Ende"));
        app.beenden();
    }
    EXPECT_EQ(prefDateien(), QStringList{QStringLiteral("Kalv7b.pref")});

    // The next login asks nothing, and still one settings file is there.
    globalsModule::reset();
    // The log would still hold the questions of the first run and fail the checks below. The
    // globals are static and outlive the first App, which is why they are reset as well.
    dialogs.log.clear();
    // No answers are queued for this login: everything it needs has to come from the settings
    // file.
    App app;
    anmelden7b(app);
    ASSERT_TRUE(Startfenster::isOpen());
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Soll eine neue Datei"))) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Wählen Sie"))) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(dialogs.asked(seitenformat)) << qPrintable(dialogs.texts().join('\n'));
    // The format chosen in the first run is read back from the file, as the globals were cleared
    // in between.
    EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("DruckPageSetup")), QStringLiteral("DIN A4, quer"));
    EXPECT_EQ(prefDateien(), QStringList{QStringLiteral("Kalv7b.pref")});
}

// "7b" is the plain case, "7c" the one where typed class and database differ. The prefix gives
// test names such as Datenbank_7c.
INSTANTIATE_TEST_SUITE_P(Klassen, ErsterStart, ::testing::Values("7b", "7c"),
                         [](const auto& info) { return std::string("Datenbank_") + info.param; });

// The spell checker loads while the login window takes the teacher's typing;
// a damaged personal word list is named once the start window is there.
TEST_F(AppTest, DamagedWordListIsNamedAfterTheLogin)
{
    // The damaged list has to be in place before the program starts, because loading begins while
    // the login window is open.
    QFile liste(richtext::Rechtschreibung::wortlistenPfad());
    ASSERT_TRUE(liste.open(QIODevice::WriteOnly));
    // The length is given because the text contains a zero byte, at which it would otherwise end:
    // 9 letters, the line break and 3 control bytes make 13.
    liste.write(QByteArray("Kalvestra\n\x00\x01\x02", 13));
    liste.close();
    App app;
    starte(app);
    richtext::Rechtschreibung& rs = richtext::Rechtschreibung::instanz();
    // Waits until loading is over. Without this the check below could pass simply because the
    // damage had not been noticed yet.
    rs.warten();
    if (rs.stand() != richtext::Rechtschreibung::Stand::Bereit)
        GTEST_SKIP() << "no German dictionary";
    const QString meldung = QStringLiteral("Die eigene Wortliste \"EigeneWoerter.txt\" ist beschädigt.");
    // By now the damage is known, but the message is held back until the start window is open.
    EXPECT_FALSE(dialogs.asked(meldung)) << "not over the login window";
    anmelden(QStringLiteral("Geheim1"));
    ASSERT_TRUE(Startfenster::isOpen());
    EXPECT_TRUE(Startfenster::get()->isVisible());
    EXPECT_EQ(dialogs.texts().count(meldung), 1);
}

// A wrong password is reported and leaves the login window open for another try. Closing it then
// ends the program once, and without a login there is no question about a backup.
TEST_F(AppTest, ClosedLoginEndsWithoutBackupQuestion)
{
    App app;
    starte(app);
    anmelden(QStringLiteral("falsch"));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Passwort nicht korrekt!")));
    ASSERT_TRUE(Passwort::isOpen());
    Passwort::get()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(beendet, 1);
    EXPECT_FALSE(Startfenster::isOpen());
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Sicherungskopie")));
    EXPECT_TRUE(kopien().isEmpty());
}

// The change window is the login window in another form: not modal, without the start button and
// with the fields for the new password. Closing it must not count as leaving the login, so beendet
// stays 0.
TEST_F(AppTest, PasswordChangeWindowFromTheMenu)
{
    App app;
    starte(app);
    anmelden(QStringLiteral("Geheim1"));
    ASSERT_TRUE(Startfenster::isOpen());
    MenuBar1::instance().item(QStringLiteral("PasswortAendern"))->trigger();
    ASSERT_TRUE(Passwort::isOpen());
    Passwort* w = Passwort::get();
    EXPECT_FALSE(w->isModal());
    EXPECT_FALSE(w->PushButton1->isVisible());
    // The widgets are of different classes, so the list has to name QWidget* as its type; it could
    // not be deduced from the braces.
    for (QWidget* c : std::initializer_list<QWidget*>{w->StaticText4, w->p[0], w->p[1], w->t[0], w->t[1], w->t[2],
                                                      w->Pfad, w->PushButton2})
        EXPECT_TRUE(c->isVisible()) << qPrintable(c->objectName());
    EXPECT_EQ(w->Pfad->toPlainText(), QFileInfo(db).absoluteFilePath());
    // The old password has to be entered again, although the teacher is already logged in.
    w->Klass->setText(QStringLiteral("7a"));
    w->EditField1->setText(QStringLiteral("Geheim1"));
    w->p[0]->setText(QStringLiteral("Winter25"));
    w->p[1]->setText(QStringLiteral("Winter25"));
    QTest::mouseClick(w->PushButton2, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Passwort::isOpen());
    EXPECT_EQ(beendet, 0) << "closing the change window leaves the program running";
    EXPECT_TRUE(Startfenster::isOpen());
    // The global holds the digest of the new password, not its text, and takes the new value
    // without another login.
    EXPECT_EQ(globalsModule::password, ClassDatabase::passwordDigest(QStringLiteral("Winter25")));
}

TEST_F(AppTest, LoginWindowFieldsAndKeys)
{
    App app;
    starte(app);
    Passwort* w = Passwort::get();
    // The line edit cuts off whatever goes beyond 12 characters; the longest password used in this
    // file has 9.
    EXPECT_EQ(w->EditField1->maxLength(), 12);
    EXPECT_EQ(w->p[0]->maxLength(), 12);
    EXPECT_EQ(w->EditField1->echoMode(), QLineEdit::Password);
    // hasFocus() is true only in the active window, so the window is activated before the keys are
    // tried.
    w->activateWindow();
    w->Klass->setFocus();
    QTest::keyClick(w->Klass, Qt::Key_Down);
    EXPECT_TRUE(w->EditField1->hasFocus());
    w->Klass->setText(QStringLiteral("7a"));
    w->EditField1->setText(QStringLiteral("Geheim1"));
    QTest::keyClick(w->EditField1, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Startfenster::isOpen()) << "Return presses Start";
}

// At the first login, by keys: the initial password asks for a new one, and
// what is typed next goes into "neues Passwort", then into the field below.
TEST_F(AppTest, FirstLoginTypesTheNewPasswordWhereItIsAsked)
{
    // Default options set no password, which makes this a first login. The settings file from
    // SetUp still names the old database and has to be written again.
    db = klassenDb(tempPath(QStringLiteral("Erste Anmeldung")), {});
    ASSERT_FALSE(db.isEmpty());
    schreibePref(QStringLiteral("7a"), db);
    App app;
    starte(app);
    Passwort* w = Passwort::get();
    QApplication::setActiveWindow(w);
    // tippe() and taste() name no target; the keys go to the field that has the focus. That needs
    // a window which is really active, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->Klass->setFocus();
    tippe(QStringLiteral("7a"));
    taste(Qt::Key_Down);
    tippe(QStringLiteral("kalvestra"));
    taste(Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialogs.asked(QStringLiteral("Bitte ein neues Passwort festlegen")));
    // The request has made the new fields visible and moved the focus there; the test types on
    // without setting it.
    ASSERT_TRUE(w->p[0]->isVisible());
    tippe(QStringLiteral("Sommer24"));
    taste(Qt::Key_Tab);
    tippe(QStringLiteral("Sommer24"));
    EXPECT_EQ(w->p[0]->text(), QStringLiteral("Sommer24"));
    EXPECT_EQ(w->p[1]->text(), QStringLiteral("Sommer24"));
    // The first password field is unchanged, so none of the new typing landed there.
    EXPECT_EQ(w->EditField1->text(), QStringLiteral("kalvestra"));
    // Enter in "Bestätigung" saves the new password, as the button beside it
    // does; "Start" would only repeat the request.
    dialogs.log.clear();
    // The log was emptied just before, as it still held the request from the first Return, which
    // would fail the next check.
    taste(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Bitte ein neues Passwort festlegen")))
        << qPrintable(dialogs.texts().join('|'));
    EXPECT_EQ(globalsModule::password, ClassDatabase::passwordDigest(QStringLiteral("Sommer24")));
    EXPECT_FALSE(Passwort::isOpen());
    EXPECT_TRUE(Startfenster::isOpen());
}

// Enter in "neues Passwort" goes on to "Bestätigung" and stores nothing yet.
TEST_F(AppTest, EnterInTheNewPasswordGoesOnToItsConfirmation)
{
    db = klassenDb(tempPath(QStringLiteral("Erste Anmeldung")), {});
    ASSERT_FALSE(db.isEmpty());
    schreibePref(QStringLiteral("7a"), db);
    App app;
    starte(app);
    Passwort* w = Passwort::get();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->Klass->setFocus();
    tippe(QStringLiteral("7a"));
    taste(Qt::Key_Down);
    tippe(QStringLiteral("kalvestra"));
    taste(Qt::Key_Return);
    QCoreApplication::processEvents();
    // The focus is set by the request itself; if it were elsewhere, the typing below would test
    // the wrong field.
    ASSERT_TRUE(w->p[0]->hasFocus());
    tippe(QStringLiteral("Sommer24"));
    dialogs.log.clear();
    // Enter on the number pad is a key of its own in Qt, Key_Enter beside Key_Return, so it is
    // tried here too.
    taste(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(w->p[1]->hasFocus());
    EXPECT_TRUE(dialogs.log.isEmpty()) << qPrintable(dialogs.texts().join('|'));
    EXPECT_TRUE(Passwort::isOpen());
    // Differs from the first entry in the last digit on purpose: the second Enter tries to save,
    // the mismatch is reported and the window stays open.
    tippe(QStringLiteral("Sommer25"));
    taste(Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Passwörter stimmen nicht überein.")));
    EXPECT_TRUE(Passwort::isOpen());
}

// Closing the start window by its frame takes the same way out as the menu: one call of the exit
// handler, with the backup question before it.
TEST_F(AppTest, ClosingTheLastWindowEndsWithTheBackupOffer)
{
    App app;
    starte(app);
    anmelden(QStringLiteral("Geheim1"));
    ASSERT_TRUE(Startfenster::isOpen());
    Startfenster::get()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(beendet, 1);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?")));
}

// The backup question depends on a finished login, not on an open database. After a wrong password
// the database is open, yet quitting asks nothing, and the items that need a login stay disabled.
TEST_F(AppTest, DuringLoginTheMenuOnlyEnds)
{
    App app;
    starte(app);
    anmelden(QStringLiteral("falsch")); // the database is open now, the login not done
    EXPECT_FALSE(MenuBar1::instance().item(QStringLiteral("Startfenst"))->isEnabled());
    EXPECT_FALSE(MenuBar1::instance().item(QStringLiteral("PasswortAendern"))->isEnabled());
    MenuBar1::instance().item(QStringLiteral("FileQuit"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(beendet, 1);
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Sicherungskopie")));
    EXPECT_FALSE(Startfenster::isOpen());
}

// Message windows are titled "Kalvestra", and Qt's own dialogs speak German with
// German dates.
TEST(Anwendung, GermanTitleCatalogueAndDates)
{
    // The cast gives null if the test program runs with a plain QCoreApplication, which has no
    // widgets to translate.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_TRUE(app);
    QTranslator katalog;
    ASSERT_TRUE(Anwendung::deutschEinrichten(*app, katalog)) << "qt6-translations-l10n missing";
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Kalvestra");
    // These texts come from Qt's own catalogue, each looked up under the context Qt uses for it,
    // so they show that the catalogue is really loaded.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Suchen in:");
    EXPECT_EQ(QLocale().monthName(3), "März");
    // Taken out again so that later tests in the same process do not get German texts from it.
    QCoreApplication::removeTranslator(&katalog);

    // LC_ALL overrides every other LC_ variable, so LC_TIME takes effect only once LC_ALL is
    // unset. The test sets it first to have something to remove.
    const QByteArray alt = qgetenv("LC_ALL");
    qputenv("LC_ALL", "en_US.UTF-8");
    Anwendung::deutscheUmgebung();
    EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL"));
    EXPECT_EQ(qgetenv("LC_TIME"), "de_DE.UTF-8");
    // A null value means that the variable was not set before; it is unset by now, so there is
    // nothing to put back.
    if (!alt.isNull())
        qputenv("LC_ALL", alt);
}

#pragma once
#include <QApplication>
#include <QObject>
#include <QPageLayout>
#include <QString>
#include <QTranslator>

#include <functional>

// The application object: the road from the login to the start window, the
// quit path with its backup offer, and the public methods other windows call.
// One instance per run, reached through App::instance().
class App : public QObject {
    Q_OBJECT
public:
    App();
    ~App() override;
    static App* instance();

    // The open event: shows the login window (modal, without blocking) and goes
    // on with the class's set-up once it has closed.
    void Event_Open();
    // Quit request, once every window has let the program end: the backup
    // offer when a class database is set.
    bool Event_CancelClose();
    void Event_Close();
    // An exception no handler caught: reported, and the program goes on.
    bool Event_UnhandledException(const QString& className);

    static void DisplayDatabaseError(int code, const QString& message);
    // The page-setup dialog, the stored format and the page-format menu text.
    void PageSetup2();

    // Binds the menu commands by item name (after the class's set-up).
    void _ApplicationAddMenuHandlers();
    // Binds a work window's getter to an item name: the command shows the window
    // modelessly. One line per window, e.g.
    //   App::bindeFenster(QStringLiteral("DateienKompetenzen"), [] { return Kompetenzen::get(); });
    static void bindeFenster(const QString& itemName, std::function<QWidget*()> getter);

    bool _FileQuit_Action();
    bool _Startfenst_Action();
    bool _PasswortAendern_Action();
    bool _AppleAboutZorvik_Action();
    bool _DruckPageSetup_Action();
    bool _Druckereinst_Action();
    bool _FontsFont_Action(int index);
    bool _FSize_Action(int index);
    bool _HilfeAnleitung_Action();
    bool _HilfenachUpdatesuchen_Action();
    bool _Neues_Action();
    bool _HilfeKalender_Action();
    bool _BildschDruck_Action();
    bool _BildschSpeichern_Action();
    bool _Fenster_Action();
    bool _Updatesuche_Action();
    bool _Pfade_Action();

    // Ends the program: every window with input not saved is asked first,
    // while the class database is still open; an answer that goes back (or a
    // save that failed) cancels the whole end, and no window is closed. Then
    // the windows are closed, the backup offer comes (once), and the event
    // loop is left. A cancelled end can be asked for again.
    void beenden();
    bool beendet() const { return m_beendet; }
    // The class could be set up with a grade from 5 to 10.
    bool klasseBereit() const { return m_klasseBereit; }
    // Tests replace the final step (leaving the event loop).
    void setExitHandler(std::function<void()> f) { m_exitHandler = std::move(f); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The login window closed and the set-up ran (or the program is ending).
    void gestartet();

private:
    void nachAnmeldung();
    void menuesFuellen();
    void letztesFensterPruefen();
    // Closes every window once all have let the program end; false when one
    // stays open after all: the program runs on.
    bool fensterSchliessen();

    bool m_beendet = false;
    bool m_imBeenden = false; // the windows are being asked and closed
    bool m_klasseBereit = false;
    bool m_laeuft = false; // the start window has been shown
    std::function<void()> m_exitHandler;
};

// The process's application: delivers exceptions that reach the event loop to
// App::Event_UnhandledException instead of ending the program.
class Anwendung : public QApplication {
public:
    // Sets the display name "Kalvestra", the German locale and Qt's German
    // catalogue, so that every dialog built later speaks German.
    Anwendung(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Qt reads the system locale (the dates of its file dialog) from the
    // environment once: called before the application object is made.
    static void deutscheUmgebung();
    // Display name, German default locale and Qt's German catalogue (kept in
    // katalog); false when the catalogue is not installed.
    static bool deutschEinrichten(QApplication& app, QTranslator& katalog);

private:
    QTranslator m_qtKatalog;
};

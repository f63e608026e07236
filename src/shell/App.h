#pragma once
#include <QApplication>
#include <QObject>
#include <QPageLayout>
#include <QString>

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
    // Quit request: the backup offer when a class database is set; never cancels.
    bool Event_CancelClose();
    void Event_Close();
    // An exception no handler caught: reported, and the program goes on.
    bool Event_UnhandledException(const QString& className);

    static void DisplayDatabaseError(int code, const QString& message);
    // The page-setup dialog, the stored format and the page-format menu text.
    void PageSetup2();

    bool _FileQuit_Action();
    bool _Startfenst_Action();
    bool _PasswortAendern_Action();

    // Ends the program: quit events, windows closed, the event loop left.
    void beenden();
    bool beendet() const { return beendet_; }
    // The class could be set up with a grade from 5 to 10.
    bool klasseBereit() const { return klasseBereit_; }
    // Tests replace the final step (leaving the event loop).
    void setExitHandler(std::function<void()> f) { exitHandler_ = std::move(f); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The login window closed and the set-up ran (or the program is ending).
    void gestartet();

private:
    void nachAnmeldung();
    void menuesFuellen();
    void letztesFensterPruefen();

    bool beendet_ = false;
    bool klasseBereit_ = false;
    bool laeuft_ = false; // the start window has been shown
    std::function<void()> exitHandler_;
};

// The process's application: delivers exceptions that reach the event loop to
// App::Event_UnhandledException instead of ending the program.
class Anwendung : public QApplication {
public:
    Anwendung(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

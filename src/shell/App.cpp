#include "shell/App.h"

#include "shared/Backup.h"
#include "shared/Clock.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/DruckState.h"
#include "shared/MenuTexts.h"
#include "shared/PageSetupText.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "shell/Arbeitsfenster.h"
#include "shell/FileTypes.h"
#include "shell/KlassenEinrichtung.h"
#include "shell/MenuBar1.h"
#include "shell/Passwort.h"
#include "shell/Startfenster.h"

#include <QAction>
#include <QFontDatabase>
#include <QMenu>
#include <QPageSize>
#include <QPointer>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace {
QPointer<App>& single()
{
    static QPointer<App> a;
    return a;
}
} // namespace

App::App()
{
    single() = this;
    _InitFileTypes();
    MenuBar1::instance();
    MenuBar1& bar = MenuBar1::instance();
    // The other commands need the class's set-up; they are bound after it.
    bar.bind(QStringLiteral("FileQuit"), [this](int) { return _FileQuit_Action(); });
    exitHandler_ = [] { QCoreApplication::exit(0); };
    if (qApp) {
        // Quitting is ours: the backup offer comes before the loop ends.
        qApp->setQuitOnLastWindowClosed(false);
        qApp->installEventFilter(this);
        connect(qApp, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
    }
}

App::~App()
{
    if (single() == this)
        single() = nullptr;
    if (Startfenster::isOpen())
        delete Startfenster::get();
    if (Passwort::isOpen())
        delete Passwort::get();
    MenuBar1::release();
}

App* App::instance()
{
    return single();
}

void App::Event_Open()
{
    globalsModule::ok_ende = false;
    globalsModule::ok1 = false;
    Passwort* w = Passwort::get();
    w->fuerAnmeldung();
    connect(w, &Passwort::geschlossen, this, &App::nachAnmeldung, Qt::QueuedConnection);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->raise();
    w->activateWindow();
}

void App::nachAnmeldung()
{
    if (!globalsModule::ok1) {
        beenden();
        emit gestartet();
        return;
    }
    const QDate heute = Clock::today();
    if (!Einrichtung::datumsformatOk(heute))
        Dialogs::message(QStringLiteral("Das Datum in den Systemeinstellungen des Computers hat ein falsches Format. "
                                        "Bitte auf '11.12.2011' (Jahr 4-stellig) ändern."));
    MenuTexts::setText(QStringLiteral("UpdateSuche"), globalsModule::updatesuchen
                                                          ? QStringLiteral("Updatesuche: Ja")
                                                          : QStringLiteral("Updatesuche: Nein"));
    klasseBereit_ = Einrichtung::klasseEinrichten(heute);
    MenuBar1::instance().setArbeitGesperrt(!klasseBereit_);
    menuesFuellen();
    MenuBar1::instance().setItemText(QStringLiteral("FileMenu"), QStringLiteral("Klasse ") + globalsModule::Klasse +
                                                                     QLatin1Char('/') +
                                                                     QString::number(globalsModule::Hj));
    DateiverwaltungUa::loadPrefs();
    MenuBar1& bar = MenuBar1::instance();
    bar.bind(QStringLiteral("Startfenst"), [this](int) { return _Startfenst_Action(); });
    bar.bind(QStringLiteral("PasswortAendern"), [this](int) { return _PasswortAendern_Action(); });
    bindeArbeitsfenster(bar);
    // The update check is not part of this program yet: the start window comes directly.
    globalsModule::start = false;
    _Startfenst_Action();
    laeuft_ = true;
    emit gestartet();
}

void App::menuesFuellen()
{
    MenuBar1& bar = MenuBar1::instance();
    const QStringList fonts = QFontDatabase::families();
    if (!fonts.isEmpty() && bar.arrayCount(QStringLiteral("FontsFont")) == 1) {
        FontsFont(0)->setText(fonts.first());
        for (int i = 1; i < fonts.size(); ++i)
            bar.addArrayElement(QStringLiteral("FontsFont"), fonts[i]);
    }
    if (bar.arrayCount(QStringLiteral("FSize")) == 1) {
        FSize(0)->setText(QStringLiteral("7"));
        for (const char* s : {"8", "9", "10", "11", "12", "14"})
            bar.addArrayElement(QStringLiteral("FSize"), QLatin1String(s));
    }
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    // Linux has no menu bar without a window: when the last window closes, the
    // program ends the way its end command does.
    if (event->type() == QEvent::Close && laeuft_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        QMetaObject::invokeMethod(this, &App::letztesFensterPruefen, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void App::letztesFensterPruefen()
{
    if (!laeuft_ || beendet_)
        return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
            !qobject_cast<QMenu*>(w))
            return;
    beenden();
}

bool App::Event_CancelClose()
{
    if (!DateiverwaltungUa::DBPfad.isEmpty())
        globalsModule::Sicherungskopie();
    return false;
}

void App::Event_Close()
{
    if (!DateiverwaltungUa::DBPfad.isEmpty())
        globalsModule::Sicherungskopie();
}

bool App::Event_UnhandledException(const QString& className)
{
    return DateiverwaltungUa::HandleException(className, QStringLiteral("Hauptprogramm"));
}

void App::DisplayDatabaseError(int code, const QString& message)
{
    Dialogs::message(QStringLiteral("Datenbankfehler: ") + QString::number(code) + QStringLiteral("\n\n") + message);
}

void App::PageSetup2()
{
    const QPageLayout bisher =
        Druck::gThePrintSettings.isEmpty()
            ? QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point)
            : PageSetupText::fromText(Druck::gThePrintSettings);
    if (const auto gewaehlt = Dialogs::service().pageSetup(bisher))
        Druck::gThePrintSettings = DateiverwaltungUa::randKorrektur(PageSetupText::toText(*gewaehlt));
    // The text follows the stored format, also after a cancelled dialog.
    MenuTexts::setText(QStringLiteral("DruckPageSetup"), DateiverwaltungUa::seitenformatText(Druck::gThePrintSettings));
}

bool App::_FileQuit_Action()
{
    // Ending from the login window is a login that did not succeed: no backup offer.
    if (!laeuft_ && Passwort::isOpen() && !globalsModule::ok1) {
        Passwort::get()->close();
        return true;
    }
    globalsModule::Sicherungskopie();
    beenden();
    return true;
}

bool App::_Startfenst_Action()
{
    Startfenster* s = Startfenster::get();
    s->knoepfeAktualisieren();
    s->show();
    s->raise();
    s->activateWindow();
    return true;
}

bool App::_PasswortAendern_Action()
{
    Passwort* w = Passwort::get();
    w->fuerAenderung();
    w->setWindowModality(Qt::NonModal);
    w->show();
    w->raise();
    return true;
}

void App::beenden()
{
    if (beendet_)
        return;
    beendet_ = true;
    laeuft_ = false;
    Event_CancelClose();
    Event_Close();
    QApplication::closeAllWindows();
    if (exitHandler_)
        exitHandler_();
}

// ---- Anwendung

Anwendung::Anwendung(int& argc, char** argv) : QApplication(argc, argv) {}

bool Anwendung::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (App::instance())
            App::instance()->Event_UnhandledException(DateiverwaltungUa::klassenname(e));
    } catch (...) {
        const std::type_info* t = abi::__cxa_current_exception_type();
        int status = 0;
        char* name = t ? abi::__cxa_demangle(t->name(), nullptr, nullptr, &status) : nullptr;
        const QString n = name && status == 0 ? QString::fromLatin1(name) : QStringLiteral("unbekannte Ausnahme");
        std::free(name);
        if (App::instance())
            App::instance()->Event_UnhandledException(n);
    }
    return false;
}

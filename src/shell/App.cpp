#include "shell/App.h"

#include "controls/Kalender.h"
#include "controls/Tastknopf.h"
#include "printing/Druckdatei.h"
#include "richtext/Rechtschreibung.h"
#include "shared/Backup.h"
#include "shared/Clock.h"
#include "shared/Dateiabdruck.h"
#include "shared/Dateipruefung.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/DruckState.h"
#include "shared/FileHelpers.h"
#include "shared/FileTypes.h"
#include "shared/MenuTexts.h"
#include "shared/PageSetupText.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "shell/AboutWindow.h"
#include "shell/Arbeitsfenster.h"
#include "shell/Dokumente.h"
#include "shell/KlassenEinrichtung.h"
#include "shell/MenuBar1.h"
#include "shell/Passwort.h"
#include "shell/Pfaddaten.h"
#include "shell/Startfenster.h"
#include "shell/Textwindow1.h"
#include "shell/UpdateCheck.h"
#include "ui/Eingabefenster.h"
#include "ui/MenuLeiste.h"
#include "ui/WindowHelpers.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <clocale>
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
    MenuBar1& bar = MenuBar1::instance();
    // Work windows below the shell put the one menu bar on through the kit.
    ui::setMenuBarInstaller([](QWidget* window) { return MenuBar1::instance().installIn(window); });
    // The other commands need the class's set-up; they are bound after it.
    bar.bind(QStringLiteral("FileQuit"), [this](int) { return _FileQuit_Action(); });
    m_exitHandler = [] { QCoreApplication::exit(0); };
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
    // The login window's first text field loads the spell checker.
    richtext::Rechtschreibung::instanz().meldungenAufschieben();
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
    m_klasseBereit = Einrichtung::klasseEinrichten(heute);
    richtext::Rechtschreibung::instanz().klassenwoerterLesen();
    MenuBar1::instance().setArbeitGesperrt(!m_klasseBereit);
    menuesFuellen();
    MenuBar1::instance().setItemText(QStringLiteral("FileMenu"), QStringLiteral("Klasse ") + globalsModule::Klasse +
                                                                     QLatin1Char('/') +
                                                                     QString::number(globalsModule::Hj));
    // The login read the settings without the defaults and wrote them once the
    // database was open; this load fills in the defaults and writes them. When
    // the login's write failed (a full disk), it does not write again, so that
    // the failure is told once, and a file never written is not asked for twice.
    // The file stays the one of the class name typed at the login, whatever
    // name the class database holds.
    if (DateiverwaltungUa::zuletztGesichert())
        DateiverwaltungUa::loadPrefs();
    else if (!DateiverwaltungUa::fehlt(DateiverwaltungUa::prefDateiPfad()))
        DateiverwaltungUa::loadPrefs(DateiverwaltungUa::NachDemLesen::NichtSchreiben);
    _ApplicationAddMenuHandlers();
    bindeArbeitsfenster();
    if (globalsModule::updatesuchen) {
        // The check ends by closing the About window, whose close shows the start window.
        globalsModule::start = true;
        DateiverwaltungUa::SucheUpdate();
        globalsModule::start = false;
    }
    if (!Startfenster::isOpen() || !Startfenster::get()->isVisible())
        _Startfenst_Action();
    richtext::Rechtschreibung::instanz().meldungenZeigen();
    // The whole file, unless the login checked it, off the login's path.
    Dateipruefung::starten();
    m_laeuft = true;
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
        FSize(0)->setText(QString::number(Druck::kSchriftgroessen.front()));
        for (std::size_t i = 1; i < Druck::kSchriftgroessen.size(); ++i)
            bar.addArrayElement(QStringLiteral("FSize"), QString::number(Druck::kSchriftgroessen[i]));
    }
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    // Linux has no menu bar without a window: when the last window closes, the
    // program ends the way its end command does.
    if (event->type() == QEvent::Close && m_laeuft && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        QMetaObject::invokeMethod(this, &App::letztesFensterPruefen, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

namespace {
bool fensterOffen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
            !qobject_cast<QMenu*>(w))
            return true;
    return false;
}
} // namespace

void App::letztesFensterPruefen()
{
    if (!m_laeuft || m_beendet || fensterOffen())
        return;
    beenden();
}

bool App::Event_CancelClose()
{
    if (!DateiverwaltungUa::DBPfad.isEmpty()) {
        Dateiabdruck::setzeOhneReparaturen(Einrichtung::nichtsZuReparieren());
        globalsModule::Sicherungskopie();
    }
    return false;
}

void App::Event_Close()
{
    if (!DateiverwaltungUa::DBPfad.isEmpty()) {
        Dateiabdruck::setzeOhneReparaturen(Einrichtung::nichtsZuReparieren());
        globalsModule::Sicherungskopie();
    }
}

bool App::Event_UnhandledException(const QString& className)
{
    return DateiverwaltungUa::HandleException(className, QStringLiteral("Hauptprogramm"));
}

void App::DisplayDatabaseError(int code, const QString& message)
{
    showDatabaseError(code, message);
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
    if (!m_laeuft && Passwort::isOpen() && !globalsModule::ok1) {
        Passwort::get()->close();
        return true;
    }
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
    if (m_beendet || m_imBeenden)
        return;
    // While the windows are asked and closed, their close events start no second end.
    m_imBeenden = true;
    const bool lief = m_laeuft;
    m_laeuft = false;
    // Every window with input is asked before any window closes.
    if (ui::programmEndeErlaubt()) {
        m_beendet = true; // the windows closing now see that the program ends
        m_beendet = fensterSchliessen();
    }
    m_imBeenden = false;
    if (!m_beendet) {
        m_laeuft = lief;
        return;
    }
    Event_CancelClose();
    Event_Close();
    if (m_exitHandler)
        m_exitHandler();
}

bool App::fensterSchliessen()
{
    // Frontmost first, as the user would close them.
    QList<QPointer<QWidget>> fenster;
    for (QWidget* w : DateiverwaltungUa::offeneFenster())
        fenster << w;
    for (const QPointer<QWidget>& w : fenster)
        if (w && w->isVisible())
            w->close();
    QApplication::closeAllWindows();
    if (fensterOffen()) {
        // A window stayed open after all: the program goes on with it.
        ui::programmEndeAbgebrochen();
        return false;
    }
    return true;
}

// ---- Anwendung

Anwendung::Anwendung(int& argc, char** argv) : QApplication(argc, argv)
{
    // The C library keeps the point as decimal sign whatever the environment.
    std::setlocale(LC_NUMERIC, "C");
    deutschEinrichten(*this, m_qtKatalog);
    setStyle(ui::stilMitSpaeterUeberlaufpfeil());
    // Enter held on "übernehmen" adds its block once, not once per repeat.
    Tastknopf::gehalteneTasteDrueckenEinmal();
}

void Anwendung::deutscheUmgebung()
{
    // LC_ALL would outrank the German time and message settings.
    qunsetenv("LC_ALL");
    for (const char* v : {"LC_TIME", "LC_MESSAGES", "LC_NUMERIC"})
        qputenv(v, "de_DE.UTF-8");
}

bool Anwendung::deutschEinrichten(QApplication& app, QTranslator& katalog)
{
    app.setApplicationDisplayName(QStringLiteral("Kalvestra"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (!katalog.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return app.installTranslator(&katalog);
}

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

// ---- Menu commands

void App::_ApplicationAddMenuHandlers()
{
    MenuBar1& bar = MenuBar1::instance();
    auto binde = [&bar, this](const char* name, bool (App::*handler)()) {
        bar.bind(QLatin1String(name), [this, handler](int) { return (this->*handler)(); });
    };
    binde("AppleAboutZorvik", &App::_AppleAboutZorvik_Action);
    binde("DruckPageSetup", &App::_DruckPageSetup_Action);
    bar.bind(QStringLiteral("FontsFont"), [this](int i) { return _FontsFont_Action(i); });
    bar.bind(QStringLiteral("FSize"), [this](int i) { return _FSize_Action(i); });
    binde("HilfeAnleitung", &App::_HilfeAnleitung_Action);
    binde("Druckereinst", &App::_Druckereinst_Action);
    binde("PasswortAendern", &App::_PasswortAendern_Action);
    binde("HilfenachUpdatesuchen", &App::_HilfenachUpdatesuchen_Action);
    binde("FileQuit", &App::_FileQuit_Action);
    binde("BildschDruck", &App::_BildschDruck_Action);
    binde("BildschSpeichern", &App::_BildschSpeichern_Action);
    binde("Startfenst", &App::_Startfenst_Action);
    binde("Updatesuche", &App::_Updatesuche_Action);
    binde("HilfeKalender", &App::_HilfeKalender_Action);
    binde("Fenster", &App::_Fenster_Action);
    binde("Pfade", &App::_Pfade_Action);
    binde("Neues", &App::_Neues_Action);
    // The work windows are bound with bindeFenster (bindeArbeitsfenster); those
    // not built yet keep their items disabled.
    if (Startfenster::isOpen())
        Startfenster::get()->knoepfeAktualisieren();
}

void App::bindeFenster(const QString& itemName, std::function<QWidget*()> getter)
{
    MenuBar1::instance().bind(itemName, [getter](int) {
        QWidget* w = getter ? getter() : nullptr;
        if (!w)
            return false;
        w->show();
        w->raise();
        w->activateWindow();
        return true;
    });
    if (Startfenster::isOpen())
        Startfenster::get()->knoepfeAktualisieren();
}

bool App::_AppleAboutZorvik_Action()
{
    AboutWindow* w = AboutWindow::get();
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

bool App::_DruckPageSetup_Action()
{
    PageSetup2();
    DateiverwaltungUa::prefspeichern();
    return true;
}

bool App::_Druckereinst_Action()
{
    return _DruckPageSetup_Action();
}

bool App::_FontsFont_Action(int index)
{
    QAction* a = FontsFont(index);
    if (!a)
        return false;
    Druck::FontName = a->text();
    MenuTexts::setText(QStringLiteral("SchriftFonts"), Druck::FontName);
    DateiverwaltungUa::prefspeichern();
    return true;
}

bool App::_FSize_Action(int index)
{
    QAction* a = FSize(index);
    if (!a)
        return false;
    Druck::FontSize = DateiverwaltungUa::zahlAusWert(a->text());
    MenuTexts::setText(QStringLiteral("Fontgroesse"), QStringLiteral("Größe ") + a->text());
    DateiverwaltungUa::prefspeichern();
    return true;
}

bool App::_HilfeAnleitung_Action()
{
    const QString datei = globalsModule::OrdnKlasse.isEmpty()
                              ? QString()
                              : QDir(globalsModule::OrdnKlasse).filePath(QStringLiteral("Kalvestra/AnlKalvestra.pdf"));
    if (datei.isEmpty() || !QFileInfo(datei).isFile()) {
        Dialogs::message(QStringLiteral("Die Bedienungsanleitung (AnlKalvestra.pdf) konnte nicht gefunden werden."));
        return true;
    }
    Dokumente::oeffnen(QUrl::fromLocalFile(datei));
    return true;
}

bool App::_HilfenachUpdatesuchen_Action()
{
    cAutoUpdate u;
    u.CheckVersion();
    return true;
}

bool App::_Neues_Action()
{
    cAutoUpdate u;
    u.CheckVersion1(QApplication::activeWindow());
    return true;
}

bool App::_HilfeKalender_Action()
{
    Kalender::zeigeKalender();
    return true;
}

bool App::_BildschDruck_Action()
{
    const QList<QWidget*> fenster = DateiverwaltungUa::offeneFenster();
    if (fenster.isEmpty())
        return true;
    const QImage bild = fenster.first()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // A fresh landscape setup: the stored page format is not used here.
    const QPageLayout quer(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(), QPageLayout::Point);
    const auto seite = Dialogs::service().pageSetup(quer);
    if (!seite)
        return true;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(*seite);
    if (!Dialogs::service().printDialog(printer))
        return true;
    Druckdatei datei(printer);
    if (!datei.bereit())
        return true;
    // The copies are our pages; the printer must not multiply them again.
    const int kopien = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer)) {
        Dialogs::message(QStringLiteral("Der Drucker ist nicht bereit."));
        return true;
    }
    const QRect ziel(0, 0, printer.width(), printer.height());
    for (int i = 1; i <= kopien; ++i) {
        painter.drawImage(ziel, bild);
        if (i < kopien)
            printer.newPage();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    painter.end();
    datei.abschliessen();
    return true;
}

bool App::_BildschSpeichern_Action()
{
    DateiverwaltungUa::Screenshot(0);
    return true;
}

bool App::_Fenster_Action()
{
    const QList<QWidget*> fenster = DateiverwaltungUa::offeneFenster();
    if (!fenster.isEmpty())
        fenster.first()->close();
    return true;
}

bool App::_Updatesuche_Action()
{
    const QString text = MenuBar1::instance().itemText(QStringLiteral("UpdateSuche"));
    const bool warJa = text.right(2).compare(QLatin1String("Ja"), Qt::CaseInsensitive) == 0;
    globalsModule::updatesuchen = !warJa;
    MenuTexts::setText(QStringLiteral("UpdateSuche"),
                       warJa ? QStringLiteral("Updatesuche: Nein") : QStringLiteral("Updatesuche: Ja"));
    DateiverwaltungUa::prefspeichern();
    return true;
}

bool App::_Pfade_Action()
{
    Pfaddaten* w = Pfaddaten::get();
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

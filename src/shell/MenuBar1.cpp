/*
 * Builds the application's menus once and keeps names, actions and commands together in a single
 * object. The constructor creates the menus and items, and the add functions record each under its
 * name in the lists that item and menu search. installIn gives a window its own QMenuBar, but the
 * menus and actions in it are shared. A chosen item goes through the handler set in addItem: edit
 * items act on the focused widget, other names go to run, which calls the command stored by bind.
 * Event_EnableMenuItems works out the enabled states from the bindings, the class data flag and
 * the work lock.
 */
#include "shell/MenuBar1.h"

#include "shared/Bilder.h"
#include "shared/MenuTexts.h"
#include "shared/globalsModule.h"
#include "shell/ShellPictures.h"
#include "ui/MenuLeiste.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
// Handed out by reference so that the constructor can store itself here and the destructor can
// clear it.
MenuBar1*& single()
{
    static MenuBar1* bar = nullptr;
    return bar;
}

// Dynamic property that marks an action as an element of an item array. Its value counts from 0
// and is the number handed to the command; an ordinary item does not carry it.
const char* const kIndex = "kalvIndex";

// These names bypass the command table when chosen in the menu, so a command bound to one of them
// is reached only through run.
bool isEditItem(const QString& name)
{
    static const QStringList edit{QStringLiteral("Editundo"),     QStringLiteral("Editredo"),
                                  QStringLiteral("EditCut"),      QStringLiteral("EditCopy"),
                                  QStringLiteral("EditPaste"),    QStringLiteral("EditClear"),
                                  QStringLiteral("EditSelectAll")};
    return edit.contains(name, Qt::CaseInsensitive);
}

// Items that need the class's data (the enable step) and items that open work windows.
bool needsKlassendaten(const QString& name)
{
    // FileSchuelerdatei and Zeugnisbemerkungen are work items as well and must pass both tests.
    // PasswortAendern is not, so the work lock does not touch it.
    static const QStringList n{QStringLiteral("FileSchuelerdatei"), QStringLiteral("Zeugnisbemerkungen"),
                               QStringLiteral("PasswortAendern")};
    return n.contains(name, Qt::CaseInsensitive);
}
// A new item that opens a work window has to be added here, or it stays enabled during the work
// lock.
bool isWorkItem(const QString& name)
{
    static const QStringList n{QStringLiteral("FileSchuelerdatei"),
                               QStringLiteral("klassendat"),
                               QStringLiteral("Zeugnisbemerkungen"),
                               QStringLiteral("Anmerkungenlehrer"),
                               QStringLiteral("DateienKompetenzen"),
                               QStringLiteral("komp"),
                               QStringLiteral("Fehlz"),
                               QStringLiteral("Datenimp")};
    return n.contains(name, Qt::CaseInsensitive);
}
// Items the bar leaves enabled without a command: the edit items (the focused
// text control answers them). "Fächer" and "Lehrer" have no command at all, so
// they stay disabled rather than do nothing when chosen.
bool enabledWithoutCommand(const QString& name)
{
    return isEditItem(name);
}

// Turns "Cmd+Shift+Z" into "Ctrl+Shift+Z" before parsing. Qt takes Ctrl in portable text as the
// Command key on macOS, so one stored text serves each platform. An empty text gives an empty
// sequence, that is, no shortcut.
QKeySequence shortcutOf(const QString& stored)
{
    if (stored.isEmpty())
        return {};
    QString s = stored;
    s.replace(QLatin1String("Cmd"), QLatin1String("Ctrl"));
    return QKeySequence::fromString(s, QKeySequence::PortableText);
}
} // namespace

MenuBar1::MenuBar1()
{
    // Registered before anything is built, so that a call to instance() from here on finds this
    // object and does not start a second one.
    single() = this;

    // Untitled0
    QMenu* m = addMenu(QStringLiteral("FileMenu"), QStringLiteral("&Dateien"));
    // The order of these calls is the order on screen. The names are the keys for bind, item and
    // setItemText, so changing one here cuts it off from its command; the German texts can change
    // freely.
    addItem(m, QStringLiteral("Startfenst"), QStringLiteral("Startfenster"));
    addSeparator(m, QStringLiteral("UntitledSeparator5"));
    addItem(m, QStringLiteral("FileSchuelerdatei"), QStringLiteral("Schülerdaten"), QStringLiteral("Cmd+S"),
            Bilder::Schueler());
    addSeparator(m, QStringLiteral("UntitledSeparator8"));
    addItem(m, QStringLiteral("FileFaecherdatei"), QStringLiteral("Fächer"), QStringLiteral("Cmd+F"),
            Bilder::Faecher());
    addItem(m, QStringLiteral("FileLehrerdatei"), QStringLiteral("Lehrer"), QStringLiteral("Cmd+L"), Bilder::Lehrer());
    addItem(m, QStringLiteral("klassendat"), QStringLiteral("Klassendaten"), {}, Bilder::Schule1());
    addSeparator(m, QStringLiteral("UntitledSeparator"));
    addItem(m, QStringLiteral("PasswortAendern"), QStringLiteral("Passwort ändern"));
    // addItem sets NoRole. The About and Quit roles are set afterwards and let Qt move these two
    // into the application menu on macOS.
    addItem(m, QStringLiteral("AppleAboutZorvik"), QStringLiteral("Über das Programm"))
        ->setMenuRole(QAction::AboutRole);
    addItem(m, QStringLiteral("FileQuit"), QStringLiteral("&Ende"), QStringLiteral("Cmd+Q"))
        ->setMenuRole(QAction::QuitRole);

    // Untitled1
    m = addMenu(QStringLiteral("ArbeitsMenu"), QStringLiteral("Arbeitsfelder"));
    addItem(m, QStringLiteral("Zeugnisbemerkungen"), QStringLiteral("Zeugnisbemerkungen"));
    addItem(m, QStringLiteral("Anmerkungenlehrer"), QStringLiteral("Anmerkungen der Kurslehrer"));
    addSeparator(m, QStringLiteral("UntitledSeparator50"));
    addItem(m, QStringLiteral("DateienKompetenzen"), QStringLiteral("Kompetenzen ausführlich"));
    addItem(m, QStringLiteral("komp"), QStringLiteral("Kompetenzeingabe (Zeugnis)"));
    addSeparator(m, QStringLiteral("UntitledSeparator500"));
    addItem(m, QStringLiteral("Fehlz"), QStringLiteral("Versäumniseingabe (Summen)"));

    // Untitled2
    m = addMenu(QStringLiteral("Kontrolle1"), QStringLiteral("Datenimport"));
    addItem(m, QStringLiteral("Datenimp"), QStringLiteral("Datenimport"), {}, Bilder::Ex2());

    // Untitled3
    m = addMenu(QStringLiteral("EditMenu"), QStringLiteral("Textbearbeitung"));
    addItem(m, QStringLiteral("Textbearb"), QStringLiteral("Text bearbeiten"), {}, Bilder::editselallmini());
    addSeparator(m, QStringLiteral("UntitledSeparator1"));
    // Undo takes the platform's undo key, not a bare letter that would eat typing.
    addItem(m, QStringLiteral("Editundo"), QStringLiteral("Widerrufen"), QStringLiteral("Cmd+Z"));
    addItem(m, QStringLiteral("Editredo"), QStringLiteral("Wiederholen"), QStringLiteral("Cmd+Shift+Z"));
    addItem(m, QStringLiteral("EditCut"), QStringLiteral("Ausschneiden"), QStringLiteral("Cmd+X"));
    addItem(m, QStringLiteral("EditCopy"), QStringLiteral("Kopieren"), QStringLiteral("Cmd+C"));
    addItem(m, QStringLiteral("EditPaste"), QStringLiteral("Einfügen"), QStringLiteral("Cmd+V"));
    addItem(m, QStringLiteral("EditClear"), QStringLiteral("Löschen"));
    addItem(m, QStringLiteral("EditSelectAll"), QStringLiteral("Alles auswählen"), QStringLiteral("Cmd+A"));
    addSeparator(m, QStringLiteral("UntitledSeparator7"));
    addItem(m, QStringLiteral("Fenster"), QStringLiteral("Fenster schließen"), QStringLiteral("Cmd+W"));

    // Untitled4
    m = addMenu(QStringLiteral("HilfeMenu"), QStringLiteral("Hilfe, Infos"));
    addItem(m, QStringLiteral("HilfeAnleitung"), QStringLiteral("Bedienungsanleitung"), {}, Bilder::Frage2());
    addSeparator(m, QStringLiteral("UntitledSeparator16"));
    addItem(m, QStringLiteral("HilfenachUpdatesuchen"), QStringLiteral("nach Update suchen"), {}, Bilder::net());
    addItem(m, QStringLiteral("Neues"), QStringLiteral("Neues vom Programm"), {}, Bilder::net());
    addSeparator(m, QStringLiteral("UntitledSeparator15"));
    addItem(m, QStringLiteral("HilfeKalender"), QStringLiteral("Kalender"), {}, Bilder::Kalender1());

    // Untitled5
    m = addMenu(QStringLiteral("Schrift"), QStringLiteral("Einstellungen ..."));
    QMenu* fonts = addSubmenu(m, QStringLiteral("SchriftFonts"), QStringLiteral("Fonts"));
    QMenu* sizes = addSubmenu(m, QStringLiteral("Fontgroesse"), QStringLiteral("Fontgröße"));
    addItem(m, QStringLiteral("DruckPageSetup"), QStringLiteral("Papierformat"));
    addItem(m, QStringLiteral("Druckereinst"), QStringLiteral("Druckereinstellungen"), {}, Bilder::printMiniMini());
    addSeparator(m, QStringLiteral("UntitledSeparator11"));
    addItem(m, QStringLiteral("Pfade"), QStringLiteral("Pfadeinstellungen"));
    addSeparator(m, QStringLiteral("UntitledSeparator110"));
    addItem(m, QStringLiteral("BildschSpeichern"), QStringLiteral("Fenster speichern"));
    addItem(m, QStringLiteral("BildschDruck"), QStringLiteral("Fenster drucken"));
    addSeparator(m, QStringLiteral("UntitledSeparator6"));
    // Starts without a text; the label comes from MenuTexts, through the loop below or later
    // through the sink.
    addItem(m, QStringLiteral("UpdateSuche"), QString());

    // Element 0 of both arrays exists from the start; addArrayElement continues from 1. The index
    // may be set after addItem returns because the handler reads it only when the item is chosen.
    QAction* f0 = addItem(fonts, QStringLiteral("FontsFont"), QStringLiteral("Font"));
    f0->setProperty(kIndex, 0);
    QAction* s0 = addItem(sizes, QStringLiteral("FSize"), QStringLiteral("9"));
    s0->setProperty(kIndex, 0);

    // Texts the settings set before or after the bar exists.
    for (const char* n : {"SchriftFonts", "Fontgroesse", "DruckPageSetup", "UpdateSuche"}) {
        const QString t = MenuTexts::text(QLatin1String(n));
        // With no stored text the built-in one stays.
        if (!t.isEmpty())
            setItemText(QLatin1String(n), t);
    }
    // Captures nothing and looks the bar up at each call. The exists() test keeps a mere text
    // change from building the bar.
    MenuTexts::setSink([](const QString& name, const QString& text) {
        if (MenuBar1::exists())
            MenuBar1::instance().setItemText(name, text);
    });
    // Nothing is bound yet, so among the plain items this pass leaves only the edit items enabled.
    Event_EnableMenuItems();
}

MenuBar1::~MenuBar1()
{
    // Only the registered object unregisters itself and drops the sink, so an older instance
    // cannot cut off a newer one.
    if (single() == this) {
        single() = nullptr;
        MenuTexts::setSink(nullptr);
    }
    // The menus were made without a parent and a QMenuBar does not own menus added to it, so they
    // are deleted here. The actions from addItem are children of this object and go with it.
    for (QMenu* m : m_menus)
        delete m; // submenus are children of their menus
}

MenuBar1& MenuBar1::instance()
{
    // The constructor stores the object in single(), so the result of new is not needed.
    if (!single())
        new MenuBar1();
    return *single();
}

bool MenuBar1::exists()
{
    return single() != nullptr;
}

// May be called when there is no bar, as deleting null does nothing. A later instance() builds a
// new bar with an empty command table, so the commands must be bound again.
void MenuBar1::release()
{
    delete single();
}

QMenu* MenuBar1::addMenu(const QString& name, const QString& title)
{
    auto* m = new QMenu(title);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    // globalsModule::schuleOk can change without the bar being told, so the states are worked out
    // again just before a menu opens.
    connect(m, &QMenu::aboutToShow, this, &MenuBar1::Event_EnableMenuItems);
    m_menus << m;
    m_allMenus << m;
    // Recording the title's action is what lets item() find a menu by its name.
    m_actions << m->menuAction();
    return m;
}

// Leaves m_menus alone: its entries go directly onto each window's bar and are deleted by the
// destructor, while a submenu belongs to its parent menu and would be deleted twice.
QMenu* MenuBar1::addSubmenu(QMenu* parent, const QString& name, const QString& text)
{
    QMenu* sub = parent->addMenu(text);
    sub->setObjectName(name);
    sub->menuAction()->setObjectName(name);
    m_allMenus << sub;
    m_actions << sub->menuAction();
    return sub;
}

QAction* MenuBar1::addItem(QMenu* parent, const QString& name, const QString& text, const QString& shortcut,
                           const QPixmap* icon)
{
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    // Otherwise Qt may guess a role from the item's text on macOS and move the item to another
    // menu.
    a->setMenuRole(QAction::NoRole);
    // A command runs once per press: its key held down closes, saves or
    // quits no further.
    a->setAutoRepeat(false);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcutOf(shortcut));
    if (icon)
        a->setIcon(shellIcon(icon));
    parent->addAction(a);
    m_actions << a;
    // Name and index are read at the click, not captured here. An item without an index passes 0
    // to its command.
    connect(a, &QAction::triggered, this, [this, a] {
        const QString n = a->objectName();
        if (isEditItem(n))
            editCommand(n);
        else
            run(n, a->property(kIndex).isValid() ? a->property(kIndex).toInt() : 0);
    });
    return a;
}

void MenuBar1::addSeparator(QMenu* parent, const QString& name)
{
    QAction* a = parent->addSeparator();
    a->setObjectName(name);
    m_actions << a;
}

QAction* MenuBar1::item(const QString& name, int index) const
{
    // The first match in building order wins. A negative index accepts any action of that name;
    // otherwise the number must match, so item("FSize", 2) passes over elements 0 and 1 and gives
    // nullptr when there are no more.
    for (QAction* a : m_actions) {
        if (a->objectName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (index < 0 || (a->property(kIndex).isValid() && a->property(kIndex).toInt() == index))
            return a;
    }
    return nullptr;
}

QMenu* MenuBar1::menu(const QString& name) const
{
    for (QMenu* m : m_allMenus)
        if (m->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return m;
    return nullptr;
}

int MenuBar1::arrayCount(const QString& arrayName) const
{
    int n = 0;
    for (QAction* a : m_actions)
        if (a->objectName().compare(arrayName, Qt::CaseInsensitive) == 0 && a->property(kIndex).isValid())
            ++n;
    return n;
}

QAction* MenuBar1::addArrayElement(const QString& arrayName, const QString& text)
{
    const bool fonts = arrayName.compare(QLatin1String("FontsFont"), Qt::CaseInsensitive) == 0;
    QMenu* sub = menu(fonts ? QStringLiteral("SchriftFonts") : QStringLiteral("Fontgroesse"));
    // Indexes run from 0 without gaps, so the count is the next free one: with only "9" in FSize
    // it is 1.
    const int index = arrayCount(arrayName);
    QAction* a = addItem(sub, fonts ? QStringLiteral("FontsFont") : QStringLiteral("FSize"), text);
    a->setProperty(kIndex, index);
    // Elements of an array share one binding under the array's name, so the new one can take its
    // state from there without a pass over the whole bar.
    a->setEnabled(hasBinding(a->objectName()));
    return a;
}

void MenuBar1::setItemText(const QString& name, const QString& text)
{
    // Menus come before items in the search. Setting a QMenu's title also changes its action, so
    // the bars in the windows follow.
    if (QMenu* m = menu(name)) {
        m->setTitle(text);
        return;
    }
    if (QAction* a = item(name))
        a->setText(text);
}

QString MenuBar1::itemText(const QString& name) const
{
    if (QMenu* m = menu(name))
        return m->title();
    // An unknown name gives an empty string, just like an item without text.
    QAction* a = item(name);
    return a ? a->text() : QString();
}

// Meant for one call per window: a window that is not a QMainWindow gets a further QMenuBar with
// each call.
QMenuBar* MenuBar1::installIn(QWidget* window)
{
    QMenuBar* bar = nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        bar = main->menuBar();
    } else {
        bar = new QMenuBar(window);
        // The layout reserves the room for the bar, so it has to be set on the window before this
        // call.
        if (window->layout())
            window->layout()->setMenuBar(bar);
    }
    bar->setObjectName(QStringLiteral("MenuBar1"));
    for (QMenu* m : m_menus)
        bar->addMenu(m);
    ui::widenForMenuBar(window, bar);
    return bar;
}

// The key is stored in lower case, and a second command for the same name replaces the first. The
// pass over the items afterwards enables the bound item at once, unless class data or the work
// lock forbid it.
void MenuBar1::bind(const QString& name, Command command)
{
    m_commands.insert(name.toLower(), std::move(command));
    Event_EnableMenuItems();
}

bool MenuBar1::hasBinding(const QString& name) const
{
    return m_commands.contains(name.toLower());
}

// Does not look at the enabled state, so a direct caller reaches a command even while its menu
// item is disabled. False can also be the command's own answer, not just a missing binding.
bool MenuBar1::run(const QString& name, int index)
{
    auto it = m_commands.constFind(name.toLower());
    if (it == m_commands.constEnd())
        return false;
    return (*it)(index);
}

void MenuBar1::setArbeitGesperrt(bool on)
{
    m_arbeitGesperrt = on;
    Event_EnableMenuItems();
}

void MenuBar1::Event_EnableMenuItems()
{
    for (QAction* a : m_actions) {
        const QString n = a->objectName();
        // Separators and submenu titles have no command; without this skip the submenus would be
        // disabled and their items out of reach.
        if (a->isSeparator() || a->menu())
            continue;
        // Conditions only narrow the state from here on. Zeugnisbemerkungen, for example, needs a
        // binding, schuleOk and no work lock.
        bool on = hasBinding(n) || enabledWithoutCommand(n);
        if (needsKlassendaten(n))
            on = on && globalsModule::schuleOk;
        if (isWorkItem(n))
            on = on && !m_arbeitGesperrt;
        a->setEnabled(on);
    }
}

// Acts on the widget that has the keyboard focus, and does nothing when there is none.
void MenuBar1::editCommand(const QString& name)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return;
    const QString n = name.toLower();
    // The controls share no slot for this. With nothing selected, del() in a QLineEdit removes the
    // character right of the cursor, while the two text edits remove only a selection.
    if (n == QLatin1String("editclear")) {
        if (auto* le = qobject_cast<QLineEdit*>(w))
            le->del();
        else if (auto* te = qobject_cast<QTextEdit*>(w))
            te->textCursor().removeSelectedText();
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
            pe->textCursor().removeSelectedText();
        return;
    }
    // Calling the slot by name serves the three text controls without a cast, as they all have
    // these slots. On a widget without such a slot the call fails and nothing changes. The keys
    // are lower case to match n.
    static const QHash<QString, const char*> methods{
        {QStringLiteral("editundo"), "undo"},   {QStringLiteral("editredo"), "redo"},
        {QStringLiteral("editcut"), "cut"},     {QStringLiteral("editcopy"), "copy"},
        {QStringLiteral("editpaste"), "paste"}, {QStringLiteral("editselectall"), "selectAll"}};
    if (const char* slot = methods.value(n))
        QMetaObject::invokeMethod(w, slot);
}

// Gives the action of the menu's title. Like the lookups below it goes through instance(), so it
// builds the bar if there is none yet.
QAction* FileMenu()
{
    return MenuBar1::instance().item(QStringLiteral("FileMenu"));
}
QAction* UpdateSuche()
{
    return MenuBar1::instance().item(QStringLiteral("UpdateSuche"));
}
QAction* DruckPageSetup()
{
    return MenuBar1::instance().item(QStringLiteral("DruckPageSetup"));
}
// FSize(0) is the built-in "9". An index beyond the last element gives nullptr, so callers must
// test the result.
QAction* FSize(int index)
{
    return MenuBar1::instance().item(QStringLiteral("FSize"), index);
}
QAction* FontsFont(int index)
{
    return MenuBar1::instance().item(QStringLiteral("FontsFont"), index);
}

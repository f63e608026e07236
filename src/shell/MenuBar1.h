#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QPixmap;
class QWidget;

// The program's one menu bar: six menus of named items. Linux has no
// application-wide bar, so every top-level window installs a bar built from the
// same menus and actions; a changed text or state shows in all of them.
// An item does something only once a command is bound to its name; until then
// it stays disabled. Names are matched ignoring letter case.
class MenuBar1 : public QObject {
    Q_OBJECT
public:
    using Command = std::function<bool(int index)>;

    MenuBar1();
    ~MenuBar1() override;

    // The single instance, built on first use.
    static MenuBar1& instance();
    static bool exists();
    static void release();

    // An item anywhere on the bar (menu titles, items, submenus, array elements);
    // index selects an element of an item array. nullptr when the name is not on the bar.
    QAction* item(const QString& name, int index = -1) const;
    QMenu* menu(const QString& name) const;
    QList<QMenu*> menus() const { return m_menus; }
    int arrayCount(const QString& arrayName) const;
    // A new element of the array FSize or FontsFont, appended with the next index.
    QAction* addArrayElement(const QString& arrayName, const QString& text);

    void setItemText(const QString& name, const QString& text);
    QString itemText(const QString& name) const;

    // A menu bar for a window, from the same menus.
    QMenuBar* installIn(QWidget* window);

    // Binds a command to an item name (also names not on the bar, such as window
    // openers of the start window); binding enables the item.
    void bind(const QString& name, Command command);
    bool hasBinding(const QString& name) const;
    // Runs the command bound to the name; false when none is bound.
    bool run(const QString& name, int index = 0);

    // The enable step: bound items are enabled; the items that need class data
    // follow globalsModule::schuleOk; work items are disabled while the class cannot be worked on.
    void setArbeitGesperrt(bool on);
    bool arbeitGesperrt() const { return m_arbeitGesperrt; }
    void Event_EnableMenuItems();

private:
    QMenu* addMenu(const QString& name, const QString& title);
    QAction* addItem(QMenu* parent, const QString& name, const QString& text, const QString& shortcut = {},
                     const QPixmap* icon = nullptr);
    void addSeparator(QMenu* parent, const QString& name);
    QMenu* addSubmenu(QMenu* parent, const QString& name, const QString& text);
    void editCommand(const QString& name);

    QList<QMenu*> m_menus;     // the six menus in bar order
    QList<QMenu*> m_allMenus;  // with the submenus
    QList<QAction*> m_actions; // every item in building order
    QHash<QString, Command> m_commands;
    bool m_arbeitGesperrt = false;
};

// Lookups named like their items.
QAction* FileMenu();
QAction* UpdateSuche();
QAction* DruckPageSetup();
QAction* FSize(int index);
QAction* FontsFont(int index);

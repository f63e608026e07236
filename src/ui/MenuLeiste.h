#pragma once
#include <functional>

class QMenuBar;
class QStyle;
class QWidget;

namespace ui {
// The program's one menu bar is built by the shell, above the work windows.
// A window puts it on through this seam: ui::installMenuBar(this) right after
// ui::content(...). Without a shell (tests of a single window) there is none.
using MenuBarInstaller = std::function<QMenuBar*(QWidget* window)>;
void setMenuBarInstaller(MenuBarInstaller installer);
// The installed bar, or nullptr when no shell has set an installer.
QMenuBar* installMenuBar(QWidget* window);

// The width that shows every title of the bar, none behind the overflow arrow.
int menuBarWidth(QMenuBar* bar);
// Keeps a window built with ui::content at least as wide as its menu bar
// needs, now and whenever a title changes (the layouts' sizes assume the bar
// at the top of the screen, not inside the window). A fixed content area
// stays its size, centred in the wider window. The installer calls it.
void widenForMenuBar(QWidget* window, QMenuBar* bar);

// The default style, for the program to set on its application: it draws
// everything alike, but the icon of a menu bar's overflow arrow is read only
// when the arrow is first shown. A new menu bar asks for that icon at once,
// and Qt's reading of it loads every picture format's plugin and libraries,
// which delayed the login window; the arrow shows only in a window too narrow
// for its titles.
QStyle* stilMitSpaeterUeberlaufpfeil();
} // namespace ui

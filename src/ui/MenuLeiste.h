#pragma once
#include <functional>

class QMenuBar;
class QWidget;

namespace ui {
// The program's one menu bar is built by the shell, above the work windows.
// A window puts it on through this seam: ui::installMenuBar(this) right after
// ui::content(...). Without a shell (tests of a single window) there is none.
using MenuBarInstaller = std::function<QMenuBar*(QWidget* window)>;
void setMenuBarInstaller(MenuBarInstaller installer);
// The installed bar, or nullptr when no shell has set an installer.
QMenuBar* installMenuBar(QWidget* window);
} // namespace ui

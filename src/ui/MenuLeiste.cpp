#include "ui/MenuLeiste.h"

namespace ui {
namespace {
MenuBarInstaller& installer()
{
    static MenuBarInstaller f;
    return f;
}
} // namespace

void setMenuBarInstaller(MenuBarInstaller f)
{
    installer() = std::move(f);
}

QMenuBar* installMenuBar(QWidget* window)
{
    return installer() ? installer()(window) : nullptr;
}
} // namespace ui

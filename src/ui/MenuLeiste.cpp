#include "ui/MenuLeiste.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>

#include <algorithm>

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

int menuBarWidth(QMenuBar* bar)
{
    // A bar of the same font, wide enough for all titles, measures them as
    // the style lays them out.
    QMenuBar probe;
    probe.setFont(bar->font());
    for (QAction* a : bar->actions())
        probe.addAction(a);
    probe.resize(100000, bar->sizeHint().height());
    int rechts = 0;
    for (QAction* a : bar->actions())
        if (a->isVisible())
            rechts = std::max(rechts, probe.actionGeometry(a).right() + 1);
    const QStyle* s = bar->style();
    return rechts + s->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar) +
           s->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar);
}

namespace {
// Follows the bar's titles with the room the window keeps for them. A child
// of the bar; it listens to the shared menu items, which change no title while
// a window goes away.
class MenuBarRoom : public QObject {
public:
    MenuBarRoom(QMenuBar* bar, QLayout* layout, QSpacerItem* room) : QObject(bar), m_layout(layout), m_room(room)
    {
        for (QAction* a : bar->actions())
            connect(a, &QAction::changed, this, &MenuBarRoom::update);
        update();
    }
    void update()
    {
        if (!m_layout)
            return;
        m_room->changeSize(menuBarWidth(static_cast<QMenuBar*>(parent())), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_layout->invalidate();
    }

private:
    QPointer<QLayout> m_layout;
    QSpacerItem* m_room; // owned by the layout
};
} // namespace

void widenForMenuBar(QWidget* window, QMenuBar* bar)
{
    QLayout* layout = window ? window->layout() : nullptr;
    if (!layout || !bar || layout->count() == 0)
        return;
    if (QWidget* inhalt = layout->itemAt(0)->widget(); inhalt && inhalt->minimumSize() == inhalt->maximumSize())
        layout->setAlignment(inhalt, Qt::AlignHCenter | Qt::AlignTop);
    layout->setSpacing(0);
    auto* room = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addItem(room);
    new MenuBarRoom(bar, layout, room);
}
} // namespace ui

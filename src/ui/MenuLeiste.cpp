#include "ui/MenuLeiste.h"

#include <QAction>
#include <QIcon>
#include <QIconEngine>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <optional>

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

namespace {
// An icon made by its function when it is first measured or drawn.
class SpaetesSymbol : public QIconEngine {
public:
    explicit SpaetesSymbol(std::function<QIcon()> machen) : m_machen(std::move(machen)) {}

    void paint(QPainter* p, const QRect& r, QIcon::Mode m, QIcon::State s) override
    {
        symbol().paint(p, r, Qt::AlignCenter, m, s);
    }
    QSize actualSize(const QSize& g, QIcon::Mode m, QIcon::State s) override { return symbol().actualSize(g, m, s); }
    QPixmap pixmap(const QSize& g, QIcon::Mode m, QIcon::State s) override { return symbol().pixmap(g, m, s); }
    QPixmap scaledPixmap(const QSize& g, QIcon::Mode m, QIcon::State s, qreal faktor) override
    {
        return symbol().pixmap(g, faktor, m, s);
    }
    QList<QSize> availableSizes(QIcon::Mode m, QIcon::State s) override { return symbol().availableSizes(m, s); }
    bool isNull() override { return symbol().isNull(); }
    QString key() const override { return QStringLiteral("SpaetesSymbol"); }
    QIconEngine* clone() const override { return new SpaetesSymbol(*this); }

private:
    const QIcon& symbol()
    {
        if (!m_symbol)
            m_symbol = m_machen();
        return *m_symbol;
    }

    std::function<QIcon()> m_machen;
    std::optional<QIcon> m_symbol;
};

class SpaeterUeberlaufpfeil : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap art, const QStyleOption* o, const QWidget* w) const override
    {
        if (art != SP_ToolBarHorizontalExtensionButton || o)
            return QProxyStyle::standardIcon(art, o, w);
        // The arrow's direction is the application's, as for a call without option.
        return QIcon(new SpaetesSymbol([stil = QPointer<const SpaeterUeberlaufpfeil>(this), art] {
            return stil ? stil->QProxyStyle::standardIcon(art, nullptr, nullptr) : QIcon();
        }));
    }
};
} // namespace

QStyle* stilMitSpaeterUeberlaufpfeil()
{
    return new SpaeterUeberlaufpfeil;
}
} // namespace ui

#include "controls/Tastknopf.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QToolButton>

namespace Tastknopf {
bool istDrucktaste(const QKeyEvent* e)
{
    if (e->isAutoRepeat() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    return e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

void ring(QPainter& p, const QWidget* w)
{
    ring(p, w, w->rect());
}

namespace {
void ringIn(QPainter& p, const QPalette& palette, const QRect& teil)
{
    // Two pixels wide in the highlight colour: it shows on the pale faces and
    // on the coloured pictures alike, and stays inside the control.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(palette.color(QPalette::Active, QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(teil).adjusted(1, 1, -1, -1));
    p.restore();
}
} // namespace

void ring(QPainter& p, const QWidget* w, const QRect& teil)
{
    ringIn(p, w->palette(), teil);
}

void zellenRing(QPainter& p, const QStyleOptionViewItem& option)
{
    if (option.state & QStyle::State_HasFocus)
        ringIn(p, option.widget ? option.widget->palette() : option.palette, option.rect);
}

void ringWennFokus(QWidget* w)
{
    if (!w->hasFocus())
        return;
    QPainter p(w);
    ring(p, w);
}

namespace {
// Tab focus without click focus.
void nurTab(QWidget* w)
{
    w->setFocusPolicy(Qt::TabFocus);
}

class Taster : public QObject {
public:
    Taster(QWidget* w, std::function<bool()> druecken, bool mitRing = true)
        : QObject(w), m_druecken(std::move(druecken)), m_ring(mitRing)
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* w = static_cast<QWidget*>(watched);
        switch (e->type()) {
        case QEvent::Paint:
            if (!m_ring)
                return false;
            // The control's own face first, then the ring over it.
            static_cast<QObject*>(w)->event(e);
            ringWennFokus(w);
            return true;
        case QEvent::KeyPress:
            if (!istDrucktaste(static_cast<QKeyEvent*>(e)))
                return false;
            return drueck(w, static_cast<QKeyEvent*>(e));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (m_ring)
                w->update();
            return false;
        default:
            return false;
        }
    }

private:
    bool drueck(QWidget* w, QKeyEvent* k)
    {
        if (m_druecken)
            return m_druecken();
        // Space is a Qt button's own key; Enter does the same at once.
        if (k->key() == Qt::Key_Space)
            return false;
        auto* b = static_cast<QAbstractButton*>(w);
        auto* t = qobject_cast<QToolButton*>(b);
        if (t && t->menu() && t->popupMode() != QToolButton::DelayedPopup)
            t->showMenu();
        else
            b->click();
        return true;
    }

    std::function<bool()> m_druecken;
    bool m_ring;
};

// Space, Enter or Return on a view's current cell.
class ZellenTaster : public QObject {
public:
    ZellenTaster(QAbstractItemView* v, std::function<void(const QModelIndex&)> klick)
        : QObject(v), m_view(v), m_klick(std::move(klick))
    {
        v->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_view || e->type() != QEvent::KeyPress || !istDrucktaste(static_cast<QKeyEvent*>(e)))
            return false;
        const QModelIndex i = m_view->currentIndex();
        if (!i.isValid())
            return false;
        m_klick(i);
        return true;
    }

private:
    QAbstractItemView* m_view;
    std::function<void(const QModelIndex&)> m_klick;
};
} // namespace

void tastbar(QAbstractButton* b)
{
    nurTab(b);
    new Taster(b, {});
}

void tastbar(QWidget* w, std::function<bool()> druecken)
{
    nurTab(w);
    new Taster(w, std::move(druecken));
}
void enterKlickt(QAbstractButton* b)
{
    new Taster(b, {}, false);
}

void zellenTaster(QAbstractItemView* v, std::function<void(const QModelIndex&)> klick)
{
    new ZellenTaster(v, std::move(klick));
}
} // namespace Tastknopf

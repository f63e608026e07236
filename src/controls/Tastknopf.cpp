#include "controls/Tastknopf.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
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

void ring(QPainter& p, const QWidget* w, const QRect& teil)
{
    // Two pixels wide in the highlight colour: it shows on the pale faces and
    // on the coloured pictures alike, and stays inside the control.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(w->palette().color(QPalette::Active, QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(teil).adjusted(1, 1, -1, -1));
    p.restore();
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
    Taster(QWidget* w, std::function<bool()> druecken) : QObject(w), m_druecken(std::move(druecken))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* w = static_cast<QWidget*>(watched);
        switch (e->type()) {
        case QEvent::Paint:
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
} // namespace Tastknopf

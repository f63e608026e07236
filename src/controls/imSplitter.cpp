/*
 * Moves a splitter bar, resizes or shifts the controls attached to it, and docks it at either end
 * of its window. SplitterLogic works on copies of the bar's geometry and the window's size;
 * imSplitter feeds it mouse events and turns its raised events into signals. Around each action
 * the widget calls syncIn first and syncOut last, so the logic starts from the real layout and its
 * result reaches the screen. The orientation must be fixed by openBar before the first move, as it
 * decides which axis counts.
 */
#include "controls/imSplitter.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

// ---- logic ----

void SplitterLogic::emitEvent(SplitterEvent e, int a, int b)
{
    if (raise)
        raise(e, a, b);
}

void SplitterLogic::open()
{
    horizontal = bar.height() < bar.width();
    dockedPosition = imSplitterIs::NotDocked;
}

bool SplitterLogic::moveSplitter(int dx, int dy, QPoint mouse)
{
    if (dx == 0)
        dx = mouse.x() - last.x();
    if (dy == 0)
        dy = mouse.y() - last.y();
    // Only the bar's own axis moves it; a step without movement there does nothing.
    const int delta = horizontal ? dy : dx;
    if (delta == 0)
        return false;
    // Example: in a window 400 wide with MinAfterArea 50 the limit is 350. A bar at 340 moved by
    // 20 would reach 360, so it stays at 340 rather than going to 350.
    const int n = (horizontal ? bar.top() : bar.left()) + delta;
    const int limit = (horizontal ? window.height() : window.width()) - MinAfterArea;
    if (n < MinBeforeArea || n > limit)
        return false; // dropped whole; the mouse keeps being measured from the last accepted point
    if (horizontal)
        bar.moveTop(n);
    else
        bar.moveLeft(n);
    // Raised before the attached controls are adjusted: a slot sees the bar in its new place but
    // the controls still in their old one.
    emitEvent(SplitterEvent::SplitterMoved, bar.left(), bar.top());
    last = mouse;
    if (docked) {
        docked = false;
        // dockedPosition is cleared only after this call, because the event's argument is taken
        // from it.
        emitEvent(SplitterEvent::Undocked, dockedPosition == imSplitterIs::DockedBefore, 0);
        dockedPosition = imSplitterIs::NotDocked;
    }
    adjust(delta);
    return true;
}

// Applies the bar's step to the attached controls as a difference, so their coordinates need not
// share the bar's origin. The caller has already checked the limits.
void SplitterLogic::adjust(int delta)
{
    // Sizes are held at zero: an edge does not pass the opposite edge.
    for (size_t i = 0; i < before.size(); ++i) {
        QRect r = before[i].get();
        if (horizontal)
            r.setHeight(qMax(0, r.height() + delta));
        else
            r.setWidth(qMax(0, r.width() + delta));
        before[i].set(r);
    }
    for (size_t i = 0; i < beforeNoResize.size(); ++i) {
        QRect r = beforeNoResize[i].get();
        r.translate(horizontal ? 0 : delta, horizontal ? delta : 0);
        beforeNoResize[i].set(r);
    }
    for (size_t i = 0; i < after.size(); ++i) {
        QRect r = after[i].get();
        if (horizontal) {
            // The size is taken before the move and reduced by the same step, which keeps the far
            // edge in place: top 100, height 200 and a step of 10 give top 110, height 190.
            const int h = qMax(0, r.height() - delta);
            r.moveTop(r.top() + delta);
            r.setHeight(h);
        } else {
            const int w = qMax(0, r.width() - delta);
            r.moveLeft(r.left() + delta);
            r.setWidth(w);
        }
        after[i].set(r);
    }
    for (size_t i = 0; i < afterNoResize.size(); ++i) {
        QRect r = afterNoResize[i].get();
        r.translate(horizontal ? 0 : delta, horizontal ? delta : 0);
        afterNoResize[i].set(r);
    }
}

// Both zones exclude their border. With sizes of 40 and a window of 400, position 39 docks before
// and 361 docks after, while 40 and 360 leave the bar free. A docked bar stays as it is.
void SplitterLogic::release(QPoint mouse)
{
    if (docked)
        return;
    const int pos = horizontal ? bar.top() : bar.left();
    const int size = horizontal ? window.height() : window.width();
    if (pos < DockBeforeSize)
        Dock(true, mouse);
    else if (pos > size - DockAfterSize)
        Dock(false, mouse);
}

bool SplitterLogic::doubleClick(QPoint mouse)
{
    if (docked)
        return false;
    if (DoubleClickAction == 1)
        Dock(true, mouse);
    else if (DoubleClickAction == 2)
        Dock(false, mouse);
    // Tells the state before the click: also true when the action has just docked the bar, or when
    // DoubleClickAction names no dock.
    return true;
}

void SplitterLogic::Dock(bool toStart, QPoint mouse)
{
    if (docked)
        return;
    const int pos = horizontal ? bar.top() : bar.left();
    const int size = horizontal ? window.height() : window.width();
    const int delta = toStart ? MinBeforeArea - pos : size - MinAfterArea - pos;
    moveSplitter(horizontal ? 0 : delta, horizontal ? delta : 0, mouse);
    // Set only after the move; set earlier, moveSplitter would take its own step as leaving the
    // dock and raise Undocked.
    docked = true;
    dockedPosition = toStart ? imSplitterIs::DockedBefore : imSplitterIs::DockedAfter;
    emitEvent(SplitterEvent::Docked, toStart, 0);
}

// ---- widget ----

imSplitter::imSplitter(QWidget* parent) : QWidget(parent)
{
    // The widget takes over the bar's geometry before any signal goes out, so slots that read
    // geometry() get the new position.
    m_logic.raise = [this](SplitterEvent e, int a, int b) {
        syncOut();
        switch (e) {
        case SplitterEvent::Docked:
            emit Docked(a != 0);
            break;
        case SplitterEvent::Undocked:
            emit Undocked(a != 0);
            break;
        case SplitterEvent::SplitterMoved:
            emit SplitterMoved(a, b);
            break;
        }
    };
}

SplitterLogic::Attached imSplitter::attach(QWidget* control)
{
    // The control is not owned. The guarded pointer turns null when it is deleted, so the stored
    // functions may outlive it.
    QPointer<QWidget> w(control);
    // A control that is gone reads as empty and is not touched.
    return {[w] { return w ? w->geometry() : QRect(); },
            [w](const QRect& r) {
                if (w)
                    w->setGeometry(r);
            }};
}

void imSplitter::AddControl(QWidget* control, bool before)
{
    if (!control)
        return;
    (before ? m_logic.before : m_logic.after).push_back(attach(control));
}

void imSplitter::AddControlNoResize(QWidget* control, bool before)
{
    if (!control)
        return;
    (before ? m_logic.beforeNoResize : m_logic.afterNoResize).push_back(attach(control));
}

void imSplitter::syncIn()
{
    m_logic.bar = geometry();
    // Without a parent the size is -1 by -1; with minimums of 0 or more every move is then
    // refused.
    m_logic.window = parentWidget() ? parentWidget()->size() : QSize();
}

void imSplitter::syncOut()
{
    if (geometry() != m_logic.bar)
        setGeometry(m_logic.bar);
}

// The bar's shape at the first call decides the orientation, even if that call comes from
// MoveSplitter or Dock before the first show. Later changes of shape do not alter it.
void imSplitter::openBar()
{
    if (m_opened)
        return;
    m_opened = true;
    syncIn();
    m_logic.open();
    setCursor(m_logic.horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
    emit Open();
}

void imSplitter::MoveSplitter(int dx, int dy)
{
    openBar();
    syncIn();
    m_logic.moveSplitter(dx, dy, QCursor::pos());
    syncOut();
}

void imSplitter::Dock(bool toStart)
{
    openBar();
    syncIn();
    m_logic.Dock(toStart, QCursor::pos());
    syncOut();
}

void imSplitter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int x = width() / 2;
    p.setPen(QColor(0xD6, 0xD8, 0xD8));
    p.drawLine(x, 0, x, height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x00, 0x00));
    // Three dots, 13 pixels apart, around the middle: a bar 8 by 100 gets them at left 3 and tops
    // 34, 47 and 60.
    const int dx = static_cast<int>(width() / 2.0 - 1);
    const int dy = static_cast<int>(height() / 2.0 - 3);
    for (int off : {-13, 0, 13})
        p.drawEllipse(QRect(dx, dy + off, 4, 4));
}

void imSplitter::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    openBar();
}

void imSplitter::mousePressEvent(QMouseEvent* e)
{
    openBar();
    syncIn();
    // Screen coordinates, because the bar moves under the pointer while dragged and positions
    // inside it would shift along.
    m_logic.press(e->globalPosition().toPoint());
    emit MouseDown(e->position().toPoint().x(), e->position().toPoint().y());
    e->accept();
}

void imSplitter::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    syncIn();
    m_logic.moveSplitter(0, 0, e->globalPosition().toPoint());
    syncOut();
    // Emitted for every drag step with the left button, including those the logic refused;
    // SplitterMoved tells of accepted ones.
    emit MouseDrag(e->position().toPoint().x(), e->position().toPoint().y());
}

void imSplitter::mouseReleaseEvent(QMouseEvent* e)
{
    // Goes out before release may dock the bar, so a MouseUp slot still sees the state of the
    // drag.
    emit MouseUp(e->position().toPoint().x(), e->position().toPoint().y());
    syncIn();
    m_logic.release(e->globalPosition().toPoint());
    syncOut();
}

void imSplitter::mouseDoubleClickEvent(QMouseEvent* e)
{
    syncIn();
    const bool notDocked = m_logic.doubleClick(e->globalPosition().toPoint());
    syncOut();
    // Follows any Docked signal that the same double-click caused.
    if (notDocked)
        emit DoubleClick(e->position().toPoint().x(), e->position().toPoint().y());
}

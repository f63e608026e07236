/*
 * Lets the user pick one cell of a table and paints the cell backgrounds itself. Mouse presses and
 * the keyboard filter both end in pickCell, which stores the cell, schedules repaints of the old
 * and new one and emits CellClick. The delegate calls paintBackground, which reads that stored
 * cell and the hovered row, so both must be set before a repaint is asked for.
 */
#include "controls/SelectCellLB.h"

#include "controls/Tastknopf.h"
#include "controls/Zeilenhoehe.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

SelectCellLB::SelectCellLB(QWidget* parent) : QTableWidget(parent)
{
    // Without tracking, Qt reports moves only while a button is down, and the hovered row would
    // not follow the pointer.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not own its delegate; the parent passed here deletes it with the table.
    setItemDelegate(new CellBackgroundDelegate(
        [this](QPainter* p, const QRect& r, int row, int col, bool sel) { paintBackground(p, r, row, col, sel); },
        this));
    zeilenNachSchrift(this);
    // Space or Enter pick the current cell as a click in its middle does.
    Tastknopf::zellenTaster(this, [this](const QModelIndex& i) {
        const QRect r = visualRect(i);
        pickCell(i.row(), i.column(), r.width() / 2, r.height() / 2);
    });
}

void SelectCellLB::openList()
{
    if (m_opened)
        return;
    // Set before Open is emitted, so a slot that calls openList again returns at once. A cell
    // picked earlier is forgotten here.
    m_opened = true;
    SelectedRow = -1;
    SelectedColumn = -1;
    emit Open();
}

void SelectCellLB::showEvent(QShowEvent* e)
{
    QTableWidget::showEvent(e);
    openList();
}

void SelectCellLB::redrawCell(int row, int column)
{
    // The old cell may lie outside the table by now if rows or columns were removed.
    if (row >= 0 && column >= 0 && row < rowCount() && column < columnCount())
        viewport()->update(visualRect(model()->index(row, column)));
}

void SelectCellLB::pickCell(int row, int column, int x, int y)
{
    const int prevRow = SelectedRow, prevColumn = SelectedColumn;
    SelectedColumn = column;
    SelectedRow = row;
    if (prevRow != -1 && prevColumn != -1)
        redrawCell(prevRow, prevColumn);
    redrawCell(row, column);
    emit CellClick(row, column, x, y);
}

void SelectCellLB::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (!idx.isValid()) {
        QTableWidget::mousePressEvent(e);
        return;
    }
    // The click picks the cell; the base neither selects the row nor edits.
    const QRect r = visualRect(idx);
    // CellClick carries positions inside the cell: a press at x 112 in a cell starting at 100
    // gives 12.
    const QPoint p = e->position().toPoint() - r.topLeft();
    pickCell(idx.row(), idx.column(), p.x(), p.y());
    e->accept();
}

void SelectCellLB::mouseDoubleClickEvent(QMouseEvent* e)
{
    mousePressEvent(e);
}

void SelectCellLB::hoverAt(int row)
{
    redraw(m_hover.move(row, rowCount()));
}

void SelectCellLB::pointerLeft()
{
    redraw(m_hover.leave());
}

void SelectCellLB::mouseMoveEvent(QMouseEvent* e)
{
    hoverAt(rowAt(e->position().toPoint().y()));
    e->accept();
}

bool SelectCellLB::viewportEvent(QEvent* e)
{
    // Leave is delivered to the viewport, so it is caught here; the base still gets it.
    if (e->type() == QEvent::Leave)
        pointerLeft();
    return QTableWidget::viewportEvent(e);
}

void SelectCellLB::redraw(const HoverRows::Redraw& r)
{
    if (r.all) {
        viewport()->update();
        return;
    }
    for (int row : r.rows)
        viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void SelectCellLB::paintBackground(QPainter* p, const QRect& cell, int row, int column, bool selected)
{
    if (row == SelectedRow && column == SelectedColumn) {
        p->fillRect(QRect(0, 0, qMax(0, cell.width() - 3), cell.height()), palette().highlight());
        emit CellBackgroundPaint(p, cell, row, column);
        return;
    }
    p->fillRect(cell, palette().base());
    emit CellBackgroundPaint(p, cell, row, column);
    // Painted after the signal, so yellow covers what a slot drew; the picked cell has returned
    // above.
    if (row == m_hover.row && !selected)
        p->fillRect(cell, QColor(255, 255, 0));
}

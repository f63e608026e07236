/*
 * Shows a table whose row backgrounds it paints itself and whose rows it sorts on a header press.
 * Mouse moves and the leave event go to m_hover, which answers with the rows to redraw; the
 * delegate then calls paintBackground() for stripe and hover colour. HeaderPressed() gets a
 * permutation from germanRowOrder() and moves the cell items by it.
 */
#include "controls/Autolistbox.h"

#include "controls/Zeilenhoehe.h"

#include "shared/GermanSort.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Entry i of the result is the old row that belongs at position i: "Zahn", "Ärger" ascending gives
// 1, 0.
QList<int> germanRowOrder(const QStringList& texts, Qt::SortOrder order)
{
    // GermanSort::less compares comparison forms ("Ärger" as "Aerger").
    QStringList formen;
    formen.reserve(texts.size());
    for (const QString& t : texts)
        formen << GermanSort::vergleichsform(t);
    QList<int> rows(texts.size());
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = i;
    // Descending swaps the arguments instead of reversing the result, so equal texts keep their
    // order in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? GermanSort::less(formen[a], formen[b])
                                           : GermanSort::less(formen[b], formen[a]);
    });
    return rows;
}

Autolistbox::Autolistbox(QWidget* parent) : QTableWidget(parent)
{
    // Without tracking, moves arrive only while a mouse button is held, and the hover would not
    // follow the pointer.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new CellBackgroundDelegate(
        [this](QPainter* p, const QRect& r, int row, int, bool sel) { paintBackground(p, r, row, sel); }, this));
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &Autolistbox::HeaderPressed);
    zeilenNachSchrift(this);
}

QColor Autolistbox::stripeColour(int row)
{
    return row % 2 == 0 ? QColor(0xE5, 0xFC, 0xFF) : QColor(Qt::white);
}

void Autolistbox::openList()
{
    if (m_opened)
        return;
    m_opened = true;
    emit Open();
}

void Autolistbox::showEvent(QShowEvent* e)
{
    QTableWidget::showEvent(e);
    openList();
}

void Autolistbox::hoverAt(int row)
{
    redraw(m_hover.move(row, rowCount()));
}

void Autolistbox::pointerLeft()
{
    redraw(m_hover.leave());
}

void Autolistbox::mouseMoveEvent(QMouseEvent* e)
{
    hoverAt(rowAt(e->position().toPoint().y()));
    QTableWidget::mouseMoveEvent(e);
}

bool Autolistbox::viewportEvent(QEvent* e)
{
    // No move event follows once the pointer is out, so the hover colour would otherwise stay.
    if (e->type() == QEvent::Leave)
        pointerLeft();
    return QTableWidget::viewportEvent(e);
}

void Autolistbox::redraw(const HoverRows::Redraw& r)
{
    if (r.all) {
        viewport()->update();
        return;
    }
    for (int row : r.rows)
        viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void Autolistbox::paintBackground(QPainter* p, const QRect& cell, int row, bool selected)
{
    if (selected)
        return; // the base shows the selection
    // The stripe stops 3 pixels short, so a cell 100 wide is striped for 97; the hover colour is
    // painted afterwards to lie on top.
    p->fillRect(QRect(0, 0, qMax(0, cell.width() - 3), cell.height()), stripeColour(row));
    if (row == m_hover.row)
        p->fillRect(cell, QColor(150, 200, 255));
}

void Autolistbox::HeaderPressed(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    // A new column starts ascending, as does the very first press, since m_sortColumn is -1; the
    // same column alternates.
    m_order = (column == m_sortColumn && m_order == Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    QStringList texts;
    for (int r = 0; r < rowCount(); ++r)
        texts << (item(r, column) ? item(r, column)->text() : QString());
    const QList<int> order = germanRowOrder(texts, m_order);
    // Take all items out, then put them back in the new order; the selection follows its rows.
    QList<QList<QTableWidgetItem*>> rows;
    QList<bool> selected;
    for (int r = 0; r < rowCount(); ++r) {
        QList<QTableWidgetItem*> items;
        // takeItem() hands over the item without deleting it. All rows must be out before the
        // refill, since setItem() deletes an item it replaces.
        for (int c = 0; c < columnCount(); ++c)
            items << takeItem(r, c);
        rows << items;
        selected << selectionModel()->isRowSelected(r, QModelIndex());
    }
    clearSelection();
    for (int r = 0; r < order.size(); ++r) {
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, rows[order[r]][c]);
        if (selected[order[r]])
            selectionModel()->select(model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, m_order);
}

#pragma once
#include <QList>
#include <QStyledItemDelegate>

#include <functional>

// The row under the pointer of the custom lists, and which rows a mouse move
// must redraw: the row under the pointer with two rows on each side, and the row
// that was under the pointer before, so a move that skips rows leaves no
// coloured row behind.
class HoverRows {
public:
    struct Redraw {
        bool all = false;
        QList<int> rows;
    };
    int row = -1; // -1 = over no row

    // row at the pointer (-1 = none) in a list of rowCount rows.
    Redraw move(int atRow, int rowCount);
    Redraw leave();
};

// Lets a list paint each cell's background itself; the item's text and the
// base's selection are drawn by the style over it, and the current cell of
// a list that has the focus gets a ring.
class CellBackgroundDelegate : public QStyledItemDelegate {
public:
    using Painter = std::function<void(QPainter*, const QRect&, int row, int column, bool selected)>;
    CellBackgroundDelegate(Painter painter, QObject* parent) : QStyledItemDelegate(parent), m_painter(painter) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Painter m_painter;
};

#pragma once
#include "controls/ListHover.h"

#include <QTableWidget>

// A list with alternating stripes, the row under the pointer in light blue and
// a German sort on a header press.
class Autolistbox : public QTableWidget {
    Q_OBJECT
public:
    explicit Autolistbox(QWidget* parent = nullptr);
    void openList();
    int hoverRow() const { return m_hover.row; }
    void hoverAt(int row);
    void pointerLeft();
    // Sorts the rows by a column with the German sort rule; pressing the same
    // header again reverses the order.
    void HeaderPressed(int column);

    static QColor stripeColour(int row);

signals:
    void Open();

protected:
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    void paintBackground(QPainter* p, const QRect& cell, int row, bool selected);
    void redraw(const HoverRows::Redraw& r);

    HoverRows m_hover;
    bool m_opened = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

// The row order for sorting texts with the German rule (stable).
QList<int> germanRowOrder(const QStringList& texts, Qt::SortOrder order);

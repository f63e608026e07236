#pragma once
#include "controls/ListHover.h"

#include <QTableWidget>

// A list in which the user picks one cell: the picked cell shows the highlight
// colour, the row under the pointer is yellow. The arrows move a ringed
// current cell; Space or Enter pick it as a click does.
class SelectCellLB : public QTableWidget {
    Q_OBJECT
public:
    explicit SelectCellLB(QWidget* parent = nullptr);
    // Runs the open handling once (no cell picked, Open); done by itself at the first show.
    void openList();
    int hoverRow() const { return m_hover.row; }
    // Mouse handling as plain calls (tests and the event handlers).
    void pickCell(int row, int column, int x, int y);
    void hoverAt(int row);
    void pointerLeft();

signals:
    void Open();
    void CellClick(int row, int column, int x, int y);
    void CellBackgroundPaint(QPainter* g, const QRect& cell, int row, int column);

protected:
    int SelectedColumn = -1;
    int SelectedRow = -1;

    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    void paintBackground(QPainter* p, const QRect& cell, int row, int column, bool selected);
    void redraw(const HoverRows::Redraw& r);
    void redrawCell(int row, int column);

    HoverRows m_hover;
    bool m_opened = false;
};

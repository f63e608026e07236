#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace ui {
// The edges of its area a control is locked to. Locked left and right it
// grows with the area's width; locked right only it moves with the right
// edge; locked left only, or neither way, it stays. Top and bottom alike.
// With both edges of an axis locked, NurWachsen keeps the control at least
// at its layout size: on an area smaller than the layout it moves with the
// right or bottom edge instead of shrinking. NurSchrumpfen keeps it at most
// at its layout size: on a larger area it stays as laid out.
enum Lock : unsigned { L = 1, T = 2, R = 4, B = 8, NurWachsen = 16, NurSchrumpfen = 32 };

// Where a control laid out at r lies when its area has grown by `grown`
// (negative: shrunk). Width and height never go below 0.
QRect anchored(const QRect& r, unsigned locks, QSize grown);

// The places of an area's controls, from the window's layout table (the
// area: the window itself or the widget below its menu bar). Each row is one
// call:
//
//   m_place = new ui::Placement(this, QSize(1022, 610));   // the layout's size
//   m_list = m_place->place(new QTreeWidget(this), 17, 13, 175, 468, ui::L | ui::T | ui::B);
//   m_exit = m_place->place(ui::iconButton(this, ...), 973, 572, 29, 22, ui::R | ui::B);
//
// Whenever the area is resized every control is placed anew from its row
// along the axes it is locked right or bottom on; along the others it is left
// where it is, so a later change of its geometry there (a splitter) stays.
// The placement belongs to the area.
class Placement : public QObject {
public:
    Placement(QWidget* area, QSize layoutSize);

    template <class W> W* place(W* w, int x, int y, int width, int height, unsigned locks = L | T)
    {
        return place(w, QRect(x, y, width, height), locks);
    }
    template <class W> W* place(W* w, const QRect& r, unsigned locks = L | T)
    {
        add(w, r, locks);
        return w;
    }
    // A new layout rectangle for a placed control (a label that needs more room).
    void move(QWidget* w, const QRect& r);
    // The control's layout rectangle; empty when it is not placed here.
    QRect layoutRect(const QWidget* w) const;
    // Places every control for the area's current size.
    void arrange();
    // The smallest area the layout works in, at most the layout's size:
    // controls that lie apart in the layout do not overlap, none leaves the
    // area, and a control that grows with the area keeps the room it needs
    // (its minimum size hint, up to its layout size). Windows that may be
    // resized take it as their content's minimum size. Verborgene::auslassen
    // leaves hidden controls out: for a window that shows one only at times
    // and computes the size again whenever it does.
    enum class Verborgene { zaehlen, auslassen };
    QSize mindestgroesse(Verborgene verborgene = Verborgene::zaehlen) const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Row {
        QPointer<QWidget> w;
        QRect r;
        unsigned locks;
    };
    void add(QWidget* w, const QRect& r, unsigned locks);
    void apply(const Row& row) const;

    QWidget* m_area;
    QSize m_layoutSize;
    QList<Row> m_rows;
};
} // namespace ui

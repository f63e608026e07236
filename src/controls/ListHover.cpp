/*
 * Keeps track of the row under the pointer and paints list cells in layers: the list's own
 * background, then the style's item, then the focus ring.
 */
#include "controls/ListHover.h"

#include "controls/Tastknopf.h"

#include <QApplication>
#include <QPainter>

HoverRows::Redraw HoverRows::move(int atRow, int rowCount)
{
    Redraw r;
    const int previous = row;
    // Off the rows there is no neighbourhood to name, so everything is redrawn.
    if (atRow < 0 || atRow >= rowCount) {
        row = -1;
        r.all = true;
        return r;
    }
    row = atRow;
    for (int i = atRow - 2; i <= atRow + 2; ++i)
        if (i >= 0 && i < rowCount)
            r.rows << i;
    // Going from row 2 to 7 of 10 gives 5 to 9 and then 2. The range check drops a previous row
    // that a shortened list no longer has.
    if (previous >= 0 && previous < rowCount && !r.rows.contains(previous))
        r.rows << previous;
    return r;
}

HoverRows::Redraw HoverRows::leave()
{
    row = -1;
    return Redraw{true, {}};
}

void CellBackgroundDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    p->save();
    // The painter works from (0, 0) and cannot draw outside the cell; restore() undoes its
    // changes.
    p->translate(opt.rect.topLeft());
    p->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
    m_painter(p, QRect(QPoint(0, 0), opt.rect.size()), index.row(), index.column(), selected);
    p->restore();
    // Otherwise the style would fill the item's own background over what was just painted.
    opt.backgroundBrush = Qt::NoBrush;
    const bool aktuell = opt.state & QStyle::State_HasFocus;
    // The style's own focus frame is dotted or missing; the current cell
    // gets the ring of the focused buttons instead.
    opt.state &= ~QStyle::State_HasFocus;
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
    if (aktuell) {
        opt.state |= QStyle::State_HasFocus;
        Tastknopf::zellenRing(*p, opt);
    }
}

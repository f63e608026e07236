#include "ui/Placement.h"

#include <QEvent>

#include <algorithm>

namespace ui {
QRect anchored(const QRect& r, unsigned locks, QSize grown)
{
    QRect g = r;
    if ((locks & L) && (locks & R))
        g.setWidth(std::max(0, r.width() + grown.width()));
    else if (locks & R)
        g.moveLeft(r.left() + grown.width());
    if ((locks & T) && (locks & B))
        g.setHeight(std::max(0, r.height() + grown.height()));
    else if (locks & B)
        g.moveTop(r.top() + grown.height());
    return g;
}

Placement::Placement(QWidget* area, QSize layoutSize) : QObject(area), m_area(area), m_layoutSize(layoutSize)
{
    area->installEventFilter(this);
}

void Placement::add(QWidget* w, const QRect& r, unsigned locks)
{
    m_rows << Row{w, r, locks};
    apply(m_rows.last());
}

void Placement::move(QWidget* w, const QRect& r)
{
    for (Row& row : m_rows)
        if (row.w == w) {
            row.r = r;
            apply(row);
        }
}

QRect Placement::layoutRect(const QWidget* w) const
{
    for (const Row& row : m_rows)
        if (row.w == w)
            return row.r;
    return {};
}

void Placement::apply(const Row& row) const
{
    if (row.w)
        row.w->setGeometry(anchored(row.r, row.locks, m_area->size() - m_layoutSize));
}

void Placement::arrange()
{
    for (const Row& row : std::as_const(m_rows))
        if (row.locks & (R | B))
            apply(row);
}

bool Placement::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_area && e->type() == QEvent::Resize)
        arrange();
    return QObject::eventFilter(watched, e);
}
} // namespace ui

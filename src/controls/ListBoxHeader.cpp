/*
 * Draws column headings in a strip laid over the top edge of a table view. Attach_to_Listbox()
 * watches the list and its viewport: when the list moves or changes size, place() follows it, and
 * when only the columns change, the strip is repainted. Painting asks the list for its columns
 * each time, so no column positions are stored here.
 */
#include "controls/ListBoxHeader.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>

QList<int> headerShades(int height)
{
    QList<int> shades;
    const int h = height / 2;
    // Also keeps the division below from dividing by 0.
    if (h < 1) {
        for (int i = 0; i < height; ++i)
            shades << 255;
        return shades;
    }
    float value = 255.0f;
    float step = (255.0f - 224.0f) / static_cast<float>(h);
    for (int i = 0; i < height; ++i) {
        shades << static_cast<int>(value);
        // The step turns round after the middle row is stored. Height 4 has a step of 15.5 and
        // gives 255, 239, 224, 239.
        if (i == h)
            step = -step;
        value -= step;
    }
    return shades;
}

QRect headerPlacement(const QRect& list, int rowHeight)
{
    // A list with its top at 50 and rows of 20 gets a strip from 31 to 50.
    return QRect(list.left(), list.top() - rowHeight + 1, list.width(), rowHeight);
}

ListBoxHeader::ListBoxHeader(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void ListBoxHeader::Add_Header(const QString& text)
{
    xHeader << text;
    update();
}

void ListBoxHeader::Attach_to_Listbox(QTableView* list)
{
    // The old list must let go of the strip, or its moves and column changes would still act on
    // it. Attaching the same list again skips both blocks, so the connection is not made twice.
    if (QTableView* alt = this->list(); alt && alt != list) {
        alt->removeEventFilter(this);
        alt->viewport()->removeEventFilter(this);
        alt->horizontalHeader()->disconnect(this);
    }
    if (list && list != this->list()) {
        list->installEventFilter(this);
        // The columns change without the list changing its size: when its
        // scroll bar comes or goes, and when a column is resized.
        list->viewport()->installEventFilter(this);
        connect(list->horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    }
    // The strip takes over the list's geometry unchanged, so both need the same parent. With null
    // it stays where it is and paints nothing.
    xParent = list;
    place();
    update();
}

bool ListBoxHeader::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == xParent.data() && (e->type() == QEvent::Move || e->type() == QEvent::Resize))
        place();
    else if (list() && watched == list()->viewport() && e->type() == QEvent::Resize)
        update();
    // The base class lets the event through, so the list still handles it.
    return QWidget::eventFilter(watched, e);
}

void ListBoxHeader::place()
{
    QTableView* lb = list();
    if (!lb)
        return;
    const QRect r = headerPlacement(lb->geometry(), lb->verticalHeader()->defaultSectionSize());
    if (geometry() != r)
        setGeometry(r);
    // Keeps the strip above its sibling, whose top row it covers.
    raise();
}

void ListBoxHeader::paintEvent(QPaintEvent*)
{
    QTableView* lb = list();
    if (!lb)
        return;
    QPainter g(this);
    const int W = width(), H = height();
    const QList<int> shades = headerShades(H);
    for (int i = 0; i < H; ++i) {
        g.setPen(QColor(shades[i], shades[i], shades[i]));
        g.drawLine(0, i, W, i);
    }
    const QColor rule(195, 195, 195);
    g.setPen(rule);
    g.drawRect(0, 0, W - 1, H - 1);

    g.setFont(headerFont());
    const QFontMetrics fm(g.font());
    // drawText() takes the baseline, not the top: with a strip of 20, a font height of 14 and an
    // ascent of 11, y is 3 + 11 = 14.
    const int y = (H - fm.height()) / 2 + fm.ascent();
    const int columns = lb->model() ? lb->model()->columnCount() : 0;
    for (int i = 0; i < columns; ++i) {
        const QRect r = headerRect(i);
        if (r.isEmpty())
            continue;
        if (r.left() > 0) {
            g.setPen(rule);
            g.drawLine(r.left(), 0, r.left(), H);
        }
        // Columns beyond the added headings get their line but no text.
        if (i < xHeader.size()) {
            g.setPen(Qt::black);
            g.drawText(r.left() + (r.width() - fm.horizontalAdvance(xHeader[i])) / 2, y, xHeader[i]);
        }
    }
}

QFont ListBoxHeader::headerFont() const
{
    // 12 as the windows count sizes: pixels, so that the headings fit the
    // columns on any screen.
    QFont f = list() ? list()->font() : font();
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

QRect ListBoxHeader::headerRect(int i) const
{
    const QTableView* lb = list();
    if (!lb || lb->isColumnHidden(i))
        return {};
    // The columns begin inside the list's frame and end before its scroll bar.
    const QRect ansicht = lb->viewport()->geometry();
    // The position takes in horizontal scrolling and can be negative.
    const int x0 = ansicht.left() + lb->columnViewportPosition(i);
    const QRect r(x0, 0, lb->columnWidth(i), height());
    // With a viewport from 1 to 200, a column at 151 that is 80 wide is cut to 50. One scrolled
    // out of sight becomes empty, and painting skips it.
    return r.intersected(QRect(ansicht.left(), 0, ansicht.width(), height()));
}

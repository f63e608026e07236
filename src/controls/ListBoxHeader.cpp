#include "controls/ListBoxHeader.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>

QList<int> headerShades(int height)
{
    QList<int> shades;
    const int h = height / 2;
    if (h < 1) {
        for (int i = 0; i < height; ++i)
            shades << 255;
        return shades;
    }
    float value = 255.0f;
    float step = (255.0f - 224.0f) / static_cast<float>(h);
    for (int i = 0; i < height; ++i) {
        shades << static_cast<int>(value);
        if (i == h)
            step = -step;
        value -= step;
    }
    return shades;
}

QRect headerPlacement(const QRect& list, int rowHeight)
{
    return QRect(list.left(), list.top() - rowHeight + 1, list.width(), rowHeight);
}

QList<int> headerColumnStarts(const QList<int>& widths)
{
    QList<int> starts;
    int x0 = 0;
    for (int w : widths) {
        starts << x0;
        x0 += w;
    }
    return starts;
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
    if (xParent && xParent != list)
        xParent->removeEventFilter(this);
    xParent = list;
    if (list)
        list->installEventFilter(this);
    place();
    update();
}

bool ListBoxHeader::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == xParent.data() && (e->type() == QEvent::Move || e->type() == QEvent::Resize))
        place();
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

    QFont f = lb->font();
    f.setPointSize(12);
    f.setBold(true);
    g.setFont(f);
    const QFontMetrics fm(f);
    const int y = (H - fm.height()) / 2 + fm.ascent();

    QList<int> widths;
    const int columns = lb->model() ? lb->model()->columnCount() : 0;
    for (int i = 0; i < columns; ++i)
        widths << (lb->isColumnHidden(i) ? 0 : lb->columnWidth(i));
    const QList<int> starts = headerColumnStarts(widths);
    for (int i = 0; i < widths.size(); ++i) {
        const int x0 = starts[i];
        if (x0 > 0) {
            g.setPen(rule);
            g.drawLine(x0, 0, x0, H);
        }
        if (i < xHeader.size()) {
            g.setPen(Qt::black);
            g.drawText(x0 + (widths[i] - fm.horizontalAdvance(xHeader[i])) / 2, y, xHeader[i]);
        }
    }
}

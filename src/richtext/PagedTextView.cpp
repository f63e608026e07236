#include "richtext/PagedTextView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace richtext {

namespace {
constexpr double kDefaultTabStop = 36; // half an inch, in points

void setTabStop(QTextDocument* doc, double points)
{
    QTextOption opt = doc->defaultTextOption();
    opt.setTabStopDistance(points);
    doc->setDefaultTextOption(opt);
}
} // namespace

PagedTextView::PagedTextView(QWidget* parent)
    : QAbstractScrollArea(parent), m_ownDoc(new QTextDocument(this)), m_defaultLayout(richtext::defaultPageLayout())
{
    m_ownDoc->setDefaultFont(QFont(QStringLiteral("Arial"), 14));
    setTabStop(m_ownDoc, kDefaultTabStop);
    m_ownDoc->setUndoRedoEnabled(true);
    setDocument(nullptr);
    m_pages.setPageLayout(m_defaultLayout);
    verticalScrollBar()->setSingleStep(8 * 4);
    horizontalScrollBar()->setSingleStep(8 * 4);
    setFocusPolicy(Qt::StrongFocus);
}

PagedTextView::~PagedTextView() = default;

void PagedTextView::setDocument(QTextDocument* doc)
{
    if (m_docConnection)
        disconnect(m_docConnection);
    if (m_destroyedConnection)
        disconnect(m_destroyedConnection);
    QTextDocument* shown = doc ? doc : m_ownDoc;
    m_pages.setDocument(shown);
    m_docConnection = connect(shown, &QTextDocument::contentsChanged, this, &PagedTextView::documentChanged);
    // A document that goes away leaves the view with its own (empty) one.
    if (shown != m_ownDoc)
        m_destroyedConnection = connect(shown, &QObject::destroyed, this, [this] { setDocument(nullptr); });
    documentChanged();
}

bool PagedTextView::setRTF(const QByteArray& rtf)
{
    QTextDocument* doc = document();
    RtfReader reader;
    const bool ok = reader.read(rtf, doc);
    const RtfPageFormat& page = reader.pageFormat();
    setTabStop(doc, page.defaultTab ? *page.defaultTab / 20.0 : kDefaultTabStop);
    m_pages.setPageLayout(page.applyTo(m_defaultLayout));
    documentChanged();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    return ok;
}

bool PagedTextView::setRTF(const QString& rtf)
{
    return setRTF(RtfReader::bytesOf(rtf));
}

void PagedTextView::setDefaultPageLayout(const QPageLayout& layout)
{
    m_defaultLayout = layout;
}

void PagedTextView::setPageLayout(const QPageLayout& layout)
{
    m_pages.setPageLayout(layout);
    documentChanged();
}

void PagedTextView::setPageNumberFont(const QString& family)
{
    m_pages.setPageNumberFont(family);
    viewport()->update();
}

double PagedTextView::displayScale() const
{
    return logicalDpiX() / 72.0 * m_zoom;
}

void PagedTextView::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    updateScrollBars();
    viewport()->update();
}

void PagedTextView::setBackdropColor(const QColor& c)
{
    m_backdrop = c;
    viewport()->update();
}

bool PagedTextView::print(QPrinter* printer, int fromPage, int toPage)
{
    return m_pages.print(printer, fromPage, toPage);
}

void PagedTextView::documentChanged()
{
    m_pages.invalidate();
    updateScrollBars();
    viewport()->update();
}

int PagedTextView::gap() const
{
    return std::max(8, int(std::lround(12 * m_zoom)));
}

QSize PagedTextView::pageSizePixels() const
{
    const QSizeF pt = m_pages.pageSize();
    const double s = displayScale();
    return QSize(int(std::ceil(pt.width() * s)), int(std::ceil(pt.height() * s)));
}

void PagedTextView::updateScrollBars()
{
    const QSize page = pageSizePixels();
    const int count = m_pages.pageCount();
    const int totalHeight = count * (page.height() + gap()) + gap();
    const int totalWidth = page.width() + 2 * gap();
    const QSize vp = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, totalHeight - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
    horizontalScrollBar()->setRange(0, std::max(0, totalWidth - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
}

QRect PagedTextView::pageRect(int index)
{
    const QSize page = pageSizePixels();
    const int totalWidth = page.width() + 2 * gap();
    // Centred when the viewport is wider than the page.
    const int x = totalWidth <= viewport()->width() ? (viewport()->width() - page.width()) / 2
                                                    : gap() - horizontalScrollBar()->value();
    const int y = gap() + index * (page.height() + gap()) - verticalScrollBar()->value();
    return QRect(QPoint(x, y), page);
}

void PagedTextView::scrollToPage(int index)
{
    const int count = m_pages.pageCount();
    index = std::clamp(index, 0, std::max(0, count - 1));
    verticalScrollBar()->setValue(index * (pageSizePixels().height() + gap()));
}

int PagedTextView::currentPage()
{
    const int step = pageSizePixels().height() + gap();
    const int count = m_pages.pageCount();
    return std::clamp(step > 0 ? verticalScrollBar()->value() / step : 0, 0, std::max(0, count - 1));
}

void PagedTextView::drawPage(QPainter& painter, int index, double scale)
{
    m_pages.drawPage(painter, index, false, scale);
}

void PagedTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), m_backdrop);
    const int count = m_pages.pageCount();
    const QSize page = pageSizePixels();
    const int step = page.height() + gap();
    if (step <= 0)
        return;
    const int first = std::max(0, (verticalScrollBar()->value() - gap()) / step);
    const double s = displayScale();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int i = first; i < count; ++i) {
        const QRect r = pageRect(i);
        if (r.top() > viewport()->height())
            break;
        painter.fillRect(r.translated(2, 2), QColor(0, 0, 0, 60));
        painter.fillRect(r, Qt::white);
        painter.save();
        painter.translate(r.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), r.size()));
        painter.scale(s, s);
        drawPage(painter, i, s);
        painter.restore();
    }
}

void PagedTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PagedTextView::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* v = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageDown:
        v->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_PageUp:
        v->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_Down:
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Up:
        v->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Home:
        v->setValue(v->minimum());
        break;
    case Qt::Key_End:
        v->setValue(v->maximum());
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace richtext

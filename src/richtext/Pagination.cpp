/*
 * Cuts a QTextDocument, laid out as one continuous column in points, into pages, and draws or
 * prints them. PagedDocument ties a document, a page layout and a Paginator together: its queries
 * go through ensurePrepared, which lays out and resets only while m_valid is false, then cut as
 * far as the answer needs. Paginator::step takes one block or outermost frame, addLines turns it
 * into line boxes, and feed closes a page when a line does not fit. drawPage moves a page's slice
 * under the margins; print takes the same path on a copy. Document changes must be reported
 * through invalidate or invalidateFrom, or old cuts stay.
 */
#include "richtext/Pagination.h"

#include "richtext/TextObjects.h"
#include "shared/DruckState.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace richtext {

namespace {
// The layout device: 72 dpi, so that one layout unit is one point.
QPaintDevice* pointDevice()
{
    // Static because layouts keep the bare pointer, and preparePagedLayout compares it to see
    // whether a document is already set up. 72 / 0.0254 gives 2834.6, rounded to 2835 dots per
    // metre, which reads back as 72 dpi.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(72 / 0.0254);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return &device;
}

} // namespace

void prepareUnlaidDocument(QTextDocument* doc, qreal textWidth)
{
    // Without a layout these cost nothing; with one, each lays the document out anew.
    QTextOption opt = doc->defaultTextOption();
    if (!opt.useDesignMetrics()) {
        opt.setUseDesignMetrics(true);
        doc->setDefaultTextOption(opt);
    }
    if (doc->documentMargin() != 0)
        doc->setDocumentMargin(0);
    // Only a width is given, no page height: the layout stays one tall column, and the page cuts
    // are left to Paginator.
    if (doc->textWidth() != textWidth)
        doc->setTextWidth(textWidth);
}

void preparePagedLayout(QTextDocument* doc, qreal textWidth)
{
    // Must come before documentLayout(), which creates the layout on first call; afterwards every
    // changed option would cost a layout pass.
    prepareUnlaidDocument(doc, textWidth);
    QAbstractTextDocumentLayout* dl = doc->documentLayout();
    installObjectHandler(doc);
    if (dl->paintDevice() != pointDevice()) {
        dl->setPaintDevice(pointDevice());
        // What was laid out for the screen is laid out again, lazily, in points.
        doc->markContentsDirty(0, doc->characterCount());
    }
}

// Starts again before block 0 without laying anything out. The height is at least 1, so margins
// that eat up the paper still leave a usable limit. A null document counts as finished with one
// empty slice, so callers still find a page 0.
void Paginator::reset(QTextDocument* doc, qreal pageTextHeight)
{
    m_doc = doc;
    m_height = std::max<qreal>(pageTextHeight, 1);
    m_pages.clear();
    m_page = PageSlice();
    m_page.top = 0;
    m_next = 0;
    m_skipLines = 0;
    m_breakAfterPrevious = false;
    m_done = !doc;
    if (!doc)
        m_pages.append(PageSlice());
}

// Keeps the pages before the last one that surely starts at the same line as before, and resumes
// there. With pages starting in blocks 0, 4 and 9, a change in block 9 drops the pages from block
// 4 on, since the line numbers within block 9 may have shifted. A position outside the document
// gives block number -1, which no page precedes, so everything is cut again.
void Paginator::restartAt(int position)
{
    if (!m_doc)
        return;
    const int changed = m_doc->findBlock(std::max(0, position)).blockNumber();
    if (!m_done && changed >= m_next)
        return; // not cut yet
    QList<PageSlice> all = m_pages;
    // The page still being filled is a candidate too, as its start is already fixed.
    if (!m_done && m_page.firstBlock >= 0)
        all.append(m_page);
    // The last page that starts before the changed block, outside any table.
    QTextFrame* root = m_doc->rootFrame();
    // A page that starts inside a table is no place to resume: its lines were fed sorted across
    // the cells, so one block and line number does not tell what was already placed.
    int k = int(all.size()) - 1;
    while (k >= 0 && (all[k].firstBlock < 0 || all[k].firstBlock >= changed ||
                      m_doc->frameAt(m_doc->findBlockByNumber(all[k].firstBlock).position()) != root))
        --k;
    if (k < 0) {
        reset(m_doc, m_height);
        return;
    }
    const PageSlice start = all[k];
    m_pages = all.mid(0, k);
    m_page = PageSlice();
    m_page.top = start.top;
    m_next = start.firstBlock;
    m_skipLines = start.firstLine;
    m_breakAfterPrevious = false; // a page's first line starts it anyway
    m_done = false;
}

// Appends the block's lines in document coordinates, leaving out those that restartAt found on
// earlier pages. Hidden blocks and blocks without lines leave m_breakAfterPrevious alone, so a
// pending break waits for the next block that has a line.
void Paginator::addLines(const QTextBlock& block, std::vector<LineBox>& lines)
{
    const int skip = block.blockNumber() == m_next ? m_skipLines : 0;
    const QTextLayout* layout = block.layout();
    if (!layout || !block.isVisible())
        return;
    // Lays the document out up to this block.
    const QRectF box = m_doc->documentLayout()->blockBoundingRect(block);
    const QTextBlockFormat fmt = block.blockFormat();
    // Origin of the layout's line positions in document coordinates.
    const qreal origin = box.top() - layout->boundingRect().top();
    // The line count is read only after blockBoundingRect above, since an unlaid block has no
    // lines yet. With an origin of 300, a line at y 14 and 14 high becomes the span 314 to 328.
    for (int i = skip; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const bool breakBefore =
            i == 0 && (m_breakAfterPrevious || (fmt.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
        lines.push_back({origin + line.y(), origin + line.y() + line.height(), block.blockNumber(), i, breakBefore});
    }
    if (layout->lineCount() > 0)
        m_breakAfterPrevious = fmt.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
}

// The unit of work for the run functions: one block of the root frame or one whole outermost
// frame. Running past the last block closes the last page.
void Paginator::step()
{
    if (m_done)
        return;
    QTextBlock block = m_doc->findBlockByNumber(m_next);
    if (!block.isValid()) {
        finish();
        return;
    }
    std::vector<LineBox> lines;
    QTextFrame* root = m_doc->rootFrame();
    QTextFrame* frame = m_doc->frameAt(block.position());
    // Climbs from nested tables to the frame directly below the root, so that an inner table is
    // not cut apart from the cells around it.
    while (frame && frame->parentFrame() && frame->parentFrame() != root)
        frame = frame->parentFrame();
    if (!frame || frame == root) {
        addLines(block, lines);
        ++m_next;
    } else {
        // A table (or another frame) at once: its cells lie side by side.
        const int end = frame->lastPosition();
        for (; block.isValid() && block.position() <= end; block = block.next()) {
            addLines(block, lines);
            m_skipLines = 0;
            ++m_next;
        }
        // feed needs lines from top to bottom, but blocks come cell by cell. With lines at 100 and
        // 114 in the first cell and 100 in the second, the order becomes 100, 100, 114; the stable
        // sort keeps cell order among equal tops.
        std::stable_sort(lines.begin(), lines.end(), [](const LineBox& a, const LineBox& b) { return a.top < b.top; });
    }
    m_skipLines = 0;
    for (const LineBox& l : lines)
        feed(l);
}

// Places one line, first closing the current page if the line breaks or ends too low. With height
// 700 and page top 0, a line from 690 to 704 ends that page at 690 and starts the next with top
// 690. The space above a page's first line is thus dropped, except on the first page, whose top
// stays 0.
void Paginator::feed(const LineBox& l)
{
    const bool hasLines = m_page.firstBlock >= 0;
    if (hasLines && (l.breakBefore || l.bottom - m_page.top > m_height)) {
        m_page.bottom = std::min(l.top, m_page.top + m_height);
        m_pages.append(m_page);
        m_page = PageSlice();
        m_page.top = l.top;
    }
    if (m_page.firstBlock < 0) {
        m_page.firstBlock = l.block;
        m_page.firstLine = l.line;
    }
    m_page.lastBlock = l.block;
    m_page.lastLine = l.line;
}

// Called once at the end. The last page gets the full text height, and it is appended even without
// a line, which makes an empty document one page.
void Paginator::finish()
{
    m_page.bottom = m_page.top + m_height;
    m_pages.append(m_page);
    m_done = true;
}

void Paginator::runUntilPages(int count)
{
    while (!m_done && m_pages.size() < count)
        step();
}

void Paginator::runUntilBlock(int blockNumber)
{
    // Passing the block in m_next only means that its lines were fed; its last one may sit on the
    // page still open, so the second loop waits for one more page or the end.
    while (!m_done && m_next <= blockNumber)
        step();
    // The page that holds it is finished when the next one starts.
    const qsizetype known = m_pages.size();
    while (!m_done && m_pages.size() == known)
        step();
}

// The clock is read between steps only, so a large table, being one step, can overrun the time.
// With 0 milliseconds nothing is cut.
void Paginator::runFor(int milliseconds)
{
    QElapsedTimer t;
    t.start();
    while (!m_done && t.elapsed() < milliseconds)
        step();
}

void Paginator::runToEnd()
{
    while (!m_done)
        step();
}

// The document must have been through preparePagedLayout already: neither width nor layout device
// is set here, and the height is taken in layout units.
QList<PageSlice> paginate(QTextDocument* doc, qreal pageTextHeight)
{
    Paginator p;
    p.reset(doc, pageTextHeight);
    p.runToEnd();
    return p.pages();
}

void drawPageNumber(QPainter& painter, const PageInfo& page, const QString& fontName)
{
    painter.save();
    QFont font(fontName.isEmpty() ? QGuiApplication::font().family() : fontName);
    font.setPixelSize(12); // the painter works in points
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Worked for the default A4 layout: the right margin line is at 595.3 - 56.7 = 538.6, so the
    // text starts at x 484.6; the bottom margin line is at 785.2, so the baseline is at 796.0.
    const qreal a = page.pageSize.width() - page.margins.right();
    const qreal b = page.pageSize.height() - page.margins.bottom();
    const QPointF at((a - 0.75 * 72), (b + 0.15 * 72));
    painter.drawText(at, QStringLiteral("Seite ") + QString::number(page.index + 1));
    painter.restore();
}

QPageLayout pointPageLayout(QSizeF paper, const QMarginsF& margins)
{
    // QPageSize describes the upright sheet and the orientation turns it. A sheet of 842 x 595 is
    // therefore stored as 595 x 842 with Landscape, and fullRect() gives the wide sheet back.
    const bool landscape = paper.width() > paper.height();
    const QSizeF portrait = landscape ? paper.transposed() : paper;
    constexpr double kMillimetresPerPoint = 25.4 / 72.0;
    QPageLayout layout(
        QPageSize(portrait * kMillimetresPerPoint, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter,
        QMarginsF(0, 0, 0, 0));
    layout.setMargins(margins * kMillimetresPerPoint);
    return layout;
}

namespace {
// Factor from a layout's own unit to points: A4's 210 mm become 595.28. A Didot point is taken as
// 0.376 mm and a Cicero as 12 of them, about 12.79 points. The return after the switch serves
// values outside the enumeration.
double pointsPerUnit(QPageLayout::Unit unit)
{
    switch (unit) {
    case QPageLayout::Millimeter:
        return 72.0 / 25.4;
    case QPageLayout::Point:
        return 1.0;
    case QPageLayout::Inch:
        return 72.0;
    case QPageLayout::Pica:
        return 12.0;
    case QPageLayout::Didot:
        return 0.376 * 72.0 / 25.4;
    case QPageLayout::Cicero:
        return 12 * 0.376 * 72.0 / 25.4;
    }
    return 1.0;
}
} // namespace

QSizeF paperPoints(const QPageLayout& layout)
{
    return layout.fullRect().size() * pointsPerUnit(layout.units());
}

QMarginsF marginPoints(const QPageLayout& layout)
{
    return layout.margins() * pointsPerUnit(layout.units());
}

QPageLayout defaultPageLayout()
{
    // QMarginsF takes left, top, right, bottom, so 25 is the left margin. The text area is 165 x
    // 257 mm, about 467.7 x 728.5 points.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(25, 20, 20, 20),
                       QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
}

PagedDocument::PagedDocument(QTextDocument* doc) : m_doc(doc), m_layout(defaultPageLayout()) {}

void PagedDocument::setDocument(QTextDocument* doc)
{
    // The paginator still holds the former document and its pages until the next query runs
    // ensurePrepared.
    m_doc = doc;
    m_valid = false;
}

void PagedDocument::setPageLayout(const QPageLayout& layout)
{
    m_layout = layout;
    m_valid = false;
}

QSizeF PagedDocument::pageSize() const
{
    return paperPoints(m_layout);
}

QMarginsF PagedDocument::margins() const
{
    return marginPoints(m_layout);
}

QRectF PagedDocument::textRect() const
{
    return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(margins());
}

// Every query calls this first. The width and layout device have to be set before the paginator
// measures lines, so its reset comes last. The width is at least 1 even when the margins are wider
// than the paper.
void PagedDocument::ensurePrepared()
{
    if (m_valid)
        return;
    const QRectF text = textRect();
    if (m_doc) {
        preparePagedLayout(m_doc, std::max<qreal>(text.width(), 1));
        setPageTextHeight(m_doc, text.height());
    }
    m_paginator.reset(m_doc, text.height());
    m_valid = true;
}

const QList<PageSlice>& PagedDocument::pages()
{
    ensurePrepared();
    m_paginator.runToEnd();
    return m_paginator.pages();
}

// The returned reference is to the paginator's own list, which grows or is cut back by later
// calls; copy a slice to keep it.
const QList<PageSlice>& PagedDocument::pagesThrough(int index)
{
    ensurePrepared();
    m_paginator.runUntilPages(index + 1);
    return m_paginator.pages();
}

const QList<PageSlice>& PagedDocument::pagesThroughPosition(int position)
{
    ensurePrepared();
    if (m_doc)
        m_paginator.runUntilBlock(m_doc->findBlock(std::max(0, position)).blockNumber());
    return m_paginator.pages();
}

int PagedDocument::knownPageCount()
{
    ensurePrepared();
    // The open page counts as one: three finished pages and more to cut give 4. Since finish()
    // always appends the open page, the number is never above the final count of an unchanged
    // document.
    return int(m_paginator.pages().size()) + (m_paginator.done() ? 0 : 1);
}

bool PagedDocument::paginationDone()
{
    ensurePrepared();
    return m_paginator.done();
}

bool PagedDocument::paginateFor(int milliseconds)
{
    ensurePrepared();
    m_paginator.runFor(milliseconds);
    return m_paginator.done();
}

void PagedDocument::invalidateFrom(int position)
{
    // While not valid, the paginator may hold another document, and the next use starts from the
    // beginning anyway.
    if (m_valid)
        m_paginator.restartAt(position);
}

// Finds the y of the line that holds the position, then the last page whose top is not below it.
// With page tops 0, 690 and 1385, a line at 700 is on page 1. Without a valid line the start of
// the block counts.
int PagedDocument::pageOfPosition(int position)
{
    const QList<PageSlice>& all = pagesThroughPosition(position);
    if (!m_doc)
        return 0;
    const QTextBlock block = m_doc->findBlock(position);
    if (!block.isValid() || !block.layout())
        return 0;
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    const QRectF box = m_doc->documentLayout()->blockBoundingRect(block);
    const qreal y = box.top() - layout->boundingRect().top() + (line.isValid() ? line.y() : 0);
    for (int i = int(all.size()) - 1; i >= 0; --i) {
        if (y >= all[i].top)
            return i;
    }
    return 0;
}

void PagedDocument::drawPage(QPainter& painter, int index, bool printing, double scale,
                             const QList<QAbstractTextDocumentLayout::Selection>& selections, int cursorPosition)
{
    if (index < 0)
        return;
    const QList<PageSlice>& all = pagesThrough(index);
    if (index >= all.size())
        return;
    const PageSlice slice = all[index];
    const QSizeF size = pageSize();
    const QMarginsF m = margins();
    painter.save();
    // Document y slice.top lands on the top margin line: with slice.top 690 and a margin of 57,
    // the line at 690 appears at 57. The clip spans the whole paper width, so content reaching
    // into the side margins still shows.
    painter.translate(m.left(), m.top() - slice.top);
    QRectF clip(-m.left(), slice.top, size.width(), std::max<qreal>(slice.bottom - slice.top, 0));
    // The layout draws every line that touches its clip, also one that only
    // meets its edge: the last line of the page before ends where this page
    // begins, the next page's first line begins where this one ends. Drawn
    // clipped away they would still be text in a PDF, so the lines are chosen
    // from inside the edges. The lines of this page lie wholly within them.
    const qreal kante = std::min<qreal>(0.25, clip.height() / 4);
    QRectF zeilen = clip.adjusted(0, kante, 0, -kante);
    // A painter clipped to a part of the page (a view) lays out and draws only that part.
    if (painter.hasClipping()) {
        // Read after the translation, so the painter's clip is in document points like both
        // rectangles.
        clip = clip.intersected(painter.clipBoundingRect());
        zeilen = zeilen.intersected(painter.clipBoundingRect());
    }
    if (m_doc && !clip.isEmpty() && !zeilen.isEmpty()) {
        painter.setClipRect(clip, Qt::IntersectClip);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = zeilen;
        ctx.palette.setColor(QPalette::Text, Qt::black);
        ctx.selections = selections;
        ctx.cursorPosition = cursorPosition;
        ObjectPaint paint;
        paint.printing = printing;
        paint.scale = scale;
        // Paper has no zoom, so the display zoom reaches objects only on screen.
        paint.displayScale = printing ? 1.0 : m_zoom;
        {
            const ObjectPaintScope scope(paint);
            const DrawnPageScope page(QRectF(-m.left(), slice.top, size.width(), slice.bottom - slice.top));
            m_doc->documentLayout()->draw(&painter, ctx);
        }
        drawLineExtras(painter, slice, zeilen, printing);
    }
    // Back to page coordinates and out of the slice's clip: the guides and the page number below
    // are placed from the page corner, and the number lies in the bottom margin, which the clip
    // would cut off.
    painter.restore();
    if (!printing && m_aids.marginGuides) {
        painter.save();
        QPen pen(m_aids.marginGuideColor);
        // A cosmetic pen keeps its width in device pixels, whatever scale the painter has.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(textRect());
        painter.restore();
    }
    PageInfo info;
    info.index = index;
    info.pageSize = size;
    info.margins = m;
    info.printing = printing;
    info.scale = scale;
    drawDecoration(painter, info);
}

// Draws over the finished text. Coloured marks appear on screen and on paper, signs for invisible
// characters on screen only. The painter must still be translated to document points, and m_doc
// must be set.
void PagedDocument::drawLineExtras(QPainter& painter, const PageSlice& slice, const QRectF& clip, bool printing)
{
    const bool invisibles = !printing && m_aids.invisibles;
    if (slice.firstBlock < 0)
        return;
    QAbstractTextDocumentLayout* dl = m_doc->documentLayout();
    const QTextBlock first = m_doc->findBlockByNumber(slice.firstBlock);
    for (QTextBlock block = first; block.isValid() && block.blockNumber() <= slice.lastBlock; block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout || !block.isVisible())
            continue;
        const QRectF box = dl->blockBoundingRect(block);
        if (box.bottom() < clip.top())
            continue;
        if (box.top() > clip.bottom())
            break;
        // Which fragments carry a mark; most paragraphs have none.
        struct Marked {
            int from, to;
            QColor color;
            qreal size;
        };
        QList<Marked> marked;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QColor c = markColor(frag.charFormat());
            if (c.isValid()) {
                const qreal size = frag.charFormat().fontPointSize() > 0 ? frag.charFormat().fontPointSize() : 12;
                // Kept as positions within the block, the way QTextLine counts them.
                marked.append(
                    {frag.position() - block.position(), frag.position() - block.position() + frag.length(), c, size});
            }
        }
        if (marked.isEmpty() && !invisibles)
            continue;
        // Line x values hold the paragraph's indents already.
        const QPointF origin(box.left(), box.top() - layout->boundingRect().top());
        const QString text = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal top = origin.y() + line.y();
            if (top + line.height() <= clip.top() || top >= clip.bottom())
                continue;
            const int lineStart = line.textStart(), lineEnd = line.textStart() + line.textLength();
            const qreal baseline = top + line.ascent();
            for (const Marked& m : marked) {
                // The part of the mark on this line: a mark from 10 to 25 on a line from 20 to 40
                // gives 20 to 25.
                const int from = std::max(m.from, lineStart), to = std::min(m.to, lineEnd);
                if (from >= to)
                    continue;
                const qreal x1 = origin.x() + line.cursorToX(from), x2 = origin.x() + line.cursorToX(to);
                // Thickness grows with the text: 1 point up to size 12, 2 points at size 24. In
                // right-to-left text x2 may lie left of x1, hence the minimum and the absolute
                // value below.
                const qreal width = std::max<qreal>(1.0, m.size / 12.0);
                const qreal y = baseline + std::max<qreal>(1.5, line.descent() * 0.5);
                painter.fillRect(QRectF(std::min(x1, x2), y, std::abs(x2 - x1), width), m.color);
            }
            if (!invisibles)
                continue;
            painter.save();
            painter.setPen(m_aids.invisiblesColor);
            // The size of the paragraph's text, not of a picture in its line.
            const qreal size = block.charFormat().fontPointSize() > 0 ? block.charFormat().fontPointSize()
                                                                      : m_doc->defaultFont().pointSizeF();
            QFont font(QStringLiteral("Arial"));
            // Pixels are points for this painter. pointSizeF() is -1 for a font set in pixels, and
            // then 12 is used.
            font.setPixelSize(std::clamp(int(std::lround(size > 0 ? size : 12)), 4, 200));
            painter.setFont(font);
            const QFontMetricsF metrics(font);
            auto mark = [&](qreal x, const QString& sign) { painter.drawText(QPointF(x, baseline), sign); };
            for (int k = lineStart; k < lineEnd && k < text.size(); ++k) {
                const QChar c = text[k];
                if (c == QLatin1Char(' ')) {
                    const qreal a = line.cursorToX(k), b = line.cursorToX(k + 1);
                    // Centres the dot in the width of the space, which justified text may have
                    // stretched.
                    mark(origin.x() + (a + b) / 2 - metrics.horizontalAdvance(QChar(0x00B7)) / 2,
                         QString(QChar(0x00B7)));
                } else if (c == QLatin1Char('\t')) {
                    mark(origin.x() + line.cursorToX(k) + 1, QString(QChar(0x2192)));
                } else if (c == QChar::LineSeparator) {
                    mark(origin.x() + line.cursorToX(k) + 1, QString(QChar(0x21B5)));
                }
            }
            // Only a block's last line gets the sign, an empty paragraph included, since the loop
            // above has nothing to do there.
            if (m_aids.pilcrows && i == layout->lineCount() - 1)
                mark(origin.x() + line.cursorToX(lineEnd) + 1, QString(QChar(0x00B6)));
            painter.restore();
        }
    }
}

void PagedDocument::drawDecoration(QPainter& painter, const PageInfo& info)
{
    // A hook replaces the page number; one that wants it too has to call drawPageNumber itself.
    if (m_hook) {
        m_hook(painter, info);
        return;
    }
    drawPageNumber(painter, info, m_numberFont.isEmpty() ? Druck::FontName : m_numberFont);
}

bool PagedDocument::print(QPrinter* printer, int fromPage, int toPage)
{
    if (!printer || !m_doc)
        return false;
    // The copy is laid out on the page shown, and the printer takes that page:
    // another paper would break the lines elsewhere than the screen does.
    // Its pictures are the screen's, decoded by no other rule.
    std::unique_ptr<QTextDocument> copy = pictureSafeCopy(m_doc);
    // Declared after the copy, so it is destroyed first and never outlives its document. Screen
    // aids and zoom are not carried over, as drawing for print uses neither.
    PagedDocument printed(copy.get());
    printed.m_hook = m_hook;
    printed.m_numberFont = m_numberFont;
    printed.setPageLayout(m_layout);

    // -1: the range chosen in the print dialog, else the whole document.
    if (fromPage < 1 && toPage < 1 && printer->fromPage() > 0) {
        fromPage = printer->fromPage();
        toPage = printer->toPage();
    }
    const int count = printed.pageCount();
    // On 10 pages, 3 to 99 prints 3 to 10, and a start at 12 prints nothing.
    const int first = fromPage < 1 ? 1 : fromPage;
    const int last = toPage < 1 ? count : std::min(toPage, count);
    if (first > last)
        return false;

    // The layout brings margins; the page is drawn whole from its corner (the
    // page numbers stand in the bottom margin), so full-page mode comes after it.
    printer->setPageLayout(m_layout);
    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // Device pixels per point, for example 600 / 72 = 8.33. Scaling happens inside save and
    // restore, or the factor would multiply from page to page.
    const double sx = printer->logicalDpiX() / 72.0;
    const double sy = printer->logicalDpiY() / 72.0;
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first sheet, so a new one is needed only between pages.
        if (page > first)
            printer->newPage();
        painter.save();
        painter.scale(sx, sy);
        printed.drawPage(painter, page - 1, true, sx);
        painter.restore();
    }
    return painter.end();
}

} // namespace richtext

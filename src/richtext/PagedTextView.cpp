/*
 * Shows a QTextDocument as a scrollable column of paper pages and edits it. Input handlers work on
 * m_cursor; the document's contentsChange signal then drops the page cuts from the change on, and
 * cursorMoved brings the caret into view. m_pages cuts pages on request and in timer slices, so
 * scroll ranges cover only the pages known so far. Page content is measured in points, and
 * displayScale turns it into viewport pixels. m_quiet mutes textChanged while the view itself
 * rearranges a document, and m_undoFloor counts the undo steps beside the document's own history.
 */
#include "richtext/PagedTextView.h"

#include "shared/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace richtext {

namespace {
constexpr double kDefaultTabStop = 36; // half an inch, in points
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;

void setTabStop(QTextDocument* doc, double points)
{
    // The option comes back as a copy, so it has to be set again to take effect.
    QTextOption opt = doc->defaultTextOption();
    opt.setTabStopDistance(points);
    doc->setDefaultTextOption(opt);
}

// A page's sheet at r: a shadow at its right and bottom edges, then white.
void drawSheet(QPainter& painter, const QRect& r)
{
    // QRect::right() and bottom() are the last pixels inside, hence the + 1: a sheet at x = 10 and
    // 100 wide has right() = 109, and its shadow covers 110 and 111. Starting 2 pixels in leaves
    // the top right and bottom left corners free.
    const QColor shadow(0, 0, 0, 60);
    painter.fillRect(QRect(r.right() + 1, r.top() + 2, 2, r.height()), shadow);
    painter.fillRect(QRect(r.left() + 2, r.bottom() + 1, r.width() - 2, 2), shadow);
    painter.fillRect(r, Qt::white);
}
} // namespace

PagedTextView::PagedTextView(QWidget* parent)
    : QAbstractScrollArea(parent), m_ownDoc(new PictureSafeDocument(this)),
      m_defaultLayout(richtext::defaultPageLayout()), m_defaultFont(QStringLiteral("Arial"), 14),
      m_defaultTab(kDefaultTabStop)
{
    m_ownDoc->setDefaultFont(m_defaultFont);
    setTabStop(m_ownDoc, kDefaultTabStop);
    m_ownDoc->setUndoRedoEnabled(true);
    // Shows the own document, which therefore has to be set up before this line.
    setDocument(nullptr);
    m_pages.setPageLayout(m_defaultLayout);
    verticalScrollBar()->setSingleStep(8 * 4);
    horizontalScrollBar()->setSingleStep(8 * 4);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
    viewport()->setMouseTracking(true);
    // The flash time is a full on and off cycle, so each toggle takes half of it: 1000 ms gives
    // 500. A time of zero or less falls back to 500.
    m_blink.setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500);
    // A zero interval fires whenever the event loop has nothing else waiting, so pages are cut
    // between the user's inputs. The timer stops once paginateFor reports the end;
    // updateScrollBars starts it again when cuts are missing.
    m_paginate.setInterval(0);
    connect(&m_paginate, &QTimer::timeout, this, [this] {
        if (m_pages.paginateFor(20))
            m_paginate.stop();
        updateScrollBars();
        viewport()->update();
    });
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_caretOn = !m_caretOn;
        viewport()->update();
    });
}

PagedTextView::~PagedTextView() = default;

void PagedTextView::setDocument(QTextDocument* doc)
{
    // These handlers belong to the document shown so far; left connected, a change in it would
    // invalidate pages of the new one.
    if (m_docConnection)
        disconnect(m_docConnection);
    if (m_destroyedConnection)
        disconnect(m_destroyedConnection);
    if (m_undoConnection)
        disconnect(m_undoConnection);
    if (m_undoEmptiedConnection)
        disconnect(m_undoEmptiedConnection);
    if (m_changeConnection)
        disconnect(m_changeConnection);
    QTextDocument* shown = doc ? doc : m_ownDoc;
    connectDocument(shown);
    // A document that goes away leaves the view with its own (empty) one.
    if (shown != m_ownDoc)
        m_destroyedConnection = connect(shown, &QObject::destroyed, this, [this] { setDocument(nullptr); });
    // Preparing the paged layout (no document margin) is no step of the user's.
    const bool hadHistory = shown->isUndoAvailable() || shown->isRedoAvailable();
    // Saved and restored instead of simply cleared, because takeDocument calls this with m_quiet
    // already set.
    const bool quiet = m_quiet;
    m_quiet = true;
    documentChanged();
    // Cuts the first page now, while m_quiet is set, so that preparing the layout does not go out
    // as textChanged.
    m_pages.pagesThrough(0);
    m_quiet = quiet;
    // A document that arrived with steps to undo or redo keeps them; otherwise only the layout's
    // own changes could be in the stacks, and they go.
    if (!hadHistory)
        shown->clearUndoRedoStacks();
}

void PagedTextView::connectDocument(QTextDocument* shown)
{
    m_pages.setDocument(shown);
    m_cursor = QTextCursor(shown);
    // Its history so far, as far as the cap reaches: one step per edit block,
    // however many commands of the document's it holds.
    m_undoFloor.reset(shown->isUndoAvailable() ? m_undoFloor.limit() : 0);
    // The hovered object came from the former document; the next mouse move looks it up afresh.
    m_hoverObject.reset();
    setObjectUnderPointer(nullptr);
    m_undoConnection = connect(shown, &QTextDocument::undoCommandAdded, this, [this] { m_undoFloor.stepAdded(); });
    // Emptied by anyone (or undone to its start): nothing left to count.
    m_undoEmptiedConnection = connect(shown, &QTextDocument::undoAvailable, this, [this](bool available) {
        if (!available)
            m_undoFloor.reset();
    });
    // Pages before a change stay as they are; those from it on are cut again,
    // and until then the view keeps its place (a format changed near a page's
    // foot must not move the text under the pointer).
    m_docConnection = connect(shown, &QTextDocument::contentsChange, this, [this](int from, int, int) {
        // Once pages are dropped, the range computed from the known ones may be shorter, and a
        // scroll bar pulls its value into its range. The former maximum is kept as a lower bound
        // until all pages are cut again.
        m_scrollFloor = std::max(m_scrollFloor, verticalScrollBar()->maximum());
        m_pages.invalidateFrom(from);
        updateScrollBars();
        viewport()->update();
    });
    m_changeConnection = connect(shown, &QTextDocument::contentsChanged, this, [this] {
        if (!m_quiet)
            emit textChanged();
    });
}

// An empty document with the view's font, tab stop and undo setting, already fitted to the current
// page's text area. setRTF fills it and hands it to takeDocument.
std::unique_ptr<QTextDocument> PagedTextView::newDocument() const
{
    auto doc = std::make_unique<PictureSafeDocument>();
    doc->setDefaultFont(m_defaultFont);
    setTabStop(doc.get(), m_defaultTab);
    doc->setUndoRedoEnabled(true);
    // Set before the text goes in, the layout options cost nothing.
    prepareUnlaidDocument(doc.get(), std::max<qreal>(m_pages.textRect().width(), 1));
    setPageTextHeight(doc.get(), m_pages.textRect().height());
    return doc;
}

// Swaps in a new own document. The order matters: setDocument(nullptr) shows whatever m_ownDoc is,
// so the new one is put there first, and the old one is deleted only when pages, cursor and
// connections have moved over.
void PagedTextView::takeDocument(std::unique_ptr<QTextDocument> doc, const QPageLayout& layout)
{
    if (!doc)
        return;
    QTextDocument* old = m_ownDoc;
    // Ownership passes from the unique_ptr to the Qt parent set next.
    m_ownDoc = doc.release();
    m_ownDoc->setParent(this);
    m_ownDoc->setUndoRedoEnabled(true);
    m_quiet = true;
    m_pages.setPageLayout(layout);
    setDocument(nullptr);
    // Laid out before the stacks are cleared, so that changes made by the layout do not remain as
    // undo steps.
    m_pages.pagesThrough(0);
    m_ownDoc->clearUndoRedoStacks();
    m_undoFloor.reset();
    m_quiet = false;
    delete old;
    returnFreedMemory();
    // paintEvent draws nothing but this image while it is set, so it has to go before the real
    // pages can appear.
    m_firstPage = QImage();
    cursorMoved();
    // A new document opens at its first page's top-left corner: the caret at
    // its start lies there, though a view not laid out yet would scroll to it.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

// Paints the first page of a document not yet taken over into an image that covers the view until
// takeDocument or dropFirstPage removes it. Returns false, leaving the picture as it is, while the
// text does not reach a second page.
bool PagedTextView::showFirstPageOf(QTextDocument* doc, const QPageLayout& layout, double zoom)
{
    if (!doc)
        return false;
    // Drawn as the view will draw it: its page numbers, screen aids and zoom.
    PagedDocument pages = m_pages;
    pages.setDocument(doc);
    pages.setPageLayout(layout);
    const double z = std::clamp(zoom, kMinZoom, kMaxZoom);
    pages.setDisplayZoom(z);
    // Its first page is whole once the text goes on past it.
    if (pages.pagesThrough(1).size() < 2)
        return false;
    const double s = logicalDpiX() / 72.0 * z;
    const QSize page(int(std::ceil(pages.pageSize().width() * s)), int(std::ceil(pages.pageSize().height() * s)));
    const int g = gapAt(z);
    // The view as it will be: a document of more than one page has its scroll bar.
    QSize room = maximumViewportSize();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        room.rwidth() -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // The same place pageRect gives page 0 with the scroll bars at zero, so the sheet does not
    // jump when the real view takes over. With room 1000, page 794 and gap 12, 818 fits and x is
    // 103.
    const int x = page.width() + 2 * g <= room.width() ? (room.width() - page.width()) / 2 : g;
    const QRect r(QPoint(x, g), page);
    QImage bild(room, QImage::Format_RGB32);
    bild.fill(m_backdrop);
    {
        QPainter painter(&bild);
        painter.setRenderHint(QPainter::TextAntialiasing);
        drawSheet(painter, r);
        painter.translate(r.topLeft());
        // The clip is set before scaling because r.size() is in pixels, while drawPage works in
        // points.
        painter.setClipRect(QRect(QPoint(0, 0), r.size()));
        painter.scale(s, s);
        pages.drawPage(painter, 0, false, s);
    }
    m_firstPage = std::move(bild);
    // repaint paints at once; update would wait until the event loop runs again.
    viewport()->repaint();
    return true;
}

// Freezes the present look: paintEvent shows this image until it is dropped, whatever happens to
// the document meanwhile. It is made in device pixels, 1600 x 1200 for a viewport of 800 x 600 at
// ratio 2, and the ratio set on it brings the drawn size back to 800 x 600.
void PagedTextView::showStill()
{
    QImage still(viewport()->size() * viewport()->devicePixelRatio(), QImage::Format_RGB32);
    still.setDevicePixelRatio(viewport()->devicePixelRatio());
    still.fill(m_backdrop);
    viewport()->render(&still);
    m_firstPage = std::move(still);
}

void PagedTextView::dropFirstPage()
{
    if (m_firstPage.isNull())
        return;
    m_firstPage = QImage();
    viewport()->update();
}

void PagedTextView::setDefaultTextFont(const QFont& font)
{
    m_defaultFont = font;
    // The default font is no edit of the text, so change signals it causes are not passed on as
    // textChanged.
    const bool quiet = m_quiet;
    m_quiet = true;
    document()->setDefaultFont(font);
    m_quiet = quiet;
    documentChanged();
}

// Applies to the shown document and to those newDocument makes; setRTF afterwards sets the stop
// named in the RTF, or 36 points.
void PagedTextView::setDefaultTabStop(double points)
{
    m_defaultTab = points;
    setTabStop(document(), points);
    documentChanged();
}

void reportRefusedDocumentPictures(const QStringList& refused)
{
    if (!refused.isEmpty())
        Dialogs::message(QStringLiteral("Nicht alle Bilder des Dokuments können gezeigt werden. Sie bleiben im Text "
                                        "und werden mit ihm gespeichert."),
                         mergedRefusals(refused).join(QLatin1Char('\n')));
}

// A view on its own document reads into a fresh one and swaps it in. A document set from outside
// has to be filled in place, since its owner holds that very object. In both cases what was read
// is shown even when the result is false.
bool PagedTextView::setRTF(const QByteArray& rtf, QStringList* refused)
{
    if (document() == m_ownDoc) {
        // Replaced whatever the reading gives: its pictures are let go first.
        releasePictureCopies(m_ownDoc);
        // Read into a document without a layout yet: laying all of a long
        // text out at once costs more than reading it, while the pages are
        // cut only as far as they are shown.
        std::unique_ptr<QTextDocument> doc = newDocument();
        RtfReader reader;
        const bool ok = reader.read(rtf, doc.get());
        if (refused)
            *refused = reader.refusedPictures();
        const RtfPageFormat& page = reader.pageFormat();
        // RTF measures tab stops in twips, twenty to a point: 720 gives 36 points.
        setTabStop(doc.get(), page.defaultTab ? *page.defaultTab / 20.0 : kDefaultTabStop);
        takeDocument(std::move(doc), page.applyTo(m_defaultLayout));
        return ok;
    }
    QTextDocument* doc = document();
    RtfReader reader;
    m_quiet = true;
    const bool ok = reader.read(rtf, doc);
    if (refused)
        *refused = reader.refusedPictures();
    // The former position and selection belong to the replaced text; the caret starts again at 0.
    m_cursor = QTextCursor(doc);
    const RtfPageFormat& page = reader.pageFormat();
    setTabStop(doc, page.defaultTab ? *page.defaultTab / 20.0 : kDefaultTabStop);
    m_pages.setPageLayout(page.applyTo(m_defaultLayout));
    documentChanged();
    // A new document starts with an empty history, layout changes included.
    m_pages.pagesThrough(0);
    doc->clearUndoRedoStacks();
    m_undoFloor.reset();
    m_quiet = false;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    return ok;
}

bool PagedTextView::setRTF(const QString& rtf, QStringList* refused)
{
    return setRTF(RtfReader::bytesOf(rtf), refused);
}

void PagedTextView::setDefaultPageLayout(const QPageLayout& layout)
{
    // The layout on screen stays; the new default counts from the next setRTF, where the RTF's own
    // page settings are applied on top of it.
    m_defaultLayout = layout;
}

void PagedTextView::setPageLayout(const QPageLayout& layout)
{
    const QPageLayout before = m_pages.pageLayout();
    m_pages.setPageLayout(layout);
    documentChanged();
    const QPageLayout& now = m_pages.pageLayout();
    // Compares the layout m_pages held before with the one it holds now, so setting equal paper
    // and margins again does not report the text as changed.
    if (!m_quiet && (paperPoints(before) != paperPoints(now) || marginPoints(before) != marginPoints(now)))
        emit textChanged();
}

void PagedTextView::setPageNumberFont(const QString& family)
{
    m_pages.setPageNumberFont(family);
    viewport()->update();
}

// Pixels per point, a point being 1/72 inch. At 96 dpi and zoom 1.5 this is 2.0, so a page 595
// points wide takes 1190 pixels.
double PagedTextView::displayScale() const
{
    return logicalDpiX() / 72.0 * m_zoom;
}

void PagedTextView::setZoom(double zoom)
{
    // Out of range values are pulled to the nearest bound: 0.05 becomes 0.1.
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    m_pages.setDisplayZoom(m_zoom);
    updateScrollBars();
    viewport()->update();
}

void PagedTextView::setBackdropColor(const QColor& c)
{
    m_backdrop = c;
    viewport()->update();
}

void PagedTextView::setBorderColor(const QColor& c)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // A plain box frame is drawn in the palette's WindowText colour, so that is where the border
    // gets its colour.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

void PagedTextView::setScreenAids(const PagedDocument::ScreenAids& aids)
{
    m_pages.setScreenAids(aids);
    viewport()->update();
}

void PagedTextView::setShowInvisibles(bool on)
{
    PagedDocument::ScreenAids aids = m_pages.screenAids();
    aids.invisibles = on;
    setScreenAids(aids);
}

bool PagedTextView::print(QPrinter* printer, int fromPage, int toPage)
{
    return m_pages.print(printer, fromPage, toPage);
}

// For changes that may move every line: all cuts are dropped, and the scroll floor too, so the
// range is not held at the former height. The contentsChange handler, in contrast, keeps the pages
// before the change.
void PagedTextView::documentChanged()
{
    m_scrollFloor = 0;
    m_pages.invalidate();
    updateScrollBars();
    viewport()->update();
}

// Pixels around and between pages: 24 at zoom 2, 12 at zoom 1, and 8 at zoom 0.5, where 6 would
// result.
int PagedTextView::gapAt(double zoom)
{
    return std::max(8, int(std::lround(12 * zoom)));
}

double PagedTextView::zoomToFitWidth(double highest) const
{
    return zoomToFitWidth(highest, m_pages.pageLayout());
}

// Finds a zoom, at most highest, at which the page and a gap on both sides fit. The vertical
// scroll bar's width is taken off whether it shows or not, so the result does not change when the
// bar appears. On a very narrow view kMinZoom is returned even if the page does not fit.
double PagedTextView::zoomToFitWidth(double highest, const QPageLayout& layout) const
{
    const int room =
        maximumViewportSize().width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    const double pagePixels = paperPoints(layout).width() * logicalDpiX() / 72.0;
    const auto fits = [&](double z) { return std::ceil(pagePixels * z) + 2 * gapAt(z) <= room; };
    double z = std::clamp(highest, kMinZoom, kMaxZoom);
    if (pagePixels <= 0 || fits(z))
        return z;
    // The gaps shrink with the zoom: a first guess, then down in steps of a percent.
    z = std::floor((room - 2 * gapAt(z)) / pagePixels * 100) / 100;
    while (z > kMinZoom && !fits(z))
        z -= 0.01;
    return std::max(z, kMinZoom);
}

QSize PagedTextView::pageSizePixels() const
{
    const QSizeF pt = m_pages.pageSize();
    const double s = displayScale();
    // Rounded up, so that a fraction of a pixel at the right or lower edge is not lost.
    return QSize(int(std::ceil(pt.width() * s)), int(std::ceil(pt.height() * s)));
}

// Fits both scroll ranges to the pages cut so far and starts the background cutting when some are
// missing, so code that drops cuts has to call this afterwards. Three pages of 1000 pixels with
// gap 12 make 3 * 1012 + 12 = 3048; in a viewport 800 high the range ends at 2248.
void PagedTextView::updateScrollBars()
{
    const QSize page = pageSizePixels();
    // Long documents are cut into pages bit by bit while the view waits.
    const int count = m_pages.knownPageCount();
    if (!m_pages.paginationDone() && !m_paginate.isActive())
        m_paginate.start();
    const int totalHeight = count * (page.height() + gap()) + gap();
    const int totalWidth = page.width() + 2 * gap();
    const QSize vp = viewport()->size();
    int highest = std::max(0, totalHeight - vp.height());
    // The floor counts only while pages are missing; with all of them cut the true height applies.
    if (m_pages.paginationDone())
        m_scrollFloor = 0;
    else
        highest = std::max(highest, m_scrollFloor);
    verticalScrollBar()->setRange(0, highest);
    verticalScrollBar()->setPageStep(vp.height());
    horizontalScrollBar()->setRange(0, std::max(0, totalWidth - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
}

// The sheet in viewport coordinates, so it moves with the scroll bars and may lie outside the
// viewport. Page 2 with height 1000, gap 12 and scroll value 500 has its top at 12 + 2024 - 500 =
// 1536.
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
    // Cut as far as the wanted page first: the scroll range ends at the last known page and would
    // stop the jump short.
    m_pages.pagesThrough(std::max(index, 0));
    updateScrollBars();
    const int count = m_pages.knownPageCount();
    index = std::clamp(index, 0, std::max(0, count - 1));
    verticalScrollBar()->setValue(index * (pageSizePixels().height() + gap()));
}

int PagedTextView::currentPage()
{
    const int step = pageSizePixels().height() + gap();
    const int count = m_pages.knownPageCount();
    // The counterpart of scrollToPage: with a step of 1012 a scroll value of 2024 gives page 2.
    // The clamp covers values kept beyond the known pages by the scroll floor.
    return std::clamp(step > 0 ? verticalScrollBar()->value() / step : 0, 0, std::max(0, count - 1));
}

// Expects a painter already moved to the page's corner and scaled, so that everything here is in
// points. The scale is needed only where a size in pixels matters.
void PagedTextView::drawPage(QPainter& painter, int index, double scale)
{
    QList<QAbstractTextDocumentLayout::Selection> selections;
    if (m_cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection sel;
        sel.cursor = m_cursor;
        sel.format.setBackground(palette().brush(QPalette::Highlight));
        sel.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(sel);
    }
    m_pages.drawPage(painter, index, false, scale, selections);
    if (!m_readOnly && m_caretOn && hasFocus()) {
        const CaretPlace caret = caretPlace(m_pages, m_cursor.position());
        if (caret.page == index) {
            QRectF r = caret.rect;
            // Never thinner than a point or 1.5 pixels: at scale 0.5 it is 3 points, at scale 2 it
            // is 1 point, which makes 2 pixels.
            r.setWidth(std::max(1.0, 1.5 / scale));
            painter.fillRect(r, m_caretColor);
        }
    }
}

void PagedTextView::setReadOnly(bool on)
{
    m_readOnly = on;
    viewport()->setCursor(on ? Qt::ArrowCursor : Qt::IBeamCursor);
    restartBlink();
}

void PagedTextView::setTextCursor(const QTextCursor& cursor)
{
    // Positions of another document mean nothing in this one, so such a cursor is ignored.
    if (cursor.document() != document())
        return;
    m_cursor = cursor;
    cursorMoved();
}

void PagedTextView::setCaretColor(const QColor& c)
{
    m_caretColor = c;
    viewport()->update();
}

bool PagedTextView::canUndo() const
{
    // Both have to agree: the floor can refuse once its counted steps are used up, although the
    // document still holds older ones.
    return !m_readOnly && m_undoFloor.canUndo() && document()->isUndoAvailable();
}

bool PagedTextView::canRedo() const
{
    return !m_readOnly && document()->isRedoAvailable();
}

void PagedTextView::clearHistory()
{
    document()->clearUndoRedoStacks();
    m_undoFloor.reset();
    // No undo can bring a deleted picture back now.
    releaseUnusedPictures(document());
}

void PagedTextView::undo()
{
    if (!canUndo())
        return;
    // The document moves the cursor to the place of the undone change; the floor only counts
    // along.
    document()->undo(&m_cursor);
    m_undoFloor.undone();
    cursorMoved();
}

void PagedTextView::redo()
{
    if (!canRedo())
        return;
    document()->redo(&m_cursor);
    m_undoFloor.redone();
    cursorMoved();
}

void PagedTextView::cut()
{
    if (m_readOnly || !m_cursor.hasSelection())
        return;
    // Copied first, since removing the text also ends the selection.
    copySelection(m_cursor, &m_clipboardXml);
    m_cursor.removeSelectedText();
    cursorMoved();
}

void PagedTextView::copy()
{
    copySelection(m_cursor, &m_clipboardXml);
}

void PagedTextView::paste()
{
    if (m_readOnly)
        return;
    QStringList refused;
    insertMimeData(m_cursor, QGuiApplication::clipboard()->mimeData(), &m_clipboardXml, m_allowPictures, &refused);
    cursorMoved();
    // Reported last, when whatever could be inserted is in the text and the caret is in view.
    meldeAbgelehnt(refused);
}

void PagedTextView::selectAll()
{
    m_cursor.select(QTextCursor::Document);
    cursorMoved();
}

void PagedTextView::deleteSelection()
{
    if (m_readOnly)
        return;
    m_cursor.removeSelectedText();
    cursorMoved();
}

void PagedTextView::cursorMoved()
{
    ensureCaretVisible();
    restartBlink();
}

// The caret is switched on at once and its interval starts anew, so it stays visible while the
// user types or moves. Without focus or in a read-only view it is hidden and the timer rests.
void PagedTextView::restartBlink()
{
    const bool blinking = !m_readOnly && hasFocus();
    m_caretOn = blinking;
    if (blinking)
        m_blink.start();
    else
        m_blink.stop();
    viewport()->update();
}

// Scrolls just far enough to show the caret, plus one gap. In a viewport 600 high with gap 12, a
// caret ending at 640 raises the scroll value by 640 - 600 + 12 = 52.
void PagedTextView::ensureCaretVisible()
{
    const CaretPlace caret = caretPlace(m_pages, m_cursor.position());
    if (caret.page < 0)
        return;
    updateScrollBars(); // the caret's page may be newly cut
    const double s = displayScale();
    const QRect page = pageRect(caret.page);
    // Top is rounded down and bottom up, so that the whole caret counts as its extent.
    const int top = page.top() + int(std::floor(caret.rect.top() * s));
    const int bottom = page.top() + int(std::ceil(caret.rect.bottom() * s));
    QScrollBar* v = verticalScrollBar();
    if (top < 0)
        v->setValue(v->value() + top - gap());
    else if (bottom > viewport()->height())
        v->setValue(v->value() + bottom - viewport()->height() + gap());
    const int x = page.left() + int(caret.rect.left() * s);
    QScrollBar* h = horizontalScrollBar();
    if (x < 0)
        h->setValue(h->value() + x - gap());
    else if (x > viewport()->width())
        h->setValue(h->value() + x - viewport()->width() + gap());
}

// Finds the page by height alone: a point above the first page or beside a sheet still gets a
// page, and one below everything gets the last. inPage can therefore lie outside the sheet, which
// lets a drag go on selecting beyond its edge. False only when no page is known.
bool PagedTextView::pageAt(QPoint p, int& page, QPointF& inPage)
{
    const int count = m_pages.knownPageCount();
    for (int i = 0; i < count; ++i) {
        const QRect r = pageRect(i);
        // Points in the gap below a page belong to it.
        if (p.y() < r.bottom() + gap() || i == count - 1) {
            page = i;
            inPage = QPointF(p - r.topLeft()) / displayScale();
            return true;
        }
    }
    return false;
}

int PagedTextView::positionAt(QPoint viewportPoint)
{
    int page = 0;
    QPointF inPage;
    if (!pageAt(viewportPoint, page, inPage))
        return -1;
    return positionAtPagePoint(m_pages, page, inPage);
}

bool PagedTextView::event(QEvent* e)
{
    // Keys the view edits with come here before the menu shortcuts.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // The key is tried on an empty scratch document, which tells what it would do without
        // touching the text. Accepting the override makes Qt send it on as an ordinary key press
        // instead of triggering a shortcut.
        QTextDocument scratch;
        QTextCursor dry(&scratch);
        const EditKey k = applyKey(dry, *ke, m_readOnly, m_acceptTabs);
        if (k != EditKey::Ignored) {
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void PagedTextView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const ObjectHit hit = objectAt(e->position().toPoint());
    // The object hears of the press, but the caret is placed all the same.
    if (hit.object)
        hit.object->pointerPressed(objectPoint(hit, e->position().toPoint()));
    const int pos = positionAt(e->position().toPoint());
    if (pos < 0)
        return;
    m_cursor.setPosition(pos, e->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    cursorMoved();
    e->accept();
}

void PagedTextView::mouseMoveEvent(QMouseEvent* e)
{
    // Before the button test, because mouse tracking also delivers moves without a button, and
    // those drive the hover state.
    trackObject(e->position().toPoint());
    if (!(e->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(e);
        return;
    }
    const int pos = positionAt(e->position().toPoint());
    if (pos < 0)
        return;
    // The anchor stays where the press put it, so dragging extends the selection.
    m_cursor.setPosition(pos, QTextCursor::KeepAnchor);
    cursorMoved();
    e->accept();
}

void PagedTextView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        e->accept();
    else
        QAbstractScrollArea::mouseReleaseEvent(e);
}

void PagedTextView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(e);
        return;
    }
    const int pos = positionAt(e->position().toPoint());
    if (pos < 0)
        return;
    m_cursor.setPosition(pos);
    m_cursor.select(QTextCursor::WordUnderCursor);
    cursorMoved();
    e->accept();
}

void PagedTextView::dragEnterEvent(QDragEnterEvent* e)
{
    if (!m_readOnly && canInsertMimeData(e->mimeData(), m_allowPictures))
        e->acceptProposedAction();
    else
        e->ignore();
}

void PagedTextView::dragMoveEvent(QDragMoveEvent* e)
{
    if (!m_readOnly && positionAt(e->position().toPoint()) >= 0)
        e->acceptProposedAction();
    else
        e->ignore();
}

void PagedTextView::dropEvent(QDropEvent* e)
{
    // The -1 covers a read-only view as well as a point without a page, so one test refuses both.
    const int pos = m_readOnly ? -1 : positionAt(e->position().toPoint());
    if (pos < 0) {
        e->ignore();
        return;
    }
    // The cursor moves only with what the drop inserts.
    QTextCursor at(m_cursor);
    at.setPosition(pos);
    QStringList refused;
    if (!insertMimeData(at, e->mimeData(), &m_clipboardXml, m_allowPictures, &refused)) {
        e->ignore();
        meldeAbgelehnt(refused);
        return;
    }
    m_cursor = at;
    e->acceptProposedAction();
    setFocus(Qt::OtherFocusReason);
    cursorMoved();
    meldeAbgelehnt(refused);
}

void PagedTextView::meldeAbgelehnt(const QStringList& refused)
{
    if (!refused.isEmpty())
        Dialogs::message(mergedRefusals(refused).join(QLatin1Char('\n')));
}

void PagedTextView::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
}

void PagedTextView::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    restartBlink();
}

void PagedTextView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), m_backdrop);
    if (!m_firstPage.isNull()) {
        painter.drawImage(0, 0, m_firstPage);
        return;
    }
    const QSize page = pageSizePixels();
    const int step = page.height() + gap();
    if (step <= 0)
        return;
    // Skips pages above the viewport: with scroll value 2100, gap 12 and step 1012 drawing starts
    // at page 2, whose top lies at 2036.
    const int first = std::max(0, (verticalScrollBar()->value() - gap()) / step);
    const double s = displayScale();
    // Antialiasing off: sharp page edges, and text that draws as fast as in a plain editor.
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Pages still to be cut again are cut as far as they are seen.
    for (int i = first; i < m_pages.knownPageCount(); ++i) {
        const QRect r = pageRect(i);
        if (r.top() > viewport()->height())
            break;
        drawSheet(painter, r);
        painter.save();
        painter.translate(r.topLeft());
        // Only what is to be painted: the page's lines outside it are not drawn at all.
        painter.setClipRect(QRect(QPoint(0, 0), r.size()).intersected(event->rect().translated(-r.topLeft())));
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
    // For Moved and Edited applyKey has already done its work through m_cursor. Clipboard and
    // history keys are only named by it and go through the view's own methods, which also keep the
    // undo count and report refused pictures.
    switch (applyKey(m_cursor, *event, m_readOnly, m_acceptTabs)) {
    case EditKey::Ignored:
        break;
    case EditKey::Moved:
    case EditKey::Edited:
        cursorMoved();
        event->accept();
        return;
    case EditKey::Copy:
        copy();
        event->accept();
        return;
    case EditKey::Cut:
        cut();
        event->accept();
        return;
    case EditKey::Paste:
        paste();
        event->accept();
        return;
    case EditKey::Undo:
        undo();
        event->accept();
        return;
    case EditKey::Redo:
        redo();
        event->accept();
        return;
    }
    // Reached only by keys applyKey ignored; they move the view, not the caret.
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
        // Cuts all remaining pages, and the range is renewed before maximum() is read; otherwise
        // End would stop at the last page known so far.
        m_pages.pages();
        updateScrollBars();
        v->setValue(v->maximum());
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

ObjectHit PagedTextView::objectAt(QPoint viewportPoint)
{
    int page = 0;
    QPointF inPage;
    if (!pageAt(viewportPoint, page, inPage))
        return {};
    return objectAtPagePoint(m_pages, page, inPage);
}

QPoint PagedTextView::objectPoint(const ObjectHit& hit, QPoint viewportPoint)
{
    // Display units: points times the zoom, from the object's top-left.
    int page = 0;
    QPointF inPage;
    pageAt(viewportPoint, page, inPage);
    // Independent of the screen's resolution: 10 points from the object's left edge at zoom 1.5
    // give 15.
    return ((inPage - hit.rect.topLeft()) * m_zoom).toPoint();
}

void PagedTextView::trackObject(QPoint viewportPoint)
{
    const ObjectHit hit = objectAt(viewportPoint);
    // Objects are compared, not positions, so moving within one object repeats no enter or leave.
    // On a change the old object hears of the leave before the new one hears of the enter, and the
    // new one gets its first move in the same call.
    if (hit.object != m_hoverObject) {
        if (m_hoverObject)
            m_hoverObject->pointerLeft();
        m_hoverObject = hit.object;
        setObjectUnderPointer(m_hoverObject.get());
        if (m_hoverObject)
            m_hoverObject->pointerEntered();
        viewport()->setCursor(m_hoverObject ? m_hoverObject->cursorShape(m_readOnly)
                                            : (m_readOnly ? Qt::ArrowCursor : Qt::IBeamCursor));
        viewport()->update();
    }
    if (m_hoverObject) {
        m_hoverObject->pointerMoved(objectPoint(hit, viewportPoint));
        viewport()->update();
    }
}

// Its entries call the view's own slots, so the undo count and the picture setting hold here as
// they do for keys. A read-only view offers only copying and selecting all.
QMenu* PagedTextView::createStandardContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const bool auswahl = m_cursor.hasSelection();
    // The texts of the German catalogue of the standard text controls, the
    // shortcut beside them.
    const auto eintrag = [&](const QString& text, const char* name, QKeySequence::StandardKey taste, bool an,
                             void (PagedTextView::*slot)()) {
        const QString kurz = QKeySequence(taste).toString(QKeySequence::NativeText);
        // The text after the tab is shown in the menu's shortcut column. No shortcut is registered
        // with the action, so the keys keep going through keyPressEvent.
        QAction* a = menu->addAction(kurz.isEmpty() ? text : text + QLatin1Char('\t') + kurz);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(an);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    if (!m_readOnly) {
        eintrag(QStringLiteral("&Rückgängig"), "edit-undo", QKeySequence::Undo, canUndo(), &PagedTextView::undo);
        eintrag(QStringLiteral("Wieder&herstellen"), "edit-redo", QKeySequence::Redo, canRedo(), &PagedTextView::redo);
        menu->addSeparator();
        eintrag(QStringLiteral("&Ausschneiden"), "edit-cut", QKeySequence::Cut, auswahl, &PagedTextView::cut);
    }
    eintrag(QStringLiteral("&Kopieren"), "edit-copy", QKeySequence::Copy, auswahl, &PagedTextView::copy);
    if (!m_readOnly) {
        const bool einfuegbar = canInsertMimeData(QGuiApplication::clipboard()->mimeData(), m_allowPictures);
        eintrag(QStringLiteral("Einf&ügen"), "edit-paste", QKeySequence::Paste, einfuegbar, &PagedTextView::paste);
        eintrag(QStringLiteral("Löschen"), "edit-delete", QKeySequence::UnknownKey, auswahl,
                &PagedTextView::deleteSelection);
    }
    menu->addSeparator();
    eintrag(QStringLiteral("Alles auswählen"), "select-all", QKeySequence::SelectAll, !document()->isEmpty(),
            &PagedTextView::selectAll);
    return menu;
}

void PagedTextView::contextMenuEvent(QContextMenuEvent* e)
{
    const ObjectHit hit = objectAt(e->pos());
    if (hit.object) {
        QMenu menu(this);
        // When the object adds no entries, no menu opens at all; the text menu is not offered over
        // an object.
        if (hit.object->addContextMenu(menu, m_readOnly)) {
            menu.exec(e->globalPos());
            viewport()->update();
        }
        e->accept();
        return;
    }
    // From the keyboard the menu opens at the caret.
    QPoint at = e->globalPos();
    if (e->reason() == QContextMenuEvent::Keyboard) {
        const CaretPlace caret = caretPlace(m_pages, m_cursor.position());
        if (caret.page >= 0) {
            const QPointF unten = caret.rect.bottomLeft() * displayScale();
            // The caret's rectangle is in points within its page, so it is scaled and then added
            // to the page's corner in the viewport.
            at = viewport()->mapToGlobal(pageRect(caret.page).topLeft() + unten.toPoint());
        }
    }
    QMenu* menu = createStandardContextMenu(this);
    // popup returns at once, so the menu has to outlive this method and deletes itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
    e->accept();
}

void PagedTextView::enterEvent(QEnterEvent* e)
{
    QAbstractScrollArea::enterEvent(e);
    emit pointerEntered();
}

void PagedTextView::leaveEvent(QEvent* e)
{
    QAbstractScrollArea::leaveEvent(e);
    // No further mouse move arrives to tell trackObject that the pointer is gone, so the object is
    // released here.
    if (m_hoverObject) {
        m_hoverObject->pointerLeft();
        m_hoverObject.reset();
        setObjectUnderPointer(nullptr);
        viewport()->update();
    }
    emit pointerLeft();
}

bool PagedTextView::focusNextPrevChild(bool next)
{
    // With tabs accepted the tab key belongs to the text.
    if (m_acceptTabs && !m_readOnly)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

} // namespace richtext

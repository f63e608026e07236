#pragma once
#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QTextBlock;
class QPrinter;
class QTextDocument;

namespace richtext {

// Lengths of a paged document are points: the document is laid out on a
// 72 dpi device with design metrics, so a point on paper is a unit in the layout.

// One page's share of the laid-out document: the lines from
// (firstBlock, firstLine) to (lastBlock, lastLine), document y from top to bottom.
struct PageSlice {
    qreal top = 0;
    qreal bottom = 0;
    int firstBlock = -1, firstLine = -1;
    int lastBlock = -1, lastLine = -1;
};

// Sets the document up for paged layout: 72 dpi layout device, design metrics,
// no document margin (the page margins take its place), the given text width.
// A document read before it is shown is laid out once only when it gets its
// options before the text (prepareUnlaidDocument) and the rest afterwards.
void preparePagedLayout(QTextDocument* doc, qreal textWidth);
// The options of a paged layout on a document that has no layout yet.
void prepareUnlaidDocument(QTextDocument* doc, qreal textWidth);

// Cuts a document into pages of the given text height: a line goes on the
// current page when it ends within it, else it starts the next page; a block
// with a page break before it starts a new page. Every page takes at least one
// line, so a line taller than a page gets a page of its own. An empty document
// is one page. The work goes as far as it is asked: the document is laid out
// only up to there.
class Paginator {
public:
    void reset(QTextDocument* doc, qreal pageTextHeight);
    // A change from this document position on: earlier pages stay.
    void restartAt(int position);
    bool done() const { return m_done; }
    // The finished pages.
    const QList<PageSlice>& pages() const { return m_pages; }
    void runUntilPages(int count);
    // Until the page that holds the block is finished.
    void runUntilBlock(int blockNumber);
    void runFor(int milliseconds);
    void runToEnd();

private:
    struct LineBox {
        qreal top, bottom;
        int block, line;
        bool breakBefore;
    };
    void step();
    void addLines(const QTextBlock& block, std::vector<LineBox>& lines);
    void feed(const LineBox& line);
    void finish();

    QTextDocument* m_doc = nullptr;
    qreal m_height = 1;
    QList<PageSlice> m_pages;
    PageSlice m_page;
    int m_next = 0;      // number of the next block to cut
    int m_skipLines = 0; // lines of that block already on earlier pages
    bool m_breakAfterPrevious = false;
    bool m_done = true;
};

// All pages at once.
QList<PageSlice> paginate(QTextDocument* doc, qreal pageTextHeight);

// What a page decoration hook gets.
struct PageInfo {
    int index = 0;     // the page's position in the document, from 0
    QSizeF pageSize;   // points
    QMarginsF margins; // points
    bool printing = false;
    double scale = 1; // device pixels per point
};

using PageDrawHook = std::function<void(QPainter&, const PageInfo&)>;

// "Seite N" in the bottom margin: left end 0.75 inch left of the right margin
// line, baseline 0.15 inch below the bottom margin line, 12 points, black.
// The painter draws in points with the page's top-left corner at (0, 0).
void drawPageNumber(QPainter& painter, const PageInfo& page, const QString& fontName);

// A document cut into pages of a page layout. Plain code: the view and the
// printing use it, tests call it without a window.
class PagedDocument {
public:
    explicit PagedDocument(QTextDocument* doc = nullptr);

    void setDocument(QTextDocument* doc);
    QTextDocument* document() const { return m_doc; }

    void setPageLayout(const QPageLayout& layout);
    const QPageLayout& pageLayout() const { return m_layout; }
    QSizeF pageSize() const;   // points
    QMarginsF margins() const; // points
    QRectF textRect() const;   // the area inside the margins, points

    // Lays the whole document out (when needed) and returns its pages.
    const QList<PageSlice>& pages();
    int pageCount() { return int(pages().size()); }
    // Only as far as needed: at least the pages up to index (when there are so many),
    // or up to the page of a document position; the list may hold more.
    const QList<PageSlice>& pagesThrough(int index);
    const QList<PageSlice>& pagesThroughPosition(int position);
    // Pages known so far (the last one may still grow) and whether that is all.
    int knownPageCount();
    bool paginationDone();
    // Cuts on for about this long; true when all pages are known.
    bool paginateFor(int milliseconds);
    // The page (from 0) that shows the character at a document position.
    int pageOfPosition(int position);
    // The document changed: lay it out and cut it again on next use.
    void invalidate() { m_valid = false; }
    // It changed from a position on: the pages before it stay.
    void invalidateFrom(int position);

    // Called after every page is drawn; by default it writes the page number.
    void setPostPageDraw(PageDrawHook hook) { m_hook = std::move(hook); }
    // Font of the page numbers; empty: the print font at the time of drawing.
    void setPageNumberFont(const QString& family) { m_numberFont = family; }

    // Screen aids, never printed: the marks of invisible characters (spaces,
    // tabs, line breaks and, with pilcrows, "¶" at paragraph ends) and the
    // margin lines of the text area.
    struct ScreenAids {
        bool invisibles = false;
        bool pilcrows = true;
        QColor invisiblesColor = QColor(0x52, 0x6A, 0xFF);
        bool marginGuides = false;
        QColor marginGuideColor = QColor(0xCA, 0xCA, 0xCA);
    };
    void setScreenAids(const ScreenAids& aids) { m_aids = aids; }
    const ScreenAids& screenAids() const { return m_aids; }
    // The zoom objects are told when they draw on screen.
    void setDisplayZoom(double zoom) { m_zoom = zoom; }

    // Draws a page: the painter works in points with the page's top-left corner at (0, 0).
    // Selections and a caret position (-1: none) are drawn with the text.
    void drawPage(QPainter& painter, int index, bool printing, double scale,
                  const QList<QAbstractTextDocumentLayout::Selection>& selections = {}, int cursorPosition = -1);

    // Prints pages from..to (counted from 1; clamped, -1 = first/last) as they
    // are shown: the printer takes this document's paper and margins, so every
    // page breaks at the same line as on screen. The document is laid out anew
    // on a copy, so the shown one stays as it is. False when nothing was
    // printed (range beyond the document, printer not ready).
    bool print(QPrinter* printer, int fromPage = -1, int toPage = -1);

private:
    void drawDecoration(QPainter& painter, const PageInfo& info);
    // Marks and invisibles of the lines of a page; the painter is in document points.
    void drawLineExtras(QPainter& painter, const PageSlice& slice, const QRectF& clip, bool printing);

    QTextDocument* m_doc = nullptr;
    QPageLayout m_layout;
    void ensurePrepared();
    Paginator m_paginator;
    bool m_valid = false;
    PageDrawHook m_hook;
    QString m_numberFont;
    ScreenAids m_aids;
    double m_zoom = 1;
};

// A page layout for a sheet given in points as it lies (wider than high:
// landscape), no minimum margins. It is kept in millimetres to two places,
// which hold a document's twips closely (whole points would not).
QPageLayout pointPageLayout(QSizeF paper, const QMarginsF& margins);
// The sheet as it lies and the margins of a layout, in points, unrounded.
QSizeF paperPoints(const QPageLayout& layout);
QMarginsF marginPoints(const QPageLayout& layout);

// The page of a new document and of one that states none: DIN A4 with margins
// in centimetres (left 2.5, right, top and bottom 2), as a German school prints.
QPageLayout defaultPageLayout();

} // namespace richtext

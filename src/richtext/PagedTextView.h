#pragma once
#include "richtext/Pagination.h"
#include "richtext/RtfReader.h"
#include "richtext/TextEditing.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QTextCursor>
#include <QTimer>

#include <memory>

class QMenu;
class QPrinter;
class QTextDocument;

namespace richtext {

// Shows a QTextDocument as pages (white sheets with their margins on a grey
// backdrop, centred, one below the other) and prints a range of them. The page
// size comes from a QPageLayout; after every page the page decoration hook
// runs ("Seite N" by default). The pagination itself is PagedDocument's.
// Unless read-only the shown text is edited in place: caret, typing,
// selection by mouse and Shift+arrows, clipboard, undo of the newest 128 steps,
// dropped pictures. Objects in the text get the pointer's moves and their
// context menu.
// Says that pictures of a document read were left out, and why (saved
// again, the document would be without them).
void reportRefusedDocumentPictures(const QStringList& refused);

class PagedTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PagedTextView(QWidget* parent = nullptr);
    ~PagedTextView() override;

    QTextDocument* document() const { return m_pages.document(); }
    // Shows another document (not taken over); nullptr: the view's own one.
    void setDocument(QTextDocument* doc);

    // Replaces the whole document by an RTF document, with the paper size and
    // margins it states (else those of the default page layout), undo history
    // emptied. False when the text is no RTF: the view is then empty. The
    // pictures of the document before are let go before it is read;
    // refused: the messages for the pictures the picture rule refused (left out).
    bool setRTF(const QByteArray& rtf, QStringList* refused = nullptr);
    bool setRTF(const QString& rtf, QStringList* refused = nullptr);

    // A new empty document with the view's defaults (font, tab stop, undo on),
    // to read a file into before it is shown.
    std::unique_ptr<QTextDocument> newDocument() const;
    // Shows a document read elsewhere, on its page, and owns it from now on;
    // the document shown before is dropped. The history starts empty and no
    // textChanged is raised.
    void takeDocument(std::unique_ptr<QTextDocument> doc, const QPageLayout& layout);
    // While a long document is read into doc: its first page, once what was
    // read fills it, shown at once at the zoom given, as it will be shown
    // when taken; the view shows nothing else until takeDocument or
    // dropFirstPage. False (nothing shown) while it does not fill the page.
    bool showFirstPageOf(QTextDocument* doc, const QPageLayout& layout, double zoom);
    void dropFirstPage();
    // What the view shows now, kept as a still picture until takeDocument or
    // dropFirstPage: while another document is read, the shown one is not
    // drawn again (its pictures, let go meanwhile, are not decoded again).
    void showStill();

    // Font and tab stop of text without its own (the shown document and new ones).
    void setDefaultTextFont(const QFont& font);
    QFont defaultTextFont() const { return m_defaultFont; }
    void setDefaultTabStop(double points);

    // The page until a loaded document states its own.
    void setDefaultPageLayout(const QPageLayout& layout);
    QPageLayout defaultPageLayout() const { return m_defaultLayout; }
    // A page that differs from the shown one counts as a change of the text.
    void setPageLayout(const QPageLayout& layout);
    QPageLayout pageLayout() const { return m_pages.pageLayout(); }

    PagedDocument& pagedDocument() { return m_pages; }
    int pageCount() { return m_pages.pageCount(); }
    bool isPageViewMode() const { return true; }

    // Screen pixels per point: the screen's resolution times the zoom.
    double displayScale() const;
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // The largest zoom up to `highest` at which a page with the gaps beside it
    // fits the view's width, room for the vertical scroll bar kept.
    double zoomToFitWidth(double highest = 1.0) const;
    // The same for a page of that layout.
    double zoomToFitWidth(double highest, const QPageLayout& layout) const;

    // Page number hook and font, as PagedDocument.
    void setPostPageDraw(PageDrawHook hook) { m_pages.setPostPageDraw(std::move(hook)); }
    void setPageNumberFont(const QString& family);

    // Prints pages from..to (from 1); -1, -1: the range chosen on the printer, else all.
    bool print(QPrinter* printer, int fromPage = -1, int toPage = -1);

    // Where page i lies in the viewport (pixels).
    QRect pageRect(int index);
    void scrollToPage(int index);
    // The page shown at the top of the viewport.
    int currentPage();

    void setBackdropColor(const QColor& c);
    // The line around the view.
    void setBorderColor(const QColor& c);
    // Invisible characters, paragraph marks and margin lines on screen.
    void setScreenAids(const PagedDocument::ScreenAids& aids);
    PagedDocument::ScreenAids screenAids() const { return m_pages.screenAids(); }
    void setShowInvisibles(bool on);
    bool showInvisibles() const { return m_pages.screenAids().invisibles; }
    // The tab key types a tab (else it moves the focus).
    void setAcceptTabs(bool on) { m_acceptTabs = on; }
    bool acceptTabs() const { return m_acceptTabs; }
    // Pictures may be dropped or pasted.
    void setAllowPictures(bool on) { m_allowPictures = on; }
    // Our XML on the clipboard and which objects pasting it may make.
    void setClipboardXml(const ClipboardXml& xml) { m_clipboardXml = xml; }

    // Editing is on by default; read-only still lets the text be selected and copied.
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    QTextCursor textCursor() const { return m_cursor; }
    void setTextCursor(const QTextCursor& cursor);
    void setCaretColor(const QColor& c);
    static constexpr int kUndoLimit = 128;
    bool canUndo() const;
    bool canRedo() const;
    // Nothing left to undo or redo; what was kept of deleted pictures is freed.
    void clearHistory();
    // Whether the blinking caret is in its visible phase.
    bool caretShown() const { return m_caretOn; }
    // The document position under a point of the viewport; -1 off every page.
    int positionAt(QPoint viewportPoint);

    // The edit menu of the text, as the standard text controls have it in
    // German: undo, redo, cut, copy, paste, delete, select all (read-only:
    // copy and select all), each enabled when it can act now. The caller owns
    // it; more items go before its first action. The right mouse button
    // shows it, unless an object under the pointer has a menu of its own.
    QMenu* createStandardContextMenu(QWidget* parent = nullptr);

signals:
    // The text, a format or the page changed (not when a document is taken or read).
    void textChanged();
    void pointerEntered();
    void pointerLeft();

public slots:
    // The Edit menu reaches these by name on the focused widget.
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    // Removes the selection without touching the clipboard.
    void deleteSelection();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // A subclass draws more on a page (selection, caret) after the text.
    virtual void drawPage(QPainter& painter, int index, double scale);

private:
    void documentChanged();
    void cursorMoved();
    // One message for the pictures a drop or paste brought that were refused.
    void meldeAbgelehnt(const QStringList& refused);
    void ensureCaretVisible();
    void restartBlink();
    bool pageAt(QPoint viewportPoint, int& page, QPointF& inPage);
    void updateScrollBars();
    void connectDocument(QTextDocument* shown);
    // The object under the pointer is told of moves, entering and leaving.
    void trackObject(QPoint viewportPoint);
    ObjectHit objectAt(QPoint viewportPoint);
    QPoint objectPoint(const ObjectHit& hit, QPoint viewportPoint);
    int gap() const { return gapAt(m_zoom); }
    static int gapAt(double zoom);
    QSize pageSizePixels() const;

    QTextDocument* m_ownDoc;
    PagedDocument m_pages;
    QImage m_firstPage; // what showFirstPageOf shows
    QPageLayout m_defaultLayout;
    double m_zoom = 1.0;
    QColor m_backdrop = QColor(0xA0, 0xAD, 0xCD);
    QMetaObject::Connection m_docConnection;
    QMetaObject::Connection m_destroyedConnection;
    QMetaObject::Connection m_undoConnection;
    QMetaObject::Connection m_undoEmptiedConnection;
    QTextCursor m_cursor;
    bool m_readOnly = false;
    QColor m_caretColor = Qt::black;
    QTimer m_blink;
    QTimer m_paginate;
    bool m_caretOn = false;
    UndoFloor m_undoFloor{kUndoLimit};
    QFont m_defaultFont;
    double m_defaultTab = 36;
    bool m_acceptTabs = false;
    bool m_allowPictures = true;
    bool m_quiet = false;  // no textChanged while a document is put in place
    int m_scrollFloor = 0; // the scroll range kept while changed pages are cut again
    ClipboardXml m_clipboardXml;
    TextObjectPtr m_hoverObject;
    QMetaObject::Connection m_changeConnection;
};

} // namespace richtext

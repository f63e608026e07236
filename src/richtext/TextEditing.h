#pragma once
#include "richtext/Pagination.h"

#include <QPointF>
#include <QRectF>

class QKeyEvent;
class QMimeData;
class QTextCursor;

namespace richtext {

// Editing a paged document, kept apart from the view so tests can drive it
// without painting. Page points: the page's top-left corner is (0, 0).

// The document position nearest to a point on page `page`.
int positionAtPagePoint(PagedDocument& pages, int page, QPointF point);

// Where the caret of a position stands: its page and the line's height at
// the caret's x, in page points. Page -1 when the position is not laid out.
struct CaretPlace {
    int page = -1;
    QRectF rect;
};
CaretPlace caretPlace(PagedDocument& pages, int position);

// What a key asks for. Moves and typing are done on the cursor already; the
// rest is the caller's (clipboard, undo history).
enum class EditKey { Ignored, Moved, Edited, Copy, Cut, Paste, Undo, Redo };

// Applies a key press to the cursor: arrows, Home/End (Ctrl: document),
// with Shift extending the selection, text, Backspace, Delete, Return.
// Read-only: only Ctrl+A and Ctrl+C, other keys are left to the caller (scrolling).
EditKey applyKey(QTextCursor& cursor, const QKeyEvent& event, bool readOnly);

// Clipboard transfer of the selection (rich text and plain text).
void copySelection(const QTextCursor& cursor);
// Inserts the clipboard's text in place of the selection, as one undo step.
// False when the clipboard holds no text.
bool pasteClipboard(QTextCursor& cursor);
// The same for dragged-in data.
bool insertMimeData(QTextCursor& cursor, const QMimeData* data);

// The document keeps every undo step; this caps what undo may take back to
// the newest `limit` steps.
class UndoFloor {
public:
    explicit UndoFloor(int limit) : m_limit(limit) {}
    // A step was added; `available` = the document's undo steps now.
    void stepAdded(int available);
    // The history was emptied.
    void reset() { m_floor = 0; }
    bool canUndo(int available) const { return available > m_floor; }
    int limit() const { return m_limit; }

private:
    int m_limit;
    int m_floor = 0;
};

} // namespace richtext

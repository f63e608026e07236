#pragma once
#include "richtext/Pagination.h"
#include "richtext/TextObjects.h"
#include "richtext/TextXml.h"

#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <algorithm>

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
// with Shift extending the selection, text, Backspace, Delete, Return, and
// with acceptTabs the tab key as a tab character.
// Read-only: only Ctrl+A and Ctrl+C, other keys are left to the caller (scrolling).
EditKey applyKey(QTextCursor& cursor, const QKeyEvent& event, bool readOnly, bool acceptTabs = false);

// Our XML on the clipboard: who writes it and which objects reading may make.
struct ClipboardXml {
    TextXml::Identity identity;
    ObjectFactory objects;
};

// The selection as clipboard data: our XML (with xml), rich text and plain text.
QMimeData* selectionMimeData(const QTextCursor& cursor, const ClipboardXml* xml = nullptr);
void copySelection(const QTextCursor& cursor, const ClipboardXml* xml = nullptr);
// Inserts the clipboard's content in place of the selection, as one undo step:
// our XML first (objects survive), then pictures, rich text, plain text.
// False when the clipboard holds nothing of these.
bool pasteClipboard(QTextCursor& cursor, const ClipboardXml* xml = nullptr);
// The same for dragged-in data; pictures also as PNG or JPEG files. Data
// that bring pictures are pictures: the messages for those the picture rule
// refuses go to refused, and a drop of nothing but refused pictures inserts
// nothing (no file name as text) and gives false.
bool insertMimeData(QTextCursor& cursor, const QMimeData* data, const ClipboardXml* xml = nullptr,
                    bool allowPictures = true, QStringList* refused = nullptr);
// Whether data holds something insertMimeData takes.
bool canInsertMimeData(const QMimeData* data, bool allowPictures = true);

// The object drawn at a point of a page (page points), with its box there.
struct ObjectHit {
    TextObjectPtr object;
    QRectF rect; // page points
    int position = -1;
};
ObjectHit objectAtPagePoint(PagedDocument& pages, int page, QPointF point);

// The document keeps every undo step; this caps what undo may take back to
// the newest `limit` steps. A step is what one undo takes back (a whole edit
// block, a select-all delete of a thousand paragraphs as much as one key),
// not one of the document's single commands.
class UndoFloor {
public:
    explicit UndoFloor(int limit) : m_limit(limit) {}
    // A step was added: the steps undone before it cannot be redone now.
    void stepAdded();
    // A step was taken back, or done again.
    void undone() { m_steps = std::max(0, m_steps - 1); }
    void redone() { ++m_steps; }
    // The history was emptied; steps: one the view did not see grow (a
    // document shown with its history), taken as that many.
    void reset(int steps = 0)
    {
        m_steps = steps;
        m_floor = 0;
    }
    bool canUndo() const { return m_steps > m_floor; }
    int limit() const { return m_limit; }

private:
    int m_limit;
    int m_steps = 0; // the steps undo can reach now, the oldest first
    int m_floor = 0; // those below the newest `limit` of them
};

} // namespace richtext

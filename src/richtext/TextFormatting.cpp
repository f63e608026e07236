/*
 * Applies character and paragraph formats to a text document through a QTextCursor. Character
 * changes build a format holding just the properties to alter and pass it to mergeChars, while
 * paragraph changes read a block's format, adjust it and write it back, or merge it in. Toggling
 * and case conversion first cut the selection into uniform text pieces, which leave out images and
 * embedded objects. Edits run inside an EditBlock guard, and argument checks come before it, so a
 * refused call leaves the document and its undo history alone.
 */
#include "richtext/TextFormatting.h"

#include "richtext/Pagination.h"
#include "richtext/TextObjects.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace richtext {

namespace {

// One undo step for everything done while it lives.
class EditBlock {
public:
    // Edit blocks belong to the document, so changes made through other cursors on it while this
    // object lives join the same step. The cursor is held by reference and must outlive the guard.
    explicit EditBlock(QTextCursor& cursor) : m_cursor(cursor) { m_cursor.beginEditBlock(); }
    ~EditBlock() { m_cursor.endEditBlock(); }
    // A copy would call endEditBlock a second time for one beginEditBlock.
    EditBlock(const EditBlock&) = delete;
    EditBlock& operator=(const EditBlock&) = delete;

private:
    QTextCursor& m_cursor;
};

void mergeChars(QTextCursor& cursor, const QTextCharFormat& modifier)
{
    // Without a selection the merge alters only the cursor's own format and no document text, so
    // there is nothing to group for undo.
    if (!cursor.hasSelection()) {
        // What is typed next at the caret.
        cursor.mergeCharFormat(modifier);
        return;
    }
    const EditBlock step(cursor);
    cursor.mergeCharFormat(modifier);
}

bool isText(const QTextCharFormat& f)
{
    return !f.isImageFormat() && !objectOf(f);
}

bool has(const QTextCharFormat& f, Attribute a)
{
    switch (a) {
    case Attribute::Bold:
        // Any weight above normal counts as bold, so demi-bold text is switched off by the toggle
        // rather than made bolder.
        return f.fontWeight() > QFont::Normal;
    case Attribute::Italic:
        return f.fontItalic();
    case Attribute::Underline:
        return f.fontUnderline();
    case Attribute::Superscript:
        return f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    case Attribute::Subscript:
        return f.verticalAlignment() == QTextCharFormat::AlignSubScript;
    }
    return false;
}

// A part of a fragment that lies in the selection.
struct Piece {
    // Document positions, with end exclusive; text holds just this range, not the whole fragment.
    int start;
    int end;
    QTextCharFormat format;
    QString text;
};

std::vector<Piece> textPieces(const QTextCursor& cursor)
{
    std::vector<Piece> pieces;
    const QTextDocument* doc = cursor.document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Clips the fragment to the selection. With a selection of 5 to 12 and a fragment at 3
            // of length 4, a is 5 and z is 7, and the text taken is mid(2, 2).
            const int a = std::max(start, frag.position());
            const int z = std::min(end, frag.position() + frag.length());
            if (a >= z || !isText(frag.charFormat()))
                continue;
            pieces.push_back({a, z, frag.charFormat(), frag.text().mid(a - frag.position(), z - a)});
        }
    }
    return pieces;
}

// The blocks from the selection's first to its last (or the caret's).
template <typename F> void forEachBlock(QTextCursor& cursor, F f)
{
    const QTextDocument* doc = cursor.document();
    // A selection ending at the very start of a paragraph still includes that paragraph. The loop
    // compares blocks, not positions, so f may change formats but must not add or remove blocks.
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        f(b);
        if (b == last)
            break;
    }
}
} // namespace

void changeFont(QTextCursor& cursor, const QString& family)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    mergeChars(cursor, f);
}

void changeSize(QTextCursor& cursor, double points)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(points > 0))
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeChars(cursor, f);
}

void changeTextColor(QTextCursor& cursor, const QColor& colour)
{
    QTextCharFormat f;
    f.setForeground(colour);
    mergeChars(cursor, f);
}

void changeBackgroundColor(QTextCursor& cursor, const QColor& colour)
{
    QTextCharFormat f;
    f.setBackground(colour);
    mergeChars(cursor, f);
}

void changeMark(QTextCursor& cursor, const QColor& colour)
{
    QTextCharFormat f;
    setMarkColor(f, colour);
    mergeChars(cursor, f);
}

bool hasAttribute(const QTextCursor& cursor, Attribute attribute)
{
    if (!cursor.hasSelection())
        return has(cursor.charFormat(), attribute);
    const std::vector<Piece> pieces = textPieces(cursor);
    // A selection of nothing but objects or paragraph ends has no text to test; answering false
    // makes toggleAttribute switch the attribute on.
    if (pieces.empty())
        return false;
    for (const Piece& p : pieces)
        if (!has(p.format, attribute))
            return false;
    return true;
}

void toggleAttribute(QTextCursor& cursor, Attribute attribute)
{
    const bool on = !hasAttribute(cursor, attribute);
    QTextCharFormat f;
    switch (attribute) {
    case Attribute::Bold:
        // Off is set as an explicit value, because a merge cannot clear a property that the
        // modifier leaves out.
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case Attribute::Italic:
        f.setFontItalic(on);
        break;
    case Attribute::Underline:
        f.setFontUnderline(on);
        break;
    case Attribute::Superscript:
        // Superscript and subscript share this one property, so switching either on replaces the
        // other.
        f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        break;
    case Attribute::Subscript:
        f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        break;
    }
    mergeChars(cursor, f);
}

void changeLineSpacing(QTextCursor& cursor, double factor)
{
    if (!(factor > 0))
        return;
    const EditBlock step(cursor);
    forEachBlock(cursor, [&](const QTextBlock& b) {
        // setBlockFormat replaces the whole format, so starting from the block's own copy keeps
        // its alignment, margins and other properties.
        QTextBlockFormat f = b.blockFormat();
        setLineSpacing(f, factor);
        QTextCursor(b).setBlockFormat(f);
    });
}

void changeAlignment(QTextCursor& cursor, Qt::Alignment alignment)
{
    QTextBlockFormat f;
    f.setAlignment(alignment);
    const EditBlock step(cursor);
    // Merging touches the alignment alone and covers all selected paragraphs, so no loop over
    // blocks is needed.
    cursor.mergeBlockFormat(f);
}

void changeCase(QTextCursor& cursor, Case to)
{
    if (!cursor.hasSelection())
        return;
    const int start = cursor.selectionStart();
    int end = cursor.selectionEnd();
    // Copied before any edit, since the replacements below change the fragments these positions
    // and formats come from.
    const std::vector<Piece> pieces = textPieces(cursor);
    {
        const EditBlock step(cursor);
        // From the back, so that a piece that grows ("ß" to "SS") moves none still to do.
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            const QString changed = to == Case::Upper ? it->text.toUpper() : it->text.toLower();
            if (changed == it->text)
                continue;
            QTextCursor c(cursor.document());
            c.setPosition(it->start);
            c.setPosition(it->end, QTextCursor::KeepAnchor);
            c.insertText(changed, it->format);
            // Keeps the final selection in step with the new length: "ß" selected at 4 to 5
            // becomes "SS", so end moves from 5 to 6. The start never shifts.
            end += int(changed.size() - it->text.size());
        }
    }
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
}

void insertPageBreak(QTextCursor& cursor)
{
    cursor.clearSelection();
    QTextBlockFormat f = cursor.blockFormat();
    // The new paragraph inherits the current one's format. A break-after flag is dropped from it,
    // or the text following it would be pushed to yet another page.
    f.setPageBreakPolicy((f.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter) |
                         QTextFormat::PageBreak_AlwaysBefore);
    const EditBlock step(cursor);
    cursor.insertBlock(f);
}

void deleteAll(QTextCursor& cursor)
{
    const EditBlock step(cursor);
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // The empty paragraph left keeps no format of the text that was there.
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    // The selection is gone by now, so this resets what is typed next.
    cursor.setCharFormat(QTextCharFormat());
}

ParagraphMeasures paragraphMeasures(const QTextBlockFormat& format)
{
    // The order must match the fields of ParagraphMeasures: first indent, left, right, before,
    // after.
    return {format.textIndent(), format.leftMargin(), format.rightMargin(), format.topMargin(), format.bottomMargin()};
}

bool indentsFit(double pageLeft, double pageWidth, double pageRight, double left, double right, double first,
                double slack)
{
    // The x where lines must end, measured from the paper's left edge. A width of 595 with a right
    // margin of 72 and no right indent gives 523; a left margin of 72 then allows left indents
    // below 451.
    const double limit = (pageWidth - pageRight) - right + slack;
    if (!(pageLeft + left < limit))
        return false;
    if (!(pageLeft + left + first < limit))
        return false;
    // A negative first indent may reach into the page margin but not past the paper: with margin
    // 72 and left indent 100, -172 lands on 0 and fits, while -180 gives -8 and is refused.
    return !(pageLeft + left + first < -slack);
}

bool changeParagraphMargins(QTextDocument* doc, const QPageLayout& page, int firstBlock, int lastBlock,
                            const ParagraphMeasures& m)
{
    if (!doc || firstBlock < 0 || lastBlock < firstBlock || lastBlock >= doc->blockCount())
        return false;
    // The caller checked the same in inches: a trace of rounding in the
    // conversion must not refuse what it accepted.
    constexpr double kSlack = 1e-6;
    const QSizeF paper = paperPoints(page);
    const QMarginsF margins = marginPoints(page);
    if (!indentsFit(margins.left(), paper.width(), margins.right(), m.left, m.right, m.firstIndent, kSlack))
        return false;
    QTextCursor cursor(doc);
    // Declared after the cursor so that it is destroyed first, while the cursor it refers to still
    // exists.
    const EditBlock step(cursor);
    for (QTextBlock b = doc->findBlockByNumber(firstBlock); b.isValid() && b.blockNumber() <= lastBlock; b = b.next()) {
        // Properties outside the five measures, such as alignment and page breaks, carry over from
        // the block's present format.
        QTextBlockFormat f = b.blockFormat();
        f.setTextIndent(m.firstIndent);
        f.setLeftMargin(m.left);
        f.setRightMargin(m.right);
        f.setTopMargin(m.before);
        f.setBottomMargin(m.after);
        QTextCursor(b).setBlockFormat(f);
    }
    return true;
}

} // namespace richtext

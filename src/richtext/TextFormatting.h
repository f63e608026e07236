#pragma once
#include <QColor>
#include <QPageLayout>
#include <QString>

class QTextBlockFormat;
class QTextCursor;
class QTextDocument;

namespace richtext {

// The formatting operations of the editor, on a cursor of the shown document.
// Character formats go to the selected characters, or, without a selection,
// to what is typed next at the caret; paragraph formats go to every paragraph
// the selection touches, or to the caret's. Each change is one undo step.

void changeFont(QTextCursor& cursor, const QString& family);
void changeSize(QTextCursor& cursor, double points);
void changeTextColor(QTextCursor& cursor, const QColor& colour);
void changeBackgroundColor(QTextCursor& cursor, const QColor& colour);
// The coloured line under the text, apart from underlining.
void changeMark(QTextCursor& cursor, const QColor& colour);

enum class Attribute { Bold, Italic, Underline, Superscript, Subscript };
// Whether every character of the selection (without one: the caret's format) has it.
bool hasAttribute(const QTextCursor& cursor, Attribute attribute);
// Switches it on when the selection lacks it somewhere, else off.
void toggleAttribute(QTextCursor& cursor, Attribute attribute);

// Line spacing as a factor of single spacing.
void changeLineSpacing(QTextCursor& cursor, double factor);
void changeAlignment(QTextCursor& cursor, Qt::Alignment alignment);

// The selected characters in lower or upper case, each keeping its format;
// the converted text stays selected. Nothing without a selection.
enum class Case { Lower, Upper };
void changeCase(QTextCursor& cursor, Case to);

// A new paragraph at the caret that starts a new page (as RTF's \page reads);
// the selection is kept as text.
void insertPageBreak(QTextCursor& cursor);

// Removes the whole text; the caret stays in the empty document.
void deleteAll(QTextCursor& cursor);

// The five measures of a paragraph, in points.
struct ParagraphMeasures {
    double firstIndent = 0; // from the left indent; may be negative
    double left = 0;
    double right = 0;
    double before = 0;
    double after = 0;
};
ParagraphMeasures paragraphMeasures(const QTextBlockFormat& format);

// Whether indents leave the lines room on the page: the body lines and the
// first line must start left of the right limit (strictly), and the first
// line not left of the paper's edge. Page and indents in one unit; slack
// widens the limits (for values converted from another unit).
bool indentsFit(double pageLeft, double pageWidth, double pageRight, double left, double right, double first,
                double slack = 0);

// Gives the paragraphs firstBlock..lastBlock (numbers, both included) the five
// measures as one undo step. Nothing when the indents do not fit the page
// (false) or the numbers name no paragraph.
bool changeParagraphMargins(QTextDocument* doc, const QPageLayout& page, int firstBlock, int lastBlock,
                            const ParagraphMeasures& measures);

} // namespace richtext

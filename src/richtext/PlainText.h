#pragma once
#include <QString>

class QTextDocument;

namespace richtext {

// The document's text without formatting: its paragraphs joined by a carriage
// return, none after the last. A line break inside a paragraph ends a line as
// well; pictures and objects give nothing.
QString plainText(const QTextDocument* doc);

// Replaces the document's content by plain text whose paragraphs end with CR,
// LF or CR LF, in the document's default format; the history is emptied.
void setPlainText(QTextDocument* doc, const QString& text);

} // namespace richtext

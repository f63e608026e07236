#pragma once
#include <QByteArray>
#include <QPageLayout>

class QTextDocument;

namespace richtext {

// Writes a document as RTF (Windows code page 1252, other characters as
// \uN): fonts, sizes, bold, italic, underline, strike-out, super- and
// subscript, text and background colours, the selection mark, alignment,
// indents, spacing, line spacing, tab stops, page breaks, pictures (PNG and
// JPEG, objects as their picture), simple tables, the named styles, paper
// size and margins. RtfReader reads all of it back.
class RtfWriter {
public:
    QByteArray write(const QTextDocument* doc, const QPageLayout& page);
};

} // namespace richtext

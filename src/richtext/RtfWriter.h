#pragma once
#include <QByteArray>
#include <QPageLayout>

#include <functional>

class QTextDocument;

namespace richtext {

// Writes a document as RTF (Windows code page 1252, other characters as
// \uN): fonts, sizes, bold, italic, underline, strike-out, super- and
// subscript, text and background colours, the selection mark, alignment,
// indents, spacing, line spacing, tab stops, page breaks, pictures (PNG and
// JPEG as their files' bytes, a photo its EXIF data turn as its pixels
// upright, objects as their picture), simple tables, the named styles, paper
// size and margins. RtfReader reads all of it back.
class RtfWriter {
public:
    QByteArray write(const QTextDocument* doc, const QPageLayout& page);

    // Takes the RTF a piece at a time; false when it could not be written.
    using Sink = std::function<bool(const char* bytes, qint64 length)>;
    // How much of the whole has gone to the sink (bytes).
    using Progress = std::function<void(qint64 written, qint64 total)>;
    // The same RTF handed to the sink as it is made, about a megabyte at a
    // time, so that a document of photos is never held a second time as its
    // digits; after the first failed piece nothing more is handed on. False
    // when the sink failed.
    static bool write(const QTextDocument* doc, const QPageLayout& page, const Sink& sink,
                      const Progress& progress = {});
    // The bytes the RTF will have, reckoned without making the pictures'
    // digits; a turned photo counts with the bytes it came with.
    static qint64 size(const QTextDocument* doc, const QPageLayout& page);
};

} // namespace richtext

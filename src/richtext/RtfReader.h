#pragma once
#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>

#include <optional>

class QIODevice;
class QTextDocument;

namespace richtext {

// Page settings an RTF document states itself (\paperw, \margl, ...), in twips.
// Fields the document leaves out stay empty.
struct RtfPageFormat {
    std::optional<int> paperWidth, paperHeight;
    std::optional<int> marginLeft, marginRight, marginTop, marginBottom;
    bool landscape = false;
    std::optional<int> defaultTab; // \deftab

    bool isEmpty() const;
    // The given layout with every stated value put in.
    QPageLayout applyTo(const QPageLayout& base) const;
};

// Our RTF reader: fills a QTextDocument with the text and the formatting we
// show (fonts, sizes, bold/italic/underline, colours, alignment, indents).
// Any byte sequence is safe input: the parser is iterative, bounds its group
// depth and reads a truncated file as far as it goes.
class RtfReader {
public:
    // Deeper groups are still matched, but keep the state of this depth.
    static constexpr int kMaxGroupDepth = 256;

    // Replaces the whole document (undo history emptied). False when the
    // bytes are no RTF at all: the document is then left empty.
    bool read(const QByteArray& rtf, QTextDocument* doc);
    // The same from an open device, read a window at a time (a document of
    // photos is never held whole); false too when the device fails to read.
    bool read(QIODevice* source, QTextDocument* doc);
    // While a source is read: called where the text read so far stands whole
    // (a paragraph or picture just ended, outside tables) once the source has
    // given `after` bytes, and again each time it has given as many more,
    // until it returns true; so that the beginning of a document of photos
    // can be shown while the rest is read. It must not change the document.
    static constexpr qint64 kLookAfter = qint64(4) << 20;
    void setLook(std::function<bool()> look, qint64 after = kLookAfter)
    {
        m_look = std::move(look);
        m_lookAfter = after;
    }

    // The text form: characters up to U+00FF stand for the bytes themselves,
    // others (from an already decoded file) are kept as Unicode escapes.
    bool read(const QString& rtf, QTextDocument* doc);
    static QByteArray bytesOf(const QString& rtf);

    // The most characters the document's text may reach (0: any number):
    // beyond, the reading stops, the document is left empty and tooMuchText
    // says so, before a file of text takes gigabytes.
    void setTextLimit(qint64 characters) { m_textLimit = characters; }
    bool tooMuchText() const { return m_tooMuchText; }

    // What the last read found besides the text.
    const RtfPageFormat& pageFormat() const { return m_page; }
    bool truncated() const { return m_truncated; }
    // The messages for the pictures the picture rule refused (left out).
    const QStringList& refusedPictures() const { return m_refusedPictures; }

private:
    RtfPageFormat m_page;
    bool m_truncated = false;
    qint64 m_textLimit = 0;
    bool m_tooMuchText = false;
    QStringList m_refusedPictures;
    std::function<bool()> m_look;
    qint64 m_lookAfter = kLookAfter;
};

// Convenience: the plain text of an RTF document (tests, search).
QString rtfToPlainText(const QByteArray& rtf);

} // namespace richtext

#pragma once
#include <QString>
#include <QStringList>

class QTextBlock;
class QTextDocument;
class QTextFragment;

// Collects the HTML of a document while it is walked paragraph by paragraph
// and run by run: alignment of the paragraphs, bold, italic and underline of
// the text runs; everything else (tabs, pictures, objects, fonts, colours) is
// left out. The text is escaped, and the file declares UTF-8.
class HTMLIterator {
public:
    void Event_PreParse();
    void Event_ParagraphStart(const QTextBlock& paragraph);
    void Event_StyleRun(const QTextFragment& run);
    void Event_ParagraphEnd(const QTextBlock& paragraph);
    void Event_PostParse();
    // The pieces joined without separator.
    QString getHTML() const;

    QStringList lines;
};

// Walks the whole document through an HTMLIterator and returns its HTML.
QString htmlExport(const QTextDocument* doc);

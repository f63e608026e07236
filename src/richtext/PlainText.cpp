/*
 * Converts between a document and plain text: paragraphs and line breaks both come out as carriage
 * returns, and on the way in CRLF, CR and LF each start a new paragraph.
 */
#include "richtext/PlainText.h"

#include "richtext/DocumentStyles.h"

#include <QTextBlock>
#include <QTextDocument>

namespace richtext {

QString plainText(const QTextDocument* doc)
{
    if (!doc)
        return {};
    QString out;
    out.reserve(doc->characterCount());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b != doc->begin())
            out += QLatin1Char('\r');
        QString text = b.text();
        text.remove(QChar::ObjectReplacementCharacter);
        text.replace(QChar::LineSeparator, QLatin1Char('\r'));
        out += text;
    }
    return out;
}

void setPlainText(QTextDocument* doc, const QString& text)
{
    if (!doc)
        return;
    QString t = text;
    // Must precede the single CR replacement, or each CRLF would give an extra empty paragraph.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Other control characters are no text of a paragraph.
    t.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t'); });
    t.remove(QChar::ObjectReplacementCharacter);
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->setPlainText(t);
    if (DocumentStyles* styles = DocumentStyles::find(doc))
        styles->clear();
    doc->setUndoRedoEnabled(undo);
    // The undo setting is back, but earlier steps must not be replayed on the replaced text.
    doc->clearUndoRedoStacks();
}

} // namespace richtext

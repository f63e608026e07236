/*
 * Builds one HTML string from a rich-text document by appending pieces to a shared list and
 * joining them at the end. htmlExport sets the order: the head once, then for each block its start
 * tag, its fragments and its end tag, and last the closing tag. The methods don't check that
 * order, so another caller must keep it to get balanced tags.
 */
#include "texteditor/HTMLIterator.h"

#include "richtext/TextObjects.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {
// Replaces character by character in one pass, so the ampersand of an inserted entity isn't
// escaped again. Quotes pass unchanged: the result fits between tags, not inside an attribute
// value.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else
            out += c;
    }
    return out;
}
} // namespace

void HTMLIterator::Event_PreParse()
{
    lines << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">")
          << QStringLiteral("<html>")
          << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
}

void HTMLIterator::Event_ParagraphStart(const QTextBlock& paragraph)
{
    // Codes other than 2 and 3 give a paragraph without an align attribute.
    switch (richtext::alignmentCode(paragraph.blockFormat().alignment())) {
    case 2:
        lines << QStringLiteral("<p align=\"CENTER\">");
        break;
    case 3:
        lines << QStringLiteral("<p align=\"RIGHT\">");
        break;
    default:
        lines << QStringLiteral("<p>");
        break;
    }
}

void HTMLIterator::Event_StyleRun(const QTextFragment& run)
{
    const QTextCharFormat f = run.charFormat();
    // Pictures and objects are no text runs; tabs give nothing.
    if (f.isImageFormat() || f.objectType() != QTextFormat::NoObject)
        return;
    QString text = run.text();
    text.remove(QLatin1Char('\t'));
    text.remove(QChar::ObjectReplacementCharacter);
    // A run of tabs alone would otherwise leave an empty pair of tags.
    if (text.isEmpty())
        return;
    // Opening tags are appended and closing tags prepended, so they nest: bold italic text opens
    // b, i and closes i, b.
    QString open, close;
    if (f.fontWeight() > QFont::Medium) {
        open += QLatin1String("<b>");
        close.prepend(QLatin1String("</b>"));
    }
    if (f.fontItalic()) {
        open += QLatin1String("<i>");
        close.prepend(QLatin1String("</i>"));
    }
    if (f.fontUnderline()) {
        open += QLatin1String("<u>");
        close.prepend(QLatin1String("</u>"));
    }
    lines << open + escaped(text) + close;
}

void HTMLIterator::Event_ParagraphEnd(const QTextBlock&)
{
    lines << QStringLiteral("</p>");
}

void HTMLIterator::Event_PostParse()
{
    lines << QStringLiteral("</html>");
}

QString HTMLIterator::getHTML() const
{
    // A separator would put a gap into a word whose letters lie in two runs.
    return lines.join(QString());
}

QString htmlExport(const QTextDocument* doc)
{
    HTMLIterator it;
    it.Event_PreParse();
    // Without a document the result is the bare frame, not an empty string.
    if (doc) {
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            it.Event_ParagraphStart(b);
            for (auto run = b.begin(); !run.atEnd(); ++run)
                if (run.fragment().isValid())
                    it.Event_StyleRun(run.fragment());
            it.Event_ParagraphEnd(b);
        }
    }
    it.Event_PostParse();
    return it.getHTML();
}

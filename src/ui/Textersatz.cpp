#include "ui/Textersatz.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {
void ersetzeIn(QTextDocument* doc, const QString& text)
{
    if (doc->toPlainText() == text)
        return;
    QTextCursor c(doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    if (text.isEmpty())
        c.removeSelectedText();
    else
        c.insertText(text);
    c.endEditBlock();
}
} // namespace

namespace ui::Textersatz {
void ersetze(QTextEdit* feld, const QString& text)
{
    if (!feld)
        return;
    ersetzeIn(feld->document(), text);
    feld->moveCursor(QTextCursor::End);
}

void ersetze(QPlainTextEdit* feld, const QString& text)
{
    if (!feld)
        return;
    ersetzeIn(feld->document(), text);
    feld->moveCursor(QTextCursor::End);
}
} // namespace ui::Textersatz

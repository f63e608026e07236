#pragma once
#include <QString>

class QTextEdit;
class QPlainTextEdit;

// A button that empties a field or puts another text in its place works as
// an edit of the field's own: one Ctrl+Z brings back what stood there. A
// field filled by setPlainText or clear() loses its undo history, so a key
// pressed on the way to the field would throw typed text away for good.
namespace ui::Textersatz {
// Replaces the whole text of the field by text, as one undoable step. Does
// nothing when the field holds exactly that text already.
void ersetze(QTextEdit* feld, const QString& text);
void ersetze(QPlainTextEdit* feld, const QString& text);
// Empties the field, as one undoable step.
inline void leere(QTextEdit* feld)
{
    ersetze(feld, QString());
}
inline void leere(QPlainTextEdit* feld)
{
    ersetze(feld, QString());
}
} // namespace ui::Textersatz

#pragma once
#include <QString>

#include <functional>

class QAbstractButton;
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

// A switch that shows the same text another way (the line-end marks on or
// off) has just been pressed: the field shows text. Looking costs no undo
// step: the change is one step of its own, and Ctrl+Z takes it back with
// the switch (set back without running its handler), Ctrl+Shift+Z does both
// again; pressed back before anything else changed the field, the switch
// takes that step back instead of adding one, so that the edits before it
// are the next Ctrl+Z takes back. imSchritt runs as part of the step (the
// colours of the view).
void zeigeAnders(QTextEdit* feld, const QString& text, QAbstractButton* schalter,
                 const std::function<void()>& imSchritt = {});
} // namespace ui::Textersatz

#pragma once
#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>

class QMenu;
class QPlainTextEdit;
class QTextCursor;
class QTextEdit;
class QWidget;

namespace richtext {

// Spell checking for a text area, with one call: unknown words get the red
// wavy underline as the teacher types (each changed paragraph is judged anew,
// never the whole text), and a right-click on a marked word offers the
// suggestions, "Ignorieren" and "Zum Wörterbuch hinzufügen" before the usual
// edit items. The marks are no part of the text: they change neither the
// text, nor its undo steps, nor its modified state, nor send textChanged.
// The dictionary is loaded in the background a second after the first call.
void pruefeRechtschreibung(QTextEdit* feld);
void pruefeRechtschreibung(QPlainTextEdit* feld);

// The marks of one document.
class Rechtschreibmarken : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit Rechtschreibmarken(QTextDocument* doc);
    // Judges the paragraphs that hold one of the words again (every paragraph
    // when none is given), without any signal of the document.
    void neuPruefen(const QStringList& woerter = {});

protected:
    void highlightBlock(const QString& text) override;
};

// The context menu of a spell-checked area for the word at the cursor's
// position (the area's own items when no marked word is there). Choosing a
// suggestion replaces the word in one undo step.
QMenu* rechtschreibMenue(QTextEdit* feld, const QTextCursor& stelle);
QMenu* rechtschreibMenue(QPlainTextEdit* feld, const QTextCursor& stelle);

} // namespace richtext

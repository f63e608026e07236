#include "ui/Textersatz.h"

#include <QAbstractButton>
#include <QAbstractUndoItem>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

namespace {
// The step of the last change of view: undo and redo steps after it, the
// text it showed and the text before it.
const char* const kAnsicht = "kalvAnsichtSchritt";

// The switch's state before and after the change of view, as an undo step
// of the field's document.
class Schalterstellung : public QAbstractUndoItem {
public:
    Schalterstellung(QAbstractButton* schalter, bool vorher) : m_schalter(schalter), m_vorher(vorher) {}
    void undo() override { stelle(m_vorher); }
    void redo() override { stelle(!m_vorher); }

private:
    void stelle(bool an)
    {
        if (!m_schalter)
            return;
        const QSignalBlocker still(m_schalter);
        m_schalter->setChecked(an);
    }
    QPointer<QAbstractButton> m_schalter;
    bool m_vorher;
};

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

void zeigeAnders(QTextEdit* feld, const QString& text, QAbstractButton* schalter,
                 const std::function<void()>& imSchritt)
{
    if (!feld)
        return;
    QTextDocument* doc = feld->document();
    const QString bisher = doc->toPlainText();
    if (bisher == text)
        return; // nothing shows differently: nothing to take back
    // The view changed back before anything else happened: its step goes.
    const QVariant stand = doc->property(kAnsicht);
    if (stand.isValid()) {
        const QStringList s = stand.toStringList();
        if (s.size() == 4 && s[0].toInt() == doc->availableUndoSteps() && s[1].toInt() == doc->availableRedoSteps() &&
            s[2] == bisher && s[3] == text) {
            doc->setProperty(kAnsicht, QVariant());
            doc->undo();
            feld->moveCursor(QTextCursor::End);
            return;
        }
    }
    QTextCursor c(doc);
    c.beginEditBlock();
    // Undone last, after the text: the switch stands as the text then shows.
    if (schalter)
        doc->appendUndoItem(new Schalterstellung(schalter, !schalter->isChecked()));
    c.select(QTextCursor::Document);
    if (text.isEmpty())
        c.removeSelectedText();
    else
        c.insertText(text);
    if (imSchritt)
        imSchritt();
    c.endEditBlock();
    feld->moveCursor(QTextCursor::End);
    doc->setProperty(kAnsicht, QStringList{QString::number(doc->availableUndoSteps()),
                                           QString::number(doc->availableRedoSteps()), doc->toPlainText(), bisher});
}
} // namespace ui::Textersatz

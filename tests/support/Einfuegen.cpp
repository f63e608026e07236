/*
 * Puts text at the end of a text area through real input events, a paste key sequence or a drag
 * with its enter, move and drop.
 */
#include "support/Einfuegen.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>

void perTastenEinfuegen(QTextEdit* feld, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    // Also clears a selection, which the paste would otherwise replace.
    feld->moveCursor(QTextCursor::End);
    QTest::keySequence(feld, QKeySequence::Paste);
}

bool fallenLassen(QTextEdit* feld, const QString& text)
{
    if (!feld->isVisible())
        return false; // nothing to drop it on
    QMimeData daten;
    daten.setText(text);
    // A cursor of its own finds the end without moving the one in the field.
    QTextCursor ende(feld->document());
    ende.movePosition(QTextCursor::End);
    const QPoint an = feld->cursorRect(ende).center();
    QWidget* flaeche = feld->viewport();
    // The events go to the viewport because cursorRect gives viewport coordinates. An area that
    // refuses the enter gets no drop.
    QDragEnterEvent hinein(an, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(flaeche, &hinein);
    if (!hinein.isAccepted())
        return false;
    QDragMoveEvent ueber(an, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(flaeche, &ueber);
    QDropEvent ab(an, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(flaeche, &ab);
    return ab.isAccepted();
}

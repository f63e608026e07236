/*
 * Looks through the application's top-level windows every 20 ms and answers the visible message
 * boxes. A modal box runs its own event loop, where the timer still fires.
 */
#include "support/QtBoxen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

QtBoxen::QtBoxen()
{
    m_takt.callOnTimeout([this] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            texte << box->text();
            if (QAbstractButton* nein = box->button(QMessageBox::No))
                nein->click();
            else
                box->close();
        }
    });
    m_takt.start(20);
}

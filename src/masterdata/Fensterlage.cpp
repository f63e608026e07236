/*
 * Hands the placement to Bildschirm; platziere() first fits the window to its content, so the
 * position uses its final size.
 */
#include "masterdata/Fensterlage.h"

#include "controls/Bildschirm.h"

#include <QWidget>

namespace Fensterlage {
QPoint unterDerMitte(const QRect& verfuegbar, QSize fenster)
{
    return Bildschirm::unterDerMitte(verfuegbar, fenster);
}

void platziere(QWidget* fenster)
{
    fenster->adjustSize();
    Bildschirm::unterDerMitte(fenster);
}
} // namespace Fensterlage

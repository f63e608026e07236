#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace Fensterlage {
// Where a window of this size stands on a screen's available area: centred
// across, 30 pixels below the middle (fractions dropped).
QPoint unterDerMitte(const QRect& verfuegbar, QSize fenster);
// Moves the window there on the available area, fitted into it.
void platziere(QWidget* fenster);
} // namespace Fensterlage

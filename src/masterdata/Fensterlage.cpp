#include "masterdata/Fensterlage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Fensterlage {
QPoint unterDerMitte(const QRect& verfuegbar, QSize fenster)
{
    const double left = verfuegbar.width() / 2.0 - fenster.width() / 2.0;
    const double top = verfuegbar.height() / 2.0 - fenster.height() / 2.0 + 30;
    return {verfuegbar.x() + int(left), verfuegbar.y() + int(top)};
}

void platziere(QWidget* fenster)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    fenster->adjustSize();
    fenster->move(unterDerMitte(s->availableGeometry(), fenster->size()));
}
} // namespace Fensterlage

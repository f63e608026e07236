#include "support/Kleinstgroesse.h"

#include <QCoreApplication>
#include <QMap>
#include <QRect>
#include <QResizeEvent>
#include <QWidget>

::testing::AssertionResult kleinstgroesseHaeltAbstand(QWidget* flaeche)
{
    if (!flaeche)
        return ::testing::AssertionFailure() << "no area";
    const QSize vorher = flaeche->size();
    QMap<QWidget*, QRect> davor;
    for (QWidget* c : flaeche->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow() && !c->isHidden())
            davor[c] = c->geometry();
    flaeche->resize(1, 1); // held at its minimum size
    // A hidden area gets its resize event only when shown: the placement needs it now.
    QResizeEvent groesser(flaeche->size(), vorher);
    QCoreApplication::sendEvent(flaeche, &groesser);
    const QRect innen = flaeche->rect();
    QStringList fehler;
    for (auto a = davor.cbegin(); a != davor.cend(); ++a) {
        const QRect ga = a.key()->geometry();
        if (QRect(QPoint(0, 0), vorher).contains(a.value()) && !innen.contains(ga) && !ga.isEmpty())
            fehler << a.key()->objectName() + QStringLiteral(" outside");
        for (auto b = std::next(a); b != davor.cend(); ++b)
            if (!a.value().intersects(b.value()) && ga.intersects(b.key()->geometry()))
                fehler << a.key()->objectName() + QStringLiteral(" on ") + b.key()->objectName();
    }
    const QSize kleinst = flaeche->size();
    flaeche->resize(vorher);
    QResizeEvent zurueck(vorher, kleinst);
    QCoreApplication::sendEvent(flaeche, &zurueck);
    if (fehler.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << kleinst.width() << " x " << kleinst.height() << ": "
                                         << fehler.join(QStringLiteral(", ")).toStdString();
}

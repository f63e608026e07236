/*
 * Resizes an area through a list of sizes and compares the layout of its direct children with the
 * one it had at the start. The geometry at opening is kept in davor and serves as the yardstick,
 * so overlaps or overhangs that existed then are not reported. Captions are paired with their
 * nearest control beforehand, and each pair is measured again at each size. Faults are collected
 * over all sizes, so one failure lists them together.
 */
#include "support/Kleinstgroesse.h"

#include "controls/Bildschirm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMap>
#include <QRect>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>

namespace {
// A caption lies at most this far from its control.
constexpr int kNah = 8;

// The gap between two rectangles; 0 when they touch or overlap.
int luecke(const QRect& a, const QRect& b)
{
    // Left plus width is the first column past a rectangle: one at 0 with width 50 and one at 58
    // are 8 apart. Overlaps give negative values, which the 0 absorbs; the larger of the two
    // directions counts.
    const int quer = std::max({0, b.left() - (a.left() + a.width()), a.left() - (b.left() + b.width())});
    const int laengs = std::max({0, b.top() - (a.top() + a.height()), a.top() - (b.top() + b.height())});
    return std::max(quer, laengs);
}

// A list or text area beside a caption is not the control the caption names.
bool vielGroesser(const QRect& control, const QRect& caption)
{
    // Both directions must exceed three times: beside a 60 x 20 caption a 200 x 25 field still
    // qualifies, a 200 x 80 list does not.
    return control.width() > 3 * caption.width() && control.height() > 3 * caption.height();
}

// The event carries the size read back after resize, since the widget's minimum and maximum may
// have changed the one asked for.
void groesseGeben(QWidget* flaeche, QSize groesse)
{
    const QSize alt = flaeche->size();
    flaeche->resize(groesse);
    // A hidden area gets its resize event only when shown: the placement needs it now.
    QResizeEvent e(flaeche->size(), alt);
    QCoreApplication::sendEvent(flaeche, &e);
}

std::string text(QSize s)
{
    return std::to_string(s.width()) + " x " + std::to_string(s.height());
}
} // namespace

::testing::AssertionResult haeltBeiJederGroesse(QWidget* flaeche)
{
    if (!flaeche)
        return ::testing::AssertionFailure() << "no area";
    QWidget* fenster = flaeche->window();
    const QSize vorher = flaeche->size();
    // What the window has beside the area (its menu bar).
    const QSize rand = fenster->size() - vorher;
    QMap<QWidget*, QRect> davor;
    for (QWidget* c : flaeche->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow() && !c->isHidden())
            davor[c] = c->geometry();
    // Each caption and the control it stands beside.
    QList<std::pair<QWidget*, QWidget*>> beschriftet;
    for (auto a = davor.cbegin(); a != davor.cend(); ++a) {
        if (!qobject_cast<QLabel*>(a.key()))
            continue;
        QWidget* naechster = nullptr;
        // One more than kNah, so a gap of exactly 8 still beats it and 9 does not.
        int beste = kNah + 1;
        for (auto b = davor.cbegin(); b != davor.cend(); ++b)
            if (!qobject_cast<QLabel*>(b.key()) && !vielGroesser(b.value(), a.value()) &&
                luecke(a.value(), b.value()) < beste) {
                beste = luecke(a.value(), b.value());
                naechster = b.key();
            }
        if (naechster)
            beschriftet << std::pair{a.key(), naechster};
    }

    groesseGeben(flaeche, QSize(1, 1)); // held at its minimum size
    const QSize kleinst = flaeche->size();
    // Sizes of the area, not of the window: the maximised ones therefore lose the window's frame
    // and rand. Opened at 500 x 400 with a smallest size of 300 x 200, halfway is 400 x 300.
    QList<std::pair<std::string, QSize>> groessen{
        {"smallest", kleinst},
        {"halfway to the smallest", (kleinst + vorher) / 2},
        {"19 higher", vorher + QSize(0, 19)},
        {"40 higher", vorher + QSize(0, 40)},
        {"19 wider", vorher + QSize(19, 0)},
        {"40 wider", vorher + QSize(40, 0)},
        {"40 wider and higher", vorher + QSize(40, 40)},
    };
    // Maximised below a 40-pixel panel.
    for (const QSize bildschirm : {QSize(1366, 728), QSize(1280, 760)})
        groessen << std::pair{"maximised on " + text(bildschirm),
                              bildschirm.shrunkBy(Bildschirm::rahmen(fenster)) - rand};

    QStringList fehler;
    for (const auto& [name, soll] : groessen) {
        // A window with a maximum size limits the area as well, so larger sizes shrink to what it
        // can reach.
        groesseGeben(flaeche, soll.boundedTo(fenster->maximumSize() - rand));
        const QRect innen = flaeche->rect();
        const QString bei = QString::fromStdString(" (" + name + ", " + text(innen.size()) + ")");
        for (auto a = davor.cbegin(); a != davor.cend(); ++a) {
            const QRect ga = a.key()->geometry();
            // An emptied control is left to the next check, so it is not reported twice.
            if (QRect(QPoint(0, 0), vorher).contains(a.value()) && !innen.contains(ga) && !ga.isEmpty())
                fehler << a.key()->objectName() + QStringLiteral(" outside") + bei;
            if (!a.value().isEmpty() && ga.isEmpty())
                fehler << a.key()->objectName() + QStringLiteral(" shrunk to nothing") + bei;
            // Starts after a, so each pair is compared once.
            for (auto b = std::next(a); b != davor.cend(); ++b)
                if (!a.value().intersects(b.value()) && ga.intersects(b.key()->geometry()))
                    fehler << a.key()->objectName() + QStringLiteral(" on ") + b.key()->objectName() + bei;
        }
        // The gap may shrink but not grow: a caption 4 pixels away at opening fails at 5.
        for (const auto& [caption, control] : std::as_const(beschriftet))
            if (luecke(caption->geometry(), control->geometry()) > luecke(davor[caption], davor[control]))
                fehler << caption->objectName() + QStringLiteral(" left behind by ") + control->objectName() + bei;
    }
    // Restored before the result is decided, so a failing check leaves the opening size too.
    groesseGeben(flaeche, vorher);
    if (fehler.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "opened at " << text(vorher) << ": "
                                         << fehler.join(QStringLiteral(", ")).toStdString();
}

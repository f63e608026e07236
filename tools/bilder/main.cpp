// Paints the program's pictures (button faces, menu icons, markers) as plain
// flat icons and writes them under their file names into the given folder.
#include "shared/Bilder.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {
// The named colours are used by several pictures, so changing one changes each picture that names
// it; a shade needed by a single picture is written out in its painter instead.
const QColor kDunkel(0x33, 0x3b, 0x45);
const QColor kBlau(0x2a, 0x6f, 0xc9);
const QColor kGruen(0x2e, 0x9d, 0x4f);
const QColor kRot(0xd0, 0x32, 0x2b);
const QColor kPapier(0xfb, 0xfb, 0xf7);
const QColor kOrdner(0xf0, 0xb8, 0x3c);
// Not pure white: the icon button keys pure white out of its faces.
const QColor kWeiss(0xfd, 0xfd, 0xfd);

using Maler = std::function<void(QPainter&, qreal s)>;

// Round caps and joins reach half the pen width beyond the given points. Whoever places a line
// near the edge of a picture has to leave that much room, or the end is cut off flat.
QPen stift(const QColor& c, qreal w)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The outline straddles the radius, so the disc covers r + w / 2 around m. In the 26 pixel
// pictures with r = s / 2 - 1.5 = 11.5 and w = 1 that is 12, which leaves one pixel free at the
// edge. A width of 0 drops the outline instead of asking Qt for its thinnest line.
void kreis(QPainter& p, QPointF m, qreal r, const QColor& fill, const QColor& rand, qreal w = 1)
{
    p.setPen(w > 0 ? stift(rand, w) : Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(m, r, r);
}

// A glossy ball for the level and rating markers.
void kugel(QPainter& p, qreal s, const QColor& c)
{
    const QPointF m(s / 2, s / 2);
    const qreal r = s / 2 - 1;
    // The gradient's centre is moved a third of the radius up and to the left, which makes the
    // highlight. For s = 14 the middle is (7, 7), r is 6, the light sits at (5, 5) and fades into
    // the plain colour over 8.4 pixels.
    QRadialGradient g(m - QPointF(r / 3, r / 3), r * 1.4);
    g.setColorAt(0, c.lighter(170));
    g.setColorAt(1, c);
    p.setPen(stift(c.darker(150), 1));
    p.setBrush(g);
    p.drawEllipse(m, r, r);
}

// The half length a counts from the middle m, so the sign spans 2 * a plus the round caps of the
// pen.
void plus(QPainter& p, QPointF m, qreal a, const QColor& c, qreal w)
{
    p.setPen(stift(c, w));
    p.drawLine(m - QPointF(a, 0), m + QPointF(a, 0));
    p.drawLine(m - QPointF(0, a), m + QPointF(0, a));
}

// Same measure as the horizontal stroke of plus(), so that a plus and a minus drawn with equal a
// and w match in size.
void minus(QPainter& p, QPointF m, qreal a, const QColor& c, qreal w)
{
    p.setPen(stift(c, w));
    p.drawLine(m - QPointF(a, 0), m + QPointF(a, 0));
}

// Here a is half the side of the square around the cross, not half the stroke: each diagonal is
// about 1.4 times as long as a stroke of plus() with the same a.
void kreuz(QPainter& p, QPointF m, qreal a, const QColor& c, qreal w)
{
    p.setPen(stift(c, w));
    p.drawLine(m - QPointF(a, a), m + QPointF(a, a));
    p.drawLine(m + QPointF(-a, a), m + QPointF(a, -a));
}

// A filled arrow from a to b.
void pfeil(QPainter& p, QPointF a, QPointF b, const QColor& c, qreal w)
{
    // The two points must differ, because the direction of the whole arrow comes from the unit
    // vector between them and a line without length has none.
    const QLineF l(a, b);
    const QLineF u = l.unitVector();
    const QPointF d(u.dx(), u.dy());
    // The direction turned by a quarter; it spreads the two rear corners of the head to either
    // side of the shaft.
    const QPointF n(-d.y(), d.x());
    // The head grows with the pen. For w = 2.6 kopf is 4.68: the shaft stops 4.68 before b, while
    // the head's base lies 7.49 before b and reaches 4.68 to each side. The end of the shaft is
    // therefore hidden under the head and its round cap can't blunt the tip.
    const qreal kopf = w * 1.8;
    p.setPen(stift(c, w));
    p.drawLine(a, b - d * kopf);
    QPolygonF spitze;
    spitze << b << b - d * kopf * 1.6 + n * kopf << b - d * kopf * 1.6 - n * kopf;
    // Back to a thin pen for the head; the shaft's pen would swell the triangle by half its width
    // on each side.
    p.setPen(stift(c, 1));
    p.setBrush(c);
    p.drawPolygon(spitze);
}

// A sheet with text lines, its folded corner top right.
void blatt(QPainter& p, QRectF r)
{
    // The cut corner takes 30 percent of the width both across and down. The outline is a polygon
    // of five points that simply leaves the corner out.
    const qreal k = r.width() * 0.3;
    QPolygonF b;
    b << r.topLeft() << QPointF(r.right() - k, r.top()) << QPointF(r.right(), r.top() + k) << r.bottomRight()
      << r.bottomLeft();
    p.setPen(stift(kDunkel, 1.2));
    p.setBrush(kPapier);
    p.drawPolygon(b);
    p.setPen(stift(QColor(0x9a, 0xa3, 0xad), 1));
    // The text starts below the cut corner and keeps a fixed spacing of 3 pixels, so a smaller
    // sheet gets fewer lines and not tighter ones. A sheet of 14 x 20 at top 2.5 has lines at 8.7,
    // 11.7, 14.7 and 17.7; the one of 7 x 10 in "Screen1" has two.
    for (qreal y = r.top() + k + 2; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

// The tab fills the left 40 percent of the width and slopes down to the body by the middle. Its
// heights are fixed pixels: the tab begins 2 below the top of r and the body 5 below, so r has to
// be clearly higher than that.
void ordner(QPainter& p, QRectF r)
{
    QPainterPath pfad;
    pfad.moveTo(r.left(), r.top() + 2);
    pfad.lineTo(r.left() + r.width() * 0.4, r.top() + 2);
    pfad.lineTo(r.left() + r.width() * 0.5, r.top() + 5);
    pfad.lineTo(r.right(), r.top() + 5);
    pfad.lineTo(r.right(), r.bottom());
    pfad.lineTo(r.left(), r.bottom());
    pfad.closeSubpath();
    p.setPen(stift(kOrdner.darker(150), 1.2));
    p.setBrush(kOrdner);
    p.drawPath(pfad);
}

// The body is drawn as a path first and the lid over it, since the path closes with a straight
// line across the top that the lid has to cover.
void zylinder(QPainter& p, QRectF r, const QColor& c)
{
    const qreal e = r.height() * 0.25;
    p.setPen(stift(c.darker(160), 1.2));
    p.setBrush(c);
    QPainterPath k;
    k.moveTo(r.left(), r.top() + e / 2);
    k.lineTo(r.left(), r.bottom() - e / 2);
    // Qt counts angles counterclockwise from three o'clock, so 180 plus 180 runs from the left end
    // through the bottom to the right. The arc begins where the left side ended, which keeps a
    // stray joining line out of the path.
    k.arcTo(QRectF(r.left(), r.bottom() - e, r.width(), e), 180, 180);
    k.lineTo(r.right(), r.top() + e / 2);
    k.closeSubpath();
    p.drawPath(k);
    p.setBrush(c.lighter(130));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), e));
}

// The point kopf is the middle of the head, and s scales the figure without placing it. drawChord
// takes sixteenths of a degree, so 180 * 16 gives the upper half of the ellipse as shoulders with
// a flat lower edge. With s = 16 and the head at y = 4.48 the shoulders run from 8.48 to 14.88.
void person(QPainter& p, QPointF kopf, qreal s, const QColor& c)
{
    p.setPen(stift(c.darker(150), 1));
    p.setBrush(c);
    p.drawEllipse(kopf, s * 0.2, s * 0.2);
    p.drawChord(QRectF(kopf.x() - s * 0.38, kopf.y() + s * 0.25, s * 0.76, s * 0.8), 0, 180 * 16);
}

// Laid out on a grid of 16 units, so the same code serves 16 pixels (u = 1) and 26 pixels (u =
// 1.625). The order of painting gives the depth: the casing hides the foot of the upper sheet, and
// the lower sheet lies over the casing.
void drucker(QPainter& p, qreal s)
{
    const qreal u = s / 16;
    p.setPen(stift(kDunkel, qMax<qreal>(1, u)));
    p.setBrush(kPapier);
    p.drawRect(QRectF(4 * u, 1.5 * u, 8 * u, 5 * u));
    p.setBrush(QColor(0x8d, 0x99, 0xa6));
    p.drawRoundedRect(QRectF(1.5 * u, 6 * u, 13 * u, 6 * u), u, u);
    p.setBrush(kPapier);
    p.drawRect(QRectF(4 * u, 10 * u, 8 * u, 4.5 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(kGruen);
    p.drawEllipse(QPointF(12.3 * u, 8 * u), 0.8 * u, 0.8 * u);
}

// For s = 16 the lines are 12.8, 8.8, 12.8 and 7.2 long at y = 3.2, 6.4, 9.6 and 12.8. Centred,
// the long ones still begin at x = 1.6, the same as on the left, and only the short ones move in,
// to 3.6 and 4.4.
void zeilen(QPainter& p, qreal s, bool zentriert)
{
    p.setPen(stift(kDunkel, s / 10));
    const qreal breiten[] = {0.8, 0.55, 0.8, 0.45};
    for (int i = 0; i < 4; ++i) {
        const qreal w = breiten[i] * s;
        const qreal x = zentriert ? (s - w) / 2 : s * 0.1;
        const qreal y = s * (0.2 + 0.2 * i);
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

// The letter "i" in a round badge.
void info(QPainter& p, qreal s, bool ring)
{
    // Both forms end at the same outer size: with s = 20 the ring has radius 8.5 and a pen of 2,
    // the filled badge radius 9 and a pen of 1, which is 9.5 either way.
    const QPointF m(s / 2, s / 2);
    if (ring)
        kreis(p, m, s / 2 - 1.5, kWeiss, kRot, 2);
    else
        kreis(p, m, s / 2 - 1, kRot, kRot.darker(140));
    const QColor c = ring ? kRot : kWeiss;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(s / 2, s * 0.3), s * 0.08, s * 0.08);
    p.setPen(stift(c, s * 0.14));
    p.drawLine(QPointF(s / 2, s * 0.45), QPointF(s / 2, s * 0.74));
}

// The size is set in pixels, not points, so the letters keep their share of the picture whatever
// resolution Qt assumes for the device. Text needs the QGuiApplication that main() creates first.
void text(QPainter& p, QRectF r, const QString& t, const QColor& c, qreal px, bool fett = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qRound(px));
    f.setBold(fett);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, t);
}

// One arc over the top serves both directions: undo runs counterclockwise from right to left, redo
// clockwise from left to right, and the head then points down at the end of the arc.
void bogenPfeil(QPainter& p, qreal s, bool vor)
{
    const QRectF r(s * 0.2, s * 0.3, s * 0.6, s * 0.55);
    QPainterPath b;
    // arcMoveTo puts the start of the path on the arc; without it arcTo would first draw a line
    // from the origin.
    b.arcMoveTo(r, vor ? 180 : 0);
    b.arcTo(r, vor ? 180 : 0, vor ? -180 : 180);
    p.setPen(stift(kBlau, s / 8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(b);
    const QPointF ende = b.currentPosition();
    // The small step back lets the arrow overlap the arc, so no gap shows between them. For s = 16
    // the arc ends at y = 9.2 and the arrow runs from 8.88 to 12.72.
    pfeil(p, ende - QPointF(0, s * 0.02), ende + QPointF(0, s * 0.22), kBlau, s / 10);
}

void marker(QPainter& p, qreal s, const QColor& c)
{
    p.setPen(stift(c.darker(130), 1));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(1, 1, s - 2, s - 2), 3, 3);
}

// Pictures are square: groesse is the edge in pixels, and main() hands the same number to maler as
// s.
struct Bildplan {
    int groesse;
    Maler maler;
};

// The keys have to match the names in Bilder::alle, by which main() looks them up. The painters
// capture nothing and work only from p and s. Many mix shares of s with fixed pixels, so changing
// the size of such a picture means checking its fixed numbers too. A key assigned twice keeps the
// later plan without any notice.
QMap<QString, Bildplan> plaene()
{
    QMap<QString, Bildplan> m;
    m["plus2mini"] = {26, [](QPainter& p, qreal s) {
                          kreis(p, {s / 2, s / 2}, s / 2 - 1.5, kBlau, kBlau.darker(140));
                          plus(p, {s / 2, s / 2}, s * 0.25, kWeiss, 2.6);
                      }};
    m["minus2mini"] = {26, [](QPainter& p, qreal s) {
                           kreis(p, {s / 2, s / 2}, s / 2 - 1.5, kBlau, kBlau.darker(140));
                           minus(p, {s / 2, s / 2}, s * 0.25, kWeiss, 2.6);
                       }};
    m["ArrowButtonR"] = {26, [](QPainter& p, qreal s) { pfeil(p, {s * 0.15, s / 2}, {s * 0.88, s / 2}, kBlau, 3.5); }};
    // The mirror image of "ArrowButtonR": 0.85 and 0.12 are 1 - 0.15 and 1 - 0.88. Change the two
    // together.
    m["ArrowButtonL"] = {26, [](QPainter& p, qreal s) { pfeil(p, {s * 0.85, s / 2}, {s * 0.12, s / 2}, kBlau, 3.5); }};
    m["ArrowButtonRmin"] = {16, [](QPainter& p, qreal s) {
                                pfeil(p, {s * 0.12, s / 2}, {s * 0.9, s / 2}, kBlau, 2.2);
                            }};
    m["DataIn"] = {26, [](QPainter& p, qreal s) {
                       // A disk with an arrow going in: save.
                       p.setPen(stift(kDunkel, 1.2));
                       p.setBrush(kBlau);
                       p.drawRoundedRect(QRectF(3, 5, 20, 19), 2, 2);
                       p.setBrush(kPapier);
                       p.drawRect(QRectF(7, 15, 12, 9));
                       // Painted last, over the disk; the tip ends at y = 13, two pixels above the
                       // label.
                       pfeil(p, {s / 2, 0.5}, {s / 2, 13}, kGruen, 2.6);
                   }};
    m["DataDel"] = {26, [](QPainter& p, qreal s) {
                        person(p, {s * 0.4, s * 0.3}, s * 0.8, kBlau);
                        // The cross has to come after the person, whose shoulders it overlaps.
                        kreuz(p, {s * 0.72, s * 0.72}, s * 0.16, kRot, 3);
                    }};
    m["close"] = {26, [](QPainter& p, qreal s) {
                      kreis(p, {s / 2, s / 2}, s / 2 - 1.5, kRot, kRot.darker(140));
                      kreuz(p, {s / 2, s / 2}, s * 0.18, kWeiss, 2.6);
                  }};
    m["txtout"] = {26, [](QPainter& p, qreal s) {
                       blatt(p, QRectF(2.5, 2.5, 14, 20));
                       // The arrow starts on the sheet, at x = 11.7, and leaves it over the right
                       // edge at 16.5. In "txtin" it starts outside and ends on the sheet, so the
                       // direction tells the two apart.
                       pfeil(p, {s * 0.45, s * 0.62}, {s * 0.97, s * 0.62}, kGruen, 2.6);
                   }};
    m["txtin"] = {26, [](QPainter& p, qreal s) {
                      blatt(p, QRectF(9.5, 2.5, 14, 20));
                      pfeil(p, {s * 0.02, s * 0.62}, {s * 0.6, s * 0.62}, kBlau, 2.6);
                  }};
    m["txtoutPref"] = {26, [](QPainter& p, qreal s) {
                           blatt(p, QRectF(2.5, 2.5, 14, 20));
                           kreis(p, {s * 0.72, s * 0.7}, s * 0.22, kGruen, kGruen.darker(140));
                           p.setPen(stift(kWeiss, 2));
                           // drawPolyline doesn't fill, so the brush left over from the circle has
                           // no effect on the tick.
                           p.drawPolyline(QPolygonF{QPointF(s * 0.62, s * 0.7), QPointF(s * 0.7, s * 0.79),
                                                    QPointF(s * 0.84, s * 0.6)});
                       }};
    m["ausgang"] = {24, [](QPainter& p, qreal s) {
                        // An open door with an arrow out: leave the window.
                        p.setPen(stift(kDunkel, 1.2));
                        p.setBrush(QColor(0xa8, 0x74, 0x4a));
                        p.drawRect(QRectF(2.5, 2.5, 11, 19));
                        pfeil(p, {s * 0.4, s / 2}, {s * 0.98, s / 2}, kRot, 2.5);
                    }};
    // Has to follow the entry it copies: operator[] on a missing key would add a plan with an
    // empty painter, and calling that throws. At 26 pixels the door keeps its fixed size and only
    // the arrow grows.
    m["Exit1"] = m["ausgang"];
    m["Exit1"].groesse = 26;
    m["alignlinks"] = {16, [](QPainter& p, qreal s) { zeilen(p, s, false); }};
    m["alignzent"] = {16, [](QPainter& p, qreal s) { zeilen(p, s, true); }};
    m["rose"] = {14, [](QPainter& p, qreal s) { marker(p, s, QColor(0xe8, 0x7a, 0x9e)); }};
    m["rosa1"] = {14, [](QPainter& p, qreal s) { marker(p, s, QColor(0xf6, 0xc3, 0xd3)); }};
    m["gelb"] = {14, [](QPainter& p, qreal s) { marker(p, s, QColor(0xf7, 0xe0, 0x5c)); }};
    m["Kugelblau1"] = {14, [](QPainter& p, qreal s) { kugel(p, s, kBlau); }};
    m["Kugelblau11"] = {14, [](QPainter& p, qreal s) { kugel(p, s, kBlau.darker(115)); }};
    m["Kugelrot1"] = {16, [](QPainter& p, qreal s) { kugel(p, s, kRot); }};
    m["Kugelweiss3"] = {16, [](QPainter& p, qreal s) { kugel(p, s, QColor(0xe4, 0xe4, 0xe4)); }};
    m["OrdnerBank"] = {24, [](QPainter& p, qreal s) {
                           ordner(p, QRectF(1.5, 4.5, 21, 16));
                           pfeil(p, {s / 2, 0.5}, {s / 2, s * 0.72}, kBlau, 2.5);
                       }};
    m["Ordnerinin"] = {26, [](QPainter& p, qreal s) {
                           // With a pen of 2.4 each head reaches 4.32 to the side, from x = 8.58
                           // and 17.42, so the two just meet in the middle. Thicker arrows would
                           // run into each other.
                           ordner(p, QRectF(1.5, 6.5, 23, 17));
                           pfeil(p, {s * 0.33, 0.5}, {s * 0.33, s * 0.7}, kBlau, 2.4);
                           pfeil(p, {s * 0.67, 0.5}, {s * 0.67, s * 0.7}, kBlau, 2.4);
                       }};
    m["Mittelwert"] = {24, [](QPainter& p, qreal s) {
                           p.setPen(stift(kDunkel, 2));
                           p.setBrush(Qt::NoBrush);
                           p.drawEllipse(QPointF(s / 2, s / 2), s * 0.3, s * 0.3);
                           p.drawLine(QPointF(s * 0.2, s * 0.85), QPointF(s * 0.8, s * 0.15));
                       }};
    m["InfominiRot"] = {20, [](QPainter& p, qreal s) { info(p, s, false); }};
    m["InfominiRot2"] = {20, [](QPainter& p, qreal s) { info(p, s, true); }};
    m["Screen1"] = {26, [](QPainter& p, qreal s) {
                        // A screen with a page on it: print preview.
                        p.setPen(stift(kDunkel, 1.4));
                        p.setBrush(QColor(0xd8, 0xe6, 0xf5));
                        p.drawRoundedRect(QRectF(2, 3, 22, 15), 1.5, 1.5);
                        // The post ends at 22 and the foot lies at 23; the round caps and the pen
                        // width of 1.4 close the gap.
                        p.drawLine(QPointF(s / 2, 18), QPointF(s / 2, 22));
                        p.drawLine(QPointF(8, 23), QPointF(18, 23));
                        blatt(p, QRectF(9.5, 5.5, 7, 10));
                    }};
    m["Print"] = {26, [](QPainter& p, qreal s) { drucker(p, s); }};
    m["printMiniMini"] = {16, [](QPainter& p, qreal s) { drucker(p, s); }};
    m["hoch"] = {16, [](QPainter& p, qreal s) {
                     // The two boxes make the exponent: the "x" sits low and the small "2" in the
                     // upper right. "tief" moves the "x" up and the "2" down.
                     text(p, QRectF(0, 2, s * 0.65, s - 2), "x", kDunkel, 12);
                     text(p, QRectF(s * 0.5, 0, s * 0.5, s * 0.55), "2", kBlau, 8);
                 }};
    m["tief"] = {16, [](QPainter& p, qreal s) {
                     text(p, QRectF(0, -1, s * 0.65, s - 2), "x", kDunkel, 12);
                     text(p, QRectF(s * 0.5, s * 0.45, s * 0.5, s * 0.55), "2", kBlau, 8);
                 }};
    m["undo"] = {16, [](QPainter& p, qreal s) { bogenPfeil(p, s, false); }};
    m["redo"] = {16, [](QPainter& p, qreal s) { bogenPfeil(p, s, true); }};
    m["Schueler"] = {16, [](QPainter& p, qreal s) { person(p, {s / 2, s * 0.28}, s, kBlau); }};
    m["Lehrer"] = {16, [](QPainter& p, qreal s) {
                       // A person before a board.
                       p.setPen(stift(kDunkel, 1));
                       p.setBrush(QColor(0x2f, 0x5d, 0x45));
                       p.drawRect(QRectF(s * 0.45, 1.5, s * 0.5, s * 0.45));
                       person(p, {s * 0.32, s * 0.35}, s * 0.85, kGruen);
                   }};
    m["Schule1"] = {16, [](QPainter& p, qreal s) {
                        p.setPen(stift(kDunkel, 1));
                        p.setBrush(QColor(0xe8, 0xd9, 0xb5));
                        p.drawRect(QRectF(1.5, 6.5, s - 3, s - 8));
                        p.setBrush(kRot);
                        // The roof's lower edge at 7 lies half a pixel inside the wall, which
                        // begins at 6.5, so no gap opens under it.
                        p.drawPolygon(QPolygonF{QPointF(0.5, 7), QPointF(s / 2, 1), QPointF(s - 0.5, 7)});
                        p.setBrush(kDunkel);
                        p.drawRect(QRectF(s / 2 - 1.5, s - 5.5, 3, 4));
                        p.setBrush(kBlau.lighter(150));
                        p.drawRect(QRectF(3.5, 8.5, 2.5, 2.5));
                        p.drawRect(QRectF(s - 6, 8.5, 2.5, 2.5));
                    }};
    m["net"] = {16, [](QPainter& p, qreal s) {
                    const QPointF c(s / 2, s / 2);
                    const qreal r = s / 2 - 1;
                    kreis(p, c, r, QColor(0xcf, 0xe3, 0xf8), kBlau, 1.2);
                    p.setBrush(Qt::NoBrush);
                    // The meridian and the two lines below use the blue pen that kreis() has left
                    // set.
                    p.drawEllipse(c, r * 0.45, r);
                    p.drawLine(QPointF(1, s / 2), QPointF(s - 1, s / 2));
                    p.drawLine(QPointF(s / 2, 1), QPointF(s / 2, s - 1));
                }};
    m["Kalender1"] = {16, [](QPainter& p, qreal s) {
                          p.setPen(stift(kDunkel, 1));
                          p.setBrush(kWeiss);
                          p.drawRect(QRectF(1.5, 2.5, s - 3, s - 4));
                          p.setBrush(kRot);
                          p.drawRect(QRectF(1.5, 2.5, s - 3, 3.5));
                          p.setPen(Qt::NoPen);
                          p.setBrush(kDunkel);
                          // Columns begin at x = 3.5, 6.1, 8.7 and 11.3, rows at 7.5, 9.8 and
                          // 12.1; the last box ends at 12.7 and 13.3, inside the sheet's edge at
                          // 14.5.
                          for (int r = 0; r < 3; ++r)
                              for (int c = 0; c < 4; ++c)
                                  p.drawRect(QRectF(3.5 + c * 2.6, 7.5 + r * 2.3, 1.4, 1.2));
                      }};
    m["Ex2"] = {16, [](QPainter& p, qreal s) {
                    zylinder(p, QRectF(5.5, 4.5, 10, 11), QColor(0x8f, 0xb8, 0xe6));
                    pfeil(p, {0.5, s * 0.35}, {s * 0.62, s * 0.35}, kGruen, 1.8);
                }};
    m["editselallmini"] = {16, [](QPainter& p, qreal s) {
                               p.setPen(Qt::NoPen);
                               p.setBrush(QColor(0xb9, 0xd4, 0xf3));
                               p.drawRect(QRectF(1, 1, s - 2, s - 2));
                               zeilen(p, s, false);
                           }};
    m["Frage2"] = {16, [](QPainter& p, qreal s) {
                       kreis(p, {s / 2, s / 2}, s / 2 - 0.8, kBlau, kBlau.darker(140));
                       text(p, QRectF(0, 0, s, s), "?", kWeiss, 12);
                   }};
    m["Faecher"] = {16, [](QPainter& p, qreal s) {
                        const QColor farben[] = {kRot, kGruen, kBlau};
                        for (int i = 0; i < 3; ++i) {
                            p.setPen(stift(farben[i].darker(150), 1));
                            p.setBrush(farben[i]);
                            // The middle book starts one pixel lower and is one pixel shorter, so
                            // the three stand on the same line at 14.5.
                            p.drawRect(QRectF(1.5 + i * 4.5, 2.5 + (i % 2), 3.5, s - 4 - (i % 2)));
                        }
                    }};
    m["applications"] = {26, [](QPainter& p, qreal s) {
                             // A window with a list: show the block library.
                             p.setPen(stift(kDunkel, 1.2));
                             p.setBrush(kWeiss);
                             p.drawRoundedRect(QRectF(2.5, 3.5, 21, 19), 2, 2);
                             p.setBrush(kBlau);
                             p.drawRect(QRectF(2.5, 3.5, 21, 4));
                             // Pen and brush are set anew in each round, because the dot wants no
                             // outline and the line needs one. The rows lie at 10.5, 13.7, 16.9
                             // and 20.1, above the window's edge at 22.5.
                             for (int i = 0; i < 4; ++i) {
                                 p.setPen(Qt::NoPen);
                                 p.setBrush(kGruen);
                                 p.drawEllipse(QPointF(6.5, 10.5 + i * 3.2), 1.1, 1.1);
                                 p.setPen(stift(kDunkel, 1));
                                 p.drawLine(QPointF(9, 10.5 + i * 3.2), QPointF(s - 5, 10.5 + i * 3.2));
                             }
                         }};
    m["user_add"] = {26, [](QPainter& p, qreal s) {
                         person(p, {s * 0.4, s * 0.3}, s * 0.8, kBlau);
                         plus(p, {s * 0.75, s * 0.72}, s * 0.17, kGruen, 3.2);
                     }};
    // Heads of the five level columns, weakest to strongest.
    m["minusminusminiMini"] = {12, [](QPainter& p, qreal s) {
                                   minus(p, {s / 2, s * 0.3}, s * 0.35, kRot, 2);
                                   minus(p, {s / 2, s * 0.7}, s * 0.35, kRot, 2);
                               }};
    m["minusminiMini"] = {12, [](QPainter& p, qreal s) { minus(p, {s / 2, s / 2}, s * 0.35, kRot, 2); }};
    m["ominiMini"] = {12, [](QPainter& p, qreal s) {
                          p.setPen(stift(kDunkel, 1.6));
                          p.setBrush(Qt::NoBrush);
                          p.drawEllipse(QPointF(s / 2, s / 2), s * 0.3, s * 0.3);
                      }};
    m["plusminiMini"] = {12, [](QPainter& p, qreal s) { plus(p, {s / 2, s / 2}, s * 0.35, kGruen, 2); }};
    m["plusPlusminiMini"] = {12, [](QPainter& p, qreal s) {
                                 // The thinner pen of 1.5 keeps the signs apart: with their caps
                                 // they end at 5.91 and begin at 6.09. A pen of 2 would join them.
                                 plus(p, {s * 0.25, s / 2}, s * 0.18, kGruen, 1.5);
                                 plus(p, {s * 0.75, s / 2}, s * 0.18, kGruen, 1.5);
                             }};
    return m;
}
// A pupil's photo for the demo class (400 x 300, to drop on the pupil window).
QImage foto()
{
    // A new QImage holds whatever was in memory; the gradient below covers the full area before
    // anything else is painted.
    QImage img(400, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient himmel(0, 0, 0, 300);
    himmel.setColorAt(0, QColor(0x9c, 0xc8, 0xe8));
    himmel.setColorAt(1, QColor(0xe4, 0xf0, 0xf6));
    p.fillRect(img.rect(), himmel);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x6e, 0xa5));
    // The ellipse reaches below the picture, but its upper half ends at y = 300, exactly the lower
    // edge. From here on the order counts: the head covers the top of the neck, and the hair
    // covers the top of the head.
    p.drawChord(QRectF(110, 190, 180, 220), 0, 180 * 16); // shoulders
    p.setBrush(QColor(0xf1, 0xc2, 0x9a));
    p.drawRect(QRectF(182, 160, 36, 40)); // neck
    p.drawEllipse(QPointF(200, 125), 52, 62);
    p.setBrush(QColor(0x6b, 0x44, 0x23));
    p.drawChord(QRectF(146, 58, 108, 80), 0, 180 * 16); // hair
    p.setBrush(kDunkel);
    p.drawEllipse(QPointF(181, 122), 5, 6);
    p.drawEllipse(QPointF(219, 122), 5, 6);
    p.setPen(stift(QColor(0xa8, 0x4a, 0x3a), 3));
    p.setBrush(Qt::NoBrush);
    // From 200 degrees on by 140, counterclockwise, the arc passes through the lowest point of its
    // ellipse, which gives a smile.
    p.drawArc(QRectF(180, 140, 40, 24), 200 * 16, 140 * 16);
    return img;
}
} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QGuiApplication is made, which chooses its platform then. It lets
    // the tool run without a display, and a platform the caller has set stays in force.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--foto") {
        // No format is given here, so Qt takes it from the suffix of the file name.
        QImageWriter w(QString::fromLocal8Bit(argv[2]));
        if (!w.write(foto())) {
            std::fprintf(stderr, "%s\n", qPrintable(w.errorString()));
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: bilder <Ordner> | bilder --foto <Datei>\n");
        // 2 stands for a wrong call, 1 for work that failed, so a build script can tell them
        // apart.
        return 2;
    }
    const QDir ziel(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder is already there, so the tool can be run again into the
    // same one.
    if (!QDir().mkpath(ziel.absolutePath())) {
        std::fprintf(stderr, "Ordner kann nicht angelegt werden\n");
        return 1;
    }
    const auto m = plaene();
    int fehler = 0;
    // The list decides what is written; the plans only say how. A missing plan or a failed write
    // is reported and counted and the loop goes on, so one run names each problem. Pictures
    // already written stay in place.
    for (const auto& e : Bilder::alle) {
        const auto it = m.find(QString::fromLatin1(e.name));
        if (it == m.end()) {
            std::fprintf(stderr, "kein Bild gemalt: %s\n", e.name);
            ++fehler;
            continue;
        }
        const int s = it->groesse;
        QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
        // The pixels have to be cleared first, since a new QImage is not; what no painter touches
        // stays transparent.
        img.fill(Qt::transparent);
        {
            // The block ends the painter before the image is handed to the writer.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            it->maler(p, s);
        }
        const QString datei = QString::fromLatin1(e.datei);
        // The format is chosen by the exact ending ".tiff"; any other name gets PNG data, whatever
        // its suffix says.
        QImageWriter w(ziel.filePath(datei), datei.endsWith(QLatin1String(".tiff")) ? "tiff" : "png");
        if (!w.write(img)) {
            std::fprintf(stderr, "%s: %s\n", e.datei, qPrintable(w.errorString()));
            ++fehler;
        }
    }
    // Not the count itself: many systems keep only eight bits of an exit code, and 256 failures
    // would then look like success.
    return fehler ? 1 : 0;
}

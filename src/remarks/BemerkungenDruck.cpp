/*
 * Prints the remark text as one column of wrapped lines. drucke composes the text up front and
 * gives the print job a callback holding its own copy; zeichne then walks down the page line by
 * line and opens a new one when the base line would fall too low.
 */
#include "remarks/BemerkungenDruck.h"

#include <algorithm>
#include <cmath>

namespace BemDruck {
void zeichne(Druck::Surface& g, int w, int h, const QString& text)
{
    Druck::SeiteEinrichten(g, w, h);
    if (!g)
        return;
    Druck::Texteigenschaft(*g);
    const double f = Druck::factor;
    // Measured height is divided by f and the wrap width multiplied by it, so positions stay in
    // points; the minimum of 1 keeps y advancing.
    const int zeilenhoehe = std::max(1, int(std::ceil(g->StringHeight(QStringLiteral("Ag"), 0) / f)));
    const int x = Druck::RaLi + kEinzug;
    int y = kOben;
    QString t = text;
    Druck::reinerText(t);
    for (const QString& zeile : Druck::umbrechen(*g, t, kBreite * f)) {
        // With h = 842 the last base line allowed is 802.
        if (y > h - kUnten) {
            Druck::neueSeite(g, w, h);
            Druck::Texteigenschaft(*g);
            y = kOben;
        }
        if (!zeile.isEmpty())
            Druck::drawstring1(*g, zeile, x, y);
        y += zeilenhoehe;
    }
}

bool drucke(const BemText::Abschnitte& a)
{
    Druck::Druckauftrag auftrag;
    auftrag.vorschau = false;
    auftrag.flagLoeschen = false; // the print flag stays set until the next print run
    const QString text = BemText::druckText(a);
    auftrag.zeichne = [text](Druck::Surface& g, int, int w, int h) { zeichne(g, w, h, text); };
    return Druck::drucke(auftrag);
}
} // namespace BemDruck

#include "remarks/BemerkungenDruck.h"

#include "shared/TextCodec.h"

#include <algorithm>
#include <cmath>

namespace BemDruck {
namespace {
// Breaks one paragraph (no line ends) into lines no wider than breite.
void absatz(Druck::Graphics& g, const QString& text, double breite, QStringList& out)
{
    if (text.isEmpty()) {
        out << QString();
        return;
    }
    QString zeile;
    const QStringList woerter = text.split(QLatin1Char(' '));
    for (int i = 0; i < woerter.size(); ++i) {
        QString wort = woerter[i];
        const QString versuch = i == 0 ? wort : zeile + QLatin1Char(' ') + wort;
        if (g.StringWidth(versuch) <= breite) {
            zeile = versuch;
            continue;
        }
        if (i > 0 && !zeile.isEmpty())
            out << zeile;
        // A word wider than the line is cut where it fills the line.
        while (!wort.isEmpty() && g.StringWidth(wort) > breite) {
            int n = 1;
            while (n < wort.size() && g.StringWidth(wort.left(n + 1)) <= breite)
                ++n;
            out << wort.left(n);
            wort = wort.mid(n);
        }
        zeile = wort;
    }
    out << zeile;
}
} // namespace

QStringList umbrechen(Druck::Graphics& g, const QString& text, double breite)
{
    QStringList out;
    for (const QString& a : TextCodec::splitLines(text))
        absatz(g, a, breite, out);
    return out;
}

void zeichne(Druck::Surface& g, int w, int h, const QString& text)
{
    Druck::SeiteEinrichten(g, w, h);
    if (!g)
        return;
    Druck::Texteigenschaft(*g);
    const double f = Druck::factor;
    const int zeilenhoehe = std::max(1, int(std::ceil(g->StringHeight(QStringLiteral("Ag"), 0) / f)));
    const int x = Druck::RaLi + kEinzug;
    int y = kOben;
    QString t = text;
    Druck::reinerText(t);
    for (const QString& zeile : umbrechen(*g, t, kBreite * f)) {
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

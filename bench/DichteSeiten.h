#pragma once
// The anchor of the printing benchmarks: A4 pages filled with dense wrapped
// text, drawn from SeiteEinrichten on.
#include "printing/Druck.h"

#include <QString>

namespace DichteSeiten {
inline QString absatz()
{
    return QStringLiteral(
        "Er arbeitet im Unterricht aufmerksam und zuverlässig mit, bringt eigene Ideen ein, hilft anderen "
        "Schülerinnen und Schülern und erledigt seine Aufgaben sorgfältig und vollständig. ");
}

inline void zeichne(Druck::Surface& g, int w, int h, int seiten)
{
    const QString absatz = DichteSeiten::absatz();
    Druck::SeiteEinrichten(g, w, h);
    Druck::Texteigenschaft(*g);
    for (int s = 0; s < seiten; ++s) {
        if (s > 0)
            Druck::neueSeite(g, w, h);
        int y = 60;
        Druck::CntrPrinting1(*g, 0, w, y, QStringLiteral("Seite %1").arg(s + 1));
        y += 20;
        while (y < h - 80)
            Druck::Wraptext1(*g, absatz + absatz, 50, y, w - 100);
        Druck::drawline1(*g, 50, h - 50, w - 50, h - 50);
    }
}
} // namespace DichteSeiten

/*
 * Plain arithmetic on row, column and row count, without any state: a move gives a target inside
 * the value cells, while nullopt stands alike for a dead end, a start outside them and Andere, so
 * a caller that must tell these apart checks first.
 */
#include "absences/FehlzeitenTasten.h"

namespace FehlzeitenTasten {
std::optional<Zelle> ziel(int zeile, int spalte, Taste taste, int zeilen)
{
    if (zeilen <= 0 || zeile < 0 || zeile >= zeilen || spalte < kErsteSpalte || spalte > kLetzteSpalte)
        return std::nullopt;
    const int letzte = zeilen - 1;
    switch (taste) {
    case Taste::Runter:
        // With 5 rows, Down from row 4 gives row 0 and Up from row 0 gives row 4; a single row
        // leads back to itself.
        return Zelle{zeile < letzte ? zeile + 1 : 0, spalte};
    case Taste::Hoch:
        return Zelle{zeile > 0 ? zeile - 1 : letzte, spalte};
    case Taste::Links:
        if (spalte > kErsteSpalte)
            return Zelle{zeile, spalte - 1};
        if (zeile > 0)
            return Zelle{zeile - 1, kErsteSpalte};
        return std::nullopt;
    case Taste::Rechts:
    case Taste::Tab:
        if (spalte < kLetzteSpalte)
            return Zelle{zeile, spalte + 1};
        if (zeile < letzte)
            return Zelle{zeile + 1, kErsteSpalte};
        return std::nullopt;
    case Taste::Zurueck:
        if (spalte > kErsteSpalte)
            return Zelle{zeile, spalte - 1};
        if (zeile > 0)
            return Zelle{zeile - 1, kLetzteSpalte};
        return std::nullopt;
    case Taste::Andere:
        break;
    }
    return std::nullopt;
}
} // namespace FehlzeitenTasten

#include "competence/KompetenzMittel.h"

#include <cmath>

namespace KompetenzMittel {
int runde(double wert)
{
    return int(std::round(wert));
}

int mittel(qint64 summe, qint64 anzahl)
{
    if (anzahl <= 0)
        return 0;
    // Twice the sum plus the count, over twice the count: exact halves go up;
    // negative sums mirror the positive ones (away from zero).
    const qint64 betrag = summe < 0 ? -summe : summe;
    const qint64 q = (2 * betrag + anzahl) / (2 * anzahl);
    return int(summe < 0 ? -q : q);
}
} // namespace KompetenzMittel

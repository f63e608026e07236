#pragma once
#include <QtGlobal>

// The one rounding rule for every mean of competence levels (the grid window's
// overall levels, the means over subjects and course files, the ratings):
// nearest whole number, an exact half rounded away from zero (2.5 gives 3),
// as the framework's rounding function does it.
namespace KompetenzMittel {
int runde(double wert);
// The rounded mean summe / anzahl, computed exactly in whole numbers; 0 when
// anzahl is 0 or less.
int mittel(qint64 summe, qint64 anzahl);
} // namespace KompetenzMittel

/*
 * Maps two pupil numbers, and weiter's answer where needed, to a Wechsel.
 */
#include "shared/Schuelerwahl.h"

namespace Schuelerwahl {

bool bleibt(int gewaehlt, int gezeigt)
{
    return gewaehlt == 0 || gewaehlt == gezeigt;
}

Wechsel wechsel(int gewaehlt, int gezeigt, const std::function<bool()>& weiter)
{
    if (bleibt(gewaehlt, gezeigt))
        return Wechsel::Nichts;
    // Reached with gezeigt 0 too: choosing 5 then still calls weiter.
    return weiter() ? Wechsel::Laden : Wechsel::Zurueck;
}

} // namespace Schuelerwahl

#pragma once
#include <functional>

// What a window showing one pupil's input does when the selection of its
// pupil list changes. The first selected row is the pupil it shows; rows
// added to or taken from the selection while he stays the first (Shift or
// Ctrl with the arrows, Ctrl+Space, a click on his row) keep him and his
// unsaved input, so that several pupils can be picked for a run without a
// question. Only another first row passes his input over and asks first.
namespace Schuelerwahl {

enum class Wechsel {
    Laden,   // load the chosen pupil
    Zurueck, // put the selection back on the shown pupil
    Nichts,  // leave everything as it is
};

// Whether the pupil shown stays: no row selected, or gewaehlt is he.
// gezeigt is 0 when none is shown, and also when his data could not be
// read, so that choosing him again reads again.
bool bleibt(int gewaehlt, int gezeigt);

// gewaehlt: the first selected pupil, 0 when no row is selected. weiter asks
// whether the shown input may go (true: nothing to keep, or the answer).
Wechsel wechsel(int gewaehlt, int gezeigt, const std::function<bool()>& weiter);

} // namespace Schuelerwahl

#pragma once
#include "remarks/BemerkungenDaten.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/Schuelerwahl.h"

// The remarks window's unsaved-changes flag and the pupil it shows, with the
// questions asked before the shown text is replaced or the window closes.
// No window needed: the questions go through the dialog seam.
class BemerkungenZustand {
public:
    bool change = false;     // the shown sections were edited since loading or saving
    int SchNumber = 0;       // pupil whose sections are shown; 0 = none yet
    BemDaten::Zeile zeile;   // his stored row as loaded or last saved: a save checks it is still there
    bool lesefehler = false; // his row could not be read: nothing is shown or saved for him
    // That pupil as his sections were loaded (number and stored name): a
    // save writes only while the number still names him.
    SchuelerIdentitaet::Schueler schueler;

    // Asks "Soll der Text gesichert werden?" while change is set. True = go
    // on: no question, or "Nein, weiter" (which drops the flag). "Zurück"
    // (also Esc and Enter) gives false and keeps the flag.
    bool gesichert();

    using Wechsel = Schuelerwahl::Wechsel;
    // The list's selection changed; gewaehlt is the first selected pupil, 0
    // when no row is selected. A cleared selection and one whose first row is
    // still the shown pupil load nothing and so lose nothing: the text and
    // the flag stay. A pupil whose row could not be read is read again.
    Wechsel auswahl(int gewaehlt);
    // The pupil's sections are shown now (filling the views set the flag).
    void geladen(int schNummer);
    // A save of the shown sections ended; a failed one keeps the flag, since
    // nothing was stored.
    void gespeichert(bool ok);
    // Whether the window may close: the question of gesichert(), "Zurück"
    // keeps the window. "Nein, weiter" keeps the flag, so that the question
    // comes again when the window stays open after all (the program's end
    // cancelled by another window).
    bool schliessen();
};

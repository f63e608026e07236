#pragma once
#include "notes/AnmerkungDatei.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/Schuelerwahl.h"

#include <QString>

#include <functional>

// The notes window's unsaved-changes flag and the pupil it shows, with the
// question asked before the shown note is replaced or the window closes.
// No window needed: the question goes through the dialog seam, the save is
// handed in.
class AnmZustand {
public:
    bool change = false; // the note was edited since it was loaded, saved or answered for
    int SchNumber = 0;   // pupil whose note is shown; 0 = none yet
    QString Name1;       // that pupil's file name; "" = none yet
    QString Name2;       // that pupil's name as the list shows it
    // The notes folder the window works in, the half-year's: what is shown,
    // saved, deleted and printed is there.
    QString ordner;
    QString klasse; // the shown pupil's class, which names an older sub-folder
    // That pupil as his note was loaded (number and stored name): a save
    // writes only while the number still names him.
    SchuelerIdentitaet::Schueler schueler;
    // His note (or his row) could not be read: nothing is shown or saved for
    // him, Name1 is "".
    bool lesefehler = false;

    // That folder in the half-year the start window shows.
    Anmerkungen::Ort ort() const;

    // Saves the shown note; false when nothing was stored.
    std::function<bool()> speichern;

    // Asks "Soll der Text gesichert werden?" ["Sichern" / "Nein, weiter" /
    // "Zurück", also Esc] while change is set. True = go on: no question,
    // "Nein, weiter" (the edit is dropped) or a successful save. "Zurück" and
    // a failed save give false and keep the flag, so that the edit stays on
    // screen.
    bool gesichert();

    using Wechsel = Schuelerwahl::Wechsel;
    // The list's selection changed; gewaehlt is the first selected pupil, 0
    // when no row is selected. A cleared selection and a selection whose first
    // row is still the shown pupil change nothing.
    Wechsel auswahl(int gewaehlt);
    // The pupil's note is shown now (setting the text set the flag).
    void geladen(int schNummer, const QString& dateiname);
    // A save of the shown note ended; a failed one keeps the flag.
    void gespeichert(bool ok);
    // Whether the window may close (exit button, close box, the program's
    // end): the question of gesichert(). "Nein, weiter" keeps the flag, so that
    // the question comes again when the window stays open after all.
    bool schliessen();
};

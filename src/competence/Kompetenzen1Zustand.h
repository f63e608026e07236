#pragma once
#include "competence/FachZeilen.h"
#include "competence/KompetenzRaster.h"
#include "competence/KompetenzStand.h"
#include "shared/SchuelerIdentitaet.h"

#include <QString>

#include <array>
#include <optional>

// What the per-subject competence window works on, without the window: the
// grid read, the marks of the four area lists, the pupil and subject shown,
// and the unsaved-marks flag with its question. The marks always belong to
// the key they were loaded for; a save (also one asked for while another
// pupil, subject or grid is being chosen) writes under that key.
//
// `fachAnzeige` is the text the subject popup shows at the moment of the call.
class Kompetenzen1Zustand {
public:
    KompetenzRaster raster;
    KompetenzStand stand; // marks only: the overall level is never set here
    QString KompetenzListe;
    int SchNumber = 0;
    QString SchName; // his name as the list shows it, for messages
    // That pupil as his marks were loaded (number and stored name): a save
    // writes only while the number still names him.
    SchuelerIdentitaet::Schueler schueler;
    QString Fach;
    bool changedat = false;
    // The key of the marks shown; none before the first load and after a grid change.
    std::optional<FachSchluessel> geladenFuer;
    // Komp1..Komp4 stored under that key as loaded or last saved (a save checks
    // they are still stored); none with the key.
    std::optional<FachZeilen::Komp> geladeneKomp;
    // The row under geladenFuer could not be read: no marks are shown, taken
    // or saved under that key until a read succeeds.
    bool lesefehler = false;

    // Marks <-> competence strings: digits 1..5 at characters 1..8 mark that
    // level (other characters nothing); character 9 is never read and always
    // written "0"; a competence without grid text is written "0".
    void laden(const std::array<QString, 4>& komp);
    std::array<QString, 4> KompAuswerten() const;

    // Reads the grid NAME; on success asks about unsaved marks first, then
    // takes the grid, empties the lists and, with a subject shown, loads the
    // pupil's row on it. False (everything kept) when the grid cannot be read
    // or the save asked for failed.
    bool rasterWaehlen(const QString& name, const QString& fachAnzeige);
    // New rows for the grid: no marks, nothing loaded.
    void KompetenzEintrag();

    // The marks of the shown pupil in subject fach on the grid and the current
    // stage code, replacing the shown ones (no question here). Nothing without
    // a pupil or grid kind. A row that cannot be read is said so; lesefehler
    // is set then.
    void KompDaten(const QString& fach);
    // A click on a level cell: the row's one mark; sets the unsaved flag.
    bool klick(int bereich, int zeile, int spalte);

    // Another pupil chosen (0: no row current any more). Asks first; false
    // when the asked-for save failed and nothing was changed. The shown pupil
    // chosen again changes nothing when his marks in the subject are shown.
    bool schuelerWaehlen(int nummer, const QString& fachAnzeige, const QString& name = {});
    // The shown pupil's row clicked again: his marks are read again when the
    // last read of them failed. True when they were.
    bool nochmalGewaehlt(int nummer, const QString& fachAnzeige);
    // A subject chosen in the popup (its text now fachAnzeige).
    bool fachWaehlen(const QString& fachAnzeige);

    // The save button: only with a pupil and a subject shown. True when
    // nothing needed saving or the save succeeded.
    bool sichern(const QString& fachAnzeige);
    // "Sollen die Kompetenzen gesichert werden?" while marks are unsaved and
    // there is a key to save them under; "Sichern" saves. True: go on (the
    // flag is cleared); false: "Zurück", or the save failed: the marks stay
    // unsaved.
    bool gesichert(const QString& fachAnzeige);
    // Whether the window may close: the same question, but "Nein, weiter"
    // keeps the flag, so that it comes again when the window stays open
    // after all (the program's end cancelled by another window).
    bool schliessen(const QString& fachAnzeige);

    // Where a save writes: the key the marks were loaded for, else the shown
    // pupil and subject on the current grid and stage code.
    std::optional<FachSchluessel> sicherungsZiel(const QString& fachAnzeige) const;

private:
    bool KompSpeichern(const FachSchluessel& ziel);
    QString was(const FachSchluessel& k) const; // for the messages
};

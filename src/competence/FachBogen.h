#pragma once
#include "competence/KompetenzRaster.h"
#include "printing/Druck.h"
#include "shared/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The per-subject sheet of one pupil: the head, then per area of the grid a
// framed table with one column per subject of the subject list, one group of
// rows per competence and one row per level, and an "x" where a subject's
// teacher gave that level. Laid out in logical points on the printing layer.
struct FachBogenDaten {
    KompetenzRaster raster;
    QStringList faecher; // the subject list's entries (shown trimmed)
    // Level per subject (index as faecher), area 1..4 and competence 1..8; 0 = none.
    QList<std::array<std::array<int, 9>, 5>> stufen;
    QString name; // first name and surname
    QString klasse;
    QString halbjahr; // of the marks, "7/1"
    QString geschl;   // "W" for a girl
    QString datum;    // report date in short form, "" when the sheet is no report annex
    QString titel;    // the heading
};

namespace FachBogen {
// Width of the label part and of each subject column: 280 / (subjects + 1).
double spaltenBreite(int faecher);
// The first line of a competence text without its marker ("1.1 -") and with
// "Sie " (gender code "W", any case) or "Er " in front.
QString kompetenzZeile(const QString& kompetenz, const QString& geschl);

// The sheet's head; the rule under it lies at RaOb + 69 with a date, else RaOb + 59.
void KompTitel(Druck::Graphics& g, const FachBogenDaten& d);
// Area k's table from the base line y on; y ends 14 points below its last
// rule (16 below the entry without a title). A competence group that would
// run past the page's foot goes on a new page under the head and the area's
// title band; one group is never split.
void KompKategorie1(Druck::Surface& g, int k, const FachBogenDaten& d, int& y, int seitenBreite, int seitenHoehe);
// The whole sheet, from SeiteEinrichten on.
void SchuelerKomp1(Druck::Surface& g, int seitenBreite, int seitenHoehe, const FachBogenDaten& d);

// A pupil's sheet data: the rows of the grid kind and stage code for each
// subject of the list (a subject without a row, or whose select fails, stays
// empty) and the pupil's row of Schueler. nullopt when that row cannot be
// read (a failing select is reported) or does not exist: no sheet then.
std::optional<FachBogenDaten> lade(Database& db, int schNummer, const QString& stufe, const KompetenzRaster& raster,
                                   const QStringList& faecher);

// One print command of the window.
struct Auftrag {
    bool vorschau = true;
    QString kompetenzListe; // the grid file chosen
    QString titel;          // the heading field ("" = the grid's name)
    bool anlage = false;    // "Anlage Zeugnis": the sheet carries the report date
    QString ausgabe;        // the report date field
    int raOben = 0;
    int raLinks = 0;
    QStringList faecher;
    QList<int> schueler; // the selected pupils, in list order
    QString stufe;       // the stage code the window's marks were loaded for: the sheets keep to it
};
// Sets the margins, checks the page format and the report date ("Zeugnisdatum
// nicht korrekt"), reads the grid once, loads every pupil's data and runs the
// print protocol: one preview per pupil, one printer job for all. True when
// pages went to the printer.
bool drucke(const Auftrag& a);
} // namespace FachBogen

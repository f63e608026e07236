#pragma once
#include "competence/KompetenzRaster.h"
#include "printing/Druck.h"
#include "shared/Database.h"

#include <QString>

#include <QHash>
#include <QImage>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

// The pictures the level labels of one printout name (files in the grid
// folder), each read and decoded once for the whole printout, however many
// pupils, areas and pages draw it, and read no larger than a level column
// needs.
class Stufenbilder {
public:
    // The picture of that file, read at its first use: null when it is
    // missing (drawn as nothing, without a word) or left out (gruende()).
    QImage bild(const QString& datei);
    // Reads every picture the grid's level labels name.
    void lies(const KompetenzRaster& raster);
    // Why each picture that is there but left out is left out, one line each.
    const QStringList& gruende() const { return m_gruende; }

private:
    QHash<QString, QImage> m_bilder;
    QStringList m_gruende;
};

// The printed assessment sheet of one pupil: header, the four area tables of
// the grid with the pupil's levels, and the "Anmerkungen:" block. The layout
// only draws through the printing layer, so the same steps make preview pages,
// printer pages and the recorded calls of the tests.
struct BogenDaten {
    KompetenzRaster raster;      // salutations already fitted to the pupil
    std::array<QString, 4> komp; // competence strings of areas 1..4
    QString zusatz;              // remark text
    QString name;                // first name and surname
    QString klasse;
    QString halbjahr;   // the half-year of the marks, "7/1" ("" names none)
    QString geschlecht; // "in" for a girl, else ""
    QString datum;      // report date in short form, "" without report
    QString titel;      // the window's title field ("" = from the grid name)
    bool fett = false;
    bool kurz = false;
    // The level pictures, shared by the sheets of one printout.
    std::shared_ptr<Stufenbilder> stufenbilder = std::make_shared<Stufenbilder>();
};

namespace KompetenzBogen {
// Where the sheet goes on: the next line's base line is y + n * lh; z is the
// top of the table being drawn (its vertical rules start there).
struct Lauf {
    int y = 0;
    int n = 0;
    int z = 0;
};

// The sheet's title: the title field when it has text; else the grid name, a
// name beginning "Über" (any case) read on in small letters after
// "Einschätzungsbogen für ".
QString titelText(const QString& titelFeld, const QString& kompetenzname);
// Salutations 1..5 for the pupil: empty stays empty, one ending "..." names
// the pupil ("Die Schülerin ..." / "Der Schüler ..."), any other gets " ...".
void anredenAnpassen(QStringList& anrede, const QString& geschl);
// The first "er / sie", "seine / ihre" and "guten Schüler / gute Schülerin"
// of a line (case ignored) in the pupil's form.
QString geschlechtsformen(QString zeile, bool weiblich);

// The head of an assessment sheet: with a date the school line and "Anlage
// zum Zeugnis", the title with "Datum: " and the date or "Stand: " and today,
// "für " and the pupil with "Klasse: " and the half-year of the marks
// ("Klasse: 7a, Halbjahr 7/1"), and a rule at RaOb + regelMitDatum (10 points
// higher without a date).
struct Kopf {
    QString schule, titel, datum, name, klasse;
    int regelMitDatum = 70;
    QString halbjahr{}; // "7/1"; "" names none
};
void kopf(Druck::Graphics& g, const Kopf& k);
// Page header; the rule under it lies at RaOb + 70 with a date, else RaOb + 60.
void KompTitel(Druck::Graphics& g, const BogenDaten& d);
// A scale picture from the grid folder with its top-left corner at
// (x, y - 17), breite points wide, taken from the printout's pictures;
// nothing when it is missing or left out.
void Logo1(Druck::Graphics& g, int y, int x, const QString& datei, double breite, Stufenbilder& bilder);
void Logo2(Druck::Graphics& g, int y, int x, const QString& datei, double breite, Stufenbilder& bilder);
// One area's table, continued on new pages as needed.
void KompKategorie(Druck::Surface& g, int bereich, int lh, int seitenBreite, int seitenHoehe, const BogenDaten& d,
                   Lauf& lauf);
// The "Anmerkungen:" block after the tables; a long text goes on on further
// pages under a repeated header.
void Anmerkungen(Druck::Surface& g, int lh, int seitenBreite, int seitenHoehe, const BogenDaten& d, Lauf& lauf);
// The whole sheet, from SeiteEinrichten on.
void SchuelerKomp(Druck::Surface& g, int seitenBreite, int seitenHoehe, const BogenDaten& d);

// Base line below which no remark line is drawn.
int untereGrenze(int seitenHoehe);
// The foot of a page of a sheet that runs over several pages: "Seite 2 von 3"
// in the base size, its right end on the tables' right rule, below the lowest
// line of the sheets.
void seitenFuss(Druck::Graphics& g, int seite, int seiten, int seitenHoehe);

// The sheet data of one pupil from the database: the pupil's row of
// Kompetenzen for stage and grid kind (none: empty tables) and of Schueler.
// nullopt (after "Datenbankfehler: ...") when a query fails.
std::optional<BogenDaten> lade(Database& db, int schNummer, const QString& stufe, const KompetenzRaster& raster);
} // namespace KompetenzBogen

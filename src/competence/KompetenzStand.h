#pragma once
#include "shared/KompetenzString.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The face of an overall-level ball: never set, white (not set) or red (set).
enum class Kugel { Keine, Weiss, Rot };

// What the competence window shows for one pupil on one grid: the marks of the
// four area lists and the overall-level balls. Indexes follow the window:
// area 1..4, row 1..8, level column 1..5, ball 1..5 (index 0 unused).
struct KompetenzStand {
    bool listenBereit = false; // the area lists have their nine rows (a grid was read)
    std::array<std::array<std::array<bool, 6>, 9>, 5> mark{};
    std::array<std::array<Kugel, 6>, 5> kugel{};

    bool markiert(int bereich, int zeile, int stufe) const;
    // New rows for a newly read grid: no marks.
    void listenVorbereiten();
    // Clears rows 1..8, columns 1..5 of all four lists.
    void unmarkieren();
    // Every ball of every area white.
    void kugelnWeiss();
    // The red ball's level of an area (the last red one), 0 when none.
    int gesamt(int bereich) const;

    // A click on a level cell: nothing in row 0 or column 0; with the
    // preparatory grid (ganzeListe) one mark per list, else one per row.
    void klick(int bereich, int zeile, int spalte, bool ganzeListe);
    // A click on ball c of an area: white turns red (others of the area white),
    // red turns white, a ball never set ignores the click.
    void kugelKlick(int bereich, int c);
    // Screen mean: each area with marks gets the rounded mean of its marked
    // levels as its only red ball; areas without marks keep their balls.
    void mittelwert();
    // The overall levels mittelwert() would replace, one per area that has
    // one set which its mean changes: "Bereich 2: 4 wird 3". zeugnis: the
    // levels of areas 1 to 3 are report ratings (the cross-subject grid) and
    // are named as such: "Bereich 1: 5 wird 3, als Zeugnisbewertung „++“ wird „o“".
    QStringList ersetzteGesamtstufen(bool zeugnis = false) const;

    // Marks and balls from the four stored competence strings (after clearing).
    void laden(const std::array<QString, 4>& strings);
    // The four competence strings of the screen: nine characters each; a
    // competence without grid text gives '0'.
    std::array<QString, 4> auswerten(const QStringList& kompetenz) const;
};

// The question before unsaved marks are replaced or their window closes,
// the same in both competence windows: "Sollen die Kompetenzen gesichert
// werden?" with "Nein, weiter", "Sichern" and "Zurück" (also Esc).
namespace KompetenzFrage {
enum class Antwort { Weiter, Sichern, Zurueck };
Antwort fragen();
// Asks and acts on the answer: true after "Nein, weiter", false after
// "Zurück" (or Esc), the result of sichern after "Sichern".
bool abschliessen(const std::function<bool()>& sichern);
// Before the screen mean replaces the shown pupil's overall levels set before
// (ersetzt, as ersetzteGesamtstufen names them): Enter and Esc keep them; true
// for "Ersetzen".
bool gesamtErsetzen(const QString& schueler, const QStringList& ersetzt);
} // namespace KompetenzFrage

// Texts the area lists paint.
namespace KompetenzText {
// A competence text as the list shows it: first "- " removed, cut before
// "z.B." (any case), first ";" made ".", a leading number ("2.5") replaced by "... ".
QString bereinigt(QString t);
// Title cell of an area: the title, an empty line and the salutation hint;
// without title the salutation + " ..." when the area's first competence has a
// text; else "".
QString titelZelle(const QString& titel, const QString& anrede, const QString& ersteKompetenz);
// Level headings of columns 1..5.
QString stufenKopf(int spalte);
} // namespace KompetenzText

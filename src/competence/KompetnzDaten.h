#pragma once
#include "shared/Database.h"
#include "shared/Ergebnis.h"
#include "shared/Fremdaenderung.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The report ratings of the three cross-subject areas: one per pupil and
// area, 1 ("--") to 5 ("++"), 0 = none. A rating is the ninth character of
// Komp1, Komp2 or Komp3 of the pupil's "Fueb" row of table Kompetenzen for a
// stage code; the first eight characters belong to the competence window.
namespace KompetnzDaten {
using Noten = std::array<int, 3>; // areas 1..3

// The rating a stored string holds: its ninth character "1".."5", else 0
// (too short, NULL, no digit, or a digit outside the scale).
int note(const QString& komp);
// A rating as the window's columns head it: "--", "-", "o", "+", "++"; ""
// for 0 (none).
QString zeichen(int note);
// The string stored for a rating: the first eight characters of a
// nine-character string kept, any other replaced by "00000000", then the
// rating's digit.
QString mitNote(const QString& komp, int note);

// The rating grid's columns: 0 the name, 1, 7 and 13 narrow spacers, then the
// ratings 1..5 of area 1 in 2..6, of area 2 in 8..12, of area 3 in 14..18.
inline constexpr int kSpalten = 19;
int bereich(int spalte);       // 1..3 for a rating column, else 0
int noteDerSpalte(int spalte); // 1..5 for a rating column, else 0
int spalte(int bereich, int note);

// The pupils of the class (year group and class name), in the order of the
// pupil lists. Fehler ("Datenbankfehler: ...") when the select fails.
Ergebnis schueler(Database& db, const QString& jhrg, const QString& klasse, QList<int>& nummern);
// Each pupil's ratings under the stage code, from his first "Fueb" row;
// nullopt for a pupil without one. Fehler when a select fails (the list is
// then incomplete).
Ergebnis noten(Database& db, const QList<int>& nummern, const QString& stufe, QList<std::optional<Noten>>& werte);
// What taking over the half-year before does to the grid: each pupil with a
// row there gets its ratings, the others keep what is shown.
struct Uebernahme {
    QList<Noten> noten;  // the grid afterwards
    int ersetzt = 0;     // pupils whose shown ratings change
    int ungesichert = 0; // of these, pupils whose shown ratings were not saved
    int gefunden = 0;    // pupils with a row in the half-year before
    // The rows where a rating shown is replaced by another or by none (a
    // rating only filled in replaces nothing), each with its changes
    // ("Bereich 1: + → o") and whether the shown ratings were unsaved.
    struct Ersetzt {
        qsizetype zeile = 0;
        QStringList was;
        bool ungesichert = false;
    };
    QList<Ersetzt> ersetzteZeilen;
};
// gezeigt: the grid; gespeichert: per row what is stored as far as the grid
// knows (nullopt: no row); vorige: the rows of the half-year before.
Uebernahme uebernahme(const QList<Noten>& gezeigt, const QList<std::optional<Noten>>& gespeichert,
                      const QList<std::optional<Noten>>& vorige);

// Writes every pupil's ratings under the stage code in one transaction: his
// first "Fueb" row is edited (Komp1..Komp3 only), a pupil without one gets a
// row when he is rated. The first failing statement rolls all back: Fehler
// with "Datenbankfehler: ...". geladen holds the ratings per pupil as loaded
// or last saved, nullopt where no row was stored: when a stored rating
// differs from it and from the new one, the teacher is asked before anything
// is written. A pupil without a row (nullopt) and without a rating is neither
// compared nor written: no row of his then means nobody rated him, and an
// empty one that his ratings were taken away. After a save geladen holds
// werte for every row written. The rows (indices) in auslassen are neither
// compared nor written, and keep their geladen (their number names another
// child now).
Fremdaenderung::Ausgang speichere(Database& db, const QString& stufe, const QList<int>& nummern,
                                  const QList<Noten>& werte, QList<std::optional<Noten>>& geladen,
                                  const QSet<int>& auslassen = {});
} // namespace KompetnzDaten

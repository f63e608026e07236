#pragma once
#include "competence/KompetnzDaten.h"
#include "printing/Druck.h"

#include <QList>
#include <QString>

// The printed class table of the report ratings: a title with the class and
// the school year, the tutors and the date, a legend of the three areas, and
// one numbered row per pupil with an "X" in the column of each stored rating.
// Positions are points from the page's corner, T and L the top and left print
// margins; the date ends at x 540 whatever L is. Rows that do not fit go on
// on new pages under the column headings.
namespace KompetnzDruck {
struct Zeile {
    QString name; // the full display name ("v.d.Heide, Anna")
    KompetnzDaten::Noten noten{};
};
struct Tabelle {
    QString klasse; // short name of the class
    QString schuljahr;
    QString tutoren; // the teacher line, see tutorZeile
    QString stand;   // the date shown after "Stand: "
    QList<Zeile> zeilen;
};

// "Tutor: " + the first name; with a second name "Tutoren: " and ", " + it;
// a third follows with ", " whether or not there is a second. "" without any.
QString tutorZeile(const QString& name1, const QString& name2, const QString& name3);

// The table from SeiteEinrichten on.
void zeichne(Druck::Surface& g, int seitenBreite, int seitenHoehe, const Tabelle& t);

// What is stored for the class (year group and class name) under the stage
// code: the class's row of table Klassen (its short name and tutors; without
// one the given name and no tutors), its pupils in the order of the pupil
// lists and their ratings, today's date. Fehler when a select fails.
Ergebnis lade(Database& db, const QString& jhrg, const QString& klasse, const QString& stufe, Tabelle& t);

// Previews first (or prints at once after the printer dialog); true when
// pages went to the printer.
bool drucke(const Tabelle& t, bool vorschau);
} // namespace KompetnzDruck

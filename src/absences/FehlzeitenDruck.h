#pragma once
#include "printing/Druck.h"
#include "shared/Database.h"
#include "shared/Ergebnis.h"

#include <QList>
#include <QString>

#include <array>

// The printed absence overview of one class: a title line and a ruled table,
// one numbered row per pupil with the stored totals. Positions are points
// from the page's corner; T and M are the top and left print margins. The
// number columns and the vertical rules stay where they are whatever M is.
namespace FehlzeitenDruck {
struct Zeile {
    QString name;
    std::array<int, 4> summen{}; // days, unexcused days, hours, unexcused hours
};
struct Uebersicht {
    QString klasse;
    int hj = 1;
    QString schuljahr;
    QList<Zeile> zeilen;
};

// Distance of the rows: 14 points at print size 10, 12 at 9, else 16.
int zeilenhoehe(int fontSize);
// Lowest base line of a row's rule on a page of that height.
int untereGrenze(int seitenHoehe);

// The cells of a row: days and hours when above 0, an unexcused count only
// beside a positive total and when itself above 0; "" for the others.
std::array<QString, 4> zellen(const std::array<int, 4>& summen);

// The six vertical rules at 200, 250, 300, 302, 350 and 400 from top down to
// the rule under the last of count rows (y + count * lh + 2).
void Endlinien(Druck::Graphics& g, int top, int y, int lh, int count);
// The overview from SeiteEinrichten on; rows that do not fit go on on new
// pages under the same title and heads.
void zeichne(Druck::Surface& g, int seitenBreite, int seitenHoehe, const Uebersicht& u);

// The overview's rows for the listed pupils from the stored totals under
// stufe (zeros without a row); Fehler ("Datenbankfehler: ...") when a select failed.
Ergebnis lade(Database& db, const QList<int>& schnu, const QString& stufe, QList<Zeile>& zeilen);

// Previews (or, without preview, prints at once after the printer dialog);
// true when pages went to the printer.
bool drucke(const Uebersicht& u, bool vorschau);
} // namespace FehlzeitenDruck

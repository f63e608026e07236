#pragma once
#include "shared/Ergebnis.h"

#include <QDate>
#include <QString>

// The set-up of the class after the login: the repairs of the class database,
// grade, half-year, stage code, two-year span and school year. Plain functions
// over the shared state; the application object runs them in order.
namespace Einrichtung {
// 1 from August to January, 2 from February to July.
int halbjahr(const QDate& d);
// Grade from the class name: "10..." is 10, else the leading digit ("05c" gives 5); 0 when none.
int stufeAusKlasse(const QString& klasse);
// Two-digit grade followed by the half-year digit ("071", "102").
QString stufenCode(int grade, int hj);
// Sets IVK and IVKI from the year group; "IVK MSA+" also sets grade 10.
void PruefeIVK(const QString& jhrg);
// False when today's date cannot be written in the program's date form.
bool datumsformatOk(const QDate& d);

// Class name and year group from the first pupil row (a read apart from the
// repairs, so that a locked or write-protected file still names its class).
// NichtsGefunden when there is no pupil, Fehler with a German text when the
// pupils cannot be read.
Ergebnis leseKlasse();
// Deletes competence rows without grid kind, creates KompetenzenFach when
// missing. One transaction.
bool ersteTransaktion();
// Empty birthdays become "1900-01-01".
bool Datumskorrektur();
// From 16 to 31 January: the reminder when fewer than 3 courses exist for the coming half-year.
void kursHinweis(const QDate& heute);
// Writes the current stage code into per-half-year rows that have none.
bool stempeln();
// A grade the stage codes know (5 to 10).
bool stufeGueltig(int grade);

// Everything from the repairs to the remark headings, for the date given.
// False when the pupils cannot be read or the class's grade lies outside 5 to
// 10: then nothing is stamped, the teacher is told, and the work windows stay
// closed. The repairs are left out on a read-only file, and after the first
// that fails (a lock held by another program would fail them all); after
// them the file gets the program's indexes (ClassDatabase::indizesAnlegen)
// where they are missing.
bool klasseEinrichten(const QDate& heute);
// Whether the class database open now needs no start-up repair: the set-up's
// repairs all ran and no row written since is one they would repair. Read
// before the file is closed, so that its next login may leave the search out.
bool nichtsZuReparieren();
} // namespace Einrichtung

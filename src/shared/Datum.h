#pragma once
#include "shared/Ergebnis.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Date rules: the short date form, Easter, the public holidays and the
// holiday file. The calendar control (controls/Kalender) shows them.
namespace Datum {
// A date text of day, month and four-digit year ("11.12.2011", "4.4.2010", also
// with "/"); nullopt when it is no real date.
std::optional<QDate> parseDate(const QString& text);
// The short date form "dd.MM.yyyy".
QString shortDate(const QDate& d);
// The short date n days after the date in the text; "" when the text is no date.
QString Datumplusx(const QString& text, int n);

// Easter Sunday of a Gregorian year (Gauss's rule with the century terms).
QDate osterSonntag(int year);
// Easter Sunday as text: day without leading zero, ".03." or ".04.", year ("4.04.2010").
QString Ostersonntag(int year);
// Public holidays of a year: German Unity (from 1990), Christmas, New Year,
// Ascension, Easter Monday, 1 May, Good Friday, Whit Monday.
QList<QDate> feiertage(int year);

// Holiday file: "Ferien.txt" in the program folder, else in "Termine" beside it;
// "" when the system says neither exists (whatever else stands there by the
// name, or cannot be looked at, is the file).
QString ferienDatei();
// The holiday days of the file's lines: field 3 the first day, field 4 the last
// (empty = one day). A line whose first or last day is no date, or whose last day
// lies before the first, adds nothing; a period ends at the latest 60 days after
// its first day.
QStringList ferienTage(const QStringList& lines);
// Reads the holiday file (UTF-8, Windows Latin 1 or MacRoman) into
// globalsModule::feriendat. Keeps the list when there is no file
// (NichtsGefunden, which needs no word) or it cannot be read (Fehler naming
// the file by its path and why: a pipe, a folder, a damaged disk ...).
Ergebnis LeseFerien();
} // namespace Datum

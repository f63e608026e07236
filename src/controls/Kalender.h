#pragma once
#include "shared/Datum.h"

#include <QDateTime>

class QLineEdit;

// The date picker and the holiday marks of its day buttons. The date rules
// themselves are Datum's (shared/Datum.h); the calendar module offers them too.
namespace Kalender {
using Datum::Datumplusx;
using Datum::feiertage;
using Datum::ferienDatei;
using Datum::ferienTage;
using Datum::LeseFerien;
using Datum::Ostersonntag;
using Datum::osterSonntag;
using Datum::parseDate;
using Datum::shortDate;

// Marks of the day buttons of a month.
enum class Marke { Keine, Feiertag, Ferien };
// For each of the 37 day buttons: its marker, given the button captions ("" = hidden).
QList<Marke> monatsMarken(int year, int month, const QStringList& captions, const QStringList& ferien);
// Captions of the 37 day buttons for a month ("" = button hidden).
QStringList tagKnoepfe(int year, int month);

// Lets the user choose a date for the field (short date) or empty it ("kein Datum").
void datum(QLineEdit* field);
// The Help menu's calendar: today's month, titled "Kalender"; nothing is written.
void zeigeKalender();
} // namespace Kalender

#pragma once
#include <QDate>
#include <QDateTime>

// Today's date and the current time, settable by tests (grade, half-year and
// school year depend on the date).
namespace Clock {
QDate today();
QDateTime now();
void set(const QDateTime& fixed); // invalid = back to the real clock
} // namespace Clock

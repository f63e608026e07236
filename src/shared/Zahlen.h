#pragma once
#include <QStringView>

#include <optional>

// The whole number formed by the digits at the start of a text, a sign allowed
// before them; 0 when the text begins with none. Stored texts, settings values
// and class names are read this way; very long numbers stop at the largest value
// (with a minus sign at the smallest).
// A number from outside that decides what is stored is read with anzahl instead.
qint64 fuehrendeZahl(QStringView text);

// A count written in decimal digits only ("0", "12", "007") that is at most
// hoechstens; nullopt for anything else: the empty text, a sign, a blank, a
// decimal point or exponent, any other character, or a larger number.
std::optional<int> anzahl(QStringView text, int hoechstens);

// The most absence a half-year can hold: its days (the longer half-year,
// August to January, has 184) and the hours of these days. A total beyond
// them is a misread, not a count.
constexpr int kFehltageHoechstens = 184;
constexpr int kFehlstundenHoechstens = kFehltageHoechstens * 24;

// Whether a number read from a file or a setting lies within [kleinste,
// groesste]. Every such number is checked here: the test is written as the one
// that passes, so that NaN, which fails every comparison, never does, and no
// infinity lies within finite limits.
bool imBereich(double wert, double kleinste, double groesste);

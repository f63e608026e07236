#pragma once
#include <QStringView>

// The whole number formed by the digits at the start of a text, a sign allowed
// before them; 0 when the text begins with none. Stored texts, settings values
// and class names are read this way; very long numbers stop at the largest value.
qint64 fuehrendeZahl(QStringView text);

// Whether a number read from a file or a setting lies within [kleinste,
// groesste]. Every such number is checked here: the test is written as the one
// that passes, so that NaN, which fails every comparison, never does, and no
// infinity lies within finite limits.
bool imBereich(double wert, double kleinste, double groesste);

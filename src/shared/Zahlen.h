#pragma once
#include <QStringView>
#include <QVariant>

#include <optional>

// The whole number formed by the digits at the start of a text, a sign allowed
// before them; 0 when the text begins with none. Stored texts, settings values
// and class names are read this way; very long numbers stop at the largest value.
qint64 fuehrendeZahl(QStringView text);

// The pupil a stored SchNummer names, as "SchNummer = n" matches it: a number
// equal to n, or (in a text column) n's decimal text. nullopt: no number.
std::optional<qint64> schuelerNummer(const QVariant& gespeichert);

#pragma once
#include <QStringView>

// The whole number formed by the digits at the start of a text, a sign allowed
// before them; 0 when the text begins with none. Stored texts, settings values
// and class names are read this way; very long numbers stop at the largest value.
qint64 fuehrendeZahl(QStringView text);

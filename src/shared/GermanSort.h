#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The one German sort rule of the program.
namespace GermanSort {
// Comparison form of a key: every umlaut and every "ß" spelled out (Ae, Oe,
// Ue, ae, oe, ue, ss: "Bülbül" as "Buelbuel"), every other accented Latin
// letter as its base letter ("Şahin" as "Sahin"); composed and decomposed
// letters alike. Only for comparing: what is stored or shown keeps its letters.
QString vergleichsform(const QString& key);
// Case-insensitive order of comparison forms; a strict weak ordering.
bool less(const QString& a, const QString& b);
// Whether a key in comparison form is listed under the letter of zeichen (its
// first character, in comparison form, without regard to case): "Özdemir"
// ("Oezdemir") under "O" and also under "Ö", "Şahin" under "S" and "Ş",
// "v. Bülow" (sorted as "Buelow, v.") under "B". False for an empty zeichen.
bool beginntMit(const QString& key, const QString& zeichen);
// Sorts keys (turned into their comparison form in place), moving the numbers
// along. Equal keys keep their order.
void sortiere(QStringList& keys, QList<int>& numbers);
} // namespace GermanSort

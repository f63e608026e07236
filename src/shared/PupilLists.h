#pragma once
#include "shared/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The shared pupil lists: the class's pupils in German order.
namespace MenueListboxPopup {
// One row of a pupil list: number, surname part of the full form, first name.
struct SchuelerZeile {
    int nummer = 0;
    QString name;
    QString vorname;
    bool operator==(const SchuelerZeile&) const = default;
};

// Splits a pupil's full form ("v.d.Heide, Anna") at its first ",".
SchuelerZeile zerlegeVollform(int nummer, const QString& vollform);
// The rows for pupil numbers already in sorted order (one name query each).
QList<SchuelerZeile> schuelerZeilen(const QList<int>& nummern);
// The pupil's surname and first name as stored in table Schueler of db
// ("von der Heide", not the list's "v.d.Heide"): per-pupil file names are made
// of these. nullopt without a row, and when the query fails (then gelesen,
// where given, is false: no "no such pupil").
std::optional<SchuelerZeile> gespeicherteNamen(Database& db, int nummer, bool* gelesen = nullptr);

// Names the pupils whose stored number is no whole number (one line each,
// "Keller, Tom: Schülernummer „12abc“"): every list leaves them out, so the
// list that is filled says so. Nothing for no line.
void meldeUnlesbare(const QStringList& zeilen);

// Empties both arrays, fills them from the rows' SchNummer and sorts them. A
// row whose SchNummer is no whole number is left out and named
// (meldeUnlesbare, its name from the row or by its rowid).
void SortiereSchueler1(const ResultSet& rows, QStringList& keys, QList<int>& numbers);
// Runs the query (rows with SchNummer) and appends its pupils to the arrays
// (a row without a whole number named as above),
// then sorts them; leaves the arrays alone when the query gives no row. False
// (the arrays untouched) when the query failed: no "no pupils".
bool SortiereSchueler(const QString& sql, const SqlParams& params, QStringList& keys, QList<int>& numbers);
// German sorting: keys turned into their comparison form, numbers moved along.
void Sortiere(QStringList& keys, QList<int>& numbers);
} // namespace MenueListboxPopup

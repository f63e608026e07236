#pragma once
#include "shared/Database.h"
#include "shared/Ergebnis.h"
#include "shared/Fremdaenderung.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The absence totals of table FehlzSch: one row per pupil and stage code with
// the days absent, of these unexcused, the hours absent, of these unexcused.
// Readers and writers use the first row of a pupil and stage code.
namespace Fehlzeiten {
// The four totals as the list's cells 3 to 6 show them: decimal digits, or
// nothing for 0.
using Summen = std::array<QString, 4>;

struct Zeile {
    int schNummer = 0;
    QString name; // surname, ", ", first name
    Summen summen;
};

// A cell's value as stored: the whole number its text begins with (a minus
// sign allowed), clamped to 32 bits; 0 when it begins with none.
int wert(const QString& zelle);
// A stored total as a cell shows it: "" for 0 (and for no value).
QString zelle(qint64 wert);

// The short names of the year group's classes, sorted. Fehler
// ("Datenbankfehler: ...") when the select failed.
Ergebnis klassen(Database& db, const QString& jhrg, QStringList& namen);

// The class's pupils of the year group in the order of the pupil lists, with
// their stored totals under stufe (empty cells without a row). Runs on the
// class database globalsModule::SekIDB, as the shared pupil lists do; Fehler
// (zeilen empty) when the pupils or a pupil's totals could not be read.
Ergebnis lade(const QString& jhrg, const QString& klasse, const QString& stufe, QList<Zeile>& zeilen);

// The four totals as numbers (wert of each cell).
using Werte = std::array<int, 4>;
Werte werte(const Summen& s);

// Writes the four totals of every listed pupil under stufe in one
// transaction: the pupil's first row is edited, or a row is inserted (Versp
// left unset). Cells are written as they stand, an empty one as 0. The first
// failing statement rolls everything back: Fehler ("Datenbankfehler: ...").
// geladen holds each listed pupil's totals as loaded or last saved (no row:
// zeros): when stored totals differ from them and from the new ones, the
// teacher is asked before anything is written. After a save geladen holds
// the cells' values.
Fremdaenderung::Ausgang speichere(Database& db, const QString& stufe, const QList<int>& schnu,
                                  const QList<Summen>& zellen, QList<Werte>& geladen);

// The stored totals of a pupil under stufe; NichtsGefunden (zeros) without a
// row, Fehler when the select failed.
Ergebnis gespeichert(Database& db, int schNummer, const QString& stufe, Werte& werte);

// The select of a pupil's rows under a stage code, shared by the imports.
QString selectZeile();
// Writes the four values into the pupil's first row under stufe, or inserts
// one, within the transaction; false when a statement failed.
bool schreibe(Transaction& t, int schNummer, const QString& stufe, const std::array<int, 4>& werte);
} // namespace Fehlzeiten

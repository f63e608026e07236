#pragma once
#include "shared/Database.h"

#include <QString>

#include <array>

// Rows of table Kompetenzen: one per pupil, stage code and grid kind.
namespace KompetenzZeilen {
struct Zeile {
    bool gefunden = false;
    std::array<QString, 4> komp; // Komp1..Komp4 as stored (NULL reads "")
    QString zusatz;
};

// The pupil's row for the stage code and grid kind (the first one found).
// nullopt when the select fails (the caller reports it; no row is assumed).
std::optional<Zeile> lesen(Database& db, int schNummer, const QString& stufe, const QString& kompArt);

// Writes the row in one transaction: edits the first row of the key, inserts
// one only when the select found none. A failing select or write rolls back
// and shows "Datenbankfehler: ..."; false then.
bool speichern(Database& db, int schNummer, const QString& stufe, const QString& kompArt,
               const std::array<QString, 4>& komp, const QString& zusatz);
} // namespace KompetenzZeilen

#pragma once
#include "shared/Database.h"

#include <optional>

#include <QString>

#include <array>

// Rows of table Kompetenzen: one per pupil, stage code and grid kind.
namespace KompetenzZeilen {
struct Zeile {
    bool gefunden = false;
    std::array<QString, 4> komp; // Komp1..Komp4 as stored (NULL reads "")
    QString zusatz;
    bool operator==(const Zeile&) const = default;
};

// The pupil's row for the stage code and grid kind (the first one found).
// nullopt when the select fails (the caller reports it; no row is assumed).
std::optional<Zeile> lesen(Database& db, int schNummer, const QString& stufe, const QString& kompArt);

// Writes the row in one transaction: edits the first row of the key, inserts
// one only when the select found none. A failing select or write rolls back
// and shows "Datenbankfehler: ..."; false then. geladen (when given) is the
// row as the window loaded or last saved it: when the stored row differs from
// it and from the new one, the teacher is asked before it is overwritten
// (false when cancelled); after a save it holds the new row.
bool speichern(Database& db, int schNummer, const QString& stufe, const QString& kompArt,
               const std::array<QString, 4>& komp, const QString& zusatz, std::optional<Zeile>* geladen = nullptr);
} // namespace KompetenzZeilen

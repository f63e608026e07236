#pragma once
#include "competence/KompetenzRaster.h"

#include <QString>

namespace RasterDatei {
// The reading folder: "Kompetenzraster" in the program folder.
QString leseOrdner();

// Finds the grid file NAME: in the reading folder, then in the configured grid
// folder ("#PfadKomp"), then in a folder the user picks. "" when it is nowhere.
QString finde(const QString& name);

// Reads the grid file NAME into r (see KompetenzRasterLeser::lese). When the
// file cannot be found or read, says so and leaves r as it was; false then.
// An empty name (no grid chosen) reads nothing and says nothing.
bool KompetenzenLesen(const QString& name, KompetenzRaster& r);
} // namespace RasterDatei

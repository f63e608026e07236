#pragma once
#include <QString>

// The demo files of the repository's program folder (KALV_PROGRAM_DIR), as
// the tests take them into their temporary program folder.
//
//   ASSERT_TRUE(demoRasterEinrichten());                                    // shipped grids
//   ASSERT_TRUE(kopiereProgrammDateien("Resources", ProgramFolder::resourcesPath()));

// Copies the files of a folder of the program folder ("Kompetenzraster",
// "Resources") into ziel (made when missing); false, with a test failure,
// when one cannot be copied.
bool kopiereProgrammDateien(const QString& ordner, const QString& ziel);

// The shipped competence grids in the grid folder of the temporary program
// folder, which becomes DateiverwaltungUa::OrdnKompetenzen.
bool demoRasterEinrichten();

#pragma once
#include "shared/Ergebnis.h"
#include <QString>
#include <QStringList>

// The choice of competence grid files for the class's grade.
namespace MenueListboxPopup {
// Rebuilds DateiverwaltungUa::KompFiles from DateiverwaltungUa::OrdnKompetenzen
// for globalsModule::KlStufe; does nothing unless that folder exists
// (NichtsGefunden). Fehler naming the folder and why when it could not be
// listed: KompFiles then stays as it was.
Ergebnis HoleFiles();
// The grid files among the names (in the given order) that fit the grade:
// the overall grid "KompetenzenFueb.txt" first, then every "Komp..." name that
// contains the grade or has no digit before its last four characters.
QStringList waehleRaster(const QStringList& namen, int klStufe);
} // namespace MenueListboxPopup

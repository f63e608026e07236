#pragma once
#include "remarks/BemerkungenText.h"

#include <optional>

// A pupil's remark row in table ZBemerkung: one row per pupil and stage code.
namespace BemDaten {
// The pupil's row as a window loaded or last saved it; nullopt = none.
using Zeile = std::optional<BemText::Abschnitte>;

// The first row of the pupil for the stage code; nullopt when there is none
// (or the query fails).
Zeile lesen(int schNummer, const QString& stufe);
// The pupil's sections: the row for the stage code, else the legacy remark
// file in globalsModule::BemOrdner (only when that folder exists), its
// sections with uniform line ends and trimmed. nullopt when neither exists.
// zeile (when given) gets the stored row alone.
std::optional<BemText::Abschnitte> ladeSchueler(int schNummer, const QString& stufe, Zeile* zeile = nullptr);
// Writes the sections, trimmed, in one transaction: the pupil's first row for
// the stage code is edited, or one is inserted. When that row no longer
// equals geladen (another program or window saved it since) the teacher is
// asked before it is overwritten. True when written (geladen then holds the
// new row); false after the database error message (everything rolled back)
// or when the teacher cancelled.
bool speichern(int schNummer, const QString& stufe, const BemText::Abschnitte& a, Zeile& geladen);
} // namespace BemDaten

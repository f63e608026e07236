#pragma once
#include "remarks/BemerkungenText.h"

#include <optional>

// A pupil's remark row in table ZBemerkung: one row per pupil and stage code.
namespace BemDaten {
// The first row of the pupil for the stage code; nullopt when there is none
// (or the query fails).
std::optional<BemText::Abschnitte> lesen(int schNummer, const QString& stufe);
// The pupil's sections: the row for the stage code, else the legacy remark
// file in globalsModule::BemOrdner (only when that folder exists), its
// sections with uniform line ends and trimmed. nullopt when neither exists.
std::optional<BemText::Abschnitte> ladeSchueler(int schNummer, const QString& stufe);
// Writes the sections, trimmed, in one transaction: the pupil's first row for
// the stage code is edited, or one is inserted. False after the database
// error message (everything rolled back).
bool speichern(int schNummer, const QString& stufe, const BemText::Abschnitte& a);
} // namespace BemDaten

#pragma once
#include "remarks/BemerkungenText.h"
#include "shared/Ergebnis.h"

#include <QList>

#include <optional>

// A pupil's remark row in table ZBemerkung: one row per pupil and stage code.
namespace BemDaten {
// The pupil's row as a window loaded or last saved it; nullopt = none.
using Zeile = std::optional<BemText::Abschnitte>;

// What a read found. A failed read is no missing row: nothing of it may be
// shown for editing or saved over.
struct Gelesen {
    Ergebnis ergebnis; // Erledigt, NichtsGefunden (no row), Fehler ("Datenbankfehler: ...")
    Zeile zeile;       // the row when Erledigt
};
// The first row of the pupil for the stage code.
Gelesen lesen(int schNummer, const QString& stufe);

struct Geladen {
    // Erledigt (abschnitte set), NichtsGefunden, Fehler (the row, or the
    // legacy file standing in for it, could not be read)
    Ergebnis ergebnis;
    std::optional<BemText::Abschnitte> abschnitte;
    Zeile zeile;   // the stored row alone
    QString datei; // the legacy file that could not be read; "" otherwise
    // NichtsGefunden: the legacy files passed over because several pupils
    // could claim them (globalsModule::LeseBemerkungen), named; "" otherwise.
    QString hinweis;
};
// The pupil's sections: the row for the stage code, else the legacy remark
// file in globalsModule::BemOrdner (only when that folder exists), its
// sections with uniform line ends and trimmed. NichtsGefunden when neither
// exists; Fehler when the row could not be read (the file is not looked at)
// or when the file exists but cannot be read: a save would write a row that
// hides it for good. Says nothing about a read error: the caller does.
Geladen ladeSchueler(int schNummer, const QString& stufe);
// The sections (0..2) that hold text in gespeichert and none in neu: what a
// save of neu would empty.
QList<int> geleert(const BemText::Abschnitte& neu, const std::optional<BemText::Abschnitte>& gespeichert);

// Writes the sections, trimmed, in one transaction: the pupil's first row for
// the stage code is edited, or one is inserted. When that row no longer
// equals geladen (another program or window saved it since) the teacher is
// asked before it is overwritten. True when written (geladen then holds the
// new row); false after the database error message (everything rolled back)
// or when the teacher cancelled.
bool speichern(int schNummer, const QString& stufe, const BemText::Abschnitte& a, Zeile& geladen);
} // namespace BemDaten

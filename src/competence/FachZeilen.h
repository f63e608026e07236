#pragma once
#include "shared/Database.h"
#include "shared/Ergebnis.h"
#include "shared/Fremdaenderung.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The course teachers' assessments per subject: table KompetenzenFach, one row
// per pupil, stage code, grid kind and subject with the four competence
// strings. The table has no key of its own; every writer selects the whole
// key and edits the first row found, so a key keeps one row.
struct FachSchluessel {
    int schNummer = 0;
    QString stufe;
    QString kompArt;
    QString fach;
    bool operator==(const FachSchluessel&) const = default;
};

namespace FachZeilen {
// Subject code of an entry of the subject list: without leading and trailing
// blanks (" Eng" is "Eng").
QString fachCode(const QString& eintrag);
// The subject list as typed, split at every ","; entries keep their blanks, an
// empty entry between two commas counts. A text of blanks only holds none.
QStringList faecher(const QString& liste);

// Komp1..Komp4 of the key's first row as stored (NULL reads ""): Erledigt;
// NichtsGefunden without a row (komp emptied); Fehler when the select fails.
Ergebnis lesen(Database& db, const FachSchluessel& k, std::array<QString, 4>& komp);

// Inside a transaction: edits Komp1..Komp4 of the key's first row or inserts a
// row with all eight columns. False when a statement failed (t has reported it).
bool schreibe(Transaction& t, const FachSchluessel& k, const std::array<QString, 4>& komp);
// The same as one transaction of its own; Fehler ("Datenbankfehler: ...",
// rolled back) for the caller to show. geladen holds Komp1..Komp4 as loaded
// or last saved (no row: empty; nullopt: the key was never loaded, nothing to
// compare): when the stored ones differ from them and from komp, the teacher
// is asked before they are overwritten. After a save geladen holds komp.
using Komp = std::array<QString, 4>;
Fremdaenderung::Ausgang speichern(Database& db, const FachSchluessel& k, const std::array<QString, 4>& komp,
                                  std::optional<Komp>& geladen);
} // namespace FachZeilen

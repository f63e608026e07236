#pragma once
#include "shared/Ergebnis.h"

#include <QString>

#include <optional>

// The class's row of table Klassen: the first row the table returns.
namespace KlassenDaten {
struct Klasse {
    qint64 rowid = 0;
    QString kurz, lang, tutor1, tutor2, jahrgang;
};

// The first row: Erledigt; NichtsGefunden when the table has none; Fehler
// ("Datenbankfehler: ...") when it cannot be read.
Ergebnis lade(Klasse& k);
// Writes the four fields as typed and Jahrgang = jahrgang into the first row,
// in one transaction. No row: NichtsGefunden, nothing is written.
Ergebnis speichere(const QString& kurz, const QString& lang, const QString& tutor1, const QString& tutor2,
                   const QString& jahrgang);
} // namespace KlassenDaten

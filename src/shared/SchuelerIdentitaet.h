#pragma once
#include "shared/Ergebnis.h"

#include <QString>

class Database;

// Who a pupil is: the one rule every list, import, update and rename uses to
// tell two pupils apart by their stored names.
namespace SchuelerIdentitaet {
// Whether two stored names (surname, first name) are one pupil's as the
// lists tell pupils apart: their sort keys are equal in German order, letter
// case, blanks at the ends or doubled, and composed or decomposed umlauts
// aside.
bool gleicherName(const QString& name1, const QString& vorname1, const QString& name2, const QString& vorname2);
// The key behind gleicherName: two names are one pupil's when their keys are
// equal (for looking many names up at once).
QString schluessel(const QString& name, const QString& vorname);

// A pupil is his number and his name together: a window keeps both as it
// loaded them, and writes only while the number still names that pupil.
struct Schueler {
    int nummer = 0;
    QString name, vorname;
    // "Albers, Jonas"
    QString text() const { return name + QStringLiteral(", ") + vorname; }
};

// The pupil stored under the number (his first row): Erledigt; NichtsGefunden
// without a row (s keeps the number, no name); Fehler ("Datenbankfehler: ...")
// when it cannot be read.
Ergebnis lies(Database& db, int nummer, Schueler& s);

// Before a window writes what it loaded for a pupil: Erledigt while his
// number still names him (gleicherName); else Fehler whose grund is the whole
// message: whose the input is, who has the number now (or that nobody has),
// and that nothing was saved. A failed read is a Fehler too.
Ergebnis nochDerselbe(Database& db, const Schueler& geladen);

// The hint that comes with every refusal of a second pupil of one name.
QString namensHinweis();
} // namespace SchuelerIdentitaet

#pragma once
#include "shared/Ergebnis.h"
#include "shared/SchuelerIdentitaet.h"

#include <QList>
#include <QSet>
#include <QString>

class Database;

// Windows that save many pupils at once (absences, ratings) keep each row's
// pupil as they loaded him, and save a row only while its number still
// names that child (SchuelerIdentitaet::nochDerselbe), as the one-pupil
// windows do: another program may have renumbered the class meanwhile.
namespace Zeilenschueler {
// The pupils stored under the numbers now, one per number (a number without
// a pupil keeps no name). Fehler ("Datenbankfehler: ...") when one cannot be
// read.
Ergebnis lade(Database& db, const QList<int>& nummern, QList<SchuelerIdentitaet::Schueler>& schueler);

// The rows whose number names another child now, or nobody: their indices
// in fremd, and in meldung the message that names each row's pupil, who has
// his number now, and that nothing was saved for him while the others' input
// was ("" without such rows). Fehler when the pupils cannot be read: nothing
// may be saved then.
Ergebnis pruefe(Database& db, const QList<SchuelerIdentitaet::Schueler>& zeilen, QSet<int>& fremd, QString& meldung);
} // namespace Zeilenschueler

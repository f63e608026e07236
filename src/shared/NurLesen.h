#pragma once
#include "shared/Ergebnis.h"

#include <QString>

// A class open read-only writes none of its files: not its database, and no
// notes file, remark block library, remark export or pupil picture either.
// The class is read-only when its database is: another run holds it (the
// login's "Nur zum Lesen öffnen"), or the file or its folder is
// write-protected, or the login found it damaged. Every writer of a class
// file asks here first, so that such a run says so in one message and writes
// nothing.
//
//   if (NurLesen::verweigert())   // said so
//       return;
//   const Ergebnis r = NurLesen::pruefen(); // for writers that return an Ergebnis
namespace NurLesen {
enum class Grund {
    Keiner,        // open for writing (or not known: a read-only open elsewhere)
    AndererLauf,   // another run holds the class
    Schreibschutz, // the database file or its folder is write-protected
    Beschaedigt,   // the login found the database damaged
};

// Set by the login when it opens the class read-only; reset with the module state.
void setzen(Grund grund);
Grund grund();

// The class database is open read-only.
bool aktiv();
// The one message: "Die Klasse ist „Nur zum Lesen“ geöffnet: Es wird nichts gespeichert."
QString meldung();
// Why it is read-only, in a sentence or two.
QString erklaerung();
// The reason every refused write into the class database gives for this cause
// (Database::schreibenSperren), so that a save names the true one.
QString schreibsperre(Grund grund);
// Fehler with meldung() and erklaerung() when the class is read-only, else Erledigt.
Ergebnis pruefen();
// Shows the message when the class is read-only; true then (write nothing).
bool verweigert();
} // namespace NurLesen

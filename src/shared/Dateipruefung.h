#pragma once
#include "shared/Ergebnis.h"

#include <QByteArray>
#include <QString>

// The whole-file check of the open class database ("PRAGMA quick_check") and
// what follows from damage, wherever it is met. The login checks a file whose
// fingerprint does not match; otherwise the check runs once the start window
// shows, on a connection of its own in a thread of its own, so that the login
// of a large year group stays as quick as that of a small class. Damage found
// by it, or answered by SQLite to any statement of the run, marks the file:
// read-only for the rest of the run, its fingerprint dropped, its backup
// copy named as damaged, the teacher told once.
namespace Dateipruefung {
// What the login did with the file now open in SekIDB: checked it whole
// (sound), left the check out for its matching fingerprint, or found it
// damaged (then it told the teacher itself). From here on every damage SQLite
// reports on SekIDB marks the file.
enum class Anmeldung { Geprueft, Abdruck, NichtGeprueft, Beschaedigt };
void anmeldung(Anmeldung wie);
// Starts the background check when the login did not check the file whole.
void starten();
// Whether a check runs now (its result not yet taken).
bool laeuft();
// Waits for a running check and takes its result; shows a message still
// due. The quit path calls it before the backup copy.
void abwarten();
// Whether the file open now may get its fingerprint when it is closed: its
// whole check passed in this run, or its fingerprint matched at the login and
// nothing but this run wrote into it since; and the whole-file check passes
// now, after the run's last write. Never when damaged: damage this check
// finds marks the file and is told at once.
bool abdruckErlaubt();
// Marks the open file as damaged (once per run); grund says what was found.
// The message comes through the event loop, or at abwarten().
void beschaedigt(const QString& grund);
// The explanation of the damage message: what was found, then what follows.
// abJetzt: the file was open for writing until now.
QString erklaerung(const QString& grund, bool abJetzt);
// The check itself, on a connection of its own that only reads: Erledigt when
// sound, Fehler with what was found, NichtsGefunden when nothing could be
// checked (another program's lock, a file gone).
Ergebnis pruefe(const QString& pfad, const QByteArray& key);
// Forgets everything of the last run (waits for a running check first).
void zuruecksetzen();
} // namespace Dateipruefung

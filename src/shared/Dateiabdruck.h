#pragma once
#include "shared/Ergebnis.h"

#include <QString>

class Dateiort;

// The fingerprint of a class database file as this program left it at its
// last clean close: size, modification time and a digest of the first pages
// (SQLite changes the first page at every write). Kept in the settings
// folder, so that a file nobody touched since is not read whole at the login
// (the integrity check, the start-up repairs' search); a file copied in,
// restored, changed by another program or never closed cleanly here does not
// match and is checked and searched at the login. Damage that leaves size,
// time and first pages as they were still matches: the whole-file check then
// runs in the background of the run (Dateipruefung), and a file found
// damaged loses its fingerprint at once.
namespace Dateiabdruck {
// Whether the file is byte for byte as this program closed it last.
bool unveraendert(const QString& dbPfad);
// Whether it is, and nothing in it needed a start-up repair when it was closed.
bool ohneReparaturen(const QString& dbPfad);
// Whether the file about to be closed needs no start-up repair; kept for the
// next merken (false until said).
void setzeOhneReparaturen(bool ja);
// Stores the file's fingerprint; only after a clean close of a file that was
// open for writing and proved sound. Fehler (the caller says it) when the
// fingerprints cannot be written (a link in their file's place, a full
// disk): the next login then checks the whole file.
Ergebnis merken(const QString& dbPfad);
// The same of the file the run had open (ort), under dbPfad's name: its size
// and time from the file itself, never from another one that stands at the
// name by now (then nothing is stored: NichtsGefunden).
Ergebnis merken(const QString& dbPfad, const Dateiort& ort);
// Drops the file's fingerprint: its next login checks it whole. Fehler when
// the fingerprints cannot be written: the one of the file stays.
Ergebnis vergessen(const QString& dbPfad);
// Where the fingerprints are kept.
QString ablage();
} // namespace Dateiabdruck

#pragma once
#include "shared/Database.h"
#include "shared/Ergebnis.h"

#include <QList>
#include <QString>

#include <functional>

// Saves that rewrite values a window loaded earlier (remarks, ratings,
// absences, pupils, marks) look inside their transaction whether another
// program on the same class database, or another window, changed them since:
// writing then would drop that change unseen. Each save compares only the
// values it rewrites, with the ones it loaded, so that a save of another
// pupil's row, or of columns this save leaves alone, asks nothing.
namespace Fremdaenderung {
// The stored value differs from the loaded one and from the one about to be
// written: writing would overwrite somebody else's change.
template <class T> bool ueberschreibt(const T& geladen, const T& jetzt, const T& neu)
{
    return jetzt != geladen && jetzt != neu;
}

// One try of a save inside its transaction. It writes and returns no pupil;
// or, when values it rewrites were changed since loading, it returns the
// pupils whose values changed (what it wrote is then rolled back) and takes
// the stored values as the ones the next try compares with. The owner's
// loaded values move on only with a save: after "Abbrechen" the next save
// asks again.
using Versuch = std::function<QList<int>(Transaction&)>;

struct Ausgang {
    Ergebnis ergebnis;        // Erledigt, or Fehler ("Datenbankfehler: ...", rolled back)
    bool abgebrochen = false; // the teacher kept the other version: nothing written
    bool gespeichert() const { return !abgebrochen && ergebnis.erledigt(); }
};

// Runs tries, each one transaction (Still), until one writes. After changed
// values the try is rolled back, so that no other program waits for the file
// while the question is open, and the teacher is asked: "Überschreiben" tries
// again, "Abbrechen" (or closing the question) ends with nothing written.
// was names the values: "Die Bemerkungen".
Ausgang speichere(Database& db, const QString& was, const Versuch& versuch);

// The question: "<was> von <pupils> wurden geändert, ..."; true on "Überschreiben".
bool ueberschreiben(const QString& was, const QList<int>& schueler);
} // namespace Fremdaenderung

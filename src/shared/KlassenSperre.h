#pragma once
#include <QDateTime>
#include <QString>

// The lock file beside the class database while a run has it open for
// writing ("7a.rbd in Benutzung.lock" beside "7a.rbd"): a second run, here or
// on another computer, learns who works in the class before both overwrite
// each other's input. A lock left by a crashed run on this computer is taken
// over; one of another computer stays until it is deleted, since nobody can
// tell from here whether that run still works.
namespace KlassenSperre {
// Who holds a lock, as far as the lock file tells.
struct Inhaber {
    QString benutzer; // the lock file's owner
    QString rechner;
    QString programm;
    qint64 prozess = 0;
    QDateTime seit; // the lock file's time
};

enum class Art {
    Gesperrt,   // this run holds the lock now
    Belegt,     // another run holds it: see inhaber
    Unmoeglich, // no lock can be made (a write-protected folder): the login goes on without
};

struct Versuch {
    Art art = Art::Unmoeglich;
    Inhaber inhaber;
};

// The lock file of a class database file; the name of a long database file
// is cut (with a mark of its whole name), so that the lock can always be made.
QString dateiFuer(const QString& dbPfad);
// Takes the lock of the class database file; a lock this run holds on another
// file is released first, one on the same file is kept.
Versuch sperren(const QString& dbPfad);
// Releases the lock this run holds (nothing when none).
void freigeben();
// The class database file whose lock this run holds; "" when none.
QString gesperrt();

// The login's question about a lock another run holds: "Nur lesen" opens the
// class read-only (true), "Beenden" (or closing the question) ends the login.
bool nurLesenOeffnen(const QString& dbPfad, const Inhaber& inhaber);
} // namespace KlassenSperre

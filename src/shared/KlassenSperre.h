#pragma once
#include <QDateTime>
#include <QString>

// The lock file beside the class database while a run has it open for
// writing ("7a.rbd in Benutzung.lock" beside "7a.rbd"): a second run, here or
// on another computer, learns who works in the class before both overwrite
// each other's input. A lock left by a crashed run on this computer is taken
// over; one of another computer stays until it is deleted, since nobody can
// tell from here whether that run still works.
//
// The file is written and read as earlier versions of the program write and
// read it (their runs may still be working): its first lines name the
// process, the program and the computer, and a live run holds it with flock.
// It is read without waiting and without following a link, so that whatever
// else stands in its place (a pipe, a device, a link to one) can neither hold
// the login nor feed it for ever.
namespace KlassenSperre {
// Who holds a lock, as far as the lock file tells.
struct Inhaber {
    QString benutzer; // the lock file's owner
    QString rechner;
    QString programm;
    qint64 prozess = 0;
    QDateTime seit; // the lock file's time
};

// A lock file's lines as they are written: process, program, computer, and
// the marks of the computer and of its last start ("" where a line is missing).
struct Eintrag {
    qint64 prozess = 0; // 0: no process number that a process could have
    QString programm;
    QString rechner;
    QByteArray maschine;
    QByteArray start;
};
// The lines of a lock file's bytes (its first few KiB are read).
Eintrag eintragAus(const QByteArray& bytes);

enum class Art {
    Gesperrt,   // this run holds the lock now
    Belegt,     // another run holds it: see inhaber
    Unmoeglich, // no lock can be made (a write-protected folder): the login goes on without
    KeineDatei, // something else than a lock file stands in its place: see grund
};

struct Versuch {
    Art art = Art::Unmoeglich;
    Inhaber inhaber{};
    QString grund{}; // KeineDatei: what stands in the lock file's place, named
};

// The lock file of a class database file. Every name of one file gives the
// same lock file: it is named after the file's canonical path (links and ".."
// resolved), and of several hard links in one folder after the first name.
// The usual file keeps the name earlier versions gave its lock. The name of a
// long database file is cut (with a mark of its whole name), so that the lock
// can always be made.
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
// The login's message when something else stands in the lock file's place:
// the class does not open until it is gone.
void keineSperrdateiMelden(const QString& dbPfad, const Versuch& versuch);
} // namespace KlassenSperre

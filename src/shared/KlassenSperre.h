#pragma once
#include <QDateTime>
#include <QString>

// The lock of a class database file while a run has it open for writing: a
// second run, here or on another computer, learns who works in the class
// before both overwrite each other's input.
//
// The lock is held on the file itself, with flock on a descriptor of it kept
// open for the whole session, so that every name of the file (links, hard
// links in any folder, names made or removed meanwhile) meets the one lock,
// and it ends with the process that holds it: a lock nobody holds is no lock,
// whatever is left beside the file. The descriptor is closed only after
// SQLite has closed the file, since closing any descriptor of a file drops
// the locks SQLite holds on it.
//
// The lock file beside it ("7a.rbd in Benutzung.lock" beside "7a.rbd") tells
// who holds the lock. It is written and read as earlier versions of the
// program write and read it (their runs may still be working): its first
// lines name the process, the program and the computer, and a live run holds
// it with flock. It is read without waiting, without following a link and no
// more than its first few KiB, so that whatever else stands in its place (a
// pipe, a device, a link to one, a huge file) can neither hold the login nor
// feed it for ever.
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
// The lines of a lock file's bytes (its first few KiB are read). A process
// number no process can have (beyond pid_t, not a whole number) is none.
Eintrag eintragAus(const QByteArray& bytes);

enum class Art {
    Gesperrt,   // this run holds the lock now
    Belegt,     // another run holds it: see inhaber
    Unmoeglich, // no lock can be made (the file cannot be opened; where its file system locks nothing,
                // no lock file either): the login goes on without
    KeineDatei, // something else than a lock file stands in its place: see grund
};

struct Versuch {
    Art art = Art::Unmoeglich;
    Inhaber inhaber{};
    QString grund{}; // KeineDatei: what stands in the lock file's place, named
};

// The lock file of a class database file. The name is made from the file's
// canonical path (links and ".." resolved), and of several hard links in one
// folder from the first name, so that the usual file keeps the name earlier
// versions gave its lock. The name of a long database file is cut (with a
// mark of its whole name), so that the lock file can always be made.
QString dateiFuer(const QString& dbPfad);
// Takes the lock of the class database file (call it before SQLite opens the
// file); a lock this run holds on another file is released first, one on the
// same file is kept. Belegt when a live run holds the file, with what its
// lock file says; a lock file left by an ended run is taken over.
Versuch sperren(const QString& dbPfad);
// Releases the lock while the class database stays open (read-only): the
// file's descriptor stays open until freigeben().
void loslassen();
// Releases the lock and closes the file's descriptor; only after the class
// database was closed (nothing when no lock is held).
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

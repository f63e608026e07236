#pragma once
#include "shared/Ergebnis.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

// How the program makes files and gives them their names: every file it
// writes is made new under a name nobody can guess, never through a link
// (a link planted at a name in a folder the teacher shares would make it
// overwrite any file of the teacher's), and takes its name by a rename that
// replaces nothing it must not. A file written is no more readable than the
// class database file: a new one gets its rights, a replaced one keeps its
// own as far as they are no wider. Once a file has its name, its folder is
// synced too, so that the name outlasts a power cut.
namespace Dateianlage {
// Hands over the bytes of a file in pieces, so that a large file is never
// held whole; false after a failed write, at which the caller stops.
using Schreiber = std::function<bool(const char* daten, qint64 laenge)>;
// Writes the file's bytes through the Schreiber it is given and returns
// Erledigt, or a Fehler of its own, which is returned as it stands.
using Fueller = std::function<Ergebnis(const Schreiber&)>;

// Writes a whole file, replacing it only when every byte reached the disk: on
// any failure (a full disk, no rights) the old file stays byte for byte and
// grund() is the German message, e.g. 'Die Datei "Kalv7a.pref" konnte nicht
// geschrieben werden: Auf dem Datenträger ist kein Platz mehr frei. ...'.
// A path the system cannot say anything about (DateiverwaltungUa::vorhanden)
// is not written at all, nor the class file or a file kept with it
// (keineKlassendatei), nor one where a link stands (its target stays as it
// is), nor a write-protected file. The new file is made new beside the old
// one by neueDatei (".kalv-", random digits, ".tmp"), held with flock while
// it is written, and renamed over it; such files that a run killed before its
// rename left in the folder are removed first. groesse: the bytes to come,
// for the message about a full disk.
Ergebnis schreiben(const QString& path, qint64 groesse, const Fueller& fuellen);
// A new file at path, which nothing may replace: the bytes go into a file
// made new by neueDatei (vorne, random digits, ".tmp") in path's folder,
// held with flock while it is written, and it takes the name path only when
// every byte reached the disk and pruefen, given its path, returns Erledigt;
// a Fehler of pruefen (or of fuellen) is returned as it stands. Whatever
// stands at path by then (a link too) stays as it is, named in the Fehler.
// No temporary file is left after a failure.
Ergebnis neuSchreiben(const QString& path, const QByteArray& vorne, qint64 groesse, const Fueller& fuellen,
                      const std::function<Ergebnis(const QString& temp)>& pruefen);
// Makes a file new in the folder ordner (path bytes) under a name nobody can
// guess: vorne, 16 random hex digits, hinten. Only this call makes it: never a
// file that stood there, never through a link (O_CREAT|O_EXCL|O_NOFOLLOW).
// The descriptor, open for writing and closed on exec (pfad its path), or -1
// with errno.
int neueDatei(const QByteArray& ordner, const QByteArray& vorne, const QByteArray& hinten, mode_t modus,
              QByteArray& pfad);
// Removes from the folder ordner (path bytes) what a killed run left of the
// files neueDatei made there: regular files named vorne, 16 hex digits,
// hinten (with beiwerk also the files SQLite puts beside such a file,
// "-wal", "-shm", "-journal", once the file itself is gone). Never a link,
// never another name, never a file a run still holds with flock.
void halbfertigeEntfernen(const QByteArray& ordner, const QByteArray& vorne, const QByteArray& hinten,
                          bool beiwerk = false);

// Whether path names a file the program never writes over nor reads as a
// document: the open class database file, the files SQLite keeps beside it
// ("-journal", "-wal", "-shm"), its lock file, or a backup in
// "Sicherungskopien" beside it. A file that is there is told by its device
// and inode (a hard link or a symbolic link to one of them under any name
// too), a name not there yet by its folder and name. Only looks: opens
// nothing (closing any descriptor of the class file drops SQLite's locks).
// Erledigt when path is none of them (or no class is open); else Fehler with
// the German message, which names the file: 'Die Datei "7a.rbd" wird nicht
// geschrieben: Sie ist die geöffnete Klassen-Datenbank "7a.rbd". ...'
// (lesen: "wird nicht geladen"). schreiben() asks it first.
Ergebnis keineKlassendatei(const QString& path, bool lesen = false);
// What schreiben() refuses of a name, asked before a chooser or the print
// dialog takes it: one of the class's own files (keineKlassendatei), or a
// link at the name (a dangling one too). Only looks, opens nothing.
Ergebnis ausgabeziel(const QString& path);

// Makes a folder and the folders above it that are missing, each inside the
// one before by its descriptor: a link in a new folder's place is never
// followed (named in the Fehler). A new folder is no wider than a new file
// (rechteNeuerDateien) with the right to enter it: 0700 beside a 0600 class
// file; a umask narrows it, but never takes its owner's rights. Fehler names the folder and the cause by the same
// rule as a failed write (a full disk, a write-protected disk, no rights,
// else the system's reason).
Ergebnis ordnerAnlegen(const QString& path);

// The rights of a new file that holds pupils' data: those of the class
// database file (the one the class database has open, whatever stands at its
// name by now; else the one the settings name), read and
// write at most, less what the process's umask withholds, and always read and
// write for its owner; without a class file none (nullopt: the umask decides,
// as for any new file). A class shared with a group stays shared, a private
// one private, and a teacher's strict umask holds.
std::optional<mode_t> rechteNeuerDateien();
// The same from a class file's stat.
mode_t rechteWie(const struct stat& klassendatei);

enum class Umbenennung {
    Umbenannt,
    Fehlt,  // nothing by the old name (or no such folder)
    Belegt, // something stands at the new name: nothing was renamed
    Fehler, // fehler says why
};
// Renames von to nach unless something stands at nach already (a file, a
// link, a folder): the system refuses that itself (RENAME_NOREPLACE); a file
// system that cannot refuse (a network share answers EINVAL) is asked first.
// fehler gets errno of a failure (0 otherwise).
Umbenennung umbenennen(const QString& von, const QString& nach, int& fehler);

// For tests: the system calls a school computer answers otherwise than this
// one (a network share without RENAME_NOREPLACE or hard links, a user without
// the superuser's rights), and a name that is known beforehand. nullptr puts the system's own back.
struct Systemaufrufe {
    int (*renameat2)(int altOrdner, const char* alt, int neuOrdner, const char* neu, unsigned int flags) = nullptr;
    int (*linkat)(int altOrdner, const char* alt, int neuOrdner, const char* neu, int flags) = nullptr;
    int (*access)(const char* pfad, int modus) = nullptr;
    // The random number of a new file's name (neueDatei).
    quint64 (*zufall)() = nullptr;
};
void setSystemaufrufe(const Systemaufrufe& aufrufe);
// The sync a write calls before the file takes its name (fdatasync), and the
// one of a folder once a file took its name there or a folder was made in it
// (fsync); tests put in one that fails, as a network share may report a full
// disk only there, or one that counts. nullptr puts the system's back.
void setSync(int (*sync)(int fd));
} // namespace Dateianlage

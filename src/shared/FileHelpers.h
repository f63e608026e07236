#pragma once
#include "shared/Ergebnis.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

// A file on disk found by one of the spellings of its name. Names written by
// other programs may be Windows Latin 1 or MacRoman bytes, which a QString path
// cannot always carry, so the path is kept as the bytes the system uses.
struct DateiFund {
    QByteArray nativ; // empty = none

    bool isNull() const { return nativ.isEmpty(); }
    // Whether anything stands at the path, as DateiverwaltungUa::vorhanden
    // tells it: NichtsGefunden only when the system says nothing does (also
    // for a null find), Fehler naming the path when it cannot say.
    Ergebnis vorhanden() const;
    // Display form of the path (bytes that are no UTF-8 cannot be shown exactly).
    QString pfad() const;
    // The file's bytes (at most hoechstens when it is not negative), read by
    // DateiverwaltungUa::leseDatei: NichtsGefunden without a file, Fehler
    // naming it and why, also for anything but a regular file in its place.
    Ergebnis lesen(QByteArray& bytes, qint64 hoechstens = -1) const;
};

// Files, folders and pictures.
namespace DateiverwaltungUa {
// Whether anything stands at a path (links followed). Only the system's "no
// such file", a part of the path that is no folder, or a name the disk cannot
// hold tell that nothing does: NichtsGefunden. Erledigt when something stands
// there, whatever it is. Fehler naming anzeige and why when the system cannot
// say (a damaged disk, a folder on the way without rights, links in a loop
// ...): such a file is no missing one, whatever it holds was never read, and
// nothing may be written in its place. errNr, when given, gets errno of the
// failed look (0 otherwise).
Ergebnis vorhanden(const QByteArray& nativ, const QString& anzeige, int* errNr = nullptr);
// The same for a path given as text, named as it stands.
Ergebnis vorhanden(const QString& pfad);
// Only what vorhanden finds missing: true when the system says nothing stands
// at the path; false when something does or when it cannot say.
bool fehlt(const QString& pfad);
// The stat vorhanden looks with; tests put in one that fails with the errno
// a damaged disk or missing rights give (which the superuser never meets).
// nullptr puts stat back.
void setStat(int (*look)(const char* pfad, struct stat* st));

// The one way a file that may come from outside is opened for reading: every
// reader of such a file (an import, a course teacher's file, a grid, a block
// library, a picture, a file the teacher chooses) opens it here. It opens
// without waiting, then asks the opened file what it is: only a regular file
// is read; a pipe (which would wait for a writer for ever), a device, a socket
// or a folder in its place is refused and named, as an unreadable file is.
// nativ is the path's bytes, anzeige how the message names the file. fd
// becomes the open descriptor (blocking, closed on exec) on Erledigt, which
// the caller closes, and groesse, when given, the file's size; NichtsGefunden
// when there is no such file; Fehler with the German message otherwise.
Ergebnis oeffneZumLesen(const QByteArray& nativ, const QString& anzeige, int& fd, qint64* groesse = nullptr);
// The message for what stands in a file's place when it is none that can be
// read: "Die Datei "anzeige" ist keine Datei, die gelesen werden kann. An
// ihrer Stelle steht eine Pipe." (a folder, a link, a pipe, a socket, a
// device; art is the st_mode of stat or lstat).
QString keineDatei(const QString& anzeige, mode_t art);
// The whole file opened so (at most hoechstens bytes when that is not
// negative); bytes stay as they were unless Erledigt.
Ergebnis leseDatei(const QByteArray& nativ, const QString& anzeige, QByteArray& bytes, qint64 hoechstens = -1);

// Depth-first search below folder for a sub-folder called name (case ignored,
// the folder's name read as UTF-8, MacRoman or Windows Latin 1 and compared in
// NFC, so a name a Mac wrote decomposed is found). On a match
// name becomes its absolute path (nativ, when given, its bytes) and found true;
// otherwise both stay. Escape stops the search. unlesbar, when given, gets
// the path of each folder on the way that could not be listed: not found
// then says nothing about the folder sought.
void RecurseFolder(const QString& folder, QString& name, bool& found, QByteArray* nativ = nullptr,
                   QStringList* unlesbar = nullptr);
// One walk through every folder below folder for several names, compared as
// RecurseFolder compares them.
struct Ordnerfunde {
    // Per name the bytes of the path of every folder so named, in the walk's
    // order (the first is what RecurseFolder finds); empty where there is none.
    QList<QList<QByteArray>> funde;
    // "Der Ordner "…" kann nicht gelesen werden: …" for each folder on the
    // way that could not be listed: what lies in it was not looked at.
    QStringList unlesbar;
    bool abgebrochen = false; // Escape stopped the walk: funde need not be all there are

    // The one rule of every search that decides what is imported: the folder
    // taken for names[i] is the only one of that name. Of two or more (last
    // year's folder beside this year's) only the teacher knows which holds
    // what is wanted, so none is taken and mehrfach names them. Empty when
    // there is no such folder or more than one.
    QByteArray einziger(qsizetype i) const;
    // Every folder found for names[i] as "\"path\"", joined by ", ", when
    // there is more than one; "" otherwise.
    QString mehrfach(qsizetype i) const;
};
Ordnerfunde RecurseFolders(const QString& folder, const QStringList& names);
// The paragraph of a closing message that names what was passed over for
// folders found more than once: wessen says whose folders they are
// ("Klassen", "Kurse"), each line of zeilen names one ("7a: \"…\", \"…\"").
// "" without lines.
QString mehrfachGefunden(const QString& wessen, const QStringList& zeilen);
// The file name in folder spelled in UTF-8 (composed, then decomposed as a Mac
// writes it), else Windows Latin 1, else MacRoman, else any entry whose name
// reads as name in NFC; the MacRoman spelling (whether it exists or not) when
// none is found; none without a folder.
DateiFund PruefeFile(const QString& folder, const QString& name);
// The same in a folder given by the bytes of its path (a folder found by
// RecurseFolder or a directory walk, whose name need not be text).
DateiFund PruefeFileNativ(const QByteArray& folder, const QString& name);

// The most bytes a file name may have on the disks a class lives on.
constexpr int kNameHoechstens = 255;
// name cut at its end so that its UTF-8 form holds at most bytes bytes, never
// inside a character; name itself when it fits.
QString gekuerzt(const QString& name, int bytes);

// A file name in the spellings PruefeFileNativ tries, worked out once for a
// look-up in many folders.
struct Suchname {
    explicit Suchname(const QString& name);
    QString nfc;                   // the name composed, as entries are compared
    std::array<QByteArray, 4> roh; // UTF-8 composed, decomposed, Windows Latin 1, MacRoman
};

// A folder's entries read once, for a run that looks up many names in it (an
// import looks for every pupil's file in each course folder): each look-up
// then costs no stat and no listing. Entries made after the listing are not
// seen.
class Ordnerinhalt {
public:
    Ordnerinhalt() = default;
    // Lists the folder given by the bytes of its path; nothing when it cannot be read.
    explicit Ordnerinhalt(const QByteArray& folder);
    // Fehler naming the folder and why when it could not be listed whole
    // (none missing counts as listed): then a name not found says nothing
    // about the file, which may well be there.
    const Ergebnis& gelesen() const { return m_gelesen; }
    // What PruefeFileNativ(folder, name) finds, from the listing; none when
    // there is no such file.
    DateiFund finde(const QString& name) const;
    DateiFund finde(const Suchname& name) const;
    // finde's last resort, for a caller that has looked for the spellings
    // itself: an entry whose name reads as the sought one; none otherwise.
    DateiFund nachLesart(const Suchname& name) const;
    // The entries' names, sorted.
    QList<QByteArray> namen() const;
    // The sub-folders (links to folders too), sorted, as name bytes.
    QList<QByteArray> unterordner() const;
    // The folder's path with a closing "/".
    const QByteArray& ordner() const { return m_ordner; }

private:
    QByteArray m_ordner;
    Ergebnis m_gelesen;
    QList<QPair<QByteArray, unsigned char>> m_eintraege; // sorted, with the entry type readdir gave
    // The names as a set, made at the first finde (a run over many folders
    // may keep one index of its own instead).
    const QSet<QByteArray>& namenMenge() const;
    mutable QSet<QByteArray> m_namen;
    mutable bool m_namenGelesen = false;
    // Each name read in the three encodings (NFC) -> the entries, made when a
    // look-up first needs it (most files are found by their spellings).
    const QHash<QString, QList<QByteArray>>& lesarten() const;
    mutable QHash<QString, QList<QByteArray>> m_lesarten;
    mutable bool m_lesartenGelesen = false;
};

// The folder reading of the walks and listings is ::readdir; tests put in one
// that gives no entry type (DT_UNKNOWN), as some network mounts do. nullptr
// puts ::readdir back.
using Verzeichnisleser = dirent* (*)(DIR* verzeichnis);
void setVerzeichnisleser(Verzeichnisleser leser);

// Line 1 of a file's bytes (decoded as TextCodec::decodeImport does); false
// when the bytes hold no line at all.
bool ersteZeile(const QByteArray& bytes, QString& zeile1);
// Line 1 of a found file (more than its first 64 KiB is never read):
// NichtsGefunden when there is no such file or it has no line, Fehler naming
// the file and why when it cannot be read (no rights, a folder in its place).
Ergebnis leseErsteZeile(const DateiFund& fund, QString& zeile1);

} // namespace DateiverwaltungUa

namespace globalsModule {
// A copy scaled to 96 pixels on its longer side; a null image stays null.
QImage GetThumbnail(const QImage& bild);
} // namespace globalsModule

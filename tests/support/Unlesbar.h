#pragma once
// Per-pupil files that exist but cannot be read, and the teacher's click on a
// list row, for tests of the readers and their windows.
//
//   ASSERT_TRUE(unlesbarMachen(pfad, Unlesbar::Verweis));
//   ... the reader finds the file and fails to read it ...
//   klickeZeile(w->SchuelerList(), zeileVon(w, nummer));   // chosen again
#include <QByteArray>
#include <QString>

#include <cerrno>

class QTreeWidget;

// How the file refuses reading. Tests run as root, so missing rights do not do.
enum class Unlesbar {
    Ordner,  // a folder by the file's name
    Verweis, // a link to a file whose read fails (the kernel's "/proc/self/mem")
    Pipe,    // a pipe by the file's name, without a writer (guard the read with a PipenWaechter)
    Geraet,  // a link to a device ("/dev/null", which reads as empty)
    // A link to itself: the system cannot say what stands there (every look
    // fails with "too many links"), as on a damaged disk.
    Schleife,
};
inline constexpr Unlesbar kUnlesbarArten[] = {Unlesbar::Ordner, Unlesbar::Verweis, Unlesbar::Pipe, Unlesbar::Geraet,
                                              Unlesbar::Schleife};
const char* name(Unlesbar art);
// Puts the unreadable item at path (its folder made when missing); false when
// that failed.
bool unlesbarMachen(const QString& path, Unlesbar art);
// Removes the item at path again, whatever it is.
void entfernen(const QString& path);

// Presses and releases the left mouse button on the row of the list, as a
// click of the teacher does; doppelklickeZeile twice, as a double-click.
void klickeZeile(QTreeWidget* list, int zeile);
void doppelklickeZeile(QTreeWidget* list, int zeile);
// The row whose first column holds the number; -1 when none.
int zeileMitNummer(QTreeWidget* list, int nummer);

// While it lives, the listing of each folder whose path ends in ende fails
// with fehler (through the folder-reading seam of DateiverwaltungUa), as on a
// damaged disk (EUCLEAN, EIO) or for a folder without rights (EACCES), also
// when the tests run as root. Other folders list as they are.
//
//   const UnlesbarerOrdner u("Vers 7a-1", EUCLEAN);
class UnlesbarerOrdner {
public:
    UnlesbarerOrdner(const QByteArray& ende, int fehler);
    ~UnlesbarerOrdner();
    UnlesbarerOrdner(const UnlesbarerOrdner&) = delete;
    UnlesbarerOrdner& operator=(const UnlesbarerOrdner&) = delete;
};
// The errors a listing meets that say nothing about what the folder holds.
inline constexpr int kListenfehler[] = {EUCLEAN, EIO, EACCES};

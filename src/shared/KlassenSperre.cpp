#include "shared/KlassenSperre.h"

#include "shared/Dateianlage.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KlassenSperre {
namespace {
// A lock file holds a few short lines: no more is ever read of one.
constexpr qsizetype kLesenHoechstens = 4096;

struct Gehalten {
    QString dbPfad;     // set while this run holds the lock
    QByteArray sperre;  // the lock file's path bytes ("" when none could be made)
    int fd = -1;        // the lock file, held with flock
    int klasse = -1;    // the class database file; held with flock while the lock is ours
    struct stat st {};  // what klasse is
    bool haelt = false; // the flock on klasse is ours
};

Gehalten& gehalten()
{
    static Gehalten g;
    return g;
}

int oeffne(const QByteArray& pfad, int flags, mode_t rechte = 0)
{
    int fd;
    do
        fd = ::open(pfad.constData(), flags | O_CLOEXEC | O_NOCTTY, rechte);
    while (fd < 0 && errno == EINTR);
    return fd;
}

void schliessen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool gleicheDatei(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The name of a running process's program ("" when it cannot be told), as
// the lock file's second line holds it.
QString programmVon(qint64 prozess)
{
    char ziel[4096];
    const QByteArray link = "/proc/" + QByteArray::number(prozess) + "/exe";
    const ssize_t n = ::readlink(link.constData(), ziel, sizeof ziel - 1);
    if (n <= 0)
        return {};
    QString pfad = QFile::decodeName(QByteArray(ziel, qsizetype(n)));
    // A program replaced while it runs (an update) still runs.
    if (pfad.endsWith(QLatin1String(" (deleted)")))
        pfad.chop(10);
    return QFileInfo(pfad).fileName();
}

QByteArray inhalt()
{
    const qint64 ich = ::getpid();
    return QByteArray::number(ich) + '\n' + programmVon(ich).toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// What stands in the lock file's place.
struct Vorgefunden {
    enum { Weg, Fremd, Datei } was = Weg;
    Inhaber inhaber{};
    QString grund{}; // Fremd: what stands there, named
    struct stat st {};
};

// Reads the lock file in the place without waiting and without following a
// link: anything but a regular file is named, never opened to be read, and
// no more than a lock file's few lines are read (whatever size it states).
Vorgefunden ansehen(const QByteArray& pfad)
{
    Vorgefunden v;
    const QString anzeige = QDir::toNativeSeparators(QFile::decodeName(pfad));
    struct stat st;
    if (::lstat(pfad.constData(), &st) != 0)
        return v; // gone meanwhile
    if (!S_ISREG(st.st_mode)) {
        v.was = Vorgefunden::Fremd;
        v.grund = DateiverwaltungUa::keineDatei(anzeige, st.st_mode);
        return v;
    }
    const QFileInfo fi(QFile::decodeName(pfad));
    v.inhaber.benutzer = fi.owner();
    v.inhaber.seit = fi.lastModified();
    v.was = Vorgefunden::Datei;
    v.st = st;
    // Swapped for something else since the look: the descriptor tells.
    const int fd = oeffne(pfad, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            v.was = Vorgefunden::Weg;
        else if (::lstat(pfad.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            v.was = Vorgefunden::Fremd;
            v.grund = DateiverwaltungUa::keineDatei(anzeige, st.st_mode);
        }
        return v; // one that cannot be read tells nobody
    }
    QByteArray bytes(kLesenHoechstens, '\0');
    qsizetype gelesen = 0;
    const bool regulaer = ::fstat(fd, &v.st) == 0 && S_ISREG(v.st.st_mode);
    while (regulaer && gelesen < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + gelesen, size_t(bytes.size() - gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        gelesen += qsizetype(n);
    }
    ::close(fd);
    if (!regulaer) {
        v.was = Vorgefunden::Fremd;
        v.grund = DateiverwaltungUa::keineDatei(anzeige, v.st.st_mode);
        return v;
    }
    bytes.truncate(gelesen);
    const Eintrag e = eintragAus(bytes);
    v.inhaber.prozess = e.prozess;
    v.inhaber.programm = e.programm;
    v.inhaber.rechner = e.rechner;
    return v;
}

// Removes a lock file nobody holds any more, whatever it says: only while
// no run holds it with flock (as earlier versions and other programs hold
// theirs), and only the file that was read. False when a live run holds it.
bool entfernen(const QByteArray& pfad, const struct stat& gelesen)
{
    const int fd = oeffne(pfad, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return true; // gone, or swapped: looked at again
    bool gehaltenVonAnderen = false;
    struct stat st, jetzt;
    if (::fstat(fd, &st) == 0 && gleicheDatei(st, gelesen)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            gehaltenVonAnderen = errno == EWOULDBLOCK;
        else if (::lstat(pfad.constData(), &jetzt) == 0 && gleicheDatei(jetzt, gelesen))
            ::unlink(pfad.constData());
    }
    ::close(fd);
    return !gehaltenVonAnderen;
}

// Writes this run into the new lock file and holds it.
bool eintragen(int fd)
{
    // Earlier versions remove no lock file held so (a failure changes nothing
    // here: the class file's lock is what counts).
    ::flock(fd, LOCK_EX | LOCK_NB);
    const QByteArray text = inhalt();
    qsizetype geschrieben = 0;
    while (geschrieben < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + geschrieben, size_t(text.size() - geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        geschrieben += qsizetype(n);
    }
    return true;
}

// Every name of a class database file in the folder its links and ".."
// resolve to, in byte order: the file's canonical path, and its hard links
// there (links in other folders cannot be found).
QStringList namenImOrdner(const QString& dbPfad)
{
    const QFileInfo fi(dbPfad);
    const QString kanonisch = fi.canonicalFilePath();
    if (kanonisch.isEmpty())
        return {fi.absoluteFilePath()};
    const QByteArray nativ = QFile::encodeName(kanonisch);
    struct stat st;
    if (::stat(nativ.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2)
        return {kanonisch};
    const qsizetype strich = nativ.lastIndexOf('/');
    const QByteArray ordner = nativ.left(qMax<qsizetype>(strich, 1));
    QList<QByteArray> namen{nativ.mid(strich + 1)};
    DIR* d = ::opendir(ordner.constData());
    if (!d)
        return {kanonisch};
    while (const dirent* e = ::readdir(d)) {
        struct stat eintrag;
        if (namen.first() != e->d_name && ::fstatat(::dirfd(d), e->d_name, &eintrag, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(eintrag.st_mode) && gleicheDatei(eintrag, st))
            namen << QByteArray(e->d_name);
    }
    ::closedir(d);
    std::sort(namen.begin(), namen.end(),
              [](const QByteArray& a, const QByteArray& b) { return std::strcmp(a.constData(), b.constData()) < 0; });
    QStringList pfade;
    for (const QByteArray& n : namen)
        pfade << QFile::decodeName(ordner + '/' + n);
    return pfade;
}

// The lock file of one name of a class database file.
QString sperrdateiVon(const QString& name)
{
    const QString zusatz = QStringLiteral(" in Benutzung.lock");
    const QFileInfo db(name);
    // Earlier versions take over a crashed run's lock through a second file,
    // its name with ".rmlock" behind: both must fit a file name.
    constexpr int hoechstens = DateiverwaltungUa::kNameHoechstens - 7;
    if ((db.fileName() + zusatz).toUtf8().size() <= hoechstens)
        return name + zusatz;
    // Cut, with a mark of the whole name, so that two long names alike at
    // their start keep locks of their own, and every run finds the same one.
    const QString merkmal =
        QLatin1Char('~') +
        QString::fromLatin1(QCryptographicHash::hash(db.fileName().toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const int rest = hoechstens - int((merkmal + zusatz).toUtf8().size());
    return QDir(db.path()).filePath(DateiverwaltungUa::gekuerzt(db.fileName(), rest) + merkmal + zusatz);
}

// The lock files a run may have made for the class file: the one of its
// name first, then the one of each other name of the file in its folder (a
// run comes by the name it was given).
QStringList sperrdateien(const QString& dbPfad)
{
    QStringList sperren{dateiFuer(dbPfad)};
    for (const QString& name : namenImOrdner(dbPfad))
        if (!sperren.contains(sperrdateiVon(name)))
            sperren << sperrdateiVon(name);
    return sperren;
}

// Who holds the class file another run has locked, as far as a lock file
// tells: the one of its name, else the one of another name of the file in
// its folder (the run may have come by that name).
Inhaber inhaberSuchen(const QString& dbPfad)
{
    for (const QString& s : sperrdateien(dbPfad)) {
        const Vorgefunden v = ansehen(QFile::encodeName(s));
        if (v.was == Vorgefunden::Datei)
            return v.inhaber;
    }
    return {};
}

// This run no longer keeps anybody out of the class file; the file's
// descriptor stays open.
void sperreLoesen(Gehalten& g)
{
    if (g.fd >= 0) {
        // Only our own file: one somebody put in its place meanwhile stays.
        struct stat unsere, jetzt;
        if (::fstat(g.fd, &unsere) == 0 && ::lstat(g.sperre.constData(), &jetzt) == 0 && gleicheDatei(unsere, jetzt))
            ::unlink(g.sperre.constData());
        schliessen(g.fd);
    }
    if (g.klasse >= 0 && g.haelt)
        ::flock(g.klasse, LOCK_UN);
    g.haelt = false;
    g.sperre.clear();
    g.dbPfad.clear();
}

// "in \"kalvestra\" von \"anna\" auf dem Computer \"pc-12\" seit 10.12.2024, 16:56 Uhr"
QString werWannWo(const Inhaber& i)
{
    QStringList teile;
    if (!i.programm.isEmpty())
        teile << QStringLiteral("im Programm \"") + i.programm + QLatin1Char('"');
    if (!i.benutzer.isEmpty())
        teile << QStringLiteral("von \"") + i.benutzer + QLatin1Char('"');
    if (!i.rechner.isEmpty())
        teile << QStringLiteral("auf dem Computer \"") + i.rechner + QLatin1Char('"');
    if (i.seit.isValid())
        teile << QStringLiteral("seit ") +
                     QLocale(QLocale::German).toString(i.seit, QStringLiteral("dd.MM.yyyy, HH:mm")) +
                     QStringLiteral(" Uhr");
    if (teile.isEmpty())
        return QStringLiteral("Wer sie geöffnet hat, steht nicht in der Sperrdatei.");
    return QStringLiteral("Geöffnet ") + teile.join(QLatin1Char(' ')) + QLatin1Char('.');
}

// The lock file as the messages name it: its name when it lies beside the
// file the teacher chose, else its whole path.
QString sperrdateiName(const QString& dbPfad)
{
    const QFileInfo sperre(dateiFuer(dbPfad));
    return sperre.absolutePath() == QFileInfo(dbPfad).absolutePath()
               ? sperre.fileName()
               : QDir::toNativeSeparators(sperre.absoluteFilePath());
}
} // namespace

Eintrag eintragAus(const QByteArray& bytes)
{
    const QList<QByteArray> zeilen = bytes.split('\n');
    auto zeile = [&zeilen](int i) { return i < zeilen.size() ? zeilen[i] : QByteArray(); };
    Eintrag e;
    bool zahl = false;
    e.prozess = zeile(0).toLongLong(&zahl);
    // A number no process can have names none.
    if (!zahl || e.prozess <= 0 || e.prozess > std::numeric_limits<pid_t>::max())
        e.prozess = 0;
    e.programm = QString::fromUtf8(zeile(1));
    e.rechner = QString::fromUtf8(zeile(2));
    e.maschine = zeile(3);
    e.start = zeile(4);
    return e;
}

QString dateiFuer(const QString& dbPfad)
{
    return sperrdateiVon(namenImOrdner(dbPfad).first());
}

Versuch sperren(const QString& dbPfad)
{
    Gehalten& g = gehalten();
    const QString pfad = QFileInfo(dbPfad).absoluteFilePath();
    const QByteArray nativ = QFile::encodeName(pfad);
    // The file itself, whatever name it was given: a descriptor of it this
    // run has open already is used again, since closing one drops the locks
    // SQLite holds on the file.
    struct stat st;
    const bool dieselbe = g.klasse >= 0 && ::stat(nativ.constData(), &st) == 0 && gleicheDatei(st, g.st);
    if (dieselbe && !g.dbPfad.isEmpty())
        return {Art::Gesperrt};
    if (!dieselbe) {
        freigeben();
        // Never waits: a pipe in the file's place is none.
        g.klasse = oeffne(nativ, O_RDONLY | O_NONBLOCK);
        if (g.klasse < 0)
            return {Art::Unmoeglich}; // opening it tells why
        if (::fstat(g.klasse, &g.st) != 0 || !S_ISREG(g.st.st_mode)) {
            schliessen(g.klasse);
            return {Art::Unmoeglich};
        }
    }
    // Held by a live run, here or (on a shared folder) on another computer.
    // A file system that locks no file (flock fails otherwise) leaves the
    // lock file alone to keep others out, as it did before.
    const bool haelt = ::flock(g.klasse, LOCK_EX | LOCK_NB) == 0;
    if (!haelt && errno == EWOULDBLOCK)
        return {Art::Belegt, inhaberSuchen(pfad)};
    g.haelt = haelt;
    g.dbPfad = haelt ? pfad : QString();
    const Versuch ohneSperrdatei{haelt ? Art::Gesperrt : Art::Unmoeglich};
    // A run of an earlier version locks only its lock file, named after the
    // name of the class file it came by: the lock files of the other names
    // are looked at too, and one a live run holds keeps the class in use.
    const QStringList sperren = sperrdateien(pfad);
    for (const QString& andere : sperren.mid(1)) {
        const QByteArray nativ = QFile::encodeName(andere);
        const Vorgefunden v = ansehen(nativ);
        if (v.was == Vorgefunden::Datei && (!haelt || !entfernen(nativ, v.st))) {
            sperreLoesen(g);
            return {Art::Belegt, v.inhaber};
        }
    }
    // The lock file names who holds the class. Whatever one is left there,
    // nobody holds the file: it is an ended run's (a crash, a power cut
    // while it was written, a process number used again), unless a run of
    // an earlier version holds the lock file itself.
    const QByteArray sperre = QFile::encodeName(sperren.first());
    // No more readable than the class file: a shared class's lock tells the
    // colleagues who works in it, a private one nobody else.
    const mode_t rechte = Dateianlage::rechteWie(g.st);
    for (int mal = 0; mal < 3; ++mal) {
        // Made only where nothing stands: never follows a link, never opens
        // what is there.
        const int fd = oeffne(sperre, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, rechte);
        if (fd >= 0) {
            ::fchmod(fd, rechte);
            if (!eintragen(fd)) { // a full disk: the class file's lock holds all the same
                ::unlink(sperre.constData());
                ::close(fd);
                return ohneSperrdatei;
            }
            g.sperre = sperre;
            g.fd = fd;
            g.dbPfad = pfad;
            return {Art::Gesperrt};
        }
        if (errno != EEXIST)
            return ohneSperrdatei; // no lock file can be made here
        const Vorgefunden v = ansehen(sperre);
        if (v.was == Vorgefunden::Fremd) {
            sperreLoesen(g);
            return {Art::KeineDatei, {}, v.grund};
        }
        if (v.was == Vorgefunden::Datei && (!haelt || !entfernen(sperre, v.st))) {
            sperreLoesen(g);
            return {Art::Belegt, v.inhaber};
        }
    }
    return ohneSperrdatei;
}

void loslassen()
{
    sperreLoesen(gehalten());
}

void freigeben()
{
    Gehalten& g = gehalten();
    sperreLoesen(g);
    schliessen(g.klasse);
}

QString gesperrt()
{
    return gehalten().dbPfad;
}

bool nurLesenOeffnen(const QString& dbPfad, const Inhaber& inhaber)
{
    Question q;
    q.message = QStringLiteral("Die Klassen-Datenbank \"") + QFileInfo(dbPfad).fileName() +
                QStringLiteral("\" ist schon in einem anderen Programm geöffnet.");
    q.explanation =
        werWannWo(inhaber) +
        QStringLiteral("\n\nWenn zwei Programme in dieselbe Klassen-Datenbank speichern, überschreiben sie einander "
                       "die Eingaben. Die Klasse kann hier nur zum Lesen geöffnet werden: Eingaben können dann nicht "
                       "gespeichert werden.\n\nSobald das andere Programm die Klasse schließt oder nicht mehr läuft "
                       "(auch nach einem Absturz), öffnet die nächste Anmeldung sie hier zum Schreiben.");
    q.actionCaption = QStringLiteral("Nur zum Lesen öffnen");
    q.cancelCaption = QStringLiteral("Beenden");
    return Dialogs::ask(q);
}

void keineSperrdateiMelden(const QString& dbPfad, const Versuch& versuch)
{
    Dialogs::message(
        QStringLiteral("Die Klassen-Datenbank \"") + QFileInfo(dbPfad).fileName() +
            QStringLiteral("\" wird nicht geöffnet."),
        versuch.grund + QStringLiteral("\n\nIn der Datei \"") + sperrdateiName(dbPfad) +
            QStringLiteral("\" hält das Programm fest, wer die Klasse gerade geöffnet hat, damit nicht zwei "
                           "Programme einander die Eingaben überschreiben. Bitte das, was an ihrer Stelle steht, "
                           "entfernen oder umbenennen und dann noch einmal anmelden."));
}
} // namespace KlassenSperre

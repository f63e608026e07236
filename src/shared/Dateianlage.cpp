#include "shared/Dateianlage.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/FileHelpers.h"
#include "shared/KlassenSperre.h"
#include "shared/Systemgrund.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Dateianlage {
namespace {
int (*g_sync)(int) = nullptr;
Systemaufrufe g_aufrufe;

int umbenennenOhneErsetzen(const char* alt, const char* neu)
{
    return g_aufrufe.renameat2 ? g_aufrufe.renameat2(AT_FDCWD, alt, AT_FDCWD, neu, RENAME_NOREPLACE)
                               : ::renameat2(AT_FDCWD, alt, AT_FDCWD, neu, RENAME_NOREPLACE);
}

int verknuepfen(const char* alt, const char* neu)
{
    return g_aufrufe.linkat ? g_aufrufe.linkat(AT_FDCWD, alt, AT_FDCWD, neu, AT_SYMLINK_FOLLOW)
                            : ::linkat(AT_FDCWD, alt, AT_FDCWD, neu, AT_SYMLINK_FOLLOW);
}

bool schreibbar(const char* pfad)
{
    return (g_aufrufe.access ? g_aufrufe.access(pfad, W_OK) : ::access(pfad, W_OK)) == 0;
}

QString dateiName(const QString& path)
{
    return QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"');
}

// Why a write into an existing folder failed, in German; errNr is errno right
// after the failing call, systemText the system's own words for any other cause.
QString grundImOrdner(const QString& ordner, qint64 groesse, int errNr, const QString& systemText)
{
    const QStorageInfo platz(ordner);
    if (errNr == ENOSPC || errNr == EDQUOT || (platz.isValid() && platz.bytesAvailable() < groesse))
        return Systemgrund::text(ENOSPC);
    if (errNr == EROFS)
        return Systemgrund::text(EROFS);
    if (errNr == EACCES || errNr == EPERM)
        return QStringLiteral("Es fehlt die Berechtigung, im Ordner \"") + QDir::toNativeSeparators(ordner) +
               QStringLiteral("\" zu schreiben.");
    if (errNr != 0)
        return Systemgrund::text(errNr);
    // Nothing the system said is known: its words as the file told them.
    return QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten (") + systemText + QLatin1Char(')');
}

// Why a write failed, in German; errNr is errno right after the failing call.
QString schreibGrund(const QString& path, qint64 groesse, int errNr)
{
    const QString ordner = QFileInfo(path).absolutePath();
    if (!QFileInfo(ordner).isDir())
        return QStringLiteral("Der Ordner \"") + QDir::toNativeSeparators(ordner) +
               QStringLiteral("\" ist nicht vorhanden.");
    return grundImOrdner(ordner, groesse, errNr, Systemgrund::text(errNr));
}

Ergebnis schreibFehler(const QString& path, qint64 groesse, int errNr, bool hatteDatei)
{
    QString text = QStringLiteral("Die Datei ") + dateiName(path) +
                   QStringLiteral(" konnte nicht geschrieben werden: ") + schreibGrund(path, groesse, errNr);
    if (hatteDatei)
        text += QStringLiteral(" Die bisherige Fassung der Datei ist unverändert.");
    return Ergebnis::fehler(text);
}

// A link at the name a file is written under: never written through (its
// target may be any file of the teacher's), never replaced.
Ergebnis verknuepfungAmZiel(const QString& path)
{
    return Ergebnis::fehler(QStringLiteral("Die Datei ") + dateiName(path) +
                            QStringLiteral(" konnte nicht geschrieben werden: An ihrer Stelle steht eine Verknüpfung. "
                                           "Durch eine Verknüpfung schreibt das Programm nicht; sie und die Datei, auf "
                                           "die sie zeigt, bleiben unverändert."));
}

struct Deskriptor {
    int fd = -1;
    ~Deskriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Closes fd; errno of a failed close (a network share may report a full disk
// only here), else 0. A flock on the file stays while another descriptor of
// it (a dup) is open.
int schliessen(int fd)
{
    const int r = ::close(fd);
    return r == 0 || errno == EINTR ? 0 : errno;
}

// Writes what fuellen hands over into fd, then the sync. Erledigt; Fehler of
// fuellen as it stands (*eigenerFehler set); else Fehler with errNr set.
Ergebnis fuelleDatei(int fd, const Fueller& fuellen, int& errNr, bool& eigenerFehler)
{
    errNr = 0;
    eigenerFehler = false;
    bool geschrieben = true;
    const Ergebnis gefuellt = fuellen([&](const char* daten, qint64 laenge) {
        while (geschrieben && laenge > 0) {
            const ssize_t n = ::write(fd, daten, size_t(laenge));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                errNr = n < 0 ? errno : ENOSPC;
                geschrieben = false;
                break;
            }
            daten += n;
            laenge -= n;
        }
        return geschrieben;
    });
    if (!geschrieben)
        return Ergebnis::fehler(QString());
    if (gefuellt.fehlgeschlagen()) {
        eigenerFehler = true;
        return gefuellt;
    }
    errno = 0;
    // The data and the size reach the disk before the rename; the file's
    // times need not, so the cheaper flush does.
    if ((g_sync ? g_sync : ::fdatasync)(fd) != 0 && errno != EINVAL) {
        errNr = errno; // a network share may report a full disk only here
        return Ergebnis::fehler(QString());
    }
    return Ergebnis::Erledigt;
}

// The folder's entry for a name a file took in it reaches the disk as well:
// without it a power cut may leave the folder as it was before, although the
// save was reported done. A failure changes nothing written already.
void ordnerSyncen(const QByteArray& ordner)
{
    const int fd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (g_sync ? g_sync : ::fsync)(fd);
    ::close(fd);
}

Umbenennung umbenennenNativ(const QByteArray& von, const QByteArray& nach, int& fehler)
{
    fehler = 0;
    if (umbenennenOhneErsetzen(von.constData(), nach.constData()) == 0)
        return Umbenennung::Umbenannt;
    fehler = errno;
    if (fehler == EINVAL || fehler == ENOSYS) {
        // A file system that cannot refuse a name by itself.
        struct stat st {};
        if (::lstat(nach.constData(), &st) == 0) {
            fehler = EEXIST;
            return Umbenennung::Belegt;
        }
        if (errno != ENOENT) {
            fehler = errno;
            return Umbenennung::Fehler;
        }
        if (::lstat(von.constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
            fehler = errno;
            return Umbenennung::Fehlt;
        }
        if (::rename(von.constData(), nach.constData()) == 0) {
            fehler = 0;
            return Umbenennung::Umbenannt;
        }
        fehler = errno;
    }
    if (fehler == ENOENT || fehler == ENOTDIR)
        return Umbenennung::Fehlt;
    return fehler == EEXIST ? Umbenennung::Belegt : Umbenennung::Fehler;
}

// The name a file takes without replacing anything that stands there, a link
// or a file made meanwhile: the file fd has open (eigene) gets it, never what
// may stand at temp by now. 0, else -1 with errno (EEXIST: something stands there).
int benennen(int fd, const struct stat& eigene, const QByteArray& temp, const QByteArray& ziel)
{
    const auto unsere = [&] {
        struct stat st;
        return ::lstat(temp.constData(), &st) == 0 && st.st_dev == eigene.st_dev && st.st_ino == eigene.st_ino;
    };
    char offen[64];
    std::snprintf(offen, sizeof offen, "/proc/self/fd/%d", fd);
    if (verknuepfen(offen, ziel.constData()) == 0) {
        if (unsere())
            ::unlink(temp.constData());
        return 0;
    }
    if (errno == EEXIST)
        return -1;
    // No process file system, or a disk without hard links: the temporary
    // name, as long as it still names this file.
    if (!unsere()) {
        errno = ENOENT;
        return -1;
    }
    int fehler = 0;
    const Umbenennung u = umbenennenNativ(temp, ziel, fehler);
    if (u == Umbenennung::Umbenannt)
        return 0;
    errno = u == Umbenennung::Belegt ? EEXIST : fehler;
    return -1;
}

// Whether name is vorne, 16 hex digits (as neueDatei writes them), hinten and
// then nothing (1) or a file SQLite puts beside a database (2); else 0.
int halbfertig(const QByteArray& name, const QByteArray& vorne, const QByteArray& hinten)
{
    if (!name.startsWith(vorne) || name.size() < vorne.size() + 16 + hinten.size())
        return 0;
    for (qsizetype i = vorne.size(); i < vorne.size() + 16; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return 0;
    }
    const QByteArray rest = name.mid(vorne.size() + 16);
    if (rest == hinten)
        return 1;
    if (rest.startsWith(hinten)) {
        const QByteArray neben = rest.mid(hinten.size());
        if (neben == "-wal" || neben == "-shm" || neben == "-journal")
            return 2;
    }
    return 0;
}

bool gleich(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the regular file name in the folder dfd has open, unless a run
// holds it with flock (it is being written), and only the file looked at.
void entfernenWennFrei(int dfd, const char* name)
{
    const int fd = ::openat(dfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat offen, jetzt;
    if (::fstat(fd, &offen) == 0 && S_ISREG(offen.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dfd, name, &jetzt, AT_SYMLINK_NOFOLLOW) == 0 && gleich(offen, jetzt))
        ::unlinkat(dfd, name, 0);
    ::close(fd);
}
} // namespace

int neueDatei(const QByteArray& ordner, const QByteArray& vorne, const QByteArray& hinten, mode_t modus,
              QByteArray& pfad)
{
    for (int versuch = 0;; ++versuch) {
        const quint64 zufall = g_aufrufe.zufall ? g_aufrufe.zufall() : QRandomGenerator::system()->generate64();
        pfad = ordner + '/' + vorne + QByteArray::number(zufall, 16).rightJustified(16, '0') + hinten;
        const int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modus);
        if (fd >= 0 || errno != EEXIST || versuch >= 8)
            return fd;
    }
}

void halbfertigeEntfernen(const QByteArray& ordner, const QByteArray& vorne, const QByteArray& hinten, bool beiwerk)
{
    const int dfd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return;
    DIR* d = ::fdopendir(dfd);
    if (!d) {
        ::close(dfd);
        return;
    }
    QList<QByteArray> nebenbei;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        const int art = halbfertig(name, vorne, hinten);
        if (art == 1)
            entfernenWennFrei(dfd, e->d_name);
        else if (art == 2 && beiwerk)
            nebenbei << name;
    }
    // The files beside a copy go only once the copy itself is gone.
    for (const QByteArray& name : std::as_const(nebenbei)) {
        const QByteArray stamm = name.left(name.lastIndexOf('-'));
        struct stat st;
        if (::fstatat(dfd, stamm.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
            ::fstatat(dfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dfd, name.constData(), 0);
    }
    ::closedir(d);
}

namespace {
// The process's umask, read without setting it: another thread may make a
// file meanwhile, which a umask set for a moment would make with other rights.
mode_t prozessUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QByteArrayList zeilen = status.readAll().split('\n');
        for (const QByteArray& zeile : zeilen) {
            if (!zeile.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint wert = zeile.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(wert & 0777);
        }
    }
    static QBasicMutex sperre;
    const QMutexLocker gesperrt(&sperre);
    const mode_t maske = ::umask(022);
    ::umask(maske);
    return maske;
}
} // namespace

mode_t rechteWie(const struct stat& klassendatei)
{
    // The program reads and writes its own files again; the others may not
    // see more than the class file and the teacher's umask let them.
    return ((klassendatei.st_mode & 0066) & ~prozessUmask()) | 0600;
}

std::optional<mode_t> rechteNeuerDateien()
{
    const Database& db = globalsModule::SekIDB;
    struct stat st;
    // The file the class database has open: another one may stand at its name by now.
    if (db.isOpen() && db.dateiort().stand(st))
        return S_ISREG(st.st_mode) ? std::optional<mode_t>(rechteWie(st)) : std::nullopt;
    const QString klasse = db.isOpen() ? db.path() : DateiverwaltungUa::DBPfad;
    if (klasse.isEmpty() || ::stat(QFile::encodeName(klasse).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return rechteWie(st);
}

namespace {
// What stands at pfad, a link followed; false when nothing (or nothing the
// system can say) does.
bool ansehen(const QString& pfad, struct stat& st)
{
    return !pfad.isEmpty() && ::stat(QFile::encodeName(pfad).constData(), &st) == 0;
}

struct Geschuetzt {
    QString pfad;
    QString was; // "die geöffnete Klassen-Datenbank "7a.rbd"", for "Sie ist ..."
};

// Why path is one of the class's own files, as a sentence; "" when it is none.
QString klassendateiGrund(const QString& path)
{
    const Database& db = globalsModule::SekIDB;
    if (!db.isOpen() || path.isEmpty())
        return {};
    const QString klasse = db.path();
    const QFileInfo info(klasse);
    const QString name = QLatin1Char('"') + info.fileName() + QLatin1Char('"');
    // SQLite keeps its files beside the file a link at the class's name leads to.
    const QString echt = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QString offen = QStringLiteral("die geöffnete Klassen-Datenbank ") + name;
    const QString neben = QStringLiteral("eine Datei, in der die geöffnete Klassen-Datenbank ") + name +
                          QStringLiteral(" ihre Änderungen festhält");
    QList<Geschuetzt> dateien{{klasse, offen}, {echt, offen}};
    for (const QString& stamm : {klasse, echt})
        for (const char* endung : {"-journal", "-wal", "-shm"})
            dateien.append({stamm + QLatin1String(endung), neben});
    dateien.append(
        {KlassenSperre::dateiFuer(klasse), QStringLiteral("die Sperrdatei der geöffneten Klassen-Datenbank ") + name});

    const QFileInfo ziel(path);
    struct stat st, ordner, g;
    const bool da = ansehen(ziel.absoluteFilePath(), st);
    const bool ordnerDa = ansehen(ziel.absolutePath(), ordner);
    for (const Geschuetzt& d : std::as_const(dateien)) {
        // A file that is there by what it is, under whatever name; a name
        // not there yet by its folder and name.
        if ((da && ansehen(d.pfad, g) && gleich(st, g)) ||
            (ordnerDa && QFileInfo(d.pfad).fileName() == ziel.fileName() &&
             ansehen(QFileInfo(d.pfad).absolutePath(), g) && gleich(ordner, g)))
            return QStringLiteral("Sie ist ") + d.was + QLatin1Char('.');
    }
    const QString sicherungen = QDir(info.absolutePath()).filePath(QStringLiteral("Sicherungskopien"));
    struct stat sOrdner;
    if (!ansehen(sicherungen, sOrdner))
        return {};
    if (ordnerDa && gleich(ordner, sOrdner))
        return QStringLiteral("Sie liegt im Ordner \"Sicherungskopien\" neben der geöffneten Klassen-Datenbank ") +
               name + QStringLiteral(", der nur deren Sicherungskopien hält.");
    // A backup under another name elsewhere: a file with more than one name.
    if (!da || !S_ISREG(st.st_mode) || st.st_nlink < 2)
        return {};
    const QFileInfoList kopien = QDir(sicherungen).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& kopie : kopien)
        if (::lstat(QFile::encodeName(kopie.absoluteFilePath()).constData(), &g) == 0 && gleich(st, g))
            return QStringLiteral("Sie ist die Sicherungskopie \"") + kopie.fileName() +
                   QStringLiteral("\" im Ordner \"Sicherungskopien\" neben der geöffneten Klassen-Datenbank ") + name +
                   QLatin1Char('.');
    return {};
}
} // namespace

Ergebnis keineKlassendatei(const QString& path, bool lesen)
{
    const QString grund = klassendateiGrund(path);
    if (grund.isEmpty())
        return Ergebnis::Erledigt;
    if (lesen)
        return Ergebnis::fehler(
            QStringLiteral("Die Datei ") + dateiName(path) + QStringLiteral(" wird nicht geladen: ") + grund +
            QStringLiteral(" Sie ist kein Text; das Programm liest sie nur als Klassen-Datenbank."));
    return Ergebnis::fehler(QStringLiteral("Die Datei ") + dateiName(path) +
                            QStringLiteral(" wird nicht geschrieben: ") + grund +
                            QStringLiteral(" Über die Klassen-Datenbank, die Dateien neben ihr und ihre "
                                           "Sicherungskopien schreibt das Programm nie. Bitte einen anderen Namen "
                                           "wählen."));
}

Ergebnis ausgabeziel(const QString& path)
{
    if (const Ergebnis geschuetzt = keineKlassendatei(path); geschuetzt.fehlgeschlagen())
        return geschuetzt;
    struct stat st;
    if (::lstat(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return verknuepfungAmZiel(path);
    return Ergebnis::Erledigt;
}

Ergebnis schreiben(const QString& path, qint64 groesse, const Fueller& fuellen)
{
    // Checked first: the class and its backups are never replaced, whatever the rights.
    if (const Ergebnis geschuetzt = keineKlassendatei(path); geschuetzt.fehlgeschlagen())
        return geschuetzt;
    // Where the system cannot say what stands at the path, whatever is there
    // was never read: nothing is put in its place.
    int unklar = 0;
    const Ergebnis da = DateiverwaltungUa::vorhanden(QFile::encodeName(path), path, &unklar);
    if (da.fehlgeschlagen())
        return Ergebnis::fehler(QStringLiteral("Die Datei ") + dateiName(path) +
                                QStringLiteral(" konnte nicht geschrieben werden: ") + Systemgrund::text(unklar) +
                                QStringLiteral(" Was an ihrer Stelle steht, bleibt unverändert."));
    const QByteArray ziel = QFile::encodeName(path);
    struct stat alt;
    const bool hatteDatei = ::lstat(ziel.constData(), &alt) == 0;
    if (hatteDatei && S_ISLNK(alt.st_mode))
        return verknuepfungAmZiel(path);
    if (hatteDatei && S_ISDIR(alt.st_mode))
        return schreibFehler(path, groesse, EISDIR, false);
    const bool ersetzt = hatteDatei && S_ISREG(alt.st_mode);
    // A write-protected file stays so: a rename would replace it all the same.
    // Said of the file, not of its folder: the folder may well be writable.
    if (ersetzt && !schreibbar(ziel.constData()) && errno == EACCES)
        return Ergebnis::fehler(QStringLiteral("Die Datei ") + dateiName(path) +
                                QStringLiteral(" konnte nicht geschrieben werden: Sie ist schreibgeschützt. Die "
                                               "bisherige Fassung der Datei ist unverändert."));
    // The old file is replaced only by a complete new one, made new beside
    // it under a name nobody can guess (the name of a file in a folder the
    // teacher shares could be planted as a link), and renamed over it: a link
    // put at the name meanwhile is replaced, its target never written.
    const QByteArray ordner = QFile::encodeName(QFileInfo(path).absolutePath());
    const QByteArray vorne = QByteArrayLiteral(".kalv-"), hinten = QByteArrayLiteral(".tmp");
    halbfertigeEntfernen(ordner, vorne, hinten);
    // A new file gets the class file's rights; a replaced one keeps its own
    // as far as they are no wider (its group's and others' no more than a
    // new file's): a note once readable by all is not so beside a private class.
    std::optional<mode_t> rechte = rechteNeuerDateien();
    if (ersetzt)
        rechte = rechte ? (alt.st_mode & 0700) | (alt.st_mode & *rechte & 0077) : alt.st_mode & 07777;
    QByteArray temp;
    errno = 0;
    Deskriptor neu{neueDatei(ordner, vorne, hinten, rechte ? 0600 : 0666, temp)};
    if (neu.fd < 0)
        return schreibFehler(path, groesse, errno, hatteDatei);
    // Held until it has its name: a run that clears what a killed one left
    // passes it over.
    ::flock(neu.fd, LOCK_EX | LOCK_NB);
    int errNr = 0;
    bool eigenerFehler = false;
    Ergebnis r = fuelleDatei(neu.fd, fuellen, errNr, eigenerFehler);
    if (r.erledigt() && rechte)
        ::fchmod(neu.fd, *rechte);
    // Closed before the rename, for the failure a network share reports only
    // there; the lock stays with the second descriptor.
    Deskriptor halter{r.erledigt() ? ::dup(neu.fd) : -1};
    if (r.erledigt() && (errNr = schliessen(std::exchange(neu.fd, -1))) != 0)
        r = Ergebnis::fehler(QString());
    if (r.erledigt() && ::rename(temp.constData(), ziel.constData()) != 0) {
        errNr = errno;
        r = Ergebnis::fehler(QString());
    }
    if (r.erledigt()) {
        ordnerSyncen(ordner);
        return r;
    }
    ::unlink(temp.constData());
    return eigenerFehler ? r : schreibFehler(path, groesse, errNr, hatteDatei);
}

Ergebnis neuSchreiben(const QString& path, const QByteArray& vorne, qint64 groesse, const Fueller& fuellen,
                      const std::function<Ergebnis(const QString& temp)>& pruefen)
{
    const QByteArray ziel = QFile::encodeName(path);
    const QByteArray ordner = QFile::encodeName(QFileInfo(path).absolutePath());
    const std::optional<mode_t> rechte = rechteNeuerDateien();
    QByteArray temp;
    errno = 0;
    Deskriptor neu{neueDatei(ordner, vorne, QByteArrayLiteral(".tmp"), rechte ? 0600 : 0666, temp)};
    if (neu.fd < 0)
        return schreibFehler(path, groesse, errno, false);
    // Held while it is written: a run that clears what a killed one left
    // passes it over.
    ::flock(neu.fd, LOCK_EX | LOCK_NB);
    struct stat eigene;
    int errNr = 0;
    bool eigenerFehler = false;
    Ergebnis r = fuelleDatei(neu.fd, fuellen, errNr, eigenerFehler);
    if (r.erledigt() && ::fstat(neu.fd, &eigene) != 0) {
        errNr = errno;
        r = Ergebnis::fehler(QString());
    }
    if (r.erledigt()) {
        r = pruefen(QFile::decodeName(temp));
        eigenerFehler = r.fehlgeschlagen();
    }
    if (r.erledigt() && rechte)
        ::fchmod(neu.fd, *rechte);
    if (r.erledigt() && benennen(neu.fd, eigene, temp, ziel) != 0) {
        if (errno == EEXIST) {
            struct stat st;
            r = ::lstat(ziel.constData(), &st) == 0 && S_ISLNK(st.st_mode)
                    ? verknuepfungAmZiel(path)
                    : Ergebnis::fehler(QStringLiteral("Die Datei ") + dateiName(path) +
                                       QStringLiteral(" konnte nicht geschrieben werden: ") +
                                       Systemgrund::text(EEXIST) + QStringLiteral(" Sie bleibt unverändert."));
            eigenerFehler = true;
        } else {
            errNr = errno;
            r = Ergebnis::fehler(QString());
        }
    }
    if (r.erledigt()) {
        ordnerSyncen(ordner);
        return r;
    }
    ::unlink(temp.constData());
    return eigenerFehler ? r : schreibFehler(path, groesse, errNr, false);
}

Ergebnis ordnerAnlegen(const QString& path)
{
    if (QFileInfo(path).isDir())
        return Ergebnis::Erledigt;
    // The folders that are there are the teacher's way to the new one (a
    // link among them too); each missing one is made inside the one made
    // before, by its descriptor, and a link put in its place is never
    // followed: nothing is made where it points.
    const QString ziel = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString ordner = ziel;
    QStringList fehlend;
    while (!QFileInfo(ordner).isDir()) {
        const QString oben = QFileInfo(ordner).absolutePath();
        if (oben == ordner)
            break;
        fehlend.prepend(QFileInfo(ordner).fileName());
        ordner = oben;
    }
    // No wider than a new file: entered by whoever may read it.
    const std::optional<mode_t> datei = rechteNeuerDateien();
    const std::optional<mode_t> rechte = datei ? std::optional<mode_t>(*datei | ((*datei & 0444) >> 2)) : std::nullopt;
    errno = 0;
    Deskriptor innen{::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    int errNr = innen.fd < 0 ? errno : 0;
    QString verknuepfung; // where a link stands in a new folder's place
    for (const QString& name : std::as_const(fehlend)) {
        if (innen.fd < 0)
            break;
        const QByteArray n = QFile::encodeName(name);
        const bool neu = ::mkdirat(innen.fd, n.constData(), rechte ? 0700 : 0777) == 0;
        if (!neu && errno != EEXIST) {
            errNr = errno;
            break;
        }
        // The new folder's entry reaches the disk before a file is saved into it.
        if (neu)
            (g_sync ? g_sync : ::fsync)(innen.fd);
        Deskriptor naechster{::openat(innen.fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        if (naechster.fd < 0) {
            errNr = errno;
            struct stat st;
            if (::fstatat(innen.fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                if (S_ISLNK(st.st_mode))
                    verknuepfung = ordner + QLatin1Char('/') + name;
                else if (!S_ISDIR(st.st_mode))
                    errNr = EEXIST; // a file in the folder's place
            }
            break;
        }
        // Made narrow and widened to its rights: never wider meanwhile, and
        // the teacher's umask takes no right from its owner.
        if (neu && rechte)
            ::fchmod(naechster.fd, *rechte);
        ordner += QLatin1Char('/') + name;
        std::swap(innen.fd, naechster.fd);
    }
    if (innen.fd >= 0 && ordner == ziel)
        return Ergebnis::Erledigt;
    const QString vorne = QStringLiteral("Der Ordner \"") + QDir::toNativeSeparators(ziel) +
                          QStringLiteral("\" kann nicht angelegt werden: ");
    if (!verknuepfung.isEmpty())
        return Ergebnis::fehler(
            vorne + QStringLiteral("An der Stelle des Ordners \"") + QDir::toNativeSeparators(verknuepfung) +
            QStringLiteral("\" steht eine Verknüpfung. Durch eine Verknüpfung legt das Programm "
                           "keinen Ordner an; sie und das, worauf sie zeigt, bleiben unverändert."));
    // The nearest folder that is there is the one the new folder could not be written into.
    while (!QFileInfo(ordner).isDir() && QFileInfo(ordner).absolutePath() != ordner)
        ordner = QFileInfo(ordner).absolutePath();
    return Ergebnis::fehler(vorne + grundImOrdner(ordner, 1, errNr, QStringLiteral("kein Ordner an dieser Stelle")));
}

Umbenennung umbenennen(const QString& von, const QString& nach, int& fehler)
{
    const Umbenennung u = umbenennenNativ(QFile::encodeName(von), QFile::encodeName(nach), fehler);
    if (u == Umbenennung::Umbenannt) {
        // Both folders' entries, when the file moved from one to another.
        const QString altOrdner = QFileInfo(von).absolutePath(), neuOrdner = QFileInfo(nach).absolutePath();
        ordnerSyncen(QFile::encodeName(neuOrdner));
        if (altOrdner != neuOrdner)
            ordnerSyncen(QFile::encodeName(altOrdner));
    }
    return u;
}

void setSystemaufrufe(const Systemaufrufe& aufrufe)
{
    g_aufrufe = aufrufe;
}

void setSync(int (*sync)(int fd))
{
    g_sync = sync;
}
} // namespace Dateianlage

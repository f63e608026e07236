#include "shared/Backup.h"

#include "shared/ClassDatabase.h"
#include "shared/Clock.h"
#include "shared/Dateiabdruck.h"
#include "shared/Dateipruefung.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"
#include "shared/KlassenSperre.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace globalsModule {
namespace {
Ergebnis kopierfehler(const QString& grund)
{
    return Ergebnis::fehler(grund);
}
} // namespace

namespace {
// The copy is written under a temporary name of its own (kVorne, random
// digits, ".tmp"), so that name limits nothing. It is counted " 2", " 3", ...
// up to " 1000" when the minute's name is taken, and opened where it lies it
// gets a "-wal" beside it: what is left of a file name's bytes for the dated
// name.
constexpr int kNamensbytes = DateiverwaltungUa::kNameHoechstens - 5 - 4;
const QByteArray kVorne = QByteArrayLiteral("unfertig-");

// Whether a name in the backup folder is one of a copy this program began
// and never finished: its temporary name (and the files SQLite puts beside
// it while the copy is checked), or the temporary names earlier versions
// wrote a copy under ("<copy>.rbd.tmp", and that one's own "<...>.XXXXXX").
bool halbeKopie(const QString& name, bool* beiwerk)
{
    static const QRegularExpression muster(
        QStringLiteral("^(?:unfertig-[0-9a-f]{16}\\.tmp|.+\\.rbd\\.tmp(?:\\.[A-Za-z0-9]{6})?)(-wal|-shm|-journal)?$"));
    const QRegularExpressionMatch m = muster.match(name);
    *beiwerk = m.hasMatch() && !m.captured(1).isEmpty();
    return m.hasMatch();
}

// Removes what an earlier run left half made in the backup folder (a run
// killed during its copy): only regular files of such a name (a link is
// never followed, nor removed), and only one no other run holds (a copy
// being written is held by its flock). The files beside such a copy go
// only once the copy itself is gone.
void halbeKopienEntfernen(const QString& ordner)
{
    const QDir dir(ordner);
    const QStringList namen = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList beiwerk;
    for (const QString& name : namen) {
        bool nebenbei = false;
        if (!halbeKopie(name, &nebenbei))
            continue;
        if (nebenbei) {
            beiwerk << name;
            continue;
        }
        const QByteArray pfad = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(pfad.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat offen;
        struct stat jetzt;
        if (::fstat(fd, &offen) == 0 && S_ISREG(offen.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(pfad.constData(), &jetzt) == 0 && jetzt.st_dev == offen.st_dev && jetzt.st_ino == offen.st_ino)
            ::unlink(pfad.constData());
        ::close(fd);
    }
    for (const QString& name : beiwerk) {
        const qsizetype strich = name.lastIndexOf(QLatin1Char('-'));
        struct stat st;
        const QByteArray pfad = QFile::encodeName(dir.filePath(name));
        if (!QFileInfo::exists(dir.filePath(name.left(strich))) && ::lstat(pfad.constData(), &st) == 0 &&
            S_ISREG(st.st_mode))
            ::unlink(pfad.constData());
    }
}
} // namespace

QString sicherungsName(const QString& dbDateiname, const QDateTime& zeitpunkt, bool beschaedigt)
{
    const qsizetype punkt = dbDateiname.indexOf(QLatin1Char('.'));
    const QString basis = punkt < 0 ? dbDateiname : dbDateiname.left(punkt);
    const QString rest = QLatin1Char('(') + zeitpunkt.toString(QStringLiteral("dd.MM. HH.mm")) + QLatin1Char(')') +
                         (beschaedigt ? QStringLiteral(" beschädigt") : QString()) + QStringLiteral(".rbd");
    // A long name loses the end of its base, never the time.
    return DateiverwaltungUa::gekuerzt(basis, kNamensbytes - int(rest.toUtf8().size())) + rest;
}

QString freierName(const QString& ordner, const QString& name)
{
    // A name where anything stands is taken, a link too (one to nothing
    // included: the copy is never written through it). A name the system
    // cannot look at may be an earlier copy: it is taken too.
    const QDir dir(ordner);
    const auto frei = [&dir](const QString& kandidat) {
        struct stat st;
        return ::lstat(QFile::encodeName(dir.filePath(kandidat)).constData(), &st) != 0 &&
               (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG);
    };
    if (frei(name))
        return name;
    const QString stamm = name.endsWith(QLatin1String(".rbd")) ? name.chopped(4) : name;
    // In a folder that cannot be searched no name is free: the last one
    // tried is written, and its write names why it fails.
    constexpr int kVersuche = 1000;
    for (int n = 2;; ++n) {
        const QString kandidat = stamm + QLatin1Char(' ') + QString::number(n) + QStringLiteral(".rbd");
        if (n >= kVersuche || frei(kandidat))
            return kandidat;
    }
}

namespace {
// The copy; Fehler says why none was made (and none is left).
Ergebnis kopieren()
{
    // A copy of a file the whole-file check finds damaged is named so.
    Dateipruefung::abwarten();
    const QDateTime jetzt = Clock::now(); // one moment for the whole name
    // The file the class database has open: the path the settings file knows
    // may name another.
    if (!SekIDB.isOpen())
        return kopierfehler(QStringLiteral("Die Klassen-Datenbank ist nicht geöffnet; es wurde keine Sicherungskopie "
                                           "gespeichert."));
    const QFileInfo db(SekIDB.path());
    const QString klassenordner = db.absolutePath();
    const QString ordner = QDir(klassenordner).filePath(QStringLiteral("Sicherungskopien"));
    if (!QDir().mkpath(ordner))
        return kopierfehler(QStringLiteral("Der Ordner kann nicht angelegt werden: ") + ordner);
    const bool beschaedigt = DBbeschaedigt || SekIDB.schadenGesehen();
    // Never overwrite an earlier copy. A copy is checked before it gets its
    // name, so that a ".rbd" in the folder is always one that opens (a copy
    // of a damaged file is named so).
    halbeKopienEntfernen(ordner);
    const QString ziel = QDir(ordner).filePath(freierName(ordner, sicherungsName(db.fileName(), jetzt, beschaedigt)));
    // Written as it is read, never held whole, into a file made new under a
    // name nobody can guess; it gets its name only once checked, and nothing
    // that stands at that name (a link planted there) is written through or
    // replaced. A full disk or a folder without rights gets its German
    // reason, and no half copy is left behind.
    bool lesefehler = false;
    const auto fuellen = [&lesefehler](const TextCodec::Schreiber& schreibe) {
        bool geschrieben = true;
        const Ergebnis e = SekIDB.dateiinhalt([&](const char* daten, qint64 laenge) {
            geschrieben = schreibe(daten, laenge);
            return geschrieben;
        });
        lesefehler = geschrieben && e.fehlgeschlagen();
        return e;
    };
    const auto pruefen = [beschaedigt](const QString& ungeprueft) {
        if (beschaedigt)
            return Ergebnis(Ergebnis::Erledigt);
        const Ergebnis geprueft =
            Dateipruefung::pruefe(ungeprueft, SekIDB.isEncrypted() ? ClassDatabase::key() : QByteArray());
        // Reading a copy kept with a write-ahead log leaves an empty log and its index beside it.
        QFile::remove(ungeprueft + QStringLiteral("-wal"));
        QFile::remove(ungeprueft + QStringLiteral("-shm"));
        if (geprueft.erledigt())
            return geprueft;
        return kopierfehler(
            QStringLiteral("Die Kopie der Klassen-Datenbank ist nicht in Ordnung; es wurde keine Sicherungskopie "
                           "gespeichert.") +
            (geprueft.fehlgeschlagen() ? QStringLiteral(" (") + geprueft.grund() + QLatin1Char(')') : QString()));
    };
    const Ergebnis r = TextCodec::writeNew(ziel, kVorne, db.size(), fuellen, pruefen);
    if (lesefehler)
        return kopierfehler(QStringLiteral("Es wurde keine Sicherungskopie gespeichert: ") + r.grund());
    if (r.fehlgeschlagen())
        return kopierfehler(r.grund());
    return Ergebnis::Erledigt;
}

// The copy at quit: after a failure the teacher may try again (the other
// program closed, room made on the disk) before the program ends.
void kopierenBisZumEnde()
{
    for (;;) {
        const Ergebnis r = kopieren();
        if (!r.fehlgeschlagen())
            return;
        Question q;
        q.message = QStringLiteral("Kopierfehler");
        q.explanation = r.grund() + QStringLiteral("\n\nDie Sicherungskopie kann jetzt noch einmal versucht werden. "
                                                   "\"Ende\" beendet das Programm ohne Sicherungskopie; die "
                                                   "Klassen-Datenbank bleibt, wie sie ist.");
        q.actionCaption = QStringLiteral("Noch einmal versuchen");
        q.cancelCaption = QStringLiteral("Ende");
        if (!Dialogs::ask(q))
            return;
    }
}
} // namespace

bool Sicherungskopie1()
{
    const Ergebnis r = kopieren();
    if (r.fehlgeschlagen())
        Dialogs::message(QStringLiteral("Kopierfehler"), r.grund());
    return !r.fehlgeschlagen();
}

void Sicherungskopie()
{
    // The whole-file check decides the fingerprint and the copy's name.
    Dateipruefung::abwarten();
    const bool sauber = SekIDB.isOpen() && !SekIDB.isReadOnly() && !DBbeschaedigt && !SekIDB.schadenGesehen() &&
                        Dateipruefung::abdruckErlaubt();
    if (!ok_ende) {
        // Set first: whatever happens below, the question comes once per run.
        ok_ende = true;
        Question q;
        q.message = QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?");
        if (DBbeschaedigt)
            q.explanation = QStringLiteral("Die Klassen-Datenbank ist beschädigt: Die Kopie erhält den Zusatz "
                                           "\"beschädigt\" im Namen und darf keine gute Sicherungskopie ersetzen.");
        q.actionCaption = QStringLiteral("Speichern");
        q.cancelCaption = QStringLiteral("Ende");
        // Copied through the open class database, which keeps other writers out meanwhile.
        if (Dialogs::ask(q))
            kopierenBisZumEnde();
    }
    const QString pfad = SekIDB.path();
    SekIDB.close();
    // Closed cleanly after writing: the next login need not read it whole.
    if (sauber)
        Dateiabdruck::merken(pfad);
    else
        Dateiabdruck::setzeOhneReparaturen(false);
    // After the copy: another run may write into the file from now on.
    KlassenSperre::freigeben();
}
} // namespace globalsModule

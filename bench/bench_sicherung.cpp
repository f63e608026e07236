// The program's end with its backup copy ("Speichern" at the question), as
// after a login whose whole-file check passed: the check of the file as it is
// closed, the copy through the open class database written and synced under
// its temporary name, the check of the copy, its name, the close and the
// fingerprint. For the demo class and year groups of 350 and 3,500 pupils with
// four half-years of remarks, competences and absences (tools/klassendb
// --schuelerzahl). Anchor: the same work with the tools at hand, in this
// process but for cp: SQLCipher's "PRAGMA quick_check" through its C API on a
// fresh keyed connection, cp of the file, fsync of the copy, and the check of
// the copy; cp's own start (its median on an empty file) taken off. Run by
// hand: bench_sicherung [runs]. Target: ours at most 1.5x the anchor, by the
// median of the per-run ratios (the two take turns, Messwerte::imWechsel).
// Medians, (min-max).
#include "Klassendateien.h"
#include "Messwerte.h"

#include "shared/Backup.h"
#include "shared/ClassDatabase.h"
#include "shared/Dateipruefung.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/Dialogs.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "ui/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>

namespace {
using Messwerte::median;
using Messwerte::out;

// Ours: the end of a run that checked its file at the login, until the class
// database is closed with its copy and fingerprint. -1 when no sound copy was
// made.
double unsere(const QString& db, ScriptedDialogs& dialoge)
{
    using namespace globalsModule;
    reset();
    DateiverwaltungUa::DBPfad = db;
    OrdnKlasse = QFileInfo(db).absolutePath();
    if (SekIDB.open(db, ClassDatabase::key()) != Database::OpenResult::Ok)
        return -1;
    Dateipruefung::anmeldung(Dateipruefung::Anmeldung::Geprueft);
    ok_ende = false;
    dialoge.log.clear();
    dialoge.answer(QStringLiteral("Speichern"));
    QElapsedTimer t;
    t.start();
    Sicherungskopie();
    const double ms = t.nsecsElapsed() / 1e6;
    QDir kopien(QDir(OrdnKlasse).filePath(QStringLiteral("Sicherungskopien")));
    const QStringList namen = kopien.entryList(QDir::Files);
    const bool ok = dialoge.log.size() == 1 && namen.size() == 1 && !namen[0].contains(QStringLiteral("beschädigt"));
    if (!ok)
        out << "ours: " << dialoge.texts().join(QLatin1Char('\n')) << Qt::endl;
    kopien.removeRecursively();
    reset();
    return ok ? ms : -1;
}

// cp of the file; milliseconds, -1 when it failed.
double cp(const QString& von, const QString& nach)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("cp"), {von, nach});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e6;
}

// The anchor: check, cp, fsync, check of the copy.
double anker(const QString& db, const QString& ziel)
{
    QElapsedTimer t;
    t.start();
    bool ok = Messwerte::quickCheck(db);
    ok = ok && cp(db, ziel) >= 0;
    const int fd = ok ? ::open(QFile::encodeName(ziel).constData(), O_WRONLY) : -1;
    ok = ok && fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    ok = ok && Messwerte::quickCheck(ziel);
    const double ms = t.nsecsElapsed() / 1e6;
    QFile::remove(ziel);
    return ok ? ms : -1;
}

struct Klasse {
    QString name;
    QString db;
    QList<double> unsere, anker, cpStart;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    QTemporaryDir dir;
    // The fingerprints go into the program folder's settings.
    ProgramFolder::setPath(dir.path());
    ScriptedDialogs dialoge;
    Dialogs::setService(&dialoge);
    const QString leer = QDir(dir.path()).absoluteFilePath(QStringLiteral("leer"));
    {
        QFile f(leer);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
    }
    QList<Klasse> klassen;
    {
        QList<Messwerte::Klassendatei> dateien;
        if (!Messwerte::dreiKlassen(dir.path(), dateien))
            return 1;
        for (const auto& d : dateien)
            klassen << Klasse{d.name, d.db, {}, {}, {}};
    }
    // Each class's end and the anchor in turn run by run, the classes one
    // after another; cp's start on an empty file after each anchor.
    QList<std::function<bool()>> seiten;
    for (Klasse& k : klassen)
        seiten << [&k, &dialoge] {
            k.unsere << unsere(k.db, dialoge);
            return k.unsere.last() >= 0;
        } << [&k, &leer] {
            const QString ordner = QFileInfo(k.db).absolutePath();
            k.anker << anker(k.db, ordner + QStringLiteral("/Kopie.rbd"));
            k.cpStart << cp(leer, ordner + QStringLiteral("/leer.rbd"));
            QFile::remove(ordner + QStringLiteral("/leer.rbd"));
            return k.anker.last() >= 0 && k.cpStart.last() >= 0;
        };
    const bool gelaufen = Messwerte::imWechsel(runs, seiten);
    Dialogs::setService(nullptr);
    if (!gelaufen) {
        out << "Ein Lauf ist fehlgeschlagen." << Qt::endl;
        return 1;
    }
    out << "runs: " << runs << Qt::endl;
    out << "the end of a run with its backup copy (medians, min-max; judged by the median of the per-run ratios):"
        << Qt::endl;
    for (const Klasse& k : klassen) {
        const double start = median(k.cpStart);
        QList<double> anker;
        for (double ms : k.anker)
            anker << std::max(0.01, ms - start);
        Messwerte::zeile(QStringLiteral("  ") + k.name, k.unsere,
                         QStringLiteral("quick_check + cp + fsync + quick_check of the copy, cp's start of %1 ms "
                                        "taken off")
                             .arg(start, 0, 'f', 1),
                         anker, 1.5);
    }
    return 0;
}

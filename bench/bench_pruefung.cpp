// The whole-file check the program runs in the background of every run whose
// login left it out (the file as closed here last): from its start until its
// result reached the UI thread, for the demo class and year groups of 350 and
// 3,500 pupils with four half-years of remarks, competences and absences
// (tools/klassendb --schuelerzahl), against SQLCipher's own "PRAGMA
// quick_check" on the same file through its C API: a read-only connection
// keyed with the class key, the check read to its end, on a thread started
// for it and joined. Both in this process, neither through a shell, both on a
// thread of their own, so both do the same work (a thread's start, the key
// derivation, every page read and deciphered). Run by hand: bench_pruefung
// [runs]. Target: ours at most 1.2x SQLCipher's, by the median of the
// per-run ratios (the two alternate in each run). Medians, (min-max).
#include "Klassendateien.h"
#include "Messwerte.h"

#include "shared/ClassDatabase.h"
#include "shared/Dateipruefung.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include <thread>

namespace {
using Messwerte::out;

// Ours: started as after a login that matched the fingerprint, until the
// result was taken on this (the UI) thread. -1 when it found anything.
double unsere(const QString& db)
{
    globalsModule::reset();
    if (globalsModule::SekIDB.open(db, ClassDatabase::key()) != Database::OpenResult::Ok)
        return -1;
    Dateipruefung::anmeldung(Dateipruefung::Anmeldung::Abdruck);
    // The UI thread sleeps until the result's event comes, as the program's
    // event loop does (processEvents with a time limit would spin: it drops
    // WaitForMoreEvents and takes a processor from the check); the timer only
    // bounds a check that never answers.
    QTimer grenze;
    grenze.setSingleShot(true);
    grenze.start(60000);
    QElapsedTimer t;
    t.start();
    Dateipruefung::starten();
    while (Dateipruefung::laeuft() && grenze.isActive() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = t.nsecsElapsed() / 1e6;
    const bool heil = !globalsModule::DBbeschaedigt && !Dateipruefung::laeuft();
    globalsModule::reset();
    return heil ? ms : -1;
}

// SQLCipher's own check through its C API, on a thread of its own.
double sqlcipher(const QString& db)
{
    QElapsedTimer t;
    t.start();
    bool ok = false;
    std::thread pruefung([&] { ok = Messwerte::quickCheck(db); });
    pruefung.join();
    const double ms = t.nsecsElapsed() / 1e6;
    return ok ? ms : -1;
}

struct Klasse {
    QString name;
    QString db;
    QList<double> unsere, sqlcipher;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    QTemporaryDir dir;
    QList<Klasse> klassen;
    {
        QList<Messwerte::Klassendatei> dateien;
        if (!Messwerte::dreiKlassen(dir.path(), dateien))
            return 1;
        for (const auto& d : dateien)
            klassen << Klasse{d.name, d.db, {}, {}};
    }
    for (Klasse& k : klassen) {
        unsere(k.db); // the file into the cache
        sqlcipher(k.db);
    }
    // Each class's check and SQLCipher's in turn run by run, the classes one after another.
    QList<std::function<bool()>> seiten;
    for (Klasse& k : klassen)
        seiten << [&k] {
            k.unsere << unsere(k.db);
            return true;
        } << [&k] {
            k.sqlcipher << sqlcipher(k.db);
            return true;
        };
    Messwerte::imWechsel(runs, seiten);
    for (const Klasse& k : klassen)
        if (k.unsere.contains(-1) || k.sqlcipher.contains(-1)) {
            out << "Ein Lauf ist fehlgeschlagen (" << k.name << ")." << Qt::endl;
            return 1;
        }
    out << "runs: " << runs << Qt::endl;
    out << "background whole-file check, start -> result on the UI thread (medians, min-max; judged by the median of "
           "the per-run ratios):"
        << Qt::endl;
    for (const Klasse& k : klassen)
        Messwerte::zeile(QStringLiteral("  ") + k.name, k.unsere,
                         QStringLiteral("SQLCipher's PRAGMA quick_check, C API, own thread"), k.sqlcipher, 1.2);
    return 0;
}

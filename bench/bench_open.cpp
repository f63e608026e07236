// The login's database work: opening the keyed class database and building
// the German-sorted pupil list, in a process that has shown and painted the
// login window (as the program has when the teacher presses "Start"), against
// the SQLCipher library called directly in the same process: open, key, the
// pupils selected in SQL order and every row read (what the sqlcipher shell
// does, without the shell's process start). Neither side starts a process;
// the two alternate which goes first. The quick check (PRAGMA quick_check)
// and the start-up repairs are left out: the line says so. The whole login in
// a fresh process, with both, is bench_startup's.
// Run by hand: bench_open [runs]. Target: ours at most 1.0x the library's.
#include "KlassenDb.h"
#include "Messwerte.h"

#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/GermanSort.h"
#include "shared/globalsModule.h"
#include "shell/App.h"
#include "shell/Passwort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

#include <sqlite3.h>

namespace {
using Messwerte::median;
using Messwerte::out;
using Messwerte::spanne;

// The demo class topped up to 35 listed pupils, each with remarks,
// competences, per-subject competences and absences in half-year 071.
bool schreibeKlasse(const QString& path, QString* jhrg)
{
    KlassenDbOptions o;
    if (const Ergebnis r = KlassenDb::schreibe(path, o); !r.erledigt()) {
        out << r.grund() << Qt::endl;
        return false;
    }
    *jhrg = KlassenDb::jahrgang(o);
    Database db;
    if (db.openWithKey(path, ClassDatabase::key()) != Database::OpenResult::Ok)
        return false;
    const QString st = KlassenDb::stufe(7, 1);
    bool ok = db.exec("begin transaction");
    const QStringList namen = {"Adler", "Böhm", "Christiansen", "Dörr", "Eßer", "Fuchs", "Günther", "Hahn"};
    QList<int> nummern = KlassenDb::klassenSchueler();
    for (int i = 0; nummern.size() < 35; ++i) {
        const int nr = 100 + i;
        ok = ok && db.exec("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang, Gebtag) "
                           "VALUES (?, ?, ?, 'W', '7a', ?, '2013-01-01')",
                           {nr, namen[i % namen.size()], QStringLiteral("Zoë"), *jhrg});
        nummern << nr;
    }
    for (int nr : nummern) {
        auto hat = [&](const char* table) {
            auto rs =
                db.query(QStringLiteral("SELECT 1 FROM %1 WHERE SchNummer = ? AND Stufe = ?").arg(table), {nr, st});
            return rs && !rs->isEmpty();
        };
        if (!hat("ZBemerkung"))
            ok = ok && db.exec("INSERT INTO ZBemerkung VALUES (?, ?, ?, ?, ?)",
                               {nr, st, "Mitglied im Schulchor.", "Gute Mitarbeit in Mathematik.",
                                "Arbeitet zuverlässig mit.\nÜbernimmt gern Verantwortung."});
        if (!hat("Kompetenzen"))
            ok = ok && db.exec("INSERT INTO Kompetenzen VALUES (?, ?, 'Fueb', '123451233', '234512344', "
                               "'345123455', '451234511', '')",
                               {nr, st});
        if (!hat("KompetenzenFach"))
            for (const char* fach : {"Deu", "Eng", "Mat"})
                ok = ok && db.exec("INSERT INTO KompetenzenFach VALUES (?, ?, ?, 'Fueb', '123451230', "
                                   "'234512340', '345123450', '451234510')",
                                   {nr, st, fach});
        if (!hat("FehlzSch"))
            ok = ok && db.exec("INSERT INTO FehlzSch VALUES (?, ?, 2, 0, 5, 1, NULL)", {nr, st});
    }
    ok = ok && db.exec("commit");
    if (!ok)
        out << "Datenbankfehler: " << db.lastError() << Qt::endl;
    return ok;
}

// Our path: open as the login does (plain first, then the key), read the
// pupils of the year group, one name query per pupil, German sort.
double unserWeg(const QString& path, const QString& jhrg, int* anzahl)
{
    using namespace globalsModule;
    QElapsedTimer t;
    t.start();
    if (SekIDB.open(path, ClassDatabase::key()) != Database::OpenResult::Ok)
        return -1;
    auto rs = SekIDB.query("SELECT rowid, SchNummer FROM Schueler WHERE Jahrgang = ?", {jhrg});
    QStringList keys;
    QList<int> numbers;
    for (int i = 0; rs && i < rs->size(); ++i) {
        const int nr = int(rs->row(i).integer("SchNummer"));
        numbers << nr;
        keys << SchuelerName4(nr);
    }
    GermanSort::sortiere(keys, numbers);
    const double ms = t.nsecsElapsed() / 1e6;
    *anzahl = numbers.size();
    SekIDB.close();
    return ms;
}

// The anchor: the library itself opens and keys the file, selects the
// pupils of the year group sorted by SQL and reads every row.
double bibliothek(const QString& path, const QString& jhrg, int* anzahl)
{
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    const QByteArray key = ClassDatabase::key();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_stmt* st = nullptr;
    int n = 0;
    bool ok = sqlite3_prepare_v2(db,
                                 "SELECT SchNummer, Name, Vorname FROM Schueler WHERE Jahrgang = ? ORDER BY Name, "
                                 "Vorname",
                                 -1, &st, nullptr) == SQLITE_OK;
    const QByteArray j = jhrg.toUtf8();
    ok = ok && sqlite3_bind_text(st, 1, j.constData(), int(j.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    QList<std::pair<QString, QString>> zeilen;
    int rc = SQLITE_ROW;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        zeilen.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)))});
        ++n;
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(db);
    const double ms = t.nsecsElapsed() / 1e6;
    *anzahl = n;
    return ok ? ms : -1;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Anwendung app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir dir;
    const QString path = dir.filePath("7a.rbd");
    QString jhrg;
    if (!schreibeKlasse(path, &jhrg))
        return 1;
    globalsModule::Klasse = "7a";

    // The login window on screen and painted: its drawing leaves the
    // processor in the state the login's key derivation meets.
    Passwort* fenster = Passwort::get();
    fenster->fuerAnmeldung();
    fenster->show();
    QCoreApplication::processEvents();

    QList<double> unsere, shells, verhaeltnis;
    int nUnser = 0, nShell = 0;
    unserWeg(path, jhrg, &nUnser); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        fenster->repaint(); // drawn right before, as when "Start" is pressed
        if (i % 2 == 0)
            unsere << unserWeg(path, jhrg, &nUnser);
        shells << bibliothek(path, jhrg, &nShell);
        if (i % 2 != 0) {
            fenster->repaint();
            unsere << unserWeg(path, jhrg, &nUnser);
        }
        verhaeltnis << unsere.last() / shells.last();
    }
    if (unsere.contains(-1) || shells.contains(-1)) {
        out << "Ein Lauf ist fehlgeschlagen." << Qt::endl;
        return 1;
    }
    const double a = median(unsere), b = median(shells);
    out << "pupils: ours " << nUnser << ", the library " << nShell << "; runs: " << runs << Qt::endl;
    out << qSetRealNumberPrecision(1) << Qt::fixed;
    out << "login open+list (both in this process with the login window shown, no process start; quick check "
           "and start-up repairs left out): ours "
        << a << " ms " << spanne(unsere) << "   anchor (SQLCipher library: open, key, select sorted, every row) " << b
        << " ms " << spanne(shells) << "   ratio " << qSetRealNumberPrecision(2) << a / b << "x (pairs "
        << median(verhaeltnis) << "x)   target <= 1.0x" << (a <= b ? "  (met)" : "  (missed)") << Qt::endl;
    delete fenster;
    return 0;
}

// The login's database work: opening the keyed class database and building
// the German-sorted pupil list of the year group, in a process that has shown
// and painted the login window (as the program has when the teacher presses
// "Start"), against the SQLCipher library called directly in the same process
// doing the same work: the file tried without a key first (its first page
// says it is no plain database), opened again with the key, the pupils' names
// selected in one statement and sorted with the platform's German collation
// (QCollator). Ours reads each name with the program's own per-pupil query
// and sorts with its own German rule. Neither side starts a process; both
// come right after a repaint of the login window, and they take turns at
// going first. The quick check (PRAGMA quick_check) and the start-up repairs
// are left out: the line says so. The whole login in a fresh process, with
// both, is bench_startup's.
// Run by hand: bench_open [runs]. Target: ours at most 1.15x the library's, by
// the median of the per-run ratios.
#include "KlassenDb.h"
#include "Messwerte.h"

#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/GermanSort.h"
#include "shared/globalsModule.h"
#include "shell/App.h"
#include "shell/Passwort.h"

#include <QCollator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

#include <sqlite3.h>

namespace {
using Messwerte::out;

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
    return rs ? ms : -1;
}

// The anchor: the library itself tries the file without a key, opens and
// keys it, selects the year group's pupils with their names in one statement
// and sorts them with the German collation.
double bibliothek(const QString& path, const QString& jhrg, const QCollator& deutsch, int* anzahl)
{
    const QByteArray datei = QFile::encodeName(path);
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(datei.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    const int ohneSchluessel = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    db = nullptr;
    if (ohneSchluessel != SQLITE_NOTADB ||
        sqlite3_open_v2(datei.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    const QByteArray key = ClassDatabase::key();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT SchNummer, Name, Vorname FROM Schueler WHERE Jahrgang = ?", -1, &st,
                                 nullptr) == SQLITE_OK;
    const QByteArray j = jhrg.toUtf8();
    ok = ok && sqlite3_bind_text(st, 1, j.constData(), int(j.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    QList<std::pair<QString, int>> zeilen;
    int rc = SQLITE_ROW;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW)
        zeilen.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) +
                           QStringLiteral(", ") +
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))),
                       sqlite3_column_int(st, 0)});
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::stable_sort(zeilen.begin(), zeilen.end(),
                     [&deutsch](const auto& a, const auto& b) { return deutsch.compare(a.first, b.first) < 0; });
    const double ms = t.nsecsElapsed() / 1e6;
    *anzahl = int(zeilen.size());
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

    const QCollator deutsch{QLocale(QLocale::German, QLocale::Germany)};
    int nUnser = 0, nAnker = 0;
    unserWeg(path, jhrg, &nUnser); // the file into the cache
    bibliothek(path, jhrg, deutsch, &nAnker);
    Messwerte::Paar p;
    const bool ok = Messwerte::imWechsel(
        runs, p,
        [&] {
            fenster->repaint(); // drawn right before, as when "Start" is pressed
            return unserWeg(path, jhrg, &nUnser);
        },
        [&] {
            fenster->repaint();
            return bibliothek(path, jhrg, deutsch, &nAnker);
        });
    if (!ok || nUnser != nAnker) {
        out << "Ein Lauf ist fehlgeschlagen." << Qt::endl;
        return 1;
    }
    out << "pupils: ours " << nUnser << ", the library " << nAnker << "; runs: " << runs << Qt::endl;
    Messwerte::zeile(QStringLiteral("login open+list (both in this process with the login window shown, no process "
                                    "start; quick check and start-up repairs left out)"),
                     p.unsere,
                     QStringLiteral("SQLCipher library: tried without key, opened with key, names selected, "
                                    "sorted by QCollator de_DE"),
                     p.anker, 1.15);
    delete fenster;
    return 0;
}

// The login's database work: opening the keyed class database and building
// the German-sorted pupil list, in a process that has shown and painted the
// login window (as the program has when the teacher presses "Start"), against
// the sqlcipher shell keying the same file and selecting the pupils. Ours runs
// inside a process that is already up, the shell is a fresh process each time,
// and the integrity check and the start-up repairs are left out: the line says
// so. The whole login in a fresh process, with both, is bench_startup's.
// Run by hand: bench_open [runs]. Target: ours at most 1.0x the shell's.
#include "KlassenDb.h"

#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/GermanSort.h"
#include "shared/globalsModule.h"
#include "shell/App.h"
#include "shell/Passwort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {
QTextStream out(stdout);

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QString spanne(const QList<double>& v)
{
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return QStringLiteral("(%1-%2)").arg(*lo, 0, 'f', 1).arg(*hi, 0, 'f', 1);
}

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

// The shell: start, key, the same select, all rows read back.
double shell(const QString& exe, const QString& path, const QString& jhrg, int* anzahl)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(exe, {path});
    // The year group is digits only (the writer rejects quotes).
    p.write("PRAGMA key='" + ClassDatabase::key() + "';\nSELECT SchNummer, Name, Vorname FROM Schueler WHERE " +
            "Jahrgang = '" + jhrg.toUtf8() + "' ORDER BY Name, Vorname;\n");
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    const QByteArray rows = p.readAllStandardOutput();
    const double ms = t.nsecsElapsed() / 1e6;
    *anzahl = int(rows.count('\n'));
    return ms;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Anwendung app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString exe = QStandardPaths::findExecutable("sqlcipher");
    if (exe.isEmpty()) {
        out << "sqlcipher ist nicht installiert." << Qt::endl;
        return 1;
    }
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

    QList<double> unsere, shells;
    int nUnser = 0, nShell = 0;
    unserWeg(path, jhrg, &nUnser); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        fenster->repaint(); // drawn right before, as when "Start" is pressed
        unsere << unserWeg(path, jhrg, &nUnser);
        shells << shell(exe, path, jhrg, &nShell);
    }
    if (unsere.contains(-1) || shells.contains(-1)) {
        out << "Ein Lauf ist fehlgeschlagen." << Qt::endl;
        return 1;
    }
    const double a = median(unsere), b = median(shells);
    out << "pupils: ours " << nUnser << ", sqlcipher " << nShell << "; runs: " << runs << Qt::endl;
    out << qSetRealNumberPrecision(1) << Qt::fixed;
    out << "login open+list (ours in a running process with the login window shown; process start, integrity "
           "check and start-up repairs left out): ours "
        << a << " ms " << spanne(unsere) << "   anchor (sqlcipher shell, fresh process: key + select) " << b << " ms "
        << spanne(shells) << "   ratio " << qSetRealNumberPrecision(2) << a / b << "x   target <= 1.0x"
        << (a <= b ? "  (met)" : "  (missed)") << Qt::endl;
    delete fenster;
    return 0;
}

// Start-up times on the demo class: process start to login window shown, and
// login accepted to start window shown, each against the key derivation the
// sqlcipher shell needs to open the same file.
// Run by hand: bench_startup [runs]. Target: under 150 ms each beyond the shell's open.
#include "KlassenDb.h"

#include "shared/ClassDatabase.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "shell/App.h"
#include "shell/Passwort.h"
#include "shell/Startfenster.h"
#include "ui/ScriptedDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {
QTextStream out(stdout);
const char* const kPasswort = "Bench2026";

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Program folder with the class's settings pointing at the demo class.
bool richteEin(const QString& dir, QString* db)
{
    const QString prog = QDir(dir).absoluteFilePath("Programm");
    const QString klasse = QDir(dir).absoluteFilePath("Klasse 7a");
    QDir().mkpath(prog + "/Pref-Ordner");
    QDir().mkpath(klasse);
    *db = klasse + "/7a.rbd";
    KlassenDbOptions o;
    o.passwort = kPasswort;
    if (const Ergebnis r = KlassenDb::schreibe(*db, o); !r.erledigt()) {
        out << r.grund() << Qt::endl;
        return false;
    }
    QFile f(prog + "/Pref-Ordner/Kalv7a.pref");
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(("#Update nein\n#DB " + *db + "\n").toUtf8());
    return true;
}

// Child mode: the program's start up to the login window on screen, then exit.
int kindBisAnmeldung(int argc, char** argv, const QString& prog)
{
    Anwendung app(argc, argv);
    ProgramFolder::setPath(prog);
    ScopedScriptedDialogs dialogs;
    App kalvestra;
    kalvestra.setExitHandler([] {});
    QTimer::singleShot(0, &kalvestra, &App::Event_Open);
    QTimer::singleShot(0, &kalvestra, [] {
        QCoreApplication::processEvents();
        if (Passwort::isOpen() && Passwort::get()->isVisible())
            out << "angezeigt" << Qt::endl;
        QCoreApplication::exit(0);
    });
    return app.exec();
}

// In this process: "Start" pressed with the right password until the start window shows.
double anmeldungBisStartfenster()
{
    globalsModule::reset();
    ScopedScriptedDialogs dialogs;
    App kalvestra;
    kalvestra.setExitHandler([] {});
    kalvestra.Event_Open();
    QCoreApplication::processEvents();
    Passwort* w = Passwort::get();
    w->Klass->setText("7a");
    w->EditField1->setText(kPasswort);
    QElapsedTimer t;
    t.start();
    w->PushButton1->click();
    while (!(Startfenster::isOpen() && Startfenster::get()->isVisible()) && t.elapsed() < 30000)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    if (!Startfenster::isOpen())
        return -1;
    kalvestra.beenden();
    return ms;
}

double shellOeffnen(const QString& exe, const QString& db)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(exe, {db});
    p.write("PRAGMA key='" + ClassDatabase::key() + "';\nSELECT count(*) FROM Schueler;\n");
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e6;
}

double prozessBisAnmeldung(const QString& self, const QString& prog)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(self, {"--kind", prog});
    if (!p.waitForFinished(30000) || !p.readAllStandardOutput().contains("angezeigt"))
        return -1;
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2 && QByteArray(argv[1]) == "--kind")
        return kindBisAnmeldung(argc, argv, QString::fromLocal8Bit(argv[2]));

    Anwendung app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString exe = QStandardPaths::findExecutable("sqlcipher");
    if (exe.isEmpty()) {
        out << "sqlcipher ist nicht installiert." << Qt::endl;
        return 1;
    }
    QTemporaryDir dir;
    QString db;
    if (!richteEin(dir.path(), &db))
        return 1;
    const QString prog = QDir(dir.path()).absoluteFilePath("Programm");
    ProgramFolder::setPath(prog);

    QList<double> start, login, shell;
    for (int i = 0; i < runs; ++i) {
        start << prozessBisAnmeldung(QCoreApplication::applicationFilePath(), prog);
        login << anmeldungBisStartfenster();
        shell << shellOeffnen(exe, db);
    }
    if (start.contains(-1) || login.contains(-1) || shell.contains(-1)) {
        out << "Ein Lauf ist fehlgeschlagen." << Qt::endl;
        return 1;
    }
    const double a = median(start), b = median(login), k = median(shell);
    auto urteil = [](double beyond) { return beyond < 150 ? "  (under 150 ms)" : "  (over 150 ms)"; };
    out << qSetRealNumberPrecision(1) << Qt::fixed << "runs: " << runs << Qt::endl;
    out << "sqlcipher shell open (key derivation): " << k << " ms" << Qt::endl;
    out << "process start -> login window shown:   " << a << " ms   beyond the shell: " << a - k << " ms"
        << urteil(a - k) << Qt::endl;
    out << "login accepted -> start window shown:  " << b << " ms   beyond the shell: " << b - k << " ms"
        << urteil(b - k) << Qt::endl;
    return 0;
}

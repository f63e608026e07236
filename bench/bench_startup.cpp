// Start-up times on the demo class, each to the first PAINT of a window:
// - process start -> login window painted, against a bare Qt program that
//   shows one window of the login window's size (nacktes_fenster beside this
//   executable, linked with Qt Widgets only; no key derivation happens
//   before the login window, so none is subtracted);
// - "Start" pressed with the right password -> start window painted (in this
//   process), against the sqlcipher shell keying the same file and counting
//   the pupils (the key derivation both must do), the shell's own start (its
//   run on no input) taken off, so that neither side pays a process start.
// - the whole login in a fresh process, process start -> start window painted,
//   for the demo class and year groups of 350 and 3,500 pupils with four
//   half-years of remarks, competences and absences (tools/klassendb
//   --schuelerzahl), against the demo class: once with the file as this
//   program closed it last (the usual login), once after the file changed
//   (its fingerprint dropped: the whole integrity check runs); the sqlcipher
//   shell keying each file and counting its pupils beside it.
// Each pair (ours and its anchor; the demo class and the year groups) takes
// turns at going first run by run; the lines are judged by the medians of the
// per-run ratios (and differences). Run by hand: bench_startup [runs].
// Targets: the login window at most 1.5x the bare window; the login at most
// 150 ms beyond the shell; the usual login of a year group at most 1.2x the
// demo class's. Medians, (min-max).
#include "KlassenDb.h"
#include "Messwerte.h"

#include "shared/ClassDatabase.h"
#include "shared/Dateiabdruck.h"
#include "shared/Dialogs.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "shell/App.h"
#include "shell/Passwort.h"
#include "shell/Startfenster.h"
#include "ui/ScriptedDialogs.h"
#include "ui/WidgetDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {
using Messwerte::median;
using Messwerte::out;
using Messwerte::spanne;
const char* const kPasswort = "Bench2026";

// Calls fertig once, after the first paint event of a widget whose window
// passes the test has been delivered.
class ErsterPaint : public QObject {
public:
    ErsterPaint(std::function<bool(QWidget*)> fenster, std::function<void()> fertig)
        : m_fenster(std::move(fenster)), m_fertig(std::move(fertig))
    {
        qApp->installEventFilter(this);
    }
    bool gemalt() const { return m_gemalt; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!m_gemalt && e->type() == QEvent::Paint && o->isWidgetType() &&
            m_fenster(static_cast<QWidget*>(o)->window())) {
            m_gemalt = true;
            // Queued: the paint itself and the flush of the window go first.
            QTimer::singleShot(0, this, [this] { m_fertig(); });
        }
        return false;
    }

private:
    std::function<bool(QWidget*)> m_fenster;
    std::function<void()> m_fertig;
    bool m_gemalt = false;
};

// Program folder with the class's settings pointing at the class database:
// the demo class, or a year group of that many pupils.
bool richteEin(const QString& dir, QString* db, int schuelerzahl = 0)
{
    const QString prog = QDir(dir).absoluteFilePath("Programm");
    const QString klasse = QDir(dir).absoluteFilePath("Klasse 7a");
    QDir().mkpath(prog + "/Pref-Ordner");
    QDir().mkpath(klasse);
    *db = klasse + "/7a.rbd";
    KlassenDbOptions o;
    o.passwort = kPasswort;
    o.schuelerzahl = schuelerzahl;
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

// Child mode: the program's own start (as main does) up to the login window's
// first paint, then exit.
int kindBisAnmeldung(int argc, char** argv, const QString& prog)
{
    Anwendung::deutscheUmgebung();
    Anwendung app(argc, argv);
    ProgramFolder::setPath(prog);
    WidgetDialogs echteDialoge;
    Dialogs::setProgramService(&echteDialoge);
    App kalvestra;
    kalvestra.setExitHandler([] {});
    ErsterPaint paint([](QWidget* w) { return w == Passwort::existing(); },
                      [] {
                          out << "gemalt" << Qt::endl;
                          QCoreApplication::exit(0);
                      });
    QTimer::singleShot(0, &kalvestra, &App::Event_Open);
    return app.exec();
}

// Child mode: the program's own start, the password typed once the login
// window is painted, "Start", up to the start window's first paint; then the
// program ends as the teacher ends it (no backup copy).
int kindAnmeldung(int argc, char** argv, const QString& prog)
{
    Anwendung::deutscheUmgebung();
    Anwendung app(argc, argv);
    ProgramFolder::setPath(prog);
    ScopedScriptedDialogs dialoge;
    App kalvestra;
    kalvestra.setExitHandler([] { QCoreApplication::exit(0); });
    ErsterPaint start([](QWidget* w) { return w == Startfenster::existing(); },
                      [&kalvestra] {
                          out << "gemalt" << Qt::endl;
                          kalvestra.beenden();
                      });
    ErsterPaint anmeldung([](QWidget* w) { return w == Passwort::existing(); },
                          [] {
                              Passwort* w = Passwort::get();
                              w->Klass->setText("7a");
                              w->EditField1->setText(kPasswort);
                              w->PushButton1->click();
                          });
    QTimer::singleShot(0, &kalvestra, &App::Event_Open);
    return app.exec();
}

// In this process: "Start" pressed with the right password until the start
// window's first paint.
double anmeldungBisStartfenster()
{
    globalsModule::reset();
    ScopedScriptedDialogs dialogs;
    App kalvestra;
    kalvestra.setExitHandler([] {});
    kalvestra.Event_Open();
    QCoreApplication::processEvents();
    Passwort* w = Passwort::get();
    w->repaint();
    w->Klass->setText("7a");
    w->EditField1->setText(kPasswort);
    bool fertig = false;
    ErsterPaint paint([](QWidget* f) { return f == Startfenster::existing(); }, [&fertig] { fertig = true; });
    QElapsedTimer t;
    t.start();
    w->PushButton1->click();
    while (!fertig && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!fertig)
        return -1;
    kalvestra.beenden();
    return ms;
}

// The shell keying the file and counting the pupils; with ohneArbeit, its run
// on no input (its own start).
double shellOeffnen(const QString& exe, const QString& db, bool ohneArbeit = false)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(exe, {db});
    if (!ohneArbeit)
        p.write("PRAGMA key='" + ClassDatabase::key() + "';\nSELECT count(*) FROM Schueler;\n");
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e6;
}

// Process start until the child reports the paint.
double kindprozess(const QString& self, const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(self, args);
    QByteArray ausgabe;
    double ms = -1;
    while (ms < 0 && p.waitForReadyRead(30000)) {
        ausgabe += p.readAllStandardOutput();
        if (ausgabe.contains("gemalt"))
            ms = t.nsecsElapsed() / 1e6;
    }
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    return ms;
}

struct Klasse {
    QString name;
    QString prog;
    QString db;
    QList<double> ueblich, geprueft, shell;
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2 && QByteArray(argv[1]) == "--kind")
        return kindBisAnmeldung(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc > 2 && QByteArray(argv[1]) == "--anmeldung")
        return kindAnmeldung(argc, argv, QString::fromLocal8Bit(argv[2]));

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
    QSize groesse;
    {
        ScopedScriptedDialogs dialogs;
        groesse = Passwort::get()->size();
        delete Passwort::get();
    }

    QList<Klasse> klassen;
    for (const auto& [name, zahl] :
         {std::pair{QStringLiteral("demo class"), 0}, std::pair{QStringLiteral("350 pupils"), 350},
          std::pair{QStringLiteral("3,500 pupils"), 3500}}) {
        Klasse k;
        k.name = name;
        const QString ordner = QDir(dir.path()).absoluteFilePath(QStringLiteral("jg%1").arg(zahl));
        if (!richteEin(ordner, &k.db, zahl))
            return 1;
        k.prog = QDir(ordner).absoluteFilePath("Programm");
        out << k.name << ": " << QString::number(QFileInfo(k.db).size() / 1e6, 'f', 1) << " MB" << Qt::endl;
        klassen << k;
    }

    const QString self = QCoreApplication::applicationFilePath();
    const QString nackt = QCoreApplication::applicationDirPath() + QStringLiteral("/nacktes_fenster");
    if (!QFileInfo(nackt).isExecutable()) {
        out << "nacktes_fenster fehlt neben bench_startup (cmake --build ... --target bench_startup)." << Qt::endl;
        return 1;
    }
    const QStringList leer{QString::number(groesse.width()), QString::number(groesse.height())};
    QList<double> start, bare, login, shell, shellStart;
    kindprozess(self, {"--kind", prog}); // the libraries into the file cache
    kindprozess(nackt, leer);
    QList<std::function<bool()>> seiten = {
        [&] {
            start << kindprozess(self, {"--kind", prog});
            return true;
        },
        [&] {
            bare << kindprozess(nackt, leer);
            return true;
        },
        [&] {
            ProgramFolder::setPath(prog);
            login << anmeldungBisStartfenster();
            return true;
        },
        [&] {
            const double leer = shellOeffnen(exe, db, true), voll = shellOeffnen(exe, db);
            shellStart << leer;
            shell << (leer < 0 || voll < 0 ? -1 : voll - leer);
            return true;
        },
    };
    for (Klasse& k : klassen)
        seiten << [&k, &self, &exe] {
            // The file as if changed since: the whole check; then the usual login.
            ProgramFolder::setPath(k.prog);
            QFile::remove(Dateiabdruck::ablage());
            k.geprueft << kindprozess(self, {"--anmeldung", k.prog});
            k.ueblich << kindprozess(self, {"--anmeldung", k.prog});
            k.shell << shellOeffnen(exe, k.db);
            return true;
        };
    Messwerte::imWechsel(runs, seiten);
    ProgramFolder::setPath(prog);
    for (const Klasse& k : klassen)
        if (k.ueblich.contains(-1) || k.geprueft.contains(-1) || k.shell.contains(-1)) {
            out << "Ein Lauf ist fehlgeschlagen (" << k.name << ")." << Qt::endl;
            return 1;
        }
    if (start.contains(-1) || bare.contains(-1) || login.contains(-1) || shell.contains(-1)) {
        out << "Ein Lauf ist fehlgeschlagen." << Qt::endl;
        return 1;
    }
    out << "runs: " << runs << Qt::endl;
    Messwerte::zeile(QStringLiteral("process start -> login window painted"), start,
                     QStringLiteral("bare Qt window, a separate program, Qt Widgets only"), bare, 1.5);
    QList<double> mehr;
    for (qsizetype i = 0; i < login.size() && i < shell.size(); ++i)
        mehr << login[i] - shell[i];
    const double b = Messwerte::median(mehr);
    out << qSetRealNumberPrecision(1) << Qt::fixed << "\"Start\" pressed -> start window painted: ours "
        << median(login) << " ms " << spanne(login) << "   sqlcipher shell keying and counting, its start ("
        << median(shellStart) << " ms) taken off, " << median(shell) << " ms " << spanne(shell)
        << "   beyond the shell (per run) " << b << " ms " << spanne(mehr) << "   target <= 150 ms beyond the shell"
        << (b <= 150 ? "  (met)" : "  (missed)") << Qt::endl;
    out << "whole login in a fresh process, process start -> start window painted (medians, min-max):" << Qt::endl;
    for (const Klasse& k : klassen) {
        const double u = median(k.ueblich), g = median(k.geprueft), sh = median(k.shell);
        out << qSetRealNumberPrecision(1) << "  " << k.name << ": ours " << u << " ms " << spanne(k.ueblich)
            << "   after a change (whole check) " << g << " ms " << spanne(k.geprueft) << "   sqlcipher shell " << sh
            << " ms " << spanne(k.shell) << "   ratio to the shell " << qSetRealNumberPrecision(2) << u / sh << "x"
            << Qt::endl;
    }
    for (int i = 1; i < klassen.size(); ++i) {
        const Klasse& k = klassen[i];
        Messwerte::zeile(QStringLiteral("login growth, ") + k.name, k.ueblich, QStringLiteral("the demo class's login"),
                         klassen.first().ueblich, 1.2);
        const double g = median(Messwerte::verhaeltnisse(k.geprueft, klassen.first().geprueft));
        out << qSetRealNumberPrecision(1) << "  (after a change, whole check: " << median(k.geprueft)
            << " ms against the demo's " << median(klassen.first().geprueft) << " ms, " << qSetRealNumberPrecision(2)
            << g << "x per run; no target)" << Qt::endl;
    }
    return 0;
}

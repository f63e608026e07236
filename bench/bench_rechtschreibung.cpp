// Spell checking:
// - checking 10,000 and 100,000 varied words (drawn from the installed German
//   dictionary with a fixed seed, one in twenty misspelt, so that nearly
//   every word is new to a cache) with the program's checker (the dictionary
//   loaded anew, its cache empty) against "hunspell -l -d de_DE" on the same
//   text, hunspell's own start and load (its run on an empty text) taken
//   off; both loads are reported apart;
// - one keystroke (the key, the re-check of its paragraph, layout and paint)
//   in a 20,000-word remark area (the demo class's remarks repeated) with
//   checking on, against the same area without it;
// - the suggestions for a typical misspelling (nothing cached).
// Ours and the anchor take turns at going first run by run; medians are
// reported with their spread, and each compared line is judged by the median
// of its per-run ratios. Run by hand: bench_rechtschreibung [runs].
// Targets: checking at most 0.25x hunspell; a keystroke at most 1.5x;
// suggestions at most 100 ms (median).
#include "KlassenDb.h"
#include "Messwerte.h"

#include "richtext/Rechtschreibpruefung.h"
#include "richtext/Rechtschreibung.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/Klassenwoerter.h"
#include "shared/ProgramFolder.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>
#include <random>

using richtext::Rechtschreibung;

namespace {
using Messwerte::median;
using Messwerte::out;
using Messwerte::spanne;

// The CPU time of this thread: what a suggestion costs, whatever else the machine does.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int woerterIn(const QString& t)
{
    return int(t.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size());
}

QString ziel(bool erreicht)
{
    return erreicht ? QStringLiteral("  (met)") : QStringLiteral("  (missed)");
}

// The remarks of the demo class, one paragraph each; `namen` gets the class's names.
QStringList demoBemerkungen(const QString& dir, QStringList* namen)
{
    const QString db = dir + "/7a.rbd";
    if (!KlassenDb::schreibe(db, {}).erledigt())
        return {};
    Database d;
    if (d.openWithKey(db, ClassDatabase::key()) != Database::OpenResult::Ok)
        return {};
    const auto jahrgang = d.query("SELECT Jahrgang FROM Schueler");
    *namen = Klassenwoerter::lesen(d, jahrgang && !jahrgang->isEmpty() ? jahrgang->first().text("Jahrgang") : "");
    QStringList absaetze;
    const auto rs = d.query("SELECT BemNeig, BemNoten, BemEntw FROM ZBemerkung");
    for (int i = 0; rs && i < rs->size(); ++i)
        for (const char* spalte : {"BemNeig", "BemNoten", "BemEntw"})
            for (const QString& zeile : rs->row(i).text(spalte).split('\n', Qt::SkipEmptyParts))
                absaetze << zeile;
    return absaetze;
}

// The paragraphs repeated until the text has `woerter` words.
QString text(const QStringList& absaetze, int woerter)
{
    QStringList t;
    int n = 0;
    for (int i = 0; n < woerter; ++i) {
        const QString& a = absaetze[i % absaetze.size()];
        t << a;
        n += woerterIn(a);
    }
    return t.join('\n') + '\n';
}

// The words of the installed German dictionary that stand alone (its flags cut off).
QStringList woerterbuch()
{
    QFile f(QStringLiteral("/usr/share/hunspell/de_DE.dic"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList w;
    f.readLine(); // the count
    while (!f.atEnd()) {
        const QString z = QString::fromUtf8(f.readLine()).trimmed();
        if (z.isEmpty() || z.startsWith(u'#') || z.startsWith(u'\t'))
            continue;
        // Not the stems that stand only in a compound or with an affix, nor forbidden words.
        const QString wort = z.section(u'/', 0, 0), flags = z.section(u'/', 1);
        if (wort.size() > 1 && !flags.contains(u'o') && !flags.contains(u'h') && !flags.contains(u'd') &&
            !flags.contains(u'f'))
            w << wort;
    }
    return w;
}

// Varied text of that many words drawn with a fixed seed, paragraphs of 40
// words ending in a full stop; every twentieth word misspelt (two letters
// swapped, or one dropped).
QString vielfalt(const QStringList& woerter, int anzahl)
{
    std::mt19937 zufall(20260101);
    std::uniform_int_distribution<qsizetype> wahl(0, woerter.size() - 1);
    QStringList absaetze, absatz;
    for (int i = 0; i < anzahl; ++i) {
        QString w = woerter[wahl(zufall)];
        if (i % 20 == 7 && w.size() > 3) {
            const int k = int(zufall() % (w.size() - 2)) + 1;
            if (i % 40 == 7)
                std::swap(w[k], w[k + 1]);
            else
                w.remove(k, 1);
        }
        absatz << w;
        if (absatz.size() == 40 || i == anzahl - 1) {
            absaetze << absatz.join(u' ') + u'.';
            absatz.clear();
        }
    }
    return absaetze.join(u'\n') + u'\n';
}

// hunspell on the text; falsch gets the number of words it lists.
double hunspell(const QString& exe, const QByteArray& eingabe, int* falsch = nullptr)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(exe, {"-l", "-i", "UTF-8", "-d", "de_DE"});
    p.write(eingabe);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return -1;
    const double ms = t.nsecsElapsed() / 1e6;
    if (falsch)
        *falsch = int(p.readAllStandardOutput().count('\n'));
    return ms;
}

// Ours on the text: every paragraph's words judged, as the marks do it.
int pruefe(const QString& t)
{
    Rechtschreibung& rs = Rechtschreibung::instanz();
    int falsch = 0;
    for (const QString& absatz : t.split('\n'))
        for (const Rechtschreibung::Wort& w : Rechtschreibung::woerter(absatz))
            falsch += !rs.richtig(absatz.mid(w.anfang, w.laenge), w.punkt);
    return falsch;
}

// Milliseconds per keystroke, typed in the middle of the area's text.
double tippen(QTextEdit& feld, int tasten)
{
    QTextCursor c(feld.document()->findBlockByNumber(feld.document()->blockCount() / 2));
    c.movePosition(QTextCursor::EndOfBlock);
    feld.setTextCursor(c);
    feld.ensureCursorVisible();
    QCoreApplication::processEvents();
    const QString folge = QStringLiteral(" Mathematick faellt schwer");
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < tasten; ++i) {
        const QChar z = folge[i % folge.size()];
        const int taste = z == u' ' ? Qt::Key_Space : Qt::Key_A + (z.toUpper().unicode() - u'A');
        QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, QString(z));
        QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, QString(z));
        QApplication::sendEvent(&feld, &druck);
        QApplication::sendEvent(&feld, &los);
        feld.viewport()->repaint();
    }
    return t.nsecsElapsed() / 1e6 / tasten;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QString exe = QStandardPaths::findExecutable("hunspell");
    if (exe.isEmpty()) {
        out << "hunspell ist nicht installiert (scripts/install-deps)." << Qt::endl;
        return 1;
    }
    ScopedScriptedDialogs dialoge;
    QTemporaryDir dir;
    ProgramFolder::setPath(dir.path());
    QStringList namen;
    const QStringList absaetze = demoBemerkungen(dir.path(), &namen);
    if (absaetze.isEmpty()) {
        out << "Die Demo-Klasse ließ sich nicht anlegen." << Qt::endl;
        return 1;
    }
    const QStringList woerter = woerterbuch();
    if (woerter.size() < 10000) {
        out << "Das deutsche Wörterbuch fehlt (hunspell-de-de)." << Qt::endl;
        return 1;
    }
    Rechtschreibung& rs = Rechtschreibung::instanz();

    // Checking, paired with hunspell, on 10,000 and 100,000 varied words.
    struct Pruefung {
        int woerter;
        QString text;
        QByteArray eingabe;
        QList<double> pruefen, anker;
        int falsch = 0, hunspellFalsch = 0;
    };
    QList<Pruefung> pruefungen;
    for (int n : {10000, 100000}) {
        Pruefung p;
        p.woerter = n;
        p.text = vielfalt(woerter, n);
        p.eingabe = p.text.toUtf8();
        pruefungen << p;
    }
    QList<double> laden, ankerLaden, vorschlag, vorschlagCpu;
    hunspell(exe, pruefungen.first().eingabe); // the dictionary into the file cache
    // Ours (the dictionary loaded anew outside the clock) and hunspell on each
    // text, side by side.
    QList<std::function<bool()>> seiten;
    for (Pruefung& p : pruefungen) {
        seiten << [&, p = &p] {
            rs.setzeOrdner();
            QElapsedTimer t;
            t.start();
            rs.warten();
            laden << t.nsecsElapsed() / 1e6;
            if (rs.stand() != Rechtschreibung::Stand::Bereit) {
                out << "Kein deutsches Wörterbuch gefunden (hunspell-de-de)." << Qt::endl;
                return false;
            }
            rs.setzeKlassenwoerter(namen); // as after the login
            t.start();
            p->falsch = pruefe(p->text);
            p->pruefen << t.nsecsElapsed() / 1e6;
            return true;
        };
        seiten << [&, p = &p] {
            const double leer = hunspell(exe, QByteArray());
            const double voll = hunspell(exe, p->eingabe, &p->hunspellFalsch);
            if (leer < 0 || voll < 0) {
                out << "hunspell ist fehlgeschlagen." << Qt::endl;
                return false;
            }
            ankerLaden << leer;
            p->anker << std::max(0.01, voll - leer);
            return true;
        };
    }
    if (!Messwerte::imWechsel(runs, seiten))
        return 1;
    // The suggestions with the dictionary loaded anew each time: nothing cached.
    for (int i = 0; i < runs; ++i) {
        rs.setzeOrdner();
        rs.warten();
        rs.setzeKlassenwoerter(namen);
        const double cpu = cpuMs();
        QElapsedTimer t;
        t.start();
        const QStringList v = rs.vorschlaege("Mathematick");
        vorschlag << t.nsecsElapsed() / 1e6;
        vorschlagCpu << cpuMs() - cpu;
        if (!v.contains("Mathematik")) {
            out << "Kein Vorschlag \"Mathematik\" für \"Mathematick\"." << Qt::endl;
            return 1;
        }
    }

    // Suggestions for other typical misspellings, each once, nothing cached.
    QList<double> andere, andereCpu;
    for (const char* w : {"Hausaufgabn", "Schuelr", "aufmerksamm", "Verantwortng", "konzentrirt", "Mitarbiet",
                          "Unterricth", "hilfsbereitt", "Leistungn", "regelmäsig"}) {
        const double cpu = cpuMs();
        QElapsedTimer t;
        t.start();
        rs.vorschlaege(QString::fromUtf8(w));
        andere << t.nsecsElapsed() / 1e6;
        andereCpu << cpuMs() - cpu;
    }

    // One keystroke in 20,000 words, with checking and without.
    const QString zwanzigtausend = text(absaetze, 20000);
    auto taste = [&](bool pruefen) {
        QTextEdit feld;
        if (pruefen)
            richtext::pruefeRechtschreibung(&feld);
        feld.resize(664, 221);
        feld.setPlainText(zwanzigtausend);
        feld.show();
        return tippen(feld, 40);
    };
    Messwerte::Paar tasten;
    Messwerte::imWechsel(
        runs, tasten, [&] { return taste(true); }, [&] { return taste(false); });

    const double l = median(laden);
    out << qSetRealNumberPrecision(1) << Qt::fixed << "runs: " << runs << Qt::endl;
    for (const Pruefung& pr : pruefungen)
        Messwerte::zeile(QStringLiteral("checking %1 varied words (judged wrong: ours %2, hunspell %3)")
                             .arg(QLocale(QLocale::English).toString(pr.woerter))
                             .arg(pr.falsch)
                             .arg(pr.hunspellFalsch),
                         pr.pruefen, QStringLiteral("hunspell -l, its start and load taken off"), pr.anker, 0.25);
    out << qSetRealNumberPrecision(1) << "dictionary load: ours " << l << " ms " << spanne(laden)
        << " (in the background)   hunspell start and load " << median(ankerLaden) << " ms " << spanne(ankerLaden)
        << Qt::endl;
    Messwerte::zeile(QStringLiteral("keystroke in 20,000 words, checking on"), tasten.unsere,
                     QStringLiteral("the same area, checking off"), tasten.anker, 1.5, {QStringLiteral("ms"), 2});
    const double v = median(vorschlag);
    out << qSetRealNumberPrecision(1) << "suggestions for \"Mathematick\": median " << v << " ms " << spanne(vorschlag)
        << " (CPU " << median(vorschlagCpu) << " ms)   target <= 100 ms" << ziel(v <= 100) << Qt::endl;
    out << "suggestions for ten other misspellings: median " << median(andere) << " ms " << spanne(andere) << " (CPU "
        << median(andereCpu) << " ms)   target <= 100 ms" << ziel(median(andere) <= 100) << Qt::endl;
    return 0;
}

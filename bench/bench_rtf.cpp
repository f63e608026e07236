// Opening a large change log (about 5 MB of RTF), in the change-log viewer and
// in the text editor: reading it with the first page on screen, and reading it
// with every page laid out; each against pandoc and LibreOffice (soffice
// --headless --convert-to txt) converting the whole file to plain text.
// Every side is a fresh process timed from its start (ours until the child
// reports the first page painted, then every page laid out; the anchors
// until they end); a run takes them as pandoc, viewer, editor, LibreOffice,
// the next run in the reverse order. LibreOffice gets a profile of its own,
// made once before the runs. Targets: the first page at most 1/8 of an
// anchor's whole conversion; the whole document at most 0.3x pandoc's and
// 1.0x LibreOffice's; each judged by the median of the per-run ratios. Also the reading alone (in this process),
// and whether the page count the view reaches once its pages are all cut is
// the full layout's. Medians of several runs with their spread (min-max). Run
// by hand: bench_rtf [runs].
#include "Messwerte.h"
#include "richtext/PagedTextView.h"
#include "richtext/Pagination.h"
#include "richtext/RtfReader.h"
#include "shell/Textwindow1.h"
#include "texteditor/Dokumentstile.h"
#include "texteditor/TextDateien.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
using Messwerte::median;
using Messwerte::spanne;
// About `target` bytes of a change log as a word processor would write it:
// font and colour tables, an info block, styled paragraphs with umlauts as
// \'xx, Unicode escapes, tabs, line breaks and now and then a small picture.
QByteArray generate(qsizetype target)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                     "{\\f1\\froman\\fcharset0 Times New Roman;}{\\f2\\fmodern\\fcharset238 Courier New CE;}}\n"
                     "{\\colortbl;\\red0\\green0\\blue128;\\red200\\green0\\blue0;}\n"
                     "{\\*\\generator Bench;}{\\info{\\title \\'c4nderungen}{\\author Bench}}\n"
                     "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\\deftab708\n";
    int n = 0;
    while (rtf.size() < target) {
        ++n;
        const QByteArray num = QByteArray::number(n);
        rtf += "\\pard\\sb120\\sa60\\qc{\\b\\fs28\\cf1 Version " + num + "}\\par\n";
        rtf += "\\pard\\li360\\fi-360\\qj\\f1\\fs24 \\'95\\tab Eintrag " + num +
               ": Die {\\i Sch\\'fclerliste} wird jetzt nach dem {\\b deutschen} Alphabet sortiert; "
               "{\\ul \\'c4nderungen} an Bemerkungen gehen nicht mehr verloren. Gr\\'fc\\'dfe \\u8364? und "
               "\\u8222?Anf\\'fchrungszeichen\\u8220?.\\line Zweite Zeile mit {\\cf2 roter Schrift} und "
               "{\\f2\\'b9\\'e6} Sonderzeichen.\\par\n";
        if (n % 50 == 0)
            rtf += "{\\pict\\pngblip\\picw16\\pich16 89504e470d0a1a0a0000000d494844520000001000000010080200000090916836"
                   "000000164944415478da6338c1c040126218d530aa61f86a00001d0dc8010123db780000000049454e44ae426082}"
                   "\\par\n";
    }
    return rtf + "}";
}

double runTool(const QString& program, const QStringList& args, const QString& workDir, bool* ok)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    *ok = p.waitForFinished(10 * 60 * 1000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!*ok)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAll().constData());
    return ms;
}

QList<double> laeufe(int n, const std::function<double()>& f)
{
    QList<double> r;
    for (int i = 0; i < n; ++i)
        r << f();
    return r;
}

// anker empty: the anchor program is not installed.
void zeile(const char* was, const QList<double>& unsere, const char* ankerName, const QList<double>& anker, double ziel)
{
    if (anker.isEmpty()) {
        std::printf("%s: ours %.0f ms %s   anchor (%s): anchor not installed, line skipped\n", was, median(unsere),
                    qPrintable(spanne(unsere, 0)), ankerName);
        return;
    }
    Messwerte::zeile(QString::fromUtf8(was), unsere,
                     QString::fromUtf8(ankerName) + QStringLiteral(", whole file to text, fresh process"), anker, ziel,
                     {QStringLiteral("ms"), 0});
}

QByteArray lesen(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

namespace {
// Child: the file opened as one of the two windows opens it; prints "erste"
// once page 1 is painted and "alle" with the page count once every page is cut.
int kind(const QString& modus, const QString& path)
{
    if (modus == QLatin1String("--betrachter")) {
        Textwindow1* w = Textwindow1::get();
        w->TestDisplay->setRTF(lesen(path));
        w->show();
        w->TestDisplay->viewport()->grab();
        std::printf("erste %d\n", w->TestDisplay->pagedDocument().knownPageCount());
        std::fflush(stdout);
        while (!w->TestDisplay->pagedDocument().paginationDone())
            QCoreApplication::processEvents();
        std::printf("alle %d\n", w->TestDisplay->pagedDocument().knownPageCount());
        std::fflush(stdout);
        delete w;
        return 0;
    }
    richtext::PagedTextView view;
    view.resize(620, 567);
    view.show();
    std::unique_ptr<QTextDocument> doc = view.newDocument();
    QPageLayout seite = view.defaultPageLayout();
    TextDateien::lies(lesen(path), path, QStringLiteral("UTF-8"), doc.get(), seite, nullptr);
    Dokumentstile::loadCharacterStyles(doc.get());
    Dokumentstile::loadParagraphStyles(doc.get());
    view.takeDocument(std::move(doc), seite);
    view.setTextCursor(QTextCursor(view.document()));
    view.viewport()->grab();
    std::printf("erste %d\n", view.pagedDocument().knownPageCount());
    std::fflush(stdout);
    while (!view.pagedDocument().paginationDone())
        QCoreApplication::processEvents();
    std::printf("alle %d\n", view.pagedDocument().knownPageCount());
    std::fflush(stdout);
    return 0;
}

struct Kindzeiten {
    double erste = -1, alle = -1;
    int seitenErste = 0, seitenAlle = 0;
};

// Our side in a fresh process: the times from its start to its two reports.
Kindzeiten kindprozess(const QString& modus, const QString& path)
{
    Kindzeiten z;
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {modus, path});
    QByteArray ausgabe;
    while (z.alle < 0 && p.waitForReadyRead(10 * 60 * 1000)) {
        ausgabe += p.readAllStandardOutput();
        for (const QByteArray& zeile : ausgabe.split('\n')) {
            if (z.erste < 0 && zeile.startsWith("erste ")) {
                z.erste = t.nsecsElapsed() / 1e6;
                z.seitenErste = zeile.mid(6).toInt();
            }
            if (z.alle < 0 && zeile.startsWith("alle ")) {
                z.alle = t.nsecsElapsed() / 1e6;
                z.seitenAlle = zeile.mid(5).toInt();
            }
        }
    }
    if (!p.waitForFinished(60000) || p.exitCode() != 0 || z.erste < 0 || z.alle < 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(modus), p.readAllStandardError().constData());
        return {};
    }
    return z;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]).startsWith("--"))
        return kind(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    const int runs = std::max(1, argc > 1 ? atoi(argv[1]) : 5);
    const qsizetype target = 5 * 1024 * 1024;
    const QByteArray rtf = generate(target);

    QTemporaryDir dir;
    const QString path = dir.filePath("aenderungen.rtf");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(rtf) != rtf.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    std::printf("document: %.2f MB RTF, %d runs (medians), every side a fresh process, in turns\n",
                double(rtf.size()) / (1024 * 1024), runs);

    const QString pandoc = QStandardPaths::findExecutable("pandoc");
    if (pandoc.isEmpty()) {
        std::printf("pandoc is not installed: no anchor\n");
        return 1;
    }
    // LibreOffice with a profile of its own, made once before the runs.
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QStringList officeArgs = {QStringLiteral("-env:UserInstallation=file://") + dir.filePath("lo-profil"),
                                    "--headless",
                                    "--convert-to",
                                    "txt:Text (encoded):UTF8",
                                    "--outdir",
                                    dir.filePath("lo"),
                                    path};
    bool mitOffice = false;
    if (!soffice.isEmpty()) {
        bool r = false;
        runTool(soffice, officeArgs, dir.path(), &r);
        mitOffice = r && QFileInfo::exists(dir.filePath("lo/aenderungen.txt"));
    }
    // Each side once before the runs: the programs and the file into the cache.
    bool ok = true;
    runTool(pandoc, {"-f", "rtf", "-t", "plain", "-o", "pandoc.txt", path}, dir.path(), &ok);
    if (!ok)
        return 1;
    kindprozess(QStringLiteral("--betrachter"), path);
    kindprozess(QStringLiteral("--editor"), path);

    QList<double> anker, office, betrachter, betrachterGanz, editor, editorGanz;
    int seitenAnfang = 0, seitenGezeigt = 0;
    const std::function<bool()> seiten[] = {
        [&] {
            bool r = false;
            anker << runTool(pandoc, {"-f", "rtf", "-t", "plain", "-o", "pandoc.txt", path}, dir.path(), &r);
            return r;
        },
        [&] {
            if (!mitOffice)
                return true;
            bool r = false;
            office << runTool(soffice, officeArgs, dir.path(), &r);
            return r;
        },
        [&] {
            const Kindzeiten z = kindprozess(QStringLiteral("--betrachter"), path);
            betrachter << z.erste;
            betrachterGanz << z.alle;
            seitenAnfang = z.seitenErste;
            seitenGezeigt = z.seitenAlle;
            return z.alle >= 0;
        },
        [&] {
            const Kindzeiten z = kindprozess(QStringLiteral("--editor"), path);
            editor << z.erste;
            editorGanz << z.alle;
            return z.alle >= 0;
        },
    };
    if (!Messwerte::imWechsel(runs, {seiten[0], seiten[2], seiten[3], seiten[1]}))
        return 1;

    // The reading alone, in this process, the file read from disk each time.
    qsizetype chars = 0;
    const QList<double> nurLesen = laeufe(runs, [&] {
        QElapsedTimer t;
        t.start();
        QTextDocument doc;
        richtext::RtfReader reader;
        reader.read(lesen(path), &doc);
        chars = doc.characterCount();
        return t.nsecsElapsed() / 1e6;
    });

    // The page count of the whole document laid out at once, for comparison.
    int seitenVoll = 0;
    {
        richtext::PagedTextView view;
        view.setRTF(rtf);
        QTextDocument* kopie = view.document()->clone();
        richtext::PagedDocument voll(kopie);
        voll.setPageLayout(view.pageLayout());
        seitenVoll = voll.pageCount();
        delete kopie;
    }

    std::printf("%-48s %6.0f ms %s  (%lld characters, in this process)\n", "reading alone (RtfReader)",
                median(nurLesen), qPrintable(spanne(nurLesen, 0)), (long long)chars);
    zeile("change-log viewer: read + page 1 painted", betrachter, "pandoc", anker, 0.125);
    zeile("change-log viewer: read + page 1 painted", betrachter, "LibreOffice", office, 0.125);
    zeile("change-log viewer: read + every page laid out", betrachterGanz, "pandoc", anker, 0.3);
    zeile("change-log viewer: read + every page laid out", betrachterGanz, "LibreOffice", office, 1.0);
    zeile("text editor: read + page 1 painted", editor, "pandoc", anker, 0.125);
    zeile("text editor: read + page 1 painted", editor, "LibreOffice", office, 0.125);
    zeile("text editor: read + every page laid out", editorGanz, "pandoc", anker, 0.3);
    zeile("text editor: read + every page laid out", editorGanz, "LibreOffice", office, 1.0);
    std::printf("pages: %d known at the first paint, %d once all are cut, %d laid out at once  %s\n", seitenAnfang,
                seitenGezeigt, seitenVoll, seitenGezeigt == seitenVoll ? "ok" : "DIFFERENT");
    return 0;
}

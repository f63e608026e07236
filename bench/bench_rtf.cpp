// Opening a large change log (about 5 MB of RTF): reading it and the first
// page on screen together, in the change-log viewer and in the text editor,
// against pandoc converting the same file to plain text. Target: at most 1/8
// of pandoc's time. Also the reading alone, and whether the page count the
// view reaches once its pages are all cut is the full layout's. Medians of
// several runs. Run by hand: bench_rtf [runs].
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
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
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

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QList<double> laeufe(int n, const std::function<double()>& f)
{
    QList<double> r;
    for (int i = 0; i < n; ++i)
        r << f();
    return r;
}

void zeile(const char* was, double unsere, double anker, double ziel)
{
    const double q = unsere / anker;
    std::printf("%-44s ours %8.0f ms  anchor (pandoc) %8.0f ms  ratio %6.3f  target <= %.3f  %s\n", was, unsere, anker,
                q, ziel, q <= ziel ? "ok" : "MISSED");
}

QByteArray lesen(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? atoi(argv[1]) : 3);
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
    std::printf("document: %.2f MB RTF, %d runs (medians)\n", double(rtf.size()) / (1024 * 1024), runs);

    const QString pandoc = QStandardPaths::findExecutable("pandoc");
    if (pandoc.isEmpty()) {
        std::printf("pandoc is not installed: no anchor\n");
        return 1;
    }
    bool ok = true;
    const double anker = median(laeufe(runs, [&] {
        bool r = false;
        const double ms = runTool(pandoc, {"-f", "rtf", "-t", "plain", "-o", "pandoc.txt", path}, dir.path(), &r);
        ok = ok && r;
        return ms;
    }));
    if (!ok)
        return 1;

    // The reading alone, the file read from disk each time.
    qsizetype chars = 0;
    const double nurLesen = median(laeufe(runs, [&] {
        QElapsedTimer t;
        t.start();
        QTextDocument doc;
        richtext::RtfReader reader;
        reader.read(lesen(path), &doc);
        chars = doc.characterCount();
        return t.nsecsElapsed() / 1e6;
    }));

    // The change-log viewer: the fetched text set into its view, the window
    // shown, page 1 painted.
    int seitenAnfang = 0, seitenGezeigt = 0;
    const double betrachter = median(laeufe(runs, [&] {
        QElapsedTimer t;
        t.start();
        Textwindow1* w = Textwindow1::get();
        w->TestDisplay->setRTF(lesen(path));
        w->show();
        w->TestDisplay->viewport()->grab();
        const double ms = t.nsecsElapsed() / 1e6;
        seitenAnfang = w->TestDisplay->pagedDocument().knownPageCount();
        // The rest of the pages are cut while the window waits.
        while (!w->TestDisplay->pagedDocument().paginationDone())
            QCoreApplication::processEvents();
        seitenGezeigt = w->TestDisplay->pagedDocument().knownPageCount();
        delete w;
        return ms;
    }));

    // The text editor: the file read into a new document as its load does,
    // taken over by the view, page 1 painted.
    const double editor = median(laeufe(runs, [&] {
        richtext::PagedTextView view;
        view.resize(620, 567);
        view.show();
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QTextDocument> doc = view.newDocument();
        QPageLayout seite = view.defaultPageLayout();
        TextDateien::lies(lesen(path), path, QStringLiteral("UTF-8"), doc.get(), seite, nullptr);
        Dokumentstile::loadCharacterStyles(doc.get());
        Dokumentstile::loadParagraphStyles(doc.get());
        view.takeDocument(std::move(doc), seite);
        view.setTextCursor(QTextCursor(view.document()));
        view.viewport()->grab();
        return t.nsecsElapsed() / 1e6;
    }));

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

    std::printf("%-44s %8.0f ms  (%lld characters)\n", "reading alone (RtfReader)", nurLesen, (long long)chars);
    zeile("change-log viewer: read + page 1 painted", betrachter, anker, 0.125);
    zeile("text editor: read + page 1 painted", editor, anker, 0.125);
    std::printf("pages: %d known at the first paint, %d once all are cut, %d laid out at once  %s\n", seitenAnfang,
                seitenGezeigt, seitenVoll, seitenGezeigt == seitenVoll ? "ok" : "DIFFERENT");
    return 0;
}

// RTF reading speed on a large generated document: our reader against
// pandoc and LibreOffice (when installed) on the same file. Run by hand.
#include "richtext/RtfReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>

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
            rtf +=
                "{\\pict\\pngblip\\picw16\\pich16 89504e470d0a1a0a0000000d49484452000000100000001008060000001ff3ff61}"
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

qint64 fileSize(const QString& path)
{
    return QFile(path).size();
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
    std::printf("document: %.2f MB RTF\n", double(rtf.size()) / (1024 * 1024));

    // Our reader: best of three, the file read from disk each time.
    double best = 1e18;
    qsizetype chars = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QTextDocument doc;
        richtext::RtfReader reader;
        reader.read(f.readAll(), &doc);
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
        chars = doc.characterCount();
    }
    std::printf("%-34s %9.0f ms  (%lld characters)\n", "RtfReader into QTextDocument", best, (long long)chars);

    bool ok = false;
    const QString pandoc = QStandardPaths::findExecutable("pandoc");
    if (pandoc.isEmpty()) {
        std::printf("%-34s not installed\n", "pandoc -f rtf -t plain");
    } else {
        const double ms = runTool(pandoc, {"-f", "rtf", "-t", "plain", "-o", "pandoc.txt", path}, dir.path(), &ok);
        if (ok)
            std::printf("%-34s %9.0f ms  (%lld bytes of text)\n", "pandoc -f rtf -t plain", ms,
                        (long long)fileSize(dir.filePath("pandoc.txt")));
    }

    QString office = QStandardPaths::findExecutable("libreoffice");
    if (office.isEmpty())
        office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty()) {
        std::printf("%-34s not installed\n", "libreoffice --convert-to txt");
    } else {
        // A profile of its own, made by a first run on a tiny file, so that the
        // timed run does no first-start work.
        const QString profile = "-env:UserInstallation=file://" + dir.filePath("lo-profile");
        const QString out = dir.filePath("lo");
        QDir().mkpath(out);
        const QString tiny = dir.filePath("klein.rtf");
        {
            QFile f(tiny);
            f.open(QIODevice::WriteOnly);
            f.write("{\\rtf1 x}");
        }
        runTool(office, {profile, "--headless", "--convert-to", "txt:Text", "--outdir", out, tiny}, dir.path(), &ok);
        const double ms = runTool(office, {profile, "--headless", "--convert-to", "txt:Text", "--outdir", out, path},
                                  dir.path(), &ok);
        if (ok)
            std::printf("%-34s %9.0f ms  (%lld bytes of text)\n", "libreoffice --headless --convert-to txt", ms,
                        (long long)fileSize(out + "/aenderungen.txt"));
    }
    return 0;
}

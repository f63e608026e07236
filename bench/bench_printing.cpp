// Printing, each against an anchor in the same run (medians of fresh
// processes, so that every run is a cold first one):
// - 300 dense A4 pages previewed, from the report's first page until the real
//   preview window has painted page 1, against printing the same 300 pages to
//   PDF. Target: at most 1.0x.
// - the memory the preview takes at its peak above a shown window. Target:
//   at most 150 MiB.
// - 30 pages to PDF against QTextDocument::print of the same text. Target:
//   at most 1.0x.
// Run by hand: bench_printing [runs].
#include "DichteSeiten.h"
#include "printing/Druck.h"
#include "shared/PageSetupText.h"
#include "ui/PrintPreview.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {
QTextStream out(stdout);

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A field of /proc/self/status in KiB.
qint64 status(const char* feld)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& z : f.readAll().split('\n'))
        if (z.startsWith(feld))
            return z.mid(qstrlen(feld)).trimmed().split(' ').first().toLongLong();
    return 0;
}

QPageLayout a4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

void einrichten()
{
    Druck::FontName = QStringLiteral("Arial");
    Druck::FontSize = 10;
    Druck::gThePrintSettings = PageSetupText::toText(a4());
}

// Child: the report's pages to PDF; prints the seconds.
int kindPdf(int seiten, const QString& datei)
{
    ScopedScriptedDialogs dialogs;
    einrichten();
    Druck::Druckauftrag a;
    a.vorschau = false;
    a.zeichne = [seiten](Druck::Surface& g, int, int w, int h) { DichteSeiten::zeichne(g, w, h, seiten); };
    dialogs.printAnswers << true;
    dialogs.printOutputFile = datei;
    QElapsedTimer t;
    t.start();
    Druck::drucke(a);
    out << t.nsecsElapsed() / 1e9 << Qt::endl;
    return 0;
}

// Child: the same text through QTextDocument::print, paginated by it;
// prints the seconds.
int kindTextDocument(int seiten, const QString& datei)
{
    einrichten();
    // As many paragraphs per page as the report lays out.
    QPrinter messen(QPrinter::HighResolution);
    messen.setOutputFormat(QPrinter::PdfFormat);
    messen.setOutputFileName(datei + QStringLiteral(".messen"));
    Druck::PrinterGraphics g(messen);
    Druck::Texteigenschaft(g);
    const QSizeF papier = a4().fullRectPoints().size();
    const QString absatz = DichteSeiten::absatz() + DichteSeiten::absatz();
    int y = 80, n = 0;
    while (y < papier.height() - 80) {
        y += g.StringHeight(absatz, int(papier.width() - 100));
        ++n;
    }
    QString html;
    for (int s = 0; s < seiten; ++s) {
        html += QStringLiteral("<p align=center style=\"margin:0\">Seite %1</p>").arg(s + 1);
        for (int i = 0; i < n; ++i)
            html += QStringLiteral("<p style=\"margin:0\">") + absatz.toHtmlEscaped() + QStringLiteral("</p>");
    }
    QElapsedTimer t;
    t.start();
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    doc.setHtml(html);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(datei);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(50, 40, 50, 30)));
    doc.print(&printer);
    out << t.nsecsElapsed() / 1e9 << Qt::endl;
    return 0;
}

// Child: a window shown first (the memory before), then the pages previewed
// in the real preview window until page 1 is painted; prints the seconds and
// the peak memory above the shown window in MiB.
int kindVorschau(int seiten)
{
    ScopedScriptedDialogs dialogs;
    einrichten();
    {
        QWidget fenster;
        fenster.resize(800, 600);
        fenster.show();
        fenster.grab();
        QCoreApplication::processEvents();
    }
    const qint64 vorher = status("VmRSS:");
    QFile zuruecksetzen(QStringLiteral("/proc/self/clear_refs"));
    if (zuruecksetzen.open(QIODevice::WriteOnly))
        zuruecksetzen.write("5"); // the peak starts again from now

    QElapsedTimer t;
    double sekunden = 0;
    Druck::setVorschauAnzeige([&] {
        PrintPreview* w = PrintPreview::get();
        // Once page 1 has been painted, the window closes without printing.
        struct Erster : QObject {
            std::function<void()> fertig;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint && fertig) {
                    QTimer::singleShot(0, this, std::exchange(fertig, {}));
                }
                return false;
            }
        } erster;
        erster.fertig = [&] {
            sekunden = t.nsecsElapsed() / 1e9;
            w->Ausgang1_Action();
        };
        w->Preview()->installEventFilter(&erster);
        PrintPreview::zeigeModal();
    });
    Druck::Druckauftrag a;
    a.zeichne = [seiten](Druck::Surface& g, int, int w, int h) { DichteSeiten::zeichne(g, w, h, seiten); };
    t.start();
    Druck::drucke(a);
    const qint64 spitze = qMax(status("VmHWM:"), status("VmRSS:"));
    out << sekunden << ' ' << (spitze - vorher) / 1024.0 << ' ' << Druck::Seitenzahl << Qt::endl;
    return 0;
}

QList<double> kind(const QString& modus, int seiten, const QString& datei)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {modus, QString::number(seiten), datei});
    p.waitForFinished(-1);
    QList<double> r;
    for (const QByteArray& z : p.readAllStandardOutput().simplified().split(' '))
        r << z.toDouble();
    if (p.exitCode() != 0 || r.isEmpty())
        out << modus << ": " << p.readAllStandardError() << Qt::endl;
    return r;
}

int pdfSeiten(const QString& datei)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {datei});
    p.waitForFinished(-1);
    for (const QByteArray& z : p.readAllStandardOutput().split('\n'))
        if (z.startsWith("Pages:"))
            return z.mid(6).trimmed().toInt();
    return 0;
}

void zeile(const QString& was, double unsere, const QString& anker, double ankerWert, double ziel)
{
    const double q = unsere / ankerWert;
    out << was << ": ours " << QString::number(unsere, 'f', 3) << " s   anchor (" << anker << ") "
        << QString::number(ankerWert, 'f', 3) << " s   ratio " << QString::number(q, 'f', 2)
        << "x   target <= " << QString::number(ziel, 'f', 1) << "x" << (q <= ziel ? "  (met)" : "  (missed)")
        << Qt::endl;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1].startsWith(QLatin1String("--"))) {
        const int seiten = args[2].toInt();
        if (args[1] == QLatin1String("--pdf"))
            return kindPdf(seiten, args.value(3));
        if (args[1] == QLatin1String("--textdocument"))
            return kindTextDocument(seiten, args.value(3));
        if (args[1] == QLatin1String("--vorschau"))
            return kindVorschau(seiten);
        return 2;
    }
    const int laeufe = qMax(1, args.value(1, QStringLiteral("3")).toInt());
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("b.pdf"));
    QList<double> vorschau, speicher, pdf300, pdf30, doc30;
    int docSeiten = 0, vorschauSeiten = 0;
    for (int i = 0; i < laeufe; ++i) {
        const auto v = kind(QStringLiteral("--vorschau"), 300, QString());
        if (v.size() == 3) {
            vorschau << v[0];
            speicher << v[1];
            vorschauSeiten = int(v[2]);
        }
        pdf300 << kind(QStringLiteral("--pdf"), 300, pdf).value(0);
        pdf30 << kind(QStringLiteral("--pdf"), 30, pdf).value(0);
        doc30 << kind(QStringLiteral("--textdocument"), 30, pdf).value(0);
        docSeiten = pdfSeiten(pdf);
    }
    if (vorschau.isEmpty())
        return 1;
    out << "runs: " << laeufe << ", medians, each in a fresh process" << Qt::endl;
    zeile(QStringLiteral("preview of %1 pages to page 1 painted").arg(vorschauSeiten), median(vorschau),
          QStringLiteral("the same pages to PDF"), median(pdf300), 1.0);
    const double mib = median(speicher);
    out << "preview memory at its peak above a shown window: ours " << QString::number(mib, 'f', 1)
        << " MiB   target <= 150 MiB" << (mib <= 150 ? "  (met)" : "  (missed)") << Qt::endl;
    zeile(QStringLiteral("30 pages to PDF"), median(pdf30),
          QStringLiteral("QTextDocument::print of the same text, %1 pages").arg(docSeiten), median(doc30), 1.0);
    return 0;
}

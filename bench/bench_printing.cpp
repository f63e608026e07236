// Printing, each against an anchor in the same run (medians of fresh
// processes, so that every run is a cold first one):
// - 300 dense A4 pages previewed, from the report's first page until the real
//   preview window has painted page 1, against printing the same 300 pages to
//   PDF through our own path (the anchor is ours: said on the line). Target:
//   at most 0.6x.
// - the memory the preview takes at its peak above a shown window. Target:
//   at most 150 MiB.
// - 30 and 300 pages to PDF against QTextDocument::print of the same text on
//   as many pages (one page of the document per page of ours, the same font
//   and margins; page count and text compared with pdfinfo and pdftotext).
//   Both clocks hold the same work: the text laid out, drawn and written. The
//   anchor's document is built from its HTML before its clock starts, as our
//   text is a string at hand before ours. Target: at most 1.15x.
// The children of a run (the preview, ours and the anchor for 300 and for 30
// pages) go in one order, the next run in the reverse one, so that ours and
// its anchor are neighbours and take turns at going first; each line is
// judged by the median of its per-run ratios, printed with both sides'
// medians and the spreads (min-max). Run by hand: bench_printing [runs] (7 by
// default).
#include "DichteSeiten.h"
#include "Messwerte.h"
#include "printing/Druck.h"
#include "shared/PageSetupText.h"
#include "ui/PrintPreview.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {
using Messwerte::median;
using Messwerte::out;
using Messwerte::spanne;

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

// As many paragraphs per page as the report lays out, measured on a printer
// of its own (which loads the printer's plug-in and the font: both children
// do this before their clock starts).
int absaetzeProSeite(const QString& datei)
{
    QPrinter messen(QPrinter::HighResolution);
    messen.setOutputFormat(QPrinter::PdfFormat);
    messen.setOutputFileName(datei + QStringLiteral(".messen"));
    Druck::PrinterGraphics g(messen);
    Druck::Texteigenschaft(g);
    const QSizeF papier = a4().fullRectPoints().size();
    const QString absatz = (DichteSeiten::absatz() + DichteSeiten::absatz()).trimmed();
    int y = 80, n = 0;
    while (y < papier.height() - 80) {
        y += g.StringHeight(absatz, int(papier.width() - 100));
        ++n;
    }
    return n;
}

// Child: the report's pages to PDF; prints the seconds.
int kindPdf(int seiten, const QString& datei)
{
    ScopedScriptedDialogs dialogs;
    einrichten();
    // The same start as the anchor's: the printer's plug-in and the font are loaded before the clock runs.
    absaetzeProSeite(datei);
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

// Child: the same text through QTextDocument::print, a page of the document
// for each page of ours (paginated at A4 with our margins, so that it prints
// no page numbers of its own); prints the seconds.
int kindTextDocument(int seiten, const QString& datei)
{
    einrichten();
    const int n = absaetzeProSeite(datei);
    const QSizeF papier = a4().fullRectPoints().size();
    const QString absatz = (DichteSeiten::absatz() + DichteSeiten::absatz()).trimmed();
    QString html;
    for (int s = 0; s < seiten; ++s) {
        html += QStringLiteral("<p align=center style=\"margin:0%1\">Seite %2</p>")
                    .arg(s > 0 ? QStringLiteral("; page-break-before:always") : QString())
                    .arg(s + 1);
        for (int i = 0; i < n; ++i)
            html += QStringLiteral("<p style=\"margin:0\">") + absatz.toHtmlEscaped() + QStringLiteral("</p>");
    }
    // The document built from its HTML before the clock: the layout is made
    // when it prints, inside the clock, as ours lays out its text there.
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    doc.setHtml(html);
    // The page in the document's units (the screen's pixels, as print() takes
    // them when the document has no paint device), mapped onto the whole
    // paper by print(); the text between our margins.
    const QScreen* schirm = QGuiApplication::primaryScreen();
    const double px = (schirm ? qRound(schirm->logicalDotsPerInchY()) : 96) / 72.0;
    doc.setPageSize(papier * px);
    QTextFrameFormat rahmen = doc.rootFrame()->frameFormat();
    rahmen.setLeftMargin(50 * px);
    rahmen.setRightMargin(50 * px);
    rahmen.setTopMargin(48 * px);
    rahmen.setBottomMargin(30 * px);
    doc.rootFrame()->setFrameFormat(rahmen);
    QElapsedTimer t;
    t.start();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(datei);
    printer.setPageLayout(a4());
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

// The text of a PDF with its white space made single blanks.
QString pdfText(const QString& datei)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {datei, QStringLiteral("-")});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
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
    const int laeufe = qMax(1, args.value(1, QStringLiteral("7")).toInt());
    QTemporaryDir tmp;
    QList<double> vorschau, speicher;
    int vorschauSeiten = 0;
    struct Vergleich {
        int seiten;
        QList<double> unsere, anker;
        int unsereSeiten = 0, ankerSeiten = 0;
        bool gleicherText = false;
    };
    QList<Vergleich> vergleiche{{30, {}, {}}, {300, {}, {}}};
    // The preview beside our 300 pages (its anchor), each pair of ours and the anchor side by side.
    const QList<std::function<bool()>> kinder = {
        [&] {
            const auto v = kind(QStringLiteral("--vorschau"), 300, QString());
            if (v.size() != 3)
                return false;
            vorschau << v[0];
            speicher << v[1];
            vorschauSeiten = int(v[2]);
            return true;
        },
        [&] {
            vergleiche[1].unsere << kind(QStringLiteral("--pdf"), 300, tmp.filePath("unser300.pdf")).value(0, -1);
            return vergleiche[1].unsere.last() > 0;
        },
        [&] {
            vergleiche[1].anker
                << kind(QStringLiteral("--textdocument"), 300, tmp.filePath("anker300.pdf")).value(0, -1);
            return vergleiche[1].anker.last() > 0;
        },
        [&] {
            vergleiche[0].unsere << kind(QStringLiteral("--pdf"), 30, tmp.filePath("unser30.pdf")).value(0, -1);
            return vergleiche[0].unsere.last() > 0;
        },
        [&] {
            vergleiche[0].anker << kind(QStringLiteral("--textdocument"), 30, tmp.filePath("anker30.pdf")).value(0, -1);
            return vergleiche[0].anker.last() > 0;
        },
    };
    const bool ok = Messwerte::imWechsel(laeufe, kinder);
    if (!ok) {
        out << "Ein Lauf ist fehlgeschlagen." << Qt::endl;
        return 1;
    }
    for (Vergleich& c : vergleiche) {
        const QString unser = tmp.filePath(QStringLiteral("unser%1.pdf").arg(c.seiten));
        const QString anker = tmp.filePath(QStringLiteral("anker%1.pdf").arg(c.seiten));
        c.unsereSeiten = pdfSeiten(unser);
        c.ankerSeiten = pdfSeiten(anker);
        c.gleicherText = pdfText(unser) == pdfText(anker);
    }
    if (vorschau.isEmpty())
        return 1;
    const Messwerte::Einheit sekunden{QStringLiteral("s"), 3};
    out << "runs: " << laeufe << ", medians (min-max), each in a fresh process" << Qt::endl;
    Messwerte::zeile(QStringLiteral("preview of %1 pages to page 1 painted").arg(vorschauSeiten), vorschau,
                     QStringLiteral("our PDF, the same pages"), vergleiche[1].unsere, 0.6, sekunden);
    const double mib = median(speicher);
    out << "preview memory at its peak above a shown window: ours " << QString::number(mib, 'f', 1) << " MiB "
        << spanne(speicher, 3) << "   target <= 150 MiB" << (mib <= 150 ? "  (met)" : "  (missed)") << Qt::endl;
    for (const Vergleich& c : vergleiche) {
        Messwerte::zeile(QStringLiteral("%1 pages to PDF").arg(c.seiten), c.unsere,
                         QStringLiteral("QTextDocument::print of the same text, %1 pages, its HTML parsed before "
                                        "its clock")
                             .arg(c.ankerSeiten),
                         c.anker, 1.15, sekunden);
        out << "  pages: ours " << c.unsereSeiten << ", anchor " << c.ankerSeiten
            << "; text (pdftotext): " << (c.gleicherText ? "the same" : "DIFFERENT") << Qt::endl;
    }
    return 0;
}

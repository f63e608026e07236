/*
 * Runs poppler's command line tools on a PDF and parses what they print into text, word boxes,
 * page counts and picture data. Nearly all of it goes through ausgabe(), which gives an empty
 * string when a tool does not finish, so that the callers end with empty lists or 0. zeileMit(),
 * ueberlappen() and zusammen() start no tool and work on the list woerter() returns. Rules are
 * found differently, by drawing the page and scanning its pixels.
 */
#include "support/PdfLesen.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace {
QString ausgabe(const QString& programm, const QStringList& args)
{
    QProcess p;
    p.start(programm, args);
    // Also false when the program could not be started. The exit code is not looked at, so a tool
    // that fails gives whatever it printed before.
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

namespace PdfLesen {
QString text(const QString& pdf, int von, int bis, bool layout)
{
    QStringList args;
    if (von > 0)
        args << QStringLiteral("-f") << QString::number(von);
    if (bis > 0)
        args << QStringLiteral("-l") << QString::number(bis);
    if (layout)
        args << QStringLiteral("-layout");
    // The dash as output file sends the text to standard output, where ausgabe() picks it up.
    args << pdf << QStringLiteral("-");
    return ausgabe(QStringLiteral("pdftotext"), args);
}

QString boxen(const QString& pdf)
{
    return ausgabe(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
}

int seiten(const QString& pdf)
{
    for (const QString& z : ausgabe(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
        if (z.startsWith(QLatin1String("Pages:")))
            return z.mid(6).trimmed().toInt();
    return 0;
}

QList<Wort> woerter(const QString& pdf, int seite)
{
    const QString html =
        ausgabe(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(seite),
                                              QStringLiteral("-l"), QString::number(seite), pdf, QStringLiteral("-")});
    // Relies on the order in which pdftotext writes the attributes. The word itself stays escaped
    // in the output, so it ends at the next "<".
    static const QRegularExpression wort(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Wort> out;
    for (auto it = wort.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        // &amp; has to come last: a printed "&lt;" arrives as "&amp;lt;", and replacing &amp;
        // first would turn it into "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        out << Wort{text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                 QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
    }
    return out;
}

QList<Wort> zeileMit(const QList<Wort>& woerter, const QString& anker)
{
    const auto a = std::find_if(woerter.cbegin(), woerter.cend(), [&anker](const Wort& w) { return w.text == anker; });
    if (a == woerter.cend())
        return {};
    QList<Wort> zeile;
    // With an anchor from y 100 to 112, a word from 98 to 108 has its middle at 103 and belongs to
    // the line; one from 114 to 126, middle 120, does not.
    for (const Wort& w : woerter)
        if (w.box.center().y() > a->box.top() && w.box.center().y() < a->box.bottom())
            zeile << w;
    std::sort(zeile.begin(), zeile.end(), [](const Wort& x, const Wort& y) { return x.box.left() < y.box.left(); });
    return zeile;
}

bool ueberlappen(const QList<Wort>& woerter)
{
    // Compares each pair once. Boxes that merely touch at an edge do not intersect. A box carries
    // no page number, so the words should come from one page.
    for (qsizetype i = 0; i < woerter.size(); ++i)
        for (qsizetype j = i + 1; j < woerter.size(); ++j)
            if (woerter[i].box.intersects(woerter[j].box))
                return true;
    return false;
}

QList<double> waagerechteLinien(const QString& pdf, int seite, double mindestens)
{
    constexpr int kDpi = 144; // two pixels to the point: the thinnest rule is a row of its own
    // pdftoppm adds ".png" to this stem itself. The picture lies beside the PDF until it is
    // loaded, so that folder must be writable.
    const QString stamm = pdf + QStringLiteral("-linien%1").arg(seite);
    ausgabe(QStringLiteral("pdftoppm"),
            {QStringLiteral("-f"), QString::number(seite), QStringLiteral("-l"), QString::number(seite),
             QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, stamm});
    // Without a picture the image is null and its height 0: the loop below does not run and the
    // list stays empty.
    const QImage bild = QImage(stamm + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    QFile::remove(stamm + QStringLiteral(".png"));
    const double proPunkt = kDpi / 72.0;
    QList<double> linien;
    for (int y = 0; y < bild.height(); ++y) {
        const uchar* zeile = bild.constScanLine(y);
        int lauf = 0, laengster = 0;
        for (int x = 0; x < bild.width(); ++x) {
            // Grey values below 192 count as ink; one lighter pixel sets the run back to 0, so
            // gaps between letters break it.
            lauf = zeile[x] < 192 ? lauf + 1 : 0;
            laengster = std::max(laengster, lauf);
        }
        // At two pixels to the point, 100 points need a run of 200 pixels, and row 300 is reported
        // as 150. A rule two pixels thick gives two entries half a point apart.
        if (laengster >= mindestens * proPunkt)
            linien << y / proPunkt;
    }
    return linien;
}

QString zusammen(const QList<Wort>& woerter)
{
    QStringList t;
    for (const Wort& w : woerter)
        t << w.text;
    return t.join(QLatin1Char(' '));
}

QList<Bild> bilder(const QString& pdf)
{
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    QList<Bild> r;
    const QStringList zeilen = ausgabe(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n');
    // Skips the column titles and the dashes below them; with no output nothing is left to loop
    // over.
    for (const QString& z : zeilen.mid(2)) {
        const QStringList f = z.simplified().split(QLatin1Char(' '));
        // f[13], the vertical resolution, is the last field read, hence at least 14. Object and ID
        // are two columns, which puts the resolutions at 12 and 13.
        if (f.size() < 14 || f[2] != QLatin1String("image"))
            continue;
        r << Bild{f[0].toInt(), f[3].toInt(), f[4].toInt(), f[12].toInt(), f[13].toInt()};
    }
    return r;
}
} // namespace PdfLesen

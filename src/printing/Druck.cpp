#include "printing/Druck.h"
#include "printing/Druckdatei.h"

#include "shared/Dialogs.h"
#include "shared/PageSetupText.h"
#include "shared/TextCodec.h"

#include <algorithm>

#include <QPrinter>

namespace Druck {

double factor = 1.0;
bool gPrintOkay = false;
QList<Vorschauseite> p{Vorschauseite(), Vorschauseite()};
int bild = 0;
int Seitenzahl = 0;

namespace {
std::function<void()>& vorschauAnzeige()
{
    static std::function<void()> a;
    return a;
}

// A blank page of the page size at the current scale.
Vorschauseite neueSeiteBild(int w, int h)
{
    return Vorschauseite(QSize(qMax(1, int(w * factor)), qMax(1, int(h * factor))));
}

// The page feet of the unit being drawn: how many pages it has and which one
// begins next.
struct Seitenfuesse {
    std::function<void(Graphics&, int, int, int, int)> zeichne;
    int seite = 0;
    int seiten = 0;
};

Seitenfuesse& fuesse()
{
    static Seitenfuesse f;
    return f;
}

// A page of the unit begins on g.
void seiteBeginnt(Graphics& g, int w, int h)
{
    Seitenfuesse& f = fuesse();
    if (!f.zeichne)
        return;
    ++f.seite;
    if (f.seiten < 2)
        return;
    const QString font = g.TextFont();
    const float size = g.TextSize();
    const bool bold = g.Bold(), italic = g.Italic();
    const QColor colour = g.ForeColor();
    const int pen = g.PenWidth();
    f.zeichne(g, f.seite, f.seiten, w, h);
    g.setTextFont(font);
    g.setTextSize(size);
    g.setBold(bold);
    g.setItalic(italic);
    g.setForeColor(colour);
    g.setPenWidth(pen);
}

// Measures like the preview and the printer, draws nothing, counts pages.
class Seitenzaehler : public PainterGraphics {
public:
    void NextPage() override { ++seiten; }
    int seiten = 1;

protected:
    QPainter* beginPaint() override { return nullptr; }
};

// The pages a unit takes: drawn as for the printer (new pages are NextPage)
// onto the counter, at the scale of the pass that follows.
int seitenDerEinheit(const Druckauftrag& a, int einheit, int w, int h)
{
    const bool drucker = gPrintOkay;
    gPrintOkay = true;
    auto* zaehler = new Seitenzaehler;
    Surface g(zaehler);
    a.zeichne(g, einheit, w, h);
    gPrintOkay = drucker;
    return zaehler->seiten;
}

// Page feet for the unit drawn while it lives.
class EinheitMitFuessen {
public:
    EinheitMitFuessen(const Druckauftrag& a, int einheit, int w, int h)
    {
        if (!a.seitenFuss)
            return;
        const int seiten = seitenDerEinheit(a, einheit, w, h);
        fuesse() = {a.seitenFuss, 0, seiten};
    }
    ~EinheitMitFuessen() { fuesse() = {}; }
    EinheitMitFuessen(const EinheitMitFuessen&) = delete;
    EinheitMitFuessen& operator=(const EinheitMitFuessen&) = delete;
};
} // namespace

void resetPrinting()
{
    factor = 1.0;
    gPrintOkay = false;
    p = {Vorschauseite(), Vorschauseite()};
    bild = 0;
    Seitenzahl = 0;
}

// ---- Settings and page protocol

QString randKorrektur(const QString& format, const QString& wert)
{
    QString t = format;
    for (const QString& key : {QStringLiteral("MarginLeft="), QStringLiteral("MarginTop=")}) {
        const QString alt = key + QStringLiteral("2500");
        const qsizetype i = t.indexOf(alt, 0, Qt::CaseInsensitive);
        if (i >= 0)
            t.replace(i, alt.size(), key + wert);
    }
    return t;
}

bool PageSetup()
{
    const auto layout = Dialogs::service().pageSetup(PageSetupText::fromText(gThePrintSettings));
    if (!layout)
        return false;
    gThePrintSettings = randKorrektur(PageSetupText::toText(*layout), QStringLiteral("10"));
    return true;
}

bool DruckerSetup(PrinterSetup& setup)
{
    if (gThePrintSettings.isEmpty())
        PageSetup();
    if (gThePrintSettings.isEmpty()) {
        Dialogs::service().beep();
        return false;
    }
    // An unreadable stored text gives A4 portrait; it is not reported.
    setup = PageSetupText::fromText(gThePrintSettings);
    gPrintOkay = false;
    return true;
}

bool printerOk()
{
    if (!gThePrintSettings.isEmpty())
        return true;
    Dialogs::message(QStringLiteral("Bitte Seitenformat und Zeichensatz wählen."));
    return false;
}

int PageWidth(const QPageLayout& setup)
{
    return setup.fullRectPoints().width();
}
int PageHeight(const QPageLayout& setup)
{
    return setup.fullRectPoints().height();
}

void SeiteEinrichten(Surface& g, int w, int h)
{
    if (gPrintOkay)
        return;
    Seitenzahl = 1;
    bild = 0;
    p = {neueSeiteBild(w, h), Vorschauseite()};
    g = std::make_unique<PictureGraphics>(0);
    seiteBeginnt(*g, w, h);
}

void neueSeite(Surface& g, int w, int h)
{
    if (gPrintOkay) {
        if (g) {
            g->NextPage();
            seiteBeginnt(*g, w, h);
        }
        return;
    }
    ++bild;
    ++Seitenzahl;
    p.resize(Seitenzahl + 1);
    p[bild] = neueSeiteBild(w, h);
    p[Seitenzahl] = Vorschauseite();
    g = std::make_unique<PictureGraphics>(bild);
    Texteigenschaft(*g);
    seiteBeginnt(*g, w, h);
}

QString seiteVon(int seite, int seiten)
{
    return QStringLiteral("Seite %1 von %2").arg(seite).arg(seiten);
}

QString klassenZeile(const QString& klasse, const QString& halbjahr)
{
    // A sheet names the half-year whose rows it shows.
    return QStringLiteral("Klasse: ") + klasse +
           (halbjahr.isEmpty() ? QString() : QStringLiteral(", Halbjahr ") + halbjahr);
}

void Texteigenschaft(Graphics& g)
{
    g.setTextFont(FontName);
    g.setForeColor(QColor(0, 0, 0));
    g.setTextSize(float(FontSize * factor));
    g.setPenWidth(0);
}

// ---- Scaled drawing

void drawstring1(Graphics& g, const QString& s, int x, int y)
{
    g.DrawString(s, int(double(x) * factor), int(double(y) * factor), 0, false);
}

void drawstring2(Graphics& g, const QString& s, int x, int y, int width, bool condense)
{
    g.DrawString(s, int(double(x) * factor), int(double(y) * factor), int(double(width) * factor), condense);
}

void CntrPrinting1(Graphics& g, int left, int right, int y, const QString& s)
{
    const double m = g.StringWidth(s) / factor;
    drawstring1(g, s, int((left + right + 1 - m) / 2), y);
}

int RightPrinting1(Graphics& g, int right, int y, const QString& s)
{
    const int x = int(right - g.StringWidth(s) / factor);
    drawstring1(g, s, x, y);
    return x;
}

namespace {
// Lowers the text size one point at a time until s fits width (within
// width + 1) or the size reaches the floor (or, starting below it, stays);
// the loop always ends. Returns the width at the size reached.
double schrumpfe(Graphics& g, const QString& s, int width, double bodenPunkte)
{
    double m = g.StringWidth(s) / factor;
    if (width < m) {
        const double boden = bodenPunkte * factor;
        for (;;) {
            m = g.StringWidth(s) / factor;
            if (m < width + 1)
                break;
            const double size = g.TextSize();
            if (size <= boden || size - factor < boden - 1e-9)
                break;
            g.setTextSize(float(size - factor));
        }
    }
    return m;
}
} // namespace

void SpacePrinting1(Graphics& g, int x, int y, int width, const QString& s)
{
    // Within width itself: drawn, a text a fraction wider loses its end.
    schrumpfe(g, s, width - 1, 7);
    drawstring2(g, s, x, y, width, true);
    g.setTextSize(float(FontSize * factor));
}

void CntrSpacePrinting1(Graphics& g, int left, int right, int y, const QString& s, int bodenPunkte)
{
    const float start = g.TextSize();
    // Two units from each rule's middle: a full unit of paper between the
    // label and a rule one unit thick, after rounding the label's place.
    const int width = std::max(1, right - left - 4);
    const double m = schrumpfe(g, s, width - 1, bodenPunkte);
    if (m <= width)
        drawstring1(g, s, qRound((left + right - m) / 2), y);
    else
        drawstring2(g, s, left + 2, y, width, true);
    g.setTextSize(start);
}

void Wraptext1(Graphics& g, const QString& text, int x, int& y, int width)
{
    QString t = TextCodec::normalizeLineEnds(text.trimmed());
    drawstring2(g, t, x, y, width, false);
    y = Wrapende(g, text, y, width);
}

int Wrapende(Graphics& g, const QString& text, int y, int width)
{
    const QString t = TextCodec::normalizeLineEnds(text.trimmed());
    return int(y + g.StringHeight(t, int(double(width) * factor)) / factor);
}

void druckeZusatz(Graphics& g, const QString& text, int y, int width)
{
    int y2 = y + 20;
    Wraptext1(g, text, RaLi + 45, y2, width);
}

void drawline1(Graphics& g, int x1, int y1, int x2, int y2)
{
    g.DrawLine(int(x1 * factor), int(y1 * factor), int(x2 * factor), int(y2 * factor));
}

void drawpicture1(Graphics& g, const QImage& pic, double scale, int x, int y)
{
    if (pic.isNull())
        return;
    g.DrawPicture(pic, int(x * factor), int(y * factor), int(scale * pic.width()), int(scale * pic.height()), 0, 0,
                  pic.width(), pic.height());
}

namespace {
// Breaks one paragraph (no line ends) into lines no wider than breite.
void absatz(Graphics& g, const QString& text, double breite, QStringList& out)
{
    if (text.isEmpty()) {
        out << QString();
        return;
    }
    QString zeile;
    const QStringList woerter = text.split(QLatin1Char(' '));
    for (int i = 0; i < woerter.size(); ++i) {
        QString wort = woerter[i];
        const QString versuch = i == 0 ? wort : zeile + QLatin1Char(' ') + wort;
        if (g.StringWidth(versuch) <= breite) {
            zeile = versuch;
            continue;
        }
        if (i > 0 && !zeile.isEmpty())
            out << zeile;
        // A word wider than the line is cut where it fills the line.
        while (!wort.isEmpty() && g.StringWidth(wort) > breite) {
            int n = 1;
            while (n < wort.size() && g.StringWidth(wort.left(n + 1)) <= breite)
                ++n;
            out << wort.left(n);
            wort = wort.mid(n);
        }
        zeile = wort;
    }
    out << zeile;
}
} // namespace

QStringList umbrechen(Graphics& g, const QString& text, double breite)
{
    QStringList out;
    for (const QString& a : TextCodec::splitLines(text))
        absatz(g, a, breite, out);
    return out;
}

void reinerText(QString& text)
{
    text = TextCodec::normalizeLineEnds(text).trimmed();
}

// ---- One print command

void setVorschauAnzeige(std::function<void()> anzeige)
{
    vorschauAnzeige() = std::move(anzeige);
}

void zeigeVorschau()
{
    if (vorschauAnzeige())
        vorschauAnzeige()();
}

namespace {
// The units on the printer the dialog chose; a file is written as every file
// of the program. True when every page went out; a failure is said.
bool druckeEinheiten(QPrinter& printer, const Druckauftrag& a, int w, int h)
{
    Druckdatei datei(printer);
    if (!datei.bereit())
        return false;
    printer.setFullPage(true);
    auto drucker = std::make_unique<PrinterGraphics>(printer);
    if (!drucker->isActive()) {
        Dialogs::message(QStringLiteral("Der Drucker konnte nicht geöffnet werden."));
        return false;
    }
    Surface g = std::move(drucker);
    for (int i = 0; i < a.druckEinheiten; ++i) {
        if (i > 0)
            g->NextPage();
        const EinheitMitFuessen fuesse(a, i, w, h);
        // The unit begins on the page the printer is on.
        seiteBeginnt(*g, w, h);
        a.zeichne(g, i, w, h);
    }
    g.reset(); // ends the print job
    return datei.abschliessen();
}
} // namespace

bool drucke(const Druckauftrag& a)
{
    if (!a.zeichne)
        return false;
    if (a.mitPruefung && !printerOk())
        return false;
    factor = a.vorschau ? 2 : 1;
    PrinterSetup setup;
    // Without a page format there is no page size to lay out on.
    if (!DruckerSetup(setup))
        return false;
    const int w = PageWidth(*setup);
    const int h = PageHeight(*setup);

    if (a.vorschau) {
        for (int i = 0; i < a.vorschauEinheiten; ++i) {
            // Print was chosen in an earlier preview: the remaining units are
            // not previewed, all of them go to the printer below.
            if (gPrintOkay)
                break;
            factor = 2;
            p = {Vorschauseite(), Vorschauseite()}; // no stale pages of an earlier unit
            const EinheitMitFuessen fuesse(a, i, w, h);
            Surface g;
            a.zeichne(g, i, w, h);
            g.reset();
            if (!p.isEmpty() && !p.first().isNull())
                zeigeVorschau();
        }
    } else {
        gPrintOkay = true;
    }
    if (!gPrintOkay)
        return false;

    factor = 1;
    // Nothing to print (no pupil with anything to print): no printer is asked
    // for, and no empty page comes out of it.
    if (a.druckEinheiten <= 0) {
        Dialogs::message(QStringLiteral("Es gibt nichts zu drucken."));
        if (a.flagLoeschen)
            gPrintOkay = false;
        return false;
    }
    bool gedruckt = false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(*setup);
    printer.setFullPage(true);
    if (Dialogs::service().printDialog(printer))
        gedruckt = druckeEinheiten(printer, a, w, h);
    if (a.flagLoeschen)
        gPrintOkay = false;
    return gedruckt;
}

} // namespace Druck

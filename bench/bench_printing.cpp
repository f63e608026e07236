// Drawing 30 A4 pages of dense wrapped text into preview pictures and into a
// PDF file; prints pages per second. Target: the 30-page preview under 1 s.
#include "DichteSeiten.h"
#include "printing/Druck.h"
#include "shared/PageSetupText.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPageSize>
#include <QTemporaryDir>

#include <cstdio>

namespace {
const int kSeiten = 30;

void bericht(Druck::Surface& g, int w, int h)
{
    DichteSeiten::zeichne(g, w, h, kSeiten);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScopedScriptedDialogs dialogs;
    QTemporaryDir tmp;
    Druck::FontName = QStringLiteral("Arial");
    Druck::FontSize = 10;
    Druck::gThePrintSettings =
        PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));

    Druck::PrinterSetup setup;
    Druck::factor = 2;
    Druck::DruckerSetup(setup);
    QElapsedTimer t;
    // The first run takes fresh memory for its pages, the second reuses it.
    for (const char* lauf : {"erster Lauf", "zweiter Lauf"}) {
        t.start();
        Druck::Surface g;
        bericht(g, Druck::PageWidth(*setup), Druck::PageHeight(*setup));
        const double vorschau = t.nsecsElapsed() / 1e9;
        std::printf("Vorschau (%s): %d Seiten in %.3f s (%.1f Seiten/s)%s\n", lauf, Druck::Seitenzahl, vorschau,
                    Druck::Seitenzahl / vorschau, vorschau < 1.0 ? "" : "  -- langsamer als 1 s");
    }

    Druck::Druckauftrag a;
    a.vorschau = false;
    a.zeichne = [](Druck::Surface& g, int, int w, int h) { bericht(g, w, h); };
    dialogs.printAnswers << true;
    dialogs.printOutputFile = tmp.filePath(QStringLiteral("bench.pdf"));
    t.restart();
    Druck::drucke(a);
    const double pdf = t.nsecsElapsed() / 1e9;
    std::printf("PDF: %d Seiten in %.3f s (%.1f Seiten/s)\n", kSeiten, pdf, kSeiten / pdf);
    return 0;
}

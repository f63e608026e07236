// Page setup, page list and the print command run.
#include "PrintFixture.h"
#include "printing/RecordingGraphics.h"

#include <QFile>
#include <QProcess>

using namespace Druck;

namespace {
// Landscape and unequal margins differ from the A4 portrait fallback, so a format that was not
// read back cannot pass for this one.
QPageLayout a5Quer()
{
    return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 20, 10, 20));
}

// Counts the logged dialogs of one kind; each comparison adds 0 or 1.
int dialogeDerArt(const ScriptedDialogs& d, const QString& art)
{
    int n = 0;
    for (const auto& a : d.log)
        n += a.kind == art;
    return n;
}
} // namespace

using Protocol = PrintTest;

TEST_F(Protocol, StoredFormatGivesSetupWithoutDialogAndClearsPrintFlag)
{
    gThePrintSettings = PageSetupText::toText(a5Quer());
    // Set beforehand, so that the clearing by DruckerSetup can be seen at the end.
    gPrintOkay = true;
    PrinterSetup setup;
    ASSERT_TRUE(DruckerSetup(setup));
    ASSERT_TRUE(setup.has_value());
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(PageSetupText::toText(*setup), gThePrintSettings);
    // The whole sheet in points, margins included: A5 is 210 x 148 mm, which gives 595 x 420 in
    // landscape.
    EXPECT_EQ(PageWidth(*setup), 595);
    EXPECT_EQ(PageHeight(*setup), 420);
    EXPECT_FALSE(gPrintOkay);
}

TEST_F(Protocol, UnreadableStoredFormatGivesA4Portrait)
{
    gThePrintSettings = QStringLiteral("\x01\x02 old platform setup");
    PrinterSetup setup;
    ASSERT_TRUE(DruckerSetup(setup));
    EXPECT_EQ(PageWidth(*setup), 595);
    EXPECT_EQ(PageHeight(*setup), 842);
    // A text that cannot be read is not treated like a missing one: it falls back silently,
    // whereas an empty text opens the page setup, as in the next test.
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(Protocol, CancelledPageSetupBeepsOnceAndChangesNothing)
{
    gPrintOkay = true;
    PrinterSetup setup;
    // No layout is queued and no format is stored, so the dialog opens and counts as cancelled.
    // The flag set above must survive, unlike after a successful setup.
    EXPECT_FALSE(DruckerSetup(setup));
    EXPECT_EQ(dialogeDerArt(dialogs, QStringLiteral("pageSetup")), 1);
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_FALSE(setup.has_value());
    EXPECT_TRUE(gPrintOkay);
    EXPECT_TRUE(gThePrintSettings.isEmpty());
}

TEST_F(Protocol, ConfirmedPageSetupIsStoredInMemory)
{
    dialogs.pageLayouts << a5Quer();
    PrinterSetup setup;
    ASSERT_TRUE(DruckerSetup(setup));
    // The confirmed layout is kept as text in the global, the form in which DruckerSetup finds it
    // next time without asking.
    EXPECT_EQ(gThePrintSettings, PageSetupText::toText(a5Quer()));
    EXPECT_EQ(PageWidth(*setup), 595);
    EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(Protocol, MarginEditsReplaceOnlyTheFirstOccurrenceIgnoringCase)
{
    // The search is for the key together with the value 2500. A second match stays (first row),
    // the key is written in its standard spelling whatever the case found (second row), and
    // "MarginLeft=25" is no match, so the last row comes back unchanged.
    const QList<std::tuple<QString, QString, QString>> faelle{
        {"MarginLeft=2500;MarginLeft=2500", "10", "MarginLeft=10;MarginLeft=2500"},
        {"marginleft=2500;MARGINTOP=2500", "10", "MarginLeft=10;MarginTop=10"},
        {"X=1;MarginTop=2500;Y=2", "0", "X=1;MarginTop=0;Y=2"},
        {"PaperName=A4;MarginLeft=25", "10", "PaperName=A4;MarginLeft=25"},
    };
    for (const auto& [ein, wert, aus] : faelle)
        EXPECT_EQ(randKorrektur(ein, wert), aus) << ein.toStdString();
}

TEST_F(Protocol, GuardAsksForAFormat)
{
    EXPECT_FALSE(printerOk());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bitte Seitenformat und Zeichensatz wählen.")});
    gThePrintSettings = a4Text();
    EXPECT_TRUE(printerOk());
    // Still the one message of the first call: with a format stored the guard passes without a
    // dialog.
    EXPECT_EQ(dialogs.log.size(), 1);
}

TEST_F(Protocol, PreviewRunsMakeAFreshPageList)
{
    factor = 2;
    Surface g;
    SeiteEinrichten(g, 595, 842);
    ASSERT_TRUE(g);
    Texteigenschaft(*g);
    neueSeite(g, 595, 842);
    neueSeite(g, 595, 842);
    // Three pages and an empty entry that closes the list. Seitenzahl counts the pages without
    // that entry, and bild is the index of the page last begun.
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(Seitenzahl, 3);
    EXPECT_EQ(bild, 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i].size(), QSize(1190, 1684));
        // This image hides the global page index of the same name inside the loop.
        const QImage bild = p[i].raster();
        EXPECT_EQ(bild.depth(), 32);
        // A point near the middle, where nothing was drawn: the page has a white ground of its
        // own.
        EXPECT_EQ(bild.pixel(600, 800), qRgb(255, 255, 255));
    }
    EXPECT_TRUE(p[3].isNull());
    EXPECT_FLOAT_EQ(g->TextSize(), 20); // base settings on a new page

    // Setting up again with the same surface starts a new list instead of adding to the old one,
    // so a list holds the pages of one unit.
    SeiteEinrichten(g, 595, 842);
    ASSERT_EQ(p.size(), 2);
    EXPECT_FALSE(p[0].isNull());
    EXPECT_TRUE(p[1].isNull());
    EXPECT_EQ(Seitenzahl, 1);
    EXPECT_EQ(bild, 0);
}

TEST_F(Protocol, PrinterRunLeavesThePageListAlone)
{
    factor = 2;
    Surface g;
    SeiteEinrichten(g, 100, 100);
    // A copy of the preview page, to be compared after the printer run.
    const Vorschauseite erste = p[0];
    // With the flag set, SeiteEinrichten and neueSeite work on the surface they are given and
    // leave p, Seitenzahl and bild untouched.
    gPrintOkay = true;
    factor = 1;
    auto* rec = new RecordingGraphics;
    // Neither base size, 10 or 20, so a reset of the text settings on the printer would be
    // noticed.
    rec->setTextSize(33);
    Surface drucker(rec);
    SeiteEinrichten(drucker, 595, 842);
    // The surface must still hold the same object. Had it been replaced, rec would no longer be
    // what the report draws on.
    EXPECT_EQ(drucker.get(), rec);
    neueSeite(drucker, 595, 842);
    EXPECT_EQ(drucker.get(), rec);
    // The one page change comes from neueSeite; SeiteEinrichten must not send one, or the printout
    // would begin with an empty page.
    EXPECT_EQ(rec->nur(QStringLiteral("NextPage")).size(), 1);
    EXPECT_FLOAT_EQ(rec->TextSize(), 33);
    EXPECT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0] == erste);
    EXPECT_EQ(Seitenzahl, 1);
    EXPECT_EQ(bild, 0);
}

TEST_F(Protocol, BaseTextSettingsFollowTheScale)
{
    RecordingGraphics g;
    // Colour, pen and style start away from the base values, so that each reset, and the missing
    // reset of bold, can be seen.
    g.setForeColor(Qt::red);
    g.setPenWidth(3);
    g.setBold(true);
    // The same surface goes through both scales: 20 at scale 2, then 10 at scale 1. The size is
    // set anew and not multiplied.
    for (double f : {2.0, 1.0}) {
        factor = f;
        Texteigenschaft(g);
        EXPECT_FLOAT_EQ(g.TextSize(), float(10 * f));
    }
    EXPECT_EQ(g.TextFont(), QStringLiteral("Arial"));
    EXPECT_EQ(g.ForeColor(), QColor(0, 0, 0));
    EXPECT_EQ(g.PenWidth(), 0);
    EXPECT_TRUE(g.Bold()); // styles are the report's
}

// ---- the print command run, with a scripted preview

namespace {
// Replaces the preview window by a script, so that the order of previews, dialogs and drawing can
// be tested without clicks. Each call of zeichne and each preview is recorded.
class PrintCommand : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // Stored before the job runs, so that no page setup dialog comes up; tests of that case
        // clear it again.
        gThePrintSettings = a4Text();
        setVorschauAnzeige([this] {
            // Seitenzahl at this moment is the number of pages of the unit just drawn.
            vorschauSeiten << Seitenzahl;
            // With no decision left the preview acts like the close box and changes nothing. The
            // flag then keeps the false it got from DruckerSetup.
            const QString e = entscheidungen.isEmpty() ? QStringLiteral("Schliessen") : entscheidungen.takeFirst();
            if (e == QLatin1String("Drucken")) {
                gPrintOkay = true;
                // The real window does the same on "print": the drawing that follows is for paper
                // at scale 1.
                factor = 1;
            } else if (e == QLatin1String("Ausgang")) {
                gPrintOkay = false;
            }
        });
        auftrag.zeichne = [this](Surface& g, int einheit, int w, int h) {
            // Recorded before anything is drawn. The factor and the flag later tell a preview
            // call, with false, from a printer call, with 1 and true.
            gezeichnet << std::make_tuple(einheit, factor, gPrintOkay);
            SeiteEinrichten(g, w, h);
            Texteigenschaft(*g);
            drawstring1(*g, QStringLiteral("Einheit %1").arg(einheit + 1), 72, 100);
            if (einheit == 1) { // the second unit has two pages
                neueSeite(g, w, h);
                drawstring1(*g, QStringLiteral("Einheit 2, Seite 2"), 72, 100);
            }
        };
    }
    QString pdf() const { return tempPath(QStringLiteral("druck.pdf")); }
    int pdfSeiten() const;

    Druckauftrag auftrag;
    QStringList entscheidungen; // per preview: "Drucken", "Ausgang", "Schliessen"
    QList<int> vorschauSeiten;
    QList<std::tuple<int, double, bool>> gezeichnet;
};

// Reads the number after "Pages:", whose six characters mid(6) skips. Without such a line, as when
// the file does not exist, the result is -1, which no expected count can match.
int PrintCommand::pdfSeiten() const
{
    QProcess pr;
    pr.start(QStringLiteral("pdfinfo"), {pdf()});
    pr.waitForFinished();
    const QString out = QString::fromUtf8(pr.readAllStandardOutput());
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}
} // namespace

TEST_F(PrintCommand, PreviewPerUnitThenPrintAll)
{
    auftrag.vorschauEinheiten = auftrag.druckEinheiten = 3;
    // "Ausgang" at a preview that is not the last one just leads on to the next unit; the decision
    // at the last one starts the printout.
    entscheidungen = {"Ausgang", "Ausgang", "Drucken"};
    dialogs.printAnswers << true;
    dialogs.printOutputFile = pdf();
    EXPECT_TRUE(drucke(auftrag));
    EXPECT_EQ(vorschauSeiten, (QList<int>{1, 2, 1}));
    EXPECT_EQ(dialogeDerArt(dialogs, QStringLiteral("printDialog")), 1);
    // Three calls for the previews and three for the printer. The loop below looks at the second
    // half, which must run through units 0 to 2 again.
    ASSERT_EQ(gezeichnet.size(), 6);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(std::get<0>(gezeichnet[i]), i - 3);
        EXPECT_EQ(std::get<1>(gezeichnet[i]), 1.0);
        EXPECT_TRUE(std::get<2>(gezeichnet[i]));
    }
    // One page, two pages and one page in a single document.
    EXPECT_EQ(pdfSeiten(), 4);
    EXPECT_FALSE(gPrintOkay);
    EXPECT_EQ(p.size(), 2); // the last preview's pages stay
}

TEST_F(PrintCommand, PrintChosenBeforeTheLastPreviewPrintsEverything)
{
    auftrag.vorschauEinheiten = auftrag.druckEinheiten = 3;
    entscheidungen = {"Drucken"};
    dialogs.printAnswers << true;
    dialogs.printOutputFile = pdf();
    EXPECT_TRUE(drucke(auftrag));
    EXPECT_EQ(vorschauSeiten, QList<int>{1}); // no preview without pages
    // One preview call and three printer calls. Choosing to print at the first unit prints all
    // units, not just the one shown.
    ASSERT_EQ(gezeichnet.size(), 4);
    EXPECT_EQ(std::get<1>(gezeichnet[1]), 1.0);
    EXPECT_EQ(pdfSeiten(), 4);
}

TEST_F(PrintCommand, ExitOrCloseBoxPrintsNothing)
{
    for (const QString& letzte : {QStringLiteral("Ausgang"), QStringLiteral("Schliessen")}) {
        gezeichnet.clear();
        entscheidungen = {letzte};
        EXPECT_FALSE(drucke(auftrag));
        // The drawing for the preview alone. The job is left at its defaults, which amount to one
        // unit here.
        EXPECT_EQ(gezeichnet.size(), 1);
        EXPECT_FALSE(gPrintOkay);
    }
    EXPECT_EQ(dialogeDerArt(dialogs, QStringLiteral("printDialog")), 0);
}

TEST_F(PrintCommand, CancelledPrinterDialogPrintsNothing)
{
    entscheidungen = {"Drucken"};
    dialogs.printOutputFile = pdf();
    dialogs.printAnswers << false;
    EXPECT_FALSE(drucke(auftrag));
    // The preview had drawn before the dialog was cancelled; the printer must not draw at all.
    EXPECT_EQ(gezeichnet.size(), 1);
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_FALSE(gPrintOkay);
    EXPECT_FALSE(p[0].isNull()); // the preview pages stay
}

TEST_F(PrintCommand, DirectPrintSkipsThePreview)
{
    auftrag.vorschau = false;
    auftrag.druckEinheiten = 2;
    dialogs.printAnswers << true;
    dialogs.printOutputFile = pdf();
    EXPECT_TRUE(drucke(auftrag));
    EXPECT_TRUE(vorschauSeiten.isEmpty());
    // One page for the first unit and two for the second.
    EXPECT_EQ(pdfSeiten(), 3);
}

// No pupil with anything to print: the printer is not asked for and no empty
// page comes out, whether printed at once or after a preview.
TEST_F(PrintCommand, NothingToPrintAsksForNoPrinter)
{
    for (const bool vorschau : {false, true}) {
        SCOPED_TRACE(vorschau ? "after a preview" : "at once");
        dialogs.log.clear();
        auftrag.vorschau = vorschau;
        auftrag.vorschauEinheiten = vorschau ? 1 : 0;
        auftrag.druckEinheiten = 0;
        // The preview is answered with "print", so the refusal comes from the missing units and
        // not from the decision.
        entscheidungen = {"Drucken"};
        dialogs.printAnswers << true;
        dialogs.printOutputFile = pdf();
        EXPECT_FALSE(drucke(auftrag));
        EXPECT_EQ(dialogeDerArt(dialogs, QStringLiteral("printDialog")), 0);
        EXPECT_TRUE(dialogs.asked(QStringLiteral("Es gibt nichts zu drucken.")));
        EXPECT_FALSE(QFile::exists(pdf()));
        EXPECT_FALSE(gPrintOkay);
        // The answer queued above was not used. Left in the list, it would still be there in the
        // next round.
        dialogs.printAnswers.clear();
    }
}

TEST_F(PrintCommand, WithoutFormatTheGuardEndsBeforeAnything)
{
    gThePrintSettings.clear();
    // Makes drucke() ask printerOk() first. The job then ends with its message, before a page
    // setup dialog could open.
    auftrag.mitPruefung = true;
    EXPECT_FALSE(drucke(auftrag));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Bitte Seitenformat und Zeichensatz wählen.")));
    EXPECT_EQ(dialogeDerArt(dialogs, QStringLiteral("pageSetup")), 0);
    EXPECT_TRUE(gezeichnet.isEmpty());
}

TEST_F(PrintCommand, UnguardedCommandEndsAfterCancelledSetup)
{
    gThePrintSettings.clear();
    auftrag.vorschau = false;
    // An answer lies ready, so a run that went on after the cancelled setup would really print and
    // fail the checks below.
    dialogs.printAnswers << true;
    EXPECT_FALSE(drucke(auftrag));
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_TRUE(gezeichnet.isEmpty());
    // The beep comes from the cancelled page setup, and the run ends there without reaching the
    // printer dialog.
    EXPECT_EQ(dialogeDerArt(dialogs, QStringLiteral("printDialog")), 0);
}

// Only a unit of several pages gets page feet, counted per unit, in the
// preview and on paper; the report's text settings survive the foot.
TEST_F(PrintCommand, UnitsOfSeveralPagesCarryTheirPageFeet)
{
    QList<std::tuple<int, int, int, bool>> fuesse; // unit, page, pages, printer
    auftrag.seitenFuss = [&](Graphics& g, int seite, int seiten, int w, int h) {
        EXPECT_EQ(w, 595);
        EXPECT_EQ(h, 842);
        // The foot is not told its unit, so the unit comes from the last recorded call of zeichne.
        // That call must therefore be recorded before any page is finished.
        fuesse << std::make_tuple(std::get<0>(gezeichnet.last()), seite, seiten, gPrintOkay);
        // Changed on purpose and not set back: restoring bold and text size after the foot is the
        // program's task, checked in zeichne below.
        g.setBold(true);
        g.setTextSize(30);
        drawstring1(g, seiteVon(seite, seiten), 72, 800);
    };
    auftrag.zeichne = [this](Surface& g, int einheit, int w, int h) {
        gezeichnet << std::make_tuple(einheit, factor, gPrintOkay);
        SeiteEinrichten(g, w, h);
        Texteigenschaft(*g);
        if (einheit == 1) {
            // Differs from the base size of 10 and from the foot's 30, so the check after the page
            // change can tell all three apart.
            g->setTextSize(11);
            neueSeite(g, w, h);
            if (gPrintOkay) { // on paper the surface goes on with the report's settings
                EXPECT_EQ(g->TextSize(), 11);
                // The foot of the first page has switched bold on by now, so this fails if its
                // settings leak into the report.
                EXPECT_FALSE(g->Bold());
            }
        }
    };
    auftrag.vorschauEinheiten = auftrag.druckEinheiten = 3;
    entscheidungen = {"Ausgang", "Ausgang", "Drucken"};
    dialogs.printAnswers << true;
    dialogs.printOutputFile = pdf();
    EXPECT_TRUE(drucke(auftrag));
    using F = std::tuple<int, int, int, bool>;
    // Units 0 and 2 have one page each and get no foot. Unit 1 gets "1 of 2" and "2 of 2", first
    // in the preview and then on the printer, with pages counted from 1.
    EXPECT_EQ(fuesse, (QList<F>{F{1, 1, 2, false}, F{1, 2, 2, false}, F{1, 1, 2, true}, F{1, 2, 2, true}}));
    EXPECT_EQ(pdfSeiten(), 4);
}

TEST_F(PrintCommand, UnwritablePrinterFileIsReported)
{
    auftrag.vorschau = false;
    dialogs.printAnswers << true;
    // The folder does not exist, so the target cannot be created. The message names the file
    // without its path and the missing folder in full.
    dialogs.printOutputFile = tempPath(QStringLiteral("fehlt/druck.pdf"));
    EXPECT_FALSE(drucke(auftrag));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Die Datei \"druck.pdf\" konnte nicht geschrieben werden: Der Ordner \"") +
                              tempPath(QStringLiteral("fehlt")) + QStringLiteral("\" ist nicht vorhanden.")));
    // The unusable target is noticed before the report draws anything.
    EXPECT_TRUE(gezeichnet.isEmpty());
}

// A preview page keeps its commands in drawing order: a picture lies between
// the lines drawn before and after it, and showing the page while the report
// still draws loses nothing drawn before.
TEST_F(Protocol, PreviewPageShowsLinesAndPicturesInOrderAtAnyZoom)
{
    factor = 2;
    Surface g;
    SeiteEinrichten(g, 100, 100);
    // Pen width 4 makes the lines thick enough for the pixels tested to lie on them, in the
    // half-size picture as well.
    g->setPenWidth(4);
    drawline1(*g, 0, 10, 100, 10);
    EXPECT_EQ(p[0].raster().pixel(50, 20), qRgb(0, 0, 0)); // shown in between
    QImage rot(4, 4, QImage::Format_RGB32);
    rot.fill(Qt::red);
    drawpicture1(*g, rot, 5, 10, 5); // 20 x 20 pixels from (20, 10)
    drawline1(*g, 0, 15, 100, 15);   // across the picture
    // Ends the drawing before the finished page is read.
    g.reset();

    const QImage seite = p[0].raster();
    ASSERT_EQ(seite.size(), QSize(200, 200));
    // The first line at y = 10 lies at pixel row 20 at scale 2; column 50 is to the right of the
    // picture, which covers columns 20 to 39.
    EXPECT_EQ(seite.pixel(50, 20), qRgb(0, 0, 0));
    // Inside the picture, which spans rows 10 to 29, and clear of the second line around row 30.
    EXPECT_EQ(seite.pixel(25, 15), qRgb(255, 0, 0));
    EXPECT_EQ(seite.pixel(25, 30), qRgb(0, 0, 0)); // the later line over the picture
    EXPECT_EQ(seite.pixel(100, 100), qRgb(255, 255, 255));
    // The page is drawn again at half size, and the points are the ones above halved: (25, 15)
    // becomes (12, 7) and (50, 20) becomes (25, 10).
    const QImage halb = p[0].raster(0.5);
    ASSERT_EQ(halb.size(), QSize(100, 100));
    EXPECT_EQ(halb.pixel(12, 7), qRgb(255, 0, 0));
    EXPECT_EQ(halb.pixel(25, 10), qRgb(0, 0, 0));
}

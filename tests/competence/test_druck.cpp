// The competence window's print run, import and means buttons.
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"
#include "support/Namensfaelle.h"
#include "support/PdfLesen.h"
#include "support/Riesenbild.h"
#include "support/Tabgang.h"
#include "support/Unlesbar.h"

#include "competence/KompetenzZeilen.h"
#include "competence/Kompetenzen.h"
#include "competence/RasterDatei.h"
#include "printing/Druck.h"
#include "shared/Bilddatei.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/PageSetupText.h"
#include "shared/ProgramFolder.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"
#include "ui/ListControls.h"
#include "ui/Preview1.h"
#include "ui/ShowMSG.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

namespace {
// Passing 0 for both page arguments reads the whole printout, so names and page breaks of several
// pupils' sheets can be compared in one string. Tests that need one page pass its number twice to
// PdfLesen::text instead.
QString pdfText(const QString& pdf)
{
    return PdfLesen::text(pdf, 0, 0, false);
}

// pdftotext ends each page with a form feed, so the count of them is the page count: two pages
// give 2, an empty text gives 0. This works on text already read; PdfLesen::seiten takes the PDF's
// path.
int seiten(const QString& text)
{
    return int(text.count(QLatin1Char('\f')));
}
} // namespace

// Each test calls the window's button handlers directly and scripts the dialogs beforehand through
// dialogs.answer and dialogs.printAnswers. What happened is then read from dialogs.log, the
// database or the PDF. The Druck settings are static and outlive a test, so they are reset both
// before and after it.
class KompDruckTest : public KalvTest {
protected:
    // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body but still runs
    // TearDown. So w may still be null in TearDown, which therefore does not use it.
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(demoRasterEinrichten());
        ASSERT_TRUE(useClassDb(tmp.path()));
        Druck::resetPrinting();
        Druck::FontName = QStringLiteral("DejaVu Sans");
        Druck::FontSize = 10;
        // The page format is kept as text. It must not be empty, as the print run refuses to start
        // without it; NoPupilBadDateOrNoPageFormatDrawsNothing clears it to show that.
        Druck::gThePrintSettings =
            PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // An accepted print dialog writes to this file. Every run in a test uses the same path, so
        // a test that prints in a loop must read the PDF before the next pass.
        dialogs.printOutputFile = pdf();
        // Fetched after the grid, the database and the print settings are in place, so whatever
        // the window reads while it is being set up comes from the test's own data.
        w = Kompetenzen::get();
        w->RaOben2()->setText("20");
        w->RaLinks2()->setText("20");
    }
    void TearDown() override
    {
        // The preview test installs a callback that holds references to its local variables. Those
        // are gone once the test body has returned, so the callback is removed before anything
        // else can call it.
        Druck::setVorschauAnzeige({});
        // existing() is asked instead of get(), so a null pointer is possible for a window the
        // test did not open, hence the check. The casts give the list one common element type.
        for (QWidget* x : {static_cast<QWidget*>(Kompetenzen::existing()), static_cast<QWidget*>(Preview1::existing()),
                           static_cast<QWidget*>(ShowMSG::existing())})
            if (x)
                x->close();
        // A widget that is deleted on closing only posts a DeferredDelete event, and no event loop
        // runs here to deliver it. The null receiver delivers it for all objects, so such windows
        // are gone before the base class tears down what they may still use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Druck::resetPrinting();
        KalvTest::TearDown();
    }
    QString pdf() const { return tempPath(QStringLiteral("bogen.pdf")); }
    // A common folder whose "Kurs Deu" holds Lea Becker's cross-subject file; "" when it could not be written.
    QString kursordnerMitBecker()
    {
        const QString wurzel = tempPath("Kurse");
        QDir().mkpath(wurzel + "/Kurs Deu");
        QFile f(wurzel + "/Kurs Deu/KompFueb BeckerLea.txt");
        // The string is returned only if the file was opened and bytes were written; callers
        // assert that it is not empty. The line holds four fields split by semicolons, the first
        // with the marks 4 and 5. After an import the tests expect "450000005", with the ninth
        // digit filled in.
        return f.open(QIODevice::WriteOnly) && f.write("450000000;;;\n") > 0 ? wurzel : QString();
    }
    // Selects pupils by the number in column 0, walking the list from top to bottom, so the order
    // of the argument has no effect: {28, 2} selects the same as {2, 28}. An empty list leaves
    // nobody selected, and a number that is not in the list is passed over silently.
    void waehle(QList<int> nummern)
    {
        QTreeWidget* l = w->SchuelerList();
        l->clearSelection();
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (nummern.contains(l->topLevelItem(i)->text(0).toInt()))
                l->topLevelItem(i)->setSelected(true);
    }
    // Counts over the whole log, so a test with several runs must clear dialogs.log before each
    // one or the earlier print dialogs are counted again.
    int druckDialoge() const
    {
        int n = 0;
        for (const AskedDialog& a : dialogs.log)
            n += a.kind == QLatin1String("printDialog");
        return n;
    }
    // Static, so that lambdas without a capture, such as komp1 in several tests, can call it.
    static Database& db() { return globalsModule::SekIDB; }

    Kompetenzen* w = nullptr;
};

// Follows one sheet from the stored row to the printed text. The row is written before the pupil
// is selected, so the window and the print run both start from it.
TEST_F(KompDruckTest, SheetPrintedToPdfReadsBack)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    ASSERT_TRUE(KompetenzZeilen::speichern(db(), 2, globalsModule::stufe, "Fueb", {"345000004", "222220002", "", ""},
                                           "Nimmt an der Schach-AG teil."));
    waehle({2});
    w->zeugnis1()->setChecked(true);
    w->Ausgabe()->setText("11.12.2026");
    // One entry answers one print dialog, and true accepts it. Without acceptance there would be
    // no PDF to read back.
    dialogs.printAnswers << true;
    w->AutoButton2_Action();
    ASSERT_EQ(druckDialoge(), 1);
    const QString text = pdfText(pdf());
    for (const char* s :
         {"Anlage zum Zeugnis", "Einschätzungsbogen für überfachliche Kompetenzen", "für Lea Becker", "Klasse: 7a",
          "Datum: 11.12.2026", "Anmerkungen:", "Nimmt an der Schach-AG teil.", "Selbstsicht und Motivation", "sehr"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains("/ sie"));
    // The flag is what a preview uses to say "print". It has to be down again after a run, or a
    // later run could take the old consent for its own.
    EXPECT_EQ(Druck::gPrintOkay, false);
}

// The level pictures are read once for the whole printout; one that is there
// but cannot be drawn is named before anything is printed, and the sheets are
// printed without it.
TEST_F(KompDruckTest, ALevelPictureLeftOutIsNamedOncePerPrintout)
{
    const QDir ordner(RasterDatei::leseOrdner());
    QImage stufe(40, 20, QImage::Format_RGB32);
    stufe.fill(Qt::red);
    ASSERT_TRUE(stufe.save(ordner.filePath("stufe.png")));
    // Only the head of a PNG is written, announcing 20000 × 20000 pixels. That is enough for the
    // size limit to refuse it, and the test needs no huge file.
    ASSERT_TRUE(TextCodec::writeBytes(ordner.filePath("riesig.png"), pngNurKopf(20000, 20000)).erledigt());
    QFile raster(ordner.filePath("KompetenzenFueb.txt"));
    ASSERT_TRUE(raster.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(raster.readAll());
    raster.close();
    // Puts two pictures among the level texts, one that can be drawn and one that is too large.
    // QString::replace does nothing if the line is not found; the picture counts below would then
    // fail.
    text.replace("Texte: sehr schwach, schwach, mittel, stark, sehr stark",
                 "Texte: stufe.png,schwach,riesig.png,stark");
    ASSERT_TRUE(TextCodec::writeBytes(raster.fileName(), text.toUtf8()).erledigt());

    waehle({1, 2, 3});
    // The counter keeps running across tests, so only the difference is of use. Three pupils are
    // printed, yet it may rise by just 1: stufe.png is decoded once for all sheets, and riesig.png
    // is refused without being decoded.
    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    dialogs.printAnswers << true;
    w->AutoButton2_Action();
    ASSERT_EQ(druckDialoge(), 1);
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + 1);
    int gesagt = 0;
    for (const AskedDialog& a : dialogs.log)
        if (a.text == "Diese Bilder der Kompetenzstufen werden nicht gedruckt:") {
            ++gesagt;
            EXPECT_EQ(a.explanation, "Das Bild „riesig.png“ ist mit 20000 × 20000 Bildpunkten zu groß. Es können "
                                     "Bilder bis zu 8000 × 8000 Bildpunkten gelesen werden.");
        }
    EXPECT_EQ(gesagt, 1) << dialogs.texts().join('\n').toStdString();
}

// At the menu's largest print size every line of the sheet's head keeps its
// left text apart from the right one: the title from "Stand: ..." or
// "Datum: ...", the pupil from the class, the school from "Anlage zum Zeugnis".
TEST_F(KompDruckTest, HeadLinesFitAtTheLargestSize)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    // Needs no reset at the end, because SetUp puts the size back to 10 for the next test.
    Druck::FontSize = Druck::kGroessteSchrift;
    // The report variant puts "Datum:" where the plain one has "Stand:" and adds the line with
    // "Anlage", so the two variants have different head lines to check.
    for (const bool zeugnis : {false, true}) {
        SCOPED_TRACE(zeugnis);
        waehle({2});
        w->zeugnis1()->setChecked(zeugnis);
        w->Ausgabe()->setText("11.12.2026");
        dialogs.printAnswers << true;
        w->AutoButton2_Action();
        const QList<PdfLesen::Wort> woerter = PdfLesen::woerter(pdf(), 1);
        const QList<PdfLesen::Wort> titel = PdfLesen::zeileMit(woerter, zeugnis ? "Datum:" : "Stand:");
        // The trailing space matters: it demands that another word follows the title on the same
        // line, so a title that ran into the text on its right would not match.
        EXPECT_TRUE(PdfLesen::zusammen(titel).startsWith("Einschätzungsbogen für überfachliche Kompetenzen "))
            << PdfLesen::zusammen(titel).toStdString();
        QStringList anker{zeugnis ? "Datum:" : "Stand:", "Klasse:"};
        if (zeugnis)
            anker << "Anlage";
        for (const QString& a : anker) {
            const QList<PdfLesen::Wort> zeile = PdfLesen::zeileMit(woerter, a);
            // A line of one word cannot overlap with anything, so without this the next check
            // would pass on a line whose left or right text is missing.
            ASSERT_GE(zeile.size(), 2) << a.toStdString();
            EXPECT_FALSE(PdfLesen::ueberlappen(zeile)) << PdfLesen::zusammen(zeile).toStdString();
        }
    }
}

// At every print size of the menu, each competence's number stands clear of
// the "..." right of it, and that clear of the text; and the page foot "Seite
// n von m" stands below every rule of the tables, a long row going to the next
// page rather than into the foot.
TEST_F(KompDruckTest, NumbersAndPageFootKeepClearAtEverySize)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftotext or pdftoppm missing";
    // Anchored at both ends, so only a word that is nothing but a number such as "2.3" matches. A
    // number that ran together with its neighbour into one word is not counted, and the total of
    // 22 below then falls short.
    static const QRegularExpression nummer(QStringLiteral("^[1-4]\\.[1-8]$"));
    // Only two of the eight combinations are printed, chosen so that each of the three switches is
    // seen both on and off.
    struct Art {
        bool kurz, fett, zeugnis;
    };
    for (const int groesse : Druck::kSchriftgroessen) {
        for (const Art art : {Art{false, true, true}, Art{true, false, false}}) {
            SCOPED_TRACE(testing::Message()
                         << "Größe " << groesse << (art.kurz ? ", kurz" : "") << (art.fett ? ", fett" : ""));
            Druck::FontSize = groesse;
            w->kurz()->setChecked(art.kurz);
            w->fett()->setChecked(art.fett);
            w->zeugnis1()->setChecked(art.zeugnis);
            w->Ausgabe()->setText("11.12.2026");
            waehle({2});
            dialogs.printAnswers << true;
            w->AutoButton2_Action();
            const int n = PdfLesen::seiten(pdf());
            ASSERT_GE(n, 1);
            int nummern = 0;
            for (int seite = 1; seite <= n; ++seite) {
                SCOPED_TRACE(seite);
                const QList<PdfLesen::Wort> woerter = PdfLesen::woerter(pdf(), seite);
                for (const PdfLesen::Wort& nr : woerter) {
                    if (!nummer.match(nr.text).hasMatch())
                        continue;
                    ++nummern;
                    // The nearest word right of it on its line: the "...".
                    const PdfLesen::Wort* rechts = nullptr;
                    // A word is on the number's line if its vertical centre lies between the
                    // number's top and bottom: with a number from 100 to 112, a word centred at
                    // 106 counts and one centred at 118 does not. Of those starting further right,
                    // the one with the smallest left edge wins.
                    for (const PdfLesen::Wort& x : woerter)
                        if (x.box.left() > nr.box.left() && x.box.center().y() > nr.box.top() &&
                            x.box.center().y() < nr.box.bottom() && (!rechts || x.box.left() < rechts->box.left()))
                            rechts = &x;
                    ASSERT_TRUE(rechts) << nr.text.toStdString();
                    EXPECT_EQ(rechts->text, "...") << nr.text.toStdString();
                    EXPECT_LT(nr.box.right(), rechts->box.left()) << nr.text.toStdString();
                }
                // The "..." each end before their competence's text begins.
                for (const PdfLesen::Wort& p : woerter) {
                    if (p.text != QLatin1String("..."))
                        continue;
                    for (const PdfLesen::Wort& x : woerter) {
                        // Comparing addresses leaves out the "..." itself, since both loops run
                        // over the same list. The >= also catches a word that starts exactly where
                        // the "..." starts; such a word lies on top of it and must fail.
                        if (&x != &p && x.box.left() >= p.box.left() && x.box.center().y() > p.box.top() &&
                            x.box.center().y() < p.box.bottom()) {
                            EXPECT_LT(p.box.right(), x.box.left()) << x.text.toStdString();
                        }
                    }
                }
                const QList<PdfLesen::Wort> fuss = PdfLesen::zeileMit(woerter, "Seite");
                // A sheet that fits on one page carries no foot, so there is nothing to compare
                // with the rules.
                if (n == 1) {
                    EXPECT_TRUE(fuss.isEmpty());
                    continue;
                }
                ASSERT_EQ(PdfLesen::zusammen(fuss), QStringLiteral("Seite %1 von %2").arg(seite).arg(n));
                const QList<double> linien = PdfLesen::waagerechteLinien(pdf(), seite, 300);
                ASSERT_FALSE(linien.isEmpty());
                // Each rule has to end more than one unit above the foot: with the foot's top at
                // 800, a rule at 798 passes and one at 799 fails.
                for (const double y : linien)
                    EXPECT_LT(y, fuss.first().box.top() - 1) << "a rule at " << y;
            }
            // Summed over all pages of the sheet. Each number must be found exactly once, so a row
            // lost at a page break or printed twice shows up here too.
            EXPECT_EQ(nummern, 22) << "each competence's number a word of its own";
        }
    }
}

// A margin typed beyond any paper is kept to the largest page side, as one
// from the settings file: the sheet goes to the printer (off the paper)
// instead of the positions running past what they can count.
TEST_F(KompDruckTest, MarginsBeyondAnyPaperAreKeptToIt)
{
    // The value does not fit into a 32-bit int, whose largest is 2147483647, so it has to be
    // limited before it is used as one. The left margin is negative to show that the sign is kept:
    // -99999999999 becomes -20000.
    w->RaOben2()->setText("99999999999");
    w->RaLinks2()->setText("-99999999999");
    waehle({2});
    dialogs.printAnswers << true;
    w->AutoButton2_Action();
    EXPECT_EQ(Druck::RaOb, 20000);
    EXPECT_EQ(Druck::RaLi, -20000);
    EXPECT_EQ(druckDialoge(), 1);
}

// The demo grid's sheet takes two pages; each pupil's sheet counts its own.
TEST_F(KompDruckTest, EveryPageOfASheetSaysWhichPageOfHowManyItIs)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    waehle({2, 28});
    dialogs.printAnswers << true;
    w->AutoButton2_Action();
    // Two pupils with two pages each. The formula below depends on this, so a different page count
    // stops the test here.
    ASSERT_EQ(PdfLesen::seiten(pdf()), 4);
    for (int seite = 1; seite <= 4; ++seite) {
        SCOPED_TRACE(seite);
        const QString text = PdfLesen::text(pdf(), seite, seite, false);
        // Counting starts again with each pupil: page 3 of the PDF gives (3 - 1) % 2 + 1 = 1, so
        // it must say "Seite 1 von 2", and page 4 gives 2.
        const QString fuss = QStringLiteral("Seite %1 von 2").arg((seite - 1) % 2 + 1);
        EXPECT_TRUE(text.contains(fuss)) << text.toStdString();
        // Exactly one, so that a second foot left over from another page or sheet is noticed, even
        // if the right one is there as well.
        EXPECT_EQ(text.count("Seite "), 1);
    }
}

// The preview is replaced by a callback that takes the next scripted answer, so the run goes on
// without anyone at the window. One preview is expected per selected pupil, but a single print
// dialog for the whole run.
TEST_F(KompDruckTest, PreviewThenPrintAllSelectedInListOrder)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    QStringList antworten{"Ausgang", "Drucken"};
    int vorschauen = 0;
    // The run learns the decision from Druck::gPrintOkay alone, not from a return value. The list
    // is captured by reference, so the refilled one further down serves the second run without
    // installing the callback again.
    Druck::setVorschauAnzeige([&] {
        ++vorschauen;
        const QString e = antworten.takeFirst();
        Druck::gPrintOkay = e == QLatin1String("Drucken");
        if (Druck::gPrintOkay)
            Druck::factor = 1;
    });
    // Given in reverse on purpose: the sheets have to follow the list, with Lea Becker before
    // Marie Zimmermann.
    waehle({28, 2});
    dialogs.printAnswers << true;
    w->AutoButton3_Action();
    EXPECT_EQ(vorschauen, 2);
    ASSERT_EQ(druckDialoge(), 1);
    const QString text = pdfText(pdf());
    EXPECT_GE(seiten(text), 2);
    EXPECT_LT(text.indexOf("für Lea Becker"), text.indexOf("für Marie Zimmermann"));
    EXPECT_TRUE(text.contains("Stand: "));

    // Both previews left with "Ausgang": nothing printed.
    antworten = QStringList{"Ausgang", "Ausgang"};
    dialogs.log.clear();
    w->AutoButton3_Action();
    EXPECT_EQ(druckDialoge(), 0);
}

// Three reasons to refuse a printout, one after the other in the same window. Each must give its
// message before a print dialog opens, so each step puts right what stopped the one before and
// then breaks something else.
TEST_F(KompDruckTest, NoPupilBadDateOrNoPageFormatDrawsNothing)
{
    // No pupil selected: said, and no empty page from the printer.
    waehle({});
    dialogs.printAnswers << true;
    w->AutoButton2_Action();
    EXPECT_TRUE(dialogs.asked("Es ist kein Schüler ausgewählt."));
    EXPECT_EQ(druckDialoge(), 0);
    EXPECT_FALSE(QFile::exists(pdf()));

    dialogs.log.clear();
    // The answer queued above was not used, as no print dialog opened. Left in place, it would be
    // taken by a later one.
    dialogs.printAnswers.clear();
    waehle({2});
    w->zeugnis1()->setChecked(true);
    // Well formed, but not a day of the calendar, so checking the pattern alone would not be
    // enough.
    w->Ausgabe()->setText("31.02.2026");
    dialogs.printAnswers << true;
    w->AutoButton2_Action();
    EXPECT_TRUE(dialogs.asked("Zeugnisdatum nicht korrekt"));
    EXPECT_EQ(druckDialoge(), 0);

    dialogs.log.clear();
    w->zeugnis1()->setChecked(false); // the date field is not read then
    Druck::gThePrintSettings.clear();
    w->AutoButton2_Action();
    EXPECT_TRUE(dialogs.asked("Bitte Seitenformat und Zeichensatz wählen."));
    EXPECT_EQ(druckDialoge(), 0);
}

// Runs the import three times: cancelled, carried out, and cancelled again to see where the folder
// dialog opens. An unanswered folder dialog counts as cancelled here, so the first and the last
// run queue no answer.
TEST_F(KompDruckTest, ImportAsksOnceAndNamesThoseWithoutFiles)
{
    const QString wurzel = kursordnerMitBecker();
    ASSERT_FALSE(wurzel.isEmpty());
    ASSERT_TRUE(
        KompetenzZeilen::speichern(db(), 28, globalsModule::stufe, "Fueb", {"111111111", "", "", ""}, "bleibt"));
    // Elif Demir has no file and keeps whatever the demo data holds for her, so the value is
    // remembered rather than written out.
    const QString komp5 = KompetenzZeilen::lesen(db(), 5, globalsModule::stufe, "Fueb")->komp[0];
    waehle({2, 28, 5});
    globalsModule::OrdnKlasse = tempPath("Klasse");

    // Cancelled: nothing read, nothing written, nothing said.
    w->Import_Action();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].kind, "folder");
    EXPECT_EQ(dialogs.log[0].text, "Verzeichnis mit den Kompetenzordnern der Kurse wählen");
    EXPECT_EQ(dialogs.log[0].startDir, globalsModule::OrdnKlasse);
    EXPECT_NE(KompetenzZeilen::lesen(db(), 2, globalsModule::stufe, "Fueb")->komp[0], "450000005");

    // One folder for all three; Becker has a file there, Demir and Zimmermann
    // none. His stored marks are replaced after the question naming him.
    dialogs.log.clear();
    // Answers are taken in the order the dialogs appear: first the folder, then the question
    // whether stored marks may be replaced.
    dialogs.answer(wurzel).answer("Ersetzen");
    w->Import_Action();
    int ordnerDialoge = 0;
    for (const AskedDialog& a : dialogs.log)
        if (a.kind == QLatin1String("folder")) {
            ++ordnerDialoge;
            EXPECT_EQ(a.startDir, globalsModule::OrdnKlasse);
        }
    EXPECT_EQ(ordnerDialoge, 1);
    EXPECT_EQ(KompetenzZeilen::lesen(db(), 2, globalsModule::stufe, "Fueb")->komp[0], "450000005");
    EXPECT_EQ(KompetenzZeilen::lesen(db(), 28, globalsModule::stufe, "Fueb")->komp[0], "111111111");
    EXPECT_EQ(KompetenzZeilen::lesen(db(), 5, globalsModule::stufe, "Fueb")->komp[0], komp5);
    // Folder, question and closing message, in this order; the indexes below rely on it.
    ASSERT_EQ(dialogs.log.size(), 3);
    EXPECT_EQ(dialogs.log[1].kind, "question");
    EXPECT_TRUE(dialogs.log[1].explanation.startsWith("Lea Becker: Fächer Deu; Kompetenzen in Bereich 1"))
        << dialogs.log[1].explanation.toStdString();
    const AskedDialog& m = dialogs.log.last();
    EXPECT_EQ(m.kind, "message");
    EXPECT_EQ(m.text, "Für 1 von 3 ausgewählten Schülern wurden Kompetenzen gespeichert.");
    EXPECT_TRUE(m.explanation.contains("Marie Zimmermann"));
    EXPECT_TRUE(m.explanation.contains("Elif Demir"));
    EXPECT_FALSE(m.explanation.contains("Lea Becker"));

    // The next run opens in that folder.
    dialogs.log.clear();
    // Cancelled again for lack of an answer, but the dialog has already been logged with the
    // folder it would start in.
    w->Import_Action();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].startDir, wurzel);
}

// Course files that exist but cannot be read count for nothing and are named
// at the end, the one in the common folder as well.
TEST_F(KompDruckTest, ImportNamesTheFilesItCouldNotRead)
{
    const QString wurzel = kursordnerMitBecker();
    ASSERT_FALSE(wurzel.isEmpty());
    ASSERT_TRUE(unlesbarMachen(wurzel + "/Kurs Eng/KompFueb BeckerLea.txt", Unlesbar::Verweis));
    // The second obstacle carries the pupil's file name directly in the common folder, the first
    // lies in another course folder. The readable file in "Kurs Deu" must still be imported, so
    // the result is the same as without the two.
    ASSERT_TRUE(unlesbarMachen(wurzel + "/KompFueb BeckerLea.txt", Unlesbar::Ordner));
    waehle({2});
    dialogs.answer(wurzel).answer("Ersetzen");
    w->Import_Action();
    EXPECT_EQ(KompetenzZeilen::lesen(db(), 2, globalsModule::stufe, "Fueb")->komp[0], "450000005");
    // The unreadable files are named before the run's closing count.
    ASSERT_GE(dialogs.log.size(), 2);
    const AskedDialog& m = dialogs.log[dialogs.log.size() - 2];
    EXPECT_EQ(m.text, "Diese Kompetenzdateien konnten nicht gelesen werden und wurden übergangen:");
    // The names are given relative to the chosen folder, one per line, so it can be told which
    // course a file of the same name belongs to.
    EXPECT_EQ(m.explanation, "KompFueb BeckerLea.txt\nKurs Eng/KompFueb BeckerLea.txt");
    EXPECT_EQ(dialogs.log.last().text, "Für 1 von 1 ausgewählten Schülern wurden Kompetenzen gespeichert.");
}

// The pupil table damaged after the list was shown: the run stops at the
// first pupil before anything is written and names the damage; a pupil whose
// file is there is never reported as one without files.
TEST_F(KompDruckTest, ImportNamesADamagedPupilTableInsteadOfMissingFiles)
{
    const QString wurzel = kursordnerMitBecker();
    ASSERT_FALSE(wurzel.isEmpty());
    const QString vorher = KompetenzZeilen::lesen(db(), 2, globalsModule::stufe, "Fueb")->komp[0];
    ASSERT_TRUE(beschaedigeTabelle(db().path(), "Schueler"));
    // The table is damaged in the file itself. Reopening the database keeps pages cached before
    // from hiding the damage. The pupil list is not filled again, so Lea Becker can still be
    // selected.
    ASSERT_TRUE(wiederOeffnen());
    waehle({2});
    // Only the folder is answered. The run has to stop before it would ask about replacing marks,
    // so a question would show up as a second entry in meldungen.
    dialogs.answer(wurzel);
    w->Import_Action();
    QList<AskedDialog> meldungen;
    for (const AskedDialog& a : dialogs.log)
        if (a.kind != QLatin1String("folder"))
            meldungen << a;
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].text.startsWith("Datenbankfehler: ")) << meldungen[0].text.toStdString();
    EXPECT_TRUE(
        meldungen[0].text.endsWith("\n\nBei Lea Becker wurde abgebrochen; es wurden keine Kompetenzen übernommen."))
        << meldungen[0].text.toStdString();
    EXPECT_FALSE(meldungen[0].text.contains("keine Kompetenzdateien"));
    const auto nachher = KompetenzZeilen::lesen(db(), 2, globalsModule::stufe, "Fueb");
    // The marks are in another table than the damaged one and must still be readable. Checked
    // before the dereference, because the result may be empty.
    ASSERT_TRUE(nachher);
    EXPECT_EQ(nachher->komp[0], vorher) << "nothing written";
}

// Places a file for each pupil under the name that belongs to the stored one, and for the refused
// name a bait where the unchecked path would lead. The import must find the former and leave the
// latter alone.
TEST_F(KompDruckTest, ImportFindsEachPupilByTheStoredNameAndRefusesAPath)
{
    ASSERT_TRUE(namensSchuelerEinfuegen());
    int anzahl = 0;
    // The pupils were added after the window had filled its list, so it is filled again; otherwise
    // waehle would not find their numbers.
    MenueListboxPopup::ListFuellSch(w->SchuelerList(), anzahl); // the list shows "v.Bülow"
    const QString wurzel = tempPath("Kurse");
    QList<int> nummern;
    for (const NamensFall& f : namensFaelle()) {
        nummern << f.nummer;
        const QString datei =
            "KompFueb " + (f.abgelehnt() ? globalsModule::NameFuerSchDat(f.name, f.vorname) : f.datei);
        const QString pfad = koeder(wurzel + "/Kurs Deu/" + datei);
        if (f.abgelehnt())
            continue; // the bait: "Kurs Deu/KompFueb /geheim/xEva.txt"
        QFile d(pfad);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first mark is derived from the pupil's number and lies between 1 and 5: number 42
        // gives 42 % 5 + 1 = 3 and so "300000000". A file given to the wrong pupil is thus
        // noticed, unless both numbers leave the same remainder.
        d.write(QByteArray::number(f.nummer % 5 + 1) + "00000000;;;\n");
    }
    waehle(nummern);
    dialogs.answer(wurzel).answer(QStringLiteral("Ersetzen"));
    w->Import_Action();
    int ordnerDialoge = 0;
    for (const AskedDialog& a : dialogs.log)
        ordnerDialoge += a.kind == QLatin1String("folder");
    EXPECT_EQ(ordnerDialoge, 1);
    for (const NamensFall& f : namensFaelle()) {
        if (f.abgelehnt()) {
            for (const char* tabelle : {"Kompetenzen", "KompetenzenFach"}) {
                // A table name cannot be bound as a parameter, so it is put into the text from the
                // fixed list above; the number is bound. Both tables are checked, as the bait must
                // leave no trace in either.
                const auto rs = db().query(
                    QStringLiteral("SELECT rowid FROM %1 WHERE SchNummer = ?").arg(QLatin1String(tabelle)), {f.nummer});
                EXPECT_TRUE(rs && rs->isEmpty()) << tabelle << ": the bait is not read";
            }
        } else {
            const auto zeile = KompetenzZeilen::lesen(db(), f.nummer, globalsModule::stufe, "Fueb");
            // Only the first digit is compared, because the import also fills in the ninth.
            EXPECT_TRUE(zeile && zeile->komp[0].startsWith(QString::number(f.nummer % 5 + 1))) << f.datei.toStdString();
        }
    }
    ASSERT_GE(dialogs.log.size(), 2);
    EXPECT_EQ(dialogs.log[dialogs.log.size() - 2].text, globalsModule::DateinamenAbgelehnt({"Eva ../../../geheim/x"}));
    EXPECT_EQ(dialogs.log.last().text, QStringLiteral("Für %1 von %2 ausgewählten Schülern wurden Kompetenzen "
                                                      "gespeichert.")
                                           .arg(nummern.size() - 1)
                                           .arg(nummern.size()));
    // Empty because nobody is without files: the refused pupil has been named in a message of his
    // own and must not be listed here a second time.
    EXPECT_TRUE(dialogs.log.last().explanation.isEmpty());

    // A run stopped by a database error still names the pupil it refused.
    for (const char* wann : {"UPDATE", "INSERT"})
        ASSERT_TRUE(db().exec(QStringLiteral("CREATE TRIGGER nein%1 BEFORE %1 ON Kompetenzen BEGIN SELECT "
                                             "RAISE(ABORT, 'gesperrt'); END")
                                  .arg(QLatin1String(wann))));
    dialogs.log.clear();
    dialogs.answer(wurzel).answer(QStringLiteral("Ersetzen"));
    w->Import_Action();
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Datenbankfehler: gesperrt")))
        << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(dialogs.texts().contains(globalsModule::DateinamenAbgelehnt({"Eva ../../../geheim/x"})));
}

// Pupil 2 gets a single subject row and pupil 28 none, so the first has a mean to store and the
// second must be left as he was and named at the end.
TEST_F(KompDruckTest, MeansButtonWritesSelectedPupils)
{
    // Removes the subject rows of the demo data, so the means depend on nothing but the row
    // inserted next. With a single mark of 2 the expected result is "200000002": the mark itself
    // and the ninth digit formed from it.
    ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach WHERE SchNummer IN (2, 28)"));
    ASSERT_TRUE(db().exec("INSERT INTO KompetenzenFach (SchNummer, Stufe, Fach, KompArt, Komp1, Komp2, Komp3, Komp4) "
                          "VALUES (2, ?, 'Deu', 'Fueb', '200000000', '', '', '')",
                          {globalsModule::stufe}));
    ASSERT_TRUE(
        KompetenzZeilen::speichern(db(), 28, globalsModule::stufe, "Fueb", {"111111111", "", "", ""}, "bleibt"));
    waehle({2, 28});
    dialogs.answer(QStringLiteral("Ersetzen"));
    w->MittelwDaten_Action();
    EXPECT_EQ(KompetenzZeilen::lesen(db(), 2, globalsModule::stufe, "Fueb")->komp[0], "200000002");
    EXPECT_EQ(KompetenzZeilen::lesen(db(), 28, globalsModule::stufe, "Fueb")->komp[0], "111111111");
    // The question named Lea Becker only; the end names Marie Zimmermann, who has no subject rows.
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_TRUE(dialogs.log[0].explanation.startsWith("Lea Becker: ")) << dialogs.log[0].explanation.toStdString();
    EXPECT_FALSE(dialogs.log[0].explanation.contains("Marie Zimmermann"));
    EXPECT_TRUE(dialogs.log.last().explanation.contains("Marie Zimmermann"));

    // Nobody selected: nothing asked.
    dialogs.log.clear();
    w->SchuelerList()->clearSelection();
    // Neither button may open a dialog without a selection, the import not even the one for the
    // folder.
    w->MittelwDaten_Action();
    w->Import_Action();
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// The means replace the shown pupil's marks: the window shows them, and its
// next save finds no foreign change in a row it wrote itself. Unsaved input
// of his is asked about first; "Zurück" writes nothing.
TEST_F(KompDruckTest, MeansOfTheShownPupilAreShownAndNoForeignChange)
{
    ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach WHERE SchNummer = 2"));
    ASSERT_TRUE(db().exec("INSERT INTO KompetenzenFach (SchNummer, Stufe, Fach, KompArt, Komp1, Komp2, Komp3, Komp4) "
                          "VALUES (2, ?, 'Deu', 'Fueb', '200000000', '', '', '')",
                          {globalsModule::stufe}));
    auto komp1 = [] { return KompetenzZeilen::lesen(db(), 2, globalsModule::stufe, "Fueb")->komp[0]; };
    for (const QString antwort : {"", "Zurück", "Nein, weiter"}) {
        SCOPED_TRACE(antwort.isEmpty() ? "nothing typed" : antwort.toStdString());
        // Another pupil is shown while the row is reset, so choosing pupil 2 afterwards reads it
        // afresh. If he stayed on screen, the reset itself would look like a foreign change. After
        // the "Zurück" case this line also brings up the question answered at that case's end.
        waehle({1});
        ASSERT_TRUE(
            KompetenzZeilen::speichern(db(), 2, globalsModule::stufe, "Fueb", {"111111111", "", "", ""}, "bleibt"));
        waehle({2});
        ASSERT_TRUE(w->stand().markiert(1, 1, 1));
        if (!antwort.isEmpty()) {
            w->Gesmt_MouseDown(1, 3);
            ASSERT_TRUE(w->ungesichert());
            dialogs.answer(antwort);
        }
        dialogs.log.clear();
        // The question about replacing comes before the one about unsaved input, but the answer to
        // the latter is already in the queue. So this one has to go in front.
        dialogs.answers.prepend(QStringLiteral("Ersetzen"));
        w->MittelwDaten_Action();
        if (!antwort.isEmpty()) {
            // value(1) is the second dialog's text, and an empty string if there was none, so a
            // missing question fails the comparison instead of reading past the end.
            EXPECT_EQ(dialogs.texts().value(1), QStringLiteral("Sollen die Kompetenzen gesichert werden?"));
        }
        if (antwort == QStringLiteral("Zurück")) {
            EXPECT_EQ(komp1(), "111111111");
            // "Zurück" must stop the whole action, not just the saving: the stored marks stay and
            // the typed ones are still there to be saved.
            EXPECT_TRUE(w->ungesichert());
            // Given up when the next case chooses another pupil.
            dialogs.answer(QStringLiteral("Nein, weiter"));
            continue;
        }
        EXPECT_EQ(komp1(), "200000002");
        EXPECT_TRUE(w->stand().markiert(1, 1, 2));
        EXPECT_FALSE(w->stand().markiert(1, 1, 1));
        EXPECT_FALSE(w->ungesichert());
        dialogs.log.clear();
        // No answer is queued and the log must stay empty: the window has to know the row as the
        // means run wrote it, or this save would ask about a change from elsewhere.
        w->SchSpeichern_Action();
        EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(komp1(), "200000002");
    }
}

// A database error stops a bulk run at that pupil: the ones before are kept,
// the failed one is rolled back, the rest are not touched, and one message says so.
TEST_F(KompDruckTest, BulkRunsStopAtTheFirstDatabaseError)
{
    const QString wurzel = tempPath("Kurse");
    for (const char* name : {"BeckerLea", "DemirElif", "ZimmermannMarie"}) {
        QDir().mkpath(wurzel + "/Kurs Deu");
        QFile f(wurzel + "/Kurs Deu/KompFueb " + name + ".txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("450000000;;;\n");
    }
    // Leaves each of the three with one known subject row, so the means run has something to store
    // for all of them and only the trigger can hold it up.
    ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach WHERE SchNummer IN (2, 5, 28)"));
    for (int nr : {2, 5, 28}) {
        ASSERT_TRUE(db().exec("INSERT INTO KompetenzenFach (SchNummer, Stufe, Fach, KompArt, Komp1, Komp2, Komp3, "
                              "Komp4) VALUES (?, ?, 'Eng', 'Fueb', '200000000', '', '', '')",
                              {nr, globalsModule::stufe}));
        ASSERT_TRUE(
            KompetenzZeilen::speichern(db(), nr, globalsModule::stufe, "Fueb", {"111111111", "", "", ""}, "bleibt"));
    }
    auto komp1 = [this](int nr) { return KompetenzZeilen::lesen(db(), nr, globalsModule::stufe, "Fueb")->komp[0]; };

    for (const char* lauf : {"Mittelwerte", "Import"}) {
        SCOPED_TRACE(lauf);
        // The triggers of the first pass are still there in the second and would block resetting
        // Elif Demir's row below. In the first pass there are none yet, hence IF EXISTS.
        for (const char* wann : {"UPDATE", "INSERT"})
            ASSERT_TRUE(db().exec(QStringLiteral("DROP TRIGGER IF EXISTS nein") + QLatin1String(wann)));
        for (int nr : {2, 5, 28})
            ASSERT_TRUE(KompetenzZeilen::speichern(db(), nr, globalsModule::stufe, "Fueb", {"111111111", "", "", ""},
                                                   "bleibt"));
        // Elif Demir's row cannot be written.
        for (const char* wann : {"UPDATE", "INSERT"})
            ASSERT_TRUE(db().exec(QStringLiteral("CREATE TRIGGER nein%1 BEFORE %1 ON Kompetenzen WHEN NEW.SchNummer = "
                                                 "5 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")
                                      .arg(QLatin1String(wann))));
        dialogs.log.clear();
        waehle({2, 5, 28});
        if (QLatin1String(lauf) == QLatin1String("Import")) {
            dialogs.answer(wurzel).answer(QStringLiteral("Ersetzen"));
            w->Import_Action();
        } else {
            dialogs.answer(QStringLiteral("Ersetzen"));
            w->MittelwDaten_Action();
        }
        // Compared only with the old value, as the two runs need not lead to the same one: the
        // means come from the subject "Eng" alone, while the import also brings in the "Deu"
        // files.
        EXPECT_NE(komp1(2), "111111111") << "Lea Becker, before the error, is stored";
        EXPECT_EQ(komp1(5), "111111111") << "Elif Demir is rolled back";
        EXPECT_EQ(komp1(28), "111111111") << "Marie Zimmermann is not touched";
        QList<AskedDialog> meldungen;
        int ordner = 0;
        // The folder dialog and the question belong to a normal run. What is left over must be the
        // one error message.
        for (const AskedDialog& a : dialogs.log) {
            if (a.kind == QLatin1String("folder"))
                ++ordner;
            else if (a.kind != QLatin1String("question"))
                meldungen << a;
        }
        EXPECT_EQ(ordner, QLatin1String(lauf) == QLatin1String("Import") ? 1 : 0);
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_EQ(meldungen[0].text, "Datenbankfehler: gesperrt");
        EXPECT_TRUE(meldungen[0].explanation.startsWith("Gespeichert sind die Schüler vor Elif Demir (1 von 3 "
                                                        "ausgewählten)."))
            << meldungen[0].explanation.toStdString();
        // A run that stops early may leave answers unused, and the next pass must not begin with
        // them.
        dialogs.answers.clear();
    }
}

// "fachübergr. Kompetenzen lesen" with the shown pupil among the selected, in
// the half-year the start window shows: he is read again, so the grid shows the
// imported marks and a save keeps them.
TEST_F(KompDruckTest, TheImportReadsTheShownPupilAgain)
{
    const QString wurzel = kursordnerMitBecker();
    ASSERT_FALSE(wurzel.isEmpty());
    // Stored before the pupil is selected, so the window shows the old marks first. The check
    // below makes sure of it, otherwise the new marks would prove no second reading.
    ASSERT_TRUE(KompetenzZeilen::speichern(db(), 2, globalsModule::stufe, "Fueb", {"111111111", "", "", ""}, "x"));
    waehle({2, 5});
    ASSERT_TRUE(w->stand().markiert(1, 1, 1));
    dialogs.answer(wurzel).answer(QStringLiteral("Ersetzen"));
    w->Import_Action();
    // The arguments are area, competence and level, matching the digits of the stored string: in
    // "450000005" the first competence of area 1 has level 4 and the second level 5.
    EXPECT_TRUE(w->stand().markiert(1, 1, 4));
    EXPECT_TRUE(w->stand().markiert(1, 2, 5));
    dialogs.log.clear();
    // Queued in case the save asks about a foreign change, so a wrong question would be answered
    // rather than cancelled. The empty log shows that it was not asked.
    dialogs.answer(QStringLiteral("Überschreiben"));
    w->SchSpeichern_Action();
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(KompetenzZeilen::lesen(db(), 2, globalsModule::stufe, "Fueb")->komp[0], "450000005");
}

// "Mittelwert" replaces the stored marks of the selected pupils, their report
// ratings among them: reached by Tab from the pupil list and pressed by Space
// it asks first, naming each with the ratings that change; Enter keeps what
// is stored, "Ersetzen" writes.
TEST_F(KompDruckTest, MeansAskFirstNamingThePupilsAndEnterKeeps)
{
    ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach WHERE SchNummer IN (2, 28)"));
    ASSERT_TRUE(db().exec("INSERT INTO KompetenzenFach (SchNummer, Stufe, Fach, KompArt, Komp1, Komp2, Komp3, Komp4) "
                          "VALUES (2, ?, 'Deu', 'Fueb', '200000000', '', '', ''), (28, ?, 'Deu', 'Fueb', "
                          "'300000000', '', '', '')",
                          {globalsModule::stufe, globalsModule::stufe}));
    // No additional text: its window would stand in front of the grid.
    for (int nr : {2, 28})
        ASSERT_TRUE(KompetenzZeilen::speichern(db(), nr, globalsModule::stufe, "Fueb", {"501234004", "", "", ""}, ""));
    auto komp1 = [](int nr) { return KompetenzZeilen::lesen(db(), nr, globalsModule::stufe, "Fueb")->komp[0]; };
    waehle({2, 28});
    // Key presses and Tab reach a widget only in the active window, so the test waits for that
    // before it sets the focus.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->SchuelerList()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabBis(QStringLiteral("MittelwDaten")));
    dialogs.log.clear();
    // Answers the coming question with the Enter key instead of a named button, so it is the
    // default button that decides.
    dialogs.enter();
    taste(Qt::Key_Space);
    ASSERT_EQ(dialogs.log.size(), 1);
    const AskedDialog& f = dialogs.log[0];
    EXPECT_EQ(f.kind, "question");
    EXPECT_TRUE(f.text.contains("ersetzt werden?")) << f.text.toStdString();
    EXPECT_TRUE(f.explanation.startsWith("Lea Becker: Kompetenzen in Bereich 1; Zeugnisbewertung in Bereich 1: "
                                         "+ → -\nMarie Zimmermann: Kompetenzen in Bereich 1; Zeugnisbewertung in "
                                         "Bereich 1: + → o\n\n"))
        << f.explanation.toStdString();
    EXPECT_EQ(f.defaultButton, "Abbrechen");
    EXPECT_EQ(f.escButton, "Abbrechen");
    EXPECT_EQ(komp1(2), "501234004");
    EXPECT_EQ(komp1(28), "501234004");
    EXPECT_TRUE(w->stand().markiert(1, 1, 5));

    dialogs.answer(QStringLiteral("Ersetzen"));
    // Pressed without tabbing again: the focus must have returned to the button after the first
    // question was closed.
    taste(Qt::Key_Space);
    EXPECT_EQ(komp1(2), "200000002");
    EXPECT_EQ(komp1(28), "300000003");
    EXPECT_TRUE(w->stand().markiert(1, 1, 2));
}

// Unsaved input of a printed pupil: the printout asks first. "Zurück" prints
// nothing, "Nein, weiter" prints what is stored and keeps the input unsaved,
// "Sichern" stores it, then prints. Nothing typed: no question.
TEST_F(KompDruckTest, APrintoutWithUnsavedInputAsksFirst)
{
    // One answer to the question about unsaved input with what must follow: the number of print
    // dialogs and whether the typed mark has reached the database.
    struct Fall {
        const char* antwort;
        int drucke;
        bool gespeichert;
    };
    const Fall faelle[] = {{"Zurück", 0, false}, {"Nein, weiter", 1, false}, {"Sichern", 1, true}};
    auto komp1 = [] { return KompetenzZeilen::lesen(db(), 2, globalsModule::stufe, "Fueb")->komp[0]; };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.antwort);
        ASSERT_TRUE(KompetenzZeilen::speichern(db(), 2, globalsModule::stufe, "Fueb", {"111111111", "", "", ""}, "x"));
        // Needed when the case before left its input unsaved, since choosing another pupil then
        // asks. In the first case nothing is unsaved and the answer stays in the queue, which is
        // why the queue is emptied before the run itself.
        dialogs.answer(QStringLiteral("Nein, weiter")); // the last case's input given up
        waehle({1});
        waehle({2});
        ASSERT_TRUE(w->stand().markiert(1, 1, 1));
        w->Libo_CellClick(1, 1, 3);
        ASSERT_TRUE(w->ungesichert());
        dialogs.log.clear();
        dialogs.answers.clear();
        dialogs.answer(QLatin1String(f.antwort));
        // The print dialog is declined: that it opened is all this test has to know, and no PDF is
        // written.
        dialogs.printAnswers = {false};
        w->AutoButton2_Action();
        ASSERT_GE(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log[0].text, "Sollen die Kompetenzen gesichert werden?");
        EXPECT_EQ(dialogs.log[0].defaultButton, "Sichern");
        EXPECT_EQ(druckDialoge(), f.drucke);
        // The click sets the first competence of area 1 to level 3, so a stored string beginning
        // with 3 means the input was saved; otherwise it still begins with the 1 written above.
        EXPECT_EQ(komp1().startsWith('3'), f.gespeichert) << komp1().toStdString();
        EXPECT_EQ(w->ungesichert(), !f.gespeichert);
    }
    // Saved now: printed without a question.
    ASSERT_FALSE(w->ungesichert());
    dialogs.log.clear();
    dialogs.printAnswers = {false};
    w->AutoButton2_Action();
    EXPECT_EQ(druckDialoge(), 1);
    // The print dialog counted above is the only entry, so no question came before it.
    EXPECT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
}

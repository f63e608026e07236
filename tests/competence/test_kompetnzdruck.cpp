// The printed class table of the report ratings on the recording surface and in a PDF.
#include "support/ClassFixture.h"
#include "support/DruckInPdf.h"
#include "support/Fixtures.h"
#include "support/PdfLesen.h"

#include "competence/KompetnzDruck.h"
#include "printing/RecordingGraphics.h"
#include "shared/Clock.h"
#include "shared/PageSetupText.h"
#include "shared/globalsModule.h"

#include <QPageSize>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

using namespace KompetnzDruck;
using Druck::RecordingGraphics;
using Aufruf = RecordingGraphics::Aufruf;

// Checks the class table of report ratings at three levels: the teacher line as a plain string,
// the drawing by exact coordinates on a recording surface, and the finished PDF by its extracted
// text. The fixture sets the global print state to size 10, factor 1 and zero margins and fills
// the table's head; a test adds pupils, draws, then picks the recorded calls by page, text or line
// direction. The loading test and one PDF test fill a table from the class database instead. Print
// settings and clock are globals, so a test changes them after SetUp, and TearDown resets printing
// and clock.
TEST(KompetnzTutoren, TeacherLine)
{
    // The second name alone decides the plural: with a and c but no b the line still begins
    // "Tutor:", and c is merely appended after a comma. Without names the line is empty, not a
    // bare "Tutor: ".
    const struct {
        const char *a, *b, *c, *zeile;
    } faelle[] = {
        {"Frau Dr. Keßler", "", "", "Tutor: Frau Dr. Keßler"},
        {"Frau Dr. Keßler", "Herr Huber", "", "Tutoren: Frau Dr. Keßler, Herr Huber"},
        {"Frau Dr. Keßler", "", "Frau Sander", "Tutor: Frau Dr. Keßler, Frau Sander"},
        {"Frau Dr. Keßler", "Herr Huber", "Frau Sander", "Tutoren: Frau Dr. Keßler, Herr Huber, Frau Sander"},
        {"", "", "", ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(tutorZeile(QString::fromUtf8(f.a), QString::fromUtf8(f.b), QString::fromUtf8(f.c)),
                  QString::fromUtf8(f.zeile));
}

class KompetnzDruckTest : public KalvTest {
protected:
    // The base SetUp runs first, then resetPrinting, and only then the values the expected
    // coordinates are built on; a reset after the assignments could undo them.
    void SetUp() override
    {
        KalvTest::SetUp();
        Druck::resetPrinting();
        Druck::FontSize = 10;
        Druck::RaLi = 0;
        Druck::RaOb = 0;
        Druck::factor = 1;
        Druck::gPrintOkay = true; // new pages are NextPage on the recorder
        // The surface g owns the recorder; rec is a plain second pointer for reading the calls and
        // must not be deleted or used after g is reset again.
        rec = new RecordingGraphics;
        g.reset(rec);
        t.klasse = "7a";
        t.schuljahr = "2026/2027";
        t.tutoren = "Tutor: Frau Dr. Keßler";
        t.stand = "11.12.26";
    }
    // Undoes what single tests set globally, the clock included, before the base class takes down
    // its own part.
    void TearDown() override
    {
        Druck::setVorschauAnzeige({});
        Druck::resetPrinting();
        Clock::set({});
        KalvTest::TearDown();
    }
    // Appends n pupils without marks, named "Name1, Vorname" onwards. Tests set marks afterwards
    // through t.zeilen[i], so this call has to come first.
    void schueler(int n)
    {
        for (int i = 1; i <= n; ++i)
            t.zeilen << Zeile{QStringLiteral("Name%1, Vorname").arg(i), {}};
    }
    // Draws on a page 595 wide, by default 842 high, which is A4 portrait in points. The namespace
    // is written out because the plain name would find this member itself. Calls add to the
    // recorder, so a second drawing follows the first in the same list.
    void zeichne(int hoehe = 842) { KompetnzDruck::zeichne(g, 595, hoehe, t); }
    // Calls of page nr, counted from 1, found by counting the NextPage entries before them. The
    // NextPage entries themselves are left out, and a page that was never reached gives an empty
    // list.
    QList<Aufruf> seite(int nr) const
    {
        QList<Aufruf> r;
        int s = 1;
        for (const Aufruf& a : rec->aufrufe) {
            if (a.art == QLatin1String("NextPage"))
                ++s;
            else if (s == nr)
                r << a;
        }
        return r;
    }
    // First DrawString whose text matches exactly, or nullptr. The result points into the list
    // passed in, so that list must outlive it and stay unchanged; callers keep the page in a local
    // variable for this reason. The parameter t hides the fixture's table.
    static const Aufruf* text(const QList<Aufruf>& calls, const QString& t)
    {
        for (const Aufruf& a : calls)
            if (a.art == QLatin1String("DrawString") && a.text == t)
                return &a;
        return nullptr;
    }
    // A line counts as vertical when both its ends share the same x; the other lines are returned
    // for senkrecht = false. The drawing order is kept, which the tests use to address rules by
    // index.
    static QList<Aufruf> linien(const QList<Aufruf>& calls, bool senkrecht)
    {
        QList<Aufruf> r;
        for (const Aufruf& a : calls)
            if (a.art == QLatin1String("DrawLine") && (a.x == a.x2) == senkrecht)
                r << a;
        return r;
    }
    // Like text(), but with every match in drawing order, for strings that occur several times
    // such as the column signs and the "X" marks. The calls are copies.
    static QList<Aufruf> texte(const QList<Aufruf>& calls, const QString& t)
    {
        QList<Aufruf> r;
        for (const Aufruf& a : calls)
            if (a.art == QLatin1String("DrawString") && a.text == t)
                r << a;
        return r;
    }

    Tabelle t;
    // Valid from SetUp on; g holds the ownership.
    RecordingGraphics* rec = nullptr;
    Druck::Surface g;
};

// Pins the full layout of one page. A mark n in area b (1 to 3) belongs to the column starting at
// 165 + 125 * (b - 1) + 25 * (n - 1); a mark of 0 prints nothing.
TEST_F(KompetnzDruckTest, PageOfTwentyFivePupilsAtMarginsZero)
{
    schueler(25);
    t.zeilen[0].noten = {1, 0, 5};
    t.zeilen[1].noten = {5, 3, 0};
    zeichne();
    const QList<Aufruf> s = seite(1);
    // seite() drops NextPage entries, so equal sizes prove that no page break was recorded.
    EXPECT_EQ(s.size(), rec->aufrufe.size()) << "one page";

    const Aufruf* titel = text(s, "Fachübergreifende Kompetenzen 7a");
    ASSERT_TRUE(titel);
    EXPECT_EQ(titel->x, 30);
    EXPECT_EQ(titel->y, 25);
    EXPECT_TRUE(titel->bold);
    EXPECT_EQ(titel->textSize, 14);
    const Aufruf* jahr = text(s, "Schuljahr 2026/2027");
    ASSERT_TRUE(jahr);
    EXPECT_FALSE(jahr->bold);
    EXPECT_EQ(jahr->y, 25);
    // Right-aligned at 540, with the recorder's text width taken as half the text size per
    // character: 19 characters at 14 points are 133 wide, so the text starts at 407.
    EXPECT_EQ(jahr->x, 540 - int(jahr->text.size() * 14 / 2.0));
    const Aufruf* tutor = text(s, "Tutor: Frau Dr. Keßler");
    ASSERT_TRUE(tutor);
    EXPECT_EQ(tutor->x, 30);
    EXPECT_EQ(tutor->y, 55);
    EXPECT_EQ(tutor->textSize, 10);
    const Aufruf* stand = text(s, "Stand: 11.12.26");
    ASSERT_TRUE(stand);
    EXPECT_EQ(stand->y, 55);
    EXPECT_EQ(stand->x, 540 - int(stand->text.size() * 10 / 2.0));

    // The legend: six lines per block at 7 points.
    const struct {
        // Blocks start 125 apart, with the text 4 points right of the block edges 165, 290 and
        // 415. Lines are 8 apart, so the fourth line stands at 70 + 3 * 8 = 94 and the sixth at
        // 110.
        const char* text;
        int x, y;
    } legende[] = {{"Selbstkompetenz", 169, 70},
                   {"setzen und zu verfolgen", 169, 110},
                   {"Sozial-kommunikative Kompetenz", 294, 70},
                   {"ren, zu kooperieren, Rücksicht zu", 294, 94},
                   {"Lernmethodische Kompetenz", 419, 70},
                   {"Informationen", 419, 110}};
    for (const auto& l : legende) {
        const Aufruf* a = text(s, QString::fromUtf8(l.text));
        ASSERT_TRUE(a) << l.text;
        EXPECT_EQ(a->x, l.x) << l.text;
        EXPECT_EQ(a->y, l.y) << l.text;
        EXPECT_EQ(a->textSize, 7) << l.text;
    }

    const Aufruf* name = text(s, "Name ");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->y, 125);
    // One sign per area, hence three of each.
    EXPECT_EQ(texte(s, "- -").size(), 3);
    EXPECT_EQ(texte(s, "++").size(), 3);
    for (const Aufruf& a : texte(s, "o"))
        EXPECT_EQ(a.y, 125);
    // Centred over the middle column of block 1 (215..240).
    EXPECT_EQ(texte(s, "o")[0].x, int((215 + 240 + 1 - 5) / 2));

    // Rows 145 .. 505, numbers ending at 29, names condensed into 135 at 8 points.
    for (int j = 0; j < 25; ++j) {
        const int y = 145 + 15 * j;
        const Aufruf* nr = text(s, QStringLiteral("%1.").arg(j + 1));
        ASSERT_TRUE(nr) << j;
        EXPECT_EQ(nr->y, y);
        EXPECT_EQ(nr->textSize, 8);
        // The numbers are right-aligned so that their dots line up: "1." is 8 wide and starts at
        // 21, "10." is 12 wide and starts at 17.
        EXPECT_EQ(nr->x, 29 - int(nr->text.size() * 8 / 2.0));
        const Aufruf* n = text(s, QStringLiteral("Name%1, Vorname").arg(j + 1));
        ASSERT_TRUE(n) << j;
        EXPECT_EQ(n->x, 30);
        EXPECT_EQ(n->y, y);
        EXPECT_TRUE(n->condense);
        EXPECT_EQ(n->wrapWidth, 135);
    }
    // Marks at size F, 5 points right of their column's edge.
    QList<QPair<int, int>> marks;
    for (const Aufruf& a : texte(s, "X")) {
        marks << qMakePair(a.x, a.y);
        EXPECT_EQ(a.textSize, 10);
    }
    // The first pupil's 1 and 5 in areas 1 and 3 give 165 + 5 = 170 and 165 + 250 + 100 + 5 = 520.
    // The second pupil's 5 and 3 in areas 1 and 2 give 270 and 345, one row lower. The zeros
    // between them leave no entry.
    EXPECT_EQ(marks, (QList<QPair<int, int>>{{170, 145}, {520, 145}, {270, 160}, {345, 160}}));

    // Heading rule 129, row rules 147 .. 507, all from 20 to 540, pen 0.
    QList<int> waagrecht;
    for (const Aufruf& a : linien(s, false)) {
        waagrecht << a.y;
        EXPECT_EQ(a.x, 20);
        EXPECT_EQ(a.x2, 540);
        EXPECT_EQ(a.penWidth, 0);
    }
    // One rule under the headings and one per pupil, each of these 2 points below its row's text:
    // 145 + 2 = 147 up to 505 + 2 = 507.
    ASSERT_EQ(waagrecht.size(), 26);
    EXPECT_EQ(waagrecht.first(), 129);
    EXPECT_EQ(waagrecht[1], 147);
    EXPECT_EQ(waagrecht.last(), 507);

    // Sixteen column rules down to 535: the block rules bold from 65, the others from 115.
    const QList<Aufruf> senkrecht = linien(s, true);
    // Three areas of five columns need 15 + 1 rules. Their lower end is the first row plus one row
    // more than there are pupils: 145 + 26 * 15 = 535.
    ASSERT_EQ(senkrecht.size(), 16);
    for (int m = 0; m < 16; ++m) {
        const Aufruf& a = senkrecht[m];
        // Rules 0, 5, 10 and 15 bound the areas; they begin higher to enclose the legend as well.
        const bool block = m % 5 == 0;
        EXPECT_EQ(a.x, 165 + 25 * m);
        EXPECT_EQ(a.y, block ? 65 : 115) << m;
        EXPECT_EQ(a.y2, 535) << m;
        EXPECT_EQ(a.penWidth, block ? 2 : 0) << m;
    }
}

// Draws the same table twice and compares call by call, which works only while margins change
// neither the number nor the order of calls. The date keeps its x, whereas the school year above
// it moves with the left margin.
TEST_F(KompetnzDruckTest, LeftMarginMovesAllButTheDate)
{
    schueler(2);
    t.zeilen[0].noten = {1, 0, 5};
    zeichne();
    // The copy must be taken before the recorder is cleared, or there would be nothing to compare
    // with.
    const QList<Aufruf> ohne = rec->aufrufe;
    rec->aufrufe.clear();
    Druck::RaLi = 40;
    Druck::RaOb = 12;
    zeichne();
    ASSERT_EQ(rec->aufrufe.size(), ohne.size());
    for (qsizetype i = 0; i < ohne.size(); ++i) {
        const Aufruf &a = ohne[i], &b = rec->aufrufe[i];
        const bool datum = a.text.startsWith("Stand: ");
        EXPECT_EQ(b.x, a.x + (datum ? 0 : 40)) << a.text.toStdString() << " " << a.art.toStdString();
        EXPECT_EQ(b.y, a.y + 12) << a.text.toStdString();
        if (a.art == QLatin1String("DrawLine")) {
            EXPECT_EQ(b.x2, a.x2 + 40);
            EXPECT_EQ(b.y2, a.y2 + 12);
        }
    }
}

// An empty class still gets title, legend and column headings; the single horizontal rule is the
// one under the headings.
TEST_F(KompetnzDruckTest, WithoutPupilsNoRowsAndNoColumnRules)
{
    t.tutoren.clear();
    zeichne();
    EXPECT_TRUE(text(rec->aufrufe, "Fachübergreifende Kompetenzen 7a"));
    EXPECT_TRUE(text(rec->aufrufe, "Selbstkompetenz"));
    EXPECT_TRUE(text(rec->aufrufe, "Name "));
    EXPECT_FALSE(text(rec->aufrufe, "1."));
    EXPECT_EQ(linien(rec->aufrufe, false).size(), 1);
    EXPECT_TRUE(linien(rec->aufrufe, true).isEmpty());
    for (const Aufruf& a : rec->aufrufe)
        EXPECT_FALSE(a.text.startsWith("Tutor")) << "no teacher line without tutors";
}

TEST_F(KompetnzDruckTest, LongClassGoesOnUnderTheColumnHeadings)
{
    schueler(60);
    t.zeilen[59].noten = {0, 2, 0};
    zeichne();
    ASSERT_EQ(rec->nur("NextPage").size(), 1);
    const QList<Aufruf> s1 = seite(1), s2 = seite(2);

    // Page 1 ends where the column rules stay above the foot (842 - 40).
    EXPECT_TRUE(text(s1, "42."));
    // With 42 rows the column rules end at 145 + 43 * 15 = 790, above 802; a 43rd row would take
    // them to 805.
    EXPECT_FALSE(text(s1, "43."));
    const QList<Aufruf> rechts1 = linien(s1, true);
    ASSERT_EQ(rechts1.size(), 16);
    EXPECT_LE(rechts1[0].y2, 802);

    // Page 2: the column headings at the top, the rows numbered on, their rules.
    EXPECT_FALSE(text(s2, "Fachübergreifende Kompetenzen 7a"));
    EXPECT_FALSE(text(s2, "Selbstkompetenz"));
    const Aufruf* kopf = text(s2, "Name ");
    ASSERT_TRUE(kopf);
    EXPECT_EQ(kopf->y, 25);
    EXPECT_EQ(texte(s2, "++").size(), 3);
    const Aufruf* erste = text(s2, "43.");
    ASSERT_TRUE(erste);
    EXPECT_EQ(erste->y, 45);
    const Aufruf* letzte = text(s2, "60.");
    ASSERT_TRUE(letzte);
    EXPECT_EQ(letzte->y, 45 + 17 * 15);
    const Aufruf* x = text(s2, "X");
    ASSERT_TRUE(x);
    // Rating 2 in the second area: 165 + 125 + 25 + 5 = 320.
    EXPECT_EQ(x->x, 270 + 50);
    EXPECT_EQ(x->y, letzte->y);
    const QList<Aufruf> rechts2 = linien(s2, true);
    ASSERT_EQ(rechts2.size(), 16);
    for (const Aufruf& a : rechts2) {
        EXPECT_EQ(a.y, 15);
        // Page 2 carries 18 pupils, and its rules again run one row further than that: 45 + 19 *
        // 15 = 330. They start at 15 for block and inner rules alike, since there is no legend to
        // enclose.
        EXPECT_EQ(a.y2, 45 + 19 * 15);
    }
    EXPECT_EQ(linien(s2, false).size(), 1 + 18);
}

// At half the text size per character, 60 letters are 240 wide at 8 points and still 210 at 7,
// both over the 135 available. So the name goes down to 7 and is condensed as well, while the
// marks keep their size.
TEST_F(KompetnzDruckTest, ATooWideNameShrinksThenCondenses)
{
    t.zeilen << Zeile{QString(60, QLatin1Char('W')), {3, 3, 3}};
    zeichne();
    const Aufruf* n = text(rec->aufrufe, QString(60, QLatin1Char('W')));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->textSize, 7);
    EXPECT_TRUE(n->condense);
    EXPECT_EQ(n->wrapWidth, 135);
    for (const Aufruf& a : texte(rec->aufrufe, "X"))
        EXPECT_EQ(a.textSize, 10) << "the marks at the print size";
}

TEST_F(KompetnzDruckTest, LoadsTheStoredClassAndPrintsIt)
{
    ASSERT_TRUE(useClassDb(tmp.path()));
    Clock::set(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
    const QList<int> p = KlassenDb::klassenSchueler();
    // The last character of a stored value is the rating: 2 for the first area, 0 for the second,
    // and an unreadable "x" in the third, which must load as no rating.
    ASSERT_TRUE(globalsModule::SekIDB.exec("UPDATE Kompetenzen SET Komp1 = '000000002', Komp2 = '000000000', Komp3 = "
                                           "'00000000x' WHERE KompArt = 'Fueb' AND Stufe = '071'"));
    Tabelle geladen;
    ASSERT_TRUE(lade(globalsModule::SekIDB, globalsModule::Jhrg, "7a", "071", geladen).erledigt());
    EXPECT_EQ(geladen.klasse, "7a");
    EXPECT_EQ(geladen.tutoren, "Tutoren: Frau Dr. Keßler, Herr Huber");
    EXPECT_EQ(geladen.schuljahr, globalsModule::Schuljahr);
    EXPECT_EQ(geladen.stand, "11.12.2026");
    ASSERT_EQ(geladen.zeilen.size(), p.size());
    int mitNote = 0;
    for (const Zeile& z : geladen.zeilen) {
        // The update reaches only existing rows, so a pupil without a row for this stage keeps
        // empty ratings; three pupils of the class are expected to be such.
        EXPECT_TRUE(z.noten == (KompetnzDaten::Noten{2, 0, 0}) || z.noten == KompetnzDaten::Noten{})
            << z.name.toStdString();
        mitNote += z.noten[0] == 2;
    }
    EXPECT_EQ(mitNote, p.size() - 3);

    // Without a row in Klassen: the window's class name, no tutors.
    ASSERT_TRUE(globalsModule::SekIDB.exec("DELETE FROM Klassen"));
    // Loads into the table already filled above, so this also proves that old tutors are cleared
    // and rows replaced, not appended.
    ASSERT_TRUE(lade(globalsModule::SekIDB, globalsModule::Jhrg, "7a", "071", geladen).erledigt());
    EXPECT_EQ(geladen.klasse, "7a");
    EXPECT_TRUE(geladen.tutoren.isEmpty());
    EXPECT_EQ(geladen.zeilen.size(), p.size());

    // A failing select is reported, not printed as an empty class.
    ASSERT_TRUE(globalsModule::SekIDB.exec("ALTER TABLE Kompetenzen RENAME TO Weg"));
    const Ergebnis e = lade(globalsModule::SekIDB, globalsModule::Jhrg, "7a", "071", geladen);
    EXPECT_TRUE(e.fehlgeschlagen());
    EXPECT_TRUE(e.grund().startsWith("Datenbankfehler: "));
}

TEST_F(KompetnzDruckTest, PrintedToPdf)
{
    ASSERT_TRUE(useClassDb(tmp.path()));
    // Turns off the fixture's shortcut for the recorder, so that the printout takes the way
    // through the print dialog, answered below.
    Druck::gPrintOkay = false;
    Druck::FontName = QStringLiteral("DejaVu Sans");
    Druck::gThePrintSettings =
        PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    const QString pdf = tempPath("bewertung.pdf");
    dialogs.printAnswers << true;
    dialogs.printOutputFile = pdf;
    Tabelle geladen;
    ASSERT_TRUE(lade(globalsModule::SekIDB, globalsModule::Jhrg, "7a", "071", geladen).erledigt());
    ASSERT_TRUE(drucke(geladen, false));
    EXPECT_EQ(PdfLesen::seiten(pdf), 1);
    const QString s = PdfLesen::text(pdf);
    for (const char* erwartet : {"Fachübergreifende Kompetenzen 7a", "Tutoren: Frau Dr. Keßler, Herr Huber",
                                 "Selbstkompetenz", "Lernmethodische Kompetenz", "1. "})
        EXPECT_TRUE(s.contains(QString::fromUtf8(erwartet))) << erwartet << "\n" << s.toStdString();
    // One mark per area and rated pupil.
    EXPECT_EQ(s.count(QRegularExpression("\\bX\\b")), 3 * (int(KlassenDb::klassenSchueler().size()) - 3))
        << s.toStdString();
}

// At the menu's largest print size the title and the teachers' line keep to
// their side of their lines: they do not run into the school year and the
// date beside them.
TEST_F(KompetnzDruckTest, HeadLinesFitAtTheLargestSize)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    const QString pdf = tempPath("bewertung.pdf");
    groessterDruckInPdf(dialogs, pdf);
    // Long double names make the line wide enough to reach the date if it were not fitted.
    t.tutoren = QStringLiteral("Tutoren: Frau Dr. Keßler-Oberhausen, Herr Huber-Schwarzenbach");
    schueler(3);
    ASSERT_TRUE(drucke(t, false));
    const QList<PdfLesen::Wort> woerter = PdfLesen::woerter(pdf, 1);
    const QList<PdfLesen::Wort> titel = PdfLesen::zeileMit(woerter, "Schuljahr");
    // Comparing the joined words also shows that title and school year stand on one line with
    // nothing cut off; the overlap check then covers their positions.
    EXPECT_EQ(PdfLesen::zusammen(titel), "Fachübergreifende Kompetenzen 7a Schuljahr 2026/2027");
    EXPECT_FALSE(PdfLesen::ueberlappen(titel));
    const QList<PdfLesen::Wort> tutoren = PdfLesen::zeileMit(woerter, "Stand:");
    // first() and last() need a non-empty list, so a missing line has to end the test here.
    ASSERT_FALSE(tutoren.isEmpty());
    EXPECT_EQ(tutoren.first().text, "Tutoren:");
    EXPECT_EQ(tutoren.last().text, "11.12.26");
    EXPECT_FALSE(PdfLesen::ueberlappen(tutoren)) << PdfLesen::zusammen(tutoren).toStdString();
}

// The printed absence overview on the recording surface and in a PDF.
#include "support/ClassFixture.h"
#include "support/DruckInPdf.h"
#include "support/Fixtures.h"
#include "support/PdfLesen.h"

#include "absences/FehlzeitenDruck.h"
#include "printing/RecordingGraphics.h"
#include "shared/PageSetupText.h"
#include "shared/globalsModule.h"

#include <QMap>
#include <QPageSize>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace FehlzeitenDruck;
using Druck::RecordingGraphics;
using Aufruf = RecordingGraphics::Aufruf;

// Fixture for the layout tests: zeichne draws the overview u onto the recorder held by g, and the
// helpers below read the recorded calls back by page, text, line direction or base line. The print
// settings are globals in Druck, so SetUp fixes each one the expected coordinates depend on, and a
// test changes a setting only after that.
class UebersichtTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        Druck::resetPrinting();
        Druck::FontSize = 10;
        Druck::RaLi = 0;
        Druck::RaOb = 0;
        Druck::factor = 1;
        Druck::gPrintOkay = true; // new pages are NextPage on the recorder
        // g takes the recorder over and rec stays a plain pointer to it for reading the calls, so
        // it is valid only as long as g keeps this surface.
        rec = new RecordingGraphics;
        g.reset(rec);
        u.klasse = "7a";
        u.hj = 1;
        u.schuljahr = "2026/2027";
    }
    void TearDown() override
    {
        // The settings are globals and would otherwise reach the next test.
        Druck::resetPrinting();
        KalvTest::TearDown();
    }
    // Appends n pupils with all totals zero, so that their rows show a name and no numbers until a
    // test sets summen.
    void schueler(int n)
    {
        for (int i = 1; i <= n; ++i)
            u.zeilen << Zeile{QStringLiteral("Name%1, Vorname").arg(i), {}};
    }
    // Splits the recording at its NextPage calls, which are left out of the result. Pages count
    // from 1, and a page that was never begun gives an empty list, which is how the tests check
    // that no further page follows.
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
    // Finds the first call that draws exactly this text. The pointer leads into the list passed
    // in, so that list has to outlive it; nullptr means the text was not drawn.
    static const Aufruf* text(const QList<Aufruf>& calls, const QString& t)
    {
        for (const Aufruf& a : calls)
            if (a.art == QLatin1String("DrawString") && a.text == t)
                return &a;
        return nullptr;
    }
    static QList<Aufruf> linien(const QList<Aufruf>& calls, bool senkrecht)
    {
        QList<Aufruf> r;
        // A line is vertical when both ends share one x; with senkrecht false the comparison picks
        // all the other lines. The order of drawing is kept.
        for (const Aufruf& a : calls)
            if (a.art == QLatin1String("DrawLine") && (a.x == a.x2) == senkrecht)
                r << a;
        return r;
    }
    // The texts on one base line, by x.
    static QMap<int, QString> zeile(const QList<Aufruf>& calls, int y)
    {
        // The map sorts by x, so values() reads the line from left to right whatever the order of
        // drawing, and key() gives back where a text stands.
        QMap<int, QString> r;
        for (const Aufruf& a : calls)
            if (a.art == QLatin1String("DrawString") && a.y == y)
                r[a.x] = a.text;
        return r;
    }

    Uebersicht u;
    RecordingGraphics* rec = nullptr;
    Druck::Surface g;
};

TEST(UebersichtWerte, RowDistanceAndCells)
{
    // Only sizes 10 and 9 have a row height of their own; the smaller sizes 7 and 8 get 16 just as
    // the large ones do.
    const struct {
        int fontSize, h;
    } hoehen[] = {{10, 14}, {9, 12}, {7, 16}, {8, 16}, {11, 16}, {12, 16}, {14, 16}};
    for (const auto& f : hoehen)
        EXPECT_EQ(zeilenhoehe(f.fontSize), f.h) << f.fontSize;

    using Z = std::array<QString, 4>;
    // Zero and negative totals leave their cell blank. An unexcused total also needs its own main
    // total: {4, 0, 0, 3} shows the 4 days, but not the 3 unexcused hours, because there are no
    // hours.
    const struct {
        std::array<int, 4> summen;
        Z zellen;
    } faelle[] = {
        {{3, 1, 12, 0}, {"3", "1", "12", ""}},
        {{0, 2, 5, 1}, {"", "", "5", "1"}}, // unexcused days only beside days
        {{4, 0, 0, 3}, {"4", "", "", ""}},
        {{-1, -1, -2, 0}, {"", "", "", ""}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(zellen(f.summen), f.zellen);
}

TEST_F(UebersichtTest, TheWorkedExample)
{
    schueler(25);
    u.zeilen[0].summen = {3, 1, 12, 0};
    u.zeilen[1].summen = {0, 2, 4, 0};
    zeichne(g, 595, 842, u);
    const QList<Aufruf> s = seite(1);
    EXPECT_TRUE(seite(2).isEmpty());

    const Aufruf* titel = text(s, "Versäumnisübersicht - Klasse 7a");
    ASSERT_TRUE(titel);
    EXPECT_EQ(titel->x, 20);
    EXPECT_EQ(titel->y, 35);
    EXPECT_EQ(titel->textSize, 12);
    const QString hj = "1. Halbjahr - Schuljahr 2026/2027";
    const Aufruf* halbjahr = text(s, hj);
    ASSERT_TRUE(halbjahr);
    EXPECT_EQ(halbjahr->y, 35);
    // The recorder measures a character as half the text size, 6 at size 12. The 33 characters
    // take 198, so the text starts at 334.
    EXPECT_EQ(halbjahr->x, 595 - 63 - hj.size() * 6); // ends at the page width - 63
    EXPECT_EQ(text(s, "Name")->x, 28);
    EXPECT_EQ(text(s, "Name")->textSize, 10);
    EXPECT_EQ(zeile(s, 65).values(), (QStringList{"Name", "Tage", "davon", "Stunden", "davon"}));
    EXPECT_EQ(zeile(s, 79).values(), (QStringList{"unentsch.", "unentsch."}));
    // Centred between the rules at 200 and 250: "Tage" is 20 wide at size 10, and 431 / 2 is cut
    // to 215.
    EXPECT_EQ(text(s, "Tage")->x, (200 + 250 + 1 - 20) / 2);

    const QList<Aufruf> quer = linien(s, false);
    // One rule under the heads and one below each of the 25 rows. The first lies at 81, the rule
    // below row n at 83 + 14 * n, so 97 for the first row and 433 for the last, where the vertical
    // rules end too.
    ASSERT_EQ(quer.size(), 26);
    EXPECT_EQ(quer[0].y, 81);
    EXPECT_EQ(quer[0].x, 15);
    EXPECT_EQ(quer[0].x2, 500);
    EXPECT_EQ(quer[1].y, 97);
    EXPECT_EQ(text(s, "1. Name1, Vorname")->y, 95);
    EXPECT_EQ(text(s, "1. Name1, Vorname")->x, 20);
    EXPECT_EQ(text(s, "25. Name25, Vorname")->y, 81 + 25 * 14);

    const QList<Aufruf> senkrecht = linien(s, true);
    QList<int> xs;
    for (const Aufruf& a : senkrecht) {
        xs << a.x;
        EXPECT_EQ(a.y, 51);
        EXPECT_EQ(a.y2, 433);
    }
    // The pair 300 and 302 is a double rule between the days and the hours.
    EXPECT_EQ(xs, (QList<int>{200, 250, 300, 302, 350, 400}));

    // 3/1/12/0: three cells; 0 days with 2 unexcused: only the hours.
    EXPECT_EQ(zeile(s, 95).values(), (QStringList{"1. Name1, Vorname", "3", "1", "12"}));
    EXPECT_EQ(zeile(s, 95).key("12"), (300 + 350 + 1 - 10) / 2);
    EXPECT_EQ(zeile(s, 109).values(), (QStringList{"2. Name2, Vorname", "4"}));
    EXPECT_EQ(zeile(s, 109).key("4"), (300 + 350 + 1 - 5) / 2);
}

TEST_F(UebersichtTest, OnlyTitleNamesAndRuleStartsFollowTheLeftMargin)
{
    schueler(2);
    u.zeilen[0].summen = {3, 1, 12, 0};
    zeichne(g, 595, 842, u);
    const QList<Aufruf> ohne = rec->aufrufe;
    // The recorder keeps adding calls, so the first run is copied and cleared away before the
    // second; the two are then compared call by call.
    rec->aufrufe.clear();
    Druck::RaLi = 40;
    zeichne(g, 595, 842, u);
    const QList<Aufruf> mit = rec->aufrufe;
    ASSERT_EQ(ohne.size(), mit.size());
    for (qsizetype i = 0; i < ohne.size(); ++i) {
        const Aufruf &a = ohne[i], &b = mit[i];
        // These calls move with RaLi. A horizontal rule moves only its start: from 15 to 55 here,
        // while its end stays at 500. The number columns, their heads and the half-year text stay
        // put.
        const bool folgt = a.text.startsWith("Versäumnis") || a.text == "Name" || a.text.contains(". Name") ||
                           (a.art == "DrawLine" && a.y == a.y2);
        EXPECT_EQ(b.x, a.x + (folgt ? 40 : 0)) << a.art.toStdString() << " " << a.text.toStdString();
        EXPECT_EQ(b.x2, a.x2) << a.art.toStdString();
        EXPECT_EQ(b.y, a.y);
    }
}

TEST_F(UebersichtTest, LongClassesGoOnOnANewPageUnderTheHeads)
{
    schueler(60);
    Druck::RaOb = 10;
    zeichne(g, 595, 842, u);
    // Rows end 40 points above the lower edge: 50 rows on an A4 page with a top margin of 10.
    const QList<Aufruf> s1 = seite(1), s2 = seite(2);
    EXPECT_TRUE(seite(3).isEmpty());
    EXPECT_TRUE(text(s1, "50. Name50, Vorname"));
    EXPECT_FALSE(text(s1, "51. Name51, Vorname"));
    const Aufruf* weiter = text(s2, "51. Name51, Vorname");
    ASSERT_TRUE(weiter);
    EXPECT_EQ(weiter->y, 10 + 95);
    EXPECT_TRUE(text(s2, "Versäumnisübersicht - Klasse 7a"));
    EXPECT_TRUE(text(s2, "Stunden"));
    for (const Aufruf& a : linien(s1, true)) {
        EXPECT_EQ(a.y, 61);
        // The 50th row ends at 793, within the limit of 802; a 51st would end at 807.
        EXPECT_EQ(a.y2, 10 + 83 + 50 * 14);
        EXPECT_LE(a.y2, 842 - 40);
    }
    const QList<Aufruf> v2 = linien(s2, true);
    ASSERT_EQ(v2.size(), 6);
    EXPECT_EQ(v2[0].y2, 10 + 83 + 10 * 14);
    // The rule under the heads is drawn again, followed by one for each of the 10 remaining rows.
    EXPECT_EQ(linien(s2, false).size(), 11);
}

TEST_F(UebersichtTest, AnEmptyClassAndALongName)
{
    zeichne(g, 595, 842, u);
    for (const Aufruf& a : linien(rec->aufrufe, true)) {
        EXPECT_EQ(a.y, 51);
        // With no rows the vertical rules frame just the heads, 83 being the lower end for zero
        // rows.
        EXPECT_EQ(a.y2, 83);
    }
    rec->aufrufe.clear();
    u.zeilen << Zeile{"Zimmermann-Schulze-Oberhausen, Marie-Charlotte", {}};
    zeichne(g, 595, 842, u);
    const QMap<int, QString> r = zeile(rec->aufrufe, 95);
    ASSERT_EQ(r.size(), 1);
    for (const Aufruf& a : rec->aufrufe)
        if (a.y == 95) {
            EXPECT_TRUE(a.condense) << "set closer, not into the day column";
            // The name starts at 20 and has to end 4 before the rule at 200, which leaves 176.
            EXPECT_EQ(a.wrapWidth, 200 - 4 - 20);
        }
}

TEST_F(UebersichtTest, PrintedToPdf)
{
    ASSERT_TRUE(useClassDb(tmp.path()));
    // SetUp turned this on for the recorder; here drucke has to go through the print dialog, whose
    // answer and output file are scripted below.
    Druck::gPrintOkay = false;
    Druck::FontName = QStringLiteral("DejaVu Sans");
    Druck::gThePrintSettings =
        PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    const QString pdf = tempPath("uebersicht.pdf");
    dialogs.printAnswers << true;
    dialogs.printOutputFile = pdf;
    // lade reads the stored totals, so they have to be in the table before it runs.
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        "UPDATE FehlzSch SET Tage = 3, Tageu = 1, Stunden = 12, StundenU = 0 WHERE SchNummer = 4 "
        "AND Stufe = '071'"));
    ASSERT_TRUE(lade(globalsModule::SekIDB, {1, 4}, "071", u.zeilen).erledigt());
    ASSERT_TRUE(drucke(u, false));
    EXPECT_EQ(PdfLesen::seiten(pdf), 1);
    const QString t = PdfLesen::text(pdf);
    EXPECT_TRUE(t.contains("Versäumnisübersicht - Klasse 7a")) << t.toStdString();
    EXPECT_TRUE(t.contains("1. Halbjahr - Schuljahr 2026/2027")) << t.toStdString();
    EXPECT_TRUE(t.contains("2. D'Angelo, Marco")) << t.toStdString();
    // The line break straight after 12 shows that the zero unexcused hours print nothing.
    EXPECT_TRUE(t.contains(QRegularExpression("D'Angelo, Marco\\s+3\\s+1\\s+12\\n"))) << t.toStdString();
}

// Totals another program stored as no count are named, not printed as the
// digits they begin with.
TEST_F(UebersichtTest, StoredTotalsThatAreNoCountsAreNamedNotPrinted)
{
    ASSERT_TRUE(useClassDb(tmp.path()));
    // Text that begins with digits, a fraction, a negative number, and 185, one more than the 184
    // days allowed.
    for (const char* wert : {"'12abc'", "3.5", "-5", "185"}) {
        SCOPED_TRACE(wert);
        ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("UPDATE FehlzSch SET Tage = %1, Tageu = 1 WHERE "
                                                              "SchNummer = 4 AND Stufe = '071'")
                                                   .arg(QLatin1String(wert))));
        const Ergebnis e = lade(globalsModule::SekIDB, {1, 4}, "071", u.zeilen);
        // The quotes belong to the SQL literal, not to the stored text, so the message does not
        // show them.
        const QString gezeigt = QString::fromLatin1(wert).remove('\'');
        EXPECT_EQ(e.grund(), "Die gespeicherten Fehlzeiten von D'Angelo, Marco können keine Anzahl sein: Tage „" +
                                 gezeigt + "“ (möglich: 0 bis 184). Bitte in der Liste berichtigen und sichern.");
        // A refused load leaves no rows behind, not even those of pupils whose totals are valid.
        EXPECT_TRUE(u.zeilen.isEmpty());
    }
}

// At the menu's largest print size the title keeps to its side of its line:
// it does not run into the half-year and school year beside it.
TEST_F(UebersichtTest, TitleFitsBesideTheSchoolYearAtTheLargestSize)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    const QString pdf = tempPath("uebersicht.pdf");
    groessterDruckInPdf(dialogs, pdf);
    schueler(3);
    ASSERT_TRUE(drucke(u, false));
    // The joined words show that title and half-year share one line in this order; the word boxes
    // then show that they do not overlap, which the text alone could not tell.
    const QList<PdfLesen::Wort> zeile = PdfLesen::zeileMit(PdfLesen::woerter(pdf, 1), "Halbjahr");
    EXPECT_EQ(PdfLesen::zusammen(zeile), "Versäumnisübersicht - Klasse 7a 1. Halbjahr - Schuljahr 2026/2027");
    EXPECT_FALSE(PdfLesen::ueberlappen(zeile)) << PdfLesen::boxen(pdf).toStdString();
}

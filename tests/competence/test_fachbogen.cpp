// The per-subject sheet: layout on the recording surface, then printed to PDF.
#include "support/ClassFixture.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"
#include "support/PdfLesen.h"

#include "competence/FachBogen.h"
#include "competence/FachZeilen.h"
#include "competence/KompetenzBogen.h"
#include "competence/RasterDatei.h"
#include "printing/RecordingGraphics.h"
#include "shared/Clock.h"
#include "shared/PageSetupText.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QStandardPaths>
#include <QtMath>

using Druck::RecordingGraphics;
using Aufruf = RecordingGraphics::Aufruf;

// googletest finds PrintTo by argument-dependent lookup, so this has to stay in the global
// namespace, where QString lives. Inside the anonymous namespace below it would not be found, and
// a failed comparison would show a QString as a sequence of single elements instead of text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {
// A grid text with `bereiche` areas of `anzahl` competences each.
QString rasterText(int bereiche, int anzahl)
{
    // The level names run from weakest to strongest, so level 4 is "stark". The name after
    // "Schule:" is what the head test expects on the sheet when a report date is set.
    QString t = "Testraster\nRaster: 5\nTexte: sehr schwach, schwach, mittel, stark, sehr stark\nSchule: "
                "Gesamtschule am Lindenhof\n\n";
    for (int k = 1; k <= bereiche; ++k) {
        t += QStringLiteral("%1.0 Bereich %1\n").arg(k);
        // The number goes into the text as well, so a test can find competence i of each area by
        // its wording: rasterText(4, 8) yields "kann Dinge Nummer 8" four times. The leading "- "
        // is the marker that the sheet turns into "Sie" or "Er".
        for (int i = 1; i <= anzahl; ++i)
            t += QStringLiteral("%1.%2 - kann Dinge Nummer %2\ner / sie tut es\n--\n").arg(k).arg(i);
    }
    return t;
}

// The marked levels of one subject as "area.competence=level".
QStringList marken(const std::array<std::array<int, 9>, 5>& stufen)
{
    // Both indices count from 1, so row 0 and column 0 are not read. A 0 means no mark and is left
    // out, which keeps the expected lists short: stufen[2][4] = 4 becomes "2.4=4".
    QStringList r;
    for (int a = 1; a <= 4; ++a)
        for (int c = 1; c <= 8; ++c)
            if (stufen[a][c] != 0)
                r << QStringLiteral("%1.%2=%3").arg(a).arg(c).arg(stufen[a][c]);
    return r;
}
} // namespace

// Calls the layout directly on a recorder, without database, dialogs or PDF. A test changes d,
// calls zeichne() and then reads the recorded calls through texte(), y() and senkrecht(). With the
// factor at 1, the expected positions are plain sums of margin and offset.
class FachBogenTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        // The print settings are globals shared between tests. The reset comes first so that the
        // values set after it stand.
        Druck::resetPrinting();
        Druck::FontSize = 10;
        Druck::RaLi = 20;
        Druck::RaOb = 10;
        Druck::factor = 1;
        Druck::gPrintOkay = true; // new pages are NextPage on the recorder
        auto* r = new RecordingGraphics;
        // A line is 1.2 times the text size high, whatever its length.
        r->hoehe = [](const QString& t, int, float size) {
            // The height is rounded up per line, not per text: at size 7 a line is 9 high (8.4
            // rounded up), so two lines take 18. Replacing the measurement keeps the expected
            // positions independent of the installed fonts.
            return int(TextCodec::splitLines(t).size() * qCeil(size * 1.2));
        };
        rec = r;
        g.reset(r);
        // The sheet without a report date prints the current day after "Stand:", so the clock has
        // to be fixed for that text to be predictable.
        Clock::set(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
        KompetenzRasterLeser::lese("KompetenzenTest.txt", rasterText(1, 2), d.raster);
        d.name = "Lea Becker";
        d.klasse = "7a";
        d.geschl = "w";
        d.titel = "Testraster";
        // The blank before "Eng" is deliberate: the column test looks for the trimmed code.
        faecher({"Deu", " Eng", "Mat"});
    }
    void TearDown() override
    {
        Druck::resetPrinting();
        KalvTest::TearDown();
    }
    // Sets the subjects together with one zeroed table of marks for each, as stufen is indexed by
    // the subject's position. Marks set earlier are lost, so a test has to enter its marks after
    // this call.
    void faecher(const QStringList& f)
    {
        d.faecher = f;
        d.stufen = QList<std::array<std::array<int, 9>, 5>>(f.size());
    }
    void zeichne()
    {
        // Without clearing, a second drawing in the same test would be mixed with the first, and
        // the counts and first positions would be wrong.
        rec->aufrufe.clear();
        FachBogen::SchuelerKomp1(g, 595, 842, d);
    }
    QList<Aufruf> texte(const QString& text) const
    {
        QList<Aufruf> r;
        // Matches the whole drawn string, so "stark" does not also find "sehr stark".
        for (const Aufruf& a : rec->nur("DrawString"))
            if (a.text == text)
                r << a;
        return r;
    }
    // Top of the first drawing of the text, or -1 if it was not drawn. The head test uses -1 to
    // show that a line is absent.
    int y(const QString& text) const
    {
        const auto t = texte(text);
        return t.isEmpty() ? -1 : t.first().y;
    }
    // x of the vertical lines, each once, in order.
    QList<int> senkrecht() const
    {
        QList<int> r;
        for (const Aufruf& a : rec->nur("DrawLine"))
            if (a.x == a.x2 && !r.contains(a.x))
                r << a.x;
        // The lines are recorded in drawing order, so they are sorted before being compared with
        // positions listed from left to right.
        std::sort(r.begin(), r.end());
        return r;
    }

    // The same object that g holds, kept under its own type so that the tests can read the
    // recorded calls. It is valid only as long as g keeps it.
    RecordingGraphics* rec = nullptr;
    Druck::Surface g;
    FachBogenDaten d;
};

TEST_F(FachBogenTest, ColumnsFollowTheSubjectCount)
{
    // The expected widths are 280 / (n + 1) for n subjects, and the divider stands n widths left
    // of the frame at L + 540. With three subjects that is 540 - 3 * 70 = 330.
    const int L = 20;
    struct Fall {
        QStringList faecher;
        double w;
        QList<int> linien; // frame, divider, column lines, frame
    } faelle[] = {
        {{}, 280, {L + 30, L + 540}}, // the divider lies on the right frame line
        {{"Deu"}, 140, {L + 30, L + 400, L + 540}},
        {{"Deu", "Eng", "Mat"}, 70, {L + 30, L + 330, L + 400, L + 470, L + 540}},
    };
    for (const Fall& f : faelle) {
        EXPECT_DOUBLE_EQ(FachBogen::spaltenBreite(int(f.faecher.size())), f.w);
        faecher(f.faecher);
        zeichne();
        EXPECT_EQ(senkrecht(), f.linien) << f.faecher.join(",").toStdString();
        // Level labels end at L + 255 + w (the recorder's text is size / 2 per character).
        const Aufruf stark = texte("stark").first();
        // "stark" has 5 characters at size 7, so it is 17.5 wide. Its right end lies 5 points
        // before the divider, for one subject at L + 395 against L + 400. The tolerance covers the
        // rounding to whole coordinates.
        EXPECT_NEAR(stark.x + 5 * 7 / 2.0, L + 255 + f.w, 1.0);
    }
    // Subject codes are centred in their columns, trimmed, over every competence.
    faecher({"Deu", " Eng", "Mat"});
    zeichne();
    EXPECT_EQ(texte("Eng").size(), 2);
    // "Eng" is the second of three columns, between 420 and 490. Its width is 10.5, so x = (420 +
    // 490 + 1 - 10.5) / 2 = 450.25, cut to 450. An untrimmed code would be wider and start further
    // left.
    EXPECT_EQ(texte("Eng").first().x, int((L + 400 + L + 470 + 1 - 3 * 7 / 2.0) / 2));
}

TEST_F(FachBogenTest, HeadWithAndWithoutReportDate)
{
    // The same day as the fixture's clock, so the label "Datum:" or "Stand:" is what tells the two
    // cases apart.
    d.datum = "11.12.2026";
    zeichne();
    EXPECT_EQ(y("Gesamtschule am Lindenhof"), 10 + 20);
    EXPECT_EQ(y("Anlage zum Zeugnis"), 10 + 20);
    EXPECT_EQ(y("Testraster"), 10 + 40);
    EXPECT_EQ(y("Datum: 11.12.2026"), 10 + 40);
    EXPECT_EQ(y("für Lea Becker"), 10 + 60);
    EXPECT_EQ(y("Klasse: 7a"), 10 + 60);
    EXPECT_EQ(texte("Testraster").first().bold, true);
    // The first area's title band below the head's rule.
    EXPECT_EQ(y("Bereich 1"), 10 + 83 + 2);
    EXPECT_EQ(y("Einschätzung durch die Lehrerinnen / Lehrer"), 10 + 85);

    // Without a report date the line with school and "Anlage zum Zeugnis" is dropped and what
    // follows moves up by 10: the heading from 40 to 30, the pupil from 60 to 50, the first band
    // from 83 to 73.
    d.datum.clear();
    zeichne();
    EXPECT_EQ(y("Anlage zum Zeugnis"), -1);
    EXPECT_EQ(y("Gesamtschule am Lindenhof"), -1);
    EXPECT_EQ(y("Testraster"), 10 + 30);
    EXPECT_EQ(y("Stand: 11.12.2026"), 10 + 30);
    EXPECT_EQ(y("für Lea Becker"), 10 + 50);
    EXPECT_EQ(y("Bereich 1"), 10 + 73 + 2);
    QList<int> regeln;
    for (const Aufruf& a : rec->nur("DrawLine"))
        if (a.y == a.y2)
            regeln << a.y;
    // The first horizontal line is the rule that closes the head, 9 points below the top of the
    // pupil's line.
    EXPECT_EQ(regeln.first(), 10 + 59);
}

TEST_F(FachBogenTest, LevelRowsDownFromTheHighestWithMarks)
{
    // Indices are subject, area, competence. Deu and Mat get level 4 in the same competence, so
    // their two marks have to share one row.
    d.stufen[0][1][1] = 4;
    d.stufen[2][1][1] = 4;
    d.stufen[1][1][2] = 6; // no level of the grid: no mark
    zeichne();
    const QStringList stufen{"sehr stark", "stark", "mittel", "schwach", "sehr schwach"};
    // Each label has to lie below the one before it, which proves the order from the strongest
    // level down to the weakest.
    int vorher = 0;
    for (const QString& s : stufen) {
        ASSERT_EQ(texte(s).size(), 2) << s.toStdString();
        EXPECT_GT(texte(s).first().y, vorher) << s.toStdString();
        vorher = texte(s).first().y;
    }
    const auto x = texte("x");
    // Two marks, not three: level 6 for Eng lies above the grid's five levels and draws nothing.
    ASSERT_EQ(x.size(), 2);
    EXPECT_EQ(x[0].y, texte("stark").first().y);
    EXPECT_EQ(x[1].y, x[0].y);
    EXPECT_EQ(texte("Sie kann Dinge Nummer 1").size(), 1);
    // The fixture's lower-case "w" gave "Sie"; the capital "M" gives "Er".
    d.geschl = "M";
    zeichne();
    EXPECT_EQ(texte("Er kann Dinge Nummer 2").size(), 1);
}

TEST_F(FachBogenTest, AFullGridGoesOnOnNewPagesWithoutSplittingACompetence)
{
    KompetenzRasterLeser::lese("KompetenzenTest.txt", rasterText(4, 8), d.raster);
    faecher({"Deu", "Eng", "Mat", "Bio", "Mus"});
    zeichne();
    // The first page begins without a NextPage call, hence the 1 added.
    const int seiten = int(rec->nur("NextPage").size()) + 1;
    EXPECT_GE(seiten, 3);
    const int grenze = KompetenzBogen::untereGrenze(842);
    // Per page: area bands, competence texts and their first and last level rows.
    QList<std::array<int, 4>> jeSeite(seiten);
    int seite = 0;
    // The calls are walked in drawing order, because NextPage is the only sign of which page a
    // text belongs to.
    for (const Aufruf& a : rec->aufrufe) {
        if (a.art == "NextPage") {
            ++seite;
            continue;
        }
        EXPECT_LE(qMax(a.y, a.y2), grenze) << a.art.toStdString() << " " << a.text.toStdString();
        if (a.art != "DrawString")
            continue;
        if (a.text.startsWith("für ")) {
            EXPECT_EQ(a.y, 10 + 50); // every page under the head
        }
        const QStringList arten{"Bereich ", "Sie kann", "sehr stark", "sehr schwach"};
        for (int i = 0; i < 4; ++i)
            if (a.text.startsWith(arten[i]))
                ++jeSeite[seite][i];
    }
    // Four areas drawn once would make four bands. A higher sum is possible only if an area that
    // runs over a page end shows its band again.
    int baender = 0;
    for (const auto& n : jeSeite) {
        EXPECT_GE(n[0], 1);    // each page starts with an area's band
        EXPECT_EQ(n[1], n[2]); // a competence's level rows stay with its text
        EXPECT_EQ(n[1], n[3]);
        baender += n[0];
    }
    EXPECT_GT(baender, 4); // continued areas repeat their band
    EXPECT_EQ(texte("für Lea Becker").size(), seiten);
    EXPECT_EQ(texte("Sie kann Dinge Nummer 8").size(), 4);
    // 4 areas of 8 competences give 32 lowest rows, so none is lost or drawn twice at a page
    // break.
    EXPECT_EQ(texte("sehr schwach").size(), 32);
}

// Area 4 has a title but no competence that could carry its band to the next page, so the band
// itself has to respect the lower limit. The loops try 4 * 100 layouts, moving the content down by
// 2 points at a time.
TEST_F(FachBogenTest, ATrailingBandWithoutCompetencesGoesToTheNextPageWhenFull)
{
    // Full pages of every height: somewhere the last band meets the page's foot.
    const int grenze = KompetenzBogen::untereGrenze(842);
    faecher({"Deu", "Eng"});
    int umbrochen = 0;
    for (int anzahl = 5; anzahl <= 8; ++anzahl)
        for (int oben = 0; oben < 200; oben += 2) {
            SCOPED_TRACE(QStringLiteral("%1 Kompetenzen, Rand %2").arg(anzahl).arg(oben).toStdString());
            Druck::RaOb = oben;
            KompetenzRasterLeser::lese("KompetenzenTest.txt", rasterText(3, anzahl) + "4.0 Leeres Band\n", d.raster);
            zeichne();
            for (const Aufruf& a : rec->aufrufe)
                ASSERT_LE(qMax(a.y, a.y2), grenze) << a.art.toStdString() << " " << a.text.toStdString();
            ASSERT_EQ(texte("Leeres Band").size(), 1);
            // Moved on, it stands right under the head of the new page.
            umbrochen += y("Leeres Band") == oben + 73 + 2;
        }
    EXPECT_GT(umbrochen, 0);
}

TEST_F(FachBogenTest, AreasWithoutTitleOrCompetencesAndLongTexts)
{
    KompetenzRasterLeser::lese("KompetenzenTest.txt", "Raster ohne Kopf\n1.0 Nur Titel\n\n3.0 Dritter\n3.1 -\n--\n",
                               d.raster);
    faecher({"Deu"});
    zeichne();
    EXPECT_EQ(y("Nur Titel"), 10 + 73 + 2);
    // Area 1 has only its band; area 2 has no title: 16 points further.
    const int y1 = 10 + 73 + 2;
    // The first band's text is at 85, so "Dritter" is expected at 85 + 16 + 16 + 2 = 119. Area 2,
    // absent from the grid text, still takes up its 16 points.
    EXPECT_EQ(y("Dritter"), y1 + 16 + 16 + 2);
    EXPECT_EQ(texte("Sie").size(), 1); // a marker without text leaves the pronoun
}

// Runs the whole print job: class database, grid file, preview and print dialog, down to a PDF
// that is read back. Tests fill the job a and queue the dialog answers before calling
// FachBogen::drucke().
class FachDruckTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        // A fatal failure here ends SetUp, and googletest then skips the test body, so no test
        // runs without its grid file or database.
        ASSERT_TRUE(demoRasterEinrichten());
        ASSERT_TRUE(useClassDb(tmp.path()));
        Druck::resetPrinting();
        Druck::FontName = QStringLiteral("DejaVu Sans");
        Druck::FontSize = 10;
        Druck::gThePrintSettings =
            PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        dialogs.printOutputFile = tempPath("faecher.pdf");
        a.kompetenzListe = "Kompetenzen7.txt";
        a.faecher = FachZeilen::faecher("Deu, Eng, Mat");
        a.raOben = 20;
        a.raLinks = 20;
        a.stufe = globalsModule::stufe;
    }
    void TearDown() override
    {
        // The preview handler may hold references to locals of the test body, which no longer
        // exist here, so it has to be removed.
        Druck::setVorschauAnzeige({});
        Druck::resetPrinting();
        KalvTest::TearDown();
    }
    int druckDialoge() const
    {
        int n = 0;
        // The comparison counts as 1 or 0, so n is the number of print dialogs in the log.
        for (const AskedDialog& x : dialogs.log)
            n += x.kind == QLatin1String("printDialog");
        return n;
    }
    FachBogen::Auftrag a;
};

TEST_F(FachDruckTest, PrintInTheFirstPreviewPrintsEveryPupil)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    std::optional<FachZeilen::Komp> nichtGeladen;
    ASSERT_TRUE(FachZeilen::speichern(globalsModule::SekIDB, {2, globalsModule::stufe, "zen7", "Eng"},
                                      {"310000005", "", "", ""}, nichtGeladen)
                    .gespeichert());
    int vorschauen = 0;
    // Stands in for the user: the handler is called when a preview is shown and switches to
    // printing at full size. The count of 1 below shows that the remaining pupils are printed
    // without another preview.
    Druck::setVorschauAnzeige([&] {
        ++vorschauen;
        Druck::gPrintOkay = true; // "Drucken" in the first preview
        Druck::factor = 1;
    });
    a.schueler = {2, 999, 28, 5}; // 999 has no pupil row: no sheet
    dialogs.printAnswers << true;
    EXPECT_TRUE(FachBogen::drucke(a));
    EXPECT_EQ(vorschauen, 1);
    EXPECT_EQ(druckDialoge(), 1);
    EXPECT_EQ(Druck::RaOb, 20);
    const QString text = PdfLesen::text(dialogs.printOutputFile, 0, 0, false);
    // Each name has to be found after the one before it, so the sheets follow the order of
    // a.schueler. A missing name gives -1 and fails as well.
    int vorher = -1;
    for (const char* name : {"für Lea Becker", "für Marie Zimmermann", "für Elif Demir"}) {
        const int i = int(text.indexOf(QString::fromUtf8(name)));
        EXPECT_GT(i, vorher) << name;
        vorher = i;
    }
    // Each sheet takes two pages; the area that goes on repeats its band there.
    EXPECT_EQ(PdfLesen::seiten(dialogs.printOutputFile), 6);
    EXPECT_EQ(text.count("für Elif Demir"), 2);
    // Each of the 3 sheets has 4 area bands and one repeated on its second page, which makes 15.
    EXPECT_EQ(text.count("Einschätzung durch die Lehrerinnen / Lehrer"), 3 * (4 + 1));
    EXPECT_TRUE(text.contains("Sie trägt Inhalte zusammenhängend und verständlich vor"));
    EXPECT_TRUE(text.contains("Deutsch Klasse 7")); // the grid's name as the heading
    EXPECT_TRUE(text.contains("Stand: "));
}

// At the menu's largest print size the head's lines and each area's band
// keep their texts apart: the heading from "Stand: ...", the pupil from the
// class, the area's title from the teachers' column heading.
TEST_F(FachDruckTest, HeadAndBandsFitAtTheLargestSize)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    // An area's title as long as a grid may make it.
    const QString raster = QDir(RasterDatei::leseOrdner()).filePath("Kompetenzen7.txt");
    QFile f(raster);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // If the title were not in the file, replace() would change nothing, and the check for the
    // longer title further down would fail.
    const QByteArray inhalt = f.readAll().replace("1.0 Sprechen und Zuhören", "1.0 Sprechen, Zuhören und Vortragen");
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
    f.close();
    Druck::FontSize = Druck::kGroessteSchrift;
    a.schueler = {2};
    a.vorschau = false;
    a.titel = "Kompetenzen in den Fächern Deutsch, Englisch und Mathematik";
    a.faecher = FachZeilen::faecher("Deu, Eng, Mat, Bio, Geo");
    dialogs.printAnswers << true;
    ASSERT_TRUE(FachBogen::drucke(a));
    const QList<PdfLesen::Wort> woerter = PdfLesen::woerter(dialogs.printOutputFile, 1);
    // The heading is followed directly by "Stand:", so it is printed in full. Word order alone
    // does not show whether the texts touch; the loop below checks their positions.
    EXPECT_TRUE(PdfLesen::zusammen(PdfLesen::zeileMit(woerter, "Stand:")).startsWith(a.titel + " Stand: "));
    EXPECT_TRUE(PdfLesen::zusammen(PdfLesen::zeileMit(woerter, "Lehrerinnen"))
                    .startsWith("Sprechen, Zuhören und Vortragen Einschätzung durch"))
        << PdfLesen::zusammen(PdfLesen::zeileMit(woerter, "Lehrerinnen")).toStdString();
    for (const char* anker : {"Stand:", "Klasse:", "Lehrerinnen"}) {
        const QList<PdfLesen::Wort> zeile = PdfLesen::zeileMit(woerter, anker);
        // With fewer than two words there would be nothing to overlap, and the next check would
        // pass without proving anything.
        ASSERT_GE(zeile.size(), 2) << anker;
        EXPECT_FALSE(PdfLesen::ueberlappen(zeile)) << PdfLesen::zusammen(zeile).toStdString();
    }
}

TEST_F(FachDruckTest, SheetDataHoldsEachSubjectsMarksInTheirAreas)
{
    Database& db = globalsModule::SekIDB;
    const QString st = globalsModule::stufe;
    // Removes the pupil's existing rows, so that the marks read back are only those saved here.
    ASSERT_TRUE(db.exec("DELETE FROM KompetenzenFach WHERE SchNummer = 2"));
    const auto speichere = [&](const FachSchluessel& k, const FachZeilen::Komp& komp) {
        std::optional<FachZeilen::Komp> nichtGeladen;
        return FachZeilen::speichern(db, k, komp, nichtGeladen).gespeichert();
    };
    // One string per area, one character per competence, 0 for no mark. "000450000" as the second
    // string gives 2.4=4 and 2.5=5. In "123000005" the final 5 is the ninth character and must not
    // appear as a mark.
    ASSERT_TRUE(speichere({2, st, "zen7", "Deu"}, {"123000005", "000450000", "000000120", "500000034"}));
    ASSERT_TRUE(speichere({2, st, "zen7", "Eng"}, {"", "", "", "00000001"}));
    // Rows of another grid kind or stage code belong to no column of this sheet.
    ASSERT_TRUE(speichere({2, st, "Fueb", "Mat"}, {"5", "5", "5", "5"}));
    ASSERT_TRUE(speichere({2, "102", "zen7", "Mat"}, {"4", "4", "4", "4"}));
    KompetenzRaster raster;
    ASSERT_TRUE(RasterDatei::KompetenzenLesen("Kompetenzen7.txt", raster));

    const auto d = FachBogen::lade(db, 2, st, raster, FachZeilen::faecher("Deu, Eng, Mat"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "Lea Becker");
    EXPECT_EQ(d->klasse, "7a");
    EXPECT_EQ(d->geschl, "W");
    ASSERT_EQ(d->stufen.size(), 3);
    // The ninth character (the overall level) is no competence.
    EXPECT_EQ(marken(d->stufen[0]),
              (QStringList{"1.1=1", "1.2=2", "1.3=3", "2.4=4", "2.5=5", "3.7=1", "3.8=2", "4.1=5", "4.8=3"}));
    EXPECT_EQ(marken(d->stufen[1]), QStringList{"4.8=1"});
    // Mat keeps its column although neither of its rows matches: an empty table, not a missing
    // one, so the later columns would not shift.
    EXPECT_EQ(marken(d->stufen[2]), QStringList{});
}

TEST_F(FachDruckTest, ReportDateMustBeADate)
{
    a.schueler = {2};
    a.anlage = true;
    // Well formed, but February has no 31st day. The job has to stop with the message before a
    // print dialog opens, so the queued answer remains for the second run below.
    a.ausgabe = "31.02.2026";
    dialogs.printAnswers << true;
    EXPECT_FALSE(FachBogen::drucke(a));
    EXPECT_TRUE(dialogs.asked("Zeugnisdatum nicht korrekt"));
    EXPECT_EQ(druckDialoge(), 0);

    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    // Slashes are accepted, and the sheet shows the date with dots.
    a.ausgabe = "18/12/2026";
    a.titel = "Kompetenzen in den Fächern";
    a.vorschau = false;
    EXPECT_TRUE(FachBogen::drucke(a));
    const QString text = PdfLesen::text(dialogs.printOutputFile, 0, 0, false);
    EXPECT_TRUE(text.contains("Datum: 18.12.2026"));
    EXPECT_TRUE(text.contains("Anlage zum Zeugnis"));
    EXPECT_TRUE(text.contains("Kompetenzen in den Fächern"));
    // The job's title is also stored as the global heading.
    EXPECT_EQ(globalsModule::ueberschrift, "Kompetenzen in den Fächern");
}

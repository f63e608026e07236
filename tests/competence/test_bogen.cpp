// Layout of the printed assessment sheet on the recording surface.
#include "support/Fixtures.h"
#include "support/Riesenbild.h"

#include "competence/KompetenzBogen.h"
#include "competence/RasterDatei.h"
#include "printing/RecordingGraphics.h"
#include "shared/Bilddatei.h"
#include "shared/Clock.h"
#include "shared/TextCodec.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QtMath>

using Druck::RecordingGraphics;
using Aufruf = RecordingGraphics::Aufruf;

// Fixture for the sheet tests: SetUp builds a five-level grid and one pupil in d, and the drawing
// code under test writes into g, whose calls rec keeps in order. The helpers below turn that call
// list into positions, rules and pages. They read whatever has been recorded so far, so a test
// that draws twice clears rec->aufrufe in between.
class BogenTest : public KalvTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first and the printing reset second, so that the settings assigned
        // below have the last word. With no margins and factor 1, recorded coordinates equal the
        // layout's own numbers.
        KalvTest::SetUp();
        Druck::resetPrinting();
        Druck::FontSize = 10;
        Druck::RaLi = 0;
        Druck::RaOb = 0;
        Druck::factor = 1;
        Druck::gPrintOkay = true; // new pages are NextPage on the recorder
        // The recorder is handed to g below; rec is a second, non-owning pointer to it for reading
        // the calls, valid as long as g holds it.
        auto* r = new RecordingGraphics;
        // A line is 12 points high at size 10, whatever its length.
        r->hoehe = [](const QString& t, int, float size) {
            // Ignores the wrap width: at size 10 one line gives 12 and two lines split by a line
            // break give 24. The tests' positions rest on this 12.
            return int(TextCodec::splitLines(t).size() * qCeil(size * 1.2));
        };
        rec = r;
        g.reset(r);
        // A fixed day, because a header without a date prints the current one as "Stand:
        // 11.12.2026".
        Clock::set(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));

        // The scale list is indexed by level, so entry 0 stays empty and levels 1 to 5 follow.
        // With four levels the fifth entry is empty as well.
        d.raster.SkalaAnz = 5;
        d.raster.KompetenzSkala = QStringList{"", "sehr schwach", "schwach", "mittel", "stark", "sehr stark", ""};
        d.raster.Kompueberschrift = "Ausprägung der Kompetenz";
        d.raster.Kompetenzname = "Überfachliche Kompetenzen";
        d.raster.Schule = "Gesamtschule am Lindenhof";
        d.raster.KompetenzTitel[1] = "Selbstsicht und Motivation";
        d.raster.KompetenzAnrede[1] = "Der Schüler ...";
        d.raster.kompetenz[1] = "1.1 - zeigt Interesse";
        // Parts of a competence are separated by \r: the first is the row's name, the later ones
        // are explanatory lines with both gender forms.
        d.raster.kompetenz[2] = "1.2 - arbeitet ausdauernd\rer / sie bleibt bei der Sache\r";
        // One string per area, area 1 at index 0. Digits 1 to 8 are the levels of the area's
        // competences, 0 meaning no cross, and digit 9 is the overall level.
        d.komp = {"340000003", "", "", ""};
        d.name = "Lea Becker";
        d.klasse = "7a";
        d.datum = "11.12.2026";
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp, so the globals set there do not carry over into the
        // next test.
        Druck::resetPrinting();
        KalvTest::TearDown();
    }
    // Exact match on the whole drawn string, in drawing order; a label drawn word by word has to
    // be looked up by its words.
    QList<Aufruf> texte(const QString& text) const
    {
        QList<Aufruf> r;
        for (const Aufruf& a : rec->nur("DrawString"))
            if (a.text == text)
                r << a;
        return r;
    }
    // Position of the first hit on any page, or -1 if the text was not drawn. Expecting -1 is
    // therefore how tests assert that something is absent.
    int y(const QString& text) const
    {
        const auto t = texte(text);
        return t.isEmpty() ? -1 : t.first().y;
    }
    // Horizontal rules are lines whose two ends share the same y; duplicates stay in the list, in
    // drawing order.
    QList<int> waagerecht() const
    {
        QList<int> r;
        for (const Aufruf& a : rec->nur("DrawLine"))
            if (a.y == a.y2)
                r << a.y;
        return r;
    }
    // Vertical rules: x -> (top, bottom).
    QMap<int, QPair<int, int>> senkrecht() const
    {
        // A later rule at the same x replaces the earlier one. After a page change this mixes
        // pages, which is why the page-break test collects its rules itself.
        QMap<int, QPair<int, int>> r;
        for (const Aufruf& a : rec->nur("DrawLine"))
            if (a.x == a.x2)
                r[a.x] = {a.y, a.y2};
        return r;
    }
    // The first page has no NextPage call of its own, hence the 1 added.
    int seiten() const { return int(rec->nur("NextPage").size()) + 1; }
    // Calls after the last page change.
    QList<Aufruf> letzteSeite() const
    {
        // Starts afresh at each NextPage, so what remains is the last page; without a page change
        // it is the full recording.
        QList<Aufruf> r;
        for (const Aufruf& a : rec->aufrufe) {
            if (a.art == QLatin1String("NextPage"))
                r.clear();
            else
                r << a;
        }
        return r;
    }

    BogenDaten d;
    RecordingGraphics* rec = nullptr;
    Druck::Surface g;
};

TEST_F(BogenTest, FirstAreaMatchesTheWorkedExample)
{
    // Competence 2 is emptied to show that a gap takes no space: 1.3 follows 1.1 directly, 30
    // points lower (158 to 188).
    d.raster.kompetenz[2].clear();
    d.raster.kompetenz[3] = "1.3 - zweite";
    // Matches the grid above: digit 1 gives competence 1 level 3, digit 3 gives competence 3 level
    // 4, and digit 9 gives the overall level 3.
    d.komp[0] = "304000003";
    // The running position is y plus n lines of 12, here 83 + 0. The table top z is then set one
    // line above it, to 71, replacing the 70 passed in.
    KompetenzBogen::Lauf s{83, 0, 70};
    KompetenzBogen::KompKategorie(g, 1, 12, 595, 842, d, s);

    EXPECT_EQ(y("Ausprägung der Kompetenz"), 83);
    EXPECT_EQ(y("mittel"), 104);
    // A two-word level name is stacked, "sehr" 7 points above "schwach", while one-word names
    // stand on the lower line at 104.
    EXPECT_EQ(y("sehr"), 97);
    EXPECT_EQ(y("schwach"), 104);
    EXPECT_EQ(texte("schwach").size(), 2); // "sehr schwach" below "sehr", and "schwach"
    EXPECT_EQ(y("1."), 120);
    EXPECT_EQ(y("Selbstsicht und Motivation"), 120);
    EXPECT_EQ(y("Der Schüler ..."), 138);
    EXPECT_EQ(y("1.1"), 158);
    EXPECT_EQ(y("zeigt Interesse"), 158);
    EXPECT_EQ(texte("...").first().y, 158);
    const auto kreuze = texte("X");
    // ASSERT rather than EXPECT, since the indexing below would run past the list if a cross were
    // missing.
    ASSERT_EQ(kreuze.size(), 3);
    EXPECT_EQ(kreuze[0].y, 120); // overall level 3
    EXPECT_EQ(kreuze[1].y, 159); // competence 1: level 3
    EXPECT_EQ(kreuze[2].y, 189);
    // Next competence's base line 188, its level 4.
    EXPECT_EQ(y("1.3"), 188);
    EXPECT_EQ(y("zweite"), 188);
    // Level 3 lies between 448 and 478, level 4 between 478 and 508; "X" is 5 wide.
    EXPECT_EQ(kreuze[1].x, int((448 + 478 + 1 - 5.0) / 2));
    EXPECT_EQ(kreuze[0].x, kreuze[1].x);
    const QList<int> rules = waagerecht();
    for (int r : {106, 122, 142, 178})
        EXPECT_TRUE(rules.contains(r)) << r;
    // Closing rules: borders from z = 71, separators from z + 22.
    const auto v = senkrecht();
    EXPECT_EQ(v.value(30).first, 71);
    EXPECT_EQ(v.value(385).first, 71);
    EXPECT_EQ(v.value(418).first, 93);
    EXPECT_EQ(v.value(508).first, 93);
    // The run state is also output: after the call s.y and s.n describe where the table ended, and
    // the border must reach exactly that point.
    EXPECT_EQ(v.value(540).second, s.y + (s.n - 1) * 12 + 2);
    EXPECT_EQ(seiten(), 1);
}

TEST_F(BogenTest, FourLevelsGiveTheirColumnsAndLinesTwoOnInGenderForm)
{
    d.raster.SkalaAnz = 4;
    d.raster.KompetenzSkala = QStringList{"", "wenig", "etwas", "viel", "sehr viel", "", ""};
    // "in" selects the feminine form here, whereas anredenAnpassen takes "w". The fixture leaves
    // the field unset, which yields the masculine form.
    d.geschlecht = "in";
    d.raster.kompetenz[2] = "1.2 - arbeitet\rEr / sie kann seine / ihre Stärken nennen, er / sie auch\r";
    KompetenzBogen::Lauf s{83, 0, 70};
    KompetenzBogen::KompKategorie(g, 1, 12, 595, 842, d, s);
    const auto v = senkrecht();
    // Four levels share the 150 points from x = 388, 37.5 each: 425.5, 463 and 500.5, cut to whole
    // points.
    for (int x : {425, 463, 500})
        EXPECT_TRUE(v.contains(x)) << x;
    EXPECT_FALSE(v.contains(418));
    // The first "Er / sie" and "seine / ihre" are resolved to the feminine form; the second "er /
    // sie" in the same line is printed as it stands.
    EXPECT_EQ(texte("sie kann ihre Stärken nennen, er / sie auch").size(), 1);
    EXPECT_EQ(KompetenzBogen::geschlechtsformen("ein guten Schüler / gute Schülerin", false), "ein guten Schüler");
}

TEST_F(BogenTest, AreasWithoutTitleOrFirstCompetence)
{
    // Area 2 without a first competence: nothing drawn, position unchanged.
    d.raster.KompetenzTitel[2] = "Sozial";
    // Each area owns eight slots, so area 2 begins at 9. Slot 10 has text but slot 9 is empty, and
    // that alone skips the area.
    d.raster.kompetenz[10] = "2.2 - hat Text";
    KompetenzBogen::Lauf s{300, 1, 250};
    KompetenzBogen::KompKategorie(g, 2, 12, 595, 842, d, s);
    EXPECT_TRUE(rec->aufrufe.isEmpty());
    EXPECT_EQ(s.y, 300);
    EXPECT_EQ(s.n, 1);
    EXPECT_EQ(s.z, 250);

    // Area 3 without title but with salutation: no heading, rows 30 higher with
    // n = 3, separators 4 below z.
    d.raster.KompetenzAnrede[3] = "Der Schüler ...";
    // Slot 17 is the first of area 3, (3 - 1) * 8 + 1. The run state is the one the skipped area
    // left untouched, 300 + 1 * 12 = 312.
    d.raster.kompetenz[17] = "3.1 - plant";
    KompetenzBogen::KompKategorie(g, 3, 12, 595, 842, d, s);
    EXPECT_EQ(y("Ausprägung der Kompetenz"), -1);
    // z = 300; y = 312 - 30 = 282; row at 282 + 36.
    EXPECT_EQ(y("plant"), 318);
    EXPECT_EQ(senkrecht().value(418).first, 304);
    EXPECT_EQ(senkrecht().value(30).first, 300);
}

TEST_F(BogenTest, RowsBreakToANewPageAtTheLimit)
{
    d.raster.KompetenzTitel[2] = "Sozial";
    d.raster.KompetenzAnrede[2] = "Der Schüler ...";
    d.raster.kompetenz[9] = "2.1 - erste";
    d.raster.kompetenz[10] = "2.2 - zweite\rer / sie bleibt";
    // Area start at 650 (still on the page): heading from 654, salutation row
    // 701, first row at 725; the second row would stand at 755 > 750.
    KompetenzBogen::Lauf s{638, 1, 0};
    KompetenzBogen::KompKategorie(g, 2, 12, 595, 842, d, s);
    EXPECT_EQ(y("erste"), 725);
    ASSERT_EQ(seiten(), 2);
    // The old page's table is closed first: borders from z = 638,
    // separators from 660, down to the first row's rule at 745.
    QList<Aufruf> alt;
    // Stops at the first page change, so alt holds the vertical rules of the old page alone.
    for (const Aufruf& a : rec->aufrufe) {
        if (a.art == QLatin1String("NextPage"))
            break;
        if (a.art == QLatin1String("DrawLine") && a.x == a.x2)
            alt << a;
    }
    ASSERT_FALSE(alt.isEmpty());
    for (const Aufruf& a : alt) {
        // The four level separators begin 22 below the table top, under the heading; the outer
        // borders begin at the top itself.
        EXPECT_EQ(a.y, a.x == 418 || a.x == 448 || a.x == 478 || a.x == 508 ? 660 : 638) << a.x;
        EXPECT_EQ(a.y2, 745);
    }
    const auto neu = letzteSeite();
    // Like y(), but limited to the new page, because headings and salutation appear on both pages.
    auto aufNeuer = [&](const QString& text) {
        for (const Aufruf& a : neu)
            if (a.art == QLatin1String("DrawString") && a.text == text)
                return a.y;
        return -1;
    };
    EXPECT_EQ(aufNeuer("Anlage zum Zeugnis"), 20);
    EXPECT_EQ(aufNeuer("Ausprägung der Kompetenz"), 80);
    EXPECT_EQ(aufNeuer("Der Schüler ..."), 100);
    EXPECT_EQ(aufNeuer("zweite"), 83 + 36);
    EXPECT_EQ(aufNeuer("Sozial"), -1); // no title row on the continuation
    QMap<int, int> oben;
    for (const Aufruf& a : neu)
        if (a.art == QLatin1String("DrawLine") && a.x == a.x2)
            oben[a.x] = a.y;
    EXPECT_EQ(oben.value(30), 70);
    EXPECT_EQ(oben.value(418), 92);

    // With "kurz" the limit is 800 and rows stand 3 lower: both rows stay.
    rec->aufrufe.clear();
    // "kurz" drops the explanatory line and sets rows 21 apart instead of 30, so the second row
    // stands at 749, well inside the limit.
    d.kurz = true;
    KompetenzBogen::Lauf k{638, 1, 0};
    KompetenzBogen::KompKategorie(g, 2, 12, 595, 842, d, k);
    EXPECT_EQ(seiten(), 1);
    EXPECT_EQ(y("erste"), 728);
    EXPECT_EQ(y("zweite"), 749);
    EXPECT_EQ(y("er bleibt"), -1);
}

TEST_F(BogenTest, NewAreaBelow650StartsANewPage)
{
    // 640 + 12 = 652 is past 650 and moves to a new page, whereas the 650 of the preceding test
    // still stays.
    KompetenzBogen::Lauf s{640, 1, 600};
    KompetenzBogen::KompKategorie(g, 1, 12, 595, 842, d, s);
    EXPECT_EQ(seiten(), 2);
    EXPECT_EQ(y("Ausprägung der Kompetenz"), 83);
    // Without a date the header is 10 points shorter, so the table on the new page starts 10
    // higher: 73 instead of 83.
    d.datum.clear();
    rec->aufrufe.clear();
    KompetenzBogen::Lauf t{640, 1, 600};
    KompetenzBogen::KompKategorie(g, 1, 12, 595, 842, d, t);
    EXPECT_EQ(y("Ausprägung der Kompetenz"), 73);
    EXPECT_EQ(senkrecht().value(30).first, 60); // z of a new page without date
}

TEST_F(BogenTest, HeaderWithAndWithoutDate)
{
    KompetenzBogen::KompTitel(*g, d);
    EXPECT_EQ(y("Gesamtschule am Lindenhof"), 20);
    EXPECT_EQ(y("Anlage zum Zeugnis"), 20);
    EXPECT_EQ(y("Einschätzungsbogen für überfachliche Kompetenzen"), 40);
    EXPECT_TRUE(texte("Einschätzungsbogen für überfachliche Kompetenzen").first().bold);
    EXPECT_EQ(y("Datum: 11.12.2026"), 40);
    EXPECT_EQ(y("für Lea Becker"), 60);
    EXPECT_EQ(y("Klasse: 7a"), 60);
    EXPECT_EQ(waagerecht(), QList<int>{70});
    // Right-aligned texts end at 540.
    const Aufruf k = texte("Klasse: 7a").first();
    // The recorder stores whole points, so the expected start is cut the same way.
    EXPECT_EQ(k.x, int(540 - rec->StringWidth("Klasse: 7a")));

    rec->aufrufe.clear();
    // An empty date drops the line with school and "Anlage zum Zeugnis", moves the remaining lines
    // up by 10 and shows the clock's day as "Stand".
    d.datum.clear();
    KompetenzBogen::KompTitel(*g, d);
    EXPECT_EQ(y("Anlage zum Zeugnis"), -1);
    EXPECT_EQ(y("Gesamtschule am Lindenhof"), -1);
    EXPECT_EQ(y("Stand: 11.12.2026"), 30);
    EXPECT_EQ(y("für Lea Becker"), 50);
    EXPECT_EQ(waagerecht(), QList<int>{60});

    // The half-year of the marks, right-aligned with the class.
    rec->aufrufe.clear();
    d.halbjahr = "7/1";
    KompetenzBogen::KompTitel(*g, d);
    EXPECT_EQ(y("Klasse: 7a, Halbjahr 7/1"), 50);
    const Aufruf h = texte("Klasse: 7a, Halbjahr 7/1").first();
    EXPECT_EQ(h.x, int(540 - rec->StringWidth("Klasse: 7a, Halbjahr 7/1")));
}

TEST(BogenTitel, TitleFromFieldOrGridName)
{
    // A filled title field wins unchanged. Otherwise the grid name is trimmed, and one starting
    // with "überfachlich" in either case is lowered and put behind "Einschätzungsbogen für"; other
    // names stand alone.
    struct Fall {
        const char* feld;
        const char* name;
        const char* titel;
    } faelle[] = {
        {"", "  Überfachliche Kompetenzen", "Einschätzungsbogen für überfachliche Kompetenzen"},
        {"", "überfachlich", "Einschätzungsbogen für überfachlich"},
        {"", "Sozialkompetenz", "Sozialkompetenz"},
        {"Mein Bogen", "Überfachliche Kompetenzen", "Mein Bogen"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(KompetenzBogen::titelText(QString::fromUtf8(f.feld), QString::fromUtf8(f.name)),
                  QString::fromUtf8(f.titel))
            << f.name;
}

TEST(BogenAnrede, SalutationsFollowThePupil)
{
    // Covers the cases: empty entries stay empty, those naming the pupil or starting with "Sie..."
    // are replaced by the fitting salutation, and other texts merely gain " ...".
    QStringList a{"", "Der Schüler/die Schülerin...", "Er zeigt", "", "Sie...", "x"};
    QStringList w = a;
    KompetenzBogen::anredenAnpassen(w, "w");
    EXPECT_EQ(w, QStringList({"", "Die Schülerin ...", "Er zeigt ...", "", "Die Schülerin ...", "x ..."}));
    // A fresh copy, as the function changes its list in place. An empty gender gives the masculine
    // form.
    QStringList m = a;
    KompetenzBogen::anredenAnpassen(m, "");
    EXPECT_EQ(m.at(1), "Der Schüler ...");
    EXPECT_EQ(m.at(4), "Der Schüler ...");
}

TEST_F(BogenTest, RemarkHeadingStaysOrMovesToANewPage)
{
    d.zusatz = "Nimmt an der Schach-AG teil.";
    // 700 + 4 * 12 = 748, the heading one line lower at 760 and the text at 772.
    KompetenzBogen::Lauf s{700, 4, 0};
    KompetenzBogen::Anmerkungen(g, 12, 595, 842, d, s);
    EXPECT_EQ(seiten(), 1);
    EXPECT_EQ(y("Anmerkungen:"), 760);
    EXPECT_EQ(y("Nimmt an der Schach-AG teil."), 772);

    rec->aufrufe.clear();
    // One line more would put the heading at 772, and that is already too low: heading and text
    // move to the next page together.
    KompetenzBogen::Lauf t{700, 5, 0};
    KompetenzBogen::Anmerkungen(g, 12, 595, 842, d, t);
    EXPECT_EQ(seiten(), 2);
    EXPECT_EQ(y("Anmerkungen:"), 101);
    EXPECT_EQ(y("Nimmt an der Schach-AG teil."), 113);
    EXPECT_EQ(texte("Nimmt an der Schach-AG teil.").first().x, 47);

    rec->aufrufe.clear();
    // A remark of nothing but white space counts as empty, so not even the heading is drawn.
    d.zusatz = " \n ";
    KompetenzBogen::Lauf u{100, 0, 0};
    KompetenzBogen::Anmerkungen(g, 12, 595, 842, d, u);
    EXPECT_TRUE(rec->aufrufe.isEmpty());
}

TEST_F(BogenTest, LongRemarkGoesOnOnTheNextPage)
{
    // Each word is wide: 20 characters at size 10 = 100 points; 4 per line of 490.
    rec->hoehe = [](const QString& t, int w, float size) {
        int zeilen = 0;
        for (const QString& l : TextCodec::splitLines(t))
            zeilen += qMax(1, qCeil(l.size() * size / 2.0 / w));
        return zeilen * qCeil(size * 1.2);
    };
    QStringList w;
    // Numbered words padded to 19 characters, 20 with the space: a lost, repeated or swapped word
    // shows up in the comparison. The 5999 characters need 62 lines, or 744 points, far more than
    // remains below 600.
    for (int i = 0; i < 300; ++i)
        w << QStringLiteral("Wort%1").arg(i, 3, 10, QLatin1Char('0')).leftJustified(19, QLatin1Char('x'));
    d.zusatz = w.join(' ') + "\n\nEnde";
    KompetenzBogen::Lauf s{600, 1, 0};
    KompetenzBogen::Anmerkungen(g, 12, 595, 842, d, s);
    EXPECT_GE(seiten(), 2);
    // Every word is drawn once, in order, and nothing below the page limit.
    QString alles;
    for (const Aufruf& a : rec->nur("DrawString")) {
        // Selects the pieces of the remark and leaves out headers and heading, which may be drawn
        // on each page.
        if (a.text.startsWith("Wort") || a.text == "Ende") {
            alles += a.text + ' ';
            const int hoehe = rec->hoehe(a.text, a.wrapWidth, a.textSize);
            // y belongs to a piece's first line, so adding the height less one line gives the y of
            // its last line.
            EXPECT_LE(a.y + hoehe - 12, 800) << a.text.left(20).toStdString();
        }
    }
    // simplified() turns line breaks and runs of spaces into single spaces, so the comparison
    // holds wherever the text was divided between words.
    EXPECT_EQ(alles.trimmed(), d.zusatz.simplified());
    // The continuation begins under a repeated header.
    bool kopf = false;
    for (const Aufruf& a : letzteSeite())
        kopf = kopf || a.text == "für Lea Becker";
    EXPECT_TRUE(kopf);
}

TEST_F(BogenTest, ScalePictureKeepsItsLogicalWidth)
{
    // QImage::save does not create missing folders.
    QDir().mkpath(RasterDatei::leseOrdner());
    QImage bild(200, 100, QImage::Format_RGB32);
    bild.fill(Qt::red);
    ASSERT_TRUE(bild.save(QDir(RasterDatei::leseOrdner()).filePath("stufe.png")));
    Stufenbilder bilder;
    KompetenzBogen::Logo2(*g, 117, 389, "stufe.png", 40, bilder);
    // Changed between the two calls, so Logo2 is recorded at factor 1 and Logo1 at factor 2 with
    // position and size doubled.
    Druck::factor = 2;
    KompetenzBogen::Logo1(*g, 117, 389, "stufe.png", 40, bilder);
    KompetenzBogen::Logo1(*g, 117, 389, "fehlt.png", 40, bilder);
    // A picture stating 20000 × 20000 points is not decoded: nothing in its
    // place, and the reason is kept to be told.
    ASSERT_TRUE(TextCodec::writeBytes(QDir(RasterDatei::leseOrdner()).filePath("riesig.png"), pngNurKopf(20000, 20000))
                    .erledigt());
    KompetenzBogen::Logo1(*g, 117, 389, "riesig.png", 40, bilder);
    // The list has exactly one entry: the missing "fehlt.png" draws nothing either, but leaves no
    // reason behind.
    EXPECT_EQ(bilder.gruende(), QStringList{"Das Bild „riesig.png“ ist mit 20000 × 20000 Bildpunkten zu groß. Es "
                                            "können Bilder bis zu 8000 × 8000 Bildpunkten gelesen werden."});
    const auto b = rec->nur("DrawPicture");
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0].x, 389);
    EXPECT_EQ(b[0].y, 100);
    EXPECT_EQ(b[0].x2, 40);
    // The height follows from the picture's proportions: 200 × 100 at width 40 gives 20.
    EXPECT_EQ(b[0].y2, 20);
    EXPECT_EQ(b[1].x, 778);
    EXPECT_EQ(b[1].y, 200);
    EXPECT_EQ(b[1].x2, 80);
}

// The level pictures of a printout are read and decoded once, however many
// pupils, areas and level rows draw them, and no larger than a column needs.
TEST_F(BogenTest, LevelPicturesAreDecodedOncePerPrintout)
{
    QDir().mkpath(RasterDatei::leseOrdner());
    QImage bild(3000, 1500, QImage::Format_RGB32);
    bild.fill(Qt::red);
    ASSERT_TRUE(bild.save(QDir(RasterDatei::leseOrdner()).filePath("stufe.png")));
    // A level name that is a picture file is drawn as a picture. The same file at levels 1 and 5
    // must still cost one decoding.
    d.raster.KompetenzSkala = QStringList{"", "stufe.png", "schwach", "mittel", "stark", "stufe.png", ""};
    d.raster.KompetenzTitel[2] = "Zusammenarbeit";
    d.raster.kompetenz[9] = "2.1 - hilft anderen";
    // The counter runs on across tests in the process, so only its increase is compared.
    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    BogenDaten zweiter = d; // the printout's sheets share its pictures
    zweiter.name = "Tim Brandt";
    for (const BogenDaten& bogen : {d, zweiter, d})
        KompetenzBogen::SchuelerKomp(g, 595, 842, bogen);
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + 1);
    // Two columns, two areas, three sheets.
    EXPECT_EQ(rec->nur("DrawPicture").size(), 12);
    // The 3000 × 1500 picture is reduced while its 2:1 proportion is kept.
    EXPECT_EQ(DateiverwaltungUa::zuletztDekodiert(), QSize(1250, 625));
    EXPECT_TRUE(d.stufenbilder->gruende().isEmpty());
}

// However wide the font that "Arial" resolves to, every column label (the
// level names and the heading over them) stays inside its column's rules,
// with a point of paper to each rule (a point thick).
TEST_F(BogenTest, ColumnLabelsStayInsideTheirRulesInAWideFont)
{
    const struct {
        const char* font;
        double emProZeichen; // width of a character in units of the text size
        int stufen;
        QStringList skala;
    } faelle[] = {
        {"narrow", 0.5, 5, {"", "sehr schwach", "schwach", "mittel", "stark", "sehr stark", ""}},
        {"wide", 0.75, 5, {"", "sehr schwach", "schwach", "mittel", "stark", "sehr stark", ""}},
        {"very wide, elided", 2.0, 5, {"", "sehr schwach", "schwach", "mittel", "stark", "sehr stark", ""}},
        {"wide, four levels", 0.9, 4, {"", "wenig", "teilweise", "überwiegend", "vollständig", "", ""}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.font);
        // Each case draws on the same recorder; leftover rules and labels of the previous case
        // would distort the column edges and the count.
        rec->aufrufe.clear();
        const double em = f.emProZeichen;
        // Captures em by value, because the recorder keeps the function beyond this iteration.
        rec->breite = [em](const QString& t, float size) { return t.size() * size * em; };
        d.raster.SkalaAnz = f.stufen;
        d.raster.KompetenzSkala = f.skala;
        KompetenzBogen::Lauf s{83, 0, 70};
        KompetenzBogen::KompKategorie(g, 1, 12, 595, 842, d, s);

        // The column rules: the table's outer rules and the level separators.
        QList<int> rules = senkrecht().keys();
        std::sort(rules.begin(), rules.end());
        auto box = [&](const Aufruf& a) {
            const double w = rec->breite(a.text, a.textSize);
            // A condensed text is squeezed into its wrap width, so it takes up the smaller of
            // natural width and that limit.
            return std::pair<double, double>(a.x, a.x + (a.condense ? std::min(w, double(a.wrapWidth)) : w));
        };
        auto inside = [&](const Aufruf& a, double links, double rechts) {
            const auto [x1, x2] = box(a);
            // 1.5 is half the thickness of the rule plus the point of paper.
            EXPECT_GE(x1, links + 1.5) << a.text.toStdString();
            EXPECT_LE(x2, rechts - 1.5) << a.text.toStdString();
            // Shrinking has a floor: below size 5 a label would no longer count as readable, so
            // wider text must be condensed instead.
            EXPECT_GE(a.textSize, 5) << a.text.toStdString();
        };
        const double w = 150.0 / f.stufen;
        QList<double> kanten{385}; // the column edges, outer rules at 385 and 540
        // The separators as the sheet computes them. With five levels the edges are 385, 418, 448,
        // 478, 508 and 540, so the outer columns are slightly wider.
        for (int j = 1; j < f.stufen; ++j)
            kanten << int(388 + j * w);
        kanten << 540;
        // Every rule is a column edge: none lies inside a column.
        for (int r : rules)
            EXPECT_TRUE(r <= 385 || r >= 540 || kanten.contains(r)) << r;
        // Level names are drawn word by word, so the labels are recognised by their single words.
        QSet<QString> teile;
        for (int j = 1; j <= f.stufen; ++j)
            for (const QString& teil : f.skala.value(j).split(' '))
                teile << teil;
        int gefunden = 0;
        for (const Aufruf& a : rec->nur("DrawString")) {
            if (!teile.contains(a.text))
                continue;
            ++gefunden;
            const auto [x1, x2] = box(a);
            // The centre decides which column a word belongs to; its edges are then measured
            // against that column's rules.
            const double mitte = (x1 + x2) / 2;
            for (int k = 1; k < kanten.size(); ++k)
                if (mitte > kanten[k - 1] && mitte < kanten[k])
                    inside(a, kanten[k - 1], kanten[k]);
        }
        // Guards against a check that passes because nothing matched: the five-level scale has 7
        // words, the four-level one 4. The empty outer entries are skipped.
        EXPECT_EQ(gefunden, f.skala.join(' ').split(' ', Qt::SkipEmptyParts).size());
        for (const Aufruf& a : texte("Ausprägung der Kompetenz"))
            inside(a, 385, 540);
    }
}

// Text placement and scaling on a recording surface.
#include "PrintFixture.h"
#include "printing/Graphics.h"
#include "printing/RecordingGraphics.h"

#include <QImage>
#include <QPainter>

using Druck::RecordingGraphics;

namespace {
// Each test sets the factor, calls one Druck function on the recording surface and reads the
// recorded call back. Expected positions are therefore in surface units, the logical value times
// the factor.
class Drawing : public PrintTest {
protected:
    // A surface on which every text is `breiteEinheiten` logical units wide.
    void textBreite(double breiteEinheiten)
    {
        // The factor is read when the text is measured, not when this is set up, so the order of
        // textBreite and start does not matter.
        g.breite = [breiteEinheiten](const QString&, float) { return breiteEinheiten * Druck::factor; };
    }
    void start(double f)
    {
        // The factor has to be set first, because the surface's text size depends on it: 10 points
        // at factor 2 become 20.
        Druck::factor = f;
        Druck::Texteigenschaft(g);
    }
    RecordingGraphics::Aufruf text() const
    {
        // The count is checked with EXPECT because ASSERT cannot be used in a function that
        // returns a value. An empty result then yields a default call instead of reading from an
        // empty list.
        const auto s = g.nur(QStringLiteral("DrawString"));
        EXPECT_EQ(s.size(), 1);
        return s.isEmpty() ? RecordingGraphics::Aufruf{} : s.first();
    }
    RecordingGraphics g;
};

// The inputs are logical, but x, y and wrap are what the surface receives, already scaled. A wrap
// of 0 means the text is drawn without a wrap width.
struct Platzierung {
    const char* name;
    double factor;
    double breite; // the text's width in logical units
    std::function<void(Druck::Graphics&)> zeichne;
    int x, y, wrap;
    bool condense;
};
} // namespace

TEST_F(Drawing, PlacementCases)
{
    const QString s = QStringLiteral("Text");
    // Centring takes the middle of the two edges: (100 + 300 - 50) / 2 = 175, doubled to 350 at
    // factor 2. For the overwide text that sum gives -15, while the expected value is -14. Right
    // alignment drops the fraction before scaling: 550 - 120.4 = 429.6 becomes 429, then 858 at
    // factor 2, not 859.
    const QList<Platzierung> faelle{
        {"at a point, factor 2", 2, 30, [&](auto& g) { Druck::drawstring1(g, s, 45, 100); }, 90, 200, 0, false},
        {"at a point, factor 1", 1, 30, [&](auto& g) { Druck::drawstring1(g, s, 45, 100); }, 45, 100, 0, false},
        {"centred, factor 1", 1, 50, [&](auto& g) { Druck::CntrPrinting1(g, 100, 300, 80, s); }, 175, 80, 0, false},
        {"centred, factor 2", 2, 50, [&](auto& g) { Druck::CntrPrinting1(g, 100, 300, 80, s); }, 350, 160, 0, false},
        {"centred wider than the space", 1, 40, [&](auto& g) { Druck::CntrPrinting1(g, 0, 10, 5, s); }, -14, 5, 0,
         false},
        {"right-aligned", 1, 120.4, [&](auto& g) { Druck::RightPrinting1(g, 550, 60, s); }, 429, 60, 0, false},
        {"right-aligned, factor 2", 2, 120.4, [&](auto& g) { Druck::RightPrinting1(g, 550, 60, s); }, 858, 120, 0,
         false},
        {"in a width, just fits", 1, 134.5, [&](auto& g) { Druck::SpacePrinting1(g, 20, 30, 135, s); }, 20, 30, 135,
         true},
        {"wrapped in a width", 2, 300, [&](auto& g) { Druck::drawstring2(g, s, 10, 20, 100, false); }, 20, 40, 200,
         false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The surface is shared by all rows, and text() accepts exactly one DrawString.
        g.aufrufe.clear();
        start(f.factor);
        textBreite(f.breite);
        f.zeichne(g);
        const auto a = text();
        EXPECT_EQ(a.x, f.x);
        EXPECT_EQ(a.y, f.y);
        EXPECT_EQ(a.wrapWidth, f.wrap);
        EXPECT_EQ(a.condense, f.condense);
        EXPECT_FLOAT_EQ(a.textSize, float(10 * f.factor)); // not shrunk
    }
}

TEST_F(Drawing, ShrinkStopsWhenTheTextFitsAndRestoresThePrintSize)
{
    start(2);
    // 12 units per point of text size: 120 at 10 points, 96 at 8.
    g.breite = [](const QString&, float size) { return 12.0 * size; };
    // The space is 200 surface units. The text needs 240 at size 20 and 216 at size 18, and first
    // fits at size 16 with 192.
    Druck::SpacePrinting1(g, 0, 50, 100, QStringLiteral("breit"));
    EXPECT_FLOAT_EQ(text().textSize, 16); // 8 points at factor 2
    EXPECT_TRUE(text().condense);
    EXPECT_FLOAT_EQ(g.TextSize(), 20);
}

TEST_F(Drawing, ShrinkEndsAtSevenPointsThenElides)
{
    start(2);
    g.setTextSize(16);
    // This width ignores the size, so shrinking can never make the text fit and only the floor of
    // 7 points, 14 at factor 2, ends it.
    g.breite = [](const QString&, float) { return 10000.0; };
    Druck::SpacePrinting1(g, 0, 50, 100, QStringLiteral("viel zu breit"));
    EXPECT_FLOAT_EQ(text().textSize, 14);
    EXPECT_TRUE(text().condense);
    EXPECT_EQ(text().wrapWidth, 200);
    // The size goes back to the print size of 20, not to the 16 that was set before the call.
    EXPECT_FLOAT_EQ(g.TextSize(), 20);
}

TEST_F(Drawing, ShrinkStartingBelowTheFloorEnds)
{
    // Five or six points (the class table's print size minus 2) never reach
    // the floor of 7 by steps of one: it must end without a size <= 0.
    for (double f : {1.0, 2.0}) {
        for (float start5 : {5.0f, 6.0f, 6.5f}) {
            g.aufrufe.clear();
            start(f);
            g.setTextSize(float(start5 * f));
            g.breite = [](const QString&, float) { return 1e9; };
            Druck::SpacePrinting1(g, 0, 50, 100, QStringLiteral("x"));
            ASSERT_EQ(g.nur(QStringLiteral("DrawString")).size(), 1);
            EXPECT_GT(text().textSize, 0);
            // Below the floor nothing is shrunk at all: 5 points at factor 2 are drawn at 10.
            EXPECT_FLOAT_EQ(text().textSize, float(start5 * f));
        }
    }
}

TEST_F(Drawing, WrappedBlockAdvancesY)
{
    start(2);
    g.hoehe = [](const QString&, int, float) { return 37; };
    int y = 100;
    // y goes in and comes back in logical units, although the surface reports the height in its
    // own units.
    Druck::Wraptext1(g, QStringLiteral("  Wort\r\nZweites \n"), 10, y, 200);
    EXPECT_EQ(y, 118); // 100 + 37 / 2, fraction dropped
    const auto a = text();
    EXPECT_EQ(a.text, QStringLiteral("Wort\nZweites"));
    EXPECT_EQ(a.x, 20);
    // The block is drawn at the old y, 100 * 2, and only then is y moved on.
    EXPECT_EQ(a.y, 200);
    EXPECT_EQ(a.wrapWidth, 400);
    EXPECT_FALSE(a.condense);
}

TEST_F(Drawing, AdditionalTextSitsBelowAtTheIndentedMargin)
{
    start(1);
    Druck::RaLi = 30;
    const int y = 700;
    Druck::druckeZusatz(g, QStringLiteral("Zusatz"), y, 450);
    // With RaLi at 30 the text starts 45 further right, and 20 below the given y.
    EXPECT_EQ(text().x, 75);
    EXPECT_EQ(text().y, 720);
    EXPECT_EQ(text().wrapWidth, 450);
}

TEST_F(Drawing, LinesAndPicturesScale)
{
    start(2);
    Druck::drawline1(g, 10, 20, 300, 20);
    QImage pic(100, 60, QImage::Format_RGB32);
    Druck::drawpicture1(g, pic, 0.5, 10, 20);
    const auto line = g.nur(QStringLiteral("DrawLine")).value(0);
    // For a line, x2 and y2 are the end point; for a picture they are its width and height.
    EXPECT_EQ(QRect(QPoint(line.x, line.y), QPoint(line.x2, line.y2)), QRect(QPoint(20, 40), QPoint(600, 40)));
    const auto bild = g.nur(QStringLiteral("DrawPicture")).value(0);
    // Only the position follows the factor. The size is the picture's own times 0.5, so 100 by 60
    // gives 50 by 30 even at factor 2.
    EXPECT_EQ(QRect(bild.x, bild.y, bild.x2, bild.y2), QRect(20, 40, 50, 30));
    EXPECT_EQ(bild.quelle, QRect(0, 0, 100, 60));
}

TEST_F(Drawing, CleanTextUnifiesLineEndsThenTrims)
{
    const QList<std::pair<QString, QString>> faelle{
        {QStringLiteral(" Wort\nZweites "), QStringLiteral("Wort\nZweites")},
        {QStringLiteral("\r\n\r\nWort \r\n"), QStringLiteral("Wort")},
        {QStringLiteral("a\rb\r\nc\nd"), QStringLiteral("a\nb\nc\nd")},
        {QString(), QString()},
    };
    // The pair is copied because reinerText changes its argument in place. In the third row "\r\n"
    // must become one line end, not two.
    for (auto [ein, aus] : faelle) {
        Druck::reinerText(ein);
        EXPECT_EQ(ein, aus);
    }
}

namespace {
// A painter surface on a picture, as the preview and the printer draw.
class BildFlaeche : public Druck::PainterGraphics {
public:
    BildFlaeche() : bild(800, 600, QImage::Format_ARGB32), painter(&bild)
    {
        setTextFont(QStringLiteral("Arial"));
        setTextSize(12);
    }
    void NextPage() override {}
    // The picture must stay declared before the painter: members are built in this order and
    // destroyed in reverse, so the painter never outlives what it paints on.
    QImage bild;
    QPainter painter;

protected:
    QPainter* beginPaint() override { return &painter; }
};

// Measures on a new surface where nothing has been drawn, so there is no earlier height to take
// over and the result can serve as the reference.
int frischeHoehe(const QString& text, int breite, float groesse, bool fett = false)
{
    BildFlaeche g;
    g.setTextSize(groesse);
    g.setBold(fett);
    return g.StringHeight(text, breite);
}
} // namespace

// The height of the text just drawn is taken again only for the same text,
// font and wrap width; every other measure is made anew.
TEST(StringHeight, DrawnHeightServesOnlyTheSameTextFontAndWidth)
{
    const QString text = QStringLiteral("Die Schülerin arbeitet im Unterricht aufmerksam mit und hilft anderen gern "
                                        "bei ihren Aufgaben, auch in Gruppenarbeiten.");
    const QString anderer = QStringLiteral("Kurz.");
    // If both widths gave the same height, a wrongly reused one would go unnoticed in the
    // "narrower" row.
    ASSERT_GT(frischeHoehe(text, 80, 12), frischeHoehe(text, 600, 12)) << "the widths must wrap differently";
    struct Fall {
        const char* was;
        QString text;
        int breite;
        float groesse;
        bool fett;
    };
    const Fall faelle[] = {
        {"same", text, 600, 12, false},      {"narrower", text, 80, 12, false},
        {"no wrapping", text, 0, 12, false}, {"larger font", text, 600, 24, false},
        {"bold", text, 80, 12, true},        {"other text", anderer, 600, 12, false},
    };
    for (const Fall& f : faelle) {
        BildFlaeche g;
        // Drawing comes first, at size 12, not bold and 600 wide; the font changes only
        // afterwards, so a height kept from this call would show up as a mismatch.
        g.DrawString(text, 10, 20, 600);
        g.setTextSize(f.groesse);
        g.setBold(f.fett);
        EXPECT_EQ(g.StringHeight(f.text, f.breite), frischeHoehe(f.text, f.breite, f.groesse, f.fett)) << f.was;
    }
}

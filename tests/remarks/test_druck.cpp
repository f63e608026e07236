// One pupil's remarks printed to a PDF file.
#include "remarks/BemerkungenDruck.h"
#include "support/Fixtures.h"
#include "support/PdfLesen.h"

#include "printing/RecordingGraphics.h"
#include "shared/PageSetupText.h"

#include <QPageSize>

namespace {
QString pdfText(const QString& pdf, int seite)
{
    return PdfLesen::text(pdf, seite, seite);
}
} // namespace

class DruckTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        // The print settings are shared by the whole program, so they are reset before and after
        // each test; otherwise font and margin would carry over into the next one.
        Druck::resetPrinting();
        Druck::FontName = QStringLiteral("DejaVu Sans");
        Druck::FontSize = 10;
        Druck::RaLi = 30;
        Druck::gThePrintSettings =
            PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // Answers the print dialog with yes and sends the output to the PDF file that the tests
        // then read.
        dialogs.printAnswers << true;
        dialogs.printOutputFile = pdf();
    }
    void TearDown() override
    {
        Druck::resetPrinting();
        KalvTest::TearDown();
    }
    QString pdf() const { return tempPath(QStringLiteral("bemerkungen.pdf")); }
};

TEST_F(DruckTest, ThreeHeadingsAndTheirTextsOnOnePage)
{
    ASSERT_TRUE(BemDruck::drucke({QStringLiteral("Schach-AG"), QString(), QStringLiteral("Arbeitet gründlich.")}));
    EXPECT_EQ(PdfLesen::seiten(pdf()), 1);
    const QStringList zeilen = pdfText(pdf(), 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList getrimmt;
    for (const QString& z : zeilen)
        if (!z.trimmed().isEmpty())
            getrimmt << z.trimmed();
    // The empty middle section still prints its heading, with no text line below it.
    EXPECT_EQ(getrimmt, QStringList({"Bemerkungen (z.B. Neigungskurse):", "Schach-AG", "Bemerkungen zu den Noten:",
                                     "Bericht zur individuellen Lernentwicklung:", "Arbeitet gründlich."}));
    // Left margin 30 + 47 points.
    const QString html = PdfLesen::boxen(pdf());
    // The first box belongs to the first word on the page. Skipping the 6 characters of xMin="
    // leaves the number, which is cut at the closing quote.
    const qsizetype k = html.indexOf(QStringLiteral("xMin=\""));
    ASSERT_GE(k, 0);
    EXPECT_NEAR(html.mid(k + 6, 10).section(QLatin1Char('"'), 0, 0).toDouble(), 77, 1.5);
}

TEST_F(DruckTest, LongTextGoesOnOnTheNextPageWithinTheColumn)
{
    QString lang;
    for (int i = 1; i <= 90; ++i)
        lang += QStringLiteral("Satz %1 über die Lernentwicklung mit einigen Wörtern mehr, damit er umbricht. ").arg(i);
    // A marker for the very end: found on page 2 and not on page 1, it shows that the text went on
    // and was not cut off.
    lang += QStringLiteral("Ende.");
    ASSERT_TRUE(BemDruck::drucke({QString(), QString(), lang}));
    EXPECT_GE(PdfLesen::seiten(pdf()), 2);
    const QString seite2 = pdfText(pdf(), 2);
    EXPECT_TRUE(seite2.contains(QStringLiteral("Ende.")));
    EXPECT_FALSE(pdfText(pdf(), 1).contains(QStringLiteral("Ende.")));
    // The blank after the 1 keeps "Satz 10" and the like from matching.
    EXPECT_TRUE(pdfText(pdf(), 1).contains(QStringLiteral("Satz 1 ")));
}

TEST_F(DruckTest, WrapsWithinFourHundredFiftyPointsFromTheMargin)
{
    Druck::factor = 1;
    Druck::RecordingGraphics g;
    // The limit is 96 units at factor 1, measured with the same StringWidth() that checks each
    // line below.
    const QStringList z = Druck::umbrechen(g, QStringLiteral("ein zwei\n\ndrei Donaudampfschifffahrt"), 12 * 8);
    for (const QString& s : z)
        EXPECT_LE(g.StringWidth(s), 12 * 8) << s.toStdString();
    EXPECT_EQ(z.first(), QStringLiteral("ein zwei"));
    // An empty line in the text stays a line of its own.
    EXPECT_EQ(z.at(1), QString());
    // Joined without blanks, the pieces must give the whole text again, so no letter is lost or
    // doubled wherever a line breaks.
    EXPECT_EQ(z.join(QString()).remove(QLatin1Char(' ')), QStringLiteral("einzweidreiDonaudampfschifffahrt"));
}

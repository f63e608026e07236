// The one-text view, its split, marks, replace and the stage code before.
#include "remarks/BemerkungenText.h"
#include "shared/Textwerkzeuge.h"
#include "support/Fixtures.h"

using BemText::Abschnitte;

namespace {
const QString H1 = QStringLiteral("Bemerkungen (z.B. Neigungskurse):");
const QString H2 = QStringLiteral("Bemerkungen zu den Noten:");
const QString H3 = QStringLiteral("Bericht zur individuellen Lernentwicklung:");
} // namespace

TEST(BemText, ComposedTextAndItsSplitGiveTheTrimmedFields)
{
    const Abschnitte a{QStringLiteral("A"), QString(), QStringLiteral("C")};
    EXPECT_EQ(BemText::zusammensetzen(a), H1 + "\nA\n\n" + H2 + "\n\n\n" + H3 + "\nC");

    const Abschnitte felder{QStringLiteral("  Zeile 1\nZeile 2 \n\n"), QStringLiteral("\"gut\" – D'Angelo"),
                            QStringLiteral("\nÄußerst bemüht.\n\nZweiter Absatz\n")};
    Abschnitte zurueck;
    ASSERT_TRUE(BemText::zerlege(BemText::zusammensetzen(felder), zurueck));
    EXPECT_EQ(zurueck, (Abschnitte{QStringLiteral("Zeile 1\nZeile 2"), QStringLiteral("\"gut\" – D'Angelo"),
                                   QStringLiteral("Äußerst bemüht.\n\nZweiter Absatz")}));
}

TEST(BemText, SplitOnlyAtTheExactHeadingLines)
{
    struct Fall {
        const char* name;
        QString text;
        bool ok;
        Abschnitte erwartet;
    };
    const QList<Fall> faelle = {
        {"Phrasen im Text bleiben Text",
         H1 + "\nIm Bericht zur Lage: Bemerkungen zu den Noten folgen.\n" + H2 + "\ngut Bericht zur Lage\n" + H3 +
             "\nC\nVermerke zur Schullaufbahn: bleibt",
         true,
         {QStringLiteral("Im Bericht zur Lage: Bemerkungen zu den Noten folgen."),
          QStringLiteral("gut Bericht zur Lage"), QStringLiteral("C\nVermerke zur Schullaufbahn: bleibt")}},
        {"Gross- und Kleinschreibung, Blanks",
         "  " + H1.toUpper() + " \nA\n" + H2 + "\nB\n" + H3.toLower() + "\nC",
         true,
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {"Leerer Text", QStringLiteral(" \n \n"), true, {}},
        {"Ohne Ueberschriften", QStringLiteral("Nur getippter Text"), false, {}},
        {"Ueberschrift 3 fehlt", H1 + "\nA\n" + H2 + "\nB\nC", false, {}},
        {"Ueberschrift veraendert", H1 + "\nA\n" + H2 + "\nB\nReport zur individuellen Lernentwicklung:\nC", false, {}},
        {"Text ueber der ersten", "Davor\n" + H1 + "\nA\n" + H2 + "\nB\n" + H3 + "\nC", false, {}},
        {"Reihenfolge", H2 + "\nB\n" + H1 + "\nA\n" + H3 + "\nC", false, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Abschnitte a{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
        EXPECT_EQ(BemText::zerlege(f.text, a), f.ok);
        EXPECT_EQ(a, f.ok ? f.erwartet : (Abschnitte{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    }
}

TEST(BemText, HeadingPlacesFollowTheReplacedText)
{
    const QString text = BemText::zusammensetzen({QStringLiteral("Bericht"), QString(), QString()});
    const QString neu = Textwerkzeuge::ersetzeAlle(text, QStringLiteral("bericht"), QStringLiteral("Report"));
    EXPECT_EQ(neu.count(QStringLiteral("Report")), 2);
    EXPECT_EQ(BemText::ueberschriftStellen(text).size(), 3);
    const auto stellen = BemText::ueberschriftStellen(neu);
    ASSERT_EQ(stellen.size(), 2); // heading 3 is gone
    EXPECT_EQ(stellen[0], qMakePair(0, int(H1.size())));
}

TEST(BemText, ShownAndPrintedTextsUseTheFixedHeadings)
{
    resetAllState();
    const Abschnitte leer;
    EXPECT_EQ(BemText::vorjahrText(leer), H1 + "\n\n" + H2 + "\n\n" + H3 + "\n");
    EXPECT_EQ(BemText::druckText(leer), H1 + "\n\n\n" + H2 + "\n\n\n" + H3 + "\n");
}

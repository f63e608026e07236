// The one-text view, its split, marks, replace and the stage code before.
#include "remarks/BemerkungenText.h"
#include "shared/Textwerkzeuge.h"
#include "support/Fixtures.h"

using BemText::Abschnitte;

namespace {
// The headings are written out here instead of being taken from BemText, so a change of wording
// there makes these tests fail.
const QString H1 = QStringLiteral("Bemerkungen (z.B. Neigungskurse):");
const QString H2 = QStringLiteral("Bemerkungen zu den Noten:");
const QString H3 = QStringLiteral("Bericht zur individuellen Lernentwicklung:");
} // namespace

TEST(BemText, ComposedTextAndItsSplitGiveTheTrimmedFields)
{
    // The empty middle field shows the layout: heading, line break, field, then two line breaks
    // before the next heading. With nothing in the field, three breaks follow H2. The last section
    // gets none at its end.
    const Abschnitte a{QStringLiteral("A"), QString(), QStringLiteral("C")};
    EXPECT_EQ(BemText::zusammensetzen(a), H1 + "\nA\n\n" + H2 + "\n\n\n" + H3 + "\nC");

    // Only the outer blanks and line breaks of a field are lost on the way back. The empty line
    // between two paragraphs, the quotation marks and the umlauts must survive.
    const Abschnitte felder{QStringLiteral("  Zeile 1\nZeile 2 \n\n"), QStringLiteral("\"gut\" – D'Angelo"),
                            QStringLiteral("\nÄußerst bemüht.\n\nZweiter Absatz\n")};
    Abschnitte zurueck;
    ASSERT_TRUE(BemText::zerlege(BemText::zusammensetzen(felder), zurueck).ok);
    EXPECT_EQ(zurueck, (Abschnitte{QStringLiteral("Zeile 1\nZeile 2"), QStringLiteral("\"gut\" – D'Angelo"),
                                   QStringLiteral("Äußerst bemüht.\n\nZweiter Absatz")}));
}

// The text view is cut by the rule of every remark text: each section under
// its own heading, in any order. The view always shows all three headings, so
// a missing or doubled one refuses the split; text above the first heading is
// left out, and said so.
TEST(BemText, EachSectionUnderItsOwnHeadingLineInAnyOrder)
{
    // For a refused split `erwartet` is not used. `meldung` is compared as a beginning only, so a
    // case may give just the first words; an empty one demands that there is no message.
    struct Fall {
        const char* name;
        QString text;
        bool ok;
        Abschnitte erwartet;
        const char* meldung; // the reason, or what was left out
    };
    // A heading counts only at the start of a line, after blanks at most and in any case of
    // letters; the same words further along a line stay text. CR LF, CR and LF each end a line. A
    // text of nothing but blanks is the exception to the rule on missing headings: it splits into
    // three empty fields.
    const QList<Fall> faelle = {
        {"Phrasen im Text bleiben Text",
         H1 + "\nIm Bericht zur Lage: Bemerkungen zu den Noten folgen. " + H3 + "\n" + H2 + "\ngut Bericht zur Lage\n" +
             H3 + "\nC",
         true,
         {"Im Bericht zur Lage: Bemerkungen zu den Noten folgen. " + H3, QStringLiteral("gut Bericht zur Lage"),
          QStringLiteral("C")},
         ""},
        {"Gross- und Kleinschreibung, Blanks, CR LF",
         "  " + H1.toUpper() + " \r\nA\r\n" + H2 + "\rB\n" + H3.toLower() + "\nC",
         true,
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         ""},
        {"Bericht, Noten, Neigung",
         H3 + "\nDer Bericht.\n\n" + H2 + "\nNoten.\n\n" + H1 + "\nKurs.",
         true,
         {QStringLiteral("Kurs."), QStringLiteral("Noten."), QStringLiteral("Der Bericht.")},
         ""},
        {"Text auf der Zeile der Ueberschrift",
         H1 + " Schach\n" + H2 + "\n" + H3 + "  gut\nweiter",
         true,
         {QStringLiteral("Schach"), QString(), QStringLiteral("gut\nweiter")},
         ""},
        {"Text ueber der ersten: weggelassen, gemeldet",
         "Schüler: Lea Becker, Klasse 7a\n" + H1 + "\nA\n" + H2 + "\nB\n" + H3 + "\nC",
         true,
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         "Der Text über der ersten Überschrift gehört zu keinem Abschnitt und wurde nicht übernommen: „Schüler: Lea "
         "Becker, Klasse 7a“"},
        {"Vermerke zur Schullaufbahn am Zeilenanfang",
         H1 + "\nA\n" + H2 + "\nB\n" + H3 + "\nC\nVermerke zur Schullaufbahn: versetzt",
         true,
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         "Der Teil ab „Vermerke zur Schullaufbahn“ gehört nicht zu den Bemerkungen und wurde nicht übernommen."},
        {"Leerer Text", QStringLiteral(" \n \n"), true, {}, ""},
        {"Ohne Ueberschriften", QStringLiteral("Nur getippter Text"), false, {}, "Die Überschriften „"},
        {"Ueberschrift 3 fehlt", H1 + "\nA\n" + H2 + "\nB\nC", false, {}, "Die Überschrift „"},
        {"Ueberschrift veraendert",
         H1 + "\nA\n" + H2 + "\nB\nReport zur individuellen Lernentwicklung:\nC",
         false,
         {},
         "Die Überschrift „Bericht zur individuellen Lernentwicklung:“ fehlt."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The fields start filled so that both results show: a successful split must overwrite all
        // three, even with empty text, and a refused one must leave x, y and z as they were.
        Abschnitte a{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
        const BemText::Aufteilung t = BemText::zerlege(f.text, a);
        EXPECT_EQ(t.ok, f.ok);
        EXPECT_EQ(a, f.ok ? f.erwartet : (Abschnitte{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
        const QString meldung = f.ok ? t.hinweis : t.grund;
        // Every string starts with the empty string, so startsWith() would accept any message
        // here; the empty case therefore needs its own check.
        if (QString::fromUtf8(f.meldung).isEmpty())
            EXPECT_TRUE(meldung.isEmpty()) << meldung.toStdString();
        else
            EXPECT_TRUE(meldung.startsWith(QString::fromUtf8(f.meldung))) << meldung.toStdString();
    }
}

// Any heading written a second time, the first as well as the last: its text
// would join the text under the first one, so the split is refused.
TEST(BemText, EachHeadingWrittenTwiceRefusesTheSplit)
{
    const QString h[3] = {H1, H2, H3};
    // For k = 0 the text runs H1 A, H2 B, H3 C, H1 D. The headings are otherwise complete, so the
    // repeated one is the sole ground for refusal, and the reason must quote it with its colon.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(h[k].toStdString());
        Abschnitte a{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
        const BemText::Aufteilung t = BemText::zerlege(H1 + "\nA\n" + H2 + "\nB\n" + H3 + "\nC\n" + h[k] + "\nD", a);
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(a, (Abschnitte{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
        EXPECT_EQ(t.grund, "Die Überschrift „" + h[k] + "“ steht mehr als einmal im Text.");
    }
}

TEST(BemText, HeadingPlacesFollowTheReplacedText)
{
    // "Bericht" occurs twice, as the first field and as the first word of H3. The search word is
    // in lower case, so two replacements also show that case is ignored. Since headings are plain
    // text in this view, the replacement changes H3 as well.
    const QString text = BemText::zusammensetzen({QStringLiteral("Bericht"), QString(), QString()});
    const QString neu = Textwerkzeuge::ersetzeAlle(text, QStringLiteral("bericht"), QStringLiteral("Report"));
    EXPECT_EQ(neu.count(QStringLiteral("Report")), 2);
    EXPECT_EQ(BemText::ueberschriftStellen(text).size(), 3);
    const auto stellen = BemText::ueberschriftStellen(neu);
    // Must hold before stellen[0] is read, hence a fatal check.
    ASSERT_EQ(stellen.size(), 2); // heading 3 is gone
    // A place is a pair of start and length; H1 opens the text, which gives 0 and 33. The cast
    // makes the pair's type match, as size() is wider than int in Qt 6.
    EXPECT_EQ(stellen[0], qMakePair(0, int(H1.size())));
}

TEST(BemText, ShownAndPrintedTextsUseTheFixedHeadings)
{
    // Comes first so that state left by an earlier test plays no part in the texts.
    resetAllState();
    const Abschnitte leer;
    // With empty fields the two layouts differ only in spacing: one empty line between headings
    // here, two in the printed text, which matches what zusammensetzen() gives for empty fields.
    EXPECT_EQ(BemText::vorjahrText(leer), H1 + "\n\n" + H2 + "\n\n" + H3 + "\n");
    EXPECT_EQ(BemText::druckText(leer), H1 + "\n\n\n" + H2 + "\n\n\n" + H3 + "\n");
}

/*
 * Tests the marks and rating balls of the competence areas without a window. Marks come in through
 * klick() or laden(), ratings through kugelKlick(), laden() or mittelwert(), which derives them
 * from the marks; markiert(), gesamt() and auswerten() give the state back. Lists and balls have
 * to be prepared before input counts, which bereit() does. The last test covers the text clean-up
 * in KompetenzText.
 */
#include "competence/KompetenzStand.h"

#include <gtest/gtest.h>

namespace {
// Both calls are needed: without listenVorbereiten() the lists have no rows and a click marks
// nothing, and without kugelnWeiss() the balls stay Kugel::Keine and ignore clicks.
KompetenzStand bereit()
{
    KompetenzStand s;
    s.listenVorbereiten();
    s.kugelnWeiss();
    return s;
}

// Joins all marked levels of a row into one number: none gives 0, level 4 gives 4, levels 2 and 4
// together give 24. A one-digit result therefore proves that there is a single mark.
int markeIn(const KompetenzStand& s, int b, int z)
{
    int m = 0;
    for (int l = 1; l <= 5; ++l)
        if (s.markiert(b, z, l))
            m = m * 10 + l;
    return m;
}
} // namespace

TEST(KompetenzStand, ClickKeepsOneMarkPerRowOrPerListOnThePreparatoryGrid)
{
    KompetenzStand s = bereit();
    s.klick(1, 3, 2, false);
    s.klick(1, 4, 5, false);
    s.klick(1, 3, 4, false);
    EXPECT_EQ(markeIn(s, 1, 3), 4);
    EXPECT_EQ(markeIn(s, 1, 4), 5);
    s.klick(1, 3, 4, false); // a marked cell stays marked
    EXPECT_EQ(markeIn(s, 1, 3), 4);
    s.klick(1, 0, 3, false); // heading row
    s.klick(1, 5, 0, false); // text column
    EXPECT_EQ(markeIn(s, 1, 5), 0);
    EXPECT_EQ(markeIn(s, 1, 3), 4);

    s.klick(2, 1, 1, false);
    s.klick(1, 7, 2, true); // preparatory grid: one mark in the whole list
    EXPECT_EQ(markeIn(s, 1, 3), 0);
    EXPECT_EQ(markeIn(s, 1, 4), 0);
    EXPECT_EQ(markeIn(s, 1, 7), 2);
    EXPECT_EQ(markeIn(s, 2, 1), 1); // other lists keep theirs

    KompetenzStand ohneRaster; // no grid read: the lists have no rows
    ohneRaster.klick(1, 1, 1, false);
    EXPECT_FALSE(ohneRaster.markiert(1, 1, 1));
}

TEST(KompetenzStand, BallsActAsSwitchableRadioButtons)
{
    KompetenzStand s = bereit();
    s.kugelKlick(1, 2);
    s.kugelKlick(2, 5);
    s.kugelKlick(1, 4);
    EXPECT_EQ(s.gesamt(1), 4);
    EXPECT_EQ(s.kugel[1][2], Kugel::Weiss);
    EXPECT_EQ(s.gesamt(2), 5);
    s.kugelKlick(1, 4);
    EXPECT_EQ(s.gesamt(1), 0);

    KompetenzStand nie; // faces never set ignore clicks
    nie.kugelKlick(1, 3);
    EXPECT_EQ(nie.kugel[1][3], Kugel::Keine);
}

TEST(KompetenzStand, ScreenMeanSetsEachMarkedArea)
{
    KompetenzStand s = bereit();
    s.klick(1, 1, 2, false); // 2, 3, 3 -> 8/3 -> 3
    s.klick(1, 2, 3, false);
    s.klick(1, 3, 3, false);
    s.klick(2, 1, 4, false); // 4, 5, 5, 5 -> 4.75 -> 5
    for (int z = 2; z <= 4; ++z)
        s.klick(2, z, 5, false);
    s.klick(3, 1, 1, false); // 1 -> 1
    s.klick(4, 1, 2, false); // 2, 3 -> 2.5 -> 3
    s.klick(4, 2, 3, false);
    // The ball set by hand has to give way to the mean: area 1 goes from 1 to 3 and ball 1 turns
    // white again.
    s.kugelKlick(1, 1);
    KompetenzStand leer = bereit();
    leer.kugelKlick(4, 2);
    leer.mittelwert();
    EXPECT_EQ(leer.gesamt(4), 2); // no marks: the ball set by hand stays

    s.mittelwert();
    EXPECT_EQ(s.gesamt(1), 3);
    EXPECT_EQ(s.kugel[1][1], Kugel::Weiss);
    EXPECT_EQ(s.gesamt(2), 5);
    EXPECT_EQ(s.gesamt(3), 1);
    EXPECT_EQ(s.gesamt(4), 3);
}

// In each string the characters 1 to 8 are the marks of the rows and the ninth is the rating.
// "123450003" marks rows 1 to 5 and rates 3; "12" stops early, so the remaining rows and the
// rating stay empty.
TEST(KompetenzStand, LoadAndEvaluateCompetenceStrings)
{
    QStringList texte(34);
    for (int i = 1; i <= 32; ++i)
        texte[i] = QStringLiteral("text");
    texte[8 * 2 + 7].clear(); // area 3 has six competences
    texte[8 * 2 + 8].clear();

    KompetenzStand s = bereit();
    s.laden({QStringLiteral("123450003"), QStringLiteral("12"), QString(), QStringLiteral("5x 678913X")});
    EXPECT_EQ(markeIn(s, 1, 1), 1);
    EXPECT_EQ(markeIn(s, 1, 5), 5);
    EXPECT_EQ(markeIn(s, 1, 6), 0);
    EXPECT_EQ(s.gesamt(1), 3);
    EXPECT_EQ(markeIn(s, 2, 2), 2);
    EXPECT_EQ(s.gesamt(2), 0);
    // Letters, blanks and digits above 5 name no level; the tenth character is ignored.
    EXPECT_EQ(markeIn(s, 4, 1), 5);
    EXPECT_EQ(markeIn(s, 4, 2), 0);
    EXPECT_EQ(markeIn(s, 4, 4), 0);
    EXPECT_EQ(markeIn(s, 4, 8), 1);
    EXPECT_EQ(s.gesamt(4), 3);

    s.klick(3, 7, 4, false); // a mark on a row without grid text gives '0'
    s.klick(3, 1, 2, false);
    // The result has nine characters per area whatever was loaded: "12" comes back as "120000000"
    // and "5x 678913X" as "500000013".
    const auto strings = s.auswerten(texte);
    EXPECT_EQ(strings[0], "123450003");
    EXPECT_EQ(strings[1], "120000000");
    EXPECT_EQ(strings[2], "200000000");
    EXPECT_EQ(strings[3], "500000013");
}

// The number becomes dots, the first hyphen goes, semicolons become full stops and the text from
// "Z.b." on is cut. A later hyphen stays, as in "b - c".
TEST(KompetenzText, CleansCompetenceTextsForTheList)
{
    const std::pair<const char*, const char*> faelle[] = {
        {"1.3 - sich einbringen; Z.b. im Rat", "...  sich einbringen. "},
        {"2.5 - a; b - c", "...  a. b - c"},
        {"Freitext ohne Nummer", "Freitext ohne Nummer"},
        {"", ""},
        {"1.", "... "},
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(KompetenzText::bereinigt(QString::fromUtf8(ein)), QString::fromUtf8(aus)) << ein;

    EXPECT_EQ(KompetenzText::titelZelle("Lernen", "Du", "1.1 x"),
              QString::fromUtf8("Lernen\n\nDer Schüler ... / Die Schülerin ..."));
    EXPECT_EQ(KompetenzText::titelZelle(" ", "Du", "3.1 x"), "Du ...");
    EXPECT_EQ(KompetenzText::titelZelle("", "Du", ""), "");
}

// The margin pair of the class-table windows: shows the stored margins and
// writes every edit back.
#include "support/Fixtures.h"

#include "printing/RandFelder.h"
#include "shared/DruckState.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

// Sets the global margins Druck::RaOb and Druck::RaLi, lets zeigen() copy them into the two
// fields, then edits the fields and expects the globals to follow with no further call.
class RandFelderTest : public KalvTest {};

TEST_F(RandFelderTest, ShowsTheMarginsAndWritesEveryEditBack)
{
    QWidget w;
    RandFelder r(&w, QStringLiteral("Rand oben"), QStringLiteral("links"), Qt::AlignLeft);
    EXPECT_EQ(r.oben()->objectName(), QStringLiteral("RandOben2"));
    EXPECT_EQ(r.links()->toolTip(), QStringLiteral("Ein Wert von 3 ergibt etwas mehr als 1 mm."));
    EXPECT_EQ(r.linksText()->text(), QStringLiteral("links"));
    Druck::RaOb = 15;
    Druck::RaLi = 40;
    r.zeigen();
    EXPECT_EQ(r.oben()->text(), QStringLiteral("15"));
    EXPECT_EQ(r.links()->text(), QStringLiteral("40"));
    // Filling the fields must leave the stored pair alone: a write-back of both during the first
    // fill could replace 40 with the left field's old content.
    EXPECT_EQ(Druck::RaOb, 15);
    EXPECT_EQ(Druck::RaLi, 40);

    // Typing 20 into the top field: the top margin only.
    r.oben()->clear();
    QTest::keyClicks(r.oben(), QStringLiteral("20"));
    EXPECT_EQ(Druck::RaOb, 20);
    EXPECT_EQ(Druck::RaLi, 40);

    // The leading whole number counts: "12,5" stops at the comma and gives 12, no digits give 0, a
    // blank in front is skipped.
    const struct {
        const char* text;
        int rand;
    } faelle[] = {{"12,5", 12}, {"abc", 0}, {"", 0}, {" 7", 7}};
    for (const auto& f : faelle) {
        r.links()->setText(QString::fromUtf8(f.text));
        EXPECT_EQ(Druck::RaLi, f.rand) << f.text;
    }
}

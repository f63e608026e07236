// Space or a digit held on a closed value cell of the absence list opens it
// once; the repeats type no blanks over the value and no second digit.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Tabgang.h"

#include "absences/Fehlzeite.h"
#include "absences/FehlzeitenListe.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/globalsModule.h"
#include "ui/Preview1.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {
constexpr int kAlbers = 1;

// Gives the four totals of one pupil as "Tage|TageU|Stunden|StundenU", for example "4|0|5|2". A
// failed query, no row and more than one row all give "keine", so a comparison with numbers fails
// in each of these cases.
QString gespeichert(int nr)
{
    const auto rs = globalsModule::SekIDB.query(
        QStringLiteral("SELECT Tage, TageU, Stunden, StundenU FROM FehlzSch WHERE SchNummer = ? AND Stufe = '071'"),
        {nr});
    if (!rs || rs->size() != 1)
        return QStringLiteral("keine");
    QStringList w;
    for (const char* c : {"Tage", "TageU", "Stunden", "StundenU"})
        w << rs->first().text(QLatin1String(c));
    return w.join(QLatin1Char('|'));
}

class GehalteneTasteTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        const QString db = makeClassDb(tmp.path());
        ASSERT_FALSE(db.isEmpty());
        ASSERT_TRUE(openClassDb(db));
        DateiverwaltungUa::DBPfad = db;
        globalsModule::OrdnKlasse = tmp.path();
        ASSERT_TRUE(globalsModule::SekIDB.exec(
            "UPDATE FehlzSch SET Tage = 4, Tageu = 0, Stunden = 5, StundenU = 2 WHERE SchNummer = ? AND Stufe = '071'",
            {kAlbers}));
        // An UPDATE that matches no row still succeeds, so only reading the row back proves that
        // the pupil has one.
        ASSERT_EQ(gespeichert(kAlbers), QStringLiteral("4|0|5|2"));
    }
    void TearDown() override
    {
        // A test stopped by an ASSERT leaves its window open. The windows go before the base class
        // tears down, and deleting a null pointer does nothing.
        delete Fehlzeite::existing();
        delete Preview1::existing();
        KalvTest::TearDown();
    }
};
} // namespace

TEST_F(GehalteneTasteTest, AKeyHeldOnACellOpensItOnce)
{
    const struct {
        Qt::Key taste;
        const char* offen;   // the editor's text while the key is still held
        const char* sichern; // the cell's value saved then
    } faelle[] = {
        {Qt::Key_Space, "4", "4|0|5|2"}, // opens, the value kept
        {Qt::Key_5, "5", "5|0|5|2"},     // typed once, not once per repeat
    };
    for (const auto& f : faelle)
        for (const Wiederholung art : {Wiederholung::GleicheZeit, Wiederholung::Markiert}) {
            SCOPED_TRACE(QKeySequence(f.taste).toString().toStdString());
            SCOPED_TRACE(art == Wiederholung::Markiert ? "marked repeats" : "unmarked pairs");
            // The round with the digit saves 5. Without this reset the next round would start from
            // 5 and fail at the check for "4" below.
            ASSERT_TRUE(globalsModule::SekIDB.exec("UPDATE FehlzSch SET Tage = 4 WHERE SchNummer = ? AND Stufe = '071'",
                                                   {kAlbers}));
            // The log is emptied so that the check for "Ungültige Eingabe" sees this round's
            // messages only.
            dialogs.log.clear();
            Fehlzeite* w = Fehlzeite::get();
            w->show();
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            const auto klasse = w->KlassList()->findItems(QStringLiteral("7a"), Qt::MatchExactly);
            ASSERT_EQ(klasse.size(), 1);
            w->KlassList()->setCurrentItem(klasse.first());
            FehlzeitenListe* l = w->Listb();
            // The row of a pupil is the place of the number in schnu(); a pupil who is not listed
            // gives -1 and stops the test.
            const int r = int(w->schnu().indexOf(kAlbers));
            ASSERT_GE(r, 0);
            // "Tage" current, not open.
            l->setFocus(Qt::TabFocusReason);
            l->setCurrentCell(r, 3);
            ASSERT_FALSE(l->editorOffen());
            ASSERT_EQ(l->item(r, 3)->text(), QStringLiteral("4"));

            halte(f.taste, 30, art);
            ASSERT_TRUE(l->editorOffen());
            // The comparison is exact: a second 5 would give "55", and a blank typed by a repeat
            // would no longer leave "4".
            EXPECT_EQ(l->editor()->text(), QLatin1String(f.offen));
            // Saving happens with the editor still open, so its text has to reach the table
            // without the cell being left first.
            w->Speichern_Action();
            EXPECT_FALSE(dialogs.asked(QStringLiteral("Ungültige Eingabe")));
            EXPECT_EQ(gespeichert(kAlbers), QLatin1String(f.sichern));
            // The next round shall not go on with this window's cells and open editor.
            delete w;
        }
}

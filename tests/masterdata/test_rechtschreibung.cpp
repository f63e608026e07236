// The spell checker follows the master data: a pupil saved in the pupil
// window is known at once, a deleted one no longer, and the marks in an open
// text area follow.
#include "masterdata/Schuelerdaten.h"
#include "richtext/Rechtschreibpruefung.h"
#include "richtext/Rechtschreibung.h"
#include "support/ClassFixture.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"

#include "shared/ProgramFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeWidget>

using richtext::Rechtschreibung;

namespace {
// Counts the format ranges lying in the block layouts. The expected two for a field with two
// unknown words shows one range per marked word.
int markenZahl(const QTextEdit& feld)
{
    int n = 0;
    for (QTextBlock b = feld.document()->begin(); b.isValid(); b = b.next())
        n += int(b.layout()->formats().size());
    return n;
}
} // namespace

// Opens the class database and copies the resources before the class words are read. warten() then
// holds each test back until the checker is ready.
class RechtschreibStammdaten : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath()));
        Rechtschreibung::instanz().klassenwoerterLesen();
        Rechtschreibung::instanz().warten();
    }
    void TearDown() override
    {
        // The window that get() made must go before the base class tears down. Deleting a null
        // pointer does nothing, so a test without a window passes here too.
        delete Schuelerdaten::existing();
        KalvTest::TearDown();
    }
};

TEST_F(RechtschreibStammdaten, SavedAndDeletedPupilsAreKnownAtOnce)
{
    QTextEdit feld;
    richtext::pruefeRechtschreibung(&feld);
    feld.setPlainText("Ksenia Wojciechowska");
    EXPECT_EQ(markenZahl(feld), 2);

    Schuelerdaten* w = Schuelerdaten::get();
    w->SchNeu_Action();
    w->SchName()->setText("Wojciechowska");
    w->SchVorname()->setText("Ksenia");
    w->SchSpeichern_Action();
    EXPECT_TRUE(Rechtschreibung::instanz().richtig("Wojciechowska"));
    // The field's text was not touched since line one of the test, so the marks went through the
    // save alone.
    EXPECT_EQ(markenZahl(feld), 0);

    QTreeWidget* l = w->SchuelerList();
    // Selects the row just saved and deselects the others, so the delete below cannot take a
    // second pupil along.
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        l->topLevelItem(i)->setSelected(l->topLevelItem(i)->text(0) == w->SchNummer()->text());
    dialogs.answer("Löschen");
    w->SchLoesch_Action();
    EXPECT_FALSE(Rechtschreibung::instanz().richtig("Wojciechowska"));
    EXPECT_EQ(markenZahl(feld), 2);
}

// The notes window's question about unsaved edits, without a window.
#include "notes/AnmZustand.h"
#include "support/Fixtures.h"

class AnmZustandTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        z.speichern = [this] {
            ++gespeichert;
            return speichernGelingt;
        };
        z.geladen(1, QStringLiteral("AlbersJonas.txt"));
        z.change = true;
    }
    AnmZustand z;
    int gespeichert = 0;
    bool speichernGelingt = true;
};

TEST_F(AnmZustandTest, SwitchAsksAndSavesOrDrops)
{
    const struct {
        const char* antwort;
        bool gelingt;
        AnmZustand::Wechsel erwartet;
        int gespeichert;
        bool changeDanach;
    } faelle[] = {
        {"Sichern", true, AnmZustand::Wechsel::Laden, 1, false},
        {"Nein, weiter", true, AnmZustand::Wechsel::Laden, 0, false},
        // A failed save keeps the pupil and the edit.
        {"Sichern", false, AnmZustand::Wechsel::Zurueck, 1, true},
        // "Zurück" (also Esc) keeps them without a save.
        {"Zurück", true, AnmZustand::Wechsel::Zurueck, 0, true},
    };
    for (const auto& f : faelle) {
        z.change = true;
        gespeichert = 0;
        speichernGelingt = f.gelingt;
        dialogs.answer(QString::fromUtf8(f.antwort));
        EXPECT_EQ(z.auswahl(2), f.erwartet) << f.antwort;
        EXPECT_EQ(gespeichert, f.gespeichert) << f.antwort;
        EXPECT_EQ(z.change, f.changeDanach) << f.antwort;
    }
    ASSERT_EQ(dialogs.log.size(), 4);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Soll der Text gesichert werden?"));
    EXPECT_EQ(dialogs.log[0].explanation, QStringLiteral("(Ungesicherte Eingaben gehen verloren.)"));
    // Esc and closing the question give its cancel button: "Zurück".
    EXPECT_EQ(dialogs.log[0].buttons,
              QStringList({QStringLiteral("Sichern"), QStringLiteral("Zurück"), QStringLiteral("Nein, weiter")}));
}

TEST_F(AnmZustandTest, ClearedSelectionOrTheShownPupilAskNothing)
{
    EXPECT_EQ(z.auswahl(0), AnmZustand::Wechsel::Nichts);
    EXPECT_EQ(z.auswahl(1), AnmZustand::Wechsel::Nichts);
    EXPECT_TRUE(z.change);
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(AnmZustandTest, ClosingStaysOpenAfterZurueckOrAFailedSave)
{
    dialogs.answer(QStringLiteral("Zurück"));
    EXPECT_FALSE(z.schliessen());
    EXPECT_TRUE(z.change);
    speichernGelingt = false;
    dialogs.answer(QStringLiteral("Sichern"));
    EXPECT_FALSE(z.schliessen());
    EXPECT_TRUE(z.change);
    // "Nein, weiter" lets the window close but keeps the note counted as
    // unsaved while it is still open.
    dialogs.answer(QStringLiteral("Nein, weiter"));
    EXPECT_TRUE(z.schliessen());
    EXPECT_TRUE(z.change);
    speichernGelingt = true;
    dialogs.answer(QStringLiteral("Sichern"));
    EXPECT_TRUE(z.schliessen());
    EXPECT_EQ(gespeichert, 2);
    EXPECT_TRUE(z.schliessen()); // nothing left to ask
    EXPECT_EQ(dialogs.log.size(), 4);
}

// The remarks window's question before the shown text is passed over, without
// a window: only another pupil to show asks.
#include "remarks/BemerkungenZustand.h"
#include "support/Fixtures.h"

class BemerkungenZustandTest : public KalvTest {};

TEST_F(BemerkungenZustandTest, OnlyAnotherPupilToShowAsks)
{
    using W = BemerkungenZustand::Wechsel;
    const struct {
        const char* fall;
        bool change, lesefehler;
        int gewaehlt;
        const char* antwort; // nullptr: nothing may be asked
        W erwartet;
        bool changeDanach;
    } faelle[] = {
        // Rows added to or taken from the selection, the shown pupil first.
        {"shown pupil still first", true, false, 1, nullptr, W::Nichts, true},
        {"selection cleared", true, false, 0, nullptr, W::Nichts, true},
        {"another pupil, Zurück", true, false, 2, "Zurück", W::Zurueck, true},
        {"another pupil, Nein, weiter", true, false, 2, "Nein, weiter", W::Laden, false},
        {"another pupil, nothing typed", false, false, 2, nullptr, W::Laden, false},
        // Remarks that could not be read are read again when he is chosen.
        {"unread pupil chosen again", false, true, 1, nullptr, W::Laden, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        dialogs.log.clear();
        BemerkungenZustand z;
        z.geladen(1);
        z.change = f.change;
        z.lesefehler = f.lesefehler;
        if (f.antwort)
            dialogs.answer(QString::fromUtf8(f.antwort));
        EXPECT_EQ(z.auswahl(f.gewaehlt), f.erwartet);
        EXPECT_EQ(dialogs.texts(),
                  f.antwort ? QStringList{QStringLiteral("Soll der Text gesichert werden?")} : QStringList{});
        EXPECT_EQ(z.change, f.changeDanach);
        EXPECT_EQ(z.SchNumber, 1); // loading is the window's, after Laden
    }
}

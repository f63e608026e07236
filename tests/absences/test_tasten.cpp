// The editor's moves between the value cells of the absence list.
#include "absences/FehlzeitenTasten.h"

#include <gtest/gtest.h>

using namespace FehlzeitenTasten;

TEST(FehlzeitenTasten, MovesWrapsAndDeadEnds)
{
    const std::optional<Zelle> keins;
    const struct {
        int zeile, spalte;
        Taste taste;
        int zeilen;
        std::optional<Zelle> ziel;
    } faelle[] = {
        {0, 3, Taste::Runter, 5, Zelle{1, 3}},  {4, 5, Taste::Runter, 5, Zelle{0, 5}}, // wraps to the top
        {2, 4, Taste::Hoch, 5, Zelle{1, 4}},    {0, 6, Taste::Hoch, 5, Zelle{4, 6}},   // wraps to the bottom
        {2, 5, Taste::Links, 5, Zelle{2, 4}},   {2, 3, Taste::Links, 5, Zelle{1, 3}},
        {0, 3, Taste::Links, 5, keins}, // first value cell
        {1, 3, Taste::Rechts, 5, Zelle{1, 4}},  {1, 6, Taste::Rechts, 5, Zelle{2, 3}},
        {1, 5, Taste::Tab, 5, Zelle{1, 6}},     {3, 6, Taste::Tab, 5, Zelle{4, 3}},
        {4, 6, Taste::Tab, 5, keins},           {4, 6, Taste::Rechts, 5, keins},        // last value cell
        {1, 5, Taste::Zurueck, 5, Zelle{1, 4}}, {2, 3, Taste::Zurueck, 5, Zelle{1, 6}}, // Shift+Tab goes back
        {0, 3, Taste::Zurueck, 5, keins},                                               // first value cell
        {0, 4, Taste::Runter, 1, Zelle{0, 4}},  {0, 4, Taste::Hoch, 1, Zelle{0, 4}},    // one row: the same cell
        {0, 3, Taste::Links, 1, keins},         {0, 6, Taste::Tab, 1, keins},
        {2, 4, Taste::Andere, 5, keins},                                         // typed input
        {2, 1, Taste::Rechts, 5, keins},        {2, 2, Taste::Runter, 5, keins}, // name and spacer: no editor
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ziel(f.zeile, f.spalte, f.taste, f.zeilen), f.ziel)
            << f.zeile << "," << f.spalte << " key " << int(f.taste) << " of " << f.zeilen;
}

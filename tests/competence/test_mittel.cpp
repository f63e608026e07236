#include "competence/KompetenzMittel.h"

#include <gtest/gtest.h>

// Every competence mean rounds to the nearest level; an exact half goes up.
TEST(KompetenzMittel, RoundsToNearestWithHalvesUp)
{
    struct Fall {
        qint64 summe, anzahl;
        int erwartet;
    };
    const Fall faelle[] = {
        {8, 3, 3},   // 2.67
        {19, 4, 5},  // 4.75
        {1, 1, 1},   //
        {5, 2, 3},   // 2.5: up
        {7, 2, 4},   // 3.5: up
        {9, 4, 2},   // 2.25
        {11, 4, 3},  // 2.75
        {3, 2, 2},   // 1.5: up
        {0, 0, 0},   // no marks
        {-5, 2, -3}, // away from zero
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(KompetenzMittel::mittel(f.summe, f.anzahl), f.erwartet) << f.summe << "/" << f.anzahl;
        if (f.anzahl > 0) {
            EXPECT_EQ(KompetenzMittel::runde(double(f.summe) / double(f.anzahl)), f.erwartet)
                << f.summe << "/" << f.anzahl;
        }
    }
}

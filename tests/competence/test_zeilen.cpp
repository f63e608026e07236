/*
 * Tests saving and reading the competence row of one student, level and grid kind in a real class
 * database. speichern() looks for the row and then updates or inserts it; lesen() gives it back,
 * and zeilen() counts rows to show that no second one appeared. With a loaded row passed in,
 * speichern() also compares it with the table and asks before overwriting a change made elsewhere.
 * Triggers and a renamed table provoke the database errors, and the dialog log shows what the user
 * was told or asked.
 */
#include "support/ClassFixture.h"
#include "support/Fixtures.h"

#include "competence/KompetenzZeilen.h"
#include "shared/ClassDatabase.h"
#include "shared/globalsModule.h"

using namespace KompetenzZeilen;

class KompetenzZeilenTest : public KalvTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the class database is opened in its temporary folder.
        // If an ASSERT fails here, the test body does not run.
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        nr = KlassenDb::klassenSchueler().last(); // no "zen7" row yet
    }
    // A failed query gives -1, so it cannot pass for "no rows" where a test expects 0.
    int zeilen(const QString& art)
    {
        auto rs = db().query("SELECT rowid FROM Kompetenzen WHERE SchNummer = ? AND Stufe = ? AND KompArt = ?",
                             {nr, globalsModule::stufe, art});
        return rs ? rs->size() : -1;
    }
    static Database& db() { return globalsModule::SekIDB; }
    int nr = 0;
    // One string per area, eight marks and then the rating. The two sets differ in three of the
    // four strings, so a save that left old values in place would be noticed.
    const std::array<QString, 4> eins{"123450003", "000000000", "000000000", "000000000"};
    const std::array<QString, 4> zwei{"543210001", "100000002", "000000000", "000000004"};
};

TEST_F(KompetenzZeilenTest, SaveReloadSaveKeepsOneRow)
{
    ASSERT_EQ(zeilen("zen7"), 0);
    ASSERT_TRUE(speichern(db(), nr, globalsModule::stufe, "zen7", eins, "D'Angelo sagt: \"gut\"\nzweite Zeile"));
    auto z = lesen(db(), nr, globalsModule::stufe, "zen7");
    ASSERT_TRUE(z && z->gefunden);
    EXPECT_EQ(z->komp, eins);
    EXPECT_EQ(z->zusatz, "D'Angelo sagt: \"gut\"\nzweite Zeile");

    // The second save has to find the row of the first and change it, including emptying the
    // additional text.
    ASSERT_TRUE(speichern(db(), nr, globalsModule::stufe, "zen7", zwei, ""));
    EXPECT_EQ(zeilen("zen7"), 1);
    z = lesen(db(), nr, globalsModule::stufe, "zen7");
    EXPECT_EQ(z->komp, zwei);
    EXPECT_EQ(z->zusatz, "");
    // Text affinity keeps the leading zeros.
    auto rs = db().query("SELECT typeof(Komp2) AS t FROM Kompetenzen WHERE SchNummer = ? AND KompArt = 'zen7'", {nr});
    EXPECT_EQ(rs->first().text("t"), "text");

    // A grid kind with a quote is a value like any other.
    ASSERT_TRUE(speichern(db(), nr, globalsModule::stufe, "z'IVK", eins, ""));
    // Saving twice takes the quote through both the insert and the search for the existing row; if
    // the search missed it, there would be two rows.
    ASSERT_TRUE(speichern(db(), nr, globalsModule::stufe, "z'IVK", eins, ""));
    EXPECT_EQ(zeilen("z'IVK"), 1);
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// lesen() has two kinds of "nothing": a query that worked but found no row gives a value with
// gefunden false, while a failed query gives no value at all.
TEST_F(KompetenzZeilenTest, NoRowReadsAsNotFound)
{
    auto z = lesen(db(), nr, globalsModule::stufe, "zen7");
    ASSERT_TRUE(z);
    EXPECT_FALSE(z->gefunden);
    EXPECT_EQ(z->komp[0], "");
}

TEST_F(KompetenzZeilenTest, FailedSelectNeverInsertsASecondRow)
{
    ASSERT_TRUE(speichern(db(), nr, globalsModule::stufe, "zen7", eins, ""));
    // Renaming the table makes the select itself fail. speichern() has to stop there and must not
    // take the error for a missing row.
    ASSERT_TRUE(db().exec("ALTER TABLE Kompetenzen RENAME TO KompetenzenAlt"));
    EXPECT_FALSE(lesen(db(), nr, globalsModule::stufe, "zen7").has_value());
    EXPECT_FALSE(speichern(db(), nr, globalsModule::stufe, "zen7", zwei, ""));
    EXPECT_TRUE(dialogs.asked("Datenbankfehler: "));
    ASSERT_TRUE(db().exec("ALTER TABLE KompetenzenAlt RENAME TO Kompetenzen"));
    EXPECT_EQ(zeilen("zen7"), 1);
    EXPECT_EQ(lesen(db(), nr, globalsModule::stufe, "zen7")->komp, eins);
}

TEST_F(KompetenzZeilenTest, FailedWriteRollsBack)
{
    // The trigger aborts the insert after the search has succeeded, so the failure falls into the
    // writing step. Its text "gesperrt" must reach the user in the message.
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER sperre BEFORE INSERT ON Kompetenzen BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    EXPECT_FALSE(speichern(db(), nr, globalsModule::stufe, "zen7", eins, ""));
    ASSERT_FALSE(dialogs.log.isEmpty());
    EXPECT_TRUE(dialogs.log.last().text.startsWith("Datenbankfehler: "));
    EXPECT_TRUE(dialogs.asked("gesperrt"));
    EXPECT_EQ(zeilen("zen7"), 0);
    // The database is usable afterwards (no transaction left open).
    ASSERT_TRUE(db().exec("DROP TRIGGER sperre"));
    EXPECT_TRUE(speichern(db(), nr, globalsModule::stufe, "zen7", eins, ""));
    EXPECT_EQ(zeilen("zen7"), 1);
}

// The rating window of another program (a second connection) sets the rating
// in the ninth character of the row this grid window loaded.
TEST_F(KompetenzZeilenTest, ARowChangedSinceLoadingIsOverwrittenOnlyWhenTheTeacherSaysSo)
{
    Database b;
    // A second connection to the same file stands for the other program; its change reaches the
    // table while geladen still holds the rating 3.
    ASSERT_EQ(b.open(db().path(), ClassDatabase::key()), Database::OpenResult::Ok);
    ASSERT_TRUE(speichern(db(), nr, globalsModule::stufe, "Fueb", eins, "Zusatz"));
    std::optional<Zeile> geladen = lesen(db(), nr, globalsModule::stufe, "Fueb");
    ASSERT_TRUE(b.exec("UPDATE Kompetenzen SET Komp1 = '123450005' WHERE SchNummer = ? AND KompArt = 'Fueb'", {nr}));

    dialogs.answer("Abbrechen");
    // Cancelling counts as not saved: the result is false and the other program's rating 5 stays.
    // geladen is unchanged too, so the next attempt asks again.
    EXPECT_FALSE(speichern(db(), nr, globalsModule::stufe, "Fueb", zwei, "Zusatz", &geladen));
    EXPECT_TRUE(dialogs.asked("Die Kompetenzen von "));
    EXPECT_EQ(lesen(db(), nr, globalsModule::stufe, "Fueb")->komp[0], "123450005");

    dialogs.answer("Überschreiben");
    EXPECT_TRUE(speichern(db(), nr, globalsModule::stufe, "Fueb", zwei, "Zusatz", &geladen));
    EXPECT_EQ(lesen(db(), nr, globalsModule::stufe, "Fueb")->komp, zwei);
    // After a successful save geladen holds the row just written, so a later save compares with
    // that and not with the state first loaded.
    EXPECT_EQ(geladen, (Zeile{true, zwei, "Zusatz"}));
    EXPECT_EQ(dialogs.log.size(), 2);
}

// A save that fails keeps the row the window loaded: the next save compares
// with it, and asks nothing when nobody else changed the row.
TEST_F(KompetenzZeilenTest, AFailedSaveLeavesTheLoadedRowForTheNextOne)
{
    ASSERT_TRUE(speichern(db(), nr, globalsModule::stufe, "Fueb", eins, "Zusatz"));
    std::optional<Zeile> geladen = lesen(db(), nr, globalsModule::stufe, "Fueb");
    // The row already exists, so the save is an update and the trigger has to block that instead
    // of an insert.
    ASSERT_TRUE(
        db().exec("CREATE TRIGGER sperre BEFORE UPDATE ON Kompetenzen BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    EXPECT_FALSE(speichern(db(), nr, globalsModule::stufe, "Fueb", zwei, "Zusatz", &geladen));
    // Had geladen taken over the new values here, the next save would find the old ones in the
    // table and wrongly report a change by someone else.
    EXPECT_EQ(geladen, (Zeile{true, eins, "Zusatz"}));
    ASSERT_TRUE(db().exec("DROP TRIGGER sperre"));
    ASSERT_EQ(dialogs.log.size(), 1); // the database error

    EXPECT_TRUE(speichern(db(), nr, globalsModule::stufe, "Fueb", zwei, "Zusatz", &geladen));
    EXPECT_EQ(dialogs.log.size(), 1) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_EQ(lesen(db(), nr, globalsModule::stufe, "Fueb")->komp, zwei);
}

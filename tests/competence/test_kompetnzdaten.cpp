// The report ratings: stored strings, load, save and the half-year before.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Ueberschreiben.h"

#include "competence/KompetnzDaten.h"
#include "shared/ClassDatabase.h"
#include "shared/PupilLists.h"
#include "shared/globalsModule.h"

using namespace KompetnzDaten;

namespace {
// Saves as the rating window does: over the ratings loaded just before.
Ergebnis geladenSpeichern(Database& db, const QString& stufe, const QList<int>& nummern, const QList<Noten>& werte)
{
    // The ratings read here become the baseline that speichere compares with the table, so a save
    // through this helper sees no foreign change unless one falls between the two calls.
    QList<std::optional<Noten>> geladen;
    // A failed load is returned as the result of the whole call, so callers cannot tell it from a
    // failed save except by its text.
    if (const Ergebnis e = noten(db, nummern, stufe, geladen); e.fehlgeschlagen())
        return e;
    return speichere(db, stufe, nummern, werte, geladen).ergebnis;
}
} // namespace

TEST(KompetnzWerte, RatingInAndOutOfTheStoredString)
{
    // Only a string of exactly nine characters ending in a digit from 1 to 5 yields a rating. Any
    // other length or last character reads as 0, which also means unrated: "123456787" gives 0, as
    // does the ten-character "1234567890".
    const struct {
        QString komp;
        int note;
    } lesen[] = {{"123450004", 4}, {"000000001", 1}, {"555555555", 5}, {"123450000", 0}, {"12345678x", 0},
                 {"123456787", 0}, {"123456789", 0}, {"12345", 0},     {"", 0},          {"1234567890", 0}};
    for (const auto& f : lesen)
        EXPECT_EQ(note(f.komp), f.note) << f.komp.toStdString();

    // Writing replaces only the ninth character and leaves the first eight as they are, even
    // letters: "abcdefghi" with 1 becomes "abcdefgh1". A string of another length cannot be kept,
    // so it turns into eight zeros plus the rating, as "12345" with 3 becomes "000000003".
    const struct {
        QString komp;
        int note;
        QString neu;
    } schreiben[] = {
        {"123450004", 2, "123450002"}, {"123450004", 0, "123450000"},  {"12345", 3, "000000003"},
        {"", 0, "000000000"},          {"1234567890", 5, "000000005"}, {"abcdefghi", 1, "abcdefgh1"},
    };
    for (const auto& f : schreiben)
        EXPECT_EQ(mitNote(f.komp, f.note), f.neu) << f.komp.toStdString() << " " << f.note;
}

TEST(KompetnzWerte, GridColumns)
{
    // Round trip for the three areas with five ratings each: the column computed from area and
    // rating must lead back to both.
    for (int b = 1; b <= 3; ++b)
        for (int n = 1; n <= 5; ++n) {
            const int s = spalte(b, n);
            EXPECT_EQ(bereich(s), b);
            EXPECT_EQ(noteDerSpalte(s), n);
        }
    // The fixed values pin the layout, which the round trip alone would not. They fit 6 * (b - 1)
    // + n + 1, for example 6 * 1 + 4 + 1 = 11 for area 2 and rating 4.
    EXPECT_EQ(spalte(1, 1), 2);
    EXPECT_EQ(spalte(2, 4), 11);
    EXPECT_EQ(spalte(3, 5), 18);
    // Columns 1, 7, 13 and 19 lie between or beside the blocks of five and belong to no area;
    // neither do 0 and a negative column.
    for (int s : {0, 1, 7, 13, 19, -1})
        EXPECT_EQ(bereich(s), 0) << s;
}

// Taking over the half-year before: a pupil with a row there gets it, the
// others keep theirs; counted are the pupils whose shown ratings change, and
// of these those whose shown ratings were not saved.
TEST(KompetnzWerte, TakingOverTheHalfYearBefore)
{
    const std::optional<Noten> keine;
    // The three lists run in parallel, one entry per pupil: shown, stored and half-year before. An
    // empty optional means there is no row, which differs from a row whose ratings are all 0.
    const QList<Noten> gezeigt{{1, 2, 3}, {1, 2, 3}, {4, 4, 4}, {0, 0, 0}, {5, 0, 0}, {2, 2, 2}};
    const QList<std::optional<Noten>> gespeichert{Noten{1, 2, 3}, Noten{1, 1, 1}, Noten{4, 4, 4},
                                                  keine,          keine,          Noten{2, 2, 2}};
    const QList<std::optional<Noten>> vorige{Noten{1, 2, 3}, Noten{5, 5, 5}, keine,
                                             Noten{3, 3, 3}, Noten{0, 0, 0}, Noten{2, 2, 1}};
    const Uebernahme u = uebernahme(gezeigt, gespeichert, vorige);
    // Row 4 shows that a row of zeros before still counts as a row and wipes the shown {5, 0, 0},
    // whereas row 2, with no row before, keeps its {4, 4, 4}.
    EXPECT_EQ(u.noten, (QList<Noten>{{1, 2, 3}, {5, 5, 5}, {4, 4, 4}, {3, 3, 3}, {0, 0, 0}, {2, 2, 1}}));
    // Row 0 is found too, although its ratings are equal and it is therefore missing from the
    // replaced ones.
    EXPECT_EQ(u.gefunden, 5);
    EXPECT_EQ(u.ersetzt, 4);     // rows 1, 3, 4, 5
    // Row 3 is replaced but loses nothing: it shows only zeros and has no row, so there was
    // nothing unsaved.
    EXPECT_EQ(u.ungesichert, 2); // rows 1 (typed over a stored row) and 4 (typed, no row)
    // A list of earlier ratings shorter than the shown one is allowed; pupils beyond its end count
    // as having no row.
    EXPECT_EQ(uebernahme(gezeigt, gespeichert, {}).ersetzt, 0);
}

// Gives each test its own class database and the pupil numbers in it, with helpers that look at
// the table directly (zeilen, setze) or through the code under test (geladen).
class KompetnzDatenTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        pupils = KlassenDb::klassenSchueler();
    }
    static Database& db() { return globalsModule::SekIDB; }
    // Komp1..Komp4 and Zusatz of each "Fueb" row of the pupil, in row order.
    QList<QStringList> zeilen(int nr, const QString& stufe = QStringLiteral("071"))
    {
        // Komp4 IS NULL is fetched as a column of its own so that an unset Komp4 can be told from
        // an empty text; the list then holds "NULL" for it.
        auto rs = db().query("SELECT Komp1, Komp2, Komp3, Komp4, Zusatz, Komp4 IS NULL AS ohne4 FROM Kompetenzen "
                             "WHERE SchNummer = ? AND Stufe = ? AND KompArt = 'Fueb' ORDER BY rowid",
                             {nr, stufe});
        QList<QStringList> r;
        // A failed query gives an empty list, just like a pupil without rows, so an isEmpty check
        // means something only while the table can be read.
        for (int i = 0; rs && i < rs->size(); ++i) {
            const auto z = rs->row(i);
            r << QStringList{z.text("Komp1"), z.text("Komp2"), z.text("Komp3"),
                             z.text("ohne4") == "1" ? QStringLiteral("NULL") : z.text("Komp4"), z.text("Zusatz")};
        }
        return r;
    }
    // Changes existing rows only: for a pupil without a row the UPDATE matches nothing and still
    // succeeds, and with two rows it would change both. A failed assertion here leaves this
    // helper, not the calling test.
    void setze(int nr, const QVariant& k1, const QVariant& k2, const QVariant& k3)
    {
        ASSERT_TRUE(db().exec("UPDATE Kompetenzen SET Komp1 = ?, Komp2 = ?, Komp3 = ? WHERE SchNummer = ? AND "
                              "Stufe = '071' AND KompArt = 'Fueb'",
                              {k1, k2, k3, nr}));
    }
    std::optional<Noten> geladen(int nr, const QString& stufe = QStringLiteral("071"))
    {
        QList<std::optional<Noten>> w;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not
        // compile in a function that returns one.
        EXPECT_TRUE(noten(db(), {nr}, stufe, w).erledigt());
        return w.value(0);
    }
    // The tests take the first two pupils as having a row in 071 and the last as having none.
    QList<int> pupils;
};

TEST_F(KompetnzDatenTest, LoadsTheClassInListOrderWithItsRatings)
{
    QList<int> nummern;
    ASSERT_TRUE(schueler(db(), globalsModule::Jhrg, globalsModule::Klasse, nummern).erledigt());
    QStringList keys;
    QList<int> erwartet;
    // The expected order comes from the sorting used for the pupil lists, so the test compares
    // order as well as membership.
    MenueListboxPopup::SortiereSchueler("SELECT SchNummer FROM Schueler WHERE Jahrgang = ? AND Klasse = ?",
                                        {globalsModule::Jhrg, globalsModule::Klasse}, keys, erwartet);
    EXPECT_EQ(nummern, erwartet);
    EXPECT_EQ(nummern.size(), pupils.size());

    QList<std::optional<Noten>> w;
    ASSERT_TRUE(noten(db(), nummern, "071", w).erledigt());
    ASSERT_EQ(w.size(), nummern.size());
    int ohne = 0;
    // An empty optional adds 1, so pupils with a row of zeros are not counted.
    for (const auto& n : w)
        ohne += !n;
    EXPECT_EQ(ohne, 3); // the demo's last three pupils have no row in 071
}

TEST_F(KompetnzDatenTest, StoredStringsShowTheirRating)
{
    const int nr = pupils[0];
    const struct {
        QVariant komp;
        int note;
    } faelle[] = {{QVariant(), 0},
                  {QStringLiteral("123456780"), 0},
                  {QStringLiteral("12345678x"), 0},
                  {QStringLiteral("123456787"), 0},
                  {QStringLiteral("12345"), 0},
                  {QStringLiteral("123450003"), 3}};
    for (const auto& f : faelle) {
        // The middle column stays at a valid 5 while its neighbours vary, which shows that an
        // unreadable string affects only its own rating.
        setze(nr, f.komp, QStringLiteral("000000005"), f.komp);
        const auto n = geladen(nr);
        // Even with NULL in Komp1 and Komp3 the pupil has a row, so the result must hold a value
        // with zeros instead of being empty.
        ASSERT_TRUE(n);
        EXPECT_EQ(*n, (Noten{f.note, 5, f.note})) << f.komp.toString().toStdString();
    }
}

TEST_F(KompetnzDatenTest, SaveKeepsTheLevelsAndWritesTheRating)
{
    const int a = pupils[0], b = pupils[1], ohne = pupils.last();
    setze(a, "123450004", "123450004", "123450004");
    // Three kinds of strings whose levels cannot be kept: too short, NULL and too long. After the
    // save each is eight zeros plus its rating.
    setze(b, "12345", QVariant(), "1234567890");
    ASSERT_TRUE(zeilen(ohne).isEmpty());
    const QString komp4a = zeilen(a)[0][3], zusatzA = zeilen(a)[0][4];

    ASSERT_TRUE(geladenSpeichern(db(), "071", {a, b, ohne}, {Noten{2, 0, 4}, Noten{3, 0, 5}, Noten{}}).erledigt());
    EXPECT_EQ(zeilen(a), (QList<QStringList>{{"123450002", "123450000", "123450004", komp4a, zusatzA}}));
    EXPECT_EQ(zeilen(b)[0].mid(0, 3), (QStringList{"000000003", "000000000", "000000005"}));
    // A pupil without a row and without a rating gets none.
    EXPECT_TRUE(zeilen(ohne).isEmpty());
    EXPECT_EQ(geladen(a), (Noten{2, 0, 4}));

    // Rated, he gets one; Komp4 stays unset. A second save edits that row and inserts no other.
    ASSERT_TRUE(geladenSpeichern(db(), "071", {ohne}, {Noten{0, 2, 0}}).erledigt());
    EXPECT_EQ(zeilen(ohne), (QList<QStringList>{{"000000000", "000000002", "000000000", "NULL", ""}}));
    ASSERT_TRUE(geladenSpeichern(db(), "071", {ohne}, {Noten{1, 1, 1}}).erledigt());
    EXPECT_EQ(zeilen(ohne), (QList<QStringList>{{"000000001", "000000001", "000000001", "NULL", ""}}));
    // His ratings taken away: the row stays, empty.
    ASSERT_TRUE(geladenSpeichern(db(), "071", {ohne}, {Noten{}}).erledigt());
    // Taking ratings away writes zeros into the existing row, whereas the same Noten{} created no
    // row further up, when there was none.
    EXPECT_EQ(zeilen(ohne), (QList<QStringList>{{"000000000", "000000000", "000000000", "NULL", ""}}));
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// Another program (a second connection) saves after the ratings were
// loaded: a changed rating asks; the competence levels before it, which this
// window keeps, ask nothing.
TEST_F(KompetnzDatenTest, RatingsChangedSinceLoadingAreOverwrittenOnlyWhenTheTeacherSaysSo)
{
    Database b;
    ASSERT_EQ(b.open(db().path(), ClassDatabase::key()), Database::OpenResult::Ok);
    // The names tell what the second connection changes for each pupil: for one only the levels,
    // for the other a rating.
    const int stufen = pupils[0], note = pupils[1];
    for (const auto& f : kUeberschreibAntworten) {
        SCOPED_TRACE(f.antwort);
        dialogs.log.clear();
        // Each round needs the same start, since the round before left either the saved or the
        // foreign values in both rows.
        setze(stufen, "123450001", "123450001", "123450001");
        setze(note, "123450001", "123450001", "123450001");
        // The local list hides the method of the same name, hence this->. It must be read before
        // the second connection writes, or there would be no difference to find.
        QList<std::optional<Noten>> geladen{this->geladen(stufen), this->geladen(note)};
        ASSERT_TRUE(b.exec("UPDATE Kompetenzen SET Komp1 = '543210001' WHERE SchNummer = ? AND Stufe = '071' AND "
                           "KompArt = 'Fueb'",
                           {stufen}));
        ASSERT_TRUE(b.exec("UPDATE Kompetenzen SET Komp2 = '123450005' WHERE SchNummer = ? AND Stufe = '071' AND "
                           "KompArt = 'Fueb'",
                           {note}));
        // The answer has to be queued before the save, which asks its question while it runs.
        dialogs.answer(QString::fromUtf8(f.antwort));
        const auto e = speichere(db(), "071", {stufen, note}, {Noten{2, 1, 1}, Noten{1, 1, 2}}, geladen);
        EXPECT_EQ(e.gespeichert(), f.gespeichert);
        // One question appears, and it names only the pupil whose rating changed.
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Die Bewertungen von Becker, Lea wurden geändert, seit "
                                                              "sie hier geladen wurden (in einem anderen Programm "
                                                              "oder Fenster).")});
        // Refusing drops the save for both pupils, including this one, who had no conflict.
        EXPECT_EQ(this->geladen(stufen), (f.gespeichert ? Noten{2, 1, 1} : Noten{1, 1, 1}));
        EXPECT_EQ(this->geladen(note), (f.gespeichert ? Noten{1, 1, 2} : Noten{1, 5, 1}));
        // The levels come from the table as it is at saving time: 54321000 from the other
        // connection stays and only the last digit turns from 1 to 2.
        EXPECT_EQ(zeilen(stufen)[0][0], f.gespeichert ? "543210002" : "543210001");
    }
}

// Another program gives an unrated pupil without a row a row (the competence
// grid's levels) after the ratings were loaded: the save leaves it, asking nothing.
TEST_F(KompetnzDatenTest, AnUnratedPupilsRowMadeElsewhereIsLeftAlone)
{
    const int ohne = pupils.last(), a = pupils[0];
    ASSERT_TRUE(zeilen(ohne).isEmpty());
    QList<std::optional<Noten>> stand;
    ASSERT_TRUE(noten(db(), {a, ohne}, "071", stand).erledigt());
    ASSERT_EQ(stand.value(1), std::nullopt);
    Database b;
    ASSERT_EQ(b.open(db().path(), ClassDatabase::key()), Database::OpenResult::Ok);
    // The new row even carries a rating, the 4 at the end of Komp1. It still raises no question,
    // because this pupil was loaded without a row and is saved without ratings.
    ASSERT_TRUE(b.exec("INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Zusatz) VALUES (?, "
                       "'071', 'Fueb', '123400004', '000000000', '000000000', 'Hilft gern.')",
                       {ohne}));
    // The other pupil does get new ratings in the same call, so the untouched row is not merely
    // the result of a save that wrote nothing.
    ASSERT_TRUE(speichere(db(), "071", {a, ohne}, {Noten{5, 5, 5}, Noten{}}, stand).gespeichert());
    EXPECT_EQ(zeilen(ohne), (QList<QStringList>{{"123400004", "000000000", "000000000", "NULL", "Hilft gern."}}));
    EXPECT_EQ(geladen(a), (Noten{5, 5, 5}));
    EXPECT_EQ(stand.value(1), std::nullopt);
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(KompetnzDatenTest, OfTwoRowsTheFirstIsReadAndEdited)
{
    const int nr = pupils[0];
    // Must come before the second row is inserted, because setze would overwrite both.
    setze(nr, "111111111", "111111111", "111111111");
    ASSERT_TRUE(db().exec("INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3) VALUES (?, '071', "
                          "'Fueb', '222222222', '222222222', '222222222')",
                          {nr}));
    EXPECT_EQ(geladen(nr), (Noten{1, 1, 1}));
    ASSERT_TRUE(geladenSpeichern(db(), "071", {nr}, {Noten{5, 4, 3}}).erledigt());
    const auto z = zeilen(nr);
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].mid(0, 3), (QStringList{"111111115", "111111114", "111111113"}));
    EXPECT_EQ(z[1].mid(0, 3), (QStringList{"222222222", "222222222", "222222222"}));
}

TEST_F(KompetnzDatenTest, AFailingStatementRollsBackTheWholeSave)
{
    const int a = pupils[0], b = pupils[1], ohne = pupils.last();
    const auto vorher = zeilen(a);
    // The trigger blocks the second of three pupils, so the first is already written when the
    // failure comes and has to be rolled back, while the third is never reached. The number is put
    // into the text because SQLite allows no bound parameters in a trigger.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TRIGGER nein BEFORE UPDATE ON Kompetenzen WHEN OLD.SchNummer = %1 "
                                         "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")
                              .arg(b)));
    Ergebnis e = geladenSpeichern(db(), "071", {a, b, ohne}, {Noten{1, 1, 1}, Noten{2, 2, 2}, Noten{3, 3, 3}});
    ASSERT_TRUE(e.fehlgeschlagen());
    EXPECT_TRUE(e.grund().startsWith("Datenbankfehler: ")) << e.grund().toStdString();
    EXPECT_TRUE(e.grund().contains("gesperrt"));
    EXPECT_EQ(zeilen(a), vorher);
    EXPECT_TRUE(zeilen(ohne).isEmpty()) << "the later pupils are not written";
    EXPECT_TRUE(dialogs.log.isEmpty()) << "the caller shows the message";

    // A select that fails is no "no row": nothing is inserted.
    ASSERT_TRUE(db().exec("DROP TRIGGER nein"));
    // With the table renamed each select on it fails, which must be reported as an error and not
    // as a pupil without a row.
    ASSERT_TRUE(db().exec("ALTER TABLE Kompetenzen RENAME TO KompetenzenWeg"));
    // The load inside the helper fails first, and that failure is what comes back.
    e = geladenSpeichern(db(), "071", {ohne}, {Noten{3, 3, 3}});
    EXPECT_TRUE(e.fehlgeschlagen());
    QList<std::optional<Noten>> w;
    e = noten(db(), {a}, "071", w);
    EXPECT_TRUE(e.fehlgeschlagen());
    EXPECT_TRUE(e.grund().startsWith("Datenbankfehler: "));
    // The old name must be back before zeilen is asked, since its empty list would otherwise come
    // from the failed query.
    ASSERT_TRUE(db().exec("ALTER TABLE KompetenzenWeg RENAME TO Kompetenzen"));
    EXPECT_TRUE(zeilen(ohne).isEmpty());
}

TEST_F(KompetnzDatenTest, AClassNameWithAnApostropheLoadsAndSaves)
{
    KlassenDbOptions o;
    // An apostrophe would end a quoted SQL text early if the class name were pasted into the
    // statement, so loading by class has to cope with it.
    o.klasse = QStringLiteral("7'a");
    QTemporaryDir anderer;
    // Switches the global connection and class to a second database in its own directory; the
    // pupil numbers are therefore loaded anew instead of taken from the fixture.
    ASSERT_TRUE(useClassDb(anderer.path(), o));
    ASSERT_EQ(globalsModule::Klasse, "7'a");
    QList<int> nummern;
    ASSERT_TRUE(schueler(db(), globalsModule::Jhrg, globalsModule::Klasse, nummern).erledigt());
    ASSERT_EQ(nummern.size(), pupils.size());
    ASSERT_TRUE(geladenSpeichern(db(), "071", nummern, QList<Noten>(nummern.size(), Noten{4, 4, 4})).erledigt());
    QList<std::optional<Noten>> w;
    ASSERT_TRUE(noten(db(), nummern, "071", w).erledigt());
    // Comparing the optional itself also fails for a pupil who got no row.
    for (const auto& n : w)
        EXPECT_EQ(n, (Noten{4, 4, 4}));
}

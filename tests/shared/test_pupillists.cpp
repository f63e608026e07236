/*
 * Checks how pupils get from the Schueler table into a list widget: which rows are chosen, how
 * they are sorted and shortened for display, and how a typed letter finds them. The database tests
 * share a small class database behind the global SekIDB, and the year group comes from the global
 * Jhrg, not from an argument. A fill takes rows from the database, sorts them by a comparison key
 * and writes number, surname and first name into columns 0 to 2; the letter search then works on
 * that filled list. Errors meant for the user are looked up in dialogs.log.
 */
#include "support/Beschriftung.h"
#include "support/Fixtures.h"

#include "shared/PupilLists.h"
#include "shared/globalsModule.h"
#include "ui/ListControls.h"

#include <QFile>
#include <QHeaderView>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace MenueListboxPopup;

namespace {
// Plain char pointers to UTF-8 text, so that the table can be a constant; they go through
// QString::fromUtf8 on insertion.
struct Pupil {
    int nr;
    const char* name;
    const char* vorname;
    const char* jahrgang;
};
// Nine of the eleven rows belong to "2019": "2019(A)" and "2020" are there to be left out. The
// numbers do not follow the sorted order, so a list left in order of number or insertion fails.
const Pupil kPupils[] = {
    {1, "Müller", "Jörg", "2019"},    {2, "Mueller", "Anna", "2019"},    {3, "von der Heide", "Anna", "2019"},
    {4, "Hahn", "Tom", "2019"},       {5, "Bauerfeind", "Anna", "2019"}, {6, "Bauer", "Zoe", "2019"},
    {7, "D'Angelo", "Luca", "2019"},  {8, "von Bülow", "Karl", "2019"},  {9, "Meier", "Eva", "2019"},
    {10, "Zander", "Max", "2019(A)"}, {11, "Abel", "Ida", "2020"},
};
} // namespace

class PupilListTest : public KalvTest {
protected:
    // Makes an empty file, opens it as the class database, creates the one table these tests share
    // and sets the year group and class. Tests that need more rows or tables add them after this.
    void SetUp() override
    {
        KalvTest::SetUp();
        const QString path = tempPath("7b.rbd");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        auto& db = globalsModule::SekIDB;
        ASSERT_EQ(db.openWithKey(path, {}), Database::OpenResult::Ok);
        ASSERT_TRUE(db.exec("CREATE TABLE Schueler(SchNummer Integer, Name VarChar, Vorname VarChar, "
                            "Jahrgang VarChar, Klasse VarChar, Status VarChar)"));
        // Status is not among the inserted columns and stays NULL for these pupils.
        for (const Pupil& p : kPupils)
            ASSERT_TRUE(db.exec(
                "INSERT INTO Schueler(SchNummer, Name, Vorname, Jahrgang, Klasse) VALUES (?,?,?,?,?)",
                {p.nr, QString::fromUtf8(p.name), QString::fromUtf8(p.vorname), QString::fromUtf8(p.jahrgang), "7b"}));
        // ListFuellSch gets no year group as an argument; changing this global is how a test
        // chooses another one.
        globalsModule::Jhrg = "2019";
        globalsModule::Klasse = "7b";
    }

    // Reads the widget back as text, so the tests compare what a user would see, short forms
    // included. A number cell that is not a number would come out as 0.
    static QList<SchuelerZeile> rows(QTreeWidget& list)
    {
        QList<SchuelerZeile> r;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            const auto* it = list.topLevelItem(i);
            r << SchuelerZeile{it->text(0).toInt(), it->text(1), it->text(2)};
        }
        return r;
    }
};

TEST_F(PupilListTest, FillsYearGroupInGermanOrder)
{
    QTreeWidget list;
    list.setColumnCount(3);
    // A leftover row, which a fill must remove before it adds its own.
    new QTreeWidgetItem(&list, QStringList{"99", "Alt", "Zeile"});
    // Starts at -1, which no fill can give, so a count that was not written shows up.
    int count = -1;
    ListFuellSch(&list, count);
    // The particle is shortened and does not count for the place: "v.Bülow" stands under B.
    // Mueller and Müller compare as the same surname, so the first names decide and Anna comes
    // before Jörg.
    const QList<SchuelerZeile> expected{
        {6, "Bauer", "Zoe"},     {5, "Bauerfeind", "Anna"}, {8, "v.Bülow", "Karl"},
        {7, "D'Angelo", "Luca"}, {4, "Hahn", "Tom"},        {3, "v.d.Heide", "Anna"},
        {9, "Meier", "Eva"},     {2, "Mueller", "Anna"},    {1, "Müller", "Jörg"},
    };
    EXPECT_EQ(rows(list), expected);
    EXPECT_EQ(count, 9);
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// The surname column of a pupil list fits every surname of a fill, the last
// row's too, and narrows again when a refill holds only shorter ones.
TEST_F(PupilListTest, SurnameColumnFitsEveryFill)
{
    auto& db = globalsModule::SekIDB;
    ASSERT_TRUE(db.exec("INSERT INTO Schueler(SchNummer, Name, Vorname, Jahrgang, Klasse) "
                        "VALUES (12, 'Zimmermann-Schwarzenberg', 'Ute', '2019', '7b')"));
    // Created without a parent, so no other widget deletes it; the unique_ptr does.
    const std::unique_ptr<QTreeWidget> list(schuelerListe(nullptr));
    list->resize(400, 300);
    int count = 0;
    ListFuellSch(list.get(), count);
    // Makes sure that the long name really is in the last row. Otherwise the width check would not
    // cover a column measured before the final row was added.
    ASSERT_EQ(list->topLevelItem(count - 1)->text(1), "Zimmermann-Schwarzenberg");
    EXPECT_TRUE(spaltenGanz(list.get(), {1}));
    // Kept for the comparison after the refill: a column that can grow but not shrink would pass
    // the check for whole names and fail this one.
    const int breit = list->columnWidth(1);

    ASSERT_TRUE(db.exec("DELETE FROM Schueler WHERE SchNummer = 12"));
    ListFuellSch(list.get(), count);
    EXPECT_EQ(count, 9);
    EXPECT_TRUE(spaltenGanz(list.get(), {1}));
    EXPECT_LT(list->columnWidth(1), breit);
}

TEST_F(PupilListTest, EmptyYearGroupEmptiesTheListAndAReadErrorIsTold)
{
    // No year group, one without pupils, and one with quotes in it. The third must be compared as
    // a whole value; pasted into the SQL text its condition would be true for the whole table, and
    // the list would not be empty.
    for (const QString& jahrgang : {QString(), QString("2018"), QString("2019' OR '1'='1")}) {
        QTreeWidget list;
        new QTreeWidgetItem(&list, QStringList{"99", "Alt", "Zeile"});
        globalsModule::Jhrg = jahrgang;
        int count = -1;
        ListFuellSch(&list, count);
        EXPECT_EQ(list.topLevelItemCount(), 0) << jahrgang.toStdString();
        EXPECT_EQ(count, 0);
    }
    EXPECT_TRUE(dialogs.log.isEmpty());
    // A database error empties the list and says why.
    globalsModule::Jhrg = "2019";
    // With the table gone the query itself fails. The list ends up as empty as for an unknown year
    // group, so the message is what tells the two apart.
    ASSERT_TRUE(globalsModule::SekIDB.exec("DROP TABLE Schueler"));
    QTreeWidget list;
    new QTreeWidgetItem(&list, QStringList{"99", "Alt", "Zeile"});
    int count = -1;
    ListFuellSch(&list, count);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, "Die Schülerliste konnte nicht gelesen werden.");
    EXPECT_TRUE(dialogs.log[0].explanation.startsWith(
        "Datenbankfehler: Die Klassen-Datenbank kann diesen Befehl nicht ausführen."))
        << dialogs.log[0].explanation.toStdString();
}

TEST_F(PupilListTest, StoredNamesByNumberNotTheListsShortForm)
{
    // The list shows "v.d.Heide"; the pupil's files are named after the row.
    EXPECT_EQ(gespeicherteNamen(globalsModule::SekIDB, 3), (SchuelerZeile{3, "von der Heide", "Anna"}));
    EXPECT_EQ(gespeicherteNamen(globalsModule::SekIDB, 8), (SchuelerZeile{8, "von Bülow", "Karl"}));
    // A number without a row gives no value at all, not a row with blank names.
    EXPECT_FALSE(gespeicherteNamen(globalsModule::SekIDB, 99));
}

// A row that cannot be read is no pupil or teacher without a name: lists and
// printouts show that the name could not be read.
TEST_F(PupilListTest, NameThatCannotBeReadIsNoEmptyName)
{
    // Lehrer is not part of the shared set-up and is created here for the teacher's name.
    auto& db = globalsModule::SekIDB;
    ASSERT_TRUE(db.exec("CREATE TABLE Lehrer(LehrerKuerzel VarChar, LehrerAnrede VarChar, LehrerTitel VarChar, "
                        "LehrerName VarChar)"));
    ASSERT_TRUE(db.exec("INSERT INTO Lehrer VALUES ('KES', 'Frau', '', 'Keßler')"));
    EXPECT_EQ(globalsModule::SchuelerName3(9), "Meier, Eva");
    EXPECT_EQ(globalsModule::lehrername("KES"), "Frau Keßler");
    // The query worked and found no row: that gives an empty string, in contrast to the failed
    // queries below.
    EXPECT_EQ(globalsModule::SchuelerName3(99), QString());
    EXPECT_EQ(globalsModule::lehrername("XYZ"), QString());

    // Dropping both tables makes the same lookups fail where they succeeded a moment ago.
    ASSERT_TRUE(db.exec("DROP TABLE Schueler"));
    ASSERT_TRUE(db.exec("DROP TABLE Lehrer"));
    for (const QString& name :
         {globalsModule::SchuelerName(3), globalsModule::Schuelername2(3), globalsModule::SchuelerName3(3),
          globalsModule::SchuelerName4(3), globalsModule::lehrername("KES")})
        EXPECT_EQ(name, globalsModule::kNameNichtLesbar);
    // The marker takes the place of the surname and the first name stays empty. The pupil keeps
    // his row and number, so he does not silently drop out of a printout.
    EXPECT_EQ(schuelerZeilen({3}), (QList<SchuelerZeile>{{3, globalsModule::kNameNichtLesbar, QString()}}));
}

// Needs no database, hence TEST without the fixture. The first comma divides: "Smith, Jr., Bob"
// gives "Smith" and "Jr., Bob", and the blank after the comma belongs to neither part.
TEST(PupilRows, FullFormSplitAtFirstComma)
{
    const struct {
        QString voll;
        QString name, vorname;
    } cases[] = {
        {"v.d.Heide, Anna", "v.d.Heide", "Anna"},
        {"Müller, ", "Müller", ""},
        {"Smith, Jr., Bob", "Smith", "Jr., Bob"},
        {"", "", ""}, // a pupil without a row
    };
    for (const auto& c : cases) {
        // The number is passed through unchanged, also when the text is empty.
        const SchuelerZeile z = zerlegeVollform(5, c.voll);
        EXPECT_EQ(z, (SchuelerZeile{5, c.name, c.vorname})) << c.voll.toStdString();
    }
}

TEST_F(PupilListTest, SortingKeepsNumbersWithKeys)
{
    // SortiereSchueler1 empties the arrays first.
    auto rs = globalsModule::SekIDB.query("SELECT rowid, SchNummer FROM Schueler WHERE Jahrgang = ?", {"2019"});
    ASSERT_TRUE(rs);
    // Old contents in both arrays; a result that still held them would have ten entries instead of
    // nine.
    QStringList keys{"Alt"};
    QList<int> nums{99};
    SortiereSchueler1(*rs, keys, nums);
    EXPECT_EQ(nums, QList<int>({6, 5, 8, 7, 4, 3, 9, 2, 1}));
    // The keys in their comparison form: every umlaut spelled out.
    EXPECT_EQ(keys[2], "Buelow, v., Karl");
    // keys[5] belongs to nums[5], which is pupil 3: the arrays are paired by index and must move
    // together. The particle stands behind the surname, which puts "von der Heide" under H.
    EXPECT_EQ(keys[5], "Heide, v.d., Anna");

    // SortiereSchueler appends to what the caller passes.
    keys = QStringList{"Zöller, Ida"};
    // Already holds the number for the key passed in, so that the pair can be followed through the
    // sort.
    nums = {42};
    // Abel is appended behind Zöller and then the whole array is sorted, which brings 11 before
    // 42. The key that was passed in is converted too, from "Zöller" to "Zoeller".
    SortiereSchueler("SELECT rowid, SchNummer FROM Schueler WHERE Jahrgang = ?", {"2020"}, keys, nums);
    EXPECT_EQ(keys, QStringList({"Abel, Ida", "Zoeller, Ida"}));
    EXPECT_EQ(nums, QList<int>({11, 42}));

    // No row, or an error: the arrays stay exactly as passed (not even converted);
    // only the error says so.
    for (const QString& sql : {QString("SELECT rowid, SchNummer FROM Schueler WHERE Jahrgang = ?"),
                               QString("SELECT rowid, SchNummer FROM Nirgends WHERE x = ?")}) {
        keys = QStringList{"Zöller, Ida", "Ärger, Tom"};
        nums = {1, 2};
        // 1999 has no pupils, so the first query succeeds with nothing and returns true; the
        // second names a table that does not exist and returns false.
        EXPECT_EQ(SortiereSchueler(sql, {"1999"}, keys, nums), !sql.contains("Nirgends"));
        EXPECT_EQ(keys, QStringList({"Zöller, Ida", "Ärger, Tom"}));
        EXPECT_EQ(nums, QList<int>({1, 2}));
    }

    // A third "ä" is spelled out as the first two are.
    keys = QStringList{"Baeaeb, B", "Bäääz, A"};
    // Spelled out, "Baeaeaez" and "Baeaeb" differ first at the sixth letter, where a comes before
    // b. A third "ä" left as it is would sort behind the b and keep the old order.
    nums = {2, 1};
    Sortiere(keys, nums);
    EXPECT_EQ(keys, QStringList({"Baeaeaez, A", "Baeaeb, B"}));
    EXPECT_EQ(nums, QList<int>({1, 2}));
}

TEST_F(PupilListTest, LocateMarksSurnamesAndScrolls)
{
    // Makes ten rows, so that there is a match at the very end of the list to scroll to.
    ASSERT_TRUE(globalsModule::SekIDB.exec("INSERT INTO Schueler(SchNummer, Name, Vorname, Jahrgang, Klasse) "
                                           "VALUES (12, 'Özdemir', 'Ali', '2019', '7b')"));
    QTreeWidget list;
    list.setColumnCount(3);
    list.setUniformRowHeights(true);
    int count = 0;
    ListFuellSch(&list, count);
    const int rowHeight = list.sizeHintForRow(0);
    // Room for exactly three rows: header, three row heights and the frame on both edges. The
    // scroll positions expected below rest on this and on uniform row heights.
    list.resize(300, list.header()->sizeHint().height() + 3 * rowHeight + 2 * list.frameWidth());
    // The list must be shown and laid out before itemAt() and scrolling give usable positions.
    list.show();
    // Puts the current row on a known place, so the loop can see whether a search moves it.
    list.setCurrentItem(list.topLevelItem(1));

    // The row under a point just inside the upper edge of the viewport is the top visible one.
    auto topRow = [&] { return list.indexOfTopLevelItem(list.itemAt(QPoint(5, 1))); };
    auto boldNumbers = [&] {
        QList<int> n;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->font(1).bold())
                n << list.topLevelItem(i)->text(0).toInt();
        return n;
    };
    // Rows: Bauer, Bauerfeind, v.Bülow, D'Angelo, Hahn, v.d.Heide, Meier,
    // Mueller, Müller, Özdemir. A letter finds the rows the list sorts under
    // it: "v.Bülow" under B, "v.d.Heide" under H, "Özdemir" under O.
    // A text that is no search letter (Space, as Enter, picks the focused
    // row) is left to the list: it changes no mark.
    const struct {
        QString zeichen;
        QList<int> bold;
        // The first match ends up as the lowest of the three visible rows where there is room
        // above: row 6 for "m" gives 4, row 3 for "d" gives 1, row 0 for "b" stays at 0.
        int top; // -1: unchanged
        // The expected return value: whether the text was taken as a search letter, not whether it
        // matched. "x" finds nothing and still returns true, clearing the marks.
        bool gesucht = true;
    } cases[] = {
        {"m", {9, 2, 1}, 4},   {"x", {}, -1},          {"M", {9, 2, 1}, 4},     {"v", {}, -1},
        {"d", {7}, 1},         {"b", {6, 5, 8}, 0},    {"h", {4, 3}, 2},        {"o", {12}, 7},
        {"", {12}, -1, false}, {" ", {12}, -1, false}, {"\r", {12}, -1, false}, {"b", {6, 5, 8}, 0},
        {"Ö", {12}, 7},
    };
    for (const auto& c : cases) {
        // Read before the call, since -1 in the table means that the view must stay where the
        // previous case left it.
        const int before = topRow();
        EXPECT_EQ(LocateSchueler(&list, c.zeichen), c.gesucht) << c.zeichen.toStdString();
        EXPECT_EQ(boldNumbers(), c.bold) << c.zeichen.toStdString();
        EXPECT_EQ(topRow(), c.top < 0 ? before : c.top) << c.zeichen.toStdString();
        EXPECT_EQ(list.indexOfTopLevelItem(list.currentItem()), 1); // selection untouched
    }
}

// One sort rule for every letter: an accented letter sorts and is found
// under its base letter, a decomposed umlaut as the composed one, and the
// particle stored as the lists show it ("v.Bülow") as "von Bülow".
TEST_F(PupilListTest, EveryAccentedLetterSortsAndIsFoundUnderItsBaseLetter)
{
    // Near pairs on purpose: Sahin and Şahin, two pupils by the name of Bülow, two by the name of
    // Heide. Their first names decide the order, which works only if the surnames compare as
    // equal.
    const Pupil neu[] = {
        {12, "Şahin", "Elif", "2019"},       {13, "Zimmermann", "Paul", "2019"}, {14, "v.Bülow", "Anna", "2019"},
        {15, "Özdemir", "Ali", "2019"},      {16, "Çelik", "Can", "2019"},       {17, "Sahin", "Ben", "2019"},
        {18, "Mu\u0308ller", "Ida", "2019"}, {19, "v. d. Heide", "Ben", "2019"},
    };
    for (const Pupil& p : neu)
        ASSERT_TRUE(globalsModule::SekIDB.exec(
            "INSERT INTO Schueler(SchNummer, Name, Vorname, Jahrgang, Klasse) VALUES (?,?,?,?,'7b')",
            {p.nr, QString::fromUtf8(p.name), QString::fromUtf8(p.vorname), QString::fromUtf8(p.jahrgang)}));
    QTreeWidget list;
    list.setColumnCount(3);
    int count = 0;
    ListFuellSch(&list, count);
    // Different spellings of the particle show in one short form: "v. d. Heide" becomes
    // "v.d.Heide". The decomposed "Müller" keeps its stored letters on display and stands between
    // Anna and Jörg by its first name Ida.
    const QList<SchuelerZeile> expected{
        {6, "Bauer", "Zoe"},    {5, "Bauerfeind", "Anna"},  {14, "v.Bülow", "Anna"},
        {8, "v.Bülow", "Karl"}, {16, "Çelik", "Can"},       {7, "D'Angelo", "Luca"},
        {4, "Hahn", "Tom"},     {3, "v.d.Heide", "Anna"},   {19, "v.d.Heide", "Ben"},
        {9, "Meier", "Eva"},    {2, "Mueller", "Anna"},     {18, QStringLiteral("Mu\u0308ller"), "Ida"},
        {1, "Müller", "Jörg"},  {15, "Özdemir", "Ali"},     {17, "Sahin", "Ben"},
        {12, "Şahin", "Elif"},  {13, "Zimmermann", "Paul"},
    };
    EXPECT_EQ(rows(list), expected);

    const auto fett = [&] {
        QList<int> n;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->font(1).bold())
                n << list.topLevelItem(i)->text(0).toInt();
        return n;
    };
    // Accent and base letter find the same rows from either side: "s" and "Ş" both mark 17 and 12.
    // "v" finds none, since the particle is not what a name is sorted by.
    const struct {
        QString zeichen;
        QList<int> bold;
    } suche[] = {
        {"s", {17, 12}}, {"Ş", {17, 12}}, {"b", {6, 5, 14, 8}}, {"c", {16}},
        {"Ç", {16}},     {"z", {13}},     {"h", {4, 3, 19}},    {"v", {}},
    };
    for (const auto& s : suche) {
        LocateSchueler(&list, s.zeichen);
        EXPECT_EQ(fett(), s.bold) << s.zeichen.toStdString();
    }
}

// A pupil whose stored number is no whole number cannot be listed: every
// filler names him, with his name from the row or, where the query has none,
// by his rowid.
TEST_F(PupilListTest, APupilWhoseNumberCannotBeReadIsNamed)
{
    auto& db = globalsModule::SekIDB;
    // The column is declared Integer but takes both values as they are: text that is no number,
    // and a number far too large for an int.
    ASSERT_TRUE(db.exec("INSERT INTO Schueler(SchNummer, Name, Vorname, Jahrgang, Klasse) VALUES "
                        "('12abc', 'Keller', 'Tom', '2019', '7b'), (1e300, 'von Stein', 'Ida', '2019', '7b')"));
    // Both pupils stand in one message, with the name in the short form of the lists and the
    // stored value as it reads from the database.
    const QString erwartet = QStringLiteral("Diese Schüler fehlen in der Liste: Ihre gespeicherte Schülernummer ist "
                                            "keine ganze Zahl, die gelesen werden kann.\n\n"
                                            "Keller, Tom: Schülernummer „12abc“\nv.Stein, Ida: Schülernummer „1e+300“");
    const struct {
        const char* fueller;
        std::function<int()> fuellen; // the number of pupils listed
    } faelle[] = {
        {"ListFuellSch",
         [] {
             QTreeWidget list;
             int count = 0;
             ListFuellSch(&list, count);
             return count;
         }},
        {"SortiereSchueler1 without names",
         [] {
             // The query brings no name columns, so the names in the message have to be fetched by
             // rowid. The ORDER BY fixes the order of the two lines.
             auto rs = globalsModule::SekIDB.query(
                 "SELECT rowid, SchNummer FROM Schueler WHERE Jahrgang = ? ORDER BY rowid", {"2019"});
             QStringList keys;
             QList<int> nums;
             SortiereSchueler1(*rs, keys, nums);
             return int(nums.size());
         }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fueller);
        // The log collects across fillers, so it is emptied to count this filler's messages alone.
        dialogs.log.clear();
        // The nine pupils with readable numbers are still listed; a bad row costs no other pupil
        // his place.
        EXPECT_EQ(f.fuellen(), 9);
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log.first().text, erwartet);
    }
}

/*
 * Builds class databases with the KlassenDb generator, through the fixture helpers,
 * KlassenDb::schreibe or the command line tool, and reads them back to check their contents. A
 * typical test writes a file into its temporary folder, opens it through the fixture's db and
 * compares SQL results with fixed values. Tests that need the program's own functions load the
 * file with useClassDb instead and then query SekIDB and the globals. The other checks cover
 * refused options, failed writes and a foreign reader, the sqlcipher shell. As db is one object
 * per test, a test that opens a second file closes the first one before.
 */
#include "support/ClassFixture.h"
#include "support/Fixtures.h"

#include "shared/ClassDatabase.h"
#include "shared/Clock.h"
#include "shared/Database.h"
#include "shared/globalsModule.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
class KlassenDbTest : public KalvTest {
protected:
    // Opens a written file with exactly this key; fails the test otherwise.
    void oeffne(const QString& path, const QByteArray& key = ClassDatabase::key())
    {
        // An ASSERT in a helper leaves only the helper, not the calling test, so the queries after
        // a failed open still run and fail as well.
        ASSERT_EQ(db.openWithKey(path, key), Database::OpenResult::Ok) << db.lastError().toStdString();
    }
    // Gives the first column of the first row. A failed query is recorded as a test failure and
    // gives an empty string; an empty result gives the same string without a failure. NULL cannot
    // be told from '' here either, so tests that care count the NULL rows separately.
    QString text(const QString& sql, const SqlParams& params = {})
    {
        auto rs = db.query(sql, params);
        EXPECT_TRUE(rs) << sql.toStdString() << ": " << db.lastError().toStdString();
        return rs && !rs->isEmpty() ? rs->row(0).value(rs->columns().first()).toString() : QString();
    }
    // An empty or non-numeric text becomes 0. The checks that expect 0 therefore use count(*),
    // which returns a row in any case, and a broken statement still fails inside text().
    int zahl(const QString& sql, const SqlParams& params = {}) { return text(sql, params).toInt(); }
    // Declared column types of a table by lower-case column name.
    QHash<QString, QString> spalten(const QString& table)
    {
        QHash<QString, QString> c;
        auto rs = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        if (rs)
            for (int i = 0; i < rs->size(); ++i)
                c.insert(rs->row(i).text("name").toLower(), rs->row(i).text("type"));
        return c;
    }

    Database db;
};
} // namespace

TEST_F(KlassenDbTest, EncryptedFileNeedsTheKey)
{
    const QString path = makeClassDb(tmp.path());
    ASSERT_FALSE(path.isEmpty());
    // A missing key and a wrong one must give the same result, and neither attempt may spoil db,
    // since the right key is tried next on the same object.
    EXPECT_EQ(db.openWithKey(path, {}), Database::OpenResult::NotADatabase);
    EXPECT_EQ(db.openWithKey(path, "Falsch"), Database::OpenResult::NotADatabase);
    oeffne(path);
    EXPECT_EQ(zahl("SELECT count(*) FROM Schueler"), KlassenDb::schueler().size());
    // The login's way: plain first, then the key.
    Database login;
    EXPECT_EQ(login.open(path, ClassDatabase::key()), Database::OpenResult::Ok);
    EXPECT_TRUE(login.isEncrypted());
}

TEST_F(KlassenDbTest, PlainFileOpensWithoutKey)
{
    KlassenDbOptions o;
    o.plain = true;
    const QString path = makeClassDb(tmp.path(), o);
    // The empty key that was refused for the encrypted file is the right one here, so this result
    // comes from the file and not from the way of opening it.
    oeffne(path, {});
    EXPECT_FALSE(db.isEncrypted());
    EXPECT_EQ(zahl("SELECT count(*) FROM Schueler"), KlassenDb::schueler().size());
}

// Every table and column of the schema reference, with the declared types the
// program relies on (affinity); the older format lacks exactly the four items
// the program adds itself.
TEST_F(KlassenDbTest, SchemaOfNewAndOlderFormat)
{
    struct Spalte {
        const char* table;
        const char* column;
        const char* type; // "" = not checked
        bool nurNeu;      // added by the program: missing in the older format
    };
    // Of the four items that the older format lacks, two are single columns (Ident in Schule and
    // in Jahrgaenge) and two are whole tables, ZBemerkung and KompetenzenFach, so every column of
    // these two carries the flag. A new column of the reference needs a row here, with true only
    // if the program adds it itself.
    const Spalte schema[] = {
        {"Schule", "Schule", "", false},
        {"Schule", "SchulForm", "", false},
        {"Schule", "SchuleKurz", "", false},
        {"Schule", "SchuleLtng1", "", false},
        {"Schule", "SchuleLtngGeschl1", "", false},
        {"Schule", "SchuleLtng2", "", false},
        {"Schule", "SchuleLtngGeschl2", "", false},
        {"Schule", "Ident", "VarChar", true},
        {"Jahrgaenge", "JahrgSchulform", "", false},
        {"Jahrgaenge", "Ident", "VarChar", true},
        {"Klassen", "KlasseID", "", false},
        {"Klassen", "KlasseKurz", "VarChar", false},
        {"Klassen", "KlasseLang", "VarChar", false},
        {"Klassen", "Tutor1", "VarChar", false},
        {"Klassen", "Tutor2", "VarChar", false},
        {"Klassen", "Tutor3", "VarChar", false},
        {"Klassen", "Jahrgang", "VarChar", false},
        {"Schueler", "SchNummer", "Integer", false},
        {"Schueler", "Name", "VarChar", false},
        {"Schueler", "Vorname", "VarChar", false},
        {"Schueler", "Geschl", "VarChar", false},
        {"Schueler", "Klasse", "VarChar", false},
        {"Schueler", "Jahrgang", "VarChar", false},
        {"Schueler", "Status", "VarChar", false},
        {"Schueler", "Gebtag", "Date", false},
        {"Schueler", "email", "VarChar", false},
        {"Schueler", "Gebort", "VarChar", false},
        {"Schueler", "Nation", "VarChar", false},
        {"Schueler", "Telefon", "VarChar", false},
        {"Schueler", "Whl", "VarChar", false},
        {"Schueler", "Prognose", "VarChar", false},
        {"Schueler", "Notiz", "VarChar", false},
        {"Lehrer", "LehrerKuerzel", "VarChar", false},
        {"Lehrer", "LehrerAnrede", "VarChar", false},
        {"Lehrer", "LehrerTitel", "VarChar", false},
        {"Lehrer", "LehrerName", "VarChar", false},
        {"Faecher", "FachNummer", "Integer", false},
        {"Faecher", "FachKuerzel", "VarChar", false},
        {"Faecher", "FachName", "VarChar", false},
        {"Faecher", "FachZusatz", "VarChar", false},
        {"Faecher", "Fachkennung", "VarChar", false},
        {"Kurse", "Jahrgang", "VarChar", false},
        {"Kurse", "stufe", "VarChar", false},
        {"Kurse", "FachKuerzel", "VarChar", false},
        {"Kurse", "LehrerKuerzel", "VarChar", false},
        {"KurseSch", "SchNummer", "Integer", false},
        {"NiveauSch", "SchNummer", "Integer", false},
        {"Fremdsprachen", "SchNummer", "Integer", false},
        {"ZBemerkung", "SchNummer", "Integer", true},
        {"ZBemerkung", "Stufe", "VarChar", true},
        {"ZBemerkung", "BemNeig", "VarChar", true},
        {"ZBemerkung", "BemNoten", "VarChar", true},
        {"ZBemerkung", "BemEntw", "VarChar", true},
        {"Kompetenzen", "SchNummer", "Integer", false},
        {"Kompetenzen", "Stufe", "VarChar", false},
        {"Kompetenzen", "KompArt", "VarChar", false},
        {"Kompetenzen", "Komp1", "VarChar", false},
        {"Kompetenzen", "Komp2", "VarChar", false},
        {"Kompetenzen", "Komp3", "VarChar", false},
        {"Kompetenzen", "Komp4", "VarChar", false},
        {"Kompetenzen", "Zusatz", "VarChar", false},
        {"KompetenzenFach", "SchNummer", "Integer", true},
        {"KompetenzenFach", "Stufe", "VarChar", true},
        {"KompetenzenFach", "Fach", "VarChar", true},
        {"KompetenzenFach", "KompArt", "VarChar", true},
        {"KompetenzenFach", "Komp1", "VarChar", true},
        {"KompetenzenFach", "Komp2", "VarChar", true},
        {"KompetenzenFach", "Komp3", "VarChar", true},
        {"KompetenzenFach", "Komp4", "VarChar", true},
        {"FehlzSch", "SchNummer", "Integer", false},
        {"FehlzSch", "Stufe", "VarChar", false},
        {"FehlzSch", "Tage", "Integer", false},
        {"FehlzSch", "TageU", "Integer", false},
        {"FehlzSch", "Stunden", "Integer", false},
        {"FehlzSch", "StundenU", "Integer", false},
        {"FehlzSch", "Versp", "Integer", false},
    };

    for (bool alt : {false, true}) {
        SCOPED_TRACE(alt ? "alt" : "neu");
        KlassenDbOptions o;
        o.alt = alt;
        oeffne(makeClassDb(tmp.path(), o));
        for (const Spalte& s : schema) {
            const auto cols = spalten(s.table);
            // SQLite ignores case in column names, so both sides are compared in lower case. The
            // declared type is compared as written: "VARCHAR" would fail where "VarChar" is
            // expected.
            const QString col = QString(s.column).toLower();
            // An item the older format must lack has no type to compare, so the case ends here
            // once its absence is checked.
            if (alt && s.nurNeu) {
                EXPECT_FALSE(cols.contains(col)) << s.table << "." << s.column;
                continue;
            }
            ASSERT_TRUE(cols.contains(col)) << s.table << "." << s.column;
            if (*s.type) {
                EXPECT_EQ(cols.value(col), s.type) << s.table << "." << s.column;
            }
        }
        // The column checks would also pass for a table that exists with other columns; only this
        // shows that the older format has no such table at all.
        EXPECT_EQ(db.tableExists("ZBemerkung"), !alt);
        EXPECT_EQ(db.tableExists("KompetenzenFach"), !alt);
        db.close();
    }
}

// The created tables must match the statements the program's start-up uses
// for its probes, so a later upgrade sees no difference.
TEST_F(KlassenDbTest, ProgramTablesAsTheProgramCreatesThem)
{
    oeffne(makeClassDb(tmp.path()));
    // SQLite keeps the text of a CREATE TABLE statement, so this compares the wording and not just
    // the structure. Blanks count too, such as the two before Komp2 in the second statement.
    EXPECT_EQ(text("SELECT sql FROM sqlite_master WHERE name = 'ZBemerkung'"),
              "CREATE TABLE ZBemerkung(SchNummer Integer, Stufe VarChar, BemNeig VarChar, BemNoten VarChar, "
              "BemEntw VarChar)");
    EXPECT_EQ(text("SELECT sql FROM sqlite_master WHERE name = 'KompetenzenFach'"),
              "CREATE TABLE KompetenzenFach(SchNummer Integer, Stufe VarChar, Fach VarChar, KompArt VarChar, "
              "Komp1 VarChar,  Komp2 VarChar, Komp3 VarChar, Komp4 VarChar)");
}

TEST_F(KlassenDbTest, OlderFormatHoldsTheStartUpRepairCases)
{
    KlassenDbOptions o;
    o.alt = true;
    oeffne(makeClassDb(tmp.path(), o));
    // The blank stage code occurs in two spellings, '' and '0', and each is expected exactly once
    // in both tables. A repair that handles just one of them would leave a row behind.
    EXPECT_EQ(zahl("SELECT count(*) FROM Kompetenzen WHERE Stufe = ''"), 1);
    EXPECT_EQ(zahl("SELECT count(*) FROM Kompetenzen WHERE Stufe = '0'"), 1);
    EXPECT_EQ(zahl("SELECT count(*) FROM FehlzSch WHERE Stufe = ''"), 1);
    EXPECT_EQ(zahl("SELECT count(*) FROM FehlzSch WHERE Stufe = '0'"), 1);
    EXPECT_EQ(zahl("SELECT count(*) FROM Kompetenzen WHERE KompArt IS NULL"), 1);
    EXPECT_EQ(zahl("SELECT count(*) FROM Schueler WHERE Gebtag = ''"), 1);
    // Stamping the current code must not make a second row for a pupil.
    EXPECT_EQ(zahl("SELECT count(*) FROM Kompetenzen a JOIN Kompetenzen b ON a.SchNummer = b.SchNummer "
                   "AND a.KompArt = b.KompArt WHERE a.Stufe IN ('', '0') AND b.Stufe = '071'"),
              0);
    // FehlzSch has no KompArt: pupil and stage alone make the key, so the join needs only the
    // number.
    EXPECT_EQ(zahl("SELECT count(*) FROM FehlzSch a JOIN FehlzSch b ON a.SchNummer = b.SchNummer "
                   "WHERE a.Stufe IN ('', '0') AND b.Stufe = '071'"),
              0);
}

TEST_F(KlassenDbTest, PasswordDigestOrFirstLogin)
{
    oeffne(makeClassDb(tmp.path()));
    EXPECT_EQ(text("SELECT Ident FROM Schule"), "");
    // text() returns an empty string for NULL as well, so the line above cannot show that Ident
    // holds a real ''. This count does.
    EXPECT_EQ(zahl("SELECT count(*) FROM Schule WHERE Ident IS NULL"), 0);
    db.close();

    KlassenDbOptions o;
    o.passwort = "Geheim-ß";
    oeffne(makeClassDb(tmp.path(), o));
    // The first check shows that the generator and the program's passwordDigest agree, here with a
    // letter outside ASCII. The second fixes the length, which a change made to both sides at once
    // would otherwise slip past.
    EXPECT_EQ(text("SELECT Ident FROM Schule"), ClassDatabase::passwordDigest("Geheim-ß"));
    EXPECT_EQ(text("SELECT Ident FROM Schule").size(), 24);
}

// What the program's start-up and lists take for granted.
TEST_F(KlassenDbTest, DemoClassMeetsTheProgramsAssumptions)
{
    oeffne(makeClassDb(tmp.path()));
    // The year group read here is the reference for the counts below, so the test does not depend
    // on the year the demo data is made for.
    const QString jhrg = text("SELECT Jahrgang FROM Klassen");
    EXPECT_FALSE(jhrg.isEmpty());
    EXPECT_FALSE(jhrg.contains('/') || jhrg.contains('\'') || jhrg.startsWith("IVK"));
    // The first pupil row is a regular pupil of the class.
    auto first = db.query("SELECT rowid, Klasse, Jahrgang, Status FROM Schueler");
    ASSERT_TRUE(first && !first->isEmpty());
    EXPECT_EQ(first->first().text("Klasse"), "7a");
    EXPECT_EQ(first->first().text("Jahrgang"), jhrg);
    EXPECT_EQ(text("SELECT KlasseKurz FROM Klassen"), "7a");
    // 28 pupils with the plain year group and one with "(A)" appended make the 29 of the demo
    // class. The comparison is exact, so a search for the plain year group does not find the 29th.
    EXPECT_EQ(zahl("SELECT count(*) FROM Schueler WHERE Jahrgang = ?", {jhrg}), 28);
    EXPECT_EQ(zahl("SELECT count(*) FROM Schueler WHERE Jahrgang = ?", {jhrg + "(A)"}), 1);
    // The numbers have a gap at 13 while higher ones such as 17 and 27 exist, so a pupil's number
    // is not a position in a list.
    EXPECT_EQ(zahl("SELECT count(*) FROM Schueler WHERE SchNummer = 13"), 0);
    EXPECT_EQ(zahl("SELECT count(*) FROM Schueler WHERE Status = 'I'"), 1);
    EXPECT_EQ(zahl("SELECT count(*) FROM Schueler WHERE Geschl = 'w'"), 1);
    // Stage codes keep their zero, numbers are numbers.
    EXPECT_EQ(text("SELECT DISTINCT typeof(Stufe) FROM Kompetenzen"), "text");
    EXPECT_EQ(text("SELECT DISTINCT typeof(SchNummer) FROM Schueler"), "integer");
    // The number is given as text on purpose of the comparison: SQLite converts '1' for an Integer
    // column, so the row of pupil 1 is found. The pupil has two rows in this stage, which differ
    // in KompArt.
    EXPECT_EQ(zahl("SELECT count(*) FROM Kompetenzen WHERE SchNummer = '1' AND Stufe = '071'"), 2);
    // These are lower bounds, so the demo data may grow without a change here. Both half-years of
    // the grade need enough rows, since either can be the current one.
    for (const char* st : {"071", "072"}) {
        EXPECT_GE(zahl("SELECT count(*) FROM Kurse WHERE Jahrgang = ? AND stufe = ?", {jhrg, st}), 3) << st;
        EXPECT_GE(zahl("SELECT count(*) FROM ZBemerkung WHERE Stufe = ?", {st}), 8) << st;
        EXPECT_GE(zahl("SELECT count(*) FROM KompetenzenFach WHERE Stufe = ? AND KompArt = 'Fueb'", {st}), 9);
        EXPECT_GE(zahl("SELECT count(*) FROM FehlzSch WHERE Stufe = ?", {st}), 20) << st;
    }
    EXPECT_GE(zahl("SELECT count(*) FROM ZBemerkung WHERE Stufe = '062'"), 1);
    EXPECT_GE(zahl("SELECT count(*) FROM Kompetenzen WHERE Stufe = '062' AND KompArt = 'Fueb'"), 1);
    EXPECT_GE(zahl("SELECT count(*) FROM Kompetenzen WHERE KompArt = 'zen7'"), 1);
    // One remark row exists with all three texts empty. It differs from a pupil without a row, and
    // NULL in any of the columns would not match.
    EXPECT_EQ(zahl("SELECT count(*) FROM ZBemerkung WHERE BemNeig = '' AND BemNoten = '' AND BemEntw = ''"), 1);
    EXPECT_EQ(zahl("SELECT count(*) FROM FehlzSch WHERE Tage = 0 AND Tageu = 0 AND Stunden = 0 AND StundenU = 0 "
                   "AND Stufe = '071'"),
              1);
    EXPECT_GE(zahl("SELECT count(*) FROM FehlzSch WHERE Versp > 0"), 1);
    // TageU and StundenU are parts of Tage and Stunden: 3 days with a TageU of 4 would be counted
    // here and fail.
    EXPECT_EQ(zahl("SELECT count(*) FROM FehlzSch WHERE Tageu > Tage OR StundenU > Stunden"), 0);
    // One row per key, as every reader takes the first.
    EXPECT_EQ(zahl("SELECT count(*) FROM (SELECT 1 FROM ZBemerkung GROUP BY SchNummer, Stufe HAVING count(*) > 1)"), 0);
    EXPECT_EQ(zahl("SELECT count(*) FROM (SELECT 1 FROM Kompetenzen GROUP BY SchNummer, Stufe, KompArt "
                   "HAVING count(*) > 1)"),
              0);
    EXPECT_EQ(zahl("SELECT count(*) FROM (SELECT 1 FROM FehlzSch GROUP BY SchNummer, Stufe HAVING count(*) > 1)"), 0);
    // Every teacher code used is known; the class teacher carries a title.
    EXPECT_EQ(zahl("SELECT count(*) FROM (SELECT LehrerKuerzel AS k FROM Kurse UNION SELECT Tutor1 FROM Klassen "
                   "UNION SELECT Tutor2 FROM Klassen WHERE Tutor2 <> '') WHERE k NOT IN "
                   "(SELECT LehrerKuerzel FROM Lehrer)"),
              0);
    // The trailing blank belongs to the stored title, so the comparison fails if the generator
    // trims it.
    EXPECT_EQ(text("SELECT LehrerTitel FROM Lehrer WHERE LehrerKuerzel = "
                   "(SELECT Tutor1 FROM Klassen WHERE KlasseKurz = '7a')"),
              "Dr. ");
    EXPECT_EQ(zahl("SELECT count(*) FROM Kurse WHERE FachKuerzel NOT IN (SELECT FachKuerzel FROM Faecher)"), 0);
    // group_concat joins the codes in the order in which SQLite reads the rows, so this checks the
    // order of the three subjects as well as their set.
    EXPECT_EQ(text("SELECT group_concat(FachKuerzel) FROM Faecher WHERE Fachkennung = '1'"), "Eng,Fra,Spa");
}

TEST_F(KlassenDbTest, CompetenceStringsAreValid)
{
    oeffne(makeClassDb(tmp.path()));
    // Exactly nine digits from 0 to 5. "234512340" passes, "12345" is too short, and "123456789"
    // fails at the 6.
    const QRegularExpression gueltig("^[0-5]{9}$");
    for (const char* table : {"Kompetenzen", "KompetenzenFach"}) {
        auto rs = db.query(QStringLiteral("SELECT Komp1, Komp2, Komp3, Komp4 FROM %1").arg(table));
        ASSERT_TRUE(rs && !rs->isEmpty());
        for (int i = 0; i < rs->size(); ++i)
            for (const char* c : {"Komp1", "Komp2", "Komp3", "Komp4"})
                EXPECT_TRUE(gueltig.match(rs->row(i).text(c)).hasMatch()) << table << " " << c;
    }
    // The rating (character 9 of Komp1..Komp3) of a "Fueb" row is 1..5; the
    // per-subject window writes '0' there.
    EXPECT_EQ(zahl("SELECT count(*) FROM Kompetenzen WHERE substr(Komp1, 9, 1) = '0'"), 0);
    EXPECT_EQ(zahl("SELECT count(*) FROM KompetenzenFach WHERE substr(Komp1, 9, 1) <> '0'"), 0);
}

// Names with quotes, umlauts, particles and blanks arrive unchanged and work
// with the program's name functions.
TEST_F(KlassenDbTest, NamesAndTextsRoundTrip)
{
    // Loads the file as the program's current class: the globals compared below and SekIDB depend
    // on it, so the test stops if it fails.
    ASSERT_TRUE(useClassDb(tmp.path()));
    using namespace globalsModule;
    EXPECT_EQ(Klasse, "7a");
    EXPECT_EQ(KlStufe, 7);
    EXPECT_EQ(stufe, "071");
    // For grade 7 the entries 1 to 4 are both half-years of the grade before and of the grade
    // itself, each code being the grade with a leading zero and the half-year.
    EXPECT_EQ(Kls.mid(1, 4), QStringList({"061", "062", "071", "072"}));

    // Number, name parts and the form expected for sorting. Particles move behind the surname and
    // are shortened: "von der Heide" becomes "Heide, v.d.,". "Vonderau" begins with the same
    // letters but has no particle and must stay whole.
    struct Fall {
        int nr;
        QString name, vorname, sortierung;
    } faelle[] = {
        {4, "D'Angelo", "Marco", "D'Angelo, Marco"},
        {6, "Fischer", "Anna Lena", "Fischer, Anna Lena"},
        {7, "Groß", "Paul", "Groß, Paul"},
        {8, "von der Heide", "Anna-Lena", "Heide, v.d., Anna-Lena"},
        {11, "Krämer", "Jörg", "Krämer, Jörg"},
        {17, "Özdemir", "Zeynep", "Özdemir, Zeynep"},
        {24, "von Bülow", "Charlotte", "Bülow, v., Charlotte"},
        {25, "Vonderau", "Max", "Vonderau, Max"},
        {27, "Weiß", "Jan", "Weiß, Jan"},
    };
    for (const Fall& f : faelle) {
        // The names are bound as parameters, so the apostrophe in "D'Angelo" needs no escaping.
        // Exactly one hit shows that the name was stored character for character.
        auto rs = SekIDB.query("SELECT SchNummer FROM Schueler WHERE Name = ? AND Vorname = ?", {f.name, f.vorname});
        ASSERT_TRUE(rs && rs->size() == 1) << f.name.toStdString();
        EXPECT_EQ(rs->first().integer("SchNummer"), f.nr);
        EXPECT_EQ(SchuelerName4(f.nr), f.sortierung);
    }
    EXPECT_EQ(lehrername("KES"), "Frau Dr. Keßler");
    EXPECT_EQ(Fachname("Fra"), "Französisch");

    auto rs = SekIDB.query("SELECT BemEntw, BemNeig FROM ZBemerkung WHERE SchNummer = 1 AND Stufe = '071'");
    ASSERT_TRUE(rs && rs->size() == 1);
    EXPECT_TRUE(rs->first().text("BemEntw").startsWith("Jonas arbeitet im Unterricht aufmerksam mit und äußert"));
    // Two line breaks, so the remark has three lines; a generator or reader that joined lines
    // would lose them.
    EXPECT_EQ(rs->first().text("BemEntw").count('\n'), 2);
    EXPECT_EQ(rs->first().text("BemNeig"),
              "Teilnahme an der AG „Schülerzeitung“.\nNeigungskurs: Französisch für Anfänger.");
    // Only a row whose text equals the bound value is found, so apostrophes and ampersand must be
    // stored as they are, without any escaping.
    EXPECT_EQ(SekIDB.query("SELECT 1 FROM ZBemerkung WHERE BemNeig = ?", {"Neigungskurs 'Theater & Bühne'."})->size() >
                  0,
              true);
}

TEST_F(KlassenDbTest, OtherClassGradeAndYearGroup)
{
    KlassenDbOptions o;
    o.klasse = "9c";
    o.jahrgangsstufe = 9;
    o.jahrgang = "2018";
    // The last argument selects the half-year: with 2 the current stage of grade 9 becomes "092".
    ASSERT_TRUE(useClassDb(tmp.path(), o, 2));
    using namespace globalsModule;
    EXPECT_EQ(Jhrg, "2018");
    EXPECT_EQ(stufe, "092");
    auto rs = SekIDB.query("SELECT DISTINCT Stufe FROM Kompetenzen ORDER BY Stufe");
    ASSERT_TRUE(rs);
    QStringList st;
    for (int i = 0; i < rs->size(); ++i)
        st << rs->row(i).text("Stufe");
    // The competence rows follow the chosen grade: the second half of grade 8 and both halves of
    // grade 9. ORDER BY makes the list comparable.
    EXPECT_EQ(st, QStringList({"082", "091", "092"}));
    // Rows count from 0, so this is the second class. The neighbouring classes must take their
    // grade from the options too.
    EXPECT_EQ(SekIDB.query("SELECT KlasseKurz FROM Klassen")->row(1).text("KlasseKurz"), "9b");
}

TEST_F(KlassenDbTest, DerivedYearGroupIsTheYearOfGradeFive)
{
    // The school year changes on 1 August, and the year group is its starting year less the grades
    // since grade 5. 12 December 2026 with grade 7 gives 2026 - 2 = 2024. 31 July 2027 still
    // belongs to the year begun in 2026, but a day later the result is 2027 - 2 = 2025. Grade 10
    // in September 2026 gives 2026 - 5 = 2021.
    struct Fall {
        QDate heute;
        int stufe;
        QString jahrgang;
    } faelle[] = {
        {{2026, 12, 12}, 7, "2024"},
        {{2027, 7, 31}, 7, "2024"},
        {{2027, 8, 1}, 7, "2025"},
        {{2026, 9, 1}, 10, "2021"},
    };
    for (const Fall& f : faelle) {
        // The date must be set before jahrgang() is called, since the year is derived from the
        // program's clock when the options name no year group.
        Clock::set(QDateTime(f.heute, QTime(12, 0)));
        KlassenDbOptions o;
        o.jahrgangsstufe = f.stufe;
        EXPECT_EQ(KlassenDb::jahrgang(o), f.jahrgang) << f.heute.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(KlassenDbTest, RejectsBadOptionsAndKeepsTheOldFile)
{
    const QString path = makeClassDb(tmp.path());
    // The bytes are read before the refused calls, and the lambda closes the file again on return,
    // so no open handle gets in the way of a write.
    const QByteArray vorher = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Starts from the default options and applies one change, so a refusal can only come from what
    // the case alters.
    auto mit = [](auto aendere) {
        KlassenDbOptions o;
        aendere(o);
        return o;
    };
    // The expected text is a fragment that tells which option was refused. In the last case each
    // option is valid alone, but the older format has no Ident column in Schule, where the
    // password digest is kept.
    struct Fall {
        KlassenDbOptions o;
        QString meldung;
    } faelle[] = {
        {mit([](auto& o) { o.jahrgang = "2020/21"; }), "Jahrgang"},
        {mit([](auto& o) { o.jahrgang = "20'20"; }), "Jahrgang"},
        {mit([](auto& o) { o.jahrgangsstufe = 11; }), "Klassenstufe"},
        {mit([](auto& o) { o.klasse = ""; }), "Klasse"},
        {mit([](auto& o) { o.alt = true, o.passwort = "x"; }), "Klassenkennwort"},
    };
    for (const Fall& f : faelle) {
        const Ergebnis r = KlassenDb::schreibe(path, f.o);
        EXPECT_TRUE(r.fehlgeschlagen());
        EXPECT_TRUE(r.grund().contains(f.meldung)) << r.grund().toStdString();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Equal bytes show that checking the options comes before any change to the target: none of
    // the five refusals touched the existing database.
    EXPECT_EQ(f.readAll(), vorher);

    // The default options are valid, so this error comes from the path alone. The missing folder
    // is reported and not created.
    const Ergebnis r = KlassenDb::schreibe(tmp.path() + "/fehlt/x.rbd", {});
    EXPECT_TRUE(r.grund().contains("kann nicht angelegt werden")) << r.grund().toStdString();
}

// A target that cannot be replaced (here a folder with content) loses nothing:
// the folder stays, and the new database is kept and named.
TEST_F(KlassenDbTest, FailedReplaceKeepsBothAndNamesTheNewFile)
{
    const QString ziel = tempPath("7a.rbd");
    // The subfolder keeps the target from being empty, so it cannot be swapped for a file by a
    // simple remove or rename.
    ASSERT_TRUE(QDir().mkpath(ziel + "/inhalt"));
    const Ergebnis r = KlassenDb::schreibe(ziel, {});
    ASSERT_TRUE(r.fehlgeschlagen());
    EXPECT_TRUE(r.grund().contains("kann nicht ersetzt werden")) << r.grund().toStdString();
    EXPECT_TRUE(r.grund().contains(ziel + ".neu")) << r.grund().toStdString();
    EXPECT_TRUE(QFileInfo(ziel + "/inhalt").isDir());
    // The new database is written beside the target under ".neu" before the replacement is tried.
    // It must be complete at that point, as it is all the user has left of the run.
    EXPECT_TRUE(KlassenDb::pruefe(ziel + ".neu").erledigt());
}

// The command line tool: German errors with exit code 1, options reach the file.
TEST_F(KlassenDbTest, CommandLine)
{
    // Runs the tool and waits up to 30 seconds. A crash gives -1, so it cannot pass for the exit
    // code 1 of a reported error. Each call that passes err overwrites the text of the run before.
    auto lauf = [](const QStringList& args, QString* err = nullptr) {
        QProcess p;
        p.start(KLASSENDB_EXE, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QString err;
    EXPECT_EQ(lauf({}, &err), 1);
    EXPECT_TRUE(err.contains("Es fehlt die Datei")) << err.toStdString();
    EXPECT_EQ(lauf({"--out", tempPath("x.rbd"), "--gibtsnicht"}, &err), 1);
    EXPECT_TRUE(err.contains("Unbekannte Option")) << err.toStdString();
    // "IVK" contains no grade number, so the tool asks for --stufe. "8b" further down needs no
    // such option, as its grade follows from the name.
    EXPECT_EQ(lauf({"--out", tempPath("x.rbd"), "--klasse", "IVK"}, &err), 1);
    EXPECT_TRUE(err.contains("--stufe")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(tempPath("x.rbd")));

    EXPECT_EQ(
        lauf({"--out", tempPath("8b.rbd"), "--klasse", "8b", "--jahrgang", "2019", "--plain", "--passwort", "abc"},
             &err),
        0)
        << err.toStdString();
    // --plain concerns the encryption of the file and --passwort the digest inside it, so the file
    // opens with an empty key and still carries a password.
    oeffne(tempPath("8b.rbd"), {});
    EXPECT_EQ(text("SELECT Ident FROM Schule"), ClassDatabase::passwordDigest("abc"));
    EXPECT_EQ(text("SELECT Jahrgang || '|' || Klasse FROM Schueler"), "2019|8b");
    EXPECT_EQ(zahl("SELECT count(*) FROM Kurse WHERE stufe IN ('081', '082')"), 8);
    db.close();

    // A year group for the benchmarks: the demo's pupils and more, each more
    // with four half-years of remarks, competences and absences, and nothing
    // a start-up repair would change.
    EXPECT_EQ(lauf({"--out", tempPath("jg.rbd"), "--schuelerzahl", "40", "--jahrgang", "2019"}, &err), 0)
        << err.toStdString();
    oeffne(tempPath("jg.rbd"));
    EXPECT_EQ(zahl("SELECT count(*) FROM Schueler"), 40);
    // The added pupils have numbers from 100 on, which keeps them apart from the demo's own in
    // these queries.
    EXPECT_EQ(zahl("SELECT count(DISTINCT Stufe) FROM ZBemerkung WHERE SchNummer >= 100"), 4);
    EXPECT_EQ(zahl("SELECT count(*) FROM ZBemerkung WHERE SchNummer = 100"), 4);
    // Four half-years with 13 rows each make 52 for one pupil.
    EXPECT_EQ(zahl("SELECT count(*) FROM KompetenzenFach WHERE SchNummer = 100"), 4 * 13);
    EXPECT_EQ(zahl("SELECT count(*) FROM FehlzSch WHERE SchNummer = 100"), 4);
    EXPECT_EQ(zahl("SELECT count(*) FROM Kompetenzen WHERE SchNummer >= 100 AND (Stufe = '' OR KompArt = '')"), 0);
    db.close();
    EXPECT_EQ(lauf({"--out", tempPath("x.rbd"), "--schuelerzahl", "viele"}, &err), 1);
    EXPECT_TRUE(err.contains("keine Zahl")) << err.toStdString();

    EXPECT_EQ(lauf({"--out", tempPath("alt.rbd"), "--alt"}, &err), 0) << err.toStdString();
    oeffne(tempPath("alt.rbd"));
    EXPECT_FALSE(db.tableExists("ZBemerkung"));
    db.close();

    // Checking only: a class database the program opens, else exit code 1.
    EXPECT_EQ(lauf({"--pruefen", "--out", tempPath("alt.rbd")}, &err), 0) << err.toStdString();
    // SQLite takes a file of zero bytes for a new, empty database, so opening it proves nothing
    // and the check has to refuse it itself. The size is compared afterwards because a check must
    // not write tables into the file.
    QFile leer(tempPath("leer.rbd"));
    ASSERT_TRUE(leer.open(QIODevice::WriteOnly));
    leer.close();
    EXPECT_EQ(lauf({"--pruefen", "--out", tempPath("leer.rbd")}, &err), 1);
    EXPECT_TRUE(err.contains("keine Klassendatenbank")) << err.toStdString();
    EXPECT_EQ(QFileInfo(tempPath("leer.rbd")).size(), 0);
}

// The sqlcipher command line shell reads the encrypted file with the key only.
TEST_F(KlassenDbTest, SqlcipherShellNeedsTheKey)
{
    const QString shell = QStandardPaths::findExecutable("sqlcipher");
    if (shell.isEmpty())
        GTEST_SKIP() << "sqlcipher is not installed";
    const QString path = makeClassDb(tmp.path());
    auto lauf = [&](const QByteArray& eingabe, QString* out) {
        QProcess p;
        p.start(shell, {path});
        p.write(eingabe);
        // The shell reads statements until its input ends. Without closing the channel it would
        // wait for more, and the test would run into the time limit.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
        *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        return p.exitCode();
    };
    QString out;
    // Without the key just the output counts, not the exit code: the number of pupils must not
    // appear.
    lauf("SELECT count(*) FROM Schueler;\n", &out);
    EXPECT_NE(out, "29");
    // The key has to be set before the first statement that reads the file, as SQLCipher needs it
    // for the first page already.
    EXPECT_EQ(lauf("PRAGMA key='" + ClassDatabase::key() + "';\nSELECT count(*) FROM Schueler;\n", &out), 0);
    EXPECT_EQ(out, "29");
    // Pupil 27 has a name with a letter outside ASCII, so this also shows that a foreign reader
    // gets proper UTF-8.
    lauf("PRAGMA key='" + ClassDatabase::key() + "';\nSELECT Name FROM Schueler WHERE SchNummer = 27;\n", &out);
    EXPECT_EQ(out, "Weiß");
}

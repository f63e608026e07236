/*
 * Checks the shared helpers: splitting text, stage codes, forms of pupils' names and file names,
 * German sorting, text encodings, the SQLite wrapper, page setups and number parsing. Most tests
 * run a table of inputs against expected values. The stage tests work on the globals KlStufe and
 * Kls and therefore reset them before each grade. The database tests first create an empty file,
 * because opening never creates one, then write through one connection and look at the result
 * through the same one, a second one or after reopening. What the user would be told is read from
 * the fixture's recorded dialogs.
 */
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/Fixtures.h"
#include "support/Namensfaelle.h"

#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/GermanSort.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <limits>
#include <optional>
#include <sqlite3.h>

using namespace globalsModule;

// Fields are trimmed, and one empty field at the end is dropped while empty fields before it stay.
// "a;; " splits into "a", "" and a blank that trims to nothing; only that last one goes, leaving
// {"a", ""}. Empty text gives no fields at all, not one empty field.
TEST(Zerlege, FieldsAndTrailingEmptyField)
{
    struct Case {
        QString text;
        QStringList fields;
    } cases[] = {
        {"Deutsch;D;Zusatz", {"Deutsch", "D", "Zusatz"}},
        {" a ; b ;", {"a", "b"}},
        {"a;;c", {"a", "", "c"}},
        {"a;; ", {"a", ""}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zerlege(c.text, ";"), c.fields) << c.text.toStdString();
}

// The separator counts as a whole and in either case: "XY" and "xy" both split the text, and
// neither leaves a letter behind.
TEST(Zerlege, LongSeparatorIgnoresCase)
{
    EXPECT_EQ(zerlege("aXYbxyc", "xy"), QStringList({"a", "b", "c"}));
}

// A code is the grade in two digits followed by the half-year, 1 or 2. From KlStufe, Jahresfolge()
// fills the middle four of the six entries of Kls with the year before and the grade itself: 7
// gives 061, 062, 071, 072. Grade 5 has no earlier year here and shares the span of grade 6.
TEST(StageCodes, SpanAndDisplayForm)
{
    struct Case {
        int grade;
        QStringList span;
    } cases[] = {
        {5, {"051", "052", "061", "062"}}, {6, {"051", "052", "061", "062"}}, {7, {"061", "062", "071", "072"}},
        {8, {"071", "072", "081", "082"}}, {9, {"081", "082", "091", "092"}}, {10, {"091", "092", "101", "102"}},
    };
    for (const auto& c : cases) {
        // Kls and KlStufe are global; without the reset a span left by the grade before could pass
        // for this one's result.
        reset();
        KlStufe = c.grade;
        Jahresfolge();
        EXPECT_EQ(Kls.mid(1, 4), c.span) << c.grade;
        EXPECT_TRUE(Kls[0].isEmpty());
        EXPECT_TRUE(Kls[5].isEmpty());
    }
    // The grades just beyond both ends of 5 to 10 leave six empty entries rather than an empty
    // list, so indices 0 to 5 stay valid.
    for (int outside : {4, 11}) {
        reset();
        KlStufe = outside;
        Jahresfolge();
        EXPECT_EQ(Kls, QStringList(6));
    }
    EXPECT_EQ(StufeHj("071"), "7/1");
    EXPECT_EQ(StufeHj("102"), "10/2");
    EXPECT_EQ(StufeHj("101"), "10/1");
    EXPECT_EQ(StufeHj("051"), "5/1");
}

// The second half-year goes back to the first of the same grade, 072 to 071; the first goes back
// to the second of the grade below, 071 to 062. 051 still gives 042, although Jahresfolge() builds
// no span for grade 4. Anything but three digits gives an empty code.
TEST(StageCodes, PreviousStageCode)
{
    const struct {
        const char* stufe;
        const char* vorher;
    } faelle[] = {{"051", "042"}, {"052", "051"}, {"061", "052"}, {"062", "061"}, {"071", "062"},
                  {"072", "071"}, {"091", "082"}, {"101", "092"}, {"102", "101"}, {"", ""},
                  {"7", ""},      {"07a", ""},    {"0712", ""}};
    for (const auto& f : faelle)
        EXPECT_EQ(globalsModule::vorigeStufe(QLatin1String(f.stufe)), QLatin1String(f.vorher)) << f.stufe;
}

// The particle is shortened for display and, for sorting, moved behind the name, so "von Bülow" is
// filed under B. It counts only as a word of its own: "Vonderau" stays whole, "vom" is not
// shortened, and a lone "v." stays in front because no name would remain. The short form always
// puts a dot after the initial, so an empty first name gives "Müller, .".
TEST(PupilNames, DisplayForms)
{
    struct Case {
        QString n, v, kurz, voll, sort;
    } cases[] = {
        {"Von der Heide", "Anna", "v.d.Heide, A.", "v.d.Heide, Anna", "Heide, v.d., Anna"},
        {"VON DER HEIDE", "Anna", "v.d.HEIDE, A.", "v.d.HEIDE, Anna", "HEIDE, v.d., Anna"},
        {"von Bülow", "Karl", "v.Bülow, K.", "v.Bülow, Karl", "Bülow, v., Karl"},
        {"Vonderau", "Eva", "Vonderau, E.", "Vonderau, Eva", "Vonderau, Eva"},
        {"vom Stein", "Tim", "vom Stein, T.", "vom Stein, Tim", "vom Stein, Tim"},
        {"Müller", "", "Müller, .", "Müller, ", "Müller, "},
        // The particle stored as the lists show it.
        {"v.Bülow", "Karl", "v.Bülow, K.", "v.Bülow, Karl", "Bülow, v., Karl"},
        {"v. Bülow", "Karl", "v.Bülow, K.", "v.Bülow, Karl", "Bülow, v., Karl"},
        {"V.d.Heide", "Anna", "v.d.Heide, A.", "v.d.Heide, Anna", "Heide, v.d., Anna"},
        {"v. d. Heide", "Anna", "v.d.Heide, A.", "v.d.Heide, Anna", "Heide, v.d., Anna"},
        {"v.", "Karl", "v., K.", "v., Karl", "v., Karl"},
    };
    for (const auto& c : cases) {
        const auto f = namensFormen(c.n, c.v, "7b");
        EXPECT_EQ(f.kurz, c.kurz);
        EXPECT_EQ(f.voll, c.voll);
        EXPECT_EQ(f.sortierung, c.sort);
    }
    EXPECT_EQ(namensFormen("von Bülow", "Karl", "7b").mitKlasse, "v.Bülow, Karl (7b)");
    // File names take the name as stored, not its display form: the particle is written out,
    // blanks and dots are dropped, hyphen and apostrophe stay. "J. R." becomes "JR".
    EXPECT_EQ(NameFuerSchDat("von der Heide", "Anna-Lena"), "vonderHeideAnna-Lena.txt");
    EXPECT_EQ(NameFuerSchDat("Smith", "J. R."), "SmithJR.txt");
    EXPECT_EQ(NameFuerSchDat("D'Angelo", "Luca"), "D'AngeloLuca.txt");
}

// Two dots are refused only when they are the entire name; "..txt" is an ordinary file in the
// folder. Slash and backslash are refused wherever they stand, and so is a null character, which
// would end the name early for system calls that take C strings.
TEST(PupilFiles, OneRuleKeepsEveryPupilFileInsideItsFolder)
{
    const struct {
        QString name;
        bool imOrdner;
    } faelle[] = {
        {"Vers vonBülowCharlotte.txt", true},
        {"..txt", true},
        {"...jpg", true},
        {"Vers ///geheim/xEva.txt", false},
        {"../x.txt", false},
        {"a\\b.txt", false},
        {".", false},
        {"..", false},
        {"", false},
        {QStringLiteral("a") + QChar(0) + QStringLiteral(".txt"), false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(DateinameImOrdner(f.name), f.imOrdner) << f.name.toStdString();

    // The stored format stays as the peers' programs write it; a path is refused.
    for (const NamensFall& f : namensFaelle()) {
        // A refused name yields an empty string, so a caller has to test for that before it builds
        // a path.
        EXPECT_EQ(SchuelerDateiname("Vers ", f.name, f.vorname), f.abgelehnt() ? "" : "Vers " + f.datei)
            << f.name.toStdString();
        // For refused names the raw format is not compared, since NameFuerSchDat itself does not
        // signal a refusal.
        if (!f.abgelehnt()) {
            EXPECT_EQ(NameFuerSchDat(f.name, f.vorname), f.datei);
        }
    }
    EXPECT_EQ(DateinameAbgelehnt("../../../geheim/x", "Eva"),
              "Aus dem Namen „../../../geheim/x, Eva“ entsteht kein zulässiger Dateiname: Zeichen wie „/“ und „\\“ "
              "würden aus dem Ordner der Dateien hinausführen. Für diesen Schüler wird keine Datei gelesen oder "
              "geschrieben; bitte berichtigen Sie den Namen in den Schülerdaten.");
    // No names, no message: an empty list gives empty text instead of a heading without entries.
    EXPECT_EQ(DateinamenAbgelehnt({}), "");
    EXPECT_TRUE(DateinamenAbgelehnt({"x, Eva", "y, Udo"}).endsWith("übergangen:\n\nx, Eva\ny, Udo"));
}

// The numbers travel with their keys, and the list is laid out so that the right order is exactly
// the reverse. "Bäää" compares as "Baeaeae" and so comes just before "Baeaeaf"; "Bauer, Zoe"
// precedes "Bauerfeind, Anna" because the comma sorts before letters; "Mueller, Anna" and "Müller,
// Jörg" differ only in the first name.
TEST(GermanSort, KeysAndOrder)
{
    // Every umlaut of a key counts, the third "ä" of "Bäää" too.
    QStringList keys{"Müller, Jörg",     "Mueller, Anna", "Heide, v.d., Anna", "Hahn, Tom",
                     "Bauerfeind, Anna", "Bauer, Zoe",    "Baeaeaf, Zoe",      "Bäää, Anna"};
    QList<int> nums{1, 2, 3, 4, 5, 6, 7, 8};
    GermanSort::sortiere(keys, nums);
    EXPECT_EQ(nums, QList<int>({8, 7, 6, 5, 4, 3, 2, 1}));
    // Equal keys compare equal both ways (strict weak ordering).
    EXPECT_FALSE(GermanSort::less("mueller", "MUELLER"));
    EXPECT_FALSE(GermanSort::less("MUELLER", "mueller"));

    // Every umlaut and every ß spelled out; every other accented Latin letter
    // counts as its base letter, composed or decomposed; a decomposed umlaut
    // is an umlaut. Other scripts stay.
    const struct {
        QString key, form;
    } formen[] = {
        {"Bäää, Weiß, Straße, ÖÜ", "Baeaeae, Weiss, Strasse, OeUe"},
        {"Bülbül, Gül", "Buelbuel, Guel"},
        {"ÄÄ", "AeAe"},
        {"Şahin, Elif", "Sahin, Elif"},
        {"Çelik, Zoë", "Celik, Zoe"},
        {"Łukasz Øresund Đorđe", "Lukasz Oresund Dorde"},
        {"Dvor\u030Cák, Ne\u0301ma", "Dvorak, Nema"},
        {"Mu\u0308ller, Jo\u0308rg, Bu\u0308lbu\u0308l", "Mueller, Joerg, Buelbuel"},
        {"Ωμέγα, Йосиф", "Ωμέγα, Йосиф"},
    };
    for (const auto& f : formen)
        EXPECT_EQ(GermanSort::vergleichsform(f.key), f.form) << f.key.toStdString();
    // The first argument is already in comparison form, while the searched letter is folded inside
    // the call: "S" finds "Şahin", and "Ş" finds "Sahin".
    EXPECT_TRUE(GermanSort::beginntMit(GermanSort::vergleichsform("Şahin, Elif"), "S"));
    EXPECT_TRUE(GermanSort::beginntMit(GermanSort::vergleichsform("Sahin, Ben"), "Ş"));
}

// The Windows encoding is code page 1252 rather than strict Latin-1, since the euro sign is the
// byte 0x80 there.
TEST(TextCodecTest, ThreeEncodings)
{
    const QString s = QString::fromUtf8("üß€");
    EXPECT_EQ(TextCodec::encode(s, TextEncoding::WindowsLatin1), QByteArray("\xFC\xDF\x80"));
    EXPECT_EQ(TextCodec::decode(QByteArray("\x9F"), TextEncoding::MacRoman), QString::fromUtf8("ü"));
    EXPECT_EQ(TextCodec::decode(TextCodec::encode(s, TextEncoding::MacRoman), TextEncoding::MacRoman), s);
    EXPECT_EQ(TextCodec::fromCode("win"), TextEncoding::WindowsLatin1);
    EXPECT_EQ(TextCodec::fromCode("Mac"), TextEncoding::MacRoman);
    // An empty code, as when no encoding was stored, means UTF-8.
    EXPECT_EQ(TextCodec::fromCode(""), TextEncoding::Utf8);
    // A carriage return followed by a line feed is one break; counted as two, it would put an
    // empty line between "a" and "b".
    EXPECT_EQ(TextCodec::splitLines("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
}

class DatabaseTest : public KalvTest {};

TEST_F(DatabaseTest, BoundValuesKeepQuotesAndTransactionsRollBack)
{
    const QString path = tempPath("t.rbd");
    {
        // The block ends this connection before the file is created under the same path.
        Database db;
        // A missing file is never created.
        EXPECT_EQ(db.open(path, ClassDatabase::key()), Database::OpenResult::Missing);
        EXPECT_FALSE(QFile::exists(path));
    }
    // SQLite takes a file of zero bytes as an empty database, so creating it by hand is enough for
    // the open below.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Database db;
    // Given for a file that is still empty, the key applies from the first page written; the
    // attempt without a key at the end relies on this.
    ASSERT_EQ(db.openWithKey(path, ClassDatabase::key()), Database::OpenResult::Ok);
    ASSERT_TRUE(db.exec("CREATE TABLE Schueler(SchNummer Integer, Name VarChar)"));
    {
        Transaction t(db);
        EXPECT_TRUE(t.exec("INSERT INTO Schueler(SchNummer, Name) VALUES (?, ?)", {1, "D'Angelo"}));
        EXPECT_TRUE(t.commit());
    }
    // Table and column names match in any case, both in SQL and when a row is asked for a column.
    // A column the result lacks reads as empty text, so a misspelt name is not reported.
    auto rs = db.query("SELECT rowid, * FROM schueler WHERE name = ?", {"D'Angelo"});
    ASSERT_TRUE(rs && rs->size() == 1);
    EXPECT_EQ(rs->first().text("NAME"), "D'Angelo");
    EXPECT_EQ(rs->first().integer("schnummer"), 1);
    EXPECT_EQ(rs->first().text("missing"), "");
    {
        // The first failed statement spoils the whole transaction. The insert of row 3 is valid by
        // itself but is refused after the failure, commit() returns false, and row 2 goes too, so
        // the count below stays at 1.
        Transaction t(db);
        EXPECT_TRUE(t.exec("INSERT INTO Schueler(SchNummer, Name) VALUES (?, ?)", {2, "B"}));
        EXPECT_FALSE(t.exec("INSERT INTO Nirgends VALUES (1)"));
        EXPECT_FALSE(t.exec("INSERT INTO Schueler(SchNummer, Name) VALUES (?, ?)", {3, "C"}));
        EXPECT_FALSE(t.commit());
    }
    EXPECT_TRUE(dialogs.asked("Datenbankfehler: "));
    EXPECT_EQ(db.query("SELECT * FROM Schueler")->size(), 1);
    db.close();
    // Encrypted: without the key it is no database; open() falls back to the key.
    Database plain;
    EXPECT_EQ(plain.openWithKey(path, {}), Database::OpenResult::NotADatabase);
    EXPECT_EQ(plain.open(path, ClassDatabase::key()), Database::OpenResult::Ok);
    EXPECT_TRUE(plain.isEncrypted());
}

// A transaction that ends neither committed nor failed takes nothing with it.
TEST_F(DatabaseTest, UnfinishedTransactionRollsBackSilently)
{
    const QString path = tempPath("t.rbd");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Database db;
    ASSERT_EQ(db.openWithKey(path, {}), Database::OpenResult::Ok);
    ASSERT_TRUE(db.exec("CREATE TABLE Schueler(SchNummer Integer)"));
    {
        // Leaving the block without commit() is what is tested: the destructor has to roll back.
        // In contrast to a failed statement, this shows the user no dialog.
        Transaction t(db);
        ASSERT_TRUE(t.exec("INSERT INTO Schueler VALUES (1)"));
        EXPECT_EQ(db.query("SELECT * FROM Schueler")->size(), 1); // visible inside
    }
    EXPECT_EQ(db.query("SELECT * FROM Schueler")->size(), 0);
    EXPECT_TRUE(dialogs.log.isEmpty());
    // The connection is free for the next one.
    Transaction t(db);
    // SQLite does not nest BEGIN on one connection, so this would fail if the abandoned
    // transaction were still open.
    EXPECT_TRUE(t.exec("INSERT INTO Schueler VALUES (2)"));
    EXPECT_TRUE(t.commit());
    EXPECT_EQ(db.query("SELECT * FROM Schueler")->size(), 1);
}

// The rows a connection changes, inserted and updated alike, and the commits
// of other connections: only those count as written elsewhere, not this
// connection's own, nor another connection that only reads.
TEST_F(DatabaseTest, WatchesChangedRowsAndOtherConnectionsCommits)
{
    const QString path = tempPath("t.rbd");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Database db;
    ASSERT_EQ(db.openWithKey(path, {}), Database::OpenResult::Ok);
    ASSERT_TRUE(db.exec("CREATE TABLE FehlzSch(SchNummer Integer, Stufe VarChar)"));
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(db.exec("INSERT INTO FehlzSch VALUES (?, '071')", {i}));
    // Watching starts here; the three rows inserted before are not reported.
    db.beobachteZeilen();
    EXPECT_TRUE(db.geschriebeneZeilen().isEmpty());
    EXPECT_FALSE(db.fremdGeschrieben());

    ASSERT_TRUE(db.exec("UPDATE FehlzSch SET Stufe = '' WHERE SchNummer = 2"));
    ASSERT_TRUE(db.exec("INSERT INTO FehlzSch VALUES (9, '')"));
    // The set holds SQLite's row ids, not pupil numbers. The updated row has id 2; the inserted
    // pupil 9 is the fourth row of the table and therefore appears as 4.
    EXPECT_EQ(db.geschriebeneZeilen().value("FehlzSch"), (QSet<qint64>{2, 4}));
    EXPECT_FALSE(db.fremdGeschrieben());

    Database leser;
    // Opened for reading only, so neither the check nor the query can commit anything that db
    // would take for a foreign change.
    ASSERT_EQ(leser.openWithKey(path, {}, Database::Zugriff::NurLesen), Database::OpenResult::Ok);
    EXPECT_TRUE(leser.quickCheck().erledigt());
    EXPECT_EQ(leser.query("SELECT * FROM FehlzSch")->size(), 4);
    leser.close();
    EXPECT_FALSE(db.fremdGeschrieben()) << "a connection that only reads";

    Database andere;
    ASSERT_EQ(andere.openWithKey(path, {}), Database::OpenResult::Ok);
    ASSERT_TRUE(andere.exec("INSERT INTO FehlzSch VALUES (10, NULL)"));
    EXPECT_TRUE(db.fremdGeschrieben());
    // The other connection's row gets row id 5. It shows up as a foreign commit but not among the
    // rows db changed itself.
    EXPECT_FALSE(db.geschriebeneZeilen().value("FehlzSch").contains(5));
}

// An enciphered file with one damaged page: SQLite reaches no page after it
// and lists them all; only the page found damaged is named.
TEST_F(DatabaseTest, QuickCheckNamesOnlyThePagesFoundDamaged)
{
    const QString db = makeClassDb(tmp.path());
    ASSERT_FALSE(db.isEmpty());
    // The table's first page is looked up while the file is still intact; it is the page the
    // message must name at the end.
    qint64 seite = 0;
    {
        // This connection must be gone before the file is altered from outside, hence the block.
        Database d;
        ASSERT_EQ(d.open(db, ClassDatabase::key()), Database::OpenResult::Ok);
        const auto rs = d.query("SELECT rootpage FROM sqlite_master WHERE name = 'Schueler'");
        ASSERT_TRUE(rs && !rs->isEmpty());
        seite = rs->first().integer("rootpage");
    }
    ASSERT_TRUE(beschaedigeTabelle(db, "Schueler"));
    Database d;
    // The damaged file still opens; only quickCheck() finds the broken page.
    ASSERT_EQ(d.open(db, ClassDatabase::key(), Database::Zugriff::NurLesen), Database::OpenResult::Ok);
    const Ergebnis e = d.quickCheck();
    ASSERT_TRUE(e.fehlgeschlagen());
    EXPECT_EQ(e.grund(), "Beschädigt ist die Seite " + QString::number(seite) + " der Datei.");
}

// What a statement breaks is told in German, by the rule it broke; a
// trigger's message is the class database's own.
TEST_F(DatabaseTest, AStatementsReasonNamesTheRuleInGerman)
{
    const QString path = tempPath("regeln.rbd");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Database db;
    ASSERT_EQ(db.openWithKey(path, {}), Database::OpenResult::Ok);
    ASSERT_TRUE(db.exec("CREATE TABLE Schueler(SchNummer Integer UNIQUE, Name VarChar NOT NULL)"));
    // RAISE(ABORT) makes SQLite fail the DELETE with a constraint error whose text is the
    // trigger's own message.
    ASSERT_TRUE(db.exec("CREATE TRIGGER bleibt BEFORE DELETE ON Schueler BEGIN "
                        "SELECT RAISE(ABORT, 'Schüler werden nicht gelöscht.'); END"));
    ASSERT_TRUE(db.exec("INSERT INTO Schueler VALUES (1, 'Albers')"));
    const QString doppelt = "Die Klassen-Datenbank lässt diese Änderung nicht zu: Ein Wert, der nur einmal vorkommen "
                            "darf, käme doppelt vor.";
    const struct {
        const char* sql;
        QString grund;
    } faelle[] = {
        {"INSERT INTO Schueler VALUES (1, 'Becker')", doppelt},
        {"INSERT INTO Schueler VALUES (2, NULL)",
         "Die Klassen-Datenbank lässt diese Änderung nicht zu: Ein Feld, das nicht leer sein darf, bliebe leer."},
        {"DELETE FROM Schueler", "Schüler werden nicht gelöscht."},
        {"SELECT Tage FROM Fehlzeiten",
         "Die Klassen-Datenbank kann diesen Befehl nicht ausführen. Ihr fehlt die Tabelle \"Fehlzeiten\"."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.sql);
        EXPECT_FALSE(db.exec(fall.sql));
        EXPECT_EQ(db.lastError(), fall.grund);
        // The code is the primary one, without the detail of which constraint was broken. The
        // SELECT on a missing table is the one case starting with S and gives a plain error; the
        // other three, the trigger's included, are constraint errors.
        EXPECT_EQ(db.lastErrorCode(), fall.sql[0] == 'S' ? SQLITE_ERROR : SQLITE_CONSTRAINT);
    }
    // A script's statements likewise.
    EXPECT_FALSE(db.execScript("INSERT INTO Schueler VALUES (1, 'Becker');"));
    EXPECT_EQ(db.lastError(), doppelt);
}

// Damage a statement meets is told once; a connection whose writes are
// locked refuses every later write with the reason given, and still reads.
TEST_F(DatabaseTest, DamageIsToldOnceAndWritesCanBeLocked)
{
    const QString path = tempPath("t.rbd");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Database db;
    ASSERT_EQ(db.openWithKey(path, {}), Database::OpenResult::Ok);
    ASSERT_TRUE(db.exec("CREATE TABLE Schule(Name VarChar)"));
    ASSERT_TRUE(db.exec("INSERT INTO Schule VALUES ('Schule am See')"));
    ASSERT_TRUE(db.exec("CREATE TABLE ZBemerkung(SchNummer Integer, BemEntw VarChar)"));
    // Some 30,000 bytes of text make this table by far the largest part of the file, so its middle
    // falls among the remarks and the small table Schule stays readable.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(db.exec("INSERT INTO ZBemerkung VALUES (?, ?)", {i, QString(300, QChar('x'))}));
    // Closed first, so that everything is in the file and no page kept in memory hides the damage.
    db.close();
    {
        // A page in the middle of the remarks.
        QFile d(path);
        ASSERT_TRUE(d.open(QIODevice::ReadWrite));
        // Half the written length before the middle, so the 4096 bytes lie evenly around it.
        ASSERT_TRUE(d.seek(d.size() / 2 - 2048));
        d.write(QByteArray(4096, '\x5a'));
    }
    ASSERT_EQ(db.openWithKey(path, {}), Database::OpenResult::Ok);
    QStringList gemeldet;
    // The callback collects what it is told; its count shows that the second failing query raises
    // no second report.
    db.setBeiSchaden([&gemeldet](const QString& original) { gemeldet << original; });
    EXPECT_FALSE(db.query("SELECT * FROM ZBemerkung"));
    EXPECT_TRUE(db.lastError().startsWith(QString::fromUtf8("Die Klassen-Datenbank ist beschädigt.")))
        << qPrintable(db.lastError());
    EXPECT_FALSE(db.query("SELECT count(BemEntw) FROM ZBemerkung"));
    EXPECT_TRUE(db.schadenGesehen());
    ASSERT_EQ(gemeldet.size(), 1);
    // Damage by itself does not lock the connection; that takes the separate call below.
    EXPECT_FALSE(db.isReadOnly());

    db.schreibenSperren("Nur zum Lesen.");
    EXPECT_TRUE(db.isReadOnly());
    EXPECT_FALSE(db.exec("INSERT INTO Schule VALUES ('x')"));
    EXPECT_EQ(db.lastError(), "Nur zum Lesen.");
    {
        // The refused statement fails the transaction, and the reason given to schreibenSperren()
        // is what the user reads in the dialog.
        Transaction t(db);
        t.exec("UPDATE Schule SET Name = 'y'");
        EXPECT_FALSE(t.commit());
    }
    EXPECT_TRUE(dialogs.asked("Datenbankfehler: Nur zum Lesen.")) << qPrintable(dialogs.texts().join('\n'));
    // Shows two things at once: reading still works, and the refused update has not changed the
    // name.
    EXPECT_EQ(db.query("SELECT Name FROM Schule")->first().text("Name"), "Schule am See");
    // A file opened anew is neither damaged nor locked until found so.
    db.close();
    // Opening succeeds although the damage is still in the file, because it is noticed only when a
    // statement reaches the broken page.
    ASSERT_EQ(db.openWithKey(path, {}), Database::OpenResult::Ok);
    EXPECT_FALSE(db.schadenGesehen());
    EXPECT_FALSE(db.isReadOnly());
}

// Every result code's reason is German: SQLite's English text ("database is
// locked") never stands in a message.
TEST(DatabaseErrors, EveryResultCodeHasAGermanReason)
{
    // Extended codes are included on purpose. SQLITE_READONLY_DBMOVED gets the sentence of its
    // primary code, while the two constraint codes each get an ending that names the broken rule.
    struct Fall {
        int code;
        const char* beginn;
    } faelle[] = {
        {SQLITE_BUSY, "Die Klassen-Datenbank wird gerade von einem anderen Programm benutzt."},
        {SQLITE_LOCKED, "Die Klassen-Datenbank wird gerade von einem anderen Programm benutzt."},
        {SQLITE_NOTADB, "Die Datei ist keine Klassen-Datenbank"},
        {SQLITE_CORRUPT, "Die Klassen-Datenbank ist beschädigt."},
        {SQLITE_READONLY, "Die Klassen-Datenbank ist schreibgeschützt"},
        {SQLITE_READONLY_DBMOVED, "Die Klassen-Datenbank ist schreibgeschützt"},
        {SQLITE_FULL, "Auf dem Datenträger ist kein Platz mehr frei."},
        {SQLITE_IOERR_WRITE, "Die Datei der Klassen-Datenbank kann nicht gelesen oder geschrieben werden"},
        {SQLITE_CANTOPEN, "Die Klassen-Datenbank kann nicht geöffnet werden."},
        {SQLITE_CONSTRAINT_UNIQUE, "Die Klassen-Datenbank lässt diese Änderung nicht zu: Ein Wert, der nur einmal"},
        {SQLITE_CONSTRAINT_NOTNULL, "Die Klassen-Datenbank lässt diese Änderung nicht zu: Ein Feld, das nicht leer"},
        {SQLITE_MISMATCH, "Ein Wert hat nicht die Art"},
    };
    for (const Fall& f : faelle) {
        // The second argument stands for SQLite's own English text; the word "original" in the
        // result would mean it was passed through.
        const QString t = Database::fehlertext(f.code, "original text");
        EXPECT_TRUE(t.startsWith(QString::fromUtf8(f.beginn))) << f.code << ": " << t.toStdString();
        EXPECT_FALSE(t.contains("original")) << t.toStdString();
    }
    // Every primary code has a sentence of its own.
    for (int code = SQLITE_ERROR; code <= SQLITE_WARNING; ++code) {
        // SQLite numbers its primary codes without gaps from SQLITE_ERROR to SQLITE_WARNING, so
        // the loop meets each of them. The phrase about an unknown error must not appear for any.
        const QString t = Database::fehlertext(code, "original text");
        EXPECT_FALSE(t.contains("original") || t.contains("unbekannten Fehler")) << code << ": " << t.toStdString();
    }
    // A table or column a class database of another version lacks is named.
    EXPECT_EQ(Database::fehlertext(SQLITE_ERROR, "no such table: Schule"),
              "Die Klassen-Datenbank kann diesen Befehl nicht ausführen. Ihr fehlt die Tabelle \"Schule\".");
    // The names are taken out of SQLite's English wording, so each of its phrasings for a missing
    // table or column has to be recognised separately.
    EXPECT_EQ(Database::fehlertext(SQLITE_ERROR, "table Schueler has no column named Tage"),
              "Die Klassen-Datenbank kann diesen Befehl nicht ausführen. Der Tabelle \"Schueler\" fehlt die Spalte "
              "\"Tage\".");
    // A trigger's own message, the class database's own words, stays as it is.
    EXPECT_EQ(Database::fehlertext(SQLITE_CONSTRAINT_TRIGGER, "gesperrt"), "gesperrt");
}

// The stored digest is pinned: a digest of Latin-1 bytes would differ.
TEST(Passwords, DigestIsBase64OfMd5OfUtf8)
{
    // Compared with fixed text, not with a digest computed here, which would change along with the
    // code and still agree. An MD5 has 16 bytes, hence 24 Base64 characters ending in two equals
    // signs.
    EXPECT_EQ(ClassDatabase::passwordDigest(""), "1B0C2L2PlpHlcYnY0EgItt==");
    // Its Latin-1 bytes would give "xA8OIjlulo+Aoo5udRP6GQ==".
    EXPECT_EQ(ClassDatabase::passwordDigest("Geheim-ß"), "MTj4wAkbL2subPCv31qOrg==");
    EXPECT_EQ(ClassDatabase::initialPasswordDigest(), ClassDatabase::passwordDigest("kalvestra"));
    EXPECT_EQ(ClassDatabase::key(), "quarz");
}

#include "shared/PageSetupText.h"

TEST(PageSetupTextTest, RoundTripAndFallback)
{
    // Four different margins, so that two swapped sides would be noticed. A4 measures 595 × 842
    // points upright, thus 842 × 595 in landscape.
    QPageLayout a4q(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 20, 30, 40), QPageLayout::Point);
    bool ok = false;
    const QPageLayout back = PageSetupText::fromText(PageSetupText::toText(a4q), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(back.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(back.fullRectPoints().size(), QSize(842, 595));
    EXPECT_EQ(back.margins(QPageLayout::Point), QMarginsF(10, 20, 30, 40));
    // ok is still true from the call before, so finding it false proves that fromText() sets it on
    // failure too. The layout returned is upright A4, usable as it is.
    const QPageLayout old = PageSetupText::fromText("<binary printer blob>", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(old.fullRectPoints().size(), QSize(595, 842));
}

// A stored page whose sides are no finite number of points on paper, as a
// hand-edited settings file gives it, is no page format: A4, as for any text
// that cannot be read. A margin that is none, or that meets the opposite one,
// counts as 0.
TEST(PageSetupTextTest, SidesAndMarginsThatAreNoPaper)
{
    // Each side may measure from 72 to 20000 points: 71 and 20001 are refused, 72 × 20000 is
    // accepted. 1e400 is too large for a double. A bad margin does not spoil the page, it only
    // becomes 0: on a width of 595, 297 is kept, but 298 is more than half and is dropped.
    struct Fall {
        const char* text;
        bool lesbar;
        QSize seite;
        double links;
    } faelle[] = {
        {"Width=nan;Height=842", false, {595, 842}, 0},
        {"Width=595;Height=NaN", false, {595, 842}, 0},
        {"Width=inf;Height=842", false, {595, 842}, 0},
        {"Width=595;Height=-inf", false, {595, 842}, 0},
        {"Width=1e400;Height=842", false, {595, 842}, 0},
        {"Width=0;Height=842", false, {595, 842}, 0},
        {"Width=71;Height=842", false, {595, 842}, 0},
        {"Width=595;Height=20001", false, {595, 842}, 0},
        {"Width=72;Height=20000", true, {72, 20000}, 0},
        {"Width=595;Height=842;MarginLeft=nan", true, {595, 842}, 0},
        {"Width=595;Height=842;MarginLeft=inf", true, {595, 842}, 0},
        {"Width=595;Height=842;MarginLeft=-1", true, {595, 842}, 0},
        {"Width=595;Height=842;MarginLeft=297", true, {595, 842}, 297},
        {"Width=595;Height=842;MarginLeft=298", true, {595, 842}, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        // Starts as the opposite of what is expected, so the check passes only if fromText()
        // really writes it.
        bool ok = !f.lesbar;
        const QPageLayout l = PageSetupText::fromText(QString::fromLatin1(f.text), &ok);
        EXPECT_EQ(ok, f.lesbar);
        EXPECT_EQ(l.fullRectPoints().size(), f.seite);
        EXPECT_EQ(l.margins(QPageLayout::Point).left(), f.links);
    }
}

#include "shared/Zahlen.h"

// An optional sign and the digits after it are read up to the first other character. Text without
// a leading number gives 0, which cannot be told apart from a real 0.
TEST(Zahlen, LeadingNumber)
{
    EXPECT_EQ(fuehrendeZahl(u"12a"), 12);
    EXPECT_EQ(fuehrendeZahl(u"-3 Tage"), -3);
    EXPECT_EQ(fuehrendeZahl(u"+7"), 7);
    EXPECT_EQ(fuehrendeZahl(u"a1"), 0);
    EXPECT_EQ(fuehrendeZahl(u" 5"), 0); // callers trim where blanks may stand
    EXPECT_EQ(fuehrendeZahl(u""), 0);
}

// Very long numbers stop at the largest value, never a digit before it, and never wrap.
TEST(Zahlen, LeadingNumberStopsAtTheLargestValue)
{
    // The cases sit right at the limits: ...807 is the largest value itself, ...808 the first that
    // must be held there. The negative side reaches one further, so -...808 is still exact;
    // reading the digits as a positive number first and then negating would give -...807.
    constexpr qint64 groesste = std::numeric_limits<qint64>::max();
    constexpr qint64 kleinste = std::numeric_limits<qint64>::min();
    const struct {
        const char16_t* text;
        qint64 wert;
    } faelle[] = {
        {u"922337203685477580", groesste / 10},     {u"9223372036854775806", groesste - 1},
        {u"9223372036854775807", groesste},         {u"9223372036854775808", groesste},
        {u"9223372036854775810", groesste},         {u"92233720368547758070", groesste},
        {u"99999999999999999999999999x", groesste}, {u"+9223372036854775807", groesste},
        {u"-9223372036854775807", -groesste},       {u"-9223372036854775808", kleinste},
        {u"-9223372036854775809", kleinste},        {u"-99999999999999999999999999", kleinste},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(fuehrendeZahl(f.text), f.wert) << QString::fromUtf16(f.text).toStdString();
}

// Pupil and subject numbers and counts are read within int: a value beyond
// it on either side is no number, never the one its lower 32 bits give
// (-4294967284 is 12 there, 4294967308 too).
TEST(Zahlen, WholeNumbersWithinInt)
{
    // Held in 64 bits, so that kMax + 1 and kMin - 1 are real values just outside int and do not
    // overflow here.
    constexpr qint64 kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const struct {
        // The same rule has to hold whether the value arrives as an integer, a floating-point
        // number or text, as SQLite columns may deliver any of them.
        QVariant wert;
        std::optional<int> zahl;
    } faelle[] = {
        {QVariant(kMax), int(kMax)},
        {QVariant(kMin), int(kMin)},
        {QVariant(kMax + 1), std::nullopt},
        {QVariant(kMin - 1), std::nullopt},
        {QVariant(qint64(4294967308)), std::nullopt},
        {QVariant(qint64(-4294967284)), std::nullopt},
        {QVariant(-4294967284.0), std::nullopt},
        {QVariant(QStringLiteral("-4294967284")), std::nullopt},
        {QVariant(std::numeric_limits<qint64>::min()), std::nullopt},
        {QVariant(QStringLiteral("-12")), -12},
    };
    for (const auto& f : faelle) {
        // A result of one column and one row built by hand, so values can be tested without a
        // database.
        ResultSet rs;
        rs.m_columns = {QStringLiteral("SchNummer")};
        rs.m_rows = {{f.wert}};
        EXPECT_EQ(rs.first().ganzzahl32(QStringLiteral("SchNummer")), f.zahl) << f.wert.toString().toStdString();
    }
}

// Bytes that are valid UTF-8 are read as such, with the byte order mark removed. 0xFC can never
// occur in UTF-8, so the second text is read whole as Windows Latin-1, where 0x80 is the euro
// sign. The strict decoder returns nothing in that case instead of replacement characters.
TEST(TextCodecTest, OwnFilesFallBackToWindowsLatin1)
{
    EXPECT_EQ(TextCodec::decodeUtf8OrLatin1(QByteArray("\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F")), QString::fromUtf8("grüß"));
    EXPECT_EQ(TextCodec::decodeUtf8OrLatin1(QByteArray("gr\xFC\xDF \x80")), QString::fromUtf8("grüß €"));
    EXPECT_FALSE(TextCodec::decodeStrictUtf8(QByteArray("\xFC")).has_value());
}

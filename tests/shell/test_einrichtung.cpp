// The class's set-up after the login: repairs, grade, half-year, stage codes.
#include "ShellFixture.h"

#include "shared/Clock.h"
#include "shared/globalsModule.h"
#include "shell/KlassenEinrichtung.h"
#include "shell/MenuBar1.h"
#include "shell/Startfenster.h"

#include <QFile>
#include <QHash>
#include <filesystem>
#include <functional>

// The tests write a class database to a temporary folder, open it as the global SekIDB, run
// Einrichtung::klasseEinrichten for a fixed date and compare the globals, the rows and the logged
// dialogs with what is expected. oeffne does the first two steps, and werte reads one column back
// as text, in the order the query gives. The connection and the class data live in globalsModule,
// so state survives from one round of a loop to the next, and most loops reset the globals or
// close the connection between rounds. The plain TESTs near the end check the rules for class
// names and menu entries without a database.
class Einrichten : public KalvTest {
protected:
    QString db;
    // A void helper, because googletest's ASSERT macros return from the function they stand in. A
    // failed ASSERT therefore leaves this helper, not the test that called it.
    void oeffne(KlassenFixture fx)
    {
        db = tempPath(QStringLiteral("Klasse/k.rbd"));
        ASSERT_TRUE(fx.schreibe(db));
        ASSERT_EQ(globalsModule::SekIDB.open(db, ClassDatabase::key()), Database::OpenResult::Ok);
        // Stands for the name typed at the login. A later Klasse of "7a" thus proves that the
        // set-up took the class from the database; a test that needs a usable typed name has to
        // set it after this call.
        globalsModule::Klasse = QStringLiteral("getippt");
    }
    // The tables that have an index, in name order.
    QStringList indizes()
    {
        // sqlite_master holds one row for each index, so a table with two indexes would appear
        // twice. Comparing with a plain list of tables therefore also checks that no index was
        // made a second time.
        return werte(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' ORDER BY tbl_name"),
                     QStringLiteral("tbl_name"));
    }
    // A query that fails gives an empty list, just like one without rows. NULL and empty text are
    // not told apart either where the expected value is QString(), since Qt compares a null and an
    // empty string as equal.
    QStringList werte(const QString& sql, const QString& column)
    {
        auto rs = globalsModule::SekIDB.query(sql);
        QStringList out;
        for (int i = 0; rs && i < rs->size(); ++i)
            out << rs->row(i).text(column);
        return out;
    }
};

TEST_F(Einrichten, RepairsOldSchemaAndNothingElse)
{
    KlassenFixture fx;
    fx.alt = true;
    oeffne(fx);
    ASSERT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));

    EXPECT_EQ(globalsModule::Klasse, QStringLiteral("7a"));
    EXPECT_EQ(globalsModule::Jhrg, QStringLiteral("2019"));
    EXPECT_EQ(globalsModule::stufe, QStringLiteral("071"));
    // Rows without a stage code get the current one; the others keep theirs.
    EXPECT_EQ(werte(QStringLiteral("SELECT Stufe FROM Kompetenzen ORDER BY rowid"), QStringLiteral("Stufe")),
              (QStringList{QStringLiteral("062"), QStringLiteral("071"), QStringLiteral("071")}));
    // Before the repair the second row has no stage code. 5 October lies in the first half-year,
    // so grade 7 gives 071: two digits for the grade, one for the half-year. The 062 of the year
    // before has to survive.
    EXPECT_EQ(werte(QStringLiteral("SELECT Stufe FROM FehlzSch ORDER BY rowid"), QStringLiteral("Stufe")),
              (QStringList{QStringLiteral("062"), QStringLiteral("071")}));
    // The competence row without grid kind is gone, the others keep their data.
    EXPECT_EQ(werte(QStringLiteral("SELECT Komp1 FROM Kompetenzen ORDER BY rowid"), QStringLiteral("Komp1")),
              (QStringList{QStringLiteral("123450003"), QStringLiteral("222220002"), QStringLiteral("333330003")}));
    EXPECT_EQ(werte(QStringLiteral("SELECT Gebtag FROM Schueler ORDER BY rowid"), QStringLiteral("Gebtag")),
              (QStringList{QStringLiteral("2013-04-01"), QStringLiteral("1900-01-01"), QStringLiteral("1900-01-01")}));
    EXPECT_TRUE(globalsModule::SekIDB.tableExists(QStringLiteral("KompetenzenFach")));
    // table_info returns one row per column, so the size of this list is the number of columns in
    // the table the repair created.
    EXPECT_EQ(werte(QStringLiteral("PRAGMA table_info(KompetenzenFach)"), QStringLiteral("name")).size(), 8);
    // Umlaut, apostrophe and ß have to come through the repairs unchanged.
    EXPECT_EQ(werte(QStringLiteral("SELECT Name FROM Schueler ORDER BY rowid"), QStringLiteral("Name")),
              (QStringList{QStringLiteral("Müller"), QStringLiteral("D'Angelo"), QStringLiteral("Weiß")}));
    EXPECT_EQ(globalsModule::t1[3], QStringLiteral("Bericht zur individuellen Lernentwicklung:"));
    // Successful repairs are silent; a dialog here would mean that one of them failed.
    EXPECT_TRUE(dialogs.log.isEmpty()) << qPrintable(dialogs.texts().join('\n'));
}

// The writer's older-schema file: exactly the repair cases change.
TEST_F(Einrichten, RepairOfAnOlderClassDatabase)
{
    KlassenDbOptions o;
    o.alt = true;
    const QString path = klassenDb(tempPath(QStringLiteral("Alt")), o);
    ASSERT_EQ(globalsModule::SekIDB.open(path, ClassDatabase::key()), Database::OpenResult::Ok);
    // Every row as "column=value|..." in rowid order; edit may change or drop (empty) a row.
    auto zeilen = [](const QString& table, const std::function<QString(QHash<QString, QString>)>& edit) {
        QStringList out;
        // The rowid is selected by name because * leaves it out. With it in the compared text, a
        // repair that deleted and reinserted a row under another number would show up. The table
        // name is put in as text because SQLite cannot bind names.
        auto rs = globalsModule::SekIDB.query(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table));
        for (int i = 0; rs && i < rs->size(); ++i) {
            QHash<QString, QString> row;
            // Keys are in lower case, so the lookups below do not depend on how the schema spells
            // a column. NULL becomes a visible mark; without it, a repair that turned NULL into
            // empty text would go unnoticed.
            for (const QString& c : rs->columns())
                row.insert(c.toLower(), rs->row(i).isNull(c) ? QStringLiteral("<NULL>") : rs->row(i).text(c));
            const QString z = edit ? edit(row) : QString();
            // An empty result drops the row only if there is an edit function. Passing nullptr
            // makes an empty std::function, and then the rows come out unfiltered.
            if (edit && z.isEmpty())
                continue;
            QStringList parts;
            for (const QString& c : rs->columns())
                parts << c.toLower() + QLatin1Char('=') + row.value(c.toLower());
            out << (edit ? z : parts.join(QLatin1Char('|')));
        }
        return out;
    };
    // QHash has no fixed order, so the column list decides the order of the text. Both sides of a
    // comparison must use the same list.
    auto join = [](const QHash<QString, QString>& row, const QStringList& cols) {
        QStringList parts;
        for (const QString& c : cols)
            parts << c + QLatin1Char('=') + row.value(c);
        return parts.join(QLatin1Char('|'));
    };
    // Builds the expected result of the stage repair independently of the code under test. The
    // inner lambda copies cols and join because it is called after stempel has returned.
    auto stempel = [&](QStringList cols) {
        return [cols, join](QHash<QString, QString> row) {
            // A row whose grid kind is NULL or empty is expected to be deleted, which the empty
            // return value tells zeilen. The contains check lets tables without that column pass
            // through.
            if (row.contains(QStringLiteral("kompart")) &&
                (row[QStringLiteral("kompart")] == QLatin1String("<NULL>") || row[QStringLiteral("kompart")].isEmpty()))
                return QString();
            // Empty, 0 and NULL all count as "no stage code". A row with 0 is expected to become
            // 071, while one with 062 stays as it is.
            const QString st = row[QStringLiteral("stufe")];
            if (st.isEmpty() || st == QLatin1String("0") || st == QLatin1String("<NULL>"))
                row[QStringLiteral("stufe")] = QStringLiteral("071");
            return join(row, cols);
        };
    };
    // Lists the columns as they are before the set-up. The comparisons afterwards use these same
    // lists, so a column added by a repair would not count as a difference. The rowid is put in
    // front by hand because table_info does not report it.
    auto spalten = [](const QString& table) {
        QStringList c{QStringLiteral("rowid")};
        auto rs = globalsModule::SekIDB.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        for (int i = 0; rs && i < rs->size(); ++i)
            c << rs->row(i).text(QStringLiteral("name")).toLower();
        return c;
    };
    const QStringList kc = spalten(QStringLiteral("Kompetenzen")), fc = spalten(QStringLiteral("FehlzSch")),
                      sc = spalten(QStringLiteral("Schueler"));
    // The expected rows are worked out from the unrepaired file, so this must happen before
    // klasseEinrichten. Afterwards the repaired rows would be compared with themselves.
    const QStringList kompErwartet = zeilen(QStringLiteral("Kompetenzen"), stempel(kc));
    const QStringList fehlErwartet = zeilen(QStringLiteral("FehlzSch"), stempel(fc));
    const QStringList schuelerErwartet = zeilen(QStringLiteral("Schueler"), [&](QHash<QString, QString> row) {
        if (row[QStringLiteral("gebtag")].isEmpty() || row[QStringLiteral("gebtag")] == QLatin1String("<NULL>"))
            row[QStringLiteral("gebtag")] = QStringLiteral("1900-01-01");
        return join(row, sc);
    });
    const int kompVorher = zeilen(QStringLiteral("Kompetenzen"), nullptr).size();
    // This check and the two ASSERT_NE below make sure that the file holds something for each
    // repair to do. Without them the test could pass on a file that needs no repair.
    ASSERT_LT(kompErwartet.size(), kompVorher) << "the file holds a row without grid kind";

    auto alsText = [&](const QStringList& cols) {
        return [cols, join](QHash<QString, QString> row) { return join(row, cols); };
    };
    ASSERT_NE(zeilen(QStringLiteral("FehlzSch"), alsText(fc)), fehlErwartet) << "the file holds rows to stamp";
    ASSERT_NE(zeilen(QStringLiteral("Schueler"), alsText(sc)), schuelerErwartet) << "and an empty birthday";

    ASSERT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
    // stempel has 071 built in, so the stage is confirmed first; otherwise a wrong stage would
    // show up as a confusing difference in the rows.
    ASSERT_EQ(globalsModule::stufe, QStringLiteral("071"));
    // Whole rows are compared in order, so this finds a missing repair as well as a change to a
    // column or row that should have been left alone.
    EXPECT_EQ(zeilen(QStringLiteral("Kompetenzen"), alsText(kc)), kompErwartet);
    EXPECT_EQ(zeilen(QStringLiteral("FehlzSch"), alsText(fc)), fehlErwartet);
    EXPECT_EQ(zeilen(QStringLiteral("Schueler"), alsText(sc)), schuelerErwartet);
    EXPECT_TRUE(globalsModule::SekIDB.tableExists(QStringLiteral("KompetenzenFach")));
}

TEST_F(Einrichten, GradeOutsideFiveToTenWarnsAndStampsNothing)
{
    KlassenFixture fx;
    fx.alt = true;
    // The name has no number in it, so it yields grade 0 and there is no stage code that could be
    // written into the rows.
    fx.klasse = QStringLiteral("Xa");
    oeffne(fx);
    EXPECT_FALSE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Die Arbeitsfenster bleiben geschlossen.")));
    EXPECT_EQ(werte(QStringLiteral("SELECT Stufe FROM FehlzSch ORDER BY rowid"), QStringLiteral("Stufe")),
              (QStringList{QStringLiteral("062"), QString()}));
    // Three rows without any filter: the one without grid kind has been deleted, so that repair
    // runs even when the grade is unknown. Only the stamping is left out, and the empty and the 0
    // code stay.
    EXPECT_EQ(werte(QStringLiteral("SELECT Stufe FROM Kompetenzen ORDER BY rowid"), QStringLiteral("Stufe")),
              (QStringList{QStringLiteral("062"), QString(), QStringLiteral("0")}));
}

// A repair that fails (here through a trigger) is rolled back and told once;
// the class is read all the same, and the repairs after it wait for the next start.
TEST_F(Einrichten, FailedRepairStillReadsTheClass)
{
    // Each case blocks one repair. "erste" refuses the delete of competence rows, so the birthdays
    // after it stay empty. "stempeln" refuses the stamping of FehlzSch, by which time the
    // birthdays have already been committed.
    struct Fall {
        const char* name;
        const char* trigger;
        bool geburtstageRepariert; // the repair before the failing one was kept
    } faelle[] = {
        {"erste", "CREATE TRIGGER nein BEFORE DELETE ON Kompetenzen BEGIN SELECT RAISE(ABORT, 'gesperrt'); END", false},
        {"stempeln", "CREATE TRIGGER nein BEFORE UPDATE ON FehlzSch BEGIN SELECT RAISE(ABORT, 'gesperrt'); END", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        globalsModule::reset();
        dialogs.log.clear();
        KlassenFixture fx;
        fx.alt = true;
        oeffne(fx);
        // The trigger goes in after the file is written and before the set-up, so it hits only the
        // repair. The text given to RAISE becomes the error message that the dialog shows.
        ASSERT_TRUE(globalsModule::SekIDB.exec(QString::fromLatin1(f.trigger)));
        EXPECT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
        EXPECT_EQ(globalsModule::Klasse, QStringLiteral("7a"));
        EXPECT_EQ(globalsModule::Jhrg, QStringLiteral("2019"));
        EXPECT_EQ(globalsModule::stufe, QStringLiteral("071"));
        // Exactly one message: the repairs after the failed one are not tried, so they cannot add
        // messages of their own.
        ASSERT_EQ(dialogs.log.size(), 1) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Datenbankfehler: gesperrt"));
        // Nothing of the failed transaction stays: no stage code anywhere.
        EXPECT_EQ(werte(QStringLiteral("SELECT Stufe FROM FehlzSch ORDER BY rowid"), QStringLiteral("Stufe")),
                  (QStringList{QStringLiteral("062"), QString()}));
        // In the first case the row without grid kind is still there, because its delete was
        // refused. The filter leaves it out, so one expected list serves both cases.
        EXPECT_EQ(werte(QStringLiteral("SELECT Stufe FROM Kompetenzen WHERE KompArt IS NOT NULL ORDER BY rowid"),
                        QStringLiteral("Stufe")),
                  (QStringList{QStringLiteral("062"), QString(), QStringLiteral("0")}));
        EXPECT_EQ(werte(QStringLiteral("SELECT Gebtag FROM Schueler WHERE rowid = 2"), QStringLiteral("Gebtag")),
                  QStringList{f.geburtstageRepariert ? QStringLiteral("1900-01-01") : QString()});
        // The next round writes its database to the same path, so the connection is closed first.
        globalsModule::SekIDB.close();
    }
}

// Each repair runs when its probe finds a row; a class that needs none is not
// written at all, so another program's write lock costs it no message.
TEST_F(Einrichten, RepairsOnlyWhatTheirProbeFinds)
{
    // The end of this test runs into a real write lock, and a short wait keeps that quick. The
    // setting belongs to the class, not to one connection, so it is put back at the end.
    Database::setBusyTimeout(100);
    oeffne(KlassenFixture{});
    // This first set-up does whatever the new file needs. From here on, the row a case inserts is
    // the only thing left to repair.
    ASSERT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
    // Each row lacks one thing only, so it sets off a single repair. The first has a valid stage
    // code but an empty grid kind and must be deleted, hence the empty danach. The later case on
    // Kompetenzen uses pupil 900 again and expects one value, which holds because that first row
    // is gone.
    struct Fall {
        const char* name;
        const char* zeile; // a row for the repair, of pupil 900
        const char* pruefe;
        QStringList danach;
    } faelle[] = {
        {"ohne_kompart",
         "INSERT INTO Kompetenzen(SchNummer, Stufe, KompArt) VALUES (900, '071', '')",
         "SELECT Stufe AS w FROM Kompetenzen WHERE SchNummer = 900",
         {}},
        {"gebtag",
         "INSERT INTO Schueler(SchNummer, Name, Gebtag) VALUES (900, 'Neu', NULL)",
         "SELECT Gebtag AS w FROM Schueler WHERE SchNummer = 900",
         {QStringLiteral("1900-01-01")}},
        {"zbemerkung",
         "INSERT INTO ZBemerkung(SchNummer, Stufe) VALUES (900, '')",
         "SELECT Stufe AS w FROM ZBemerkung WHERE SchNummer = 900",
         {QStringLiteral("071")}},
        {"kompetenzen",
         "INSERT INTO Kompetenzen(SchNummer, Stufe, KompArt) VALUES (900, '0', 'Fueb')",
         "SELECT Stufe AS w FROM Kompetenzen WHERE SchNummer = 900",
         {QStringLiteral("071")}},
        {"kompetenzenfach",
         "INSERT INTO KompetenzenFach(SchNummer, Stufe, KompArt) VALUES (900, NULL, 'Fueb')",
         "SELECT Stufe AS w FROM KompetenzenFach WHERE SchNummer = 900",
         {QStringLiteral("071")}},
        {"fehlzsch",
         "INSERT INTO FehlzSch(SchNummer, Stufe) VALUES (900, '')",
         "SELECT Stufe AS w FROM FehlzSch WHERE SchNummer = 900",
         {QStringLiteral("071")}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dialogs.log.clear();
        ASSERT_TRUE(globalsModule::SekIDB.exec(QString::fromLatin1(f.zeile)));
        EXPECT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
        EXPECT_EQ(werte(QString::fromLatin1(f.pruefe), QStringLiteral("w")), f.danach);
        EXPECT_TRUE(dialogs.log.isEmpty()) << qPrintable(dialogs.texts().join('\n'));
    }

    // Another program writes: nothing to repair, nothing asked of the lock.
    Database andere;
    ASSERT_EQ(andere.open(db, ClassDatabase::key()), Database::OpenResult::Ok);
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything. Other connections
    // can still read, so the probes work while a write would fail.
    ASSERT_TRUE(andere.exec(QStringLiteral("BEGIN IMMEDIATE")));
    dialogs.log.clear();
    EXPECT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
    EXPECT_TRUE(dialogs.log.isEmpty()) << qPrintable(dialogs.texts().join('\n'));
    // A row to repair: the repair tries, and the lock is told.
    ASSERT_TRUE(andere.exec(QStringLiteral("ROLLBACK")));
    // The lock had to be released for this insert and is taken again afterwards, so that the
    // set-up finds a broken row it cannot write.
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("INSERT INTO FehlzSch(SchNummer, Stufe) VALUES (901, '')")));
    ASSERT_TRUE(andere.exec(QStringLiteral("BEGIN IMMEDIATE")));
    // A repair that fails on the lock does not keep the class closed: the result is still true,
    // and the user gets one message.
    EXPECT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
    ASSERT_EQ(dialogs.log.size(), 1) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(dialogs.log[0].text.startsWith(QStringLiteral("Datenbankfehler"))) << qPrintable(dialogs.log[0].text);
    andere.exec(QStringLiteral("ROLLBACK"));
    Database::setBusyTimeout(3000);
}

// After the set-up, the rows written since decide whether the next login may
// leave the repairs' search out: every row of a run of close rowids counts,
// changed rows as much as new ones, and so does a row another program wrote.
TEST_F(Einrichten, EveryRowWrittenSinceIsSearched)
{
    oeffne(KlassenFixture{});
    // The cases run one after another on the same file. In "letzte_von_dreien" only the last of
    // three neighbouring rows is broken, so looking at the first one alone would miss it. The row
    // in "fremde_zeile" is sound, yet the answer is false: a write through another connection is
    // enough to require the search.
    struct Fall {
        const char* name;
        QStringList zeilen; // this connection's statements
        bool nichts;        // nothing to repair afterwards
        const char* fremd = nullptr;
    } faelle[] = {
        {"heile_zeilen",
         {"INSERT INTO FehlzSch(SchNummer, Stufe) VALUES (900, '071')",
          "UPDATE Schueler SET Name = 'Meyer' WHERE SchNummer = 1"},
         true},
        {"letzte_von_dreien",
         {"INSERT INTO FehlzSch(SchNummer, Stufe) VALUES (901, '071')",
          "INSERT INTO FehlzSch(SchNummer, Stufe) VALUES (902, '071')",
          "INSERT INTO FehlzSch(SchNummer, Stufe) VALUES (903, '')"},
         false},
        {"geaenderte_stufe", {"UPDATE FehlzSch SET Stufe = '' WHERE SchNummer = 1"}, false},
        {"geaenderter_gebtag", {"UPDATE Schueler SET Gebtag = NULL WHERE SchNummer = 2"}, false},
        {"geaenderte_kompart", {"UPDATE Kompetenzen SET KompArt = '' WHERE SchNummer = 4"}, false},
        {"fremde_zeile", {}, false, "INSERT INTO FehlzSch(SchNummer, Stufe) VALUES (904, '071')"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Repairs what the case before left behind and starts the record of written rows afresh.
        // The check after it confirms this starting point, so the final answer depends on this
        // case's rows alone.
        ASSERT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
        ASSERT_TRUE(Einrichtung::nichtsZuReparieren());
        for (const QString& z : f.zeilen)
            ASSERT_TRUE(globalsModule::SekIDB.exec(z));
        // A separate connection plays the other program. It is closed at the end of this block,
        // before the question is asked.
        if (f.fremd) {
            Database andere;
            ASSERT_EQ(andere.open(db, ClassDatabase::key()), Database::OpenResult::Ok);
            ASSERT_TRUE(andere.exec(QLatin1String(f.fremd)));
        }
        EXPECT_EQ(Einrichtung::nichtsZuReparieren(), f.nichts);
    }
}

// A write-protected file gets no repairs, and its class is read.
TEST_F(Einrichten, ReadOnlyFileIsNotRepaired)
{
    KlassenFixture fx;
    fx.alt = true;
    db = tempPath(QStringLiteral("Klasse/k.rbd"));
    ASSERT_TRUE(fx.schreibe(db));
    // Opened here rather than through oeffne, which opens for writing.
    ASSERT_EQ(globalsModule::SekIDB.open(db, ClassDatabase::key(), Database::Zugriff::NurLesen),
              Database::OpenResult::Ok);
    EXPECT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
    EXPECT_EQ(globalsModule::Jhrg, QStringLiteral("2019"));
    EXPECT_TRUE(dialogs.log.isEmpty()) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(globalsModule::SekIDB.tableExists(QStringLiteral("KompetenzenFach")));
    // Also shows that the fixture's file has no index of its own, so the indexes found in the next
    // test come from the set-up.
    EXPECT_EQ(indizes(), QStringList());
}

// A file open for writing gets the program's indexes with its set-up, each
// table that is there its own, once: a later set-up writes nothing.
TEST_F(Einrichten, IndexesOnceOnAFileOpenForWriting)
{
    KlassenFixture fx;
    fx.alt = true; // no ZBemerkung; KompetenzenFach comes with the repairs
    oeffne(fx);
    ASSERT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
    // ZBemerkung is absent because the older file has no such table, and a missing table must not
    // cause an error. KompetenzenFach is listed, so the indexes are made after the repair that
    // creates it.
    EXPECT_EQ(indizes(), (QStringList{QStringLiteral("FehlzSch"), QStringLiteral("Kompetenzen"),
                                      QStringLiteral("KompetenzenFach"), QStringLiteral("Schueler")}));
    EXPECT_TRUE(dialogs.log.isEmpty()) << qPrintable(dialogs.texts().join('\n'));

    const auto pfad = std::filesystem::path(QFile::encodeName(db).toStdString());
    // Taken after the first set-up. Size is compared as well as time, because a write within the
    // clock's resolution could leave the time unchanged.
    const auto zeit = std::filesystem::last_write_time(pfad);
    const auto groesse = std::filesystem::file_size(pfad);
    ASSERT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
    EXPECT_EQ(std::filesystem::last_write_time(pfad), zeit);
    EXPECT_EQ(std::filesystem::file_size(pfad), groesse);
}

// Pupils that cannot be read (their table is gone) keep the work windows closed.
TEST_F(Einrichten, UnreadablePupilsKeepTheWorkClosed)
{
    KlassenFixture fx;
    oeffne(fx);
    // A missing table is a read error and gives false. An empty table, as in the next test, is a
    // valid class without pupils and gives true.
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DROP TABLE Schueler")));
    EXPECT_FALSE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
    ASSERT_EQ(dialogs.log.size(), 1) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_EQ(dialogs.log[0].text,
              QStringLiteral("Die Schüler der Klasse können nicht aus der Klassen-Datenbank gelesen werden."));
    EXPECT_TRUE(dialogs.log[0].explanation.contains(QStringLiteral("Die Arbeitsfenster bleiben geschlossen.")));
}

TEST_F(Einrichten, ClassWithoutPupilsIsTold)
{
    KlassenFixture fx;
    oeffne(fx);
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM Schueler")));
    // With no pupil to take the class from, the typed name is all there is. It replaces the
    // "getippt" set by oeffne, which contains no grade.
    globalsModule::Klasse = QStringLiteral("7a");
    EXPECT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("In der Klassen-Datenbank ist kein Schüler eingetragen.")));
}

// A pupil without class, or with a class name that would put the settings
// file into another folder, keeps the typed name.
TEST_F(Einrichten, FirstPupilWithoutClassKeepsTheTypedName)
{
    // "7b/c" starts with a valid grade, so it is the slash that rules it out and not an unreadable
    // number.
    for (const QString& klasse : {QString(), QStringLiteral("../../../7x"), QStringLiteral("7b/c")}) {
        SCOPED_TRACE(qPrintable(klasse));
        globalsModule::SekIDB.close();
        KlassenFixture fx;
        fx.klasse = klasse;
        oeffne(fx);
        // Must come after oeffne, which overwrites Klasse. The 071 below then comes from this
        // typed name.
        globalsModule::Klasse = QStringLiteral("7a");
        EXPECT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 10, 5)));
        EXPECT_EQ(globalsModule::Klasse, QStringLiteral("7a"));
        EXPECT_EQ(globalsModule::stufe, QStringLiteral("071"));
    }
}

TEST_F(Einrichten, CourseReminderFromSixteenthJanuary)
{
    struct Fall {
        QDate heute;
        int kurse;
        bool hinweis;
    };
    // The dates sit on both sides of each limit: nothing on 15 January, a reminder on the 16th,
    // nothing on 1 February although no course is entered. Two courses for the second half-year
    // still bring the reminder, three do not.
    for (const Fall& f : {Fall{QDate(2027, 1, 15), 0, false}, Fall{QDate(2027, 1, 16), 2, true},
                          Fall{QDate(2027, 1, 31), 3, false}, Fall{QDate(2027, 2, 1), 0, false}}) {
        dialogs.log.clear();
        globalsModule::SekIDB.close();
        KlassenFixture fx;
        fx.plain = true;
        fx.kurse072 = f.kurse;
        oeffne(fx);
        Einrichtung::klasseEinrichten(f.heute);
        EXPECT_EQ(dialogs.asked(QStringLiteral("Demnächst beginnt das 2. Halbjahr.")), f.hinweis)
            << qPrintable(f.heute.toString());
    }
}

// Grades 5 to 10 on the days the half-year and the school year turn.
TEST_F(Einrichten, HalfYearAndStageCodesByDate)
{
    // A day with the half-year and school year expected for it. The second half-year runs from 1
    // February to 31 July; on 1 August the half-year goes back to 1 and the school year moves on.
    struct Tag {
        QDate datum;
        int hj;
        const char* schuljahr;
    };
    const Tag tage[] = {{QDate(2027, 1, 31), 1, "2026/2027"},
                        {QDate(2027, 2, 1), 2, "2026/2027"},
                        {QDate(2027, 7, 31), 2, "2026/2027"},
                        {QDate(2027, 8, 1), 1, "2027/2028"}};
    // Indexed by grade - 5, each entry holds the four stage codes on offer: the grade below and
    // the grade itself. Grade 7 is index 2 and gives 061, 062, 071, 072. Grade 5 has nothing below
    // it and shares the span of grade 6.
    const QStringList spannen[] = {{"051", "052", "061", "062"}, {"051", "052", "061", "062"},
                                   {"061", "062", "071", "072"}, {"071", "072", "081", "082"},
                                   {"081", "082", "091", "092"}, {"091", "092", "101", "102"}};
    // Startwahl::anwenden sets the title in this single menu object, which is released after the
    // loops.
    MenuBar1::instance();
    for (int grade = 5; grade <= 10; ++grade) {
        for (const Tag& tag : tage) {
            globalsModule::reset();
            KlassenFixture fx;
            fx.plain = true;
            // Grade 5 is written with a leading zero, so both spellings of a class name are
            // covered.
            fx.klasse = grade == 5 ? QStringLiteral("05c") : QString::number(grade) + QStringLiteral("b");
            oeffne(fx);
            ASSERT_TRUE(Einrichtung::klasseEinrichten(tag.datum));
            const QString was = fx.klasse + QLatin1Char(' ') + tag.datum.toString(Qt::ISODate);
            EXPECT_EQ(globalsModule::KlStufe, grade) << qPrintable(was);
            EXPECT_EQ(globalsModule::Hj, tag.hj) << qPrintable(was);
            EXPECT_EQ(globalsModule::stufe, Einrichtung::stufenCode(grade, tag.hj)) << qPrintable(was);
            EXPECT_EQ(globalsModule::stufe.size(), 3);
            EXPECT_EQ(globalsModule::Schuljahr, QLatin1String(tag.schuljahr)) << qPrintable(was);
            // The four codes of the span are at positions 1 to 4 of Kls; position 0 is not part of
            // it.
            EXPECT_EQ(globalsModule::Kls.mid(1, 4), spannen[grade - 5]) << qPrintable(was);

            // The preselected entry is the current stage.
            const QStringList eintraege = Startwahl::eintraege();
            // In grade 7 and half-year 2 the current stage is 072, the last of the four entries,
            // so the row must be 3.
            const int row = Startwahl::vorauswahl(globalsModule::KlStufe, globalsModule::Hj);
            EXPECT_EQ(Startwahl::ausEintrag(eintraege[row]).stufe, globalsModule::stufe) << qPrintable(was);
        }
        // Switching through the four entries sets each stage code and titles the File menu.
        for (int i = 0; i < 4; ++i) {
            Startwahl::anwenden(Startwahl::eintraege()[i]);
            EXPECT_EQ(globalsModule::stufe, spannen[grade - 5][i]);
            // The entries alternate between the half-years: rows 0 and 2 give 1, rows 1 and 3 give
            // 2.
            EXPECT_EQ(globalsModule::Hj, i % 2 + 1);
            // The first two digits are the grade: "071" gives "07", which toInt reads as decimal
            // 7.
            EXPECT_EQ(globalsModule::KlStufe, spannen[grade - 5][i].left(2).toInt());
            EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("FileMenu")),
                      QStringLiteral("Klasse ") + globalsModule::Klasse + QLatin1Char('/') + spannen[grade - 5][i]);
            EXPECT_EQ(Startwahl::bewertungSichtbar(globalsModule::KlStufe), globalsModule::KlStufe < 9);
        }
        // anwenden changes KlStufe, but the span must still follow the class's own grade. If
        // choosing 062 in grade 7 recomputed it, the list would move down to 051 to 062 and the
        // current stage could no longer be chosen.
        EXPECT_EQ(globalsModule::Kls.mid(1, 4), spannen[grade - 5]) << "a choice keeps the span";
        globalsModule::SekIDB.close();
    }
    MenuBar1::release();
}

TEST(Stufe, FromClassNameAndYearGroup)
{
    struct Fall {
        const char* klasse;
        int stufe;
    };
    // A leading zero is skipped and "10" is read as a whole. "11a" gives 1 and "Xa" gives 0, both
    // outside the range 5 to 10 that the set-up accepts.
    for (const Fall& f : {Fall{"7a", 7}, Fall{"10b", 10}, Fall{"05c", 5}, Fall{"Xa", 0}, Fall{"11a", 1}})
        EXPECT_EQ(Einrichtung::stufeAusKlasse(QLatin1String(f.klasse)), f.stufe) << f.klasse;

    globalsModule::reset();
    // Grade and half-year are set first because PruefeIVK works on these globals. It raises the
    // grade from 7 to 10 and rebuilds the stage code with the existing half-year, which gives 102.
    // The lower-case text shows that case does not matter.
    globalsModule::Hj = 2;
    globalsModule::KlStufe = 7;
    Einrichtung::PruefeIVK(QStringLiteral("ivk msa+"));
    EXPECT_TRUE(globalsModule::IVK);
    EXPECT_EQ(globalsModule::KlStufe, 10);
    EXPECT_EQ(globalsModule::stufe, QStringLiteral("102"));
    Einrichtung::PruefeIVK(QStringLiteral("IVK 9"));
    EXPECT_TRUE(globalsModule::IVKI);
    // An ordinary year group must clear both flags, or a class opened later would inherit them
    // from the one before.
    Einrichtung::PruefeIVK(QStringLiteral("2019"));
    EXPECT_FALSE(globalsModule::IVK);
    EXPECT_FALSE(globalsModule::IVKI);
    // The globals outlive the test, so the values set here are cleared for whatever runs next.
    globalsModule::reset();
}

TEST_F(Einrichten, PreparatoryClassTakesGradeFromYearGroup)
{
    for (const auto& [jahrgang, stufe] : {std::pair{"IVK 9", 9}, std::pair{"IVK 10", 10}}) {
        globalsModule::reset();
        KlassenFixture fx;
        // The name contains no grade, so the grade can only come from the year group. "IVK 10"
        // checks that both digits are read.
        fx.klasse = QStringLiteral("Alpha");
        fx.jahrgang = QLatin1String(jahrgang);
        oeffne(fx);
        EXPECT_TRUE(Einrichtung::klasseEinrichten(QDate(2026, 9, 1)));
        EXPECT_EQ(globalsModule::KlStufe, stufe) << jahrgang;
        globalsModule::SekIDB.close();
    }
}

TEST(Startwahl, EntriesOfUnknownGradeAndTenth)
{
    const auto w = Startwahl::ausEintrag(QStringLiteral("10/1"));
    // A two-digit grade fills the first two places by itself, so no zero is put in front.
    EXPECT_EQ(w.stufe, QStringLiteral("101"));
    EXPECT_EQ(w.KlStufe, 10);
    EXPECT_EQ(w.Hj, 1);
    // An entry without grade and half-year gives the code "0", which the repairs treat as no stage
    // code.
    const auto leer = Startwahl::ausEintrag(QStringLiteral("/"));
    EXPECT_EQ(leer.stufe, QStringLiteral("0"));
    // Grade 5 is first in its own span, so its second half-year is row 1. Grade 6 comes after the
    // two entries of grade 5, so its first half-year is row 2.
    EXPECT_EQ(Startwahl::vorauswahl(5, 2), 1);
    EXPECT_EQ(Startwahl::vorauswahl(6, 1), 2);
}

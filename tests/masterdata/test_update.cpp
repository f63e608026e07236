// The data update from a plain source database into the keyed class database.
#include "UpdateLaeufe.h"
#include "masterdata/DatenUpdate.h"
#include "masterdata/SchuelerTabelle.h"
#include "masterdata/UpdatePlan.h"
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/Fixtures.h"

#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/FileHelpers.h"
#include "shared/ProgramFolder.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/globalsModule.h"
#include "support/Testdateien.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>

#include <sys/stat.h>

using DatenUpdate::Auswahl;

// gtest prints the values of a failed comparison through this overload, which it finds by
// argument-dependent lookup. QVariant lives in the global namespace, so the function stands there
// too and not in the unnamed namespace below. NULL comes out bare and everything else in quotes,
// so a failure message tells NULL from an empty text and from the text "NULL".
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isNull() ? std::string("NULL") : '"' + v.toString().toStdString() + '"');
}

namespace {
// What a group holds, in a comparable order.
const char* const kSchueler = "SELECT SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang, Status, Gebtag, email, "
                              "Gebort, Nation, Telefon, Whl, Prognose, Notiz FROM Schueler ORDER BY SchNummer";
// Tied to '071', the code of 7/1, which is the half-year bericht() and lauf() run for unless told
// otherwise. SchNummer comes first in the select list because expectations drop or sort rows by
// column 0, and the order by it makes the lists of two databases comparable one to one.
const char* const kBemerkungen =
    "SELECT SchNummer, Stufe, BemNeig, BemNoten, BemEntw FROM ZBemerkung WHERE Stufe = '071' ORDER BY SchNummer";
// Covers each half-year. A comparison with the state before the run therefore also notices a
// change to a remark outside 7/1, which kBemerkungen would not see.
const char* const kAlleBemerkungen =
    "SELECT SchNummer, Stufe, BemNeig, BemNoten, BemEntw FROM ZBemerkung ORDER BY SchNummer, Stufe";
// The absences of 7/1 with their five numbers. As in the other group queries the pupil's number is
// column 0.
const char* const kFehlzeiten = "SELECT SchNummer, Stufe, Tage, TageU, Stunden, StundenU, Versp FROM FehlzSch "
                                "WHERE Stufe = '071' ORDER BY SchNummer";
// The complement of kFehlzeiten: what a run for 7/1 has to leave alone. Ordered by rowid with
// every column, so a row deleted and written again at another place shows up as well. A row whose
// Stufe is NULL is in neither query, since NULL <> '071' is not true in SQL.
const char* const kAndereFehlzeiten = "SELECT * FROM FehlzSch WHERE Stufe <> '071' ORDER BY rowid";
// What the competence group replaces is one half-year and one grid, KompArt 'Fueb'. Rows of other
// grids in the same half-year belong to kAndereKompetenzen and must survive.
const char* const kFueb = "SELECT SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, Zusatz FROM Kompetenzen "
                          "WHERE Stufe = '071' AND KompArt = 'Fueb' ORDER BY SchNummer";
// NOT around the whole pair keeps a row as soon as one of the two differs: '071' with another grid
// and '062' with 'Fueb' are both in this list, '071' with 'Fueb' is not.
const char* const kAndereKompetenzen =
    "SELECT * FROM Kompetenzen WHERE NOT (Stufe = '071' AND KompArt = 'Fueb') ORDER BY rowid";

// Reads a whole result as plain rows, so that two databases can be compared with ==. A query that
// fails gives an empty list, which could equal another empty list; the EXPECT is what makes the
// test fail in that case, so it has to stay.
QList<QList<QVariant>> lies(Database& db, const char* sql)
{
    auto rs = db.query(QLatin1String(sql));
    EXPECT_TRUE(rs) << db.lastError().toStdString();
    return rs ? rs->m_rows : QList<QList<QVariant>>{};
}

// The same read on the class database that is open in the program, the target of each update.
// Tests call it before a run for the old state and after it for the new one.
QList<QList<QVariant>> hier(const char* sql)
{
    return lies(globalsModule::SekIDB, sql);
}

using Testdateien::pruefsumme;
} // namespace

// Keeps two class files in separate folders of the temporary directory: "ziel" is the open class
// database that is written to, "quelle" the colleague's file that is read. The folders must differ
// because the file names may be the same; the messages name the source as 7a.rbd. Tests that loop
// over cases call useClassDb for "ziel" again, since a case must not start from what the last one
// took over.
class UpdateTest : public KalvTest {
protected:
    // The base class is set up first, the folder comes next and the database last, because
    // useClassDb puts its file into that folder. A test can therefore use globalsModule::SekIDB
    // from its first line.
    void SetUp() override
    {
        KalvTest::SetUp();
        QDir(tmp.path()).mkpath(QStringLiteral("ziel"));
        ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("ziel"))));
    }

    // A source database of the class with newer rows, plain unless verschluesselt.
    // With neuer false, the class as it is here.
    QString quelle(bool alt = false, bool verschluesselt = false, bool neuer = true)
    {
        // The folder has to exist before the class file is made in it. mkpath also succeeds when
        // the folder is already there, so a test may call this once per case.
        QDir(tmp.path()).mkpath(QStringLiteral("quelle"));
        KlassenDbOptions o;
        o.plain = !verschluesselt;
        o.update = neuer;
        // With alt the source is of an older kind without remarks: the test that asks for it
        // empties the other three groups by hand, leaves ZBemerkung out of its script, and still
        // expects the remarks to be reported as not in the chosen database.
        o.alt = alt;
        return makeClassDb(tempPath(QStringLiteral("quelle")), o);
    }

    // A run that takes what the plan holds: the chooser, "Trotzdem übernehmen"
    // when the plan asks, "Ende" at the backup question.
    DatenUpdate::Bericht bericht(const Auswahl& a, const QString& datei, const QString& zeile = QStringLiteral("7/1"))
    {
        // Answers left from an earlier step would be given to the wrong dialog, so the script
        // starts empty. The three answers stand in the order in which a full run asks: the file,
        // the plan's question, the backup.
        dialogs.answers.clear();
        dialogs.answer(datei).answer(QStringLiteral("Trotzdem übernehmen")).answer(QStringLiteral("Ende"));
        const DatenUpdate::Bericht b = DatenUpdate::ausfuehren(a, zeile);
        // Not each run asks all three questions; one that finds nothing to take shows just the
        // file chooser. What is left over is thrown away so that it cannot answer a dialog of the
        // next run.
        dialogs.answers.clear();
        return b;
    }
    // For tests that look at the outcome alone: the same run as bericht(), reduced to its
    // Ergebnis. The message for the teacher, the plan and the list of what came are lost here.
    Ergebnis lauf(const Auswahl& a, const QString& datei, const QString& zeile = QStringLiteral("7/1"))
    {
        return bericht(a, datei, zeile).ergebnis;
    }

    // Also used for plain sources, with the class key passed all the same; the open is expected to
    // report Ok for both kinds. A fatal ASSERT leaves just the function it stands in, so after a
    // failed open the calling test goes on with a closed database and its next query fails too.
    static void oeffne(Database& db, const QString& datei)
    {
        ASSERT_EQ(db.open(datei, ClassDatabase::key()), Database::OpenResult::Ok);
    }
};

// The two notations of a half-year and how one is turned into the other. The rows the teacher
// picks read "7/1"; the tables store "071".
TEST(UpdateRegeln, HalfYearRowsAndStageCodes)
{
    // The code is the grade filled up to two digits, followed by the half-year: 7/1 gives 07 and
    // 1, so "071", while 10/2 gives 10 and 2, so "102". The filling matters because the codes are
    // compared as text.
    const std::pair<const char*, const char*> codes[] = {{"7/1", "071"}, {"10/2", "102"}, {"5/2", "052"}};
    for (const auto& [zeile, code] : codes)
        EXPECT_EQ(DatenUpdate::stufeAusZeile(QLatin1String(zeile)), QLatin1String(code)) << zeile;

    // The way back, from stored codes to the rows shown. Empty entries at either end are dropped
    // and the order of the rest is kept, so six entries give four rows.
    EXPECT_EQ(DatenUpdate::halbjahre({"", "061", "062", "071", "072", ""}), (QStringList{"6/1", "6/2", "7/1", "7/2"}));
    // Grade, half-year -> preselected row.
    const int vorwahl[][3] = {{7, 1, 2}, {7, 2, 3}, {6, 2, 3}, {5, 1, 0}, {5, 2, 1}, {10, 1, 2}};
    // Rows count from 0. In a list such as the one above (6/1, 6/2, 7/1, 7/2) grade 7 finds its
    // first half-year at row 2 and its second at row 3. Grade 5 is the exception with rows 0 and
    // 1, as no earlier grade stands before it.
    for (const auto& v : vorwahl)
        EXPECT_EQ(DatenUpdate::vorwahl(v[0], v[1]), v[2]) << v[0] << "/" << v[1];
}

// Runs the update once per group with just that group ticked and checks two things: the group's
// rows are those of the source afterwards, and what belongs to the other groups, half-years and
// grids is as before.
TEST_F(UpdateTest, EachGroupAloneReplacesOnlyItsRows)
{
    const QString q = quelle();
    Database src;
    oeffne(src, q);
    struct Gruppe {
        const char* name;
        Auswahl auswahl;
        const char* sql;
    };
    // The four flags of an Auswahl are, in this order, pupils, remarks, absences and competences.
    // The same order is used for the four-element arrays throughout this file, so a group added or
    // moved has to be moved in all of them.
    const Gruppe gruppen[] = {
        {"Schülerdaten", {true, false, false, false}, kSchueler},
        {"Zeugnisbemerkungen", {false, true, false, false}, kBemerkungen},
        {"Versäumnisse", {false, false, true, false}, kFehlzeiten},
        {"Kompetenzen", {false, false, false, true}, kFueb},
    };
    for (const Gruppe& g : gruppen) {
        SCOPED_TRACE(g.name);
        // A new class for each group. If it were kept, the first run would already have brought
        // Emilia (31) into the class, and the later runs would rightly take her rows, which the
        // expectation below removes.
        ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("ziel"))));
        // Six pictures of the state before, addressed by index further down: 0 pupils, 1 all
        // remarks, 2 other absences, 3 absences of 7/1, 4 other competences, 5 competences of 7/1.
        const QList<QList<QVariant>> vorher[] = {hier(kSchueler),   hier(kAlleBemerkungen),   hier(kAndereFehlzeiten),
                                                 hier(kFehlzeiten), hier(kAndereKompetenzen), hier(kFueb)};
        // The test means something only if source and target differ at the start. With equal rows
        // the comparison after the run would hold even if nothing had been written.
        ASSERT_NE(hier(g.sql), lies(src, g.sql));

        // Without the pupils, Emilia's rows (31) reach no child here: asked, and not taken.
        EXPECT_TRUE(bericht(g.auswahl, q).ergebnis.erledigt());
        // The source is read again instead of using fixed values, so the expectation follows the
        // fixture. Column 0 is the pupil's number, which is how Emilia's rows are found and taken
        // out when the pupils were not ticked.
        auto erwartet = lies(src, g.sql);
        if (!g.auswahl.schuelerdaten)
            erwartet.removeIf([](const QList<QVariant>& zeile) { return zeile.value(0).toInt() == 31; });
        EXPECT_EQ(hier(g.sql), erwartet);
        // The groups not ticked and the rows of other half-years and grids stay.
        if (!g.auswahl.schuelerdaten) {
            EXPECT_EQ(hier(kSchueler), vorher[0]);
        }
        if (!g.auswahl.bemerkungen) {
            EXPECT_EQ(hier(kAlleBemerkungen), vorher[1]);
        }
        // Checked without a condition, as no group may touch absences of another half-year, not
        // even the absences' own group or the pupils'.
        EXPECT_EQ(hier(kAndereFehlzeiten), vorher[2]);
        if (!g.auswahl.versaeumnisse) {
            EXPECT_EQ(hier(kFehlzeiten), vorher[3]);
        }
        EXPECT_EQ(hier(kAndereKompetenzen), vorher[4]);
        if (!g.auswahl.kompetenzen) {
            EXPECT_EQ(hier(kFueb), vorher[5]);
        }
    }
    // The inclusion mark came along with the pupils.
    src.close();
    EXPECT_EQ(hier("SELECT Status FROM Schueler WHERE SchNummer = 9"), (QList<QList<QVariant>>{{QStringLiteral("I")}}));
}

// The remarks behave differently from the other groups: a pupil for whom the source has no remark
// of the half-year keeps the one he has here. A missing row there is not read as an order to
// delete.
TEST_F(UpdateTest, RemarksOfOtherHalfYearsAndOfPupilsWithoutSourceRowStay)
{
    const QString q = quelle();
    {
        Database src;
        oeffne(src, q);
        // Pupil 3's source row goes; pupil 1's target row of 072 must stay.
        ASSERT_TRUE(src.exec(QStringLiteral("DELETE FROM ZBemerkung WHERE SchNummer = 3 AND Stufe = '071'")));
    }
    // The rows are taken with every column and in rowid order, so that a delete followed by an
    // identical insert elsewhere in the table would not pass as unchanged. The ASSERT below makes
    // sure pupil 3 has something to lose.
    const auto vorher3 = hier("SELECT * FROM ZBemerkung WHERE SchNummer = 3 ORDER BY rowid");
    const auto vorher072 = hier("SELECT * FROM ZBemerkung WHERE Stufe <> '071' ORDER BY rowid");
    ASSERT_FALSE(vorher3.isEmpty());
    const DatenUpdate::Bericht b = bericht({false, true, false, false}, q);
    EXPECT_TRUE(b.ergebnis.erledigt());
    EXPECT_EQ(hier("SELECT * FROM ZBemerkung WHERE SchNummer = 3 ORDER BY rowid"), vorher3);
    EXPECT_EQ(hier("SELECT * FROM ZBemerkung WHERE Stufe <> '071' ORDER BY rowid"), vorher072);
    // The new pupil's remark reaches no child here: named, and not stored.
    const QString emilia = QStringLiteral("Für „Nowak, Emilia“ (Nr. 31 der gewählten Datenbank) gibt es hier keinen "
                                          "Schüler: die Zeugnisbemerkungen (7/1) ");
    // The same fact is told twice in different moods: the question before the run says what would
    // not be taken ("würden"), the closing message what was not ("wurden"). The shared beginning
    // is kept in one string so both are held to the same wording.
    EXPECT_TRUE(dialogs.asked(emilia + "würden nicht übernommen.")) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(b.meldung().contains(emilia + "wurden nicht übernommen.")) << b.meldung().toStdString();
    // Stored under 31 the remark would hang on a number without a pupil, and the next child to get
    // that number would inherit it.
    EXPECT_EQ(hier("SELECT count(*) FROM ZBemerkung WHERE SchNummer = 31"), (QList<QList<QVariant>>{{0}}));
}

// An empty group in the source must not be mistaken for an order to empty the group here. The
// pupils are the critical case: taken literally, an empty pupil list would remove the whole class.
TEST_F(UpdateTest, ASourceWithoutRowsOrRemarkTableChangesNothing)
{
    const QString alt = quelle(true);
    {
        Database src;
        oeffne(src, alt);
        // The tables themselves stay and just their rows go, so this source has the structure of a
        // regular one. Rows of other half-years in FehlzSch and Kompetenzen are kept on purpose:
        // they must not count as something to take for 7/1.
        ASSERT_TRUE(src.execScript(QStringLiteral("DELETE FROM FehlzSch WHERE Stufe = '071'; DELETE FROM "
                                                  "Kompetenzen WHERE Stufe = '071'; DELETE FROM Schueler;")));
    }
    const auto schueler = hier(kSchueler);
    const auto bemerkungen = hier(kAlleBemerkungen);
    const auto fehlzeiten = hier(kFehlzeiten);
    const auto fueb = hier(kFueb);
    // All four groups are ticked and all four are reported back by name, in the order of the
    // flags. The run is not an error; it ends with a message that nothing came over.
    EXPECT_EQ(bericht({true, true, true, true}, alt).meldung(),
              QStringLiteral("Es wurde nichts übernommen. Nicht in der gewählten Datenbank, daher unverändert: "
                             "Schülerdaten, Zeugnisbemerkungen, Versäumnisse, fachübergr. Kompetenzen."));
    EXPECT_EQ(hier(kSchueler), schueler);
    EXPECT_EQ(hier(kAlleBemerkungen), bemerkungen);
    EXPECT_EQ(hier(kFehlzeiten), fehlzeiten);
    EXPECT_EQ(hier(kFueb), fueb);
    // The chooser alone: a run that finds nothing to take offers no backup.
    ASSERT_EQ(dialogs.log.size(), 1);
    // The single dialog was the file chooser, so neither the plan's question nor the backup
    // question was shown.
    EXPECT_EQ(dialogs.log[0].kind, QStringLiteral("openFile"));
}

// The windows asked to give up their input are those of the groups the run
// takes: a ticked group the source has nothing of leaves its windows alone.
TEST_F(UpdateTest, OnlyTheWindowsOfGroupsTakenAreAsked)
{
    // The absences are emptied in the source but ticked in the run below, which makes them the one
    // group that is chosen and yet not taken.
    const QString q = quelle();
    {
        Database src;
        oeffne(src, q);
        ASSERT_TRUE(src.execScript(QStringLiteral("DELETE FROM FehlzSch WHERE Stufe = '071';")));
    }
    QStringList gefragt;
    dialogs.answer(q).answer(QStringLiteral("Trotzdem übernehmen")).answer(QStringLiteral("Ende"));
    // The third argument is called once the run knows what it will write, with the names of the
    // tables concerned. Its return value decides whether the run goes on; true stands for windows
    // that gave up their input.
    const DatenUpdate::Bericht b =
        DatenUpdate::ausfuehren({false, true, true, true}, QStringLiteral("7/1"), [&gefragt](const QStringList& t) {
            gefragt = t;
            return true;
        });
    EXPECT_TRUE(b.ergebnis.erledigt()) << b.meldung().toStdString();
    // FehlzSch is not in the list although it was ticked. Asking its window would make the teacher
    // close an input that the run does not touch.
    EXPECT_EQ(gefragt, (QStringList{QStringLiteral("ZBemerkung"), QStringLiteral("Kompetenzen")}));
}

// A pupil row here under no whole number is under no number of the plan:
// the pupils' group leaves it as it is.
TEST_F(UpdateTest, APupilRowUnderNoNumberIsLeftAlone)
{
    // The column is declared Integer, but SQLite converts a text only when it is a number as a
    // whole. '12abc' is therefore stored as text, which makes such a row possible at all. Read
    // carelessly it would count as pupil 12, who exists.
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname) VALUES ('12abc', 'Kern', 'Ida')")));
    const QString q = quelle();
    dialogs.answer(q).answer(QStringLiteral("Trotzdem übernehmen")).answer(QStringLiteral("Ende"));
    const DatenUpdate::Bericht b = DatenUpdate::ausfuehren({true, false, false, false}, QStringLiteral("7/1"));
    EXPECT_TRUE(b.ergebnis.erledigt()) << b.meldung().toStdString();
    EXPECT_EQ(hier("SELECT SchNummer, Vorname FROM Schueler WHERE Name = 'Kern'"),
              (QList<QList<QVariant>>{{QStringLiteral("12abc"), QStringLiteral("Ida")}}));
    // 30 pupils come from the source and the row under '12abc' is the 31st. It was neither removed
    // as a pupil the source lacks nor merged with number 12.
    EXPECT_EQ(hier("SELECT count(*) FROM Schueler"), (QList<QList<QVariant>>{{31}}));
}

// A pupil the update removes keeps his number: the next new pupil gets none
// that a copy of the class file made before the update pairs with him.
TEST_F(UpdateTest, ARemovedPupilsNumberIsNotGivenAgain)
{
    // Number 90 is well above the numbers of the source, so after the update the highest number
    // left in Schueler is much lower. That gap is what the check at the end needs.
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse) VALUES (90, 'Kern', 'Ida', '7a')")));
    const QString q = quelle();
    dialogs.answer(q).answer(QStringLiteral("Trotzdem übernehmen")).answer(QStringLiteral("Ende"));
    const DatenUpdate::Bericht b = DatenUpdate::ausfuehren({true, false, false, false}, QStringLiteral("7/1"));
    ASSERT_TRUE(b.ergebnis.erledigt()) << b.meldung().toStdString();
    EXPECT_EQ(hier("SELECT count(*) FROM Schueler WHERE SchNummer = 90"), (QList<QList<QVariant>>{{0}}));
    Transaction t(globalsModule::SekIDB, Transaction::Meldung::Still);
    // Counted from the pupils still in the table the next number would be far below 90. 91 shows
    // that the numbers given so far are remembered apart from the pupil rows, and outlive the
    // removal of the pupil.
    EXPECT_EQ(SchuelerTabelle::naechsteNummer(t), 91);
}

// The groups are written in one transaction. Pupils, remarks and absences come before the
// competences, so when the competences fail the first three have to be undone as well.
TEST_F(UpdateTest, AFailingLastGroupCommitsNothing)
{
    const QString q = quelle();
    // The competence table here lacks the columns the last group writes.
    ASSERT_TRUE(globalsModule::SekIDB.execScript(
        QStringLiteral("ALTER TABLE Kompetenzen RENAME TO KompAlt; "
                       "CREATE TABLE Kompetenzen(SchNummer Integer, Stufe VarChar, KompArt VarChar);")));
    // Taken after the table was exchanged and before the run. The competences are left out, as
    // their table now lacks the columns the query reads.
    const auto schueler = hier(kSchueler);
    const auto bemerkungen = hier(kAlleBemerkungen);
    const auto fehlzeiten = hier(kFehlzeiten);
    const Ergebnis r = lauf({true, true, true, true}, q);
    // Only the beginning is compared, because what follows is the database's own text for the
    // missing column.
    EXPECT_TRUE(r.grund().startsWith(QStringLiteral("Datenbankfehler: "))) << r.grund().toStdString();
    EXPECT_EQ(hier(kSchueler), schueler);
    EXPECT_EQ(hier(kAlleBemerkungen), bemerkungen);
    EXPECT_EQ(hier(kFehlzeiten), fehlzeiten);
    // No transaction is left open.
    EXPECT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("begin transaction")));
    // SQLite refuses a second "begin transaction" inside an open one, so the successful begin
    // above is the proof. This line closes the transaction the check itself opened.
    EXPECT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("rollback")));
}

// Walks through the ways a run can end before it writes, each with its own reason, and then one
// full run with a backup. The steps share one fixture, so the refused runs also show that they
// leave the class database usable for the last one.
TEST_F(UpdateTest, QuestionsRefusalsAndTheUntouchedSource)
{
    const QString q = quelle();
    // Taken before the first run and compared at the very end, so that it covers the full run too.
    const QByteArray summe = pruefsumme(q);

    // Nothing ticked: only the message.
    EXPECT_EQ(DatenUpdate::ausfuehren({}, QStringLiteral("7/1")).ergebnis.grund(),
              QStringLiteral("Was soll übernommen werden?"));
    // With nothing ticked the run stops before the file chooser, so the log is empty and not just
    // free of questions.
    EXPECT_TRUE(dialogs.log.isEmpty());

    // The open database itself is refused before anything else is asked.
    dialogs.log.clear();
    // The teacher picks the very file that is open in the program. Source and target would be the
    // same database, with the run reading the rows it is replacing.
    dialogs.answer(globalsModule::SekIDB.path());
    EXPECT_TRUE(DatenUpdate::ausfuehren({true, false, false, false}, QStringLiteral("7/1"))
                    .ergebnis.grund()
                    .startsWith(QStringLiteral("Die gewählte Datei ist die geöffnete Klassen-Datenbank.")));
    EXPECT_EQ(dialogs.log.size(), 1);

    // A file that is no database.
    QFile kaputt(tempPath(QStringLiteral("kaputt.rbd")));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' do not begin with the header of an SQLite file and give nothing sensible
    // when deciphered either. The file exists and can be read, so the failure comes from its
    // content.
    kaputt.write(QByteArray(4096, 'x'));
    kaputt.close();
    dialogs.log.clear();
    dialogs.answer(kaputt.fileName());
    EXPECT_EQ(DatenUpdate::ausfuehren({true, false, false, false}, QStringLiteral("7/1")).ergebnis.grund(),
              QStringLiteral("Konnte Datenbank nicht öffnen."));
    EXPECT_EQ(dialogs.log.size(), 1) << "refused before the backup question";

    // A chosen file gone by the time the run starts, or a folder in its place: said.
    for (const auto& [pfad, grund] :
         {std::pair{tempPath(QStringLiteral("weg.rbd")),
                    QStringLiteral("Die gewählte Datei „%1“ gibt es nicht (mehr).")},
          std::pair{tempPath(QStringLiteral("ziel")), QStringLiteral("„%1“ ist keine Datei.")}}) {
        dialogs.log.clear();
        dialogs.answers.clear();
        dialogs.answer(pfad);
        EXPECT_EQ(DatenUpdate::ausfuehren({true, false, false, false}, QStringLiteral("7/1")).meldung(),
                  grund.arg(QDir::toNativeSeparators(pfad)) + QStringLiteral(" Es wurde nichts übernommen."));
        EXPECT_EQ(dialogs.log.size(), 1);
    }
    // A place the system cannot look at is no file gone: named with its reason.
    DateiverwaltungUa::setStat([](const char*, struct stat*) {
        // Replaces the program's look at a file by one that fails with EIO, an input/output error.
        // Unlike ENOENT this does not say that the file is absent, and the program must not claim
        // it does.
        errno = EIO;
        return -1;
    });
    dialogs.log.clear();
    dialogs.answers.clear();
    dialogs.answer(tempPath(QStringLiteral("weg.rbd")));
    const QString grund = DatenUpdate::ausfuehren({true, false, false, false}, QStringLiteral("7/1")).meldung();
    // The real function is put back before the first check, so the full run below, which needs to
    // find its source and write its backup, works with it again.
    DateiverwaltungUa::setStat(nullptr);
    EXPECT_TRUE(grund.contains(QStringLiteral("vorhanden ist, kann nicht festgestellt werden"))) << grund.toStdString();
    EXPECT_FALSE(grund.contains(QStringLiteral("gibt es nicht"))) << grund.toStdString();

    // "Speichern" makes the backup copy, the open database stays usable, and
    // the source file is only read.
    DateiverwaltungUa::DBPfad = globalsModule::SekIDB.path();
    // Here the backup question is answered with "Speichern"; bericht() would answer "Ende", which
    // is why the script is written out.
    dialogs.answer(q).answer(QStringLiteral("Trotzdem übernehmen")).answer(QStringLiteral("Speichern"));
    const DatenUpdate::Bericht b = DatenUpdate::ausfuehren({true, true, true, true}, QStringLiteral("7/1"));
    EXPECT_TRUE(b.ergebnis.erledigt());
    // The end says in one line what came over.
    EXPECT_EQ(b.meldung(),
              QStringLiteral("Übernommen für 7/1: Schülerdaten (30 Schüler), Zeugnisbemerkungen (16 Schüler), "
                             "Versäumnisse (27 Schüler), fachübergr. Kompetenzen (26 Schüler).\n\n"
                             "Neu in der Klasse: „Nowak, Emilia“."));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?")));
    // Exactly one copy, in a folder beside the class file. A second one would mean the run asked
    // or saved twice.
    EXPECT_EQ(QDir(tempPath(QStringLiteral("ziel/Sicherungskopien"))).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(pruefsumme(q), summe);
    // The open database still answers queries after it has been copied and written to, and it
    // holds the 30 pupils the message names.
    EXPECT_EQ(hier("SELECT count(*) FROM Schueler"), (QList<QList<QVariant>>{{30}}));
}

// Odd sources: a table without a column the update reads, columns of other
// types or letter case, extra tables and columns, missing tables. A source the
// update cannot read whole is refused with nothing written; what it can read
// comes over as from a regular source.
namespace {
// The regular columns of the pupil table as "name type" pairs. umbau() cuts this text at the
// commas and takes the first word of each piece as the name, so a type with a comma in it, such as
// one with precision and scale, could not be written here.
const QString kSchuelerSpalten = QStringLiteral(
    "SchNummer Integer, Name VarChar, Vorname VarChar, Geschl VarChar, Klasse VarChar, Jahrgang VarChar, "
    "Status VarChar, Gebtag Date, email VarChar, Gebort VarChar, Nation VarChar, Telefon VarChar, "
    "Whl VarChar, Prognose VarChar, Notiz VarChar");
const QString kBemerkungSpalten =
    QStringLiteral("SchNummer Integer, Stufe VarChar, BemNeig VarChar, BemNoten VarChar, BemEntw VarChar");
// "Tageu" is written otherwise than in kFehlzeiten, which asks for TageU. SQLite compares column
// names without regard to case, so both mean the same column. In umbau() a "-" entry, however, has
// to match the spelling used here.
const QString kFehlzeitSpalten = QStringLiteral(
    "SchNummer Integer, Stufe VarChar, Tage Integer, Tageu Integer, Stunden Integer, StundenU Integer, Versp Integer");
const QString kKompetenzSpalten = QStringLiteral("SchNummer Integer, Stufe VarChar, KompArt VarChar, Komp1 VarChar, "
                                                 "Komp2 VarChar, Komp3 VarChar, Komp4 VarChar, Zusatz VarChar");

// The table rebuilt with its rows from the columns SPALTEN, changed: "-Name"
// leaves a column out, "Name Typ" declares it otherwise (or in other letter
// case), "+Name Typ" adds one.
QString umbau(const QString& tabelle, const QString& spalten, const QStringList& aenderungen)
{
    // Two lists grow side by side: neu with the declarations of the new table and kopiert with the
    // names to fill from the old one. A column that is left out is in neither, an added one just
    // in neu.
    QStringList neu, kopiert;
    for (const QString& s : spalten.split(QLatin1Char(','))) {
        QString spalte = s.trimmed();
        const QString name = spalte.section(QLatin1Char(' '), 0, 0);
        if (aenderungen.contains(QLatin1Char('-') + name))
            continue;
        // A change for an existing column is found by its first word without regard to case, so
        // "STUFE VarChar" replaces "Stufe VarChar". Entries with "-" or "+" cannot match, as the
        // sign is part of their first word.
        for (const QString& a : aenderungen)
            if (a.section(QLatin1Char(' '), 0, 0).compare(name, Qt::CaseInsensitive) == 0)
                spalte = a;
        neu << spalte;
        kopiert << spalte.section(QLatin1Char(' '), 0, 0);
    }
    // Added columns go to the end and are not in the copy list, so they are NULL in the rows that
    // were there before.
    for (const QString& a : aenderungen)
        if (a.startsWith(QLatin1Char('+')))
            neu << a.mid(1);
    // With {"-Stufe"} for FehlzSch this renames FehlzSch to Umbau, creates FehlzSch with the six
    // remaining columns, copies these by name and drops Umbau. The drop also frees the name for
    // the next umbau() in the same script. Copying by name converts each value to the new declared
    // type, which is how '071' becomes 71 in an Integer column.
    return QStringLiteral("ALTER TABLE %1 RENAME TO Umbau; CREATE TABLE %1(%2); INSERT INTO %1(%3) SELECT %3 FROM "
                          "Umbau; DROP TABLE Umbau;")
        .arg(tabelle, neu.join(QStringLiteral(", ")), kopiert.join(QStringLiteral(", ")));
}

// What a group holds afterwards: the regular source's rows (for the pupils
// perhaps without Status), or its rows before the run.
enum class Danach { WieQuelle, OhneStatus, Unveraendert };

// One odd source and what is expected of it. If meldung is set the run must be refused with just
// that text, and danach is not looked at. If it is empty the run must succeed and danach tells for
// each group, in the order of the flags, what the table here holds.
struct OddFall {
    const char* name;
    QString umbau; // on the source
    Auswahl auswahl;
    QString meldung; // "" = the run succeeds
    std::array<Danach, 4> danach{Danach::WieQuelle, Danach::WieQuelle, Danach::WieQuelle, Danach::WieQuelle};
};

// Without it gtest would print the parameter as a row of raw bytes in each test listing. It has to
// stand in the namespace of OddFall to be found.
void PrintTo(const OddFall& f, std::ostream* os)
{
    *os << f.name;
}

const Auswahl kAlles{true, true, true, true};
const QString kNichts = QStringLiteral(" Es wurde nichts übernommen.");
// Short forms, so that the four outcomes of a case fit on one line: U for unchanged, Q for rows as
// in the source.
constexpr auto U = Danach::Unveraendert, Q = Danach::WieQuelle;

// Builds the cases in two halves. The first ones take something away that the update reads and
// expect a refusal; from "SchuelerOhneStatus" on the source is unusual but readable and the run
// has to succeed. The column names in the messages are those the update looks for.
QList<OddFall> oddFaelle()
{
    QList<OddFall> f;
    f << OddFall{"SchuelerOhneName", umbau("Schueler", kSchuelerSpalten, {"-Name"}), kAlles,
                 "Der Tabelle \"Schueler\" der gewählten Datenbank fehlt die Spalte \"Name\"." + kNichts};
    // Only the remarks are ticked, yet a column of the pupil table is demanded: remarks belong to
    // a number, and without the pupil list of the source nobody can tell which child the number
    // means.
    f << OddFall{"SchuelerOhneNummerFuerBemerkungen", umbau("Schueler", kSchuelerSpalten, {"-SchNummer"}),
                 Auswahl{false, true, false, false},
                 "Der Tabelle \"Schueler\" der gewählten Datenbank fehlt die Spalte \"SchNummer\"." + kNichts};
    // Two missing columns are named together in one message, in the plural, so the teacher does
    // not meet the second one on the next try.
    f << OddFall{
        "BemerkungenOhneZweiAbschnitte", umbau("ZBemerkung", kBemerkungSpalten, {"-BemNoten", "-BemEntw"}), kAlles,
        "Der Tabelle \"ZBemerkung\" der gewählten Datenbank fehlen die Spalten \"BemNoten\", \"BemEntw\"." + kNichts};
    f << OddFall{"FehlzeitenOhneStufe", umbau("FehlzSch", kFehlzeitSpalten, {"-Stufe"}),
                 Auswahl{false, false, true, false},
                 "Der Tabelle \"FehlzSch\" der gewählten Datenbank fehlt die Spalte \"Stufe\"." + kNichts};
    f << OddFall{"KompetenzenOhneZusatz", umbau("Kompetenzen", kKompetenzSpalten, {"-Zusatz"}), kAlles,
                 "Der Tabelle \"Kompetenzen\" der gewählten Datenbank fehlt die Spalte \"Zusatz\"." + kNichts};
    // The pupil table is what makes a file a class database. Its absence is reported as a wrong
    // file, and not as a group the source happens to lack.
    f << OddFall{"OhneSchuelertabelle", "DROP TABLE Schueler;", kAlles,
                 "Die Datei \"7a.rbd\" ist keine Klassen-Datenbank (ihr fehlt die Tabelle Schueler)." + kNichts};
    // Older sources: without Status the pupils come over with it unset.
    f << OddFall{"SchuelerOhneStatus",
                 umbau("Schueler", kSchuelerSpalten, {"-Status"}),
                 kAlles,
                 "",
                 {Danach::OhneStatus, Q, Q, Q}};
    // A whole table may be missing where a single column may not: the group is then treated as not
    // in the source and its rows here stay (U), while pupils and competences come over (Q).
    f << OddFall{
        "OhneBemerkungenUndFehlzeiten", "DROP TABLE ZBemerkung; DROP TABLE FehlzSch;", kAlles, "", {Q, U, U, Q}};
    // All four tables are changed together, because the numbers are matched between them. A text
    // such as "12" is a whole number to the checked read as well, so pupils and rows still find
    // each other.
    f << OddFall{"NummernAlsText",
                 umbau("Schueler", kSchuelerSpalten, {"SchNummer VarChar"}) +
                     umbau("ZBemerkung", kBemerkungSpalten, {"SchNummer VarChar"}) +
                     umbau("FehlzSch", kFehlzeitSpalten, {"SchNummer VarChar"}) +
                     umbau("Kompetenzen", kKompetenzSpalten, {"SchNummer VarChar"}),
                 kAlles, ""};
    // The five totals arrive as text and are expected as the same numbers as from the regular
    // source, so they must be converted before they are written and compared.
    f << OddFall{"FehlzeitenAlsText",
                 umbau("FehlzSch", kFehlzeitSpalten,
                       {"Tage VarChar", "Tageu VarChar", "Stunden VarChar", "StundenU VarChar", "Versp Text"}),
                 kAlles, ""};
    // A stage code stored as a number ("071" as 71) is still the chosen one.
    f << OddFall{"StufeAlsZahl",
                 umbau("ZBemerkung", kBemerkungSpalten, {"Stufe Integer"}) +
                     umbau("FehlzSch", kFehlzeitSpalten, {"Stufe Integer"}) +
                     umbau("Kompetenzen", kKompetenzSpalten, {"Stufe Integer"}),
                 kAlles, ""};
    // Competence strings stored as numbers lost their leading zeros there.
    f << OddFall{
        "KompetenzenAlsZahl",
        umbau("Kompetenzen", kKompetenzSpalten, {"Komp1 Integer", "Komp2 Integer", "Komp3 Integer", "Komp4 Integer"}),
        kAlles, ""};
    // Extra tables and columns are ignored, and the lower- and upper-case names in FehlzSch are
    // still recognised. A reader that compared names exactly would report the columns as missing.
    f << OddFall{"ZusaetzlicheTabellenUndSpalten",
                 "CREATE TABLE Zeugnisnoten(SchNummer Integer, Fach VarChar, Note Integer); "
                 "CREATE TABLE Schueler_Kopie(SchNummer Integer); " +
                     umbau("Schueler", kSchuelerSpalten, {"+Foto Blob", "+Fehlzeiten Integer"}) +
                     umbau("FehlzSch", kFehlzeitSpalten,
                           {"schnummer Integer", "STUFE VarChar", "tage Integer", "+Bemerkung VarChar"}),
                 kAlles, ""};
    return f;
}
} // namespace

// Runs the test below once per odd source. It inherits the folders and helpers of UpdateTest, and
// gtest sets up a new fixture for each parameter, so the cases cannot influence one another.
class UpdateQuelle : public UpdateTest, public ::testing::WithParamInterface<OddFall> {};

// Expects all or nothing for a source with the wrong structure: a refused run leaves all four
// tables alone, including those whose source table was in order.
TEST_P(UpdateQuelle, TakesWhatItCanReadWholeOrNothing)
{
    const OddFall& fall = GetParam();
    const char* const gruppen[] = {kSchueler, kBemerkungen, kFehlzeiten, kFueb};
    const QString q = quelle();
    // The rows of the regular source are read before the case changes it. Afterwards a column may
    // be gone or have another type, so that the same query would fail or give other values.
    QList<QList<QVariant>> regulaer[4];
    {
        Database src;
        oeffne(src, q);
        for (int g = 0; g < 4; ++g)
            regulaer[g] = lies(src, gruppen[g]);
        ASSERT_TRUE(src.execScript(fall.umbau)) << src.lastError().toStdString();
    }
    // Whole tables, in contrast to gruppen above, which shows one half-year. They serve for the
    // "nothing changed" checks, where other half-years and grids count too.
    const char* const alles[] = {kSchueler, kAlleBemerkungen, "SELECT * FROM FehlzSch ORDER BY rowid",
                                 "SELECT * FROM Kompetenzen ORDER BY rowid"};
    QList<QList<QVariant>> vorher[4];
    for (int g = 0; g < 4; ++g)
        vorher[g] = hier(alles[g]);

    const Ergebnis r = lauf(fall.auswahl, q);
    if (!fall.meldung.isEmpty()) {
        // The full text is compared, including its last sentence that nothing was taken, because
        // this message is all the teacher sees of a refused run.
        EXPECT_EQ(r.grund(), fall.meldung);
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(hier(alles[g]), vorher[g]) << alles[g];
        return;
    }
    // An ASSERT, as the comparisons below would just repeat the same failure four times.
    ASSERT_TRUE(r.erledigt()) << r.grund().toStdString();
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(gruppen[g]);
        if (fall.danach[g] == Danach::Unveraendert) {
            EXPECT_EQ(hier(alles[g]), vorher[g]);
        } else if (fall.danach[g] == Danach::OhneStatus) {
            auto erwartet = regulaer[0];
            // Column 6 counted from 0 is Status in kSchueler (SchNummer, Name, Vorname, Geschl,
            // Klasse, Jahrgang, Status). The source without that column gives NULL there, while
            // the rest of each row must be as usual.
            for (auto& zeile : erwartet)
                zeile[6] = QVariant();
            EXPECT_EQ(hier(gruppen[g]), erwartet);
        } else {
            EXPECT_EQ(hier(gruppen[g]), regulaer[g]);
        }
    }
}

// The name of the case becomes part of the test's name, so it has to be unique and may hold
// letters and digits but no spaces or umlauts, as gtest requires. That is why these names differ
// in style from the free text used for traces elsewhere.
INSTANTIATE_TEST_SUITE_P(Schemata, UpdateQuelle, ::testing::ValuesIn(oddFaelle()),
                         [](const auto& info) { return std::string(info.param.name); });

// A source the update cannot read whole: a damaged page under a table, or
// another program's lock. What cannot be read is named and nothing is written
// for it; the rest comes over; the end says in one line what came.
namespace {
// One damaged source. uebernommen says per group whether its rows come from the source afterwards
// or stay as they were; meldung is the complete closing text.
struct Schaden {
    const char* tabelle; // damaged in the source
    Auswahl auswahl;
    std::array<bool, 4> uebernommen; // groups: pupils, remarks, absences, competences
    const char* meldung;
};
} // namespace

// Unlike a source with the wrong structure, a source with a damaged page loses just the groups
// that need the damaged table. The run still counts as done, and the message lists first what
// could not be read and then what came.
TEST_F(UpdateTest, ADamagedSourceTableNamesItsGroupAndWritesNothingForIt)
{
    const char* const gruppen[] = {kSchueler, kAlleBemerkungen, kFehlzeiten, kFueb};
    // The cases cover a damaged table beside healthy ones, a damaged table as the only choice, the
    // pupil table that all groups depend on, and a damaged group next to one that can be taken
    // without the pupils. In none of them do the remarks come over, so their slot checks all
    // half-years against the old state.
    const Schaden faelle[] = {
        {"ZBemerkung",
         kAlles,
         {true, false, true, true},
         "Die Zeugnisbemerkungen konnten aus der gewählten Datenbank nicht gelesen werden und wurden nicht "
         "übernommen. Die Datei \"7a.rbd\" ist beschädigt.\n\n"
         "Übernommen für 7/1: Schülerdaten (30 Schüler), Versäumnisse (27 Schüler), fachübergr. Kompetenzen (26 "
         "Schüler). "
         "Nicht lesbar, daher unverändert: Zeugnisbemerkungen.\n\nNeu in der Klasse: „Nowak, Emilia“."},
        {"ZBemerkung",
         Auswahl{false, true, false, false},
         {false, false, false, false},
         "Die Zeugnisbemerkungen konnten aus der gewählten Datenbank nicht gelesen werden und wurden nicht "
         "übernommen. Die Datei \"7a.rbd\" ist beschädigt.\n\n"
         "Es wurde nichts übernommen. Nicht lesbar, daher unverändert: Zeugnisbemerkungen."},
        // Every group keys by the pupils of the source: without them nobody
        // can tell whose rows they are.
        {"Schueler",
         kAlles,
         {false, false, false, false},
         "Die Schülerdaten konnten aus der gewählten Datenbank nicht gelesen werden und wurden nicht übernommen. Die "
         "Datei \"7a.rbd\" ist beschädigt.\n\nDie Zeugnisbemerkungen konnten aus der gewählten Datenbank nicht "
         "gelesen werden und wurden nicht übernommen. Die Datei \"7a.rbd\" ist beschädigt.\n\nDie Versäumnisse "
         "konnten aus der gewählten Datenbank nicht gelesen werden und wurden nicht übernommen. Die Datei \"7a.rbd\" "
         "ist beschädigt.\n\nDie fachübergr. Kompetenzen konnten aus der gewählten Datenbank nicht gelesen werden und "
         "wurden nicht übernommen. Die Datei \"7a.rbd\" ist beschädigt.\n\nEs wurde nichts übernommen. Nicht lesbar, "
         "daher unverändert: Schülerdaten, Zeugnisbemerkungen, Versäumnisse, fachübergr. Kompetenzen."},
        {"FehlzSch",
         Auswahl{false, false, true, true},
         {false, false, false, true},
         "Die Versäumnisse konnten aus der gewählten Datenbank nicht gelesen werden und wurden nicht übernommen. Die "
         "Datei \"7a.rbd\" ist beschädigt.\n\n"
         "Übernommen für 7/1: fachübergr. Kompetenzen (26 Schüler). Nicht lesbar, daher unverändert: Versäumnisse."},
    };
    for (const Schaden& f : faelle) {
        SCOPED_TRACE(std::string(f.tabelle) + " " + std::to_string(f.auswahl.schuelerdaten));
        ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("ziel"))));
        // Enciphered: any byte changed in a page makes it unreadable.
        const QString q = quelle(false, true);
        // The rows of the source are read while they still can be read. After the damage the
        // expectation could no longer be taken from the file.
        QList<QList<QVariant>> regulaer[4], vorher[4];
        {
            Database src;
            oeffne(src, q);
            for (int g = 0; g < 4; ++g)
                regulaer[g] = lies(src, gruppen[g]);
        }
        for (int g = 0; g < 4; ++g)
            vorher[g] = hier(gruppen[g]);
        ASSERT_TRUE(beschaedigeTabelle(q, QLatin1String(f.tabelle)));

        // The log is emptied so that the question about the backup, looked for at the end of the
        // loop, can only come from this run.
        dialogs.log.clear();
        const DatenUpdate::Bericht b = bericht(f.auswahl, q);
        // A group that cannot be read does not make the run fail, not even when nothing at all was
        // taken; the reason is in the message.
        EXPECT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
        EXPECT_EQ(b.meldung(), QString::fromUtf8(f.meldung));
        for (int g = 0; g < 4; ++g) {
            SCOPED_TRACE(gruppen[g]);
            EXPECT_EQ(hier(gruppen[g]), f.uebernommen[g] ? regulaer[g] : vorher[g]);
        }
        // The backup is offered only once the read found something to take.
        EXPECT_EQ(dialogs.asked(QStringLiteral("Soll eine Sicherungskopie")),
                  std::find(f.uebernommen.begin(), f.uebernommen.end(), true) != f.uebernommen.end());
    }
}

// A lock is a passing state, so the message has to ask the teacher to close the other program and
// try again, and must not call the file damaged. It is met at two places: when the source is
// opened, and when it is read.
TEST_F(UpdateTest, ASourceAnotherProgramHoldsIsNamedAsInUse)
{
    const QString q = quelle(false, true);
    const char* const gruppen[] = {kSchueler, kAlleBemerkungen, kFehlzeiten, kFueb};
    QList<QList<QVariant>> vorher[4];
    for (int g = 0; g < 4; ++g)
        vorher[g] = hier(gruppen[g]);
    const QString benutzt = QStringLiteral("Die Datei \"7a.rbd\" wird gerade von einem anderen Programm benutzt. Bitte "
                                           "das andere Programm schließen und es noch einmal versuchen.");
    // In both blocks below the lock is held until the block ends, so no waiting could help. The
    // value limits how long the run tries before it gives up.
    Database::setBusyTimeout(200);
    {
        // Held when the run opens the source.
        const SperrendesProgramm sperre(q);
        ASSERT_TRUE(sperre.gesperrt());
        EXPECT_EQ(lauf(kAlles, q).grund(), QStringLiteral("Konnte Datenbank nicht öffnen.\n\n") + benutzt +
                                               QStringLiteral(" Es wurde nichts übernommen."));
    }
    {
        // Taken after the source was opened.
        Database src;
        // The order makes the case: opened first and locked after. The other way round the open
        // itself would meet the lock, as in the block above.
        oeffne(src, q);
        const SperrendesProgramm sperre(q);
        ASSERT_TRUE(sperre.gesperrt());
        // Calls the step behind the file dialog directly, since the source is already open. It
        // takes the stored code "071" and not the row text "7/1", and its message lacks the
        // sentence about opening the database.
        EXPECT_EQ(DatenUpdate::uebernehme(src, globalsModule::SekIDB, kAlles, QStringLiteral("071")).meldung(),
                  benutzt + QStringLiteral(" Es wurde nichts übernommen."));
    }
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(hier(gruppen[g]), vorher[g]) << gruppen[g];
}

// A number in the source that is none (1e300, inf, "12abc", 3.5), a pupil
// number below 1 or an absence total no half-year holds cannot be taken
// over: read as 0 it would give a pupil the number 0 and leave his remarks,
// absences and competences under the old one with no pupil. Its group is
// named as not read and keeps its rows here; the other groups come.
TEST_F(UpdateTest, ANumberThatIsNoneFailsItsGroupAndRenumbersNobody)
{
    // Each case puts one impossible value into an otherwise regular source and names the groups it
    // stops. A bad pupil number also stops the remarks, which need the whole pupil list, while
    // absences and competences still come for the pupils that can be told apart.
    const char* const gruppen[] = {kSchueler, kBemerkungen, kFehlzeiten, kFueb};
    // A sub-select for the first absence row of the half-year, so the case changes one row
    // whatever rowids the fixture has. It belongs to Albers, Jonas, whose name the messages are
    // expected to give.
    const char* const ersteFehlzeit = "(SELECT MIN(rowid) FROM FehlzSch WHERE Stufe = '071')";
    const char* const ersteKompetenz = "(SELECT MIN(rowid) FROM Kompetenzen WHERE Stufe = '071' AND KompArt = 'Fueb')";
    // Lange is pupil 12. 4294967308 is 2^32 + 12, so cut to 32 bits it would look like her own
    // number, just as the negative one would. SQLite reads 9e999 as infinity. The same 1e300 is
    // quoted as "1e+300" from the Integer column but as "1.0e+300" from Komp2, because a text
    // column stores the number already turned into text.
    const struct {
        const char* name;
        QString aendern;                 // on the source
        std::array<bool, 4> uebernommen; // pupils, remarks, absences, competences
        const char* grund;               // in the message
        const char* unveraendert;        // the groups named as not read
    } faelle[] = {
        // The remarks read the pupils' numbers too.
        {"Schülernummer 1e300",
         "UPDATE Schueler SET SchNummer = 1e300 WHERE Name = 'Lange'",
         {false, false, true, true},
         "In der Tabelle \"Schueler\" (Lange, Mia) steht in der Spalte \"SchNummer\" „1e+300“, keine ganze Zahl, die "
         "übernommen werden kann.",
         "Schülerdaten, Zeugnisbemerkungen"},
        {"Schülernummer inf",
         "UPDATE Schueler SET SchNummer = 9e999 WHERE Name = 'Lange'",
         {false, false, true, true},
         "(Lange, Mia) steht in der Spalte \"SchNummer\" „inf“",
         "Schülerdaten, Zeugnisbemerkungen"},
        {"Schülernummer Text",
         "UPDATE Schueler SET SchNummer = '12abc' WHERE Name = 'Lange'",
         {false, false, true, true},
         "„12abc“",
         "Schülerdaten, Zeugnisbemerkungen"},
        {"Schülernummer leer",
         "UPDATE Schueler SET SchNummer = NULL WHERE Name = 'Lange'",
         {false, false, true, true},
         "(Lange, Mia) steht in der Spalte \"SchNummer\" nichts.",
         "Schülerdaten, Zeugnisbemerkungen"},
        {"Schülernummer jenseits von int",
         "UPDATE Schueler SET SchNummer = 4294967308 WHERE Name = 'Lange'",
         {false, false, true, true},
         "„4294967308“",
         "Schülerdaten, Zeugnisbemerkungen"},
        {"Schülernummer -5",
         "UPDATE Schueler SET SchNummer = -5 WHERE Name = 'Lange'",
         {false, false, true, true},
         "(Lange, Mia) steht in der Spalte \"SchNummer\" „-5“, keine Schülernummer (eine ganze Zahl ab 1).",
         "Schülerdaten, Zeugnisbemerkungen"},
        {"Schülernummer 0",
         "UPDATE Schueler SET SchNummer = 0 WHERE Name = 'Lange'",
         {false, false, true, true},
         "„0“, keine Schülernummer",
         "Schülerdaten, Zeugnisbemerkungen"},
        // 12 - 2^32: cut to 32 bits it would be pupil 12.
        {"Schülernummer unter int",
         "UPDATE Schueler SET SchNummer = -4294967284 WHERE Name = 'Lange'",
         {false, false, true, true},
         "„-4294967284“",
         "Schülerdaten, Zeugnisbemerkungen"},
        {"Fehltage -5",
         QStringLiteral("UPDATE FehlzSch SET Tage = -5 WHERE rowid = ") + ersteFehlzeit,
         {true, true, false, true},
         "In der Tabelle \"FehlzSch\" (Albers, Jonas) steht in der Spalte \"Tage\" „-5“, keine Anzahl von Tagen "
         "eines Halbjahres (0 bis 184).",
         "Versäumnisse"},
        {"Fehlstunden 2147483647",
         QStringLiteral("UPDATE FehlzSch SET Stunden = 2147483647 WHERE rowid = ") + ersteFehlzeit,
         {true, true, false, true},
         "steht in der Spalte \"Stunden\" „2147483647“, keine Anzahl von Stunden eines Halbjahres (0 bis 4416).",
         "Versäumnisse"},
        {"Fehlzeiten unter Schülernummer 0",
         QStringLiteral("UPDATE FehlzSch SET SchNummer = 0 WHERE rowid = ") + ersteFehlzeit,
         {true, true, false, true},
         "steht in der Spalte \"SchNummer\" „0“, keine Schülernummer",
         "Versäumnisse"},
        {"Fehltage 3.5",
         QStringLiteral("UPDATE FehlzSch SET Tage = 3.5 WHERE rowid = ") + ersteFehlzeit,
         {true, true, false, true},
         "steht in der Spalte \"Tage\" „3.5“, keine ganze Zahl",
         "Versäumnisse"},
        {"Kompetenzen 1e300",
         QStringLiteral("UPDATE Kompetenzen SET SchNummer = 1e300 WHERE rowid = ") + ersteKompetenz,
         {true, true, true, false},
         "In der Tabelle \"Kompetenzen\" (ohne gültige Schülernummer) steht in der Spalte \"SchNummer\" „1e+300“",
         "fachübergr. Kompetenzen"},
        // A competence value that is no competence string, as a number that is none.
        {"Kompetenzwert 1e300",
         QStringLiteral("UPDATE Kompetenzen SET Komp2 = 1e300 WHERE rowid = ") + ersteKompetenz,
         {true, true, true, false},
         "In der Tabelle \"Kompetenzen\" (Albers, Jonas) steht in der Spalte \"Komp2\" „1.0e+300“, keine "
         "Kompetenzangabe, die übernommen werden kann.",
         "fachübergr. Kompetenzen"},
        {"Kompetenzwert aus Bytes",
         QStringLiteral("UPDATE Kompetenzen SET Komp1 = CAST(X'3100FF1B32' AS TEXT) WHERE rowid = ") + ersteKompetenz,
         {true, true, true, false},
         "steht in der Spalte \"Komp1\" ein Text mit Steuer- oder Sonderzeichen, keine Kompetenzangabe",
         "fachübergr. Kompetenzen"},
        {"Kompetenzwert -5",
         QStringLiteral("UPDATE Kompetenzen SET Komp4 = -5 WHERE rowid = ") + ersteKompetenz,
         {true, true, true, false},
         "steht in der Spalte \"Komp4\" „-5“, keine Kompetenzangabe",
         "fachübergr. Kompetenzen"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("ziel"))));
        const QString q = quelle();
        QList<QList<QVariant>> regulaer[4], vorher[4];
        {
            Database src;
            oeffne(src, q);
            // Read before f.aendern is applied, so regulaer holds the rows a healthy source would
            // have given.
            for (int g = 0; g < 4; ++g)
                regulaer[g] = lies(src, gruppen[g]);
            ASSERT_TRUE(src.exec(f.aendern)) << src.lastError().toStdString();
        }
        for (int g = 0; g < 4; ++g)
            vorher[g] = hier(gruppen[g]);

        // Without her pupil row the rows under Lange's number are nobody's in
        // the source: that is named, and they are not taken; nor, without the
        // pupils, are those of Emilia (31), whom the class lacks.
        const DatenUpdate::Bericht b = bericht(kAlles, q);
        EXPECT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
        const QString m = b.meldung();
        EXPECT_TRUE(m.contains(QString::fromUtf8(f.grund))) << m.toStdString();
        // The full stop belongs to the comparison: it ends the list of groups, so a further group
        // named as unreadable would make the check fail.
        EXPECT_TRUE(m.contains(QStringLiteral("Nicht lesbar, daher unverändert: ") + QString::fromUtf8(f.unveraendert) +
                               QLatin1Char('.')))
            << m.toStdString();
        for (int g = 0; g < 4; ++g) {
            SCOPED_TRACE(gruppen[g]);
            // Starts from the simple answer, the rows of the source for a group that came and the
            // old rows for one that did not. The block below corrects it for groups that came
            // without the pupils.
            auto erwartet = f.uebernommen[g] ? regulaer[g] : vorher[g];
            if (f.uebernommen[g] && !f.uebernommen[0]) {
                // Makes a test for "this row belongs to pupil n", again by column 0. It is used
                // with 12 for Lange and 31 for Emilia.
                const auto eigene = [](int n) { return [n](const QList<QVariant>& z) { return z[0].toInt() == n; }; };
                erwartet.removeIf(eigene(12));
                erwartet.removeIf(eigene(31));
                // Lange's source rows were taken out above because no valid pupil there owns them.
                // Her rows here are not touched by the run, so the old ones are put back into the
                // expectation.
                for (const auto& zeile : vorher[g])
                    if (eigene(12)(zeile))
                        erwartet << zeile;
                // The rows just added stand at the end, but the queries deliver them by pupil
                // number. The stable sort puts them in place without changing the order of rows
                // that share a number.
                std::stable_sort(erwartet.begin(), erwartet.end(),
                                 [](const auto& a, const auto& b) { return a[0].toInt() < b[0].toInt(); });
            }
            EXPECT_EQ(hier(gruppen[g]), erwartet);
        }
        // Nobody got the number 0.
        EXPECT_TRUE(hier("SELECT * FROM Schueler WHERE SchNummer = 0").isEmpty());
    }
}

// Totals up to what a half-year holds are taken over, and so is any Versp.
TEST_F(UpdateTest, TotalsAtTheirBoundsAreTakenOver)
{
    // The counterpart to the cases above: the limits named in those messages are themselves
    // allowed.
    const QString q = quelle();
    {
        Database src;
        oeffne(src, q);
        // 184 days and 4416 hours, which is 184 times 24, are the highest totals that pass. Versp
        // has no range of its own, so -3 must come through unchanged. One row carries all five
        // values and no other has 184 days, which is how it is found again.
        ASSERT_TRUE(src.exec("UPDATE FehlzSch SET Tage = 184, TageU = 184, Stunden = 4416, StundenU = 4416, Versp = -3 "
                             "WHERE rowid = (SELECT MIN(rowid) FROM FehlzSch WHERE Stufe = '071')"));
    }
    const DatenUpdate::Bericht b = bericht(kAlles, q);
    // A total refused at its limit would show up here first, as the absences would be named as not
    // readable.
    EXPECT_FALSE(b.meldung().contains("Nicht lesbar")) << b.meldung().toStdString();
    EXPECT_EQ(
        hier("SELECT Tage, TageU, Stunden, StundenU, Versp FROM FehlzSch WHERE Stufe = '071' AND Tage = 184").value(0),
        (QList<QVariant>{184, 184, 4416, 4416, -3}));
}

// Every caller of integer() gets a number, never undefined behaviour, and
// the checked read tells a whole number from anything else.
TEST(UpdateRegeln, StoredNumbersAreReadWithoutUndefinedBehaviour)
{
    // The ends of the 64-bit range, at which integer() stops for values beyond it.
    constexpr qint64 kMax = std::numeric_limits<qint64>::max(), kMin = std::numeric_limits<qint64>::min();
    const double inf = std::numeric_limits<double>::infinity();
    // For 3.5 integer() cuts to 3 and ganzzahl() refuses. 2^63 is one more than the largest
    // qint64, so the first gives the maximum and the second nothing, whereas -2^63 is the smallest
    // qint64 itself and passes both. Text has to be digits from end to end for ganzzahl(): "12abc"
    // and " 12" are refused although integer() finds the 12 in them. NaN and NULL read as 0.
    const struct {
        const char* name;
        QVariant wert;
        qint64 integer;
        std::optional<qint64> ganzzahl;
    } faelle[] = {
        {"ganze Zahl", QVariant(qint64(12)), 12, 12},
        {"Dezimalzahl ohne Rest", QVariant(12.0), 12, 12},
        {"Dezimalzahl", QVariant(3.5), 3, std::nullopt},
        {"1e300", QVariant(1e300), kMax, std::nullopt},
        {"-1e300", QVariant(-1e300), kMin, std::nullopt},
        {"2^63", QVariant(9223372036854775808.0), kMax, std::nullopt},
        {"-2^63", QVariant(-9223372036854775808.0), kMin, kMin},
        {"inf", QVariant(inf), kMax, std::nullopt},
        {"-inf", QVariant(-inf), kMin, std::nullopt},
        {"NaN", QVariant(std::nan("")), 0, std::nullopt},
        {"Text", QVariant(QStringLiteral("12")), 12, 12},
        {"Text mit Buchstaben", QVariant(QStringLiteral("12abc")), 12, std::nullopt},
        {"Text mit Leerzeichen", QVariant(QStringLiteral(" 12")), 12, std::nullopt},
        {"leer", QVariant(), 0, std::nullopt},
    };
    for (const auto& f : faelle) {
        // A result with one column and one row is put together by hand, so values such as NaN,
        // which SQLite would store as NULL, reach the two functions as they are.
        ResultSet rs;
        rs.m_columns = {QStringLiteral("SchNummer")};
        rs.m_rows = {{f.wert}};
        EXPECT_EQ(rs.first().integer(QStringLiteral("SchNummer")), f.integer) << f.name;
        EXPECT_EQ(rs.first().ganzzahl(QStringLiteral("SchNummer")), f.ganzzahl) << f.name;
    }
}

// A pupil's rows stay with that pupil. Every table keys by the pupil's
// number: before anything is taken, a number that names another child in the
// source, and a pupil here whose rows would be left without one, are named
// in one question; its safe answer (Enter, Esc) takes nothing.
namespace {
// Every row of every table here, to see that nothing changed.
QMap<QString, QList<QList<QVariant>>> allesHier()
{
    // Takes the table names from the database itself, so tables that no query in this file
    // mentions are covered too. Rows come in rowid order and with all columns.
    QMap<QString, QList<QList<QVariant>>> alles;
    auto tabellen = globalsModule::SekIDB.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    EXPECT_TRUE(tabellen);
    // A failed query leaves tabellen empty; the check in the loop condition keeps it from being
    // read, and the EXPECT above has recorded the failure.
    for (int i = 0; tabellen && i < tabellen->size(); ++i) {
        const QString t = tabellen->row(i).text(QStringLiteral("name"));
        // The pointer handed to lies() belongs to a temporary byte array. That is valid because
        // the temporary lives until the whole statement has finished, and lies() has copied the
        // rows by then.
        alles[t] = lies(globalsModule::SekIDB, ("SELECT * FROM \"" + t + "\" ORDER BY rowid").toUtf8().constData());
    }
    return alles;
}
} // namespace

// Adds the helpers for runs in which the teacher is asked about children. Mind the overloads: here
// the third argument of lauf() is the answer or the list of answers after the file chooser, not
// the half-year, and the whole Bericht comes back instead of the Ergebnis alone.
class UpdateVerwechslung : public UpdateLaeufe<UpdateTest> {};

// Sören was added here as number 31 with remarks, ratings and last
// half-year's absences; the source has Emilia as 31. As a boy he is another
// child than she; without his sex the rule cannot tell, and the teacher
// decides, per child. Nothing of one child ever stands under the other.
TEST_F(UpdateVerwechslung, ANumberThatNamesAnotherChildIsAskedAndTheSafeAnswerTakesNothing)
{
    // One source serves all cases; they differ in what is known of Sören's sex, in the groups
    // ticked and in the answer about the pair. Each case is first answered safely in several ways,
    // to show that nothing changes, and then accepted.
    const QString q = quelle();
    const QString soeren =
        QStringLiteral("Nr. 31 ist hier „Jäger, Sören“, in der gewählten Datenbank „Nowak, Emilia“: ");
    const QString emilia = QStringLiteral("Für „Nowak, Emilia“ (Nr. 31 der gewählten Datenbank) gibt es hier keinen "
                                          "Schüler: die Zeugnisbemerkungen (7/1) würden nicht übernommen.");
    // How a pair of children is named, in the question as well as in the closing message. Both
    // numbers are given because they need not be equal.
    const QString paar = QStringLiteral("„Jäger, Sören“ (hier Nr. 31) und „Nowak, Emilia“ (Nr. 31 der gewählten "
                                        "Datenbank)");
    // The two values in which a mix-up would show: whose name stands under 31 and whose remark.
    const char* const bemerkung31 = "SELECT BemNeig FROM ZBemerkung WHERE SchNummer = 31 AND Stufe = '071'";
    const char* const name31 = "SELECT Vorname FROM Schueler WHERE SchNummer = 31";
    // antwort decides how many questions a case has. Where it is empty the sex settles that these
    // are two children and just the plan is asked about; otherwise the answer comes first, and
    // frage begins by repeating it.
    const struct {
        const char* name;
        const char* geschl;
        Auswahl auswahl;
        QString antwort; // per child, "" when nothing is asked per child
        QString frage;
        // After "Trotzdem übernehmen": who is 31, and whose remark 31 holds
        // (nullptr: Emilia's from the source; "": none).
        const char* vorname;
        const char* bemerkung;
    } faelle[] = {
        // He leaves, and every row of his goes with him: none passes to her.
        {"Junge, Schülerdaten und Versäumnisse",
         "M",
         {true, false, true, false},
         {},
         soeren + "„Jäger, Sören“ ist in der gewählten Datenbank nicht verzeichnet und verlässt die Klasse; mit ihm "
                  "gehen: die Zeugnisbemerkungen, Kompetenzbewertungen und Fehlzeiten, die gelöscht werden.",
         "Emilia",
         ""},
        // Without the pupils her rows reach no child here; his stay his.
        {"Junge, nur die Bemerkungen",
         "M",
         {false, true, false, false},
         {},
         emilia,
         "Sören",
         "Sören verhält sich im Unterricht ruhig."},
        {"Junge, Bemerkungen, Versäumnisse, Kompetenzen",
         "M",
         {false, true, true, true},
         {},
         emilia,
         "Sören",
         "Sören verhält sich im Unterricht ruhig."},
        // Whether he is she, the teacher says.
        {"ohne Geschlecht, zwei Kinder",
         nullptr,
         {false, true, false, false},
         "zwei verschiedene Kinder",
         "Nach Ihren Antworten:\n" + paar + ": zwei verschiedene Kinder\n\n" + emilia,
         "Sören",
         "Sören verhält sich im Unterricht ruhig."},
        {"ohne Geschlecht, derselbe Schüler",
         nullptr,
         {false, true, false, false},
         "derselbe Schüler",
         "Nach Ihren Antworten:\n" + paar + ": derselbe Schüler\n\n" + soeren +
             "„Jäger, Sören“ heißt in der gewählten Datenbank „Nowak, Emilia“ (nach Ihrer Antwort); seine Einträge "
             "dort kommen zu ihm.",
         "Sören",
         nullptr},
        {"ohne Geschlecht, zwei Kinder, Schülerdaten",
         nullptr,
         {true, true, false, false},
         "zwei verschiedene Kinder",
         "Nach Ihren Antworten:\n" + paar + ": zwei verschiedene Kinder\n\n" + soeren +
             "„Jäger, Sören“ ist nach Ihrer Antwort in der gewählten Datenbank nicht verzeichnet und verlässt die "
             "Klasse; mit ihm gehen: die Zeugnisbemerkungen, Kompetenzbewertungen und Fehlzeiten, die gelöscht "
             "werden.",
         "Emilia",
         nullptr},
    };
    QList<QList<QVariant>> emiliasBemerkung;
    {
        Database src;
        oeffne(src, q);
        // Kept as rows from the source, because the expected text is whatever the fixture gives
        // Emilia. It is the expectation for the cases with bemerkung set to nullptr.
        emiliasBemerkung = lies(src, bemerkung31);
    }
    ASSERT_FALSE(emiliasBemerkung.isEmpty());
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("ziel"))));
        // Sören is entered without Geschl, so it is NULL until the case sets it below. His remark
        // and rating belong to 071 but his absences to 062: the run for 7/1 has to account for his
        // rows of another half-year as well.
        ASSERT_TRUE(globalsModule::SekIDB.execScript(QStringLiteral(
            "INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, Jahrgang) VALUES (31, 'Jäger', 'Sören', '7a', "
            "'7'); INSERT INTO ZBemerkung VALUES (31, '071', 'Sören verhält sich im Unterricht ruhig.', '', ''); "
            "INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, Zusatz) "
            "VALUES (31, '071', 'Fueb', '111100000', '', '', '', 'Sören arbeitet genau.'); "
            "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) VALUES (31, '062', 4, 0, 2, "
            "0);")));
        if (f.geschl) {
            ASSERT_TRUE(globalsModule::SekIDB.exec(
                QStringLiteral("UPDATE Schueler SET Geschl = ? WHERE SchNummer = 31"), {QLatin1String(f.geschl)}));
        }
        // The rows show what changed if something did; the checksum below is the stricter test, as
        // it also notices a write that left the same rows behind.
        const auto vorher = allesHier();
        const QByteArray summe = pruefsumme(globalsModule::SekIDB.path());
        // The safe answers, to the question per child or to the plan's.
        for (const QString& sicher : {ScriptedDialogs::kEnter, ScriptedDialogs::kEsc, kNichtsUebernehmen}) {
            // Where the pair is asked about, the safe answer is given to the second question after
            // a real answer to the first. The safe answer to the first question is tried
            // separately further down.
            const QStringList antworten = f.antwort.isEmpty() ? QStringList{sicher} : QStringList{f.antwort, sicher};
            DatenUpdate::Bericht b = lauf(f.auswahl, q, antworten);
            EXPECT_EQ(frageZu({31}), kFrage + f.frage + kSoll);
            // A declined run is neither a success nor an error. It reports that there was nothing
            // to do and has no closing message, as the teacher has just decided it himself.
            EXPECT_TRUE(b.ergebnis.nichtsGefunden()) << b.ergebnis.grund().toStdString();
            EXPECT_EQ(b.meldung(), QString());
            EXPECT_EQ(allesHier(), vorher);
            EXPECT_EQ(pruefsumme(globalsModule::SekIDB.path()), summe);
            if (f.antwort.isEmpty())
                continue;
            // Now the safe answer meets the question about the pair. The run must end there, so
            // the plan's question is expected to be empty.
            b = lauf(f.auswahl, q, QStringList{sicher});
            // The question gives what is known of both children so the teacher can judge. A date
            // is printed the German way, and an unknown one is said to be unknown.
            EXPECT_EQ(entscheidung(), QStringList{paar + "\nhier: Geburtsdatum unbekannt; in der gewählten Datenbank: "
                                                         "geb. 02.04.2013, Mädchen"});
            EXPECT_EQ(frage(), QString());
            EXPECT_TRUE(b.ergebnis.nichtsGefunden()) << b.ergebnis.grund().toStdString();
            EXPECT_EQ(pruefsumme(globalsModule::SekIDB.path()), summe);
        }
        // The other answer does what the question said.
        const QStringList antworten = f.antwort.isEmpty() ? QStringList{kTrotzdem} : QStringList{f.antwort, kTrotzdem};
        const DatenUpdate::Bericht b = lauf(f.auswahl, q, antworten);
        EXPECT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
        EXPECT_EQ(hier(name31), (QList<QList<QVariant>>{{QString::fromUtf8(f.vorname)}}));
        // Three expectations in one field: an empty text means that no remark may stand under 31,
        // any other text is the remark itself, and nullptr means Emilia's remark as the source
        // holds it.
        if (f.bemerkung && !*f.bemerkung)
            EXPECT_EQ(hier(bemerkung31), QList<QList<QVariant>>{});
        else if (f.bemerkung)
            EXPECT_EQ(hier(bemerkung31), (QList<QList<QVariant>>{{QString::fromUtf8(f.bemerkung)}}));
        else
            EXPECT_EQ(hier(bemerkung31), emiliasBemerkung);
        // The end names the answer.
        if (!f.antwort.isEmpty()) {
            // The answer is written into the closing message, so that a wrong click can be noticed
            // afterwards.
            EXPECT_TRUE(b.meldung().contains(QStringLiteral("Nach Ihrer Antwort sind ") + paar + QLatin1Char(' ') +
                                             f.antwort + QLatin1Char('.')))
                << b.meldung().toStdString();
        }
    }
}

// The source renumbers: Albers 1 -> 40, Becker 2 -> 1, with their rows of
// this half-year. Each takes his other rows along to his new number (none of
// them is the source's there); nothing is taken from a child, so nothing is
// asked.
TEST_F(UpdateVerwechslung, ARenumberingSourceTakesEachPupilsRowsAlong)
{
    const QString q = quelle();
    {
        Database src;
        oeffne(src, q);
        // 1 has to become 40 before 2 becomes 1. In the other order Becker's rows would first join
        // those of Albers under 1, and both would then move to 40. KurseSch is not in the list:
        // courses are not part of the update, so they can only follow through the rows kept here.
        for (const char* t : {"Schueler", "ZBemerkung", "FehlzSch", "Kompetenzen", "KompetenzenFach"})
            ASSERT_TRUE(src.execScript(QStringLiteral("UPDATE %1 SET SchNummer = 40 WHERE SchNummer = 1; "
                                                      "UPDATE %1 SET SchNummer = 1 WHERE SchNummer = 2;")
                                           .arg(QLatin1String(t))))
                << src.lastError().toStdString();
    }
    // The remarks of the other half-years under a given number. The run for 7/1 brings none of
    // these from the source, so they show whether the pupil's own rows moved with him.
    const auto albersHier = [](int n) {
        return hier(QStringLiteral("SELECT Stufe, BemNeig FROM ZBemerkung WHERE SchNummer = %1 AND Stufe <> '071' "
                                   "ORDER BY rowid")
                        .arg(n)
                        .toUtf8()
                        .constData());
    };
    // The same for Becker with absences, a group that is not even ticked in this run. His rows
    // have to move nevertheless, because his number changes.
    const auto beckerHier = [](int n) {
        return hier(QStringLiteral("SELECT Stufe, Tage, Stunden FROM FehlzSch WHERE SchNummer = %1 AND Stufe <> '071' "
                                   "ORDER BY rowid")
                        .arg(n)
                        .toUtf8()
                        .constData());
    };
    const auto albers = albersHier(1);
    const auto becker = beckerHier(2);
    // Both must have rows outside 7/1, or the comparisons after the move would be between empty
    // lists.
    ASSERT_FALSE(albers.isEmpty());
    ASSERT_FALSE(becker.isEmpty());
    const char* const albersKurse = "SELECT count(*) FROM KurseSch WHERE SchNummer = %1";
    const QString kurse =
        hier(QString::fromLatin1(albersKurse).arg(1).toUtf8().constData()).value(0).value(0).toString();

    // The absences of the colleague's copy would empty some typed values: not taken here.
    const DatenUpdate::Bericht b = lauf({true, true, false, true}, q, kTrotzdem);
    EXPECT_EQ(frage(), QString());
    EXPECT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
    EXPECT_EQ(hier("SELECT Name FROM Schueler WHERE SchNummer IN (1, 2, 40) ORDER BY SchNummer"),
              (QList<QList<QVariant>>{{"Becker"}, {"Albers"}}));
    // Albers is read under 40 and Becker under 1, against what stood under 1 and 2 before. A move
    // done row by row in the wrong order would mix the two at number 1.
    EXPECT_EQ(albersHier(40), albers);
    EXPECT_EQ(beckerHier(1), becker);
    EXPECT_EQ(hier(QString::fromLatin1(albersKurse).arg(40).toUtf8().constData()),
              (QList<QList<QVariant>>{{kurse.toLongLong()}}));
    // Number 2 is nobody's now. A row left there would belong to the next child who gets the
    // number.
    for (const char* t : {"ZBemerkung", "FehlzSch", "Kompetenzen", "KompetenzenFach", "KurseSch"})
        EXPECT_EQ(hier(QStringLiteral("SELECT count(*) FROM %1 WHERE SchNummer = 2")
                           .arg(QLatin1String(t))
                           .toUtf8()
                           .constData()),
                  (QList<QList<QVariant>>{{0}}))
            << t;
}

// The run makes its plan first and asks from it: whatever the question names
// for a number is what the file holds there afterwards, row by row, and each
// safe answer leaves the file byte for byte.
TEST_F(UpdateVerwechslung, TheQuestionNamesWhatTheFileHoldsAfterwards)
{
    // A row afterwards: as the source holds it (wert nullopt) or the value given.
    struct Danach {
        // sql is run on the source before the update and on the class after it. Without a wert the
        // two results have to be equal; with one the class must give that value, whatever the
        // source says.
        const char* sql;
        std::optional<QList<QList<QVariant>>> wert;
    };
    // Tobias alone, and below his rows, as separate texts. All his texts carry his name, so it is
    // plain from a failure whose row has landed where. As 'M' he cannot be the same child as
    // Emilia, so there is no question about the pair.
    const QString tobias =
        QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang) VALUES (31, "
                       "'Brandt', 'Tobias', 'M', '7a', '7'); ");
    const QString tobiasZeilen = QStringLiteral(
        "INSERT INTO ZBemerkung VALUES (31, '071', 'Tobias liest viel.', 'Tobias rechnet sicher.', ''); "
        "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) VALUES (31, '071', 2, 0, 1, 0); "
        "INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, Zusatz) "
        "VALUES (31, '071', 'Fueb', '111100003', '', '', '', 'Tobias fragt nach.');");
    const QString tobiasEmilia =
        QStringLiteral("Nr. 31 ist hier „Brandt, Tobias“, in der gewählten Datenbank „Nowak, Emilia“: ");
    const QString emilia =
        QStringLiteral("Für „Nowak, Emilia“ (Nr. 31 der gewählten Datenbank) gibt es hier keinen Schüler: die ");
    const char* const bemerkung31 = "SELECT BemNeig, BemNoten, BemEntw FROM ZBemerkung WHERE SchNummer = 31";
    const char* const fueb31 = "SELECT Komp1, Zusatz FROM Kompetenzen WHERE SchNummer = 31 AND KompArt = 'Fueb'";
    // hier and dort are scripts applied to the class and to the source before the run; either may
    // be empty. The fourth case removes Becker from the pupil list of the source but leaves his
    // absences there, and adds a row for 50, a number known to neither side: neither may be taken,
    // and Becker keeps his 6, 1, 10, 1.
    const struct {
        const char* name;
        QString hier, dort; // changes here and in the source
        Auswahl auswahl;
        QString frage;
        QList<Danach> danach;
    } faelle[] = {
        // He leaves with all his rows; she gets her remarks, and nothing of his.
        {"Tobias geht, Emilia kommt",
         tobias + tobiasZeilen,
         {},
         {true, true, false, false},
         tobiasEmilia + "„Brandt, Tobias“ ist in der gewählten Datenbank nicht verzeichnet und verlässt die Klasse; "
                        "mit ihm gehen: die Zeugnisbemerkungen, Kompetenzbewertungen und Fehlzeiten, die gelöscht "
                        "werden.",
         {{"SELECT Vorname FROM Schueler WHERE SchNummer = 31", {{{"Emilia"}}}},
          {bemerkung31, std::nullopt},
          {fueb31, QList<QList<QVariant>>{}},
          {"SELECT Tage FROM FehlzSch WHERE SchNummer = 31", QList<QList<QVariant>>{}}}},
        // The remarks alone: 31 is nobody here, and her remark is nobody's.
        {"Emilias Bemerkung ohne Schüler",
         {},
         {},
         {false, true, false, false},
         emilia + "Zeugnisbemerkungen (7/1) würden nicht übernommen.",
         {{bemerkung31, QList<QList<QVariant>>{}}, {"SELECT count(*) FROM Schueler WHERE SchNummer = 31", {{{0}}}}}},
        // Her ratings come to no other child; his stay.
        {"Kompetenzen eines anderen Kindes",
         tobias + tobiasZeilen,
         "INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, Zusatz) "
         "VALUES (31, '071', 'Fueb', '222200004', '', '', '', 'Emilia hilft gern.');",
         {false, false, false, true},
         emilia + "fachübergreifenden Kompetenzen (7/1) würden nicht übernommen.",
         {{fueb31, {{{"111100003", "Tobias fragt nach."}}}},
          {"SELECT Vorname FROM Schueler WHERE SchNummer = 31", {{{"Tobias"}}}},
          {bemerkung31, {{{"Tobias liest viel.", "Tobias rechnet sicher.", ""}}}}}},
        // Rows the source keeps under a number its pupil list lacks are nobody's.
        {"Fehlzeiten ohne Schüler in der Quelle",
         {},
         "DELETE FROM Schueler WHERE SchNummer = 2; INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, "
         "StundenU) VALUES (50, '071', 4, 1, 3, 0);",
         {false, false, true, false},
         "Die Fehlzeiten (7/1), die in der gewählten Datenbank unter Nr. 2 ohne Schüler stehen, würden nicht "
         "übernommen.\n"
         "Die Fehlzeiten (7/1), die in der gewählten Datenbank unter Nr. 50 ohne Schüler stehen, würden nicht "
         "übernommen.",
         {{"SELECT Tage, TageU, Stunden, StundenU FROM FehlzSch WHERE SchNummer = 2 AND Stufe = '071'",
           {{{6, 1, 10, 1}}}},
          {"SELECT count(*) FROM FehlzSch WHERE SchNummer = 50", {{{0}}}},
          {"SELECT Name FROM Schueler WHERE SchNummer = 2", {{{"Becker"}}}}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("ziel"))));
        const QString q = quelle();
        QList<QList<QList<QVariant>>> ausQuelle;
        {
            Database src;
            oeffne(src, q);
            if (!f.dort.isEmpty()) {
                ASSERT_TRUE(src.execScript(f.dort)) << src.lastError().toStdString();
            }
            // Read after dort was applied, because that script is part of the source the run sees,
            // and before the run itself.
            for (const Danach& d : f.danach)
                ausQuelle << lies(src, d.sql);
        }
        if (!f.hier.isEmpty()) {
            ASSERT_TRUE(globalsModule::SekIDB.execScript(f.hier)) << globalsModule::SekIDB.lastError().toStdString();
        }
        // Taken after the case's own rows were entered, so it marks the state to which a declined
        // run has to leave the file.
        const QByteArray summe = pruefsumme(globalsModule::SekIDB.path());
        for (const QString& sicher : {ScriptedDialogs::kEnter, kNichtsUebernehmen}) {
            dialogs.answers.clear();
            EXPECT_TRUE(lauf(f.auswahl, q, sicher).ergebnis.nichtsGefunden());
            // The same question must come each time. A declined run that had already changed
            // something would ask differently the second time.
            EXPECT_EQ(frageZu({31}), kFrage + f.frage + kSoll);
            EXPECT_EQ(pruefsumme(globalsModule::SekIDB.path()), summe);
        }
        dialogs.answers.clear();
        EXPECT_TRUE(lauf(f.auswahl, q, kTrotzdem).ergebnis.erledigt());
        // value_or picks the fixed value if there is one and otherwise the rows remembered from
        // the source at the same index, so the two lists have to stay in step.
        for (qsizetype i = 0; i < f.danach.size(); ++i)
            EXPECT_EQ(hier(f.danach[i].sql), f.danach[i].wert.value_or(ausQuelle[i])) << f.danach[i].sql;
    }
}

// A source in which two pupils share a number cannot say whose rows are
// under it: its pupil list is not read, named, and nothing of it comes.
TEST_F(UpdateTest, ASourcePupilNumberTwiceFailsThePupilsNamed)
{
    const QString q = quelle();
    {
        Database src;
        oeffne(src, q);
        // Becker gets the number of Albers, and the rows of both in the other tables can no longer
        // be told apart by number.
        ASSERT_TRUE(src.exec(QStringLiteral("UPDATE Schueler SET SchNummer = 1 WHERE SchNummer = 2")));
    }
    const auto schueler = hier(kSchueler);
    const auto bemerkungen = hier(kAlleBemerkungen);
    const QString doppelt = QStringLiteral("In der Tabelle \"Schueler\" der gewählten Datenbank haben mehrere Schüler "
                                           "dieselbe Nummer: Nr. 1 (Albers, Jonas und Becker, Lea).");
    // The same reason appears twice in the message, once for each ticked group. The remarks fail
    // with the pupils because their rows are assigned through the pupil list.
    EXPECT_EQ(
        bericht({true, true, false, false}, q).meldung(),
        "Die Schülerdaten konnten aus der gewählten Datenbank nicht gelesen werden und wurden nicht übernommen. " +
            doppelt +
            "\n\nDie Zeugnisbemerkungen konnten aus der gewählten Datenbank nicht gelesen werden und wurden "
            "nicht übernommen. " +
            doppelt +
            "\n\nEs wurde nichts übernommen. Nicht lesbar, daher unverändert: Schülerdaten, "
            "Zeugnisbemerkungen.");
    EXPECT_EQ(hier(kSchueler), schueler);
    EXPECT_EQ(hier(kAlleBemerkungen), bemerkungen);
}

// ---- (here, source) pairs: each case alone and together, for each half-year.
// Both copies of the class were kept through a year: each added its own
// pupils, spelled names its own way, and saved empty rows for pupils nobody
// touched.
namespace {
// Gives the SQL for one pupil of 7a, ready to be joined with other statements. The names go into
// the text between single quotes as they are, so they must not contain an apostrophe. Without a
// birthday the word NULL is written unquoted, which is an unknown date and not an empty one.
QString schueler(int nr, const char* name, const char* vorname, const char* geschl, const char* gebtag = nullptr)
{
    return QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Gebtag, Klasse, Jahrgang) VALUES "
                          "(%1, '%2', '%3', '%4', %5, '7a', '7'); ")
        .arg(nr)
        .arg(QString::fromUtf8(name), QString::fromUtf8(vorname), QLatin1String(geschl),
             gebtag ? QStringLiteral("'%1'").arg(QLatin1String(gebtag)) : QStringLiteral("NULL"));
}
// A child's typed rows, each text marked with his name: remarks of both
// half-years, absences and ratings of 7/1, a course.
QString eintraege(int nr, const char* wer, int tage)
{
    // The texts begin with "Name, Vorname: ", the form jederBeiSich() takes apart to learn whose
    // row it is, so wer has to be in that form. Hours are twice the days: tage 5 gives 5 days and
    // 10 hours, which later expectations use. The absences have no Versp, so that column stays
    // NULL.
    const QString w = QString::fromUtf8(wer);
    return QStringLiteral("INSERT INTO ZBemerkung VALUES (%1, '071', '%2: Bemerkung 7/1', '', ''); "
                          "INSERT INTO ZBemerkung VALUES (%1, '072', '%2: Bemerkung 7/2', '', ''); "
                          "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) VALUES (%1, '071', "
                          "%3, 0, %4, 0); "
                          "INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, Zusatz) "
                          "VALUES (%1, '071', 'Fueb', '111100000', '', '', '', '%2: Zusatz'); "
                          "INSERT INTO KurseSch (SchNummer) VALUES (%1); ")
        .arg(nr)
        .arg(w)
        .arg(tage)
        .arg(tage * 2);
}
using Zeilen = QList<QList<QVariant>>;

// A stored value as the plan's check compares it.
QString wertText(const QVariant& v)
{
    // Turns a value into text so that 4 read from a column and 4 held by the plan compare as equal
    // whatever their types. NULL gets a mark of its own, because as plain text it would be the
    // same as an empty entry.
    return v.isNull() ? QStringLiteral("<NULL>") : v.toString();
}

// What a run may change: every row of every table, and every file in the
// class's folders and among the photos.
struct Stand {
    // spalten holds the column names of each table in table order, zeilen the values by table and
    // rowid in that same order, and dateien the contents by full path. The names are needed to
    // find the place of a column within a row.
    QMap<QString, QStringList> spalten;
    QMap<QString, QMap<qint64, QStringList>> zeilen;
    QMap<QString, QByteArray> dateien;
};

// The other half-year's code: "071" for "072" and back, also in "7/1".
QString gespiegelt(QString t)
{
    // A swap needs a third value. Replacing 071 by 072 and then 072 by 071 would end with 071
    // everywhere; with the mark \x01 "071 072" first becomes "\x01 072", then "\x01 071" and at
    // last "072 071". Folder names such as "Anm 7a-1" contain neither form and stay as they are.
    for (const auto& [a, b] : {std::pair{"071", "072"}, std::pair{"7/1", "7/2"}}) {
        t.replace(QLatin1String(a), QStringLiteral("\x01"));
        t.replace(QLatin1String(b), QLatin1String(a));
        t.replace(QStringLiteral("\x01"), QLatin1String(b));
    }
    return t;
}
} // namespace

// The checks that compare a whole run with its plan, and the test for the pairs. The parameter is
// the half-year as the teacher picks it. stand() records the class before and after;
// planPruefen(), anderesHalbjahr() and jederBeiSich() then judge the same run from three sides:
// the plan, the other half-year and the texts themselves.
class UpdatePaare : public UpdateVerwechslung, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        UpdateVerwechslung::SetUp();
        // The folder is the same for both half-years of the test, and the expected file names in
        // the cases are written for it.
        DateiverwaltungUa::AnmOrdner = tempPath(QStringLiteral("ziel/Anm 7a-1"));
    }
    // A file of the class as the question names it: "Bilder/..." in the program folder, the rest in the class folder.
    QString pfad(const QString& datei) const
    {
        // The two roots have to be kept apart because photos lie in the program folder, outside
        // the class folder. Both tests of a file, before and after, go through this function.
        return datei.startsWith(QLatin1String("Bilder/")) ? ProgramFolder::child(datei)
                                                          : tempPath(QStringLiteral("ziel/") + datei);
    }
    // The colleague's copy: the class as it is here, then the case's changes.
    QString kopie(const QString& aendern)
    {
        // Made once, copied for each case: a class file is slow to make.
        const QString vorlage = tempPath(QStringLiteral("quellvorlage.rbd"));
        if (!QFile::exists(vorlage)) {
            QDir(tmp.path()).mkpath(QStringLiteral("quellvorlage"));
            KlassenDbOptions o;
            o.plain = true;
            EXPECT_TRUE(QFile::copy(makeClassDb(tempPath(QStringLiteral("quellvorlage")), o), vorlage));
        }
        QDir(tmp.path()).mkpath(QStringLiteral("quelle"));
        const QString q = tempPath(QStringLiteral("quelle/7a.rbd"));
        // QFile::copy does not replace an existing file, so the last case's source has to go
        // first.
        QFile::remove(q);
        EXPECT_TRUE(QFile::copy(vorlage, q));
        Database src;
        EXPECT_EQ(src.open(q, ClassDatabase::key()), Database::OpenResult::Ok);
        // An empty script leaves the copy as the class is here. The database object ends with this
        // function, before the path is given to the run.
        EXPECT_TRUE(src.execScript(aendern)) << src.lastError().toStdString();
        return q;
    }
    Stand stand() const
    {
        Stand s;
        Database& db = globalsModule::SekIDB;
        auto tabellen = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        EXPECT_TRUE(tabellen);
        for (int i = 0; tabellen && i < tabellen->size(); ++i) {
            const QString t = tabellen->row(i).text(QStringLiteral("name"));
            // The rowid comes first under a name of its own and is then cut off from the column
            // names and values. It becomes the key under which the plan's steps find their row.
            auto rs = db.query(QStringLiteral("SELECT rowid AS kalv_rowid, * FROM \"%1\"").arg(t));
            EXPECT_TRUE(rs) << t.toStdString();
            if (!rs)
                continue;
            s.spalten[t] = rs->columns().mid(1);
            for (const QList<QVariant>& z : rs->m_rows) {
                QStringList werte;
                for (qsizetype c = 1; c < z.size(); ++c)
                    werte << wertText(z[c]);
                // Rows are kept by rowid, not in a list, since the plan names the rows it deletes,
                // moves or replaces by table and rowid.
                s.zeilen[t][z[0].toLongLong()] = werte;
            }
        }
        // The two places where files of pupils lie. Hidden files and subfolders are included, so a
        // file put aside in "Beiseitegelegt" or left over under a temporary name is seen too.
        for (const QString& ordner : {tempPath(QStringLiteral("ziel")), ProgramFolder::child(QStringLiteral("Bilder"))})
            for (QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
                const QString datei = it.next();
                // The database is already recorded row by row, and its bytes change with each run.
                // Backup copies are the run's own product and not part of the plan.
                if (datei.contains(QLatin1String(".rbd")) || datei.contains(QLatin1String("Sicherungskopien")))
                    continue;
                s.dateien[datei] = Testdateien::lies(datei);
            }
        return s;
    }
    // The run did what its plan holds, and nothing else: the rows the plan
    // deletes are gone, those it moves or replaces have those values, those
    // it inserts are there, every other row is as it was; the files likewise.
    static void planPruefen(const DatenUpdate::Plan& plan, const Stand& vorher, const Stand& nachher)
    {
        using Art = DatenUpdate::Zeilenschritt::Art;
        // The steps of the plan are carried out on a copy of the state before the run, in memory.
        // The result must equal the state after it, so a step not done and a change not planned
        // both show up as a difference.
        auto erwartet = vorher.zeilen;
        QMap<QString, QList<QStringList>> neu;
        for (const DatenUpdate::Zeilenschritt& s : plan.zeilen) {
            const QStringList& spalten = vorher.spalten.value(s.tabelle);
            // Finds a column's place within a row without regard to case, as SQLite does. An
            // unknown name is recorded as a failure; 0 is then returned just so that the check can
            // go on.
            const auto stelle = [&spalten](const QString& spalte) {
                for (qsizetype i = 0; i < spalten.size(); ++i)
                    if (spalten[i].compare(spalte, Qt::CaseInsensitive) == 0)
                        return i;
                ADD_FAILURE() << spalte.toStdString();
                return qsizetype(0);
            };
            auto& zeilen = erwartet[s.tabelle];
            // A step on an existing row must find it. Because the steps are applied in their
            // order, a row already deleted by an earlier step is reported as well.
            if (s.art != Art::Einfuegen && !zeilen.contains(s.rowid)) {
                ADD_FAILURE() << "kein rowid " << s.rowid << " in " << s.tabelle.toStdString();
                continue;
            }
            switch (s.art) {
            case Art::Loeschen:
                zeilen.remove(s.rowid);
                break;
            case Art::Verschieben:
                // A move changes the pupil's number and nothing else in the row; the half-year and
                // the values stay.
                zeilen[s.rowid][stelle(QStringLiteral("SchNummer"))] = QString::number(s.nummer);
                break;
            case Art::Ersetzen:
                // Just the columns named by the step get new values. The others of that row are
                // expected to keep what they held, so a column the update does not know is not
                // cleared.
                for (qsizetype i = 0; i < s.spalten.size(); ++i)
                    zeilen[s.rowid][stelle(s.spalten[i])] = wertText(s.werte.value(i));
                break;
            case Art::Einfuegen: {
                // An inserted row starts as NULL in all columns, and the step fills those it
                // names. Its rowid is not known in advance, so it is collected separately and not
                // put under a key.
                QStringList z(spalten.size(), QStringLiteral("<NULL>"));
                for (qsizetype i = 0; i < s.spalten.size(); ++i)
                    z[stelle(s.spalten[i])] = wertText(s.werte.value(i));
                neu[s.tabelle] << z;
                break;
            }
            }
        }
        // The tables before and after together: one that disappeared or was added by the run is
        // compared as well, against an empty list.
        QSet<QString> tabellen(vorher.zeilen.keyBegin(), vorher.zeilen.keyEnd());
        for (auto it = nachher.zeilen.cbegin(); it != nachher.zeilen.cend(); ++it)
            tabellen.insert(it.key());
        // With the pupils, the numbers given so far are kept from new pupils first.
        if (plan.mitSchuelern) {
            // The table of numbers given so far is written before the pupils and has no steps in
            // the plan, so it is taken out of the comparison. That it holds something is checked
            // here; what it is for is tested in ARemovedPupilsNumberIsNotGivenAgain.
            const QString gegeben = QStringLiteral("Schuelernummern");
            tabellen.remove(gegeben);
            const auto zahlen = nachher.zeilen.value(gegeben).values();
            EXPECT_FALSE(zahlen.isEmpty());
        }
        for (const QString& t : tabellen) {
            // Compared whole: a deleted last row's rowid may be given to an inserted one.
            QList<QStringList> soll = erwartet.value(t).values() + neu.value(t), ist = nachher.zeilen.value(t).values();
            std::sort(soll.begin(), soll.end());
            std::sort(ist.begin(), ist.end());
            EXPECT_EQ(ist, soll) << t.toStdString();
        }
        auto dateien = vorher.dateien;
        // Carries out one file step on the map of path and content. The source must exist at that
        // moment, so steps that build on each other have to stand in a workable order in the plan.
        const auto anwenden = [&dateien](const SchuelerDateien::Dateischritt& s) {
            using D = SchuelerDateien::Dateischritt::Art;
            EXPECT_TRUE(dateien.contains(s.von)) << s.von.toStdString();
            if (s.art == D::Umbenennen) {
                dateien[s.nach] = dateien.take(s.von);
            } else if (s.art == D::Kopieren) {
                // The old photo that all classes read: the original stays, the pupil gets his
                // copy, and a second copy is put aside in the class's own photo folder under the
                // old name. That second copy is what keeps the photo from other children of this
                // class. One already there is not overwritten.
                dateien[s.nach] = dateien.value(s.von);
                const QString abgelegt =
                    QDir(SchuelerDateien::ablage(SchuelerDateien::bildOrdner())).filePath(QFileInfo(s.von).fileName());
                if (!dateien.contains(abgelegt))
                    dateien[abgelegt] = dateien.value(s.von);
            } else if (s.altesBild) {
                // An old photo of a pupil who leaves is also just copied aside, since other
                // classes may still read it. Whereas his own files, in the branch below, are moved
                // away.
                if (!dateien.contains(s.nach))
                    dateien[s.nach] = dateien.value(s.von);
            } else {
                dateien[s.nach] = dateien.take(s.von);
            }
        };
        // Renamings come before the files of those who leave, as in the plan. In the maps the
        // order matters when a path becomes free or is taken by another step.
        for (const auto& u : plan.dateien.umbenennungen)
            for (const auto& s : u.schritte)
                anwenden(s);
        for (const auto& s : plan.dateien.abgaenge)
            anwenden(s);
        // Compared as a whole, with contents: a file that was lost, added or changed without a
        // step in the plan fails here.
        EXPECT_EQ(nachher.dateien, dateien);
    }
    // The rows of the other half-year stay as they were: no row of it is
    // replaced or inserted, and one goes only with a pupil who leaves or a
    // number without a pupil; moved, it goes with its child.
    static void anderesHalbjahr(const DatenUpdate::Plan& plan, const Stand& vorher, const QString& stufe)
    {
        using Art = DatenUpdate::Zeilenschritt::Art;
        // Looks at the plan instead of the result, because a step on the wrong half-year could end
        // in the same rows by chance.
        for (const DatenUpdate::Zeilenschritt& s : plan.zeilen) {
            const QStringList spalten = vorher.spalten.value(s.tabelle);
            const qsizetype stufeAn = spalten.indexOf(QStringLiteral("Stufe"));
            // Tables without a half-year, such as the pupils and their courses, are not the
            // subject here.
            if (stufeAn < 0)
                continue;
            if (s.art == Art::Einfuegen) {
                // A new row must carry the code of the half-year the run is for. The value is
                // looked up through the step's own column list, whose order need not be that of
                // the table.
                EXPECT_EQ(s.werte.value(s.spalten.indexOf(QStringLiteral("Stufe"))).toString(), stufe)
                    << s.tabelle.toStdString();
                continue;
            }
            const QStringList zeile = vorher.zeilen.value(s.tabelle).value(s.rowid);
            // What happens to rows of the chosen half-year is checked by planPruefen(); from here
            // on the row belongs to another one.
            if (zeile.value(stufeAn) == stufe)
                continue;
            EXPECT_NE(s.art, Art::Ersetzen) << s.tabelle.toStdString() << " " << s.rowid;
            if (s.art != Art::Loeschen)
                continue;
            const int nummer = zeile.value(spalten.indexOf(QStringLiteral("SchNummer"))).toInt();
            // Deleting a row of another half-year is allowed in two situations: the number has no
            // pupil here, or the pupil under it leaves the class. For a pupil who stays it would
            // be a loss nobody was asked about.
            for (const DatenUpdate::Fall& f : plan.faelle)
                if (f.nummer == nummer) {
                    EXPECT_TRUE(!f.hier || f.schicksal == DatenUpdate::Schicksal::Entfernt)
                        << s.tabelle.toStdString() << " " << nummer;
                }
        }
    }
    // No row of one child under another: every marked text stands under the
    // child it names (the same child as the one rule says, or as the teacher
    // said: dieselben "A=B"), none without one.
    void jederBeiSich(const QStringList& dieselben = {})
    {
        // All remarks and all competence notes with the pupil they stand under now. The left join
        // keeps rows whose number has no pupil; they come with empty names and then match nobody,
        // which is the failure wanted.
        const auto texte = hier("SELECT z.SchNummer, z.BemNeig, s.Name, s.Vorname FROM ZBemerkung z LEFT JOIN "
                                "Schueler s USING (SchNummer) UNION ALL SELECT k.SchNummer, k.Zusatz, s.Name, "
                                "s.Vorname FROM Kompetenzen k LEFT JOIN Schueler s USING (SchNummer)");
        for (const QList<QVariant>& t : texte) {
            const QString text = t[1].toString();
            // In "Nowak, Emilia: Bemerkung 7/1" the comma is at 5 and the colon at 13. The name is
            // then what lies before 5, and the first name the 13 - 5 - 2 = 6 characters from
            // position 7, "Emilia".
            const qsizetype komma = text.indexOf(QStringLiteral(", ")),
                            doppelpunkt = text.indexOf(QStringLiteral(": "));
            // Remarks of the regular fixture and texts without such a mark cannot be assigned and
            // are passed over.
            if (komma < 0 || doppelpunkt < komma)
                continue;
            const QString name = text.left(komma), vorname = text.mid(komma + 2, doppelpunkt - komma - 2);
            const QString jetzt = t[2].toString() + QStringLiteral(", ") + t[3].toString();
            // Two ways for a text to be in the right place: the rule takes both names for one
            // child, or the case lists the pair. The entry reads "name in the text=name in the
            // class now", so the direction matters: a source text under a pupil who keeps his name
            // here is listed the other way round.
            const bool gleich = SchuelerIdentitaet::korrigierterName(name, vorname, t[2].toString(), t[3].toString()) ||
                                dieselben.contains(name + QStringLiteral(", ") + vorname + QLatin1Char('=') + jetzt);
            EXPECT_TRUE(gleich) << text.toStdString() << " steht unter Nr. " << t[0].toInt() << " bei "
                                << jetzt.toStdString();
        }
    }
};

// Every case for the half-year of the run; for 7/2 with the half-years of its
// rows changing places.
TEST_P(UpdatePaare, EachChildsRowsAndFilesGoOnlyWhereTheChildGoes)
{
    const QString halbjahr = QString::fromLatin1(GetParam());
    // schuelerAllein takes the pupils and none of the rows of a half-year. Rows of a pupil that
    // appear under a new number in such a run must therefore be those he had here.
    const Auswahl schuelerAllein{true, false, false, false}, alles{true, true, true, true};
    // Jonas, Emilia and Timo all claim number 31; a case puts one of them here and another into
    // the source. The number of days differs (3, 1, 5), so the absences tell whose they are,
    // although they carry no name.
    const QString jonas = schueler(31, "Nowak", "Jonas", "M") + eintraege(31, "Nowak, Jonas", 3);
    const QString emilia = schueler(31, "Nowak", "Emilia", "W") + eintraege(31, "Nowak, Emilia", 1);
    const QString timo = schueler(31, "Brandt", "Timo", "M") + eintraege(31, "Brandt, Timo", 5);
    // A pupil row without entries: in the source Timo Leon has nothing, so whatever stands under
    // 32 after a pupils-only run was brought along from here.
    const QString timoLeon = schueler(32, "Brandt", "Timo Leon", "M");
    // Typed here, empty in the colleague's copy.
    const QString zimmermann = QStringLiteral("DELETE FROM FehlzSch WHERE SchNummer = 28 AND Stufe = '071'; "
                                              "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) "
                                              "VALUES (28, '071', 5, NULL, 8, 2); ");
    const QString zimmermannLeer = QStringLiteral("DELETE FROM FehlzSch WHERE SchNummer = 28 AND Stufe = '071'; "
                                                  "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, "
                                                  "StundenU, Versp) VALUES (28, '071', 0, 0, 0, 0, 0); ");
    // Replaces the rating of one pupil, whether or not he had one. The same string goes into all
    // four competence columns, so a case changes them together; a string of zeros stands for an
    // untouched grid.
    const auto bewertung = [](int nr, const char* komp, const char* zusatz) {
        return QStringLiteral("DELETE FROM Kompetenzen WHERE SchNummer = %1 AND Stufe = '071' AND KompArt = 'Fueb'; "
                              "INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, "
                              "Zusatz) VALUES (%1, '071', 'Fueb', '%2', '%2', '%2', '%2', '%3'); ")
            .arg(nr)
            .arg(QLatin1String(komp), QString::fromUtf8(zusatz));
    };
    // Lea's remark typed here, and her empty row in the colleague's copy.
    const QString lea = QStringLiteral("DELETE FROM ZBemerkung WHERE SchNummer = 2 AND Stufe = '071'; INSERT INTO "
                                       "ZBemerkung VALUES (2, '071', 'Becker, Lea: schreibt sorgfältig.', '', ''); ");
    const QString leaLeer = QStringLiteral("DELETE FROM ZBemerkung WHERE SchNummer = 2 AND Stufe = '071'; INSERT INTO "
                                           "ZBemerkung VALUES (2, '071', '', '', ''); ");
    // Adds up the rows under 31 in the four tables that key by pupil. 0 shows that nothing was
    // left behind when the pupil moved away or left.
    const QString unter31 = QStringLiteral(
        "SELECT (SELECT count(*) FROM ZBemerkung WHERE SchNummer = 31) + (SELECT count(*) FROM FehlzSch WHERE "
        "SchNummer = 31) + (SELECT count(*) FROM Kompetenzen WHERE SchNummer = 31) + (SELECT count(*) FROM KurseSch "
        "WHERE SchNummer = 31)");
    // Two degrees of loss with their own wording: this one when nothing typed in the row would
    // remain, the next one when some values would be emptied while others are replaced by real
    // ones.
    const QString leer = QStringLiteral(" würden durch leere Einträge der gewählten Datenbank ersetzt.");
    const QString teils = QStringLiteral(" würden eingetragene Werte durch leere der gewählten Datenbank ersetzt.");
    // Begins with a line break, since it is a paragraph of its own after the lines about the
    // pupils. The test body looks for that leading break to know where the list of pupils ends.
    const QString beiseite = QStringLiteral("\nDiese Dateien würden nicht gelöscht, sondern in einen Ordner "
                                            "„Beiseitegelegt“ neben ihnen gelegt, in dem das Programm keine Datei "
                                            "sucht:\n");
    const QString derselbe = QStringLiteral("derselbe Schüler"), zwei = QStringLiteral("zwei verschiedene Kinder");
    const auto paar = [](const char* hier, int h, const char* dort, int d) {
        return QStringLiteral("„%1“ (hier Nr. %2) und „%3“ (Nr. %4 der gewählten Datenbank)")
            .arg(QString::fromUtf8(hier))
            .arg(h)
            .arg(QString::fromUtf8(dort))
            .arg(d);
    };
    // Ends with a line break on purpose: joined to the next line of the question it leaves an
    // empty line between the answers and what follows from them.
    const auto antworten = [](const QStringList& zeilen) {
        return QStringLiteral("Nach Ihren Antworten:\n") + zeilen.join(QLatin1Char('\n')) + QLatin1Char('\n');
    };
    // Two girls named Emilia under 31; Felix, whose surname was corrected.
    const QString schmidtEmilia = schueler(31, "Schmidt", "Emilia", "W") + eintraege(31, "Schmidt, Emilia", 3);
    // A pair is asked about when the rule can neither join nor separate the two. Same first name
    // and sex but another surname and no birthday is such a case.
    const QString emiliaPaar = paar("Schmidt, Emilia", 31, "Nowak, Emilia", 31);
    // Same first name, sex and birthday with surnames one letter apart. Cases that need doubt use
    // the same boy with another birthday, with none, or with 1900-01-01, which counts as unknown.
    const QString schmitt = schueler(31, "Schmitt", "Felix", "M", "2012-10-07") + eintraege(31, "Schmitt, Felix", 2);
    const QString schmidt = schueler(31, "Schmidt", "Felix", "M", "2012-10-07") + eintraege(31, "Schmidt, Felix", 4);
    const QString felixPaar = paar("Schmitt, Felix", 31, "Schmidt, Felix", 31);
    struct Danach {
        QString sql;
        Zeilen wert;
    };
    struct Datei {
        QString vorher, nachher;
    };
    // One situation, described from both ends: the scripts that create it, the answers, the
    // questions expected, and what the tables, files and the closing message hold afterwards.
    // dateien lists each file with its path before and after; an equal pair means that it must
    // stay where it is.
    struct Fall {
        QString name;
        QString hier, dort;
        Auswahl auswahl;
        QStringList wahl;  // the answer per pair asked, in the order asked; none: nothing asked per child
        QStringList paare; // the pairs asked
        QStringList frage; // its lines; none: nothing asked (with the pupils, Arslan's line is added)
        QList<Danach> danach;
        QStringList meldung; // paragraphs (or lines) of the end message
        QList<Datei> dateien;
        QStringList dieselben; // "A=B": one child, as the rule or the teacher says
    };
    // The colleague's class has 29 pupils before a case adds its own: with Emilia the message
    // counts 30, with Timo Leon as well 31. Arslan, Kim (40) is put into the class for each case
    // by the test body, so "Nicht mehr in der Klasse" names him whenever the pupils are taken.
    QList<Fall> faelle = {
        {"zwei neue Schüler unter einer Nummer",
         jonas,
         emilia,
         schuelerAllein,
         {},
         {},
         {"Nr. 31 ist hier „Nowak, Jonas“, in der gewählten Datenbank „Nowak, Emilia“: „Nowak, Jonas“ ist in der "
          "gewählten Datenbank nicht verzeichnet und verlässt die Klasse; mit ihm gehen: die Zeugnisbemerkungen, "
          "Kompetenzbewertungen, Fehlzeiten und Kurse, die gelöscht werden.",
          beiseite + "Anm 7a-1/NowakJonas.txt → Anm 7a-1/Beiseitegelegt/NowakJonas.txt"},
         {{unter31, {{0}}}, {"SELECT Vorname FROM Schueler WHERE SchNummer = 31", {{"Emilia"}}}},
         {"Übernommen: Schülerdaten (30 Schüler).", "Neu in der Klasse: „Nowak, Emilia“.",
          "Nicht mehr in der Klasse: „Nowak, Jonas“ und „Arslan, Kim“."},
         {{"Anm 7a-1/NowakJonas.txt", "Anm 7a-1/Beiseitegelegt/NowakJonas.txt"}},
         {}},
        // Two girls named Emilia, their birthdays unknown: the teacher says.
        {"zwei Emilias unter einer Nummer, zwei Kinder",
         schmidtEmilia,
         emilia,
         alles,
         {zwei},
         {emiliaPaar},
         {antworten({emiliaPaar + ": zwei verschiedene Kinder"}),
          "Nr. 31 ist hier „Schmidt, Emilia“, in der gewählten Datenbank „Nowak, Emilia“: „Schmidt, Emilia“ ist nach "
          "Ihrer Antwort in der gewählten Datenbank nicht verzeichnet und verlässt die Klasse; mit ihr gehen: die "
          "Zeugnisbemerkungen, Kompetenzbewertungen, Fehlzeiten und Kurse, die gelöscht werden.",
          beiseite + "Anm 7a-1/SchmidtEmilia.txt → Anm 7a-1/Beiseitegelegt/SchmidtEmilia.txt"},
         {{"SELECT BemNeig FROM ZBemerkung WHERE SchNummer = 31", {{"Nowak, Emilia: Bemerkung 7/1"}}},
          {"SELECT Tage FROM FehlzSch WHERE SchNummer = 31", {{1}}},
          {"SELECT count(*) FROM KurseSch WHERE SchNummer = 31", {{0}}}},
         {"Neu in der Klasse: „Nowak, Emilia“.", "Nicht mehr in der Klasse: „Schmidt, Emilia“ und „Arslan, Kim“.",
          "Nach Ihrer Antwort sind " + emiliaPaar + " zwei verschiedene Kinder."},
         {{"Anm 7a-1/SchmidtEmilia.txt", "Anm 7a-1/Beiseitegelegt/SchmidtEmilia.txt"}},
         {}},
        {"zwei Emilias unter einer Nummer, derselbe Schüler",
         schmidtEmilia,
         emilia,
         alles,
         {derselbe},
         {emiliaPaar},
         {antworten({emiliaPaar + ": derselbe Schüler"}),
          "Nr. 31 ist hier „Schmidt, Emilia“, in der gewählten Datenbank „Nowak, Emilia“: „Schmidt, Emilia“ heißt in "
          "der gewählten Datenbank „Nowak, Emilia“ (nach Ihrer Antwort); die Dateien von „Schmidt, Emilia“ werden "
          "umbenannt: Anm 7a-1/SchmidtEmilia.txt → NowakEmilia.txt."},
         {{"SELECT Stufe, BemNeig FROM ZBemerkung WHERE SchNummer = 31 ORDER BY Stufe",
           {{"071", "Nowak, Emilia: Bemerkung 7/1"}, {"072", "Schmidt, Emilia: Bemerkung 7/2"}}},
          {"SELECT Tage FROM FehlzSch WHERE SchNummer = 31", {{1}}},
          {"SELECT count(*) FROM KurseSch WHERE SchNummer = 31", {{1}}}},
         {"„Schmidt, Emilia“ heißt jetzt „Nowak, Emilia“.",
          "Nach Ihrer Antwort sind " + emiliaPaar + " derselbe Schüler."},
         {{"Anm 7a-1/SchmidtEmilia.txt", "Anm 7a-1/NowakEmilia.txt"}},
         {"Schmidt, Emilia=Nowak, Emilia"}},
        {"ein korrigierter Name unter einer anderen Nummer",
         timo,
         emilia + timoLeon,
         schuelerAllein,
         {},
         {},
         {"Nr. 31 ist hier „Brandt, Timo“, in der gewählten Datenbank „Nowak, Emilia“: „Brandt, Timo“ hat in der "
          "gewählten Datenbank die Nr. 32 und heißt dort „Brandt, Timo Leon“; mit ihm gehen: die "
          "Zeugnisbemerkungen, Kompetenzbewertungen, Fehlzeiten und Kurse; die Dateien von „Brandt, Timo“ werden "
          "umbenannt: Anm 7a-1/BrandtTimo.txt → BrandtTimoLeon.txt, Bem 7a-1/BrandtTimo.txt → BrandtTimoLeon.txt."},
         {{"SELECT Stufe, BemNeig FROM ZBemerkung WHERE SchNummer = 32 ORDER BY Stufe",
           {{"071", "Brandt, Timo: Bemerkung 7/1"}, {"072", "Brandt, Timo: Bemerkung 7/2"}}},
          {"SELECT Tage, Stunden FROM FehlzSch WHERE SchNummer = 32", {{5, 10}}},
          {"SELECT Vorname FROM Schueler WHERE SchNummer = 31", {{"Emilia"}}},
          {unter31, {{0}}}},
         {"Übernommen: Schülerdaten (31 Schüler).", "Neu in der Klasse: „Nowak, Emilia“.",
          "Nicht mehr in der Klasse: „Arslan, Kim“.",
          "„Brandt, Timo“ heißt jetzt „Brandt, Timo Leon“ und hat die Nr. 32."},
         {{"Anm 7a-1/BrandtTimo.txt", "Anm 7a-1/BrandtTimoLeon.txt"},
          {"Bem 7a-1/BrandtTimo.txt", "Bem 7a-1/BrandtTimoLeon.txt"}},
         {}},
        {"ein Bindestrich weniger unter einer anderen Nummer",
         schueler(31, "Meyer", "Anna-Lena", "W") + eintraege(31, "Meyer, Anna-Lena", 2),
         emilia + schueler(32, "Meyer", "Anna Lena", "W"),
         schuelerAllein,
         {},
         {},
         {"Nr. 31 ist hier „Meyer, Anna-Lena“, in der gewählten Datenbank „Nowak, Emilia“: „Meyer, Anna-Lena“ hat in "
          "der gewählten Datenbank die Nr. 32 und heißt dort „Meyer, Anna Lena“; mit ihr gehen: die "
          "Zeugnisbemerkungen, Kompetenzbewertungen, Fehlzeiten und Kurse; die Dateien von „Meyer, Anna-Lena“ werden "
          "umbenannt: Anm 7a-1/MeyerAnna-Lena.txt → MeyerAnnaLena.txt."},
         {{"SELECT count(*) FROM ZBemerkung WHERE SchNummer = 32", {{2}}}, {unter31, {{0}}}},
         {"„Meyer, Anna-Lena“ heißt jetzt „Meyer, Anna Lena“ und hat die Nr. 32."},
         {{"Anm 7a-1/MeyerAnna-Lena.txt", "Anm 7a-1/MeyerAnnaLena.txt"}},
         {}},
        {"Umlaut und andere Nummer, mit Foto",
         schueler(31, "Baecker", "Jan", "M") + eintraege(31, "Baecker, Jan", 2),
         emilia + schueler(32, "Bäcker", "Jan", "M"),
         schuelerAllein,
         {},
         {},
         {"Nr. 31 ist hier „Baecker, Jan“, in der gewählten Datenbank „Nowak, Emilia“: „Baecker, Jan“ hat in der "
          "gewählten Datenbank die Nr. 32 und heißt dort „Bäcker, Jan“; mit ihm gehen: die Zeugnisbemerkungen, "
          "Kompetenzbewertungen, Fehlzeiten und Kurse; die Dateien von „Baecker, Jan“ werden umbenannt: Anm "
          "7a-1/BaeckerJan.txt → BäckerJan.txt, Bem 7a-1/BaeckerJan.txt → BäckerJan.txt, Bilder/7a/BaeckerJan.jpg → "
          "BäckerJan.jpg."},
         {{"SELECT count(*) FROM KurseSch WHERE SchNummer = 32", {{1}}}, {unter31, {{0}}}},
         {"„Baecker, Jan“ heißt jetzt „Bäcker, Jan“ und hat die Nr. 32."},
         {{"Anm 7a-1/BaeckerJan.txt", "Anm 7a-1/BäckerJan.txt"},
          {"Bem 7a-1/BaeckerJan.txt", "Bem 7a-1/BäckerJan.txt"},
          {"Bilder/7a/BaeckerJan.jpg", "Bilder/7a/BäckerJan.jpg"}},
         {}},
        // His absences there are the source's; the others go along.
        {"andere Nummer, Fehlzeiten hier und dort",
         timo,
         schueler(32, "Brandt", "Timo", "M") +
             "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) VALUES (32, '071', 2, 0, 4, 0);",
         {true, false, true, false},
         {},
         {},
         {"Nr. 31 ist hier „Brandt, Timo“, in der gewählten Datenbank niemand: „Brandt, Timo“ hat in der gewählten "
          "Datenbank die Nr. 32; mit ihm gehen: die Zeugnisbemerkungen, Kompetenzbewertungen und Kurse."},
         {{"SELECT SchNummer, Tage, Stunden FROM FehlzSch WHERE Stufe = '071' AND SchNummer IN (31, 32)", {{32, 2, 4}}},
          {"SELECT count(*) FROM ZBemerkung WHERE SchNummer = 32", {{2}}}},
         {"„Brandt, Timo“ hat jetzt die Nr. 32."},
         {{"Anm 7a-1/BrandtTimo.txt", "Anm 7a-1/BrandtTimo.txt"}},
         {}},
        // Renumbered: his typed absences against an empty row at his new
        // number are named; his rating row of a subject's grid goes along.
        {"andere Nummer, dort leere Fehlzeiten und ein Fachraster hier",
         timo + "INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, Zusatz) VALUES (31, "
                "'071', 'zen7', '222200000', '', '', '', 'Brandt, Timo: Raster');",
         schueler(32, "Brandt", "Timo", "M") +
             "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) VALUES (32, '071', 0, 0, 0, 0); "
             "INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, Zusatz) VALUES (32, "
             "'071', 'Fueb', '111100000', '', '', '', 'Brandt, Timo: Zusatz');",
         {true, false, true, true},
         {},
         {},
         {"Nr. 31 ist hier „Brandt, Timo“, in der gewählten Datenbank niemand: „Brandt, Timo“ hat in der gewählten "
          "Datenbank die Nr. 32; mit ihm gehen: die Zeugnisbemerkungen, Kompetenzbewertungen und Kurse. Die "
          "Fehlzeiten (7/1) von „Brandt, Timo“" +
          leer},
         {{"SELECT SchNummer, Tage FROM FehlzSch WHERE Stufe = '071' AND SchNummer IN (31, 32)", {{32, 0}}},
          {"SELECT SchNummer FROM Kompetenzen WHERE KompArt = 'zen7' AND SchNummer IN (31, 32)", {{32}}}},
         {"„Brandt, Timo“ hat jetzt die Nr. 32."},
         {},
         {}},
        {"der gleiche Name anders geschrieben",
         schueler(31, "Vogt", "Annalena", "W"),
         schueler(31, "Vogt", "Anna Lena", "W"),
         schuelerAllein,
         {},
         {},
         {"Nr. 31 ist hier „Vogt, Annalena“, in der gewählten Datenbank „Vogt, Anna Lena“: „Vogt, Annalena“ heißt in "
          "der gewählten Datenbank „Vogt, Anna Lena“; die Dateien von „Vogt, Annalena“ werden umbenannt: Anm "
          "7a-1/VogtAnnalena.txt → VogtAnnaLena.txt."},
         {{"SELECT Vorname FROM Schueler WHERE SchNummer = 31", {{"Anna Lena"}}}},
         {"„Vogt, Annalena“ heißt jetzt „Vogt, Anna Lena“."},
         {{"Anm 7a-1/VogtAnnalena.txt", "Anm 7a-1/VogtAnnaLena.txt"}},
         {}},
        // A surname the teacher corrected: the same first name, birthday and
        // sex make the same child, under his rows of both half-years.
        {"anderer Nachname, gleicher Geburtstag",
         schmitt,
         schmidt,
         schuelerAllein,
         {},
         {},
         {"Nr. 31 ist hier „Schmitt, Felix“, in der gewählten Datenbank „Schmidt, Felix“: „Schmitt, Felix“ heißt in "
          "der "
          "gewählten Datenbank „Schmidt, Felix“ (gleicher Vorname, gleiches Geburtsdatum); die Dateien von „Schmitt, "
          "Felix“ werden umbenannt: Anm 7a-1/SchmittFelix.txt → SchmidtFelix.txt."},
         {{"SELECT Stufe, BemNeig FROM ZBemerkung WHERE SchNummer = 31 ORDER BY Stufe",
           {{"071", "Schmitt, Felix: Bemerkung 7/1"}, {"072", "Schmitt, Felix: Bemerkung 7/2"}}},
          {"SELECT Name FROM Schueler WHERE SchNummer = 31", {{"Schmidt"}}}},
         {"„Schmitt, Felix“ heißt jetzt „Schmidt, Felix“."},
         {{"Anm 7a-1/SchmittFelix.txt", "Anm 7a-1/SchmidtFelix.txt"}},
         {"Schmitt, Felix=Schmidt, Felix"}},
        {"anderer Nachname, gleicher Geburtstag, ohne die Schülerdaten",
         schmitt,
         schmidt,
         {false, true, false, false},
         {},
         {},
         {},
         {{"SELECT Stufe, BemNeig FROM ZBemerkung WHERE SchNummer = 31 ORDER BY Stufe",
           {{"071", "Schmidt, Felix: Bemerkung 7/1"}, {"072", "Schmitt, Felix: Bemerkung 7/2"}}},
          {"SELECT Name FROM Schueler WHERE SchNummer = 31", {{"Schmitt"}}}},
         {"Übernommen für 7/1: "},
         {{"Anm 7a-1/SchmittFelix.txt", "Anm 7a-1/SchmittFelix.txt"}},
         {"Schmidt, Felix=Schmitt, Felix"}},
        {"anderer Nachname, anderer Geburtstag",
         schmitt,
         schueler(31, "Schmidt", "Felix", "M", "2012-10-08") + eintraege(31, "Schmidt, Felix", 4),
         schuelerAllein,
         {},
         {},
         {"Nr. 31 ist hier „Schmitt, Felix“, in der gewählten Datenbank „Schmidt, Felix“: „Schmitt, Felix“ ist in der "
          "gewählten Datenbank nicht verzeichnet und verlässt die Klasse; mit ihm gehen: die Zeugnisbemerkungen, "
          "Kompetenzbewertungen, Fehlzeiten und Kurse, die gelöscht werden.",
          beiseite + "Anm 7a-1/SchmittFelix.txt → Anm 7a-1/Beiseitegelegt/SchmittFelix.txt"},
         {{unter31, {{0}}}, {"SELECT Name FROM Schueler WHERE SchNummer = 31", {{"Schmidt"}}}},
         {"Neu in der Klasse: „Schmidt, Felix“.", "Nicht mehr in der Klasse: „Schmitt, Felix“ und „Arslan, Kim“."},
         {{"Anm 7a-1/SchmittFelix.txt", "Anm 7a-1/Beiseitegelegt/SchmittFelix.txt"}},
         {}},
        {"anderer Nachname, Geburtstag hier unbekannt, derselbe Schüler",
         schueler(31, "Schmitt", "Felix", "M", "1900-01-01") + eintraege(31, "Schmitt, Felix", 2),
         schmidt,
         schuelerAllein,
         {derselbe},
         {felixPaar},
         {antworten({felixPaar + ": derselbe Schüler"}),
          "Nr. 31 ist hier „Schmitt, Felix“, in der gewählten Datenbank „Schmidt, Felix“: „Schmitt, Felix“ heißt in "
          "der "
          "gewählten Datenbank „Schmidt, Felix“ (nach Ihrer Antwort); die Dateien von „Schmitt, Felix“ werden "
          "umbenannt: Anm 7a-1/SchmittFelix.txt → SchmidtFelix.txt."},
         {{"SELECT count(*) FROM ZBemerkung WHERE SchNummer = 31", {{2}}},
          {"SELECT Name FROM Schueler WHERE SchNummer = 31", {{"Schmidt"}}}},
         {"„Schmitt, Felix“ heißt jetzt „Schmidt, Felix“."},
         {{"Anm 7a-1/SchmittFelix.txt", "Anm 7a-1/SchmidtFelix.txt"}},
         {"Schmitt, Felix=Schmidt, Felix"}},
        {"anderer Nachname, Geburtstag hier unbekannt, zwei Kinder",
         schueler(31, "Schmitt", "Felix", "M") + eintraege(31, "Schmitt, Felix", 2),
         schmidt,
         schuelerAllein,
         {zwei},
         {felixPaar},
         {antworten({felixPaar + ": zwei verschiedene Kinder"}),
          "Nr. 31 ist hier „Schmitt, Felix“, in der gewählten Datenbank „Schmidt, Felix“: „Schmitt, Felix“ ist nach "
          "Ihrer "
          "Antwort in der gewählten Datenbank nicht verzeichnet und verlässt die Klasse; mit ihm gehen: die "
          "Zeugnisbemerkungen, Kompetenzbewertungen, Fehlzeiten und Kurse, die gelöscht werden.",
          beiseite + "Anm 7a-1/SchmittFelix.txt → Anm 7a-1/Beiseitegelegt/SchmittFelix.txt"},
         {{unter31, {{0}}}, {"SELECT Name FROM Schueler WHERE SchNummer = 31", {{"Schmidt"}}}},
         {"Neu in der Klasse: „Schmidt, Felix“.", "Nicht mehr in der Klasse: „Schmitt, Felix“ und „Arslan, Kim“."},
         {{"Anm 7a-1/SchmittFelix.txt", "Anm 7a-1/Beiseitegelegt/SchmittFelix.txt"}},
         {}},
    };
    // One here who could be either of two there, with each answer.
    const QString zweiDort = schueler(31, "Brandt", "Timo Max", "M") + eintraege(31, "Brandt, Timo Max", 6) + timoLeon;
    // The order of these pairs is the order in which they are asked and therefore the order of the
    // answers in wahl. Changing one list means changing the other.
    const QStringList zweiPaare{paar("Brandt, Timo", 31, "Brandt, Timo Max", 31),
                                paar("Brandt, Timo", 31, "Brandt, Timo Leon", 32)};
    // The first pair is confirmed: Timo stays under 31 and gets the new name, and Timo Leon is a
    // new pupil under 32. Both answers are repeated in the question, including the "no".
    faelle << Fall{"einer hier, zwei dort: der erste",
                   timo,
                   zweiDort,
                   schuelerAllein,
                   {derselbe, zwei},
                   zweiPaare,
                   {antworten({zweiPaare[0] + ": derselbe Schüler", zweiPaare[1] + ": zwei verschiedene Kinder"}),
                    "Nr. 31 ist hier „Brandt, Timo“, in der gewählten Datenbank „Brandt, Timo Max“: „Brandt, Timo“ "
                    "heißt in der gewählten Datenbank „Brandt, Timo Max“ (nach Ihrer Antwort); die Dateien von "
                    "„Brandt, Timo“ werden umbenannt: Anm 7a-1/BrandtTimo.txt → BrandtTimoMax.txt."},
                   {{"SELECT Stufe, BemNeig FROM ZBemerkung WHERE SchNummer = 31 ORDER BY Stufe",
                     {{"071", "Brandt, Timo: Bemerkung 7/1"}, {"072", "Brandt, Timo: Bemerkung 7/2"}}},
                    {"SELECT Vorname FROM Schueler WHERE SchNummer IN (31, 32) ORDER BY SchNummer",
                     {{"Timo Max"}, {"Timo Leon"}}}},
                   {"„Brandt, Timo“ heißt jetzt „Brandt, Timo Max“.", "Neu in der Klasse: „Brandt, Timo Leon“."},
                   {{"Anm 7a-1/BrandtTimo.txt", "Anm 7a-1/BrandtTimoMax.txt"}},
                   {}};
    // The same situation with the answers exchanged. Now Timo moves to 32 with all his rows and
    // becomes Timo Leon, and 31 goes to a new child who must find nothing of Timo's there.
    faelle << Fall{"einer hier, zwei dort: der zweite",
                   timo,
                   zweiDort,
                   schuelerAllein,
                   {zwei, derselbe},
                   zweiPaare,
                   {antworten({zweiPaare[0] + ": zwei verschiedene Kinder", zweiPaare[1] + ": derselbe Schüler"}),
                    "Nr. 31 ist hier „Brandt, Timo“, in der gewählten Datenbank „Brandt, Timo Max“: „Brandt, Timo“ "
                    "hat in der gewählten Datenbank die Nr. 32 und heißt dort „Brandt, Timo Leon“ (nach Ihrer "
                    "Antwort); mit ihm gehen: die Zeugnisbemerkungen, Kompetenzbewertungen, Fehlzeiten und Kurse; die "
                    "Dateien von „Brandt, Timo“ werden umbenannt: Anm 7a-1/BrandtTimo.txt → BrandtTimoLeon.txt."},
                   {{"SELECT Stufe, BemNeig FROM ZBemerkung WHERE SchNummer = 32 ORDER BY Stufe",
                     {{"071", "Brandt, Timo: Bemerkung 7/1"}, {"072", "Brandt, Timo: Bemerkung 7/2"}}},
                    {unter31, {{0}}}},
                   {"„Brandt, Timo“ heißt jetzt „Brandt, Timo Leon“ und hat die Nr. 32.",
                    "Neu in der Klasse: „Brandt, Timo Max“."},
                   {{"Anm 7a-1/BrandtTimo.txt", "Anm 7a-1/BrandtTimoLeon.txt"}},
                   {}};
    // Neither is he, so he leaves: his rows are deleted and his file is put aside. Both pupils of
    // the source are new, and neither of them gets anything of his.
    faelle << Fall{
        "einer hier, zwei dort: keiner",
        timo,
        zweiDort,
        schuelerAllein,
        {zwei, zwei},
        zweiPaare,
        {antworten({zweiPaare[0] + ": zwei verschiedene Kinder", zweiPaare[1] + ": zwei verschiedene Kinder"}),
         "Nr. 31 ist hier „Brandt, Timo“, in der gewählten Datenbank „Brandt, Timo Max“: „Brandt, Timo“ ist "
         "nach Ihrer Antwort in der gewählten Datenbank nicht verzeichnet und verlässt die Klasse; mit ihm "
         "gehen: die Zeugnisbemerkungen, Kompetenzbewertungen, Fehlzeiten und Kurse, die gelöscht werden.",
         beiseite + "Anm 7a-1/BrandtTimo.txt → Anm 7a-1/Beiseitegelegt/BrandtTimo.txt"},
        {{unter31, {{0}}}},
        {"Neu in der Klasse: „Brandt, Timo Max“ und „Brandt, Timo Leon“."},
        {{"Anm 7a-1/BrandtTimo.txt", "Anm 7a-1/Beiseitegelegt/BrandtTimo.txt"}},
        {}};
    // Two here who could both be the one there.
    const QString zweiHier = schueler(31, "Brandt", "Timo Max", "M") + eintraege(31, "Brandt, Timo Max", 6) +
                             schueler(32, "Brandt", "Timo Leon", "M") + eintraege(32, "Brandt, Timo Leon", 7);
    // The source has the short name under 35, a number nobody has here, so whoever is confirmed
    // has to move there.
    const QString einerDort = schueler(35, "Brandt", "Timo", "M") + eintraege(35, "Brandt, Timo", 2);
    const QStringList hierZwei{paar("Brandt, Timo Max", 31, "Brandt, Timo", 35),
                               paar("Brandt, Timo Leon", 32, "Brandt, Timo", 35)};
    // Both possible answers are built from one description. In the first pass es is 31 (Timo Max)
    // and nicht is 32 (Timo Leon); in the second they change places.
    for (const bool ersterIstEs : {true, false}) {
        const int es = ersterIstEs ? 31 : 32, nicht = ersterIstEs ? 32 : 31;
        const QString esName = ersterIstEs ? "Brandt, Timo Max" : "Brandt, Timo Leon",
                      nichtName = ersterIstEs ? "Brandt, Timo Leon" : "Brandt, Timo Max";
        const QString esDatei = ersterIstEs ? "BrandtTimoMax" : "BrandtTimoLeon",
                      nichtDatei = ersterIstEs ? "BrandtTimoLeon" : "BrandtTimoMax";
        // The line for the one who is not the pupil in the source: he leaves, and nothing of his
        // may reach 35.
        const QString nichtLinie = QStringLiteral("Nr. %1 ist hier „%2“, in der gewählten Datenbank niemand: „%2“ ist "
                                                  "nach Ihrer Antwort in der gewählten Datenbank nicht verzeichnet und "
                                                  "verlässt die Klasse; mit ihm gehen: die Zeugnisbemerkungen, "
                                                  "Kompetenzbewertungen, Fehlzeiten und Kurse, die gelöscht werden.")
                                       .arg(nicht)
                                       .arg(nichtName);
        // The line for the one who is: he moves to 35, is called "Brandt, Timo" from then on, and
        // his file is renamed to match.
        const QString umzug =
            QStringLiteral("Nr. %1 ist hier „%2“, in der gewählten Datenbank niemand: „%2“ hat in der "
                           "gewählten Datenbank die Nr. 35 und heißt dort „Brandt, Timo“ (nach Ihrer "
                           "Antwort); mit ihm gehen: die Zeugnisbemerkungen, "
                           "Kompetenzbewertungen, Fehlzeiten und Kurse; die Dateien von „%2“ werden "
                           "umbenannt: Anm 7a-1/%3.txt → BrandtTimo.txt.")
                .arg(es)
                .arg(esName, esDatei);
        QStringList zeilen{
            antworten({hierZwei[0] + (ersterIstEs ? ": derselbe Schüler" : ": zwei verschiedene Kinder"),
                       hierZwei[1] + (ersterIstEs ? ": zwei verschiedene Kinder" : ": derselbe Schüler")})};
        // The question lists pupils by their number here, so the line for 31 comes first,
        // whichever of the two texts it is. The file put aside belongs to the one who leaves.
        zeilen << (ersterIstEs ? umzug : nichtLinie) << (ersterIstEs ? nichtLinie : umzug)
               << beiseite + QStringLiteral("Anm 7a-1/%1.txt → Anm 7a-1/Beiseitegelegt/%1.txt").arg(nichtDatei);
        // Remarks are ticked too, so under 35 stands the source's remark for 7/1 next to his own
        // for 7/2. One course is left of two: that of the boy who moved. The other's was deleted,
        // and the source's courses are not taken.
        faelle << Fall{QStringLiteral("zwei hier, einer dort: Nr. %1").arg(es),
                       zweiHier,
                       einerDort,
                       {true, true, false, false},
                       {ersterIstEs ? derselbe : zwei, ersterIstEs ? zwei : derselbe},
                       hierZwei,
                       zeilen,
                       {{"SELECT Stufe, BemNeig FROM ZBemerkung WHERE SchNummer = 35 ORDER BY Stufe",
                         {{"071", "Brandt, Timo: Bemerkung 7/1"}, {"072", esName + ": Bemerkung 7/2"}}},
                        {QStringLiteral("SELECT count(*) FROM KurseSch WHERE SchNummer IN (31, 32, 35)"), {{1}}}},
                       {QStringLiteral("„%1“ heißt jetzt „Brandt, Timo“ und hat die Nr. 35.").arg(esName),
                        QStringLiteral("Nicht mehr in der Klasse: „%1“ und „Arslan, Kim“.").arg(nichtName)},
                       {{QStringLiteral("Anm 7a-1/%1.txt").arg(esDatei), QStringLiteral("Anm 7a-1/BrandtTimo.txt")},
                        {QStringLiteral("Anm 7a-1/%1.txt").arg(nichtDatei),
                         QStringLiteral("Anm 7a-1/Beiseitegelegt/%1.txt").arg(nichtDatei)}},
                       {esName + "=Brandt, Timo"}};
    }
    // Lea's remark typed here; the program's own empty rows (D'Angelo's
    // absences 0/0/0/0 in both) are no loss.
    faelle << Fall{
        "leere Zeilen der Quelle gegen getippte",
        zimmermann + bewertung(27, "123400000", "") + bewertung(5, "000000000", "Elif hilft anderen gern.") + lea,
        zimmermannLeer + bewertung(27, "000000000", "") + bewertung(5, "000000000", "") + leaLeer,
        {false, true, true, true},
        {},
        {},
        {"Nr. 2 ist hier „Becker, Lea“, in der gewählten Datenbank „Becker, Lea“: die Zeugnisbemerkungen "
         "(7/1) von „Becker, Lea“" +
             leer,
         "Nr. 5 ist hier „Demir, Elif“, in der gewählten Datenbank „Demir, Elif“: die fachübergreifenden "
         "Kompetenzen (7/1) von „Demir, Elif“" +
             leer,
         "Nr. 27 ist hier „Weiß, Jan“, in der gewählten Datenbank „Weiß, Jan“: die fachübergreifenden "
         "Kompetenzen (7/1) von „Weiß, Jan“" +
             leer,
         "Nr. 28 ist hier „Zimmermann, Marie“, in der gewählten Datenbank „Zimmermann, Marie“: die "
         "Fehlzeiten (7/1) von „Zimmermann, Marie“" +
             leer},
        {{"SELECT Tage, TageU, Stunden, StundenU FROM FehlzSch WHERE SchNummer = 28 AND Stufe = '071'", {{0, 0, 0, 0}}},
         {"SELECT Zusatz FROM Kompetenzen WHERE SchNummer = 5 AND Stufe = '071' AND KompArt = 'Fueb'", {{""}}}},
        {"Übernommen für 7/1: "},
        {},
        {}};
    // Judged value by value: the colleague's note, or a row's Versp, is no
    // rating and no total.
    faelle << Fall{"Bewertungen gegen Nullen mit einem Zusatz, Fehlzeiten gegen eine Versp",
                   bewertung(5, "432100000", "") + bewertung(27, "432100000", "") + zimmermann,
                   bewertung(5, "000000000", "Zusatz vom Kollegen.") + bewertung(27, "400000000", "Zusatz.") +
                       "DELETE FROM FehlzSch WHERE SchNummer = 28 AND Stufe = '071'; INSERT INTO FehlzSch (SchNummer, "
                       "Stufe, Tage, TageU, Stunden, StundenU, Versp) VALUES (28, '071', 0, 0, 0, 0, 3);",
                   {false, false, true, true},
                   {},
                   {},
                   {"Nr. 5 ist hier „Demir, Elif“, in der gewählten Datenbank „Demir, Elif“: die fachübergreifenden "
                    "Kompetenzen (7/1) von „Demir, Elif“" +
                        leer,
                    "Nr. 27 ist hier „Weiß, Jan“, in der gewählten Datenbank „Weiß, Jan“: in den fachübergreifenden "
                    "Kompetenzen (7/1) von „Weiß, Jan“" +
                        teils,
                    "Nr. 28 ist hier „Zimmermann, Marie“, in der gewählten Datenbank „Zimmermann, Marie“: die "
                    "Fehlzeiten (7/1) von „Zimmermann, Marie“" +
                        leer},
                   {{"SELECT Komp1, Zusatz FROM Kompetenzen WHERE SchNummer = 5 AND Stufe = '071' AND KompArt = 'Fueb'",
                     {{"000000000", "Zusatz vom Kollegen."}}}},
                   {"Übernommen für 7/1: "},
                   {},
                   {}};
    // For the competences a row that the source lacks is deleted here, and the question has to say
    // so even though the grid itself is all zeros, because the note was typed. The next case shows
    // the remarks doing the opposite: without a row in the source hers stays and nothing is asked.
    faelle << Fall{
        "eine Bewertung mit nur einem Zusatz, die Quelle ohne",
        bewertung(5, "000000000", "Elif hilft anderen gern."),
        "DELETE FROM Kompetenzen WHERE SchNummer = 5 AND Stufe = '071' AND KompArt = 'Fueb';",
        {false, false, false, true},
        {},
        {},
        {"Nr. 5 ist hier „Demir, Elif“, in der gewählten Datenbank „Demir, Elif“: die fachübergreifenden "
         "Kompetenzen (7/1) von „Demir, Elif“ würden gelöscht."},
        {{"SELECT count(*) FROM Kompetenzen WHERE SchNummer = 5 AND Stufe = '071' AND KompArt = 'Fueb'", {{0}}}},
        {},
        {},
        {}};
    // No remark of hers in the source: hers stays, and is not named.
    faelle << Fall{"keine Bemerkung in der Quelle",
                   lea,
                   "DELETE FROM ZBemerkung WHERE SchNummer = 2 AND Stufe = '071';",
                   {false, true, false, false},
                   {},
                   {},
                   {},
                   {{"SELECT BemNeig FROM ZBemerkung WHERE SchNummer = 2 AND Stufe = '071'",
                     {{"Becker, Lea: schreibt sorgfältig."}}}},
                   {"Übernommen für 7/1: "},
                   {},
                   {}};
    // Each group alone, without the pupils: a pupil here whose number the
    // source gives another child gets none of her rows, whatever his row
    // holds, and his stay as they are.
    const struct {
        // One group taken without the pupils, while number 32 is a different child on each side.
        // art is the group's name as the question uses it, and sql reads what stands under 32
        // afterwards.
        const char* name;
        Auswahl auswahl;
        const char* art;
        // leer is a row as the program saves it for an untouched pupil, getippt one with content.
        // Their expected values below equal what was inserted: neither may be replaced.
        const char *leer, *getippt, *sql;
        Zeilen leerDanach, getipptDanach;
    } gruppen[] = {
        {"Zeugnisbemerkungen",
         {false, true, false, false},
         "Zeugnisbemerkungen",
         "INSERT INTO ZBemerkung VALUES (32, '071', '', '', '');",
         "INSERT INTO ZBemerkung VALUES (32, '071', 'Kind, Neues: Bemerkung 7/1', '', '');",
         "SELECT BemNeig FROM ZBemerkung WHERE SchNummer = 32 AND Stufe = '071'",
         {{""}},
         {{"Kind, Neues: Bemerkung 7/1"}}},
        {"Versäumnisse",
         {false, false, true, false},
         "Fehlzeiten",
         "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) VALUES (32, '071', 0, 0, 0, 0);",
         "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) VALUES (32, '071', 4, 0, 6, 0);",
         "SELECT Tage, TageU, Stunden, StundenU FROM FehlzSch WHERE SchNummer = 32 AND Stufe = '071'",
         {{0, 0, 0, 0}},
         {{4, 0, 6, 0}}},
        {"Kompetenzen",
         {false, false, false, true},
         "fachübergreifenden Kompetenzen",
         "INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, Zusatz) VALUES (32, '071', "
         "'Fueb', '000000000', '', '', '', '');",
         "INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, Zusatz) VALUES (32, '071', "
         "'Fueb', '222200000', '', '', '', 'Kind, Neues: Zusatz');",
         "SELECT Komp1, Zusatz FROM Kompetenzen WHERE SchNummer = 32 AND Stufe = '071' AND KompArt = 'Fueb'",
         {{"000000000", ""}},
         {{"222200000", "Kind, Neues: Zusatz"}}},
    };
    // Three groups with three states each, nine cases. The row here makes no difference to the
    // outcome: even an empty or absent one must not be filled with the entries of another child.
    for (const auto& g : gruppen)
        for (const auto& [zustand, zeile, danach] :
             {std::tuple{"leere Zeile", g.leer, g.leerDanach}, std::tuple{"keine Zeile", "", Zeilen{}},
              std::tuple{"getippte Zeile", g.getippt, g.getipptDanach}}) {
            // The boy Neues is here, the girl Sophie in the source, both as 32. Their sex settles
            // that they are two children, so there is no question about the pair, just the notice
            // that her rows find no pupil.
            faelle << Fall{QStringLiteral("%1 allein, hier eine %2 eines anderen Kindes")
                               .arg(QString::fromUtf8(g.name), QString::fromUtf8(zustand)),
                           schueler(32, "Kind", "Neues", "M") + QString::fromUtf8(zeile),
                           schueler(32, "Lehmann", "Sophie", "W") + eintraege(32, "Lehmann, Sophie", 2),
                           g.auswahl,
                           {},
                           {},
                           {QStringLiteral("Für „Lehmann, Sophie“ (Nr. 32 der gewählten Datenbank) gibt es hier keinen "
                                           "Schüler: die %1 (7/1) würden nicht übernommen.")
                                .arg(QString::fromUtf8(g.art))},
                           {{QString::fromUtf8(g.sql), danach}},
                           {QStringLiteral("Für „Lehmann, Sophie“ (Nr. 32 der gewählten Datenbank) gibt es hier keinen "
                                           "Schüler: die %1 (7/1) wurden nicht übernommen.")
                                .arg(QString::fromUtf8(g.art))},
                           {},
                           {}};
        }
    // All together: each goes where his own case says.
    faelle << Fall{
        "alles zusammen",
        timo + schueler(33, "Nowak", "Jonas", "M") + eintraege(33, "Nowak, Jonas", 3) + zimmermann +
            schueler(34, "Schmitt", "Felix", "M", "2012-10-07") + eintraege(34, "Schmitt, Felix", 2) +
            "INSERT INTO ZBemerkung VALUES (36, '071', 'Niemandes Bemerkung', '', '');",
        emilia + timoLeon + schueler(33, "Yilmaz", "Cem", "M") + eintraege(33, "Yilmaz, Cem", 4) + zimmermannLeer +
            schueler(34, "Schmidt", "Felix", "M", "2012-10-07") + eintraege(34, "Schmidt, Felix", 4) +
            schueler(36, "Fuchs", "Ida", "W"),
        alles,
        {zwei},
        {paar("Nowak, Jonas", 33, "Yilmaz, Cem", 33)},
        {antworten({paar("Nowak, Jonas", 33, "Yilmaz, Cem", 33) + ": zwei verschiedene Kinder"}),
         "Nr. 28 ist hier „Zimmermann, Marie“, in der gewählten Datenbank „Zimmermann, Marie“: die "
         "Fehlzeiten (7/1) von „Zimmermann, Marie“" +
             leer,
         "Nr. 31 ist hier „Brandt, Timo“, in der gewählten Datenbank „Nowak, Emilia“: „Brandt, Timo“ hat in "
         "der gewählten Datenbank die Nr. 32 und heißt dort „Brandt, Timo Leon“; mit ihm gehen: die "
         "Zeugnisbemerkungen und Kurse; die Dateien von „Brandt, Timo“ werden umbenannt: Anm "
         "7a-1/BrandtTimo.txt → BrandtTimoLeon.txt. Die fachübergreifenden Kompetenzen und Fehlzeiten (7/1) "
         "von „Brandt, Timo“ würden gelöscht.",
         "Nr. 33 ist hier „Nowak, Jonas“, in der gewählten Datenbank „Yilmaz, Cem“: „Nowak, Jonas“ ist nach "
         "Ihrer Antwort in der gewählten Datenbank nicht verzeichnet und verlässt die Klasse; mit ihm "
         "gehen: die Zeugnisbemerkungen, Kompetenzbewertungen, Fehlzeiten und Kurse, die gelöscht werden.",
         "Nr. 34 ist hier „Schmitt, Felix“, in der gewählten Datenbank „Schmidt, Felix“: „Schmitt, Felix“ heißt "
         "in der gewählten Datenbank „Schmidt, Felix“ (gleicher Vorname, gleiches Geburtsdatum); die Dateien "
         "von „Schmitt, Felix“ werden umbenannt: Anm 7a-1/SchmittFelix.txt → SchmidtFelix.txt.",
         "Nr. 36 ist hier niemand, in der gewählten Datenbank „Fuchs, Ida“: die Zeugnisbemerkungen, die "
         "hier unter Nr. 36 ohne Schüler stehen, würden gelöscht, bevor „Fuchs, Ida“ die Nummer bekommt "
         "(wem sie gehören, weiß niemand).",
         beiseite + "Anm 7a-1/NowakJonas.txt → Anm 7a-1/Beiseitegelegt/NowakJonas.txt"},
        {{"SELECT SchNummer, Stufe, BemNeig FROM ZBemerkung WHERE SchNummer BETWEEN 31 AND 36 ORDER BY "
          "SchNummer, Stufe",
          {{31, "071", "Nowak, Emilia: Bemerkung 7/1"},
           {32, "071", "Brandt, Timo: Bemerkung 7/1"},
           {32, "072", "Brandt, Timo: Bemerkung 7/2"},
           {33, "071", "Yilmaz, Cem: Bemerkung 7/1"},
           {34, "071", "Schmidt, Felix: Bemerkung 7/1"},
           {34, "072", "Schmitt, Felix: Bemerkung 7/2"}}},
         {"SELECT SchNummer, Tage FROM FehlzSch WHERE Stufe = '071' AND SchNummer BETWEEN 31 AND 36 ORDER BY "
          "SchNummer",
          {{31, 1}, {33, 4}, {34, 4}}},
         {"SELECT SchNummer FROM KurseSch WHERE SchNummer BETWEEN 31 AND 36 ORDER BY SchNummer", {{32}, {34}}}},
        {"Neu in der Klasse: „Nowak, Emilia“, „Yilmaz, Cem“ und „Fuchs, Ida“.",
         "Nicht mehr in der Klasse: „Nowak, Jonas“ und „Arslan, Kim“.",
         "„Brandt, Timo“ heißt jetzt „Brandt, Timo Leon“ und hat die Nr. 32.",
         "„Schmitt, Felix“ heißt jetzt „Schmidt, Felix“."},
        {{"Anm 7a-1/BrandtTimo.txt", "Anm 7a-1/BrandtTimoLeon.txt"},
         {"Anm 7a-1/NowakJonas.txt", "Anm 7a-1/Beiseitegelegt/NowakJonas.txt"},
         {"Anm 7a-1/SchmittFelix.txt", "Anm 7a-1/SchmidtFelix.txt"}},
        {"Schmitt, Felix=Schmidt, Felix"}};

    // Arslan is entered without rows or files, so his line ends with his leaving and mentions
    // nothing that goes with him.
    const QString arslan = QStringLiteral("Nr. 40 ist hier „Arslan, Kim“, in der gewählten Datenbank niemand: „Arslan, "
                                          "Kim“ ist in der gewählten Datenbank nicht verzeichnet und verlässt die "
                                          "Klasse.");
    // The class file as made, copied back for each case.
    const QString klasse = globalsModule::SekIDB.path(), vorlage = tempPath(QStringLiteral("vorlage.rbd"));
    // Closed before it is copied, so that the template is a complete file and not one with changes
    // still held by the connection.
    globalsModule::SekIDB.close();
    ASSERT_TRUE(QFile::copy(klasse, vorlage));
    {
        for (const Fall& original : faelle) {
            // For 7/2 the case as it is for 7/1 with the half-years changing places.
            Fall f = original;
            // The case is mirrored as a whole: scripts, expected lines, queries and expected
            // values. Mirroring just some of them would compare one half-year with the other.
            if (halbjahr == QStringLiteral("7/2")) {
                for (QString* t : {&f.hier, &f.dort})
                    *t = gespiegelt(*t);
                for (QStringList* l : {&f.frage, &f.meldung})
                    for (QString& t : *l)
                        t = gespiegelt(t);
                for (Danach& d : f.danach) {
                    d.sql = gespiegelt(d.sql);
                    // Only texts are mirrored. Numbers such as days or pupil numbers have no
                    // half-year in them and keep their type.
                    for (auto& zeile : d.wert)
                        for (QVariant& v : zeile)
                            if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Char ||
                                QByteArray(v.typeName()) == "const char*")
                                v = gespiegelt(v.toString());
                }
            }
            SCOPED_TRACE((halbjahr + QStringLiteral(": ") + f.name).toStdString());
            // The open file has to be closed before it is replaced, and the old one removed,
            // because QFile::copy refuses to overwrite. After this the class is as new for the
            // case.
            globalsModule::SekIDB.close();
            ASSERT_TRUE(QFile::remove(klasse));
            ASSERT_TRUE(QFile::copy(vorlage, klasse));
            ASSERT_TRUE(openClassDb(klasse));
            // Set again after opening, as the files of the case are laid out below "ziel" and the
            // run has to look for them there.
            globalsModule::OrdnKlasse = tempPath(QStringLiteral("ziel"));
            // Files from the last case would be found for pupils of the same name and would appear
            // in the question of this one. The photos in the line after the loop lie elsewhere and
            // are cleared for the same reason.
            for (const char* ordner : {"ziel/Anm 7a-1", "ziel/Bem 7a-1", "ziel/Bem 7a-2"})
                QDir(tempPath(QLatin1String(ordner))).removeRecursively();
            QDir(ProgramFolder::child(QStringLiteral("Bilder"))).removeRecursively();
            // Arslan, whom the source lacks, makes every run with the pupils ask.
            ASSERT_TRUE(globalsModule::SekIDB.execScript(schueler(40, "Arslan", "Kim", "M") + f.hier))
                << globalsModule::SekIDB.lastError().toStdString();
            // Each file contains its own original path. After the run the content therefore tells
            // where a file came from, even if another one has taken over its old name.
            for (const Datei& d : f.dateien)
                Testdateien::schreib(pfad(d.vorher), d.vorher.toUtf8());
            const QString q = kopie(f.dort);
            QStringList zeilen = f.frage;
            if (f.auswahl.schuelerdaten) {
                // Arslan's line goes after those of the other pupils, as 40 is the highest number,
                // but before the paragraph about files put aside. That paragraph is recognised by
                // the line break it starts with.
                qsizetype i = 0;
                while (i < zeilen.size() && !zeilen[i].startsWith(QLatin1Char('\n')))
                    ++i;
                zeilen.insert(i, arslan);
            }
            const QString erwartet = zeilen.isEmpty() ? QString() : kFrage + zeilen.join(QLatin1Char('\n')) + kSoll;
            // The pairs are asked in a single dialog, so their answers are joined into one
            // scripted answer with the separator the dialog script expects.
            const QString wahl = f.wahl.join(ScriptedDialogs::kJe);
            const auto mitWahl = [&wahl](const QString& antwort) {
                return wahl.isEmpty() ? QStringList{antwort} : QStringList{wahl, antwort};
            };
            // The first line of an entry names the pair; the birthdays and sexes below it are not
            // compared here, as another test covers that text.
            const auto gefragtePaare = [this] {
                QStringList p;
                for (const QString& fall : entscheidung())
                    p << fall.section(QLatin1Char('\n'), 0, 0);
                return p;
            };

            // The safe answers leave the class file and every file as they were
            // (asked once: the other half-year's run asks the same).
            const Stand vorher = stand();
            const QByteArray summe = pruefsumme(globalsModule::SekIDB.path());
            // Up to three lists of answers: the two safe answers to the plan's question, each
            // after the answers about the pairs if there are any, and for cases with pairs a plain
            // Enter at the first question. A case without a question has nothing to decline.
            QList<QStringList> sichere;
            if (!erwartet.isEmpty() && halbjahr == QStringLiteral("7/1"))
                for (const QString& sicher : {ScriptedDialogs::kEnter, kNichtsUebernehmen})
                    sichere << mitWahl(sicher);
            if (!wahl.isEmpty() && halbjahr == QStringLiteral("7/1"))
                sichere << QStringList{ScriptedDialogs::kEnter};
            for (const QStringList& antworten : sichere) {
                SCOPED_TRACE(antworten.join(" / ").toStdString());
                dialogs.log.clear();
                dialogs.answers.clear();
                dialogs.answer(q);
                for (const QString& a : antworten)
                    dialogs.answer(a);
                dialogs.answer(QStringLiteral("Ende"));
                EXPECT_TRUE(DatenUpdate::ausfuehren(f.auswahl, halbjahr).ergebnis.nichtsGefunden());
                EXPECT_EQ(gefragtePaare(), f.paare);
                // If Enter was given to the question about the pairs, the run ended there and no
                // plan was shown, so its text can be compared only in the other situations.
                if (antworten.size() > 1 || wahl.isEmpty()) {
                    EXPECT_EQ(frage(), erwartet);
                }
                EXPECT_EQ(pruefsumme(globalsModule::SekIDB.path()), summe);
                EXPECT_EQ(stand().dateien, vorher.dateien);
            }
            // Now the run that is accepted, from a state which the declined runs have just been
            // shown to leave untouched. The log is emptied so that frage() and entscheidung()
            // speak of this run.
            dialogs.log.clear();
            dialogs.answers.clear();
            dialogs.answer(q);
            for (const QString& a : mitWahl(kTrotzdem))
                dialogs.answer(a);
            dialogs.answer(QStringLiteral("Ende"));
            const DatenUpdate::Bericht b = DatenUpdate::ausfuehren(f.auswahl, halbjahr);
            EXPECT_EQ(gefragtePaare(), f.paare);
            EXPECT_EQ(frage(), erwartet);
            ASSERT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
            // The run did its plan and nothing else.
            ASSERT_TRUE(b.plan);
            planPruefen(*b.plan, vorher, stand());
            anderesHalbjahr(*b.plan, vorher, DatenUpdate::stufeAusZeile(halbjahr));
            // Compared as sets: the half-years changed places in their order too.
            const auto alsText = [](const Zeilen& zeilen) {
                QList<QStringList> t;
                for (const auto& zeile : zeilen) {
                    QStringList z;
                    for (const QVariant& v : zeile)
                        z << wertText(v);
                    t << z;
                }
                std::sort(t.begin(), t.end());
                return t;
            };
            for (const Danach& d : f.danach)
                EXPECT_EQ(alsText(hier(d.sql.toUtf8().constData())), alsText(d.wert)) << d.sql.toStdString();
            // The closing message consists of paragraphs separated by an empty line. The cases
            // name just those that matter to them, so not each paragraph of the message has to be
            // listed.
            const QStringList absaetze = b.meldung().split(QStringLiteral("\n\n"));
            for (const QString& m : f.meldung)
                EXPECT_TRUE(std::any_of(absaetze.cbegin(), absaetze.cend(),
                                        [&m](const QString& a) {
                                            // An expected text may be a whole paragraph, or one
                                            // line within a paragraph. If it ends with a space, as
                                            // "Übernommen für 7/1: " does, it is the beginning of
                                            // a paragraph whose counts the case does not fix.
                                            return a == m || (m.endsWith(QLatin1Char(' ')) && a.startsWith(m)) ||
                                                   a.split(QLatin1Char('\n')).contains(m);
                                        }))
                    << m.toStdString() << "\n"
                    << b.meldung().toStdString();
            // A pupils-only run wrote into no half-year.
            EXPECT_EQ(absaetze.first().startsWith(QStringLiteral("Übernommen für ") + halbjahr + QStringLiteral(": ")),
                      f.auswahl.bemerkungen || f.auswahl.versaeumnisse || f.auswahl.kompetenzen)
                << absaetze.first().toStdString();
            for (const Datei& d : f.dateien) {
                EXPECT_EQ(Testdateien::lies(pfad(d.nachher)), d.vorher.toUtf8()) << d.nachher.toStdString();
                // For a file that was to move, the old path must be empty. Testdateien::lies
                // answers "<fehlt>" for a file that does not exist, so a copy left behind under
                // the old name is noticed.
                if (d.nachher != d.vorher) {
                    EXPECT_EQ(Testdateien::lies(pfad(d.vorher)), "<fehlt>") << d.vorher.toStdString();
                }
            }
            // Last and independent of the case's own list: whatever was planned, no marked text
            // may stand under another child.
            jederBeiSich(f.dieselben);
        }
    }
    // The corrected-name rule takes the same name in another spelling first.
    EXPECT_TRUE(SchuelerIdentitaet::korrigierterName(QStringLiteral("Vogt"), QStringLiteral("Annalena"),
                                                     QStringLiteral("Vogt"), QStringLiteral("Anna Lena")));
}

// Test names may not contain the slash of "7/1". Position 0 of the parameter is the grade and
// position 2 the half-year, so the two values give Halbjahr71 and Halbjahr72.
INSTANTIATE_TEST_SUITE_P(Halbjahre, UpdatePaare, ::testing::Values("7/1", "7/2"), [](const auto& info) {
    return std::string(info.param[0] == '7' && info.param[2] == '1' ? "Halbjahr71" : "Halbjahr72");
});

// Names from the source enter as a paste into the pupil window would give
// them: a tab, ESC, line break, NUL or right-to-left override in a
// colleague's file would turn a later question round, draw one printed line
// over the next pupil's and make file names that cannot exist.
TEST_F(UpdateTest, SourceNamesEnterAsPastedText)
{
    const QString q = quelle();
    {
        Database src;
        oeffne(src, q);
        // The marks are put in through char() because they could not be seen in the source text: 9
        // is a tab, 10 a line feed, 13 a carriage return, 27 ESC, 0 NUL and 8238 the right-to-left
        // override U+202E.
        ASSERT_TRUE(
            src.exec(QStringLiteral("UPDATE Schueler SET Name = 'Al' || char(9) || 'bers' || char(27), Vorname "
                                    "= 'Jo' || char(10) || 'nas' || char(8238) || char(0), Notiz = 'Zeile 1' || "
                                    "char(13) || char(10) || 'Zeile' || char(9) || '2' WHERE SchNummer = 1")));
    }
    const DatenUpdate::Bericht b = bericht({true, false, false, false}, q);
    ASSERT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
    // In names a tab or a line break becomes one space, while ESC, NUL and the override vanish. In
    // the note, which may have several lines, CR and LF together become a single line break, and
    // the tab again a space.
    EXPECT_EQ(hier("SELECT Name, Vorname, Notiz FROM Schueler WHERE SchNummer = 1"),
              (QList<QList<QVariant>>{
                  {QStringLiteral("Al bers"), QStringLiteral("Jo nas"), QStringLiteral("Zeile 1\nZeile 2")}}));
    // Still Albers, Jonas to the one rule; what the end says holds no such mark.
    EXPECT_TRUE(b.meldung().contains(QStringLiteral("„Albers, Jonas“ heißt jetzt „Al bers, Jo nas“.")))
        << b.meldung().toStdString();
    // Covers the texts of all dialogs of the test. A line break is not in the list, since the
    // questions themselves are written in lines.
    for (const QString& t : dialogs.texts())
        EXPECT_FALSE(t.contains(QChar(9)) || t.contains(QChar(27)) || t.contains(QChar(0)) || t.contains(QChar(0x202E)))
            << t.toStdString();
}

// The windows give up their input only once the plan's question is
// answered: what they save meanwhile is planned again, and asked about
// again when the question changes. D'Angelo's absences are empty here and
// in the copy, and his window saves four typed days; Albers has no remark
// of 7/1 here but one in the copy, and his window saves one.
TEST_F(UpdateTest, WhatTheWindowsSaveMeanwhileIsPlannedAgain)
{
    // The third argument asks for the class as it is here, without newer rows. The first plan
    // therefore takes nothing away from anybody, and whatever is asked later comes from what the
    // window saved.
    const QString q = quelle(false, false, false);
    const QString dangelo = QStringLiteral("Nr. 4 ist hier „D'Angelo, Marco“, in der gewählten Datenbank „D'Angelo, "
                                           "Marco“: die Fehlzeiten (7/1) von „D'Angelo, Marco“ würden durch leere "
                                           "Einträge der gewählten Datenbank ersetzt.");
    const char* const tage4 = "SELECT Tage FROM FehlzSch WHERE SchNummer = 4 AND Stufe = '071'";
    const char* const bemerkung1 = "SELECT BemNeig FROM ZBemerkung WHERE SchNummer = 1 AND Stufe = '071'";
    QList<QList<QVariant>> albers;
    {
        Database src;
        oeffne(src, q);
        albers = lies(src, bemerkung1);
    }
    // The third case expects exactly this remark afterwards, so there has to be one in the copy.
    ASSERT_EQ(albers.size(), 1);
    // vorher prepares the class, and speichern is what the window writes at the moment it is asked
    // to close. nein and ja are the rows expected for the two answers; where frage is empty,
    // nothing is asked and ja holds for both passes.
    const struct {
        const char* name;
        Auswahl auswahl;
        const char *vorher, *speichern; // here before the run, and the window's save
        QString frage;                  // asked after the save; "" none
        const char* sql;
        QList<QList<QVariant>> nein, ja; // afterwards, "Nichts übernehmen" and "Trotzdem übernehmen"
    } faelle[] = {
        {"getippte Tage in einer leeren Zeile",
         {false, false, true, false},
         "",
         "UPDATE FehlzSch SET Tage = 4 WHERE SchNummer = 4 AND Stufe = '071'",
         dangelo,
         tage4,
         {{4}},
         {{0}}},
        {"getippte Tage in einer neuen Zeile",
         {false, false, true, false},
         "DELETE FROM FehlzSch WHERE SchNummer = 4 AND Stufe = '071'",
         "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) VALUES (4, '071', 4, 0, 0, 0)",
         dangelo,
         tage4,
         {{4}},
         {{0}}},
        {"eine neue Bemerkung",
         {false, true, false, false},
         "DELETE FROM ZBemerkung WHERE SchNummer = 1 AND Stufe = '071'",
         "INSERT INTO ZBemerkung VALUES (1, '071', 'Im Fenster getippt.', '', '')",
         {},
         bemerkung1,
         {},
         albers},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        for (const QString& antwort : {QStringLiteral("Nichts übernehmen"), QStringLiteral("Trotzdem übernehmen")}) {
            SCOPED_TRACE(antwort.toStdString());
            ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("ziel"))));
            ASSERT_TRUE(globalsModule::SekIDB.exec(QLatin1String(f.vorher)));
            // The chooser; the backup question after the windows; the question again.
            dialogs.log.clear();
            dialogs.answers.clear();
            // The answers follow the order of this special run: file, backup, and only then the
            // plan's question, because it arises from what was saved after the first plan was
            // made.
            dialogs.answer(q).answer(QStringLiteral("Ende")).answer(antwort);
            int gefragt = 0;
            const DatenUpdate::Bericht b =
                DatenUpdate::ausfuehren(f.auswahl, QStringLiteral("7/1"), [&](const QStringList&) {
                    // Notes how many dialogs had been shown when the windows were asked, and then
                    // plays the window: it saves the teacher's input through the same database and
                    // reports whether that worked.
                    gefragt = int(dialogs.log.size());
                    return globalsModule::SekIDB.exec(QLatin1String(f.speichern));
                });
            // Nothing was asked before the windows: the plan took nothing from a child then.
            EXPECT_EQ(gefragt, 1);
            QStringList fragen;
            // The plan's question is recognised by its button, so the chooser and the backup
            // question are not counted.
            for (const AskedDialog& d : dialogs.log)
                if (d.buttons.contains(QStringLiteral("Trotzdem übernehmen")))
                    fragen << d.text;
            EXPECT_EQ(fragen.size(), f.frage.isEmpty() ? 0 : 1);
            EXPECT_TRUE(f.frage.isEmpty() || fragen.value(0).contains(f.frage)) << fragen.join('\n').toStdString();
            // Without a question the run goes through whatever the script still holds. That is the
            // remark: the typed text is replaced by a real one from the copy, not by an empty one,
            // and such a replacement is not asked about.
            const bool ja = f.frage.isEmpty() || antwort == QStringLiteral("Trotzdem übernehmen");
            EXPECT_EQ(b.ergebnis.erledigt(), ja) << b.ergebnis.grund().toStdString();
            // One row of the half-year, as the teacher answered.
            EXPECT_EQ(hier(f.sql), ja ? f.ja : f.nein);
        }
    }
}

// Remark text from another file enters as a paste would; a pupil with two
// remark rows of the half-year there is named, and none of them is taken.
TEST_F(UpdateTest, SourceRemarksEnterAsTypedAndTwoOfOnePupilAreNamed)
{
    const QString q = quelle();
    {
        Database src;
        oeffne(src, q);
        // The override stands before "liest", and NUL and ESC after it. All three are dropped
        // without a replacement, so what remains is "Jonas liest gern." with its two ordinary
        // spaces.
        ASSERT_TRUE(src.exec(QStringLiteral("UPDATE ZBemerkung SET BemNeig = 'Jonas ' || char(8238) || 'liest' || "
                                            "char(0) || char(27) || ' gern.' WHERE SchNummer = 1 AND Stufe = '071'")));
    }
    dialogs.answer(q).answer(QStringLiteral("Trotzdem übernehmen")).answer(QStringLiteral("Ende"));
    ASSERT_TRUE(DatenUpdate::ausfuehren({false, true, false, false}, QStringLiteral("7/1")).ergebnis.erledigt());
    EXPECT_EQ(hier("SELECT BemNeig FROM ZBemerkung WHERE SchNummer = 1 AND Stufe = '071'"),
              (QList<QList<QVariant>>{{QStringLiteral("Jonas liest gern.")}}));

    {
        Database src;
        oeffne(src, q);
        // Becker, Lea already has a remark for 7/1 in this source, so this is her second. The
        // table accepts it, which is why the update has to look for such pairs itself.
        ASSERT_TRUE(src.exec(QStringLiteral("INSERT INTO ZBemerkung VALUES (2, '071', 'Lea liest.', '', '')")));
    }
    // Taken after the first run, so it contains the cleaned remark of Albers. The refused second
    // run must leave that one in place as well.
    const auto vorher = hier(kAlleBemerkungen);
    dialogs.answers.clear();
    const DatenUpdate::Bericht b = bericht({false, true, false, false}, q);
    // One ambiguous pupil stops the whole group, as the program cannot know which text is meant.
    // The message names her with number and name, so the teacher can correct the source and repeat
    // the run.
    EXPECT_EQ(b.meldung(), QStringLiteral("Die Zeugnisbemerkungen konnten aus der gewählten Datenbank nicht gelesen "
                                          "werden und wurden nicht übernommen. In der Tabelle \"ZBemerkung\" der "
                                          "gewählten Datenbank stehen für einen Schüler zwei oder mehr Bemerkungen des "
                                          "Halbjahres 7/1: Nr. 2 (Becker, Lea). Welche gilt, kann das Programm nicht "
                                          "wissen.\n\nEs wurde nichts übernommen. Nicht lesbar, daher unverändert: "
                                          "Zeugnisbemerkungen."));
    EXPECT_EQ(hier(kAlleBemerkungen), vorher);
}

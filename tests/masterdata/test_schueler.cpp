// The pupil table on a keyed class database, and the pupil's picture.
#include "masterdata/SchuelerBild.h"
#include "masterdata/SchuelerTabelle.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Namensfaelle.h"
#include "support/Stoerungen.h"
#include "support/Ueberschreiben.h"

#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/FileHelpers.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "support/Testdateien.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>

using namespace SchuelerTabelle;

namespace {
// Gives the number of rows under a pupil's number, or -1 when the query fails, so that a missing
// table cannot pass for an empty one. The table name goes in by arg() because SQL binds values,
// not names.
int zeilen(const QString& tabelle, int nummer)
{
    auto rs =
        globalsModule::SekIDB.query(QStringLiteral("SELECT rowid FROM %1 WHERE SchNummer = ?").arg(tabelle), {nummer});
    return rs ? rs->size() : -1;
}

// The pupil's row as the form loads it; none without one (a read error fails the test).
std::optional<Schueler> geladenerSchueler(int nummer)
{
    Schueler s;
    const Ergebnis r = lade(nummer, s);
    EXPECT_FALSE(r.fehlgeschlagen()) << r.grund().toStdString();
    // lade has three outcomes: a failure, a loaded row, and neither of the two, which means that
    // no such pupil exists. The last gives nullopt without failing the test, and a failure gives
    // it too, after the check above has reported it.
    return r.erledigt() ? std::optional(s) : std::nullopt;
}

using Testdateien::schreib;

using Testdateien::lies;

bool sql(const QString& s)
{
    return globalsModule::SekIDB.execScript(s);
}

// A new pupil of a name no other pupil has.
int neueNummer()
{
    // The counter lives as long as the test process, not just one test, so the names differ across
    // tests as well. Run 0 gives "Emilia Aa", run 1 "Emilia Ba" and run 27 "Emilia Bb"; after 26 *
    // 26 = 676 runs the names would repeat.
    static int lauf = 0;
    const int n = lauf++;
    Schueler s;
    s.name = QStringLiteral("Nowak");
    s.vorname = QStringLiteral("Emilia ") + QChar(u'A' + n % 26) + QChar(u'a' + n / 26 % 26);
    // Left empty, as in a form into which no pupil was loaded; the save is then expected to report
    // a new pupil.
    std::optional<Schueler> geladen;
    const Gespeichert e = speichere(s, globalsModule::Jhrg, geladen);
    EXPECT_TRUE(e.ergebnis.erledigt() && e.neu);
    return e.nummer;
}
} // namespace

// Gives each test a class database of its own in the temporary folder. The tests rely on its demo
// pupils by number, for instance 2 for Becker, Lea and 21 for Schulz, Emma.
class SchuelerTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
    }
};

TEST(SchuelerRegeln, SexInclusionAndTheFirstNameMarker)
{
    for (const char* w : {"W", "w"})
        EXPECT_TRUE(istWeiblich(QLatin1String(w))) << w;
    // The match takes the whole text: a second letter or a leading blank makes it fail, and an
    // empty entry counts as not female.
    for (const char* m : {"M", "m", "", "Wx", " W"})
        EXPECT_FALSE(istWeiblich(QLatin1String(m))) << m;
    EXPECT_TRUE(istInklusion(QStringLiteral("x")));
    EXPECT_FALSE(istInklusion(QString()));

    // The trailing blank is shown as "#" and saved as the blank again.
    EXPECT_EQ(vornameAnzeige(QStringLiteral("Anna ")), QStringLiteral("Anna#"));
    EXPECT_EQ(vornameAusFeld(QStringLiteral("Anna#")), QStringLiteral("Anna "));
    // Names without a trailing blank must come through both steps unchanged, including the empty
    // one and those with a blank inside or in front.
    for (const char* v : {"Anna", "", "Anna Lena", " Anna"})
        EXPECT_EQ(vornameAusFeld(vornameAnzeige(QString::fromUtf8(v))), QString::fromUtf8(v)) << v;
}

TEST_F(SchuelerTest, NewNumbersFollowTheLargestNumberInUse)
{
    // An empty class: the first pupil gets 1.
    ASSERT_TRUE(sql(QStringLiteral("DELETE FROM Schueler; DELETE FROM ZBemerkung; DELETE FROM Kompetenzen; "
                                   "DELETE FROM KompetenzenFach; DELETE FROM FehlzSch; DELETE FROM KurseSch; "
                                   "DELETE FROM NiveauSch; DELETE FROM Fremdsprachen;")));
    // The other tables had to be emptied along with Schueler, because rows left there under a
    // pupil's number would also push the next number up.
    EXPECT_EQ(neueNummer(), 1);
    EXPECT_EQ(neueNummer(), 2);

    // After 41 comes 42, whatever gaps lie below.
    ASSERT_TRUE(sql(QStringLiteral("UPDATE Schueler SET SchNummer = 41 WHERE SchNummer = 2")));
    // The largest number plus one is taken, so 2 to 40 stay unused although no pupil has them now.
    EXPECT_EQ(neueNummer(), 42);

    // A number that is no whole number (written by another program) is
    // passed over: its leading digits would give 13 again.
    ASSERT_TRUE(sql(QStringLiteral("INSERT INTO Schueler (SchNummer, Name) VALUES ('12abc', 'X'), (3.5, 'Y');")));
    // The largest whole number is still 42 from the step before, so the next is 43. Neither 3.5
    // nor '12abc' takes part in the search.
    EXPECT_EQ(neueNummer(), 43);
}

TEST_F(SchuelerTest, NoNumberBeyondTheLargestAPupilCanHave)
{
    // Counts the pupils, with -1 for a failed query. The count before and after shows whether the
    // refused save left a row behind.
    const auto anzahl = [] {
        auto rs = globalsModule::SekIDB.query(QStringLiteral("SELECT COUNT(*) AS n FROM Schueler"));
        return rs ? rs->first().integer(QStringLiteral("n")) : -1;
    };
    // The number sits in an absence row without a pupil and still counts as taken. It is the
    // largest value of a 32-bit int, so adding one would overflow; the save has to refuse instead.
    ASSERT_TRUE(sql(QStringLiteral("INSERT INTO FehlzSch (SchNummer) VALUES (2147483647);")));
    const qint64 vorher = anzahl();
    Schueler s;
    s.name = QStringLiteral("Nowak");
    std::optional<Schueler> geladen;
    const Gespeichert e = speichere(s, globalsModule::Jhrg, geladen);
    EXPECT_EQ(e.ergebnis.grund(), QStringLiteral("Für einen neuen Schüler ist keine Schülernummer mehr frei: Die "
                                                 "höchste mögliche Nummer (2147483647) ist schon vergeben."));
    // After a refused save the loaded row stays empty, so the caller does not take the pupil for a
    // stored one.
    EXPECT_FALSE(geladen.has_value());
    EXPECT_EQ(anzahl(), vorher);
}

// A deleted pupil takes his rows along, but his number stays given: every
// copy of the class file made before the delete pairs it with him. Rows left
// under a number without a pupil (by another program) keep the number from
// every new pupil too.
TEST_F(SchuelerTest, ANumberOnceGivenOrWithRowsIsNotGivenAgain)
{
    // 29 is the largest listed pupil and keeps a remark row; 30 is archived.
    ASSERT_EQ(zeilen(QStringLiteral("ZBemerkung"), 29), 1);
    // Both go in one call, the largest listed number and the archived one above it. The next
    // number must therefore come from something that outlives the rows.
    ASSERT_TRUE(loescheSchueler({29, 30}).erledigt());
    EXPECT_EQ(zeilen(QStringLiteral("Schueler"), 29), 0);
    EXPECT_EQ(zeilen(QStringLiteral("ZBemerkung"), 29), 0);
    // 30 was the highest number ever given, so 31 follows, although no row holds 29 or 30 any
    // more.
    EXPECT_EQ(neueNummer(), 31);
    // The new pupil with the highest number deleted: the next is not given his.
    ASSERT_TRUE(loescheSchueler({31}).erledigt());
    EXPECT_EQ(neueNummer(), 32);

    // Another program's table with a row under 40, and rows under 41 in one of ours.
    ASSERT_TRUE(sql(QStringLiteral("CREATE TABLE Noten (SchNummer Integer, Note VarChar); "
                                   "INSERT INTO Noten VALUES (40, '2');")));
    // Noten is not one of the program's own tables, yet its row under 40 counts: 40 + 1 = 41. A
    // search through a fixed list of tables would have given 33 here.
    EXPECT_EQ(neueNummer(), 41);
    ASSERT_TRUE(sql(QStringLiteral("INSERT INTO NiveauSch (SchNummer) VALUES (45);")));
    // The row under 45 has no pupil and lies above the 41 just given, so the next number is 46.
    EXPECT_EQ(neueNummer(), 46);
}

// Checks the delete from both sides: the rows of pupils 1 and 2 must be gone from nine tables, one
// of them foreign, while pupil 3 keeps his. Before that it checks the text that tells the teacher
// what will be lost.
TEST_F(SchuelerTest, DeletingRemovesThePupilsRowsInEveryTable)
{
    ASSERT_TRUE(sql(QStringLiteral("CREATE TABLE Noten (SchNummer Integer, Note VarChar); "
                                   "INSERT INTO Noten VALUES (1, '2'), (3, '1');")));
    const QStringList tabellen = {
        QStringLiteral("KurseSch"),        QStringLiteral("Schueler"),   QStringLiteral("NiveauSch"),
        QStringLiteral("Fremdsprachen"),   QStringLiteral("ZBemerkung"), QStringLiteral("Kompetenzen"),
        QStringLiteral("KompetenzenFach"), QStringLiteral("FehlzSch"),   QStringLiteral("Noten")};
    // Pupil 1 has course and level rows, pupil 2 course and language rows,
    // both remarks, ratings, subject marks and absences.
    ASSERT_EQ(zeilen(QStringLiteral("NiveauSch"), 1), 1);
    // These checks on the demo data come first because a table without rows for the pupil would
    // make the later check for 0 pass without proving anything.
    ASSERT_EQ(zeilen(QStringLiteral("Fremdsprachen"), 2), 1);
    for (const QString& t : {QStringLiteral("ZBemerkung"), QStringLiteral("Kompetenzen"),
                             QStringLiteral("KompetenzenFach"), QStringLiteral("FehlzSch")})
        ASSERT_GT(zeilen(t, 1), 0) << t.toStdString();
    // Pupil 3's row counts before the delete, table by table. They are compared afterwards instead
    // of fixed numbers, so the demo data may change without breaking this part.
    QMap<QString, int> dritter;
    for (const QString& t : tabellen)
        dritter[t] = zeilen(t, 3);

    // The question names what goes with each pupil.
    QStringList mit;
    // Has to run before the delete, since it reads the rows that are about to go. It gives one
    // line per pupil, in the order of the numbers passed.
    ASSERT_TRUE(mitGeloescht({1, 2}, mit).erledigt());
    ASSERT_EQ(mit.size(), 2);
    // The program's own tables appear under a readable label, the foreign one under its table
    // name. Only kinds with rows are named: pupil 1 has no foreign language here, and pupil 2's
    // line below ends without Noten.
    EXPECT_EQ(mit[0], QStringLiteral("„Albers, Jonas“: Zeugnisbemerkungen, Kompetenzbewertungen, Fachkompetenzen, "
                                     "Fehlzeiten, Kurse, Niveaus und Einträge der Tabelle „Noten“"));
    EXPECT_TRUE(mit[1].startsWith(QStringLiteral("„Becker, Lea“: "))) << mit[1].toStdString();
    EXPECT_TRUE(mit[1].endsWith(QStringLiteral("Kurse und Fremdsprachen"))) << mit[1].toStdString();

    ASSERT_TRUE(loescheSchueler({1, 2}).erledigt());
    for (const QString& t : tabellen) {
        for (int n : {1, 2})
            EXPECT_EQ(zeilen(t, n), 0) << t.toStdString() << " " << n;
        // Pupil 3 also has a row in Noten, which shows that the delete there is limited by number
        // and does not clear the table.
        EXPECT_EQ(zeilen(t, 3), dritter[t]) << t.toStdString();
    }
    // loescheSchueler itself asks nothing. The question built from mitGeloescht is left to the
    // caller.
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// The missing table makes one statement of the delete fail. Since the delete spans several tables,
// it must run as one transaction, or a pupil would be left with half of his rows.
TEST_F(SchuelerTest, AFailingDeleteLeavesEveryRow)
{
    ASSERT_TRUE(sql(QStringLiteral("DROP TABLE NiveauSch")));
    const Ergebnis r = loescheSchueler({3, 1});
    EXPECT_TRUE(r.grund().startsWith(QStringLiteral("Datenbankfehler: "))) << r.grund().toStdString();
    // The statements before the failing one are rolled back too.
    for (int n : {1, 3}) {
        // One row in KurseSch and one in Schueler for both pupils: neither the first nor the
        // second number of the call may have lost anything.
        EXPECT_EQ(zeilen(QStringLiteral("KurseSch"), n), 1) << n;
        EXPECT_EQ(zeilen(QStringLiteral("Schueler"), n), 1) << n;
    }
}

TEST_F(SchuelerTest, SaveInsertsOrEditsTheFormsColumns)
{
    Schueler s;
    // The apostrophe here and the quotes in the year group below would break a statement put
    // together from text, so both must reach the table unchanged. The trailing blank of the first
    // name has to survive the save as well.
    s.name = QStringLiteral("D'Angelo");
    s.vorname = QStringLiteral("Gianna ");
    s.geschl = QStringLiteral("w");
    s.klasse = QStringLiteral("7a");
    std::optional<Schueler> geladen;
    Gespeichert e = speichere(s, QStringLiteral("Jg 'x'"), geladen);
    ASSERT_TRUE(e.ergebnis.erledigt() && e.neu);
    auto rs = globalsModule::SekIDB.query(QStringLiteral("SELECT * FROM Schueler WHERE SchNummer = ?"), {e.nummer});
    ASSERT_TRUE(rs && rs->size() == 1);
    EXPECT_EQ(rs->first().text(QStringLiteral("Jahrgang")), QStringLiteral("Jg 'x'"));
    // Not ticked: Status is not written on insert.
    EXPECT_TRUE(rs->first().isNull(QStringLiteral("Status")));
    // The number is given during the save and is not written back into s, so it must be set here
    // before the loaded row can equal it.
    s.nummer = e.nummer;
    EXPECT_EQ(geladenerSchueler(e.nummer), s);

    // A pupil with any Status counts as ticked; the save writes "I" or "".
    ASSERT_TRUE(sql(QStringLiteral("UPDATE Schueler SET Status = 'x' WHERE SchNummer = 5")));
    std::optional<Schueler> demir = geladenerSchueler(5);
    ASSERT_TRUE(demir && demir->inklusion);
    // The row as loaded goes along with the edited one, so that the save can tell whether the
    // stored row has changed in between.
    geladen = demir;
    e = speichere(*demir, QString(), geladen);
    EXPECT_TRUE(e.ergebnis.erledigt() && !e.neu);
    EXPECT_EQ(globalsModule::SekIDB.query(QStringLiteral("SELECT Status FROM Schueler WHERE SchNummer = 5"))
                  ->first()
                  .text(QStringLiteral("Status")),
              QStringLiteral("I"));
    demir->inklusion = false;
    demir->name = QStringLiteral("Demir-Yıldız");
    speichere(*demir, QString(), geladen);
    rs = globalsModule::SekIDB.query(QStringLiteral("SELECT * FROM Schueler WHERE SchNummer = 5"));
    EXPECT_EQ(rs->first().text(QStringLiteral("Name")), QStringLiteral("Demir-Yıldız"));
    // This check tells the written empty text from NULL. The comparison below cannot, because Qt
    // treats a null QString and an empty one as equal.
    EXPECT_FALSE(rs->first().isNull(QStringLiteral("Status")));
    EXPECT_EQ(rs->first().text(QStringLiteral("Status")), QString());
    // The year group is never changed by an edit.
    EXPECT_EQ(rs->first().text(QStringLiteral("Jahrgang")), globalsModule::Jhrg);
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// Another program (a second connection) edits the pupil this form loaded.
TEST_F(SchuelerTest, ARowChangedSinceLoadingIsOverwrittenOnlyWhenTheTeacherSaysSo)
{
    // A second connection to the same file, opened with the class key. Its writes bypass the
    // form's connection, as those of another program would.
    Database b;
    ASSERT_EQ(b.open(globalsModule::SekIDB.path(), ClassDatabase::key()), Database::OpenResult::Ok);
    // Runs once per possible answer; f.gespeichert tells whether that answer lets the save
    // through.
    for (const auto& f : kUeberschreibAntworten) {
        SCOPED_TRACE(f.antwort);
        dialogs.log.clear();
        // Puts the row back first, because a round that overwrote it leaves the name Becker-Ross
        // and a round that did not leaves class 7b.
        ASSERT_TRUE(sql(QStringLiteral("UPDATE Schueler SET Klasse = '7a', Name = 'Becker' WHERE SchNummer = 2")));
        // The order matters: load, then the foreign edit, then the save. Loading after the edit
        // would give the form class 7b, and there would be no conflict to ask about.
        std::optional<Schueler> geladen = geladenerSchueler(2);
        ASSERT_TRUE(geladen);
        ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Schueler SET Klasse = '7b' WHERE SchNummer = 2")));
        Schueler hier = *geladen;
        hier.name = QStringLiteral("Becker-Ross");
        // The answer has to be in place before the save, which opens the question and waits for
        // it.
        dialogs.answer(QString::fromUtf8(f.antwort));
        const Gespeichert e = speichere(hier, globalsModule::Jhrg, geladen);
        // Declining is its own outcome, kept apart from a failure: abgebrochen is set, and the
        // result below carries no error.
        EXPECT_EQ(e.abgebrochen, !f.gespeichert);
        EXPECT_FALSE(e.ergebnis.fehlgeschlagen());
        // The question is asked once and names the pupil as Becker, not by the new name
        // Becker-Ross that is waiting to be saved.
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Die Schülerdaten von Becker, Lea wurden geändert, seit "
                                                              "sie hier geladen wurden (in einem anderen Programm "
                                                              "oder Fenster).")});
        const auto jetzt = geladenerSchueler(2);
        EXPECT_EQ(jetzt->name, f.gespeichert ? "Becker-Ross" : "Becker");
        // Overwriting writes the form's whole row, not just the edited field. The teacher changed
        // the name alone, yet class 7b from the other program goes back to 7a.
        EXPECT_EQ(jetzt->klasse, f.gespeichert ? "7a" : "7b");
    }
    // The same edit there as here asks nothing.
    std::optional<Schueler> geladen = geladenerSchueler(2);
    // The stored row now differs from the loaded one but agrees with what is about to be saved.
    // Nothing would be lost, so no question comes.
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Schueler SET Geschl = 'M' WHERE SchNummer = 2")));
    Schueler hier = *geladen;
    hier.geschl = QStringLiteral("M");
    dialogs.log.clear();
    EXPECT_TRUE(speichere(hier, globalsModule::Jhrg, geladen).ergebnis.erledigt());
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(SchuelerTest, AVanishedPupilIsReportedAndNothingChanges)
{
    std::optional<Schueler> s = geladenerSchueler(3);
    ASSERT_TRUE(s);
    // Deleted after loading, so the form still holds a pupil whose row is gone. The save must not
    // turn into an insert that brings him back.
    ASSERT_TRUE(loescheSchueler({3}).erledigt());
    auto vorher = globalsModule::SekIDB.query(QStringLiteral("SELECT * FROM Schueler ORDER BY rowid"));
    std::optional<Schueler> geladen = s;
    EXPECT_EQ(speichere(*s, globalsModule::Jhrg, geladen).ergebnis.grund(),
              QStringLiteral("Der Schüler ist nicht mehr in der Datenbank vorhanden. Es wurde nichts gespeichert."));
    auto nachher = globalsModule::SekIDB.query(QStringLiteral("SELECT * FROM Schueler ORDER BY rowid"));
    // Compares the complete table in a fixed order, so an added row would show as well as a
    // changed one.
    EXPECT_EQ(vorher->m_rows, nachher->m_rows);
}

// A saved name that changes the pupil's file name takes her notes and remark
// files along; a file of the new name already there is never written over.
TEST_F(SchuelerTest, ARenameTakesThePupilsFilesAlongAndWritesOverNone)
{
    // The notes and remark folders are looked for below the class folder, so it has to point into
    // the temporary folder before the save.
    globalsModule::OrdnKlasse = tmp.path();
    const QString anm = tempPath(QStringLiteral("Anm 7a-1")), bem = tempPath(QStringLiteral("Bem 7a-1"));
    DateiverwaltungUa::AnmOrdner = anm;
    // Each entry gives a file, its text and the place where that text must be afterwards. The
    // texts all differ, so a file that was swapped or written over would be noticed. The folders
    // of the same name one level down belong to the search too.
    const struct {
        QString pfad;
        QByteArray inhalt;
        QString danach; // where the text is after the rename
    } dateien[] = {
        {anm + "/SchulzEmma.txt", "Notiz", anm + "/SchulzEmma-Sophie.txt"},
        {anm + "/Anm 7a-1/SchulzEmma.txt", "ältere Notiz", anm + "/Anm 7a-1/SchulzEmma-Sophie.txt"},
        {bem + "/SchulzEmma.txt", "Bemerkung", bem + "/SchulzEmma-Sophie.txt"},
        // Three letters of the first name: the same name after the rename.
        {bem + "/SchulzEmm.txt", "kurz", bem + "/SchulzEmm.txt"},
        // The new name is taken: both stay.
        {bem + "/Bem 7a-1/SchulzEmma.txt", "alt", bem + "/Bem 7a-1/SchulzEmma.txt"},
        {bem + "/Bem 7a-1/SchulzEmma-Sophie.txt", "schon da", bem + "/Bem 7a-1/SchulzEmma-Sophie.txt"},
        {anm + "/BeckerLea.txt", "Lea", anm + "/BeckerLea.txt"},
    };
    for (const auto& d : dateien)
        schreib(d.pfad, d.inhalt);

    std::optional<Schueler> geladen = geladenerSchueler(21);
    ASSERT_TRUE(geladen && geladen->name == "Schulz");
    Schueler s = *geladen;
    s.vorname = QStringLiteral("Emma-Sophie");
    const Gespeichert e = speichere(s, globalsModule::Jhrg, geladen);
    // The save counts as done although one file could not be renamed. The stored name does not
    // depend on the files; the report below tells what happened to them.
    ASSERT_TRUE(e.ergebnis.erledigt());
    // The report keeps renamed files apart from those that stayed because the new name was taken.
    // BeckerLea.txt and SchulzEmm.txt do not appear, as the rename does not concern them.
    EXPECT_EQ(e.dateien,
              QStringLiteral("Mit dem neuen Namen heißen die Dateien von Schulz, Emma-Sophie jetzt "
                             "„SchulzEmma-Sophie.txt“ statt „SchulzEmma.txt“.\n\n"
                             "Umbenannt wurden:\n"
                             "Anm 7a-1/SchulzEmma.txt → SchulzEmma-Sophie.txt\n"
                             "Anm 7a-1/Anm 7a-1/SchulzEmma.txt → SchulzEmma-Sophie.txt\n"
                             "Bem 7a-1/SchulzEmma.txt → SchulzEmma-Sophie.txt\n\n"
                             "Nicht umbenannt, weil es eine Datei des neuen Namens schon gibt (beide Dateien bleiben, "
                             "wie sie sind; bitte prüfen Sie, welche gilt):\n"
                             "Bem 7a-1/Bem 7a-1/SchulzEmma.txt neben SchulzEmma-Sophie.txt\n\n"
                             "Dateien, die andere Programme schreiben (Fehlzeiten wie „Vers SchulzEmma-Sophie.txt“, "
                             "die Dateien der Kurslehrer), werden jetzt unter dem neuen Namen gesucht."));
    for (const auto& d : dateien)
        EXPECT_EQ(lies(d.danach), d.inhalt) << d.danach.toStdString();
    // lies gives "<fehlt>" for a file that does not exist, so this shows that the note was moved
    // and not copied.
    EXPECT_EQ(lies(anm + "/SchulzEmma.txt"), "<fehlt>");

    // A save that keeps the file name renames nothing and tells nothing.
    s.geschl = QStringLiteral("W");
    // The save before has brought geladen up to the stored row. Otherwise the new first name would
    // look like a foreign change here and bring up the question, which the empty dialog log at the
    // end rules out.
    EXPECT_EQ(speichere(s, globalsModule::Jhrg, geladen).dateien, QString());
    EXPECT_EQ(lies(anm + "/SchulzEmma-Sophie.txt"), "Notiz");

    // Before the notes window set a notes folder, the standard one is it.
    DateiverwaltungUa::AnmOrdner.clear();
    s.vorname = QStringLiteral("Emma");
    EXPECT_TRUE(speichere(s, globalsModule::Jhrg, geladen)
                    .dateien.contains(QStringLiteral("Anm 7a-1/SchulzEmma-Sophie.txt → SchulzEmma.txt")));
    EXPECT_EQ(lies(anm + "/SchulzEmma.txt"), "Notiz");

    // A rename the system refuses keeps the file and names it with the reason.
    s.vorname = QString(300, QLatin1Char('e'));
    const QString bericht = speichere(s, globalsModule::Jhrg, geladen).dateien;
    EXPECT_TRUE(bericht.contains(QStringLiteral("Nicht umbenannt werden konnten:\nAnm 7a-1/SchulzEmma.txt: "
                                                "Der Dateiname ist zu lang.")))
        << bericht.toStdString();
    EXPECT_EQ(lies(anm + "/SchulzEmma.txt"), "Notiz");
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// ---- Picture

class BildTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
    }
    // Writes a single-coloured picture of the given size. The format is passed on its own, so it
    // does not depend on the ending of the name.
    QString bildDatei(int w, int h, const char* format, const QString& name)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        const QString p = tempPath(name);
        EXPECT_TRUE(img.save(p, format));
        return p;
    }
    // The class's folder of photos.
    QString bilder() const { return ProgramFolder::child(QStringLiteral("Bilder/7a")); }
    // Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
    // value. After a failure the caller gets whatever image ausDatei left.
    static QImage daumenVon(const QString& datei)
    {
        QImage daumen;
        EXPECT_TRUE(SchuelerBild::ausDatei(datei, daumen).erledigt()) << datei.toStdString();
        return daumen;
    }
};

TEST_F(BildTest, ADroppedPictureIsSavedAsItsThumbnail)
{
    struct Fall {
        int w, h, tw, th;
        const char* format;
        const char* datei;
    };
    // The longer side becomes 96 and the other follows in proportion: 400 x 300 gives 96 wide and
    // 300 * 96 / 400 = 72 high. Wide, tall and square pictures are covered, in four source
    // formats.
    const Fall faelle[] = {
        {400, 300, 96, 72, "png", "quer.png"},
        {300, 400, 72, 96, "jpeg", "hoch.jpg"},
        {200, 200, 96, 96, "bmp", "quadrat.bmp"},
        {400, 300, 96, 72, "tiff", "quer.tif"},
    };
    for (const Fall& f : faelle) {
        const QString datei = bildDatei(f.w, f.h, f.format, QLatin1String(f.datei));
        ASSERT_TRUE(SchuelerBild::nimmtDatei(datei)) << f.datei;
        const QImage daumen = daumenVon(datei);
        EXPECT_EQ(daumen.size(), QSize(f.tw, f.th)) << f.datei;
        ASSERT_TRUE(SchuelerBild::speichere(daumen, QStringLiteral("Albers"), QStringLiteral("Jonas")).erledigt());
        // The stored file is a JPEG of the thumbnail's size whatever the source format was. Each
        // round writes to the same name and so replaces the picture of the round before.
        QImageReader r(QDir(bilder()).filePath(QStringLiteral("AlbersJonas.jpg")));
        EXPECT_EQ(r.format(), QByteArray("jpeg"));
        EXPECT_EQ(r.size(), QSize(f.tw, f.th)) << f.datei;
    }
    // Four saves for one pupil leave a single file, with no leftovers beside it.
    EXPECT_EQ(dateienUnter(ProgramFolder::child(QStringLiteral("Bilder"))),
              QStringList{QStringLiteral("7a/AlbersJonas.jpg")});
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(BildTest, FilesThatAreNoPictureEmptyTheWell)
{
    QFile pict(tempPath(QStringLiteral("alt.pict")));
    ASSERT_TRUE(pict.open(QIODevice::WriteOnly));
    // The content is no readable picture, but the file is still accepted for dropping. The error
    // comes later, when ausDatei tries to read it.
    pict.write(QByteArray(512, '\0') + "PICT data");
    pict.close();
    EXPECT_TRUE(SchuelerBild::nimmtDatei(pict.fileName()));
    // Starts as a real 5 x 5 image, so the null check below proves that ausDatei cleared it. An
    // earlier picture must not stay in the well after a failed drop.
    QImage daumen(5, 5, QImage::Format_RGB32);
    const Ergebnis r = SchuelerBild::ausDatei(pict.fileName(), daumen);
    EXPECT_TRUE(r.grund().startsWith(QStringLiteral("Das Bild „alt.pict“ kann nicht gelesen werden")))
        << r.grund().toStdString();
    EXPECT_TRUE(daumen.isNull());
    EXPECT_FALSE(SchuelerBild::nimmtDatei(tempPath(QStringLiteral("brief.txt"))));
}

TEST_F(BildTest, NothingIsWrittenWithoutPictureOrSurname)
{
    const QImage daumen = daumenVon(bildDatei(400, 300, "png", QStringLiteral("a.png")));
    // No picture is reported as nothing found, not as an error, and the class's photo folder is
    // not even created.
    EXPECT_TRUE(SchuelerBild::speichere(QImage(), QStringLiteral("Albers"), QStringLiteral("Jonas")).nichtsGefunden());
    EXPECT_FALSE(QFileInfo::exists(bilder()));

    // A surname made of blanks counts as missing, just like an empty one. The refusal comes before
    // the folder is made.
    for (const char* name : {"", "  "}) {
        EXPECT_EQ(SchuelerBild::speichere(daumen, QLatin1String(name), QStringLiteral("Jonas")).grund(),
                  QStringLiteral("Das Bild kann erst gespeichert werden, wenn der Name des Schülers eingetragen ist."));
        EXPECT_FALSE(QFileInfo::exists(bilder()));
    }
}

TEST_F(BildTest, NamesStayInsideTheFolderAndFailuresAreReported)
{
    EXPECT_EQ(SchuelerBild::dateiName(QStringLiteral("Vogel"), QStringLiteral("L")), QStringLiteral("VogelL.jpg"));
    // Blanks are dropped from the file name, while the hyphen stays.
    EXPECT_EQ(SchuelerBild::dateiName(QStringLiteral("von der Heide"), QStringLiteral("Anna-Lena")),
              QStringLiteral("vonderHeideAnna-Lena.jpg"));
    // A slash would lead into another folder, so there is no file name at all; the empty string
    // stands for the refusal.
    EXPECT_EQ(SchuelerBild::dateiName(QStringLiteral("Vogel"), QStringLiteral("L/x")), QString());
    const QImage daumen = daumenVon(bildDatei(40, 30, "png", QStringLiteral("a.png")));
    QStringList gespeichert;
    for (const NamensFall& f : namensFaelle()) {
        const Ergebnis r = SchuelerBild::speichere(daumen, f.name, f.vorname);
        // A refused name gives the same message as elsewhere in the program and an empty path, so
        // the caller has nothing it could write to.
        if (f.abgelehnt()) {
            EXPECT_EQ(r.grund(), globalsModule::DateinameAbgelehnt(f.name, f.vorname));
            EXPECT_EQ(SchuelerBild::pfad(f.name, f.vorname), QString());
        } else {
            EXPECT_TRUE(r.erledigt()) << r.grund().toStdString();
            // Cuts the four characters of the ending, such as ".txt", and puts ".jpg" in their
            // place, so the expected name follows the shared list of cases.
            gespeichert << f.datei.chopped(4) + ".jpg"; // as every file of the pupil is named
        }
    }
    gespeichert.sort();
    // Also fails if two accepted names led to the same file, since the list would then hold more
    // names than the folder has files.
    EXPECT_EQ(dateienUnter(bilder()), gespeichert);
    // Searches the whole temporary folder, because a name that led out of the photo folder would
    // not show in the check above.
    EXPECT_EQ(dateienUnter(tmp.path()).filter(".jpg").size(), gespeichert.size()); // none elsewhere

    // "Bilder/7a" is a file: the folder cannot be made.
    QDir(bilder()).removeRecursively();
    // A plain file takes the place of the folder, which must be removed first for the file to be
    // created.
    QFile f(bilder());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const Ergebnis r = SchuelerBild::speichere(daumen, QStringLiteral("Albers"), QStringLiteral("Jonas"));
    EXPECT_TRUE(r.grund().startsWith(QStringLiteral("Das Bild konnte nicht gespeichert werden.")))
        << r.grund().toStdString();
}

// The earlier picture must survive a write that breaks off, so the new data may not go straight
// into the existing file.
TEST_F(BildTest, AFailedWriteKeepsTheEarlierPicture)
{
    const QImage daumen = daumenVon(bildDatei(400, 300, "png", QStringLiteral("a.png")));
    ASSERT_TRUE(SchuelerBild::speichere(daumen, QStringLiteral("Albers"), QStringLiteral("Jonas")).erledigt());
    const QString datei = QDir(bilder()).filePath(QStringLiteral("AlbersJonas.jpg"));
    const QString vorher = pruefsumme(datei);
    // A different picture in another colour and shape, so a write that did get through would
    // change the checksum.
    QImage anderes(300, 300, QImage::Format_RGB32);
    anderes.fill(Qt::red);
    Ergebnis r;
    {
        // The limit holds until the end of this block. It has to be lifted before the checks
        // below, and r is declared outside so that the result outlives it.
        const Schreibgrenze grenze(64);
        r = SchuelerBild::speichere(globalsModule::GetThumbnail(anderes), QStringLiteral("Albers"),
                                    QStringLiteral("Jonas"));
    }
    EXPECT_TRUE(r.fehlgeschlagen());
    EXPECT_TRUE(r.grund().contains(QStringLiteral("AlbersJonas.jpg"))) << r.grund().toStdString();
    // Equal checksums mean that the file is unchanged byte for byte, not merely still present.
    EXPECT_EQ(pruefsumme(datei), vorher);
}

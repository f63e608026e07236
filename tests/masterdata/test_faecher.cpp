// Subjects and the class row on a keyed class database.
#include "masterdata/FachDaten.h"
#include "masterdata/KlassenDaten.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Kodierungen.h"

#include "shared/Database.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QFile>

using FachDaten::Fach;

namespace {
// Reads the stored rows by plain SQL instead of through FachDaten, so a test can check what a save
// or import really wrote. Ordering by rowid puts newly added rows at the end, and the import tests
// rely on that when they look at the last rows.
ResultSet faecher()
{
    return *globalsModule::SekIDB.query(QStringLiteral("SELECT rowid, * FROM Faecher ORDER BY rowid"));
}

// Takes the list the way FachDaten hands it out, sorted by name. The check is an EXPECT because an
// ASSERT cannot stand in a function that returns a value; after a failed read the test is marked
// failed and goes on with whatever the list holds.
QList<Fach> liste()
{
    QList<Fach> l;
    EXPECT_TRUE(FachDaten::liste(l).erledigt());
    return l;
}

// Gives the first subject of that name in list order, or nothing. Names need not be unique, so
// this is only clear while a single subject bears the name. The match is copied out, since the
// list it stands in ends with the loop.
std::optional<Fach> mitName(const QString& name)
{
    for (const Fach& f : liste())
        if (f.name == name)
            return f;
    return std::nullopt;
}
} // namespace

class FaecherTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test works on a database
        // that did not open.
        ASSERT_TRUE(useClassDb(tmp.path()));
    }
};

TEST(FachRegeln, CodeChecks)
{
    const QString laenge = QStringLiteral(" ist ungültig; es muss 3-stellig sein.");
    const QString strich = QStringLiteral("Das Zeichen '/' darf nicht im Kürzel benutzt werden.");
    // The slash is looked for before the length: "Ma/th" has five characters and still gets the
    // slash message, and "M/a" is refused although its length is right. A leading blank counts as
    // a character, so " Ma" passes. The decomposed ü is two code points but counts as one
    // character. Its literal is split because the hex escape would otherwise take in the "A" as a
    // further digit.
    const std::pair<const char*, QString> faelle[] = {
        {"Ma", QStringLiteral("Das Fachkürzel Ma") + laenge},
        {"", QStringLiteral("Das Fachkürzel ") + laenge},
        {"Math", QStringLiteral("Das Fachkürzel Math") + laenge},
        {"M/a", strich},
        {"Ma/th", strich},
        {" Ma", QString()},
        {"MüA", QString()},
        {"Mu\xcc\x88"
         "A",
         QString()}, // ü as u with a combining mark
        {"Deu", QString()},
    };
    for (const auto& [code, erwartet] : faelle)
        EXPECT_EQ(FachDaten::kuerzelFehler(QString::fromUtf8(code)), erwartet) << code;
}

TEST(FachRegeln, NamesAreComparedWithEveryUmlautSpelledOut)
{
    // Spelled out, the names are "foerderkurs" and "folklore"; they differ first at the third
    // letter, where "e" comes before "l". Compared by character code, "ö" would come after "o" and
    // the result would be the opposite.
    EXPECT_EQ(FachDaten::vergleiche(QStringLiteral("Förderkurs"), QStringLiteral("Folklore")), -1);
    EXPECT_EQ(FachDaten::vergleiche(QStringLiteral("Folklore"), QStringLiteral("Förderkurs")), 1);
    // Every umlaut counts, not only the first one, and case is ignored.
    EXPECT_EQ(FachDaten::vergleiche(QStringLiteral("Übungen für Ärzte"), QStringLiteral("uebungen fuer aebte")), 1);
    // Both names fold to "masse", and the answer is -1 whichever comes first. So -1 covers equal
    // names too, and a caller cannot read it as strictly smaller.
    EXPECT_EQ(FachDaten::vergleiche(QStringLiteral("MASSE"), QStringLiteral("maße")), -1);
    EXPECT_EQ(FachDaten::vergleiche(QStringLiteral("maße"), QStringLiteral("MASSE")), -1);
}

TEST_F(FaecherTest, TheListIsSortedByFoldedName)
{
    ASSERT_TRUE(globalsModule::SekIDB.execScript(
        QStringLiteral("INSERT INTO Faecher (FachNummer, FachKuerzel, FachName) VALUES (20, 'Fol', 'Folklore'), "
                       "(21, 'FöK', 'Förderkurs'), (22, 'Öko', 'ökologie'), (23, 'Obs', 'Obstbau');")));
    QStringList namen;
    for (const Fach& f : liste())
        namen << f.name;
    EXPECT_LT(namen.indexOf(QStringLiteral("Förderkurs")), namen.indexOf(QStringLiteral("Folklore")));
    // Folded, this compares "obstbau" with "oekologie", and "b" comes before "e". The small "ö"
    // also shows that case plays no part in the order.
    EXPECT_LT(namen.indexOf(QStringLiteral("Obstbau")), namen.indexOf(QStringLiteral("ökologie")));
    EXPECT_EQ(namen.first(), QStringLiteral("Biologie"));
    // The 13 subjects of the fixture and the four added here. The count matters for the checks
    // above as well: indexOf gives -1 for a missing name, which would pass as "stands before".
    EXPECT_EQ(namen.size(), 17);
}

TEST_F(FaecherTest, NewSubjectsAreNumberedFromTheLargestNumber)
{
    // With the table empty there is no largest number to go on from, so the first subject must get
    // 1.
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM Faecher")));
    Fach f;
    ASSERT_TRUE(FachDaten::speichere(0, QStringLiteral("Deu"), QStringLiteral("Deutsch"), f).erledigt());
    EXPECT_EQ(f.nummer, 1);
    // Row 0 stands for a subject not stored yet; the new row and number come back in f. The
    // apostrophes in the name must arrive as plain text, as they would end the string if the name
    // were pasted into the SQL statement.
    ASSERT_TRUE(FachDaten::speichere(0, QStringLiteral("Phi"), QStringLiteral("Philosophie 'Ethik'"), f).erledigt());
    EXPECT_EQ(f.nummer, 2);
    Fach geladen;
    EXPECT_TRUE(FachDaten::lade(f.rowid, geladen).erledigt());
    EXPECT_EQ(geladen, f);
    // A refused code writes nothing.
    const Ergebnis r = FachDaten::speichere(0, QStringLiteral("Ma"), QStringLiteral("Mathematik"), f);
    EXPECT_EQ(r.grund(), QStringLiteral("Das Fachkürzel Ma ist ungültig; es muss 3-stellig sein."));
    // Still only Deutsch and Philosophie: the code is checked before anything is inserted.
    EXPECT_EQ(faecher().size(), 2);

    // A number that is no whole number is passed over; none beyond the largest.
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        QStringLiteral("INSERT INTO Faecher (FachNummer, FachKuerzel, FachName) VALUES ('12abc', 'Xyz', 'X')")));
    ASSERT_TRUE(FachDaten::speichere(0, QStringLiteral("Mat"), QStringLiteral("Mathematik"), f).erledigt());
    // The row numbered '12abc' is neither read as 12, which would give 13 here, nor does it stop
    // the save. The largest whole number is 2, so 3 follows.
    EXPECT_EQ(f.nummer, 3);
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("UPDATE Faecher SET FachNummer = 2147483647 WHERE "
                                                          "FachNummer = 3")));
    EXPECT_EQ(FachDaten::speichere(0, QStringLiteral("Bio"), QStringLiteral("Biologie"), f).grund(),
              QStringLiteral("Für ein neues Fach ist keine Fachnummer mehr frei: Die höchste mögliche Nummer "
                             "(2147483647) ist schon vergeben."));
    // Deutsch, Philosophie, the '12abc' row and Mathematik. 2147483647 is the largest 32-bit
    // signed value, so the next number would overflow; the save is refused and Biologie is not
    // stored.
    EXPECT_EQ(faecher().size(), 4);
}

TEST_F(FaecherTest, ARenamedSubjectKeepsItsRowAndNumber)
{
    // The whole table is kept from before the save, so that the loop below can show that no other
    // row changed, not even the one that already bears the new name.
    const ResultSet vorher = faecher();
    const std::optional<Fach> deutsch = mitName(QStringLiteral("Deutsch"));
    ASSERT_TRUE(deutsch);
    // Renamed to another subject's name: still only the chosen row changes.
    Fach f;
    ASSERT_TRUE(
        FachDaten::speichere(deutsch->rowid, QStringLiteral(" De"), QStringLiteral("Mathematik"), f).erledigt());
    EXPECT_EQ(f.nummer, deutsch->nummer);
    const ResultSet nachher = faecher();
    ASSERT_EQ(nachher.size(), vorher.size());
    for (int i = 0; i < vorher.size(); ++i) {
        if (vorher.row(i).rowid() != deutsch->rowid) {
            // Compares the complete row, every column of it, and not just the name and code.
            EXPECT_EQ(nachher.m_rows[i], vorher.m_rows[i]) << i;
            continue;
        }
        EXPECT_EQ(nachher.row(i).text(QStringLiteral("FachName")), QStringLiteral("Mathematik"));
        // The code is stored as typed, with its leading blank: trimmed, it would have only two
        // characters and break the rule of three.
        EXPECT_EQ(nachher.row(i).text(QStringLiteral("FachKuerzel")), QStringLiteral(" De"));
        EXPECT_EQ(nachher.row(i).integer(QStringLiteral("FachNummer")), deutsch->nummer);
    }
}

TEST(FachImport, LinesAndFields)
{
    const QString text = QStringLiteral("Deutsch; Deu;\r\n"
                                        "\r\n"
                                        "   \n"
                                        ";\n"
                                        "Nur ein Name\r"
                                        "Kunst;Ku/nst; Zusatz ; vier; fünf\n"
                                        "Ethik; Eth; ");
    const QList<FachDaten::ImportFach> erwartet = {
        {QStringLiteral("Deutsch"), QStringLiteral("Deu"), QString(), 1},
        {QString(), QString(), QString(), 4},
        {QStringLiteral("Nur ein Name"), QString(), QString(), 5},
        {QStringLiteral("Kunst"), QStringLiteral("Ku/nst"), QStringLiteral("Zusatz"), 6},
        {QStringLiteral("Ethik"), QStringLiteral("Eth"), QString(), 7},
    };
    EXPECT_EQ(FachDaten::importZeilen(text), erwartet);
}

// A line the subject form would refuse is no subject: named by its line.
TEST(FachImport, LinesTheFormWouldRefuseAreNamed)
{
    // Missing fields are reported before the code is checked, and both missing give one message
    // instead of two. The line number in the text is the one carried in the entry, not its place
    // in the list, so it still fits the file when blank lines were skipped.
    const struct {
        FachDaten::ImportFach fach;
        const char* fehler; // "" = taken
    } faelle[] = {
        {{"Deutsch", "Deu", "", 1}, ""},
        {{"Türkisch", "Tür", "Herkunftssprache", 2}, ""},
        {{"", "", "", 8}, "Zeile 8: Fachname und Fachkürzel fehlen."},
        {{"", "Deu", "", 3}, "Zeile 3: Der Fachname fehlt."},
        {{"Nur ein Name", "", "", 4}, "Zeile 4 (Nur ein Name): Das Fachkürzel fehlt."},
        {{"Gesellschaftslehre", "GL", "", 3},
         "Zeile 3 (Gesellschaftslehre): Das Fachkürzel GL ist ungültig; es muss 3-stellig sein."},
        {{"Mathematik", "Math", "", 5},
         "Zeile 5 (Mathematik): Das Fachkürzel Math ist ungültig; es muss 3-stellig sein."},
        {{"Kunst", "K/u", "", 6}, "Zeile 6 (Kunst): Das Zeichen '/' darf nicht im Kürzel benutzt werden."},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(FachDaten::importFehler(f.fach), QString::fromUtf8(f.fehler)) << f.fach.zeile;
}

TEST_F(FaecherTest, ImportReadsWindowsLatin1AndNumbersFromTheLargest)
{
    const QString datei = tempPath(QStringLiteral("Fächer.txt"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // In Latin-1 each umlaut is a single byte, which is not valid UTF-8 here, so the import has to
    // recognise the encoding. The blank second line and the ";" in the third check that the
    // message further down counts lines as the file has them.
    f.write(TextCodec::encode(QStringLiteral("Französisch; Frz; 2. Fremdsprache\r\n\r\n;\r\nTürkisch;Tür\r\n"
                                             "Gesellschaftslehre; GL ;\r\n"),
                              TextEncoding::WindowsLatin1));
    f.close();

    // Cancelled question, then cancelled file choice: nothing.
    EXPECT_TRUE(FachDaten::Fachimport().nichtsGefunden());
    dialogs.answer(QStringLiteral("Import"));
    EXPECT_TRUE(FachDaten::Fachimport().nichtsGefunden());
    EXPECT_EQ(faecher().size(), 13);

    // Answers are used in the order they are given: the first goes to the question, the second to
    // the file choice.
    dialogs.answer(QStringLiteral("Import")).answer(datei);
    ASSERT_TRUE(FachDaten::Fachimport().erledigt());
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Sollen Fächerdaten wirklich importiert werden?")));
    const ResultSet rs = faecher();
    ASSERT_EQ(rs.size(), 15);
    const auto zeile = [&](int i) {
        const auto r = rs.row(i);
        return QStringList{r.text(QStringLiteral("FachNummer")), r.text(QStringLiteral("FachName")),
                           r.text(QStringLiteral("FachKuerzel")), r.text(QStringLiteral("FachZusatz"))};
    };
    // The fixture's 13 rows fill the indexes 0 to 12. The numbers follow on as 14 and 15 without a
    // gap, so the refused ";" between the two subjects used none up.
    EXPECT_EQ(zeile(13), (QStringList{"14", QStringLiteral("Französisch"), "Frz", "2. Fremdsprache"}));
    EXPECT_EQ(zeile(14), (QStringList{"15", QStringLiteral("Türkisch"), QStringLiteral("Tür"), ""}));
    // The line ";" and the two-letter code are named, not stored.
    EXPECT_EQ(dialogs.log.last().text,
              QStringLiteral("2 Fächer wurden übernommen. Diese Zeilen wurden nicht übernommen (ein Fachkürzel hat 3 "
                             "Zeichen ohne „/“):\n\nZeile 3: Fachname und Fachkürzel fehlen.\nZeile 5 "
                             "(Gesellschaftslehre): Das Fachkürzel GL ist ungültig; es muss 3-stellig sein."));
}

// The import stops at the largest subject number as a single new subject
// does: nothing is written when not every subject of the file fits.
TEST_F(FaecherTest, ImportStopsAtTheLargestNumber)
{
    const QList<FachDaten::ImportFach> drei = {
        {QStringLiteral("Kunst"), QStringLiteral("Kun"), QString(), 1},
        {QStringLiteral("Musik"), QStringLiteral("Mus"), QString(), 2},
        {QStringLiteral("Sport"), QStringLiteral("Spo"), QString(), 3},
    };
    // Three numbers are needed. After 2147483644 exactly three are left, up to 2147483647; after
    // 2147483645 only two; after the largest none, which has its own wording.
    const struct {
        qint64 hoechste;
        const char* fehler; // "" = taken
    } faelle[] = {
        {2147483644, ""},
        {2147483645,
         "Für 3 neue Fächer sind nicht genug Fachnummern frei: Nach der höchsten vergebenen Nummer (2147483645) "
         "bleiben nur 2 bis zur höchsten möglichen (2147483647). Es wurde kein Fach importiert."},
        {2147483647,
         "Für ein neues Fach ist keine Fachnummer mehr frei: Die höchste mögliche Nummer (2147483647) ist schon "
         "vergeben. Es wurde kein Fach importiert."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.hoechste);
        ASSERT_TRUE(globalsModule::SekIDB.execScript(QStringLiteral("DELETE FROM Faecher;")));
        ASSERT_TRUE(globalsModule::SekIDB.exec(
            QStringLiteral("INSERT INTO Faecher (FachNummer, FachKuerzel, FachName) VALUES (?, 'Deu', 'Deutsch')"),
            {f.hoechste}));
        const Ergebnis r = FachDaten::importiere(drei);
        EXPECT_EQ(r.grund(), QString::fromUtf8(f.fehler));
        const ResultSet rs = faecher();
        ASSERT_EQ(rs.size(), r.erledigt() ? 4 : 1);
        // When the import is taken, the last of the three subjects gets the very largest number.
        // When it is refused, the only row is still the one inserted above.
        EXPECT_EQ(rs.row(rs.size() - 1).integer(QStringLiteral("FachNummer")), r.erledigt() ? 2147483647 : f.hoechste);
    }
}

TEST_F(FaecherTest, ImportTakesFilesFromNotepadAndMac)
{
    const QString datei = tempPath(QStringLiteral("Fächer.txt"));
    for (const Fassung& f : fassungen({"Ökologie; Öko; " + kSatz, QStringLiteral("Türkisch;Tür")})) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(TextCodec::writeBytes(datei, f.bytes).erledigt());
        dialogs.answer(QStringLiteral("Import")).answer(datei);
        ASSERT_TRUE(FachDaten::Fachimport().erledigt());
        // The table is not emptied between the rounds, so each encoding adds its two subjects
        // again. They are therefore looked up from the end, and the same name and code imported
        // twice must be accepted.
        const ResultSet rs = faecher();
        const auto a = rs.row(rs.size() - 2), b = rs.row(rs.size() - 1);
        EXPECT_EQ(a.text(QStringLiteral("FachName")), QStringLiteral("Ökologie"));
        EXPECT_EQ(a.text(QStringLiteral("FachKuerzel")), QStringLiteral("Öko"));
        EXPECT_EQ(a.text(QStringLiteral("FachZusatz")), kSatz);
        EXPECT_EQ(b.text(QStringLiteral("FachName")), QStringLiteral("Türkisch"));
    }
}

TEST_F(FaecherTest, AFailingImportWritesNoLine)
{
    // A table without the addition column: the inserts fail.
    ASSERT_TRUE(globalsModule::SekIDB.execScript(
        QStringLiteral("DROP TABLE Faecher; CREATE TABLE Faecher(FachNummer Integer, FachKuerzel VarChar, "
                       "FachName VarChar); INSERT INTO Faecher VALUES (1, 'Deu', 'Deutsch');")));
    const Ergebnis r = FachDaten::importiere({{QStringLiteral("Kunst"), QStringLiteral("Kun"), QString()}});
    EXPECT_TRUE(r.grund().startsWith(QStringLiteral("Datenbankfehler: "))) << r.grund().toStdString();
    // Only the row put in by the script is left; the error comes back in the result instead of
    // passing as an import of nothing.
    EXPECT_EQ(faecher().size(), 1);
}

// ---- Class row

TEST_F(FaecherTest, TheClassRowIsTheFirstRow)
{
    KlassenDaten::Klasse klasse;
    ASSERT_TRUE(KlassenDaten::lade(klasse).erledigt());
    const KlassenDaten::Klasse* k = &klasse;
    EXPECT_EQ(k->kurz, QStringLiteral("7a"));
    EXPECT_EQ(k->tutor1, QStringLiteral("KES"));
    // A tutor is stored as a short code and the name is looked up from it; an unknown code gives
    // an empty name and no error.
    EXPECT_EQ(globalsModule::lehrername(k->tutor1), QStringLiteral("Frau Dr. Keßler"));
    EXPECT_EQ(globalsModule::lehrername(QStringLiteral("XYZ")), QString());

    globalsModule::Jhrg = QStringLiteral("2099");
    ASSERT_TRUE(KlassenDaten::speichere(QStringLiteral(" 7a "), QString(), QStringLiteral("MAR"), QString(),
                                        globalsModule::Jhrg)
                    .erledigt());
    const ResultSet rs = *globalsModule::SekIDB.query(QStringLiteral("SELECT rowid, * FROM Klassen ORDER BY rowid"));
    ASSERT_EQ(rs.size(), 2);
    EXPECT_EQ(rs.row(0).text(QStringLiteral("KlasseKurz")), QStringLiteral(" 7a "));
    EXPECT_EQ(rs.row(0).text(QStringLiteral("KlasseLang")), QString());
    // The long name was passed as a null QString but must be stored as empty text, not as NULL.
    EXPECT_FALSE(rs.row(0).isNull(QStringLiteral("KlasseLang")));
    EXPECT_EQ(rs.row(0).text(QStringLiteral("Tutor1")), QStringLiteral("MAR"));
    EXPECT_EQ(rs.row(0).text(QStringLiteral("Jahrgang")), QStringLiteral("2099"));
    // The parallel class's row is untouched.
    EXPECT_EQ(rs.row(1).text(QStringLiteral("KlasseKurz")), QStringLiteral("7b"));
    EXPECT_NE(rs.row(1).text(QStringLiteral("Jahrgang")), QStringLiteral("2099"));

    // No row: nothing is written and no row is made.
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM Klassen")));
    EXPECT_TRUE(KlassenDaten::lade(klasse).nichtsGefunden());
    EXPECT_TRUE(
        KlassenDaten::speichere(QStringLiteral("7a"), QString(), QString(), QString(), QString()).nichtsGefunden());
    EXPECT_TRUE(globalsModule::SekIDB.query(QStringLiteral("SELECT * FROM Klassen"))->isEmpty());
    // Loading and saving the class row report through their result alone, even when there is no
    // row; any message is left to the caller.
    EXPECT_TRUE(dialogs.log.isEmpty());
}

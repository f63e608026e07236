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
ResultSet faecher()
{
    return *globalsModule::SekIDB.query(QStringLiteral("SELECT rowid, * FROM Faecher ORDER BY rowid"));
}

QList<Fach> liste()
{
    QList<Fach> l;
    EXPECT_TRUE(FachDaten::liste(l).erledigt());
    return l;
}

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
        ASSERT_TRUE(useClassDb(tmp.path()));
    }
};

TEST(FachRegeln, CodeChecks)
{
    const QString laenge = QStringLiteral(" ist ungültig; es muss 3-stellig sein.");
    const QString strich = QStringLiteral("Das Zeichen '/' darf nicht im Kürzel benutzt werden.");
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
    EXPECT_EQ(FachDaten::vergleiche(QStringLiteral("Förderkurs"), QStringLiteral("Folklore")), -1);
    EXPECT_EQ(FachDaten::vergleiche(QStringLiteral("Folklore"), QStringLiteral("Förderkurs")), 1);
    // Every umlaut counts, not only the first one, and case is ignored.
    EXPECT_EQ(FachDaten::vergleiche(QStringLiteral("Übungen für Ärzte"), QStringLiteral("uebungen fuer aebte")), 1);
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
    EXPECT_LT(namen.indexOf(QStringLiteral("Obstbau")), namen.indexOf(QStringLiteral("ökologie")));
    EXPECT_EQ(namen.first(), QStringLiteral("Biologie"));
    EXPECT_EQ(namen.size(), 17);
}

TEST_F(FaecherTest, NewSubjectsAreNumberedFromTheLargestNumber)
{
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM Faecher")));
    Fach f;
    ASSERT_TRUE(FachDaten::speichere(0, QStringLiteral("Deu"), QStringLiteral("Deutsch"), f).erledigt());
    EXPECT_EQ(f.nummer, 1);
    ASSERT_TRUE(FachDaten::speichere(0, QStringLiteral("Phi"), QStringLiteral("Philosophie 'Ethik'"), f).erledigt());
    EXPECT_EQ(f.nummer, 2);
    Fach geladen;
    EXPECT_TRUE(FachDaten::lade(f.rowid, geladen).erledigt());
    EXPECT_EQ(geladen, f);
    // A refused code writes nothing.
    const Ergebnis r = FachDaten::speichere(0, QStringLiteral("Ma"), QStringLiteral("Mathematik"), f);
    EXPECT_EQ(r.grund(), QStringLiteral("Das Fachkürzel Ma ist ungültig; es muss 3-stellig sein."));
    EXPECT_EQ(faecher().size(), 2);

    // A number that is no whole number is passed over; none beyond the largest.
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        QStringLiteral("INSERT INTO Faecher (FachNummer, FachKuerzel, FachName) VALUES ('12abc', 'Xyz', 'X')")));
    ASSERT_TRUE(FachDaten::speichere(0, QStringLiteral("Mat"), QStringLiteral("Mathematik"), f).erledigt());
    EXPECT_EQ(f.nummer, 3);
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("UPDATE Faecher SET FachNummer = 2147483647 WHERE "
                                                          "FachNummer = 3")));
    EXPECT_EQ(FachDaten::speichere(0, QStringLiteral("Bio"), QStringLiteral("Biologie"), f).grund(),
              QStringLiteral("Für ein neues Fach ist keine Fachnummer mehr frei: Die höchste mögliche Nummer "
                             "(2147483647) ist schon vergeben."));
    EXPECT_EQ(faecher().size(), 4);
}

TEST_F(FaecherTest, ARenamedSubjectKeepsItsRowAndNumber)
{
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
            EXPECT_EQ(nachher.m_rows[i], vorher.m_rows[i]) << i;
            continue;
        }
        EXPECT_EQ(nachher.row(i).text(QStringLiteral("FachName")), QStringLiteral("Mathematik"));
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
        {QStringLiteral("Deutsch"), QStringLiteral("Deu"), QString()},
        {QString(), QString(), QString()},
        {QStringLiteral("Nur ein Name"), QString(), QString()},
        {QStringLiteral("Kunst"), QStringLiteral("Ku/nst"), QStringLiteral("Zusatz")},
        {QStringLiteral("Ethik"), QStringLiteral("Eth"), QString()},
    };
    EXPECT_EQ(FachDaten::importZeilen(text), erwartet);
}

TEST_F(FaecherTest, ImportReadsWindowsLatin1AndNumbersFromTheLargest)
{
    const QString datei = tempPath(QStringLiteral("Fächer.txt"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TextCodec::encode(QStringLiteral("Französisch; Frz; 2. Fremdsprache\r\n\r\n;\r\nTürkisch;Tür\r\n"),
                              TextEncoding::WindowsLatin1));
    f.close();

    // Cancelled question, then cancelled file choice: nothing.
    EXPECT_TRUE(FachDaten::Fachimport().nichtsGefunden());
    dialogs.answer(QStringLiteral("Import"));
    EXPECT_TRUE(FachDaten::Fachimport().nichtsGefunden());
    EXPECT_EQ(faecher().size(), 13);

    dialogs.answer(QStringLiteral("Import")).answer(datei);
    ASSERT_TRUE(FachDaten::Fachimport().erledigt());
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Sollen Fächerdaten wirklich importiert werden?")));
    const ResultSet rs = faecher();
    ASSERT_EQ(rs.size(), 16);
    const auto zeile = [&](int i) {
        const auto r = rs.row(i);
        return QStringList{r.text(QStringLiteral("FachNummer")), r.text(QStringLiteral("FachName")),
                           r.text(QStringLiteral("FachKuerzel")), r.text(QStringLiteral("FachZusatz"))};
    };
    EXPECT_EQ(zeile(13), (QStringList{"14", QStringLiteral("Französisch"), "Frz", "2. Fremdsprache"}));
    EXPECT_EQ(zeile(14), (QStringList{"15", "", "", ""}));
    EXPECT_EQ(zeile(15), (QStringList{"16", QStringLiteral("Türkisch"), QStringLiteral("Tür"), ""}));
}

TEST_F(FaecherTest, ImportTakesFilesFromNotepadAndMac)
{
    const QString datei = tempPath(QStringLiteral("Fächer.txt"));
    for (const Fassung& f : fassungen({"Ökologie; Ök; " + kSatz, QStringLiteral("Türkisch;Tür")})) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(TextCodec::writeBytes(datei, f.bytes).erledigt());
        dialogs.answer(QStringLiteral("Import")).answer(datei);
        ASSERT_TRUE(FachDaten::Fachimport().erledigt());
        const ResultSet rs = faecher();
        const auto a = rs.row(rs.size() - 2), b = rs.row(rs.size() - 1);
        EXPECT_EQ(a.text(QStringLiteral("FachName")), QStringLiteral("Ökologie"));
        EXPECT_EQ(a.text(QStringLiteral("FachKuerzel")), QStringLiteral("Ök"));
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
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// Course teachers' competence files and the means over subjects.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"

#include "competence/KompetenzImport.h"
#include "competence/KompetenzZeilen.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace KompetenzImport;

namespace {
Zaehlung aus(std::initializer_list<const char*> zeilen)
{
    Zaehlung t;
    for (const char* z : zeilen)
        zaehle(t, felder(QString::fromUtf8(z)));
    return t;
}

// Writes a file whose name is spelled in the given encoding.
void schreibeDatei(const QString& ordner, const QString& name, TextEncoding enc, const QByteArray& inhalt)
{
    QDir().mkpath(ordner);
    const QByteArray pfad = QFile::encodeName(ordner) + '/' + TextCodec::encode(name, enc);
    std::FILE* f = std::fopen(pfad.constData(), "wb");
    ASSERT_NE(f, nullptr) << pfad.constData();
    std::fwrite(inhalt.constData(), 1, size_t(inhalt.size()), f);
    std::fclose(f);
}
} // namespace

TEST(KompDatei, FieldsOfLineOne)
{
    struct Fall {
        const char* zeile;
        std::array<QString, 4> felder;
    } faelle[] = {
        {"123450003; 000000000 ;5;444", {"123450003", "000000000", "5", "444"}},
        {"12", {"12", "", "", ""}},
        {"", {"", "", "", ""}},
        {"1;2;3;4;5;6;7;8", {"1", "2", "3", "4"}},
        {";;3", {"", "", "3", ""}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(felder(QString::fromUtf8(f.zeile)), f.felder) << f.zeile;
}

TEST(KompDatei, SubjectCodeFromTheCourseFolder)
{
    const char* faelle[][2] = {{"Kurs Eng2", "Eng"}, {"Kurs Deu 7", "Deu"}, {"Mathe", "Mat"},
                               {"Ku", "Ku"},         {"Kurs D", "D"},       {"Kurs Öko", "Öko"}};
    for (const auto& f : faelle)
        EXPECT_EQ(fachKuerzel(QString::fromUtf8(f[0])), QString::fromUtf8(f[1])) << f[0];
}

TEST(KompDatei, MeansOfTheCourseFiles)
{
    // Competence 1: 2, 3, 3; competence 2: 4. Worked example.
    EXPECT_EQ(MittelwertEintrag3(aus({"200000000", "340000000", "300000000"}))[0], "340000003");
    // Nothing counted: zeros, blanks, letters, levels above 5, digits 7..9,
    // the ninth character and field 4.
    const Zaehlung leer = aus({"0 a6789xy5;;;555555555", "000000000;00;0", "9999999999999"});
    EXPECT_TRUE(leer.leer());
    const auto r = MittelwertEintrag3(leer);
    EXPECT_EQ(r[0], "000000000");
    EXPECT_EQ(r[2], "000000000");
    EXPECT_EQ(r[3], ""); // area 4 is not averaged
    // A half rounds up; the overall digit counts each level of a competence once.
    EXPECT_EQ(MittelwertEintrag3(aus({"1", "2"}))[0], "200000002");
    EXPECT_EQ(MittelwertEintrag3(aus({"12", "2", "1"}))[0], "120000002");
}

TEST(KompDatei, MeansOfTheSubjectRows)
{
    Zaehlung t;
    zaehle(t, {"020000000", "", "", ""}, 4);
    zaehle(t, {"030000000", "", "", ""}, 4);
    zaehle(t, {"040000000", "", "", "100000000"}, 4);
    auto r = fachMittel(t);
    EXPECT_EQ(r[0], "030000003");
    EXPECT_EQ(r[3], "100000001");
    EXPECT_EQ(r[1], "000000000");

    Zaehlung u;
    for (int i = 0; i < 3; ++i)
        zaehle(u, {"100000000", "", "", ""}, 4);
    zaehle(u, {"050000000", "", "", ""}, 4);
    // The mean of all marks (8 / 4), not of the competence means.
    EXPECT_EQ(fachMittel(u)[0], "150000002");

    Zaehlung v;
    zaehle(v, {"030200004", "", "", ""}, 4);
    EXPECT_EQ(fachMittel(v)[0], "030200003"); // position 9 is not read
}

class KompImportTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        wurzel = tempPath("Kurse");
        datei = "KompFueb " + globalsModule::NameFuerSchDat(QString::fromUtf8("Krämer"), QString::fromUtf8("Jörg"));
    }
    static Database& db() { return globalsModule::SekIDB; }
    QList<QStringList> fachZeilen(const QString& fach)
    {
        QList<QStringList> r;
        const auto rs = db().query("SELECT rowid, * FROM KompetenzenFach WHERE SchNummer = ? AND Stufe = ? AND "
                                   "KompArt = 'Fueb' AND Fach = ?",
                                   {nr, globalsModule::stufe, fach});
        for (int i = 0; rs && i < rs->size(); ++i)
            r << QStringList{rs->row(i).text("Komp1"), rs->row(i).text("Komp2"), rs->row(i).text("Komp3"),
                             rs->row(i).text("Komp4")};
        return r;
    }
    KompetenzZeilen::Zeile fueb(int schNummer)
    {
        return *KompetenzZeilen::lesen(db(), schNummer, globalsModule::stufe, "Fueb");
    }

    const int nr = 11; // Krämer, Jörg
    QString wurzel;
    QString datei;
};

TEST_F(KompImportTest, CourseFoldersInThreeEncodingsFillBothTables)
{
    ASSERT_TRUE(KompetenzZeilen::speichern(db(), nr, globalsModule::stufe, "Fueb",
                                           {"555555555", "555555555", "111111111", "222222220"}, "bleibt"));
    schreibeDatei(wurzel + "/Kurs Deu", datei, TextEncoding::Utf8, "200000000;100000000;000000000;555555555\r\n");
    schreibeDatei(wurzel + "/Kurs Eng", datei, TextEncoding::WindowsLatin1, "300000000;000000000;000000000;\n");
    schreibeDatei(wurzel + "/Kurs Mat", datei, TextEncoding::MacRoman, "340000000 ; 000000000;000000000");
    schreibeDatei(wurzel + "/Kurs Phy", datei, TextEncoding::Utf8, "3");
    schreibeDatei(wurzel + "/Kurs Ges", datei, TextEncoding::Utf8, "7a9 60000;x;;");
    schreibeDatei(wurzel + "/Kurs Bio", "KompFueb BeckerLea.txt", TextEncoding::Utf8, "555555555");
    schreibeDatei(wurzel + "/Kurs Leer", datei, TextEncoding::Utf8, "");
    // In the common folder: counts for the means, stored nowhere.
    schreibeDatei(wurzel, datei, TextEncoding::Utf8, "000000000;200000000");
    // A folder below a course folder is not searched.
    schreibeDatei(wurzel + "/Kurs Spo/alt", datei, TextEncoding::Utf8, "555555555");

    const Funde f = lies(wurzel, datei);
    EXPECT_EQ(f.dateien, 6);
    QStringList faecher;
    for (const KursDatei& k : f.kurse)
        faecher << k.fach;
    EXPECT_EQ(faecher, QStringList({"Deu", "Eng", "Ges", "Mat", "Phy"}));

    ASSERT_TRUE(schreibe(db(), nr, globalsModule::stufe, f).erledigt());
    EXPECT_EQ(fachZeilen("Deu"), QList<QStringList>{QStringList({"200000000", "100000000", "000000000", "555555555"})});
    EXPECT_EQ(fachZeilen("Phy"), QList<QStringList>{QStringList({"3", "", "", ""})});
    EXPECT_EQ(fachZeilen("Ges"), QList<QStringList>{QStringList({"7a9 60000", "x", "", ""})});
    EXPECT_TRUE(fachZeilen("Bio").isEmpty());
    EXPECT_TRUE(fachZeilen("Lee").isEmpty());
    EXPECT_TRUE(fachZeilen("Spo").isEmpty());

    // Competence 1 of area 1: 2, 3, 3, 3; competence 2: 4. Area 2: 1 and 2.
    // Area 3 had no votes and Komp4 is never imported: both stay.
    const auto z = fueb(nr);
    EXPECT_EQ(z.komp[0], "340000003");
    EXPECT_EQ(z.komp[1], "200000002");
    EXPECT_EQ(z.komp[2], "111111111");
    EXPECT_EQ(z.komp[3], "222222220");
    EXPECT_EQ(z.zusatz, "bleibt");

    // A second import edits the same rows.
    ASSERT_TRUE(schreibe(db(), nr, globalsModule::stufe, lies(wurzel, datei)).erledigt());
    EXPECT_EQ(fachZeilen("Deu").size(), 1);
    EXPECT_EQ(fachZeilen("Mat").size(), 1);
}

TEST_F(KompImportTest, PupilWithoutFilesKeepsItsRow)
{
    ASSERT_TRUE(KompetenzZeilen::speichern(db(), nr, globalsModule::stufe, "Fueb", {"123450003", "", "", "4"}, "x"));
    schreibeDatei(wurzel + "/Kurs Deu", "KompFueb BeckerLea.txt", TextEncoding::Utf8, "555555555");
    const Funde f = lies(wurzel, datei);
    EXPECT_EQ(f.dateien, 0);
    EXPECT_TRUE(schreibe(db(), nr, globalsModule::stufe, f).nichtsGefunden());
    EXPECT_EQ(fueb(nr).komp[0], "123450003");
    EXPECT_EQ(fueb(nr).komp[3], "4");
    EXPECT_TRUE(lies(tempPath("fehlt"), datei).kurse.isEmpty());
}

TEST_F(KompImportTest, NewCrossSubjectRowGetsZerosAndEmptyRemark)
{
    ASSERT_TRUE(db().exec("DELETE FROM Kompetenzen WHERE SchNummer = ?", {nr}));
    schreibeDatei(wurzel + "/Kurs Deu", datei, TextEncoding::Utf8, "3");
    ASSERT_TRUE(schreibe(db(), nr, globalsModule::stufe, lies(wurzel, datei)).erledigt());
    const auto z = fueb(nr);
    ASSERT_TRUE(z.gefunden);
    EXPECT_EQ(z.komp, (std::array<QString, 4>{"300000003", "000000000", "000000000", ""}));
    EXPECT_EQ(z.zusatz, "");
}

TEST_F(KompImportTest, DatabaseErrorRollsThePupilBackForTheCaller)
{
    schreibeDatei(wurzel + "/Kurs Deu", datei, TextEncoding::Utf8, "3");
    ASSERT_TRUE(db().exec("CREATE TRIGGER nein BEFORE UPDATE ON Kompetenzen BEGIN SELECT RAISE(ABORT, 'gesperrt'); "
                          "END"));
    ASSERT_TRUE(db().exec("CREATE TRIGGER nein2 BEFORE INSERT ON Kompetenzen BEGIN SELECT RAISE(ABORT, 'gesperrt'); "
                          "END"));
    const Ergebnis r = schreibe(db(), nr, globalsModule::stufe, lies(wurzel, datei));
    EXPECT_TRUE(r.fehlgeschlagen());
    EXPECT_EQ(r.grund(), "Datenbankfehler: gesperrt");
    EXPECT_TRUE(dialogs.log.isEmpty()) << "the caller tells the teacher";
    EXPECT_TRUE(fachZeilen("Deu").isEmpty() || fachZeilen("Deu").first().first() != "3");
}

TEST_F(KompImportTest, MeansFromStoredSubjectRows)
{
    ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach WHERE SchNummer = ?", {nr}));
    ASSERT_TRUE(KompetenzZeilen::speichern(db(), nr, globalsModule::stufe, "Fueb",
                                           {"555555555", "444444444", "333333333", "222222222"}, "bleibt"));
    // No subject row: nothing written.
    EXPECT_TRUE(mittelAusFachdaten(db(), nr, globalsModule::stufe).nichtsGefunden());
    EXPECT_EQ(fueb(nr).komp[0], "555555555");

    const QString ins = "INSERT INTO KompetenzenFach (SchNummer, Stufe, Fach, KompArt, Komp1, Komp2, Komp3, Komp4) "
                        "VALUES (?, ?, ?, 'Fueb', ?, ?, ?, ?)";
    ASSERT_TRUE(db().exec(ins, {nr, globalsModule::stufe, "Deu", "020000000", "100000000", QVariant(), ""}));
    ASSERT_TRUE(db().exec(ins, {nr, globalsModule::stufe, "Eng", "030000000", "", "300000000", ""}));
    ASSERT_TRUE(db().exec(ins, {nr, globalsModule::stufe, "Mat", "040000004", "", "", ""}));
    ASSERT_TRUE(db().exec(ins, {nr, "072", "Mat", "555555555", "", "", ""})); // another stage
    EXPECT_TRUE(mittelAusFachdaten(db(), nr, globalsModule::stufe).erledigt());
    const auto z = fueb(nr);
    EXPECT_EQ(z.komp[0], "030000003");
    EXPECT_EQ(z.komp[1], "100000001");
    EXPECT_EQ(z.komp[2], "300000003");
    EXPECT_EQ(z.komp[3], "222222222"); // no marks in area 4: kept
    EXPECT_EQ(z.zusatz, "bleibt");
}

TEST(KompDemo, DemoCourseFoldersCoverMostPupils)
{
    const QString wurzel = QStringLiteral(KALV_PROGRAM_DIR "/DemoKlasse/Kompetenzen Kurse");
    QStringList ohne;
    for (const KlassenDb::Schueler& s : KlassenDb::schueler()) {
        if (s.archiviert)
            continue;
        const QString datei =
            "KompFueb " + globalsModule::NameFuerSchDat(QString::fromUtf8(s.name), QString::fromUtf8(s.vorname));
        const Funde f = lies(wurzel, datei);
        if (f.dateien == 0)
            ohne << QString::fromUtf8(s.name);
        for (const KursDatei& k : f.kurse)
            for (int a = 0; a < 4; ++a)
                EXPECT_EQ(k.felder[a].size(), 9) << s.name;
        if (s.schNummer == 11) {
            // One of them named in Windows Latin 1, one decomposed as a Mac writes it.
            EXPECT_EQ(f.kurse.size(), 4);
        }
    }
    EXPECT_EQ(ohne, QStringList({"Neumann", "Yilmaz"}));
}

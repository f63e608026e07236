// Course teachers' competence files and the means over subjects.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Kodierungen.h"

#include "competence/KompetenzBestand.h"
#include "competence/KompetenzImport.h"
#include "competence/KompetenzZeilen.h"
#include "shared/ClassDatabase.h"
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

TEST_F(KompImportTest, CourseFilesFromWindowsAndMac)
{
    for (const Fassung& f : fassungen({"200000000;100000000", kSatz})) {
        SCOPED_TRACE(f.name);
        schreibeDatei(wurzel + "/Kurs Deu", datei, TextEncoding::Utf8, f.bytes);
        const Funde funde = lies(wurzel, datei);
        ASSERT_EQ(funde.kurse.size(), 1);
        EXPECT_EQ(funde.kurse[0].felder, (std::array<QString, 4>{"200000000", "100000000", "", ""}));
    }
}

// A run lists the folders once and reads every pupil's files from that
// listing: each pupil gets what a look-up of their own finds, in a tree where
// most pupils have a file in only some course folders.
TEST_F(KompImportTest, OneListingServesEveryPupilOfTheRun)
{
    const QString lea = "KompFueb BeckerLea.txt";
    const QString tom = "KompFueb GroßTom.txt";
    schreibeDatei(wurzel + "/Kurs Deu", datei, TextEncoding::Utf8, "200000000;1");
    schreibeDatei(wurzel + "/Kurs Deu", lea, TextEncoding::Utf8, "300000000;2");
    schreibeDatei(wurzel + "/Kurs Eng", datei, TextEncoding::WindowsLatin1, "400000000");
    schreibeDatei(wurzel + "/Kurs Mat", tom, TextEncoding::MacRoman, "500000000");
    // Beside it the Windows spelling, which a look-up tries first.
    schreibeDatei(wurzel + "/Kurs Mat", tom, TextEncoding::WindowsLatin1, "600000000");
    schreibeDatei(wurzel + "/Kurs Phy", lea, TextEncoding::Utf8, "");
    schreibeDatei(wurzel, tom, TextEncoding::Utf8, "100000000");
    // A folder in the place of Lea's file: named as unreadable.
    ASSERT_TRUE(QDir().mkpath(wurzel + "/Kurs Ges/" + lea));
    // Written by a Mac with only the "ö" decomposed.
    ASSERT_TRUE(QDir().mkpath(wurzel + "/Kurs Bio"));
    const QByteArray teilweise = "KompFueb Kr\xC3\xA4merJo\xCC\x88rg.txt";
    std::FILE* f = std::fopen((QFile::encodeName(wurzel) + "/Kurs Bio/" + teilweise).constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("000000000;300000000", f);
    std::fclose(f);
    // A link to a course folder counts as one.
    ASSERT_TRUE(QFile::link(wurzel + "/Kurs Deu", wurzel + "/Kurs Deu2"));

    const struct {
        QString name;
        QStringList faecher;
        int dateien;
        int unlesbar;
    } faelle[] = {
        {datei, {"Bio", "Deu", "Deu", "Eng"}, 4, 0},
        {lea, {"Deu", "Deu"}, 2, 1},
        {tom, {"Mat"}, 2, 0},
        {"KompFueb NiemandNie.txt", {}, 0, 0},
    };
    const Kursordner ordner(wurzel);
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.name.toStdString());
        const Funde ausListe = lies(ordner, c.name);
        const Funde einzeln = lies(wurzel, c.name);
        QStringList faecher;
        for (const KursDatei& k : ausListe.kurse)
            faecher << k.fach;
        EXPECT_EQ(faecher, c.faecher);
        EXPECT_EQ(ausListe.dateien, c.dateien);
        EXPECT_EQ(ausListe.unlesbar.size(), c.unlesbar);
        ASSERT_EQ(einzeln.kurse.size(), ausListe.kurse.size());
        for (qsizetype i = 0; i < einzeln.kurse.size(); ++i)
            EXPECT_EQ(einzeln.kurse[i].felder, ausListe.kurse[i].felder);
        EXPECT_EQ(einzeln.zaehlung.n, ausListe.zaehlung.n);
        EXPECT_EQ(einzeln.unlesbar, ausListe.unlesbar);
    }
    EXPECT_EQ(lies(ordner, lea).unlesbar, QStringList{"Kurs Ges/" + lea});
    EXPECT_EQ(lies(ordner, tom).kurse.value(0).felder[0], "600000000");
    EXPECT_EQ(lies(Kursordner(wurzel + "/fehlt"), datei).dateien, 0);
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

// What a write replaces is named before it is written: per area whose marks
// change from set ones, the report ratings (ninth character of areas 1 to 3)
// with their signs, the subjects whose marks change; unsaved marks shown for
// the pupil count in place of his stored row.
TEST_F(KompImportTest, WhatTheMeansAndTheImportReplaceIsNamed)
{
    ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach WHERE SchNummer = ?", {nr}));
    const QString ins = "INSERT INTO KompetenzenFach (SchNummer, Stufe, Fach, KompArt, Komp1, Komp2, Komp3, Komp4) "
                        "VALUES (?, ?, ?, 'Fueb', ?, ?, ?, ?)";
    ASSERT_TRUE(db().exec(ins, {nr, globalsModule::stufe, "Deu", "020000000", "100000000", QVariant(), ""}));
    ASSERT_TRUE(db().exec(ins, {nr, globalsModule::stufe, "Eng", "030000000", "", "300000000", ""}));
    ASSERT_TRUE(db().exec(ins, {nr, globalsModule::stufe, "Mat", "040000004", "", "", ""}));
    // The means are 030000003, 100000001, 300000003; area 4 has no marks.
    using Komp = std::array<QString, 4>;
    const struct {
        const char* fall;
        std::optional<Komp> gespeichert;
        std::optional<Ungesichert> gezeigt;
        const char* genannt;
    } faelle[] = {
        {"set marks and ratings", Komp{"555555555", "444444444", "333333333", "222222222"}, std::nullopt,
         "Kompetenzen in Bereich 1, 2, 3; Zeugnisbewertung in Bereich 1: ++ → o, in Bereich 2: + → --"},
        {"the means as stored", Komp{"030000003", "100000001", "300000003", "555555555"}, std::nullopt, ""},
        {"areas without a level replace nothing", Komp{"000000000", "100000000", "", ""}, std::nullopt,
         "Kompetenzen in Bereich 2"},
        {"no row", std::nullopt, std::nullopt, ""},
        {"unsaved marks shown", Komp{"030000003", "100000001", "300000003", ""},
         Ungesichert{nr, QString(), {"030000005", "100000001", "300000003", ""}},
         "Kompetenzen in Bereich 1; Zeugnisbewertung in Bereich 1: ++ → o; darunter ungesicherte Eingaben"},
        {"another pupil's unsaved marks", Komp{"030000003", "100000001", "300000003", ""},
         Ungesichert{nr + 1, QString(), {"555555555", "", "", ""}}, ""},
    };
    for (const auto& f : faelle) {
        ASSERT_TRUE(db().exec("DELETE FROM Kompetenzen WHERE SchNummer = ?", {nr}));
        if (f.gespeichert) {
            ASSERT_TRUE(KompetenzZeilen::speichern(db(), nr, globalsModule::stufe, "Fueb", *f.gespeichert, ""));
        }
        KompetenzBestand b(db(), globalsModule::stufe);
        ASSERT_TRUE(b.aktualisieren().erledigt());
        EXPECT_EQ(mittelErsetzt(b, nr, f.gezeigt).join("; "), QString::fromUtf8(f.genannt)) << f.fall;
    }

    // The course files: per subject the last file of its code; marks that stay
    // (the ninth character of a subject row is read by nobody), subjects
    // without a row and rows without a level replace nothing.
    ASSERT_TRUE(db().exec(ins, {nr, globalsModule::stufe, "Bio", "000000000", "", "", ""}));
    KompetenzBestand b(db(), globalsModule::stufe);
    ASSERT_TRUE(b.aktualisieren().erledigt());
    const QList<KursDatei> kurse{{"Deu", {"020000005", "1", "", ""}},         {"Eng", {"555000000", "", "", ""}},
                                 {"Eng", {"030000000", "", "300000000", ""}}, {"Mat", {"050000000", "", "", ""}},
                                 {"Bio", {"550000000", "", "", ""}},          {"Geo", {"550000000", "", "", ""}}};
    EXPECT_EQ(faecherErsetzt(b, nr, kurse).join("; "), "Fächer Mat");
    EXPECT_EQ(faecherErsetzt(b, nr, kurse, Ungesichert{nr, "Deu", {"020000000", "200000000", "", ""}}).join("; "),
              "Fächer Deu, Mat; darunter ungesicherte Eingaben");
    // The import names its subject rows and the cross-subject areas it changes.
    Funde f;
    f.kurse = {{"Mat", {"050000000", "", "", ""}}};
    zaehle(f.zaehlung, f.kurse[0].felder);
    f.dateien = 1;
    EXPECT_EQ(ersetzt(b, nr, f).join("; "),
              "Fächer Mat; Kompetenzen in Bereich 1; Zeugnisbewertung in Bereich 1: o → ++");
}

namespace {
// Every row of both tables, in stored order.
QStringList tabellen(Database& db)
{
    QStringList r;
    for (const char* t : {"KompetenzenFach", "Kompetenzen"}) {
        const auto rs = db.query(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(t));
        EXPECT_TRUE(rs.has_value());
        for (int i = 0; rs && i < rs->size(); ++i) {
            QStringList zeile{t};
            for (const QVariant& v : rs->m_rows[i])
                zeile << (v.isNull() ? QStringLiteral("NULL") : v.typeName() + QStringLiteral(":") + v.toString());
            r << zeile.join('|');
        }
    }
    return r;
}
} // namespace

// The window's runs read the stage's rows once and match pupils and subjects
// in memory: the stored result must be the one of the pupil-by-pupil selects.
TEST_F(KompImportTest, ClassRunStoresWhatPupilByPupilStores)
{
    const QString st = globalsModule::stufe;
    const QString ins = "INSERT INTO KompetenzenFach (SchNummer, Stufe, Fach, KompArt, Komp1, Komp2, Komp3, Komp4) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    // Earlier half-years, another grid kind, a doubled subject row (the first
    // one is edited), a NULL string, a pupil with no rows at all.
    for (int nr : {11, 12, 14})
        for (const char* alt : {"061", "062"})
            ASSERT_TRUE(db().exec(ins, {nr, alt, "Deu", "Fueb", "111111111", "1", "1", "1"}));
    ASSERT_TRUE(db().exec(ins, {12, st, "Deu", "zen7", "222222222", "", "", ""}));
    ASSERT_TRUE(db().exec(ins, {12, st, "Eng", "Fueb", "333333333", QVariant(), "", ""}));
    ASSERT_TRUE(db().exec(ins, {12, st, "Eng", "Fueb", "444444444", "", "", ""}));
    ASSERT_TRUE(db().exec("DELETE FROM Kompetenzen WHERE SchNummer = 14"));
    ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach WHERE SchNummer = 14 AND Stufe = ?", {st}));

    struct Schueler {
        int nr;
        const char* name;
        const char* vorname;
    };
    const QList<Schueler> klasse{
        {11, "Krämer", "Jörg"}, {12, "Lange", "Mia"}, {14, "Müller", "Lena"}, {15, "Müller", "Felix"}};
    for (const Schueler& s : klasse) {
        const QString datei =
            "KompFueb " + globalsModule::NameFuerSchDat(QString::fromUtf8(s.name), QString::fromUtf8(s.vorname));
        const QByteArray z = QByteArray::number(s.nr % 5 + 1).repeated(8) + "0";
        if (s.nr == 15) { // only in the common folder: the means, no subject row
            schreibeDatei(wurzel, datei, TextEncoding::Utf8, z + ";" + z);
            continue;
        }
        for (const char* kurs : {"Kurs Deu", "Kurs Eng1", "Kurs Eng2", "Kurs Mat"})
            schreibeDatei(wurzel + "/" + kurs, datei, TextEncoding::Utf8, z + ";" + kurs + ";;" + z);
    }
    const QString original = tempPath("original.rbd");
    ASSERT_TRUE(QFile::copy(db().path(), original));
    // Rows of earlier half-years and of another grid kind, as stored.
    auto fremde = [&] {
        QStringList r;
        for (const QString& z : tabellen(db()))
            if (!z.contains("|QString:" + st + "|") || z.contains("|QString:zen7|"))
                r << z;
        return r;
    };
    const QStringList fremdeVorher = fremde();
    ASSERT_GE(fremdeVorher.size(), 7);

    auto laufen = [&](bool alleZugleich, QList<int>* ergebnisse) {
        KompetenzBestand bestand(db(), st);
        for (const Schueler& s : klasse) {
            const Funde f = lies(wurzel, "KompFueb " + globalsModule::NameFuerSchDat(QString::fromUtf8(s.name),
                                                                                     QString::fromUtf8(s.vorname)));
            ASSERT_EQ(f.dateien, s.nr == 15 ? 1 : 4);
            const Ergebnis r = alleZugleich ? schreibe(bestand, s.nr, f) : schreibe(db(), s.nr, st, f);
            ASSERT_TRUE(r.erledigt()) << r.grund().toStdString();
        }
        for (int nr : KlassenDb::klassenSchueler()) {
            const Ergebnis r = alleZugleich ? mittelAusFachdaten(bestand, nr) : mittelAusFachdaten(db(), nr, st);
            EXPECT_FALSE(r.fehlgeschlagen()) << r.grund().toStdString();
            *ergebnisse << (r.nichtsGefunden() ? 0 : nr);
        }
    };
    QList<int> mitMitteln, mitMittelnZugleich;
    laufen(false, &mitMitteln);
    const QStringList einzeln = tabellen(db());
    const QString kopie = tempPath("kopie.rbd");
    ASSERT_TRUE(QFile::copy(original, kopie));
    ASSERT_TRUE(openClassDb(kopie));
    laufen(true, &mitMittelnZugleich);
    EXPECT_EQ(tabellen(db()), einzeln);
    EXPECT_EQ(mitMittelnZugleich, mitMitteln);
    EXPECT_TRUE(mitMitteln.contains(14));

    // What both stored: the first of the doubled rows took Eng1, then Eng2.
    const auto rs = db().query("SELECT Komp1, Komp2 FROM KompetenzenFach WHERE SchNummer = 12 AND Stufe = ? AND "
                               "Fach = 'Eng' ORDER BY rowid",
                               {st});
    ASSERT_TRUE(rs && rs->size() == 2);
    EXPECT_EQ(rs->row(0).text("Komp2"), "Kurs Eng2");
    EXPECT_EQ(rs->row(1).text("Komp1"), "444444444");
    EXPECT_EQ(fueb(14).komp[0], "555555555"); // a new row for the pupil without one
    // Two course files of one subject for a pupil without rows: one row, the
    // later file's fields.
    const auto neu = db().query("SELECT Fach, Komp2 FROM KompetenzenFach WHERE SchNummer = 14 AND Stufe = ? "
                                "ORDER BY rowid",
                                {st});
    ASSERT_TRUE(neu.has_value());
    QStringList faecher;
    for (int i = 0; i < neu->size(); ++i)
        faecher << neu->row(i).text("Fach") + "=" + neu->row(i).text("Komp2");
    EXPECT_EQ(faecher, (QStringList{"Deu=Kurs Deu", "Eng=Kurs Eng2", "Mat=Kurs Mat"}));
    EXPECT_EQ(fremde(), fremdeVorher);
    EXPECT_EQ(fueb(15).komp[1], "111111111"); // the common folder's file: areas 1 and 2
}

TEST_F(KompImportTest, ClassRunSeesWhatWasWrittenInBetween)
{
    const QString st = globalsModule::stufe;
    schreibeDatei(wurzel + "/Kurs Deu", datei, TextEncoding::Utf8, "3;3");
    KompetenzBestand bestand(db(), st);
    ASSERT_TRUE(bestand.aktualisieren().erledigt());

    // This connection adds a subject row: it is edited, not doubled.
    ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach WHERE SchNummer = ?", {nr}));
    ASSERT_TRUE(bestand.aktualisieren().erledigt());
    ASSERT_TRUE(db().exec("INSERT INTO KompetenzenFach (SchNummer, Stufe, Fach, KompArt, Komp1, Komp2, Komp3, "
                          "Komp4) VALUES (?, ?, 'Deu', 'Fueb', '1', '1', '1', '1')",
                          {nr, st}));
    ASSERT_TRUE(schreibe(bestand, nr, lies(wurzel, datei)).erledigt());
    ASSERT_EQ(fachZeilen("Deu").size(), 1);
    EXPECT_EQ(fachZeilen("Deu").first(), QStringList({"3", "3", "", ""}));

    // Another program removes the cross-subject row: the next import makes it anew.
    {
        Database zweite;
        ASSERT_EQ(zweite.open(db().path(), ClassDatabase::key()), Database::OpenResult::Ok);
        ASSERT_TRUE(zweite.exec("DELETE FROM Kompetenzen WHERE SchNummer = ? AND KompArt = 'Fueb'", {nr}));
    }
    ASSERT_TRUE(schreibe(bestand, nr, lies(wurzel, datei)).erledigt());
    const auto z = fueb(nr);
    ASSERT_TRUE(z.gefunden);
    EXPECT_EQ(z.komp[0], "300000003");

    // A pupil rolled back leaves nothing behind in the run's rows: after the
    // fault is gone the subject row is inserted, not edited where it is not.
    ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach WHERE SchNummer = ?", {nr}));
    ASSERT_TRUE(db().exec("CREATE TRIGGER nein BEFORE UPDATE ON Kompetenzen BEGIN SELECT RAISE(ABORT, 'gesperrt'); "
                          "END"));
    EXPECT_TRUE(schreibe(bestand, nr, lies(wurzel, datei)).fehlgeschlagen());
    EXPECT_TRUE(fachZeilen("Deu").isEmpty());
    ASSERT_TRUE(db().exec("DROP TRIGGER nein"));
    ASSERT_TRUE(schreibe(bestand, nr, lies(wurzel, datei)).erledigt());
    EXPECT_EQ(fachZeilen("Deu").size(), 1);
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

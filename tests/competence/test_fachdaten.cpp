// The per-subject window's marks, their strings and their rows of
// KompetenzenFach, with the question before unsaved marks are replaced.
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"

#include "competence/FachZeilen.h"
#include "competence/Kompetenzen1Zustand.h"
#include "competence/RasterDatei.h"
#include "shared/ClassDatabase.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {
// Levels marked in area b, rows 1..8, as a digit string ("0" = none).
QString marken(const KompetenzStand& s, int b)
{
    QString r;
    for (int z = 1; z <= 8; ++z) {
        int m = 0;
        for (int l = 1; l <= 5; ++l)
            if (s.markiert(b, z, l))
                m = m * 10 + l;
        r += QString::number(m);
    }
    return r;
}
} // namespace

TEST(FachZeilen, SubjectListAndCodes)
{
    EXPECT_EQ(FachZeilen::faecher("Deu, Eng, Mat"), (QStringList{"Deu", " Eng", " Mat"}));
    EXPECT_EQ(FachZeilen::faecher("Deu,,Mat"), (QStringList{"Deu", "", "Mat"}));
    EXPECT_TRUE(FachZeilen::faecher("  ").isEmpty());
    EXPECT_EQ(FachZeilen::fachCode(" Eng "), "Eng");
}

TEST(Kompetenzen1Zustand, MarksToStringsAndBack)
{
    Kompetenzen1Zustand z;
    z.KompetenzEintrag();
    for (int i = 1; i <= 32; ++i)
        z.raster.kompetenz[i] = QStringLiteral("x.%1 Text").arg(i);
    z.raster.kompetenz[6].clear(); // area 1 has no competence 6

    struct Fall {
        const char* gespeichert;
        const char* marken; // area 1 as shown
        const char* zurueck;
    } faelle[] = {
        {"350000000", "35000000", "350000000"}, {"123450005", "12345000", "123450000"}, // the ninth digit is never kept
        {"6789abc 5", "00000000", "000000000"}, // digits above 5 and letters mark nothing
        {"12", "12000000", "120000000"},        // a short string marks what it has
        {"", "00000000", "000000000"},
    };
    for (const Fall& f : faelle) {
        z.laden({QString::fromLatin1(f.gespeichert), "", "", ""});
        EXPECT_EQ(marken(z.stand, 1), f.marken) << f.gespeichert;
        EXPECT_EQ(z.KompAuswerten()[0], f.zurueck) << f.gespeichert;
    }
    // A mark in a row without competence text is shown but saved as "0".
    z.laden({"", "", "", ""});
    ASSERT_TRUE(z.klick(1, 6, 4));
    ASSERT_TRUE(z.klick(2, 1, 2));
    EXPECT_EQ(marken(z.stand, 1), "00000400");
    EXPECT_EQ(z.KompAuswerten()[0], "000000000");
    EXPECT_EQ(z.KompAuswerten()[1], "200000000");
    EXPECT_TRUE(z.changedat);
    EXPECT_FALSE(z.klick(1, 0, 3)); // the title row takes no mark
}

class FachDatenTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(demoRasterEinrichten());
        ASSERT_TRUE(useClassDb(tmp.path()));
        ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach"));
        ASSERT_TRUE(z.rasterWaehlen("Kompetenzen7.txt", ""));
        ASSERT_EQ(z.raster.KompArt, "zen7");
    }
    static Database& db() { return globalsModule::SekIDB; }
    // Rows of a pupil (all stage codes, kinds and subjects) as "Stufe/KompArt/Fach=Komp1".
    static QStringList zeilen(int nummer)
    {
        const auto rs =
            db().query("SELECT * FROM KompetenzenFach WHERE SchNummer = ? ORDER BY Stufe, KompArt, Fach", {nummer});
        QStringList r;
        for (int i = 0; rs && i < rs->size(); ++i)
            r << rs->row(i).text("Stufe") + "/" + rs->row(i).text("KompArt") + "/" + rs->row(i).text("Fach") + "=" +
                     rs->row(i).text("Komp1");
        return r;
    }
    int fragen() const
    {
        int n = 0;
        for (const AskedDialog& a : dialogs.log)
            n += a.text == QLatin1String("Sollen die Kompetenzen gesichert werden?");
        return n;
    }

    Kompetenzen1Zustand z;
};

TEST_F(FachDatenTest, SaveAndLoadKeepOneRowPerKey)
{
    const QString st = globalsModule::stufe;
    ASSERT_TRUE(z.schuelerWaehlen(2, ""));
    ASSERT_TRUE(z.fachWaehlen("Deu"));
    z.klick(1, 1, 3);
    EXPECT_TRUE(z.sichern("Deu"));
    z.klick(1, 2, 5);
    EXPECT_TRUE(z.sichern("Deu"));
    EXPECT_FALSE(z.changedat);
    ASSERT_TRUE(z.fachWaehlen("D'Angelo-AG"));
    EXPECT_EQ(marken(z.stand, 1), "00000000");
    z.klick(1, 4, 1);
    EXPECT_TRUE(z.sichern("D'Angelo-AG"));
    EXPECT_EQ(zeilen(2), (QStringList{st + "/zen7/D'Angelo-AG=000100000", st + "/zen7/Deu=350000000"}));

    // Loading each subject again shows its own marks.
    ASSERT_TRUE(z.fachWaehlen("Deu"));
    EXPECT_EQ(marken(z.stand, 1), "35000000");
    ASSERT_TRUE(z.fachWaehlen("D'Angelo-AG"));
    EXPECT_EQ(marken(z.stand, 1), "00010000");
    EXPECT_EQ(fragen(), 0); // every change was saved

    // No pupil or no subject shown: the save button writes nothing.
    Kompetenzen1Zustand leer;
    leer.KompetenzEintrag();
    leer.klick(1, 1, 1);
    EXPECT_TRUE(leer.sichern("Deu"));
    z.klick(1, 1, 1);
    EXPECT_TRUE(z.sichern(""));
    EXPECT_EQ(zeilen(2).size(), 2);
}

TEST_F(FachDatenTest, EveryAreaIsLoadedAndSavedBackUnchanged)
{
    // A row as an import leaves it, with marks in all four areas.
    const FachSchluessel k{2, globalsModule::stufe, "zen7", "Deu"};
    std::optional<FachZeilen::Komp> nichtGeladen;
    ASSERT_TRUE(FachZeilen::speichern(db(), k, {"12", "00345", "5004", "021"}, nichtGeladen).gespeichert());
    ASSERT_TRUE(z.schuelerWaehlen(2, "Deu"));
    EXPECT_EQ(marken(z.stand, 1), "12000000");
    EXPECT_EQ(marken(z.stand, 2), "00345000");
    EXPECT_EQ(marken(z.stand, 3), "50040000");
    EXPECT_EQ(marken(z.stand, 4), "02100000");
    // A mark in area 1 saved: the other areas are written back as they were.
    z.klick(1, 3, 5);
    EXPECT_TRUE(z.sichern("Deu"));
    std::array<QString, 4> komp;
    ASSERT_TRUE(FachZeilen::lesen(db(), k, komp).erledigt());
    EXPECT_EQ(komp, (std::array<QString, 4>{"125000000", "003450000", "500400000", "021000000"}));
}

TEST_F(FachDatenTest, SubjectKeptTrimmedAndStrayBlanksFound)
{
    ASSERT_TRUE(z.schuelerWaehlen(5, ""));
    z.klick(3, 2, 2);
    // Marks entered before any load go to the shown pupil and subject.
    EXPECT_TRUE(z.sichern(" Eng"));
    EXPECT_EQ(zeilen(5), QStringList{globalsModule::stufe + "/zen7/Eng=000000000"});
    ASSERT_TRUE(z.fachWaehlen(" Eng"));
    EXPECT_EQ(marken(z.stand, 3), "02000000");
}

TEST_F(FachDatenTest, UnsavedMarksAreAskedForAndSavedUnderTheirOwnKey)
{
    const QString st = globalsModule::stufe;
    ASSERT_TRUE(z.schuelerWaehlen(2, "Deu"));
    z.klick(1, 1, 4);
    // The shown pupil again (a row added to the selection, or none left): nothing asked, nothing replaced.
    ASSERT_TRUE(z.schuelerWaehlen(2, "Deu"));
    ASSERT_TRUE(z.schuelerWaehlen(0, "Deu"));
    EXPECT_EQ(fragen(), 0);
    EXPECT_EQ(marken(z.stand, 1), "40000000");
    // Another subject: "Sichern" stores the marks for Deu, not for Eng.
    dialogs.answer("Sichern");
    ASSERT_TRUE(z.fachWaehlen("Eng"));
    EXPECT_EQ(fragen(), 1);
    EXPECT_EQ(zeilen(2), QStringList{st + "/zen7/Deu=400000000"});
    EXPECT_EQ(marken(z.stand, 1), "00000000");

    // Another pupil: "Nein, weiter" drops the marks.
    z.klick(1, 1, 2);
    dialogs.answer("Nein, weiter");
    ASSERT_TRUE(z.schuelerWaehlen(5, "Eng"));
    EXPECT_EQ(fragen(), 2);
    EXPECT_EQ(zeilen(2).size(), 1);
    EXPECT_TRUE(zeilen(5).isEmpty());

    // Another grid: the question saves under the old grid kind.
    z.klick(1, 2, 1);
    dialogs.answer("Sichern");
    ASSERT_TRUE(z.rasterWaehlen("KompetenzenFueb.txt", "Eng"));
    EXPECT_EQ(z.raster.KompArt, "Fueb");
    EXPECT_EQ(zeilen(5), QStringList{st + "/zen7/Eng=010000000"});
    EXPECT_FALSE(z.changedat);
}

TEST_F(FachDatenTest, NothingIsWrittenWithoutAGridKind)
{
    QFile kurz(QDir(RasterDatei::leseOrdner()).filePath("Komp.txt"));
    ASSERT_TRUE(kurz.open(QIODevice::WriteOnly));
    kurz.write("Kurz\n1.0 Bereich\n1.1 - eins\n--\n");
    kurz.close();
    ASSERT_TRUE(z.rasterWaehlen("Komp.txt", ""));
    ASSERT_TRUE(z.raster.KompArt.isEmpty());
    ASSERT_TRUE(z.schuelerWaehlen(2, "Deu"));
    z.klick(1, 1, 3);
    EXPECT_FALSE(z.sichern("Deu"));
    EXPECT_TRUE(dialogs.asked("Es ist kein Kompetenzraster gewählt: es wurde nichts gesichert."));
    EXPECT_TRUE(zeilen(2).isEmpty());
    // Asked before another pupil: the failed save keeps the marks and the pupil.
    dialogs.answer("Sichern");
    EXPECT_FALSE(z.schuelerWaehlen(5, "Deu"));
    EXPECT_EQ(z.SchNumber, 2);
    EXPECT_EQ(marken(z.stand, 1), "30000000");
    EXPECT_TRUE(z.changedat);
    dialogs.answer("Nein, weiter");
    EXPECT_TRUE(z.schuelerWaehlen(5, "Deu"));
    EXPECT_TRUE(zeilen(2).isEmpty());
}

TEST_F(FachDatenTest, ADatabaseErrorKeepsTheMarksUnsaved)
{
    ASSERT_TRUE(db().exec("CREATE TRIGGER nein BEFORE INSERT ON KompetenzenFach WHEN NEW.SchNummer = 2 BEGIN "
                          "SELECT RAISE(ABORT, 'gesperrt'); END"));
    ASSERT_TRUE(z.schuelerWaehlen(2, ""));
    ASSERT_TRUE(z.fachWaehlen("Deu"));
    z.klick(1, 1, 3);
    EXPECT_FALSE(z.sichern("Deu"));
    EXPECT_TRUE(dialogs.asked("Datenbankfehler: gesperrt"));
    EXPECT_TRUE(z.changedat);
    // Asked before another subject: the save fails, the subject and the marks stay.
    dialogs.answer("Sichern");
    EXPECT_FALSE(z.fachWaehlen("Eng"));
    EXPECT_EQ(z.Fach, "Deu");
    EXPECT_EQ(marken(z.stand, 1), "30000000");
    ASSERT_TRUE(db().exec("DROP TRIGGER nein"));
    dialogs.answer("Sichern");
    EXPECT_TRUE(z.fachWaehlen("Eng"));
    EXPECT_EQ(zeilen(2), QStringList{globalsModule::stufe + "/zen7/Deu=300000000"});
}

// The marks of the pupil and subject chosen cannot be read while another
// program holds the file: they are said to be unreadable, take no click, and
// no save writes over the stored ones, also after the lock is gone.
TEST_F(FachDatenTest, MarksThatCannotBeReadAreNeitherShownNorSavedOver)
{
    const QString st = globalsModule::stufe;
    ASSERT_TRUE(db().exec("INSERT INTO KompetenzenFach (SchNummer, Stufe, KompArt, Fach, Komp1, Komp2, Komp3, Komp4) "
                          "VALUES (2, ?, 'zen7', 'Deu', '500000000', '', '', '')",
                          {st}));
    Database::setBusyTimeout(150);
    ASSERT_TRUE(wiederOeffnen());
    ASSERT_TRUE(z.schuelerWaehlen(2, "", "Lea Becker"));
    {
        const SperrendesProgramm sperre(db().path());
        ASSERT_TRUE(sperre.gesperrt());
        ASSERT_TRUE(z.fachWaehlen("Deu"));
    }
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, "Die Kompetenzeinschätzung im Fach Deu von Lea Becker konnte nicht gelesen werden.");
    EXPECT_TRUE(dialogs.log[0].explanation.contains("von einem anderen Programm benutzt"));
    EXPECT_TRUE(z.lesefehler);
    EXPECT_EQ(marken(z.stand, 1), "00000000");
    EXPECT_FALSE(z.klick(1, 1, 3));
    EXPECT_FALSE(z.changedat);

    dialogs.log.clear();
    EXPECT_FALSE(z.sichern("Deu"));
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(dialogs.log[0].explanation.startsWith("Es wurde nichts gespeichert."));
    EXPECT_FALSE(dialogs.asked("wurden geändert"));
    EXPECT_EQ(zeilen(2), QStringList{st + "/zen7/Deu=500000000"});

    // Chosen again and read: shown and marked as usual.
    ASSERT_TRUE(z.fachWaehlen("Eng"));
    ASSERT_TRUE(z.fachWaehlen("Deu"));
    EXPECT_FALSE(z.lesefehler);
    EXPECT_EQ(marken(z.stand, 1), "50000000");
}

// Another program (a second connection) saves the marks of the pupil and
// subject shown, after they were loaded; the same pupil's other subject asks nothing.
TEST_F(FachDatenTest, MarksChangedSinceLoadingAreOverwrittenOnlyWhenTheTeacherSaysSo)
{
    Database b;
    ASSERT_EQ(b.open(db().path(), ClassDatabase::key()), Database::OpenResult::Ok);
    const QString st = globalsModule::stufe;
    const auto schreibeB = [&](const char* fach, const char* komp1) {
        ASSERT_TRUE(b.exec("INSERT INTO KompetenzenFach (SchNummer, Stufe, KompArt, Fach, Komp1, Komp2, Komp3, "
                           "Komp4) VALUES (2, ?, 'zen7', ?, ?, '', '', '')",
                           {st, fach, komp1}));
    };
    ASSERT_TRUE(z.schuelerWaehlen(2, ""));
    ASSERT_TRUE(z.fachWaehlen("Deu"));
    schreibeB("Eng", "100000000");
    schreibeB("Deu", "500000000");
    z.klick(1, 1, 3);

    dialogs.answer("Abbrechen");
    EXPECT_FALSE(z.sichern("Deu"));
    EXPECT_TRUE(dialogs.asked("Die Kompetenzen im Fach Deu von Becker, Lea wurden geändert, seit sie hier geladen "
                              "wurden (in einem anderen Programm oder Fenster)."));
    EXPECT_TRUE(z.changedat);
    EXPECT_EQ(marken(z.stand, 1), "30000000");
    EXPECT_EQ(zeilen(2), (QStringList{st + "/zen7/Deu=500000000", st + "/zen7/Eng=100000000"}));

    // Asked again at the next save, also the one asked for before another subject.
    dialogs.answer("Sichern").answer("Überschreiben");
    EXPECT_TRUE(z.fachWaehlen("Eng"));
    EXPECT_EQ(zeilen(2), (QStringList{st + "/zen7/Deu=300000000", st + "/zen7/Eng=100000000"}));
    EXPECT_EQ(dialogs.texts().filter("Die Kompetenzen im Fach Deu").size(), 2);
    EXPECT_EQ(marken(z.stand, 1), "10000000");
}

TEST_F(FachDatenTest, AGridThatCannotBeReadChangesNothing)
{
    ASSERT_TRUE(z.schuelerWaehlen(2, "Deu"));
    z.klick(1, 1, 3);
    EXPECT_FALSE(z.rasterWaehlen("Fehlt.txt", "Deu")); // the folder chooser is cancelled
    EXPECT_TRUE(dialogs.asked("Ordner 'Kompetenzraster' nicht gefunden."));
    EXPECT_EQ(fragen(), 0);
    EXPECT_EQ(z.raster.KompArt, "zen7");
    EXPECT_EQ(marken(z.stand, 1), "30000000");
    EXPECT_TRUE(z.changedat);
}

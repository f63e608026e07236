// Inserting into many pupils' remarks on a keyed class database: course
// remark files, a text file and a library block.
#include "remarks/BemEinfuegen.h"
#include "remarks/BemerkungenDaten.h"
#include "support/Bemerkungstabelle.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Kodierungen.h"
#include "support/Namensfaelle.h"
#include "support/Unlesbar.h"

#include "shared/Systemgrund.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>

#include <QScopeGuard>

#include <cstdio>
#include <functional>

#include <unistd.h>

using Bemerkungstabelle::ohneRowid;
using BemText::Abschnitte;

namespace {
// Demo pupils in 071.
constexpr int kAlbers = 1;   // Jonas; a row with three sections
constexpr int kBecker = 2;   // Lea; a row with three empty sections
constexpr int kBrandt = 3;   // Tim; a row
constexpr int kDAngelo = 4;  // Marco; no row, a legacy remark file in the tests that set one
constexpr int kFischer = 6;  // Anna Lena; no row
constexpr int kKraemer = 11; // Jörg; a row
constexpr int kLange = 12;   // Mia; no row
constexpr int kOhne = 13;    // no pupil of that number

Abschnitte zeile(int n, const QString& stufe = QStringLiteral("071"))
{
    return BemDaten::lesen(n, stufe).zeile.value_or(Abschnitte{QStringLiteral("<keine Zeile>"), {}, {}});
}

int zeilen(int n)
{
    auto rs = globalsModule::SekIDB.query(QStringLiteral("SELECT rowid FROM ZBemerkung WHERE SchNummer = ?"), {n});
    return rs ? rs->size() : -1;
}

bool istNull(int n, const char* spalte)
{
    auto rs = globalsModule::SekIDB.query(
        QStringLiteral("SELECT rowid, * FROM ZBemerkung WHERE SchNummer = ? AND Stufe = '071'"), {n});
    return rs && !rs->isEmpty() && rs->first().isNull(QLatin1String(spalte));
}

// Writes bytes under a file name given as bytes (a name in another encoding).
void schreibeRoh(const QString& ordner, const QByteArray& name, const QByteArray& inhalt)
{
    const QByteArray pfad = QFile::encodeName(ordner) + '/' + name;
    std::FILE* f = std::fopen(pfad.constData(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(inhalt.constData(), 1, inhalt.size(), f), size_t(inhalt.size()));
    std::fclose(f);
}
} // namespace

class EinfuegenTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        ASSERT_EQ(globalsModule::stufe, QStringLiteral("071"));
        albers = zeile(kAlbers);
        ASSERT_FALSE(albers.s1.isEmpty());
        ASSERT_FALSE(albers.s2.isEmpty());
        albers072 = zeile(kAlbers, QStringLiteral("072"));
    }
    // D'Angelo gets a legacy remark file and no row.
    void altdatei()
    {
        const QString ordner = tempPath(QStringLiteral("Bem 7a-1"));
        QDir().mkpath(ordner);
        globalsModule::BemOrdner = ordner;
        ASSERT_TRUE(TextCodec::writeFile(QDir(ordner).filePath(QStringLiteral("D'AngeloMarco.txt")),
                                         QStringLiteral("Bemerkungen (z.B. Neigungskurse):\nSchach-AG\n\n"
                                                        "Bemerkungen zu den Noten:\nNoten-Text\n\n"
                                                        "Bericht zur individuellen Lernentwicklung:\nBericht\n"))
                        .erledigt());
    }
    Abschnitte albers, albers072;
};

TEST_F(EinfuegenTest, CourseFilesAppendToSectionOne)
{
    altdatei();
    const QString ordner = tempPath(QStringLiteral("Neigungskurse"));
    QDir().mkpath(ordner);
    schreibeRoh(ordner, "Neig AlbersJonas.txt", "Schach-AG\r\nTurnier\r\n");
    schreibeRoh(ordner, "Neig BeckerLea.txt", "  Theater\n");
    schreibeRoh(ordner, "Neig BrandtTim.txt", " \r\n\t\n");
    schreibeRoh(ordner, "Neig LangeMia.txt", "Chor");
    schreibeRoh(ordner, "Neig D'AngeloMarco.txt", "Robotik");
    schreibeRoh(ordner, "NeigFischerAnnaLena.txt", "ohne Blank: nicht gefunden");
    // A name and a text in Windows Latin 1.
    schreibeRoh(ordner, "Neig Kr\xe4merJ\xf6rg.txt", "Sch\xfclerfirma");
    // A name that is no UTF-8 is beyond the temporary folder's own clean-up.
    const QByteArray roh = QFile::encodeName(ordner) + "/Neig Kr\xe4merJ\xf6rg.txt";
    const auto weg = qScopeGuard([&] { ::unlink(roh.constData()); });
    schreibeRoh(ordner, "Foerd AlbersJonas.txt", "falsche Art");
    const Abschnitte brandt = zeile(kBrandt), kraemer = zeile(kKraemer);

    const QList<int> liste{kAlbers, kBecker, kBrandt, kDAngelo, kFischer, kKraemer, kLange, kOhne};
    auto lauf = BemEinfuegen::kursDateien(ordner, BemEinfuegen::Kurs::Neigung, liste, QStringLiteral("071"));
    EXPECT_EQ(lauf.geschrieben, 5);
    EXPECT_TRUE(lauf.ergebnis.erledigt());
    EXPECT_TRUE(dialogs.log.isEmpty());

    struct Fall {
        int n;
        Abschnitte erwartet;
    } faelle[] = {
        {kAlbers, {albers.s1 + QStringLiteral("\nSchach-AG\nTurnier"), albers.s2, albers.s3}},
        {kBecker, {QStringLiteral("Theater"), QString(), QString()}},
        {kBrandt, brandt},
        {kLange, {QStringLiteral("Chor"), QString(), QString()}},
        {kDAngelo, {QStringLiteral("Schach-AG\nRobotik"), QStringLiteral("Noten-Text"), QStringLiteral("Bericht")}},
        {kKraemer, {kraemer.s1 + QStringLiteral("\nSchülerfirma"), kraemer.s2, kraemer.s3}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.n);
        EXPECT_EQ(zeile(f.n), f.erwartet);
    }
    EXPECT_FALSE(istNull(kLange, "BemNoten")); // a new row holds "" in the other sections
    EXPECT_EQ(zeilen(kFischer), 0);
    EXPECT_EQ(zeilen(kOhne), 0);
    EXPECT_EQ(zeile(kAlbers, QStringLiteral("072")), albers072);

    // A second press finds the texts there; another kind takes its own files.
    lauf = BemEinfuegen::kursDateien(ordner, BemEinfuegen::Kurs::Neigung, {kLange}, QStringLiteral("071"));
    EXPECT_EQ(zeile(kLange).s1, QStringLiteral("Chor"));
    EXPECT_EQ(lauf.meldung(), QStringLiteral("Bei keinem Schüler wurde etwas eingefügt. Bei einem Schüler stand der "
                                             "Text schon und wurde nicht noch einmal eingefügt."));
    lauf = BemEinfuegen::kursDateien(ordner, BemEinfuegen::Kurs::Foerder, {kAlbers, kLange}, QStringLiteral("071"));
    EXPECT_EQ(lauf.geschrieben, 1);
    EXPECT_TRUE(zeile(kAlbers).s1.endsWith(QStringLiteral("Turnier\nfalsche Art")));
}

// A course folder that cannot be listed is no folder without files: named
// with why, nothing is inserted.
TEST_F(EinfuegenTest, ACourseFolderThatCannotBeListedIsNamed)
{
    const QString ordner = tempPath(QStringLiteral("Neigungskurse"));
    QDir().mkpath(ordner);
    schreibeRoh(ordner, "Neig LangeMia.txt", "Chor");
    const Abschnitte lange = zeile(kLange);
    for (int fehler : kListenfehler) {
        const UnlesbarerOrdner u("Neigungskurse", fehler);
        const auto lauf =
            BemEinfuegen::kursDateien(ordner, BemEinfuegen::Kurs::Neigung, {kLange}, QStringLiteral("071"));
        EXPECT_EQ(lauf.meldung(), "Der Ordner \"" + ordner + "\" kann nicht gelesen werden: " +
                                      Systemgrund::text(fehler) + "\n\nEs wurde bei keinem Schüler etwas eingefügt.");
        EXPECT_EQ(zeile(kLange), lange);
    }
}

TEST_F(EinfuegenTest, CourseFilesByTheStoredNameAndAPathIsSkippedAndNamed)
{
    ASSERT_TRUE(namensSchuelerEinfuegen());
    altdatei(); // a remark folder: the runs look for legacy files of pupils without a row
    const QString ordner = tempPath(QStringLiteral("Kurse"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    QList<int> nummern;
    for (const NamensFall& f : namensFaelle()) {
        nummern << f.nummer;
        if (f.abgelehnt())
            koeder(ordner + "/Neig " + globalsModule::NameFuerSchDat(f.name, f.vorname)); // "Neig /geheim/xEva.txt"
        else
            ASSERT_TRUE(TextCodec::writeFile(QDir(ordner).filePath("Neig " + f.datei), "Kurs " + f.vorname).erledigt());
    }
    const BemEinfuegen::Lauf lauf = BemEinfuegen::kursDateien(ordner, BemEinfuegen::Kurs::Neigung, nummern, "071");
    EXPECT_EQ(lauf.geschrieben, 4);
    for (const NamensFall& f : namensFaelle())
        EXPECT_EQ(zeile(f.nummer).s1.endsWith("Kurs " + f.vorname), !f.abgelehnt()) << f.name.toStdString();
    EXPECT_EQ(zeilen(41), 0);
    EXPECT_EQ(lauf.abgelehnt, QStringList{"../../../geheim/x, Eva"});
    EXPECT_EQ(lauf.meldung(), QStringLiteral("Bei 4 Schülern wurde eingefügt.\n\n") +
                                  globalsModule::DateinamenAbgelehnt(lauf.abgelehnt));

    // A run that reads no pupil file gives the pupil the text; it does not stop for his legacy file.
    const BemEinfuegen::Lauf text = BemEinfuegen::textDatei("Text", 2, {41}, "071");
    EXPECT_EQ(text.geschrieben, 1);
    EXPECT_EQ(zeile(41).s1, "");
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(EinfuegenTest, CourseFilesFromWindowsAndMacAndWithoutNul)
{
    const QString ordner = tempPath(QStringLiteral("Projektkurse"));
    QDir().mkpath(ordner);
    auto einfuegen = [&](const QByteArray& bytes) {
        EXPECT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM ZBemerkung WHERE SchNummer = ?"), {kLange}));
        schreibeRoh(ordner, "Prowo LangeMia.txt", bytes);
        EXPECT_EQ(
            BemEinfuegen::kursDateien(ordner, BemEinfuegen::Kurs::Projekt, {kLange}, QStringLiteral("071")).geschrieben,
            1);
        return zeile(kLange).s1;
    };
    for (const Fassung& f : fassungen({kSatz, QStringLiteral("Übung")})) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(einfuegen(f.bytes), kSatz + QStringLiteral("\nÜbung"));
    }
    // A NUL is not stored: SQL's length() and the text fields would end there.
    EXPECT_EQ(einfuegen(QByteArray("Sch\0\xC3\xBCler\0", 10)), QStringLiteral("Schüler"));
    auto rs = globalsModule::SekIDB.query(
        QStringLiteral("SELECT rowid, length(BemNeig) AS n FROM ZBemerkung WHERE SchNummer = ?"), {kLange});
    ASSERT_TRUE(rs && !rs->isEmpty());
    EXPECT_EQ(rs->first().integer(QStringLiteral("n")), 7);
}

TEST_F(EinfuegenTest, TextFileIntoTheChosenSection)
{
    altdatei();
    const QString inhalt = QStringLiteral("XYZ hat am Projekt teilgenommen.\nxyz war Sprecher.");
    const auto lauf =
        BemEinfuegen::textDatei(inhalt, 1, {kAlbers, kBecker, kLange, kDAngelo, kOhne}, QStringLiteral("071"));
    EXPECT_EQ(lauf.geschrieben, 4);
    EXPECT_EQ(zeile(kAlbers), (Abschnitte{albers.s1,
                                          albers.s2 + QStringLiteral("\nJonas hat am Projekt teilgenommen.\n"
                                                                     "Jonas war Sprecher."),
                                          albers.s3}));
    EXPECT_EQ(zeile(kBecker).s2, QStringLiteral("Lea hat am Projekt teilgenommen.\nLea war Sprecher."));
    EXPECT_EQ(
        zeile(kLange),
        (Abschnitte{QString(), QStringLiteral("Mia hat am Projekt teilgenommen.\nMia war Sprecher."), QString()}));
    EXPECT_EQ(zeile(kDAngelo), (Abschnitte{QStringLiteral("Schach-AG"),
                                           QStringLiteral("Noten-Text\nMarco hat am Projekt teilgenommen.\n"
                                                          "Marco war Sprecher."),
                                           QStringLiteral("Bericht")}));
    EXPECT_EQ(zeilen(kOhne), 0);
    EXPECT_EQ(zeile(kAlbers, QStringLiteral("072")), albers072);
    EXPECT_TRUE(dialogs.log.isEmpty());

    // A blank file inserts nothing: a line end per press would pile up.
    EXPECT_EQ(BemEinfuegen::textDatei(QStringLiteral(" \n"), 2, {kBecker}, QStringLiteral("071")).geschrieben, 0);
    EXPECT_EQ(zeile(kBecker).s3, QString());
}

TEST_F(EinfuegenTest, TextFileEncodings)
{
    struct Fall {
        const char* codierung;
        QByteArray bytes;
        const char* text; // nullptr: refused
    } faelle[] = {
        {"UTF-8",
         QByteArray("Gr\xc3\xbc\xc3\x9f"
                    "e an XYZ\r\n"),
         "Grüße an XYZ\n"},
        {"UTF-8",
         QByteArray("\xef\xbb\xbf"
                    "ohne Marke"),
         "ohne Marke"},
        {"UTF-8",
         QByteArray("Gr\xfc\xdf"
                    "e"),
         nullptr},
        {"WindowsLatin1",
         QByteArray("Gr\xfc\xdf"
                    "e \x84gut\x93\r"),
         "Grüße „gut“\n"},
        {"MacRoman", QByteArray("\x8a\x9a\x9f\xa7 \x80\x85\x86"), "äöüß ÄÖÜ"},
        // A byte-order mark says UTF-8 whatever was chosen; NUL bytes go.
        {"WindowsLatin1",
         QByteArray("\xef\xbb\xbfGr\xc3\xbc\xc3\x9f"
                    "e"),
         "Grüße"},
        {"UTF-8", QByteArray("a\0b", 3), "ab"},
        // Taken as a paste would be: a tab a blank, no control or direction characters.
        {"UTF-8",
         QByteArray("a\tb\x0c\x0b c\x1b[1m d \xe2\x80\xae"
                    "e\xe2\x81\xa7"
                    "f\r\n"),
         "a b c[1m d ef\n"},
        {"WindowsLatin1", QByteArray("\x7fX\tY"), "X Y"},
    };
    const QString pfad = tempPath(QStringLiteral("text.txt"));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.codierung + (" " + f.bytes.toHex()).toStdString());
        QFile::remove(pfad);
        schreibeRoh(tmp.path(), "text.txt", f.bytes);
        dialogs.log.clear();
        QString text;
        const Ergebnis r = BemEinfuegen::leseTextDatei(pfad, QLatin1String(f.codierung), text);
        if (f.text) {
            ASSERT_TRUE(r.erledigt());
            EXPECT_EQ(text, QString::fromUtf8(f.text));
        } else {
            EXPECT_TRUE(r.fehlgeschlagen());
            EXPECT_TRUE(r.grund().contains(QStringLiteral("\"text.txt\" ist nicht in UTF-8 gespeichert")));
        }
    }
    QString text;
    EXPECT_EQ(BemEinfuegen::leseTextDatei(tempPath(QStringLiteral("fehlt.txt")), QStringLiteral("UTF-8"), text).grund(),
              QStringLiteral("Die Datei \"fehlt.txt\" wurde nicht gefunden."));
}

TEST(EinfuegenKursText, ControlCharactersAsPasted)
{
    EXPECT_EQ(BemEinfuegen::kursText(QByteArray("Schach\t-AG\x0c\xe2\x80\xae\r\nTurnier\x1b")),
              QStringLiteral("Schach -AG\nTurnier"));
    EXPECT_EQ(BemEinfuegen::kursText(QByteArray("\x0c\x0b\xe2\x80\xae")), std::nullopt);
}

TEST_F(EinfuegenTest, LibraryBlockOncePerPupil)
{
    altdatei();
    const QString block = QStringLiteral("XYZ arbeitet gern mit xxx im Team.");
    const QList<int> gewaehlt{kAlbers, kBecker, kLange, kDAngelo, kOhne};
    auto lauf = BemEinfuegen::bibliotheksBlock(block, 0, gewaehlt, QStringLiteral("071"));
    EXPECT_EQ(lauf.geschrieben, 4);
    EXPECT_TRUE(lauf.ergebnis.erledigt());
    EXPECT_EQ(zeile(kAlbers), (Abschnitte{albers.s1 + QStringLiteral("\nJonas arbeitet gern mit Jonas im Team."),
                                          albers.s2, albers.s3}));
    EXPECT_EQ(zeile(kBecker).s1, QStringLiteral("Lea arbeitet gern mit Lea im Team."));
    EXPECT_EQ(zeile(kLange).s1, QStringLiteral("Mia arbeitet gern mit Mia im Team."));
    EXPECT_TRUE(istNull(kLange, "BemNoten"));
    EXPECT_TRUE(istNull(kLange, "BemEntw"));
    EXPECT_EQ(zeile(kDAngelo), (Abschnitte{QStringLiteral("Schach-AG\nMarco arbeitet gern mit Marco im Team."),
                                           QStringLiteral("Noten-Text"), QStringLiteral("Bericht")}));
    EXPECT_EQ(zeilen(kOhne), 0);

    // A rerun finds each pupil's own text and adds nothing.
    const Abschnitte vorher = zeile(kAlbers);
    lauf = BemEinfuegen::bibliotheksBlock(block, 0, gewaehlt, QStringLiteral("071"));
    EXPECT_EQ(lauf.geschrieben, 0);
    EXPECT_EQ(zeile(kAlbers), vorher);

    // The block as stored, in another case, counts as well; section 2 only.
    const QString apostroph = QStringLiteral("Marcos 'Projekt' lief gut.");
    BemEinfuegen::bibliotheksBlock(apostroph, 1, {kBecker}, QStringLiteral("071"));
    EXPECT_EQ(zeile(kBecker), (Abschnitte{QStringLiteral("Lea arbeitet gern mit Lea im Team."), apostroph, QString()}));
    BemEinfuegen::bibliotheksBlock(apostroph.toUpper(), 1, {kBecker}, QStringLiteral("071"));
    EXPECT_EQ(zeile(kBecker).s2, apostroph);
    EXPECT_EQ(zeile(kAlbers, QStringLiteral("072")), albers072);
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(EinfuegenTest, AFailedWriteRollsBackTheWholeBlockOrTextRun)
{
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        QStringLiteral("CREATE TRIGGER sperre BEFORE UPDATE ON ZBemerkung WHEN NEW.SchNummer = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
    const Abschnitte becker = zeile(kBecker);
    auto lauf =
        BemEinfuegen::bibliotheksBlock(QStringLiteral("Neu."), 0, {kAlbers, kBecker, kLange}, QStringLiteral("071"));
    EXPECT_TRUE(lauf.ergebnis.fehlgeschlagen());
    EXPECT_EQ(lauf.geschrieben, 0);
    EXPECT_TRUE(lauf.meldung().startsWith(QStringLiteral("Datenbankfehler: ")));
    EXPECT_TRUE(lauf.meldung().contains(QStringLiteral("gesperrt")));
    EXPECT_EQ(zeile(kAlbers), albers);
    EXPECT_EQ(zeile(kBecker), becker);
    EXPECT_EQ(zeilen(kLange), 0);

    // The text file's run is one transaction as well.
    lauf = BemEinfuegen::textDatei(QStringLiteral("Neu."), 0, {kAlbers, kBecker, kLange}, QStringLiteral("071"));
    EXPECT_TRUE(lauf.ergebnis.fehlgeschlagen());
    EXPECT_EQ(lauf.geschrieben, 0);
    EXPECT_TRUE(lauf.meldung().endsWith(QStringLiteral("Es wurde bei keinem Schüler etwas eingefügt.")));
    EXPECT_EQ(zeile(kAlbers), albers);
    EXPECT_EQ(zeile(kBecker), becker);
    EXPECT_EQ(zeilen(kLange), 0);
    EXPECT_TRUE(dialogs.log.isEmpty()); // the caller shows the message
}

// A run stopped half way (here by a failing write at the fourth pupil) and
// one whose first pupils hold the text already (left by a run that wrote
// pupil by pupil) are run again: every pupil ends with the text once.
TEST_F(EinfuegenTest, ARunStoppedHalfWayAndRunAgainGivesEachPupilTheTextOnce)
{
    const QString ordner = tempPath(QStringLiteral("Neigungskurse"));
    QDir().mkpath(ordner);
    const QList<int> alle{kAlbers, kBecker, kBrandt, kKraemer, kLange, kDAngelo}; // the last two without a row
    for (int n : alle) {
        auto rs =
            globalsModule::SekIDB.query(QStringLiteral("SELECT Name, Vorname FROM Schueler WHERE SchNummer = ?"), {n});
        ASSERT_TRUE(rs && !rs->isEmpty());
        const QString datei = globalsModule::NameFuerSchDat(rs->first().text(QStringLiteral("Name")),
                                                            rs->first().text(QStringLiteral("Vorname")));
        ASSERT_TRUE(TextCodec::writeFile(QDir(ordner).filePath(QStringLiteral("Neig ") + datei),
                                         QStringLiteral("Schach-AG\nTurnier\n"))
                        .erledigt());
    }
    struct Art {
        const char* name;
        std::function<BemEinfuegen::Lauf(const QList<int>&)> lauf;
        int feld;
        QString text; // what a pupil's section gets, below its last line
    };
    const Art arten[] = {
        {"textDatei",
         [](const QList<int>& l) {
             return BemEinfuegen::textDatei(QStringLiteral("XYZ war Klassensprecher.\n"), 1, l, "071");
         },
         1, QStringLiteral("%1 war Klassensprecher.")},
        {"kursDateien",
         [&](const QList<int>& l) {
             return BemEinfuegen::kursDateien(ordner, BemEinfuegen::Kurs::Neigung, l, QStringLiteral("071"));
         },
         0, QStringLiteral("Schach-AG\nTurnier")},
    };
    for (const Art& art : arten) {
        SCOPED_TRACE(art.name);
        ASSERT_TRUE(useClassDb(tmp.path()));
        QList<Abschnitte> vorher;
        for (int n : alle)
            vorher << BemDaten::lesen(n, QStringLiteral("071")).zeile.value_or(Abschnitte{});
        ASSERT_TRUE(globalsModule::SekIDB.exec(
            QStringLiteral("CREATE TRIGGER halt BEFORE UPDATE ON ZBemerkung WHEN NEW.SchNummer = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'abgebrochen'); END")
                .arg(kKraemer)));
        BemEinfuegen::Lauf lauf = art.lauf(alle);
        EXPECT_TRUE(lauf.ergebnis.fehlgeschlagen());
        for (int i = 0; i < alle.size(); ++i)
            EXPECT_EQ(BemDaten::lesen(alle[i], QStringLiteral("071")).zeile.value_or(Abschnitte{}), vorher[i])
                << alle[i];
        ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DROP TRIGGER halt")));

        // The first two pupils hold the text already; then the whole run.
        lauf = art.lauf({kAlbers, kBecker});
        ASSERT_EQ(lauf.geschrieben, 2);
        lauf = art.lauf(alle);
        EXPECT_TRUE(lauf.ergebnis.erledigt());
        EXPECT_EQ(lauf.geschrieben, 4);
        EXPECT_EQ(lauf.schonDa, 2);
        EXPECT_EQ(lauf.meldung(), QStringLiteral("Bei 4 Schülern wurde eingefügt. Bei 2 Schülern stand der Text "
                                                 "schon und wurde nicht noch einmal eingefügt."));
        for (int i = 0; i < alle.size(); ++i) {
            const QString alt = art.feld == 0 ? vorher[i].s1 : vorher[i].s2;
            QString text = art.text;
            text.replace(QStringLiteral("%1"), BemEinfuegen::vorname(alle[i]));
            const Abschnitte z = zeile(alle[i]);
            EXPECT_EQ(art.feld == 0 ? z.s1 : z.s2, alt.isEmpty() ? text : alt + QLatin1Char('\n') + text) << alle[i];
        }
        // Once more: nobody gets it again.
        lauf = art.lauf(alle);
        EXPECT_EQ(lauf.geschrieben, 0);
        EXPECT_EQ(lauf.schonDa, 6);
    }
}

// A text counts as there when it stands on lines of its own, not inside a sentence.
TEST_F(EinfuegenTest, ATextIsThereOnlyAsWholeLines)
{
    struct Fall {
        const char* vorher;
        const char* nachher;
    } faelle[] = {
        {"Er arbeitet gut.", "Er arbeitet gut.\ngut."},
        {"gut.", "gut."},
        {"Vorher\n\n  gut.  \nNachher", "Vorher\n\n  gut.  \nNachher"},
        {"Vorher\ngut. Und mehr", "Vorher\ngut. Und mehr\ngut."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.vorher);
        ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("UPDATE ZBemerkung SET BemNoten = ? WHERE SchNummer = ? "
                                                              "AND Stufe = '071'"),
                                               {QString::fromUtf8(f.vorher), kBecker}));
        BemEinfuegen::textDatei(QStringLiteral("gut."), 1, {kBecker}, QStringLiteral("071"));
        EXPECT_EQ(zeile(kBecker).s2, QString::fromUtf8(f.nachher));
    }
}

// Course files, a text file and a library block one after the other: each
// stands on the line below the last, with no empty line before it or between
// them, whatever line ends the files and the section bring along.
TEST_F(EinfuegenTest, InsertionsFollowEachOtherWithoutEmptyLines)
{
    const QString ordner = tempPath(QStringLiteral("Kurse"));
    QDir().mkpath(ordner);
    schreibeRoh(ordner, "Neig BeckerLea.txt", "\r\n Theater-AG\r\n\r\n");
    schreibeRoh(ordner, "Foerd BeckerLea.txt", "Lesen\nund Schreiben\n");
    const auto alleVier = [&] {
        using BemEinfuegen::Kurs;
        for (Kurs k : {Kurs::Neigung, Kurs::Foerder})
            ASSERT_EQ(BemEinfuegen::kursDateien(ordner, k, {kBecker}, QStringLiteral("071")).geschrieben, 1);
        ASSERT_EQ(BemEinfuegen::textDatei(QStringLiteral("\nXYZ liest gern.\n\n"), 0, {kBecker}, "071").geschrieben, 1);
        ASSERT_EQ(
            BemEinfuegen::bibliotheksBlock(QStringLiteral("XXX singt im Chor.\n"), 0, {kBecker}, "071").geschrieben, 1);
    };
    const QString eingefuegt = QStringLiteral("Theater-AG\nLesen\nund Schreiben\nLea liest gern.\nLea singt im Chor.");
    const struct {
        const char* vorher;
        QString nachher;
    } faelle[] = {
        {"", eingefuegt},
        {" \n", eingefuegt},
        {"Alt", QStringLiteral("Alt\n") + eingefuegt},
        // Empty lines an earlier insertion left at the end go; those inside stay.
        {"  Alt\n\nmehr\n\n", QStringLiteral("  Alt\n\nmehr\n") + eingefuegt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.vorher);
        ASSERT_TRUE(globalsModule::SekIDB.exec(
            QStringLiteral("UPDATE ZBemerkung SET BemNeig = ? WHERE SchNummer = ? AND Stufe = '071'"),
            {QString::fromUtf8(f.vorher), kBecker}));
        alleVier();
        EXPECT_EQ(zeile(kBecker).s1, f.nachher);
    }
}

// A run is one step: taken back, every row it wrote is as before, byte for
// byte (a row it made is gone, NULL stays NULL, a pupil of a legacy file
// has no row again); brought again, as the run left it.
TEST_F(EinfuegenTest, ARunIsTakenBackAndBroughtAgainRowByRow)
{
    altdatei();
    const QStringList vorher = Bemerkungstabelle::zeilen();
    const QString stufe = QStringLiteral("071");
    const QList<int> schueler{kAlbers, kBecker, kLange, kDAngelo, kBrandt};
    const QString kurse = tempPath(QStringLiteral("Foerderkurse"));
    QDir().mkpath(kurse);
    for (const char* name : {"Foerd AlbersJonas.txt", "Foerd BeckerLea.txt", "Foerd LangeMia.txt",
                             "Foerd D'AngeloMarco.txt", "Foerd BrandtTim.txt"})
        ASSERT_TRUE(TextCodec::writeFile(QDir(kurse).filePath(QLatin1String(name)), QStringLiteral("Förderkurs Lesen"))
                        .erledigt());
    const struct {
        const char* art;
        std::function<BemEinfuegen::Lauf()> lauf;
    } laeufe[] = {
        {"Baustein", [&] { return BemEinfuegen::bibliotheksBlock(QStringLiteral("XYZ singt."), 1, schueler, stufe); }},
        {"Textdatei", [&] { return BemEinfuegen::textDatei(QStringLiteral("XYZ malt."), 2, schueler, stufe); }},
        {"Kurse", [&] { return BemEinfuegen::kursDateien(kurse, BemEinfuegen::Kurs::Foerder, schueler, stufe); }},
    };
    for (const auto& l : laeufe) {
        SCOPED_TRACE(l.art);
        auto lauf = l.lauf();
        ASSERT_EQ(lauf.geschrieben, 5);
        const QStringList eingefuegt = Bemerkungstabelle::zeilen();
        ASSERT_NE(eingefuegt, vorher);

        auto u = BemEinfuegen::umstellen(lauf, true);
        EXPECT_EQ(u.umgestellt, 5);
        EXPECT_EQ(Bemerkungstabelle::zeilen(), vorher);
        EXPECT_EQ(u.meldung(), QStringLiteral("Die Einfügung wurde bei 5 Schülern zurückgenommen."));

        u = BemEinfuegen::umstellen(lauf, false);
        EXPECT_EQ(u.umgestellt, 5);
        EXPECT_EQ(ohneRowid(Bemerkungstabelle::zeilen()), ohneRowid(eingefuegt));
        EXPECT_EQ(u.meldung(), QStringLiteral("Die Einfügung wurde bei 5 Schülern wieder eingefügt."));

        // The rows made again are the ones taken back the next time.
        BemEinfuegen::umstellen(lauf, true);
        EXPECT_EQ(Bemerkungstabelle::zeilen(), vorher);
    }
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// A row changed since the run (by a save, another window or program) is
// left as it is, both ways, and its pupil named; the others go on.
TEST_F(EinfuegenTest, ARowChangedSinceIsLeftAndNamed)
{
    const QString stufe = QStringLiteral("071");
    auto lauf = BemEinfuegen::bibliotheksBlock(QStringLiteral("XYZ singt."), 0, {kAlbers, kBrandt, kLange}, stufe);
    ASSERT_EQ(lauf.geschrieben, 3);
    // Brandt's row and the row the run made for Lange change meanwhile.
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        QStringLiteral("UPDATE ZBemerkung SET BemNoten = 'Eigenes' WHERE Stufe = '071' AND SchNummer = 12")));
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        QStringLiteral("UPDATE ZBemerkung SET BemNeig = 'Eigenes' WHERE Stufe = '071' AND SchNummer = 3")));
    const Abschnitte brandt = zeile(kBrandt);
    const Abschnitte lange = zeile(kLange);

    auto u = BemEinfuegen::umstellen(lauf, true);
    EXPECT_EQ(u.umgestellt, 1);
    EXPECT_EQ(u.gelassen, (QStringList{QStringLiteral("Brandt, Tim"), QStringLiteral("Lange, Mia")}));
    EXPECT_EQ(u.meldung(), QStringLiteral("Die Einfügung wurde bei einem Schüler zurückgenommen.\n\nÜbergangen, da "
                                          "ihre Bemerkungen seitdem geändert wurden (sie bleiben, wie sie jetzt "
                                          "sind):\nBrandt, Tim\nLange, Mia"));
    EXPECT_EQ(zeile(kAlbers), albers);
    EXPECT_EQ(zeile(kBrandt), brandt);
    EXPECT_EQ(zeile(kLange), lange);

    // Brought again: Albers alone, the others still as they are now.
    u = BemEinfuegen::umstellen(lauf, false);
    EXPECT_EQ(u.umgestellt, 1);
    EXPECT_EQ(u.gelassen.size(), 2);
    EXPECT_EQ(zeile(kAlbers).s1, albers.s1 + QStringLiteral("\nJonas singt."));
    EXPECT_EQ(zeile(kBrandt), brandt);
    EXPECT_EQ(zeile(kLange), lange);
}

// A database error while taking back changes nothing; the run can be taken
// back once it is gone.
TEST_F(EinfuegenTest, ATakeBackThatFailsChangesNothing)
{
    auto lauf = BemEinfuegen::bibliotheksBlock(QStringLiteral("Neu."), 0, {kAlbers, kBecker}, QStringLiteral("071"));
    ASSERT_EQ(lauf.geschrieben, 2);
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        QStringLiteral("CREATE TRIGGER sperre BEFORE UPDATE ON ZBemerkung WHEN NEW.SchNummer = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
    const QStringList eingefuegt = Bemerkungstabelle::zeilen();
    auto u = BemEinfuegen::umstellen(lauf, true);
    EXPECT_TRUE(u.ergebnis.fehlgeschlagen());
    EXPECT_EQ(u.umgestellt, 0);
    EXPECT_TRUE(u.meldung().startsWith(QStringLiteral("Datenbankfehler: ")));
    EXPECT_TRUE(u.meldung().endsWith(QStringLiteral("Die Einfügung wurde bei keinem Schüler zurückgenommen.")));
    EXPECT_EQ(Bemerkungstabelle::zeilen(), eingefuegt);
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DROP TRIGGER sperre")));
    EXPECT_EQ(BemEinfuegen::umstellen(lauf, true).umgestellt, 2);
    EXPECT_EQ(zeile(kAlbers), albers);
}

// The import of the course teachers' notes files on folder trees in a
// temporary folder, checked byte for byte.
#include "notes/AnmImport.h"
#include "notes/Blowfish.h"
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/Fixtures.h"
#include "support/Kodierungen.h"
#include "support/Namensfaelle.h"
#include "support/Stoerungen.h"
#include "support/Unlesbar.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/Systemgrund.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"
#include "support/Testdateien.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <unistd.h>

namespace {
using Testdateien::lies;

using Testdateien::schreib;

QByteArray verschluesselt(QByteArray klar)
{
    Blowfish bf;
    bf.Key(kAnmerkungsSchluessel);
    bf.Encrypt(klar);
    return klar;
}
} // namespace

class AnmImportTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        const QString db = makeClassDb(tmp.path());
        ASSERT_TRUE(openClassDb(db));
        globalsModule::OrdnKlasse = tmp.path();
        DateiverwaltungUa::DBPfad = db;
        anm = tempPath(QStringLiteral("Anm 7a-1"));
        QDir().mkpath(anm);
        DateiverwaltungUa::AnmOrdner = anm;
        wurzel = tempPath(QStringLiteral("Kursordner"));
        QDir().mkpath(wurzel);
    }
    void TearDown() override
    {
        globalsModule::SekIDB.close();
        KalvTest::TearDown();
    }
    QString deu(const QString& datei) const
    {
        return QDir(wurzel).filePath(QStringLiteral("Anm-071 Deu (KES)/") + datei);
    }
    QByteArray klassenDatei(const QString& name) const { return lies(QDir(anm).filePath(name)); }

    QString anm, wurzel;
};

TEST_F(AnmImportTest, AppendsUnderTheHeadingAndStartsNewFilesWithIt)
{
    schreib(QDir(anm).filePath("AlbersJonas.txt"), "a\r\nb\n");
    schreib(deu("AnmDeu AlbersJonas.txt"), "c");
    schreib(deu("AnmDeu BeckerLea.txt"), "Zeile 1\r\nZeile 2\rZeile 3\r\n");
    schreib(deu("AnmDeu BrandtTim.bin"), verschluesselt("  Zeile 1\r\nZeile 2\rZeile 3\n\n"));
    // Plain before enciphered: the .bin is not read.
    schreib(deu("AnmDeu DemirElif.txt"), "klar");
    schreib(deu("AnmDeu DemirElif.bin"), verschluesselt("geheim"));
    // Nothing to append.
    schreib(deu("AnmDeu KayaEmre.txt"), "");
    schreib(deu("AnmDeu LangeMia.bin"), verschluesselt(" \r\n\t"));

    const AnmImport::Bilanz e = AnmImport().importiere(wurzel);
    EXPECT_EQ(e.eintraege, 4);
    EXPECT_EQ(e.schueler, 4);
    EXPECT_TRUE(e.uebersprungen.isEmpty());
    EXPECT_EQ(klassenDatei("AlbersJonas.txt"), QByteArray("a\nb\n\n* Deutsch (KES) :\nc"));
    // Line ends are stored as LF, as the window writes them; enciphered notes are trimmed too.
    EXPECT_EQ(klassenDatei("BeckerLea.txt"), QByteArray("* Deutsch (KES) :\nZeile 1\nZeile 2\nZeile 3\n"));
    EXPECT_EQ(klassenDatei("BrandtTim.txt"), QByteArray("* Deutsch (KES) :\nZeile 1\nZeile 2\nZeile 3"));
    EXPECT_EQ(klassenDatei("DemirElif.txt"), QByteArray("* Deutsch (KES) :\nklar"));
    EXPECT_FALSE(QFile::exists(QDir(anm).filePath("KayaEmre.txt")));
    EXPECT_FALSE(QFile::exists(QDir(anm).filePath("LangeMia.txt")));
    EXPECT_TRUE(dialogs.log.isEmpty());

    // A second run finds every note there already.
    const QStringList vorher = dateienUnter(anm);
    QByteArrayList inhalt;
    for (const QString& d : vorher)
        inhalt << klassenDatei(d);
    const AnmImport::Bilanz zweite = AnmImport().importiere(wurzel);
    EXPECT_EQ(zweite.eintraege, 0);
    EXPECT_EQ(zweite.schueler, 0);
    EXPECT_EQ(zweite.schonDa, 4);
    EXPECT_EQ(dateienUnter(anm), vorher);
    for (int i = 0; i < vorher.size(); ++i)
        EXPECT_EQ(klassenDatei(vorher[i]), inhalt[i]) << vorher[i].toStdString();
}

// A note enters the class notes as any file text enters a pupil's text: a
// direction override that would show and print the words backwards is
// dropped, a line separator is a line end; plain and enciphered alike.
TEST_F(AnmImportTest, DirectionMarksGoAndSeparatorsEndLines)
{
    const QByteArray notiz = "Ben liest \xe2\x80\xae"
                             "gern und viel\xe2\x80\xac und\xe2\x80\xa8"
                             "gut\xe2\x81\xa6.";
    schreib(deu("AnmDeu AlbersJonas.txt"), notiz);
    schreib(deu("AnmDeu BeckerLea.bin"), verschluesselt(notiz));
    EXPECT_EQ(AnmImport().importiere(wurzel).eintraege, 2);
    const QByteArray erwartet = "* Deutsch (KES) :\nBen liest gern und viel und\ngut.";
    EXPECT_EQ(klassenDatei("AlbersJonas.txt"), erwartet);
    EXPECT_EQ(klassenDatei("BeckerLea.txt"), erwartet);
    // Run again: both count as there.
    const AnmImport::Bilanz zweite = AnmImport().importiere(wurzel);
    EXPECT_EQ(zweite.eintraege, 0);
    EXPECT_EQ(zweite.schonDa, 2);
}

TEST_F(AnmImportTest, PlainAndEncipheredFilesFromWindowsAndMac)
{
    const QString kopf = QStringLiteral("* Deutsch (KES) :\n");
    for (const Fassung& f : fassungen({kSatz, QStringLiteral("Übung")})) {
        SCOPED_TRACE(f.name);
        schreib(deu("AnmDeu AlbersJonas.txt"), f.bytes);
        schreib(deu("AnmDeu BeckerLea.bin"), verschluesselt(f.bytes));
        QFile::remove(QDir(anm).filePath("AlbersJonas.txt"));
        QFile::remove(QDir(anm).filePath("BeckerLea.txt"));
        EXPECT_EQ(AnmImport().importiere(wurzel).eintraege, 2);
        // Plain notes keep their line ends, enciphered ones are made uniform.
        EXPECT_EQ(TextCodec::normalizeLineEnds(QString::fromUtf8(klassenDatei("AlbersJonas.txt"))),
                  kopf + kSatz + "\nÜbung\n");
        EXPECT_EQ(QString::fromUtf8(klassenDatei("BeckerLea.txt")), kopf + kSatz + "\nÜbung");
    }
}

TEST_F(AnmImportTest, FindsCourseFoldersDeepAndInAnyCaseButNotTheRootOrALink)
{
    schreib(QDir(wurzel).filePath("x/y/ANM-071 eng (mar)/AnmEng AlbersJonas.txt"), "Englisch tief");
    // A link named like the course folder is neither followed nor matched.
    schreib(tempPath("echt/AnmFra AlbersJonas.txt"), "über den Link");
    ASSERT_TRUE(QFile::link(tempPath("echt"), QDir(wurzel).filePath("Anm-071 Fra (SAN)")));
    // A course folder whose name comes decomposed (as a Mac writes it).
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("INSERT INTO Kurse VALUES (?, '071', 'Bio', ?)"),
                                           {globalsModule::Jhrg, QStringLiteral("BÜ")}));
    schreib(QDir(wurzel).filePath(QStringLiteral("Anm-071 Bio (BU\u0308)/AnmBio AlbersJonas.txt")), "zerlegt");

    AnmImport().importiere(wurzel);
    const QByteArray text = klassenDatei("AlbersJonas.txt");
    EXPECT_TRUE(text.contains("* Englisch (MAR) :\nEnglisch tief")) << text.constData();
    EXPECT_FALSE(text.contains("Link"));
    EXPECT_TRUE(text.contains("* Biologie (B\xC3\x9C) :\nzerlegt"));

    // The chosen folder itself is never a course notes folder.
    QFile::remove(QDir(anm).filePath("AlbersJonas.txt"));
    AnmImport().importiere(QDir(wurzel).filePath("x/y/ANM-071 eng (mar)"));
    EXPECT_FALSE(QFile::exists(QDir(anm).filePath("AlbersJonas.txt")));
}

// Last year's course folder beside this year's (and one more in other
// letter case): which holds the notes wanted only the teacher knows. The
// course is passed over and every such folder named; the other courses are
// read.
TEST_F(AnmImportTest, ACourseWhoseFolderIsThereTwiceIsPassedOverAndEveryOneNamed)
{
    schreib(QDir(wurzel).filePath("alt/Anm-071 Deu (KES)/AnmDeu AlbersJonas.txt"), "Letztes Jahr");
    schreib(QDir(wurzel).filePath("neu/Anm-071 Deu (KES)/AnmDeu AlbersJonas.txt"), "Dieses Jahr");
    schreib(QDir(wurzel).filePath("neu/x/anm-071 DEU (kes)/AnmDeu BeckerLea.txt"), "Auch hier");
    schreib(QDir(wurzel).filePath("neu/Anm-071 Eng (MAR)/AnmEng AlbersJonas.txt"), "kommt an");
    dialogs.answer(wurzel);
    AnmImport::Bilanz e;
    ASSERT_TRUE(AnmImport().ausfuehren(&e));
    EXPECT_EQ(klassenDatei("AlbersJonas.txt"), QByteArray("* Englisch (MAR) :\nkommt an"));
    EXPECT_FALSE(QFile::exists(QDir(anm).filePath("BeckerLea.txt")));
    const QString zeile = "Anm-071 Deu (KES): \"" + QDir(wurzel).filePath("alt/Anm-071 Deu (KES)") + "\", \"" +
                          QDir(wurzel).filePath("neu/Anm-071 Deu (KES)") + "\", \"" +
                          QDir(wurzel).filePath("neu/x/anm-071 DEU (kes)") + "\"";
    EXPECT_EQ(e.mehrdeutig, QStringList{zeile});
    EXPECT_TRUE(e.uebersprungen.isEmpty());
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_EQ(dialogs.log[1].text, "Bei einem Schüler wurden Anmerkungen angehängt.\n\nDen Ordner dieser Kurse gibt "
                                   "es im gewählten Verzeichnis mehrmals; welcher gilt, ist nicht zu erkennen, daher "
                                   "wurden sie übergangen:\n" +
                                       zeile);
}

// Escape during the search: a course found so far need not be the only one
// of its name, so nothing is taken.
TEST_F(AnmImportTest, EscapeDuringTheSearchTakesNothing)
{
    schreib(deu("AnmDeu AlbersJonas.txt"), "nicht jetzt");
    QWidget ziel;
    QCoreApplication::postEvent(&ziel, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    const AnmImport::Bilanz e = AnmImport().importiere(wurzel);
    EXPECT_EQ(e.fehler.grund(), QStringLiteral("Die Suche nach den Ordnern der Kurse wurde abgebrochen."));
    EXPECT_EQ(e.eintraege, 0);
    EXPECT_FALSE(QFile::exists(QDir(anm).filePath("AlbersJonas.txt")));
    // Without the key it is taken.
    EXPECT_EQ(AnmImport().importiere(wurzel).eintraege, 1);
}

TEST_F(AnmImportTest, DamagedEncipheredFileIsSkippedAndNamedOnceAtTheEnd)
{
    schreib(deu("AnmDeu AlbersJonas.bin"), QByteArray(12, 'x'));
    schreib(deu("AnmDeu BeckerLea.txt"), "danach");
    schreib(QDir(wurzel).filePath("Anm-071 Eng (MAR)/AnmEng AlbersJonas.txt"), "andere Kurse auch");
    dialogs.answer(wurzel);
    AnmImport::Bilanz e;
    ASSERT_TRUE(AnmImport().ausfuehren(&e));
    EXPECT_EQ(e.uebersprungen, QStringList{deu("AnmDeu AlbersJonas.bin")});
    EXPECT_EQ(klassenDatei("BeckerLea.txt"), QByteArray("* Deutsch (KES) :\ndanach"));
    EXPECT_EQ(klassenDatei("AlbersJonas.txt"), QByteArray("* Englisch (MAR) :\nandere Kurse auch"));
    ASSERT_EQ(dialogs.log.size(), 2); // the chooser, then one message
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Verzeichnis mit den Anmerkungen wählen"));
    EXPECT_TRUE(dialogs.log[1].text.contains(QStringLiteral("AnmDeu AlbersJonas.bin")));
    // The backup copy was made first.
    EXPECT_EQ(QDir(tempPath("Sicherungskopien")).entryList(QDir::Files).size(), 1);
}

TEST_F(AnmImportTest, AFileThatCannotBeWrittenOrReadStopsTheRunWithOneMessage)
{
    schreib(deu("AnmDeu AlbersJonas.txt"), "kommt an");
    schreib(deu("AnmDeu BeckerLea.txt"), "zu lang für die Grenze, die gleich gilt");
    schreib(deu("AnmDeu BrandtTim.txt"), "nicht mehr erreicht");
    schreib(QDir(anm).filePath("BeckerLea.txt"), "alt");
    {
        Schreibgrenze grenze(40);
        const AnmImport::Bilanz e = AnmImport().importiere(wurzel);
        EXPECT_TRUE(e.fehler.fehlgeschlagen());
        EXPECT_TRUE(e.fehler.grund().contains(QStringLiteral("BeckerLea.txt"))) << e.fehler.grund().toStdString();
        EXPECT_EQ(e.eintraege, 1);
    }
    EXPECT_EQ(klassenDatei("AlbersJonas.txt"), QByteArray("* Deutsch (KES) :\nkommt an"));
    EXPECT_EQ(klassenDatei("BeckerLea.txt"), QByteArray("alt"));
    EXPECT_FALSE(QFile::exists(QDir(anm).filePath("BrandtTim.txt")));

    // A previous notes file that cannot be read is not overwritten either.
    QDir().mkpath(QDir(anm).filePath("BrandtTim.txt"));
    dialogs.answer(wurzel);
    AnmImport::Bilanz e;
    ASSERT_TRUE(AnmImport().ausfuehren(&e));
    EXPECT_EQ(e.eintraege, 1); // Albers had his note from the first run
    EXPECT_EQ(e.schonDa, 1);
    EXPECT_EQ(klassenDatei("AlbersJonas.txt"), QByteArray("* Deutsch (KES) :\nkommt an"));
    EXPECT_EQ(klassenDatei("BeckerLea.txt"),
              QByteArray("alt\n\n* Deutsch (KES) :\nzu lang für die Grenze, die gleich gilt"));
    ASSERT_EQ(dialogs.log.size(), 2); // the chooser, then one message
    EXPECT_TRUE(dialogs.log[1].text.contains(QStringLiteral("BrandtTim.txt")));
    EXPECT_TRUE(dialogs.log[1].text.contains(QStringLiteral("Das Laden der Anmerkungen wurde dort beendet.")));
    EXPECT_TRUE(dialogs.log[1].text.contains(QStringLiteral("Bei einem Schüler wurden Anmerkungen angehängt.")));
}

// On a damaged disk the system cannot say what stands by a pupil's name (here:
// a link to itself). His notes file is not taken for none: the run stops
// there naming it, and nothing is written in its place.
TEST_F(AnmImportTest, ANotesFileTheSystemCannotLookAtStopsTheRunAndStays)
{
    schreib(deu("AnmDeu BrandtTim.txt"), "neu");
    const QString pfad = QDir(anm).filePath(QStringLiteral("BrandtTim.txt"));
    ASSERT_TRUE(unlesbarMachen(pfad, Unlesbar::Schleife));
    const AnmImport::Bilanz e = AnmImport().importiere(wurzel);
    ASSERT_TRUE(e.fehler.fehlgeschlagen());
    EXPECT_TRUE(e.fehler.grund().contains(QStringLiteral("BrandtTim.txt\" konnte nicht geöffnet werden: ")))
        << e.fehler.grund().toStdString();
    EXPECT_EQ(e.eintraege, 0);
    EXPECT_EQ(QFile::symLinkTarget(pfad), pfad);
}

namespace {
// The folder reading of a damaged disk: the listing of the German course's
// folder fails part way with an I/O error, every other reads as it is.
dirent* deutschUnlesbar(DIR* verzeichnis)
{
    char ziel[4096];
    const QByteArray fd = "/proc/self/fd/" + QByteArray::number(::dirfd(verzeichnis));
    const ssize_t n = ::readlink(fd.constData(), ziel, sizeof ziel);
    if (n > 0 && QByteArray(ziel, n).endsWith("Anm-071 Deu (KES)")) {
        errno = EIO;
        return nullptr;
    }
    return ::readdir(verzeichnis);
}
} // namespace

// A course folder that cannot be listed is no course without notes: it is
// named as passed over, and the other courses are read.
TEST_F(AnmImportTest, ACourseFolderThatCannotBeListedIsNamed)
{
    schreib(deu("AnmDeu AlbersJonas.txt"), "nicht zu lesen");
    schreib(QDir(wurzel).filePath("Anm-071 Eng (MAR)/AnmEng AlbersJonas.txt"), "kommt an");
    DateiverwaltungUa::setVerzeichnisleser(deutschUnlesbar);
    const AnmImport::Bilanz e = AnmImport().importiere(wurzel);
    DateiverwaltungUa::setVerzeichnisleser(nullptr);
    EXPECT_EQ(e.uebersprungen, QStringList{"Der Ordner \"" + QDir(wurzel).filePath("Anm-071 Deu (KES)") +
                                           "\" kann nicht gelesen werden: " + Systemgrund::text(EIO)});
    EXPECT_FALSE(e.fehler.fehlgeschlagen());
    EXPECT_EQ(e.eintraege, 1);
    EXPECT_EQ(klassenDatei("AlbersJonas.txt"), QByteArray("* Englisch (MAR) :\nkommt an"));
}

// A folder on the way that cannot be listed may hold a course's folder: it is
// named as passed over, and the courses found elsewhere are read.
TEST_F(AnmImportTest, AFolderOnTheWayThatCannotBeListedIsNamed)
{
    schreib(QDir(wurzel).filePath("Deutsch/Anm-071 Deu (KES)/AnmDeu AlbersJonas.txt"), "nicht zu sehen");
    schreib(QDir(wurzel).filePath("Anm-071 Eng (MAR)/AnmEng AlbersJonas.txt"), "kommt an");
    for (int fehler : kListenfehler) {
        SCOPED_TRACE(fehler);
        QFile::remove(QDir(anm).filePath("AlbersJonas.txt")); // each run starts without the notes
        const UnlesbarerOrdner u("Deutsch", fehler);
        const AnmImport::Bilanz e = AnmImport().importiere(wurzel);
        EXPECT_EQ(e.uebersprungen, QStringList{"Der Ordner \"" + QDir(wurzel).filePath("Deutsch") +
                                               "\" kann nicht gelesen werden: " + Systemgrund::text(fehler)});
        EXPECT_EQ(e.eintraege, 1);
        EXPECT_EQ(klassenDatei("AlbersJonas.txt"), QByteArray("* Englisch (MAR) :\nkommt an"));
    }
}

// Pupils that cannot be read (a damaged page under their table) are no class
// without pupils: the run ends with the reason and writes nothing.
TEST_F(AnmImportTest, PupilsThatCannotBeReadEndTheRunWithTheReason)
{
    schreib(deu("AnmDeu AlbersJonas.txt"), "kommt nicht an");
    ASSERT_TRUE(beschaedigeTabelle(globalsModule::SekIDB.path(), "Schueler"));
    ASSERT_TRUE(wiederOeffnen());
    const AnmImport::Bilanz e = AnmImport().importiere(wurzel);
    EXPECT_TRUE(e.fehler.fehlgeschlagen());
    EXPECT_TRUE(e.fehler.grund().startsWith("Datenbankfehler: ")) << e.fehler.grund().toStdString();
    EXPECT_EQ(e.eintraege, 0);
    EXPECT_FALSE(QFile::exists(QDir(anm).filePath("AlbersJonas.txt")));
}

TEST_F(AnmImportTest, EachPupilByTheStoredNameAndAPathIsSkippedAndNamedOnce)
{
    ASSERT_TRUE(namensSchuelerEinfuegen());
    QStringList erwartet;
    for (const NamensFall& f : namensFaelle()) {
        if (f.abgelehnt()) { // the bait in both courses
            koeder(deu("AnmDeu " + globalsModule::NameFuerSchDat(f.name, f.vorname)));
            koeder(
                QDir(wurzel).filePath("Anm-071 Eng (MAR)/AnmEng " + globalsModule::NameFuerSchDat(f.name, f.vorname)));
            continue;
        }
        schreib(deu("AnmDeu " + f.datei), f.vorname.toUtf8());
        erwartet << f.datei;
    }
    dialogs.answer(wurzel);
    AnmImport::Bilanz e;
    ASSERT_TRUE(AnmImport().ausfuehren(&e));
    EXPECT_EQ(e.eintraege, 4);
    for (const QString& datei : erwartet)
        EXPECT_TRUE(klassenDatei(datei).startsWith("* Deutsch (KES) :\n")) << datei.toStdString();
    erwartet.sort();
    EXPECT_EQ(dateienUnter(anm), erwartet); // nothing else written
    EXPECT_EQ(e.abgelehnt, QStringList{"../../../geheim/x, Eva"});
    EXPECT_EQ(dialogs.log.size(), 2); // the chooser, then one closing message naming him
    EXPECT_TRUE(dialogs.log.last().text.endsWith(globalsModule::DateinamenAbgelehnt(e.abgelehnt)));
}

TEST_F(AnmImportTest, EncodingsBecomeUtf8)
{
    // Deciphered bytes and an earlier class notes file in Windows Latin 1.
    schreib(deu("AnmDeu AlbersJonas.bin"), verschluesselt("Gr\xFC\xDF"
                                                          "e"));
    schreib(QDir(anm).filePath("AlbersJonas.txt"), "fr\xFCher");
    schreib(deu("AnmDeu BeckerLea.bin"), verschluesselt("\xC3\xBC"
                                                        "ber"));
    // A plain file in Windows Latin 1 is read as such when "#Code" says so.
    schreib(deu("AnmDeu BrandtTim.txt"), "\xC4rger");
    DateiverwaltungUa::Codierung = QStringLiteral("WindowsLatin1");
    AnmImport().importiere(wurzel);
    EXPECT_EQ(klassenDatei("AlbersJonas.txt"), QByteArray("fr\xC3\xBCher\n\n* Deutsch (KES) :\nGr\xC3\xBC\xC3\x9F"
                                                          "e"));
    EXPECT_EQ(klassenDatei("BeckerLea.txt"), QByteArray("* Deutsch (KES) :\n\xC3\xBC"
                                                        "ber"));
    EXPECT_EQ(klassenDatei("BrandtTim.txt"), QByteArray("* Deutsch (KES) :\n\xC3\x84rger"));
}

TEST_F(AnmImportTest, UnknownSubjectIsReportedOncePerCourse)
{
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("INSERT INTO Kurse VALUES (?, '071', 'Inf', 'SAN')"),
                                           {globalsModule::Jhrg}));
    const QString inf = QDir(wurzel).filePath("Anm-071 Inf (SAN)/");
    schreib(inf + "AnmInf AlbersJonas.txt", "eins");
    schreib(inf + "AnmInf BeckerLea.txt", "zwei");
    AnmImport().importiere(wurzel);
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Konnte den Fachnamen zu 'Inf' nicht finden.")));
    EXPECT_EQ(klassenDatei("BeckerLea.txt"), QByteArray("* Inf (SAN) :\nzwei"));
}

// Nothing appended says why: the courses' folders looked for are not in the
// chosen folder (a course not entered for the half-year is not looked for),
// or the half-year has no course at all. A run that found notes there
// already needs no reason.
TEST_F(AnmImportTest, NothingAppendedSaysWhy)
{
    schreib(QDir(wurzel).filePath("Anm-071 Inf (SAN)/AnmInf AlbersJonas.txt"), "nicht eingetragen");
    const QString gesucht = QStringLiteral("„Anm-071 Deu (KES)“, „Anm-071 Eng (MAR)“, „Anm-071 Mat (HUB)“, "
                                           "„Anm-071 Fra (SAN)“");
    dialogs.answer(wurzel);
    ASSERT_TRUE(AnmImport().ausfuehren());
    EXPECT_EQ(dialogs.texts().last(),
              QStringLiteral("Es wurden keine Anmerkungen angehängt. Im gewählten Verzeichnis fand sich keiner der "
                             "Ordner %1. Gelesen werden nur die Ordner der Kurse, die für 7/1 eingetragen sind.")
                  .arg(gesucht));
    EXPECT_FALSE(QFile::exists(QDir(anm).filePath("AlbersJonas.txt")));

    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM Kurse WHERE stufe = '071'")));
    dialogs.answer(wurzel);
    ASSERT_TRUE(AnmImport().ausfuehren());
    EXPECT_EQ(dialogs.texts().last(),
              QStringLiteral("Es wurden keine Anmerkungen angehängt. Für 7/1 sind keine Kurse eingetragen."));

    AnmImport::Bilanz schonDa;
    schonDa.stufe = QStringLiteral("071");
    schonDa.gesucht << QStringLiteral("Anm-071 Deu (KES)");
    schonDa.schonDa = 1;
    EXPECT_FALSE(AnmImport::ergebnisText(schonDa).contains(QStringLiteral("Verzeichnis")));
}

TEST_F(AnmImportTest, WithoutAClassNotesFolderOnlyTheBackupIsMade)
{
    DateiverwaltungUa::AnmOrdner = tempPath(QStringLiteral("fehlt"));
    EXPECT_FALSE(AnmImport().ausfuehren());
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Es existiert noch kein Anmerkungsordner. Bitte zuerst einrichten.")});
    EXPECT_EQ(QDir(tempPath("Sicherungskopien")).entryList(QDir::Files).size(), 1);

    // A cancelled chooser ends without a word.
    DateiverwaltungUa::AnmOrdner = anm;
    schreib(deu("AnmDeu AlbersJonas.txt"), "c");
    EXPECT_FALSE(AnmImport().ausfuehren());
    EXPECT_FALSE(QFile::exists(QDir(anm).filePath("AlbersJonas.txt")));
}

TEST_F(AnmImportTest, DemoCourseFoldersImportWithTheNotesKey)
{
    const QString demo = QDir::cleanPath(QStringLiteral(KALV_PROGRAM_DIR "/DemoKlasse/Kursanmerkungen"));
    ASSERT_TRUE(QDir(demo).exists());
    const AnmImport::Bilanz e = AnmImport().importiere(demo);
    EXPECT_TRUE(e.uebersprungen.isEmpty());
    EXPECT_GE(e.eintraege, 10);
    // Enciphered, in Windows Latin 1 and nested deeper.
    EXPECT_EQ(klassenDatei(QStringLiteral("GroßPaul.txt")),
              QStringLiteral("* Englisch (MAR) :\nMuss Vokabeln regelmäßiger lernen.").toUtf8());
    EXPECT_TRUE(klassenDatei(QStringLiteral("KayaEmre.txt")).contains("* Mathematik (HUB) :\nHat den"));
    // The French course of the half-year has no folder.
    EXPECT_FALSE(klassenDatei(QStringLiteral("AlbersJonas.txt")).contains("(SAN)"));
}

TEST(AnmImportSchonDa, SameHeadingAndSameNoteOnly)
{
    struct Fall {
        const char* name;
        QString vorher;
        QString notiz;
        bool schonDa;
    };
    const QString kopf = QStringLiteral("* Deutsch (KES) :");
    const QList<Fall> faelle = {
        {"leer", "", "c", false},
        {"wie_angehaengt", "\n\n" + kopf + "\nc", "c", true},
        {"vom_fenster_gesichert", kopf + "\nc", "c", true},
        {"zeilenende_am_schluss", "\n" + kopf + "\nc\n", "c\n", true},
        {"windows_zeilen", "a\r\n\r\n" + kopf + "\r\nZeile 1\r\nZeile 2", "Zeile 1\nZeile 2\n", true},
        {"mac_zeilen", kopf + "\rZeile 1\rZeile 2", "Zeile 1\r\nZeile 2", true},
        {"vor_dem_naechsten", kopf + "\nc\n\n* Englisch (MAR) :\nd", "c", true},
        {"vor_dem_eingerueckten", kopf + "\nc\n\n * Mathematik (Herr X) :\nd", "c", true},
        {"stern_in_der_zeile_danach", kopf + "\nc *d", "c", false},
        {"stern_im_text", kopf + "\nSterne:\n* kein Kopf", "Sterne:\n* kein Kopf", true},
        {"geaendert", kopf + "\nc", "c und mehr", false},
        {"nur_der_anfang", kopf + "\nZeile 1\nZeile 2", "Zeile 1", false},
        {"anderer_lehrer", "* Deutsch (ABC) :\nc", "c", false},
        {"anderes_fach", "* Englisch (KES) :\nc", "c", false},
        {"kopf_mitten_in_der_zeile", "x " + kopf + "\nc", "c", false},
        {"nur_der_text", "\n\nc", "c", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(AnmImport::schonAngehaengt(f.vorher, QStringLiteral("Deutsch"), QStringLiteral("KES"), f.notiz),
                  f.schonDa);
    }
}

// A run stopped half way (the program ended, the disk was full) left some
// pupils with the course's note and others without: the run again completes
// the others, doubles nothing, and appends what the course teachers changed
// or added since. The closing message counts the pupils.
TEST_F(AnmImportTest, RunAgainAfterAStopCompletesWithoutDoubling)
{
    const QStringList schueler = {"AlbersJonas", "BeckerLea", "BrandtTim", "DemirElif", "KayaEmre", "LangeMia"};
    for (const QString& s : schueler)
        schreib(deu("AnmDeu " + s + ".txt"), ("Notiz für " + s + "\r\n").toUtf8());
    // As far as the first run came: three pupils have the note; one of them
    // was edited and saved in the notes window since (trimmed, LF).
    schreib(QDir(anm).filePath("AlbersJonas.txt"), "\n\n* Deutsch (KES) :\nNotiz für AlbersJonas\n");
    schreib(QDir(anm).filePath("BeckerLea.txt"), "früher\n\n* Deutsch (KES) :\nNotiz für BeckerLea\n");
    schreib(QDir(anm).filePath("BrandtTim.txt"), "* Deutsch (KES) :\nNotiz für BrandtTim");
    // Since then: Demir's note changed, and an English note for Albers came.
    schreib(deu("AnmDeu DemirElif.txt"), "ganz neu");
    schreib(QDir(anm).filePath("DemirElif.txt"), "* Deutsch (KES) :\nNotiz für DemirElif");
    schreib(QDir(wurzel).filePath("Anm-071 Eng (MAR)/AnmEng AlbersJonas.txt"), "Englisch");

    dialogs.answer(wurzel);
    AnmImport::Bilanz e;
    ASSERT_TRUE(AnmImport().ausfuehren(&e));
    EXPECT_EQ(e.schonDa, 3);
    EXPECT_EQ(e.eintraege, 4);
    EXPECT_EQ(e.schueler, 4);
    ASSERT_EQ(dialogs.log.size(), 2); // the chooser, then the closing message
    EXPECT_EQ(dialogs.log[1].text,
              QStringLiteral("Bei 4 Schülern wurden Anmerkungen angehängt. 3 Anmerkungen standen schon in den "
                             "Anmerkungen ihrer Schüler und wurden nicht noch einmal angehängt."));
    EXPECT_EQ(klassenDatei("AlbersJonas.txt"),
              QByteArray("* Deutsch (KES) :\nNotiz für AlbersJonas\n\n* Englisch (MAR) :\nEnglisch"));
    EXPECT_EQ(klassenDatei("BeckerLea.txt"), QByteArray("früher\n\n* Deutsch (KES) :\nNotiz für BeckerLea\n"));
    EXPECT_EQ(klassenDatei("BrandtTim.txt"), QByteArray("* Deutsch (KES) :\nNotiz für BrandtTim"));
    EXPECT_EQ(klassenDatei("DemirElif.txt"),
              QByteArray("* Deutsch (KES) :\nNotiz für DemirElif\n\n* Deutsch (KES) :\nganz neu"));
    EXPECT_EQ(klassenDatei("KayaEmre.txt"), QByteArray("* Deutsch (KES) :\nNotiz für KayaEmre\n"));
    EXPECT_EQ(klassenDatei("LangeMia.txt"), QByteArray("* Deutsch (KES) :\nNotiz für LangeMia\n"));

    // A third run finds everything there and changes no byte.
    QByteArrayList inhalt;
    for (const QString& s : schueler)
        inhalt << klassenDatei(s + ".txt");
    dialogs.log.clear();
    dialogs.answer(wurzel);
    ASSERT_TRUE(AnmImport().ausfuehren(&e));
    EXPECT_EQ(e.eintraege, 0);
    EXPECT_EQ(e.schonDa, 7);
    for (int i = 0; i < schueler.size(); ++i)
        EXPECT_EQ(klassenDatei(schueler[i] + ".txt"), inhalt[i]) << schueler[i].toStdString();
    EXPECT_EQ(dialogs.log.last().text,
              QStringLiteral("Es wurden keine Anmerkungen angehängt. 7 Anmerkungen standen schon in den Anmerkungen "
                             "ihrer Schüler und wurden nicht noch einmal angehängt."));
}

namespace {
// Enciphered as "openssl enc -bf-ecb" does: always padded, a whole block of
// eight 8s when the length is a multiple of 8.
QByteArray standardVerschluesselt(QByteArray klar)
{
    const int n = 8 - int(klar.size() % 8);
    klar.append(QByteArray(n, char(n)));
    return verschluesselt(klar); // a multiple of 8: no further padding
}
} // namespace

TEST_F(AnmImportTest, EncipheredNotesLoseTheirPaddingAndNoControlCharacterIsWritten)
{
    const QByteArray kopf = "* Deutsch (KES) :\n";
    const struct {
        const char* name;
        QByteArray datei; // the course file
        bool bin;
        QByteArray notiz; // what the pupil's notes get under the heading
    } faelle[] = {
        {"Standard, voller Block", standardVerschluesselt("Gut dabei"), true, "Gut dabei"},
        {"Standard, 8 Bytes", standardVerschluesselt("12345678"), true, "12345678"},
        {"Standard, 16 Bytes", standardVerschluesselt("Prima Mitarbeit."), true, "Prima Mitarbeit."},
        {"Standard, 1 Byte", standardVerschluesselt("1234567"), true, "1234567"},
        {"eigene, 3 Bytes", verschluesselt("Fleißig"), true, "Fleißig"},
        {"eigene, ohne", verschluesselt("12345678"), true, "12345678"},
        {"eigene, Füllreste", verschluesselt("Erst dann\tgut\x08\x08"), true, "Erst dann gut"},
        {"eigene, Nullen", verschluesselt(QByteArray("Gut gemacht", 11) + QByteArray(5, '\0')), true, "Gut gemacht"},
        {"Text mit Steuerzeichen",
         QByteArray("Seite\x0c"
                    "2\x1b\r\nEnde\x7f"),
         false, "Seite2\nEnde"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(deu("AnmDeu AlbersJonas.bin"));
        QFile::remove(deu("AnmDeu AlbersJonas.txt"));
        QFile::remove(QDir(anm).filePath("AlbersJonas.txt"));
        schreib(deu(f.bin ? "AnmDeu AlbersJonas.bin" : "AnmDeu AlbersJonas.txt"), f.datei);
        EXPECT_EQ(AnmImport().importiere(wurzel).eintraege, 1);
        EXPECT_EQ(klassenDatei("AlbersJonas.txt"), kopf + f.notiz);
    }

    // An earlier import left the padding in the file: the same note counts as
    // there, and the next entry writes the file without it.
    const QByteArray alt = kopf + "12345678" + QByteArray(8, '\x08');
    schreib(QDir(anm).filePath("AlbersJonas.txt"), alt);
    QFile::remove(deu("AnmDeu AlbersJonas.txt"));
    schreib(deu("AnmDeu AlbersJonas.bin"), standardVerschluesselt("12345678"));
    AnmImport::Bilanz e = AnmImport().importiere(wurzel);
    EXPECT_EQ(e.schonDa, 1);
    EXPECT_EQ(klassenDatei("AlbersJonas.txt"), alt);
    schreib(QDir(wurzel).filePath("Anm-071 Eng (MAR)/AnmEng AlbersJonas.bin"), standardVerschluesselt("Englisch"));
    e = AnmImport().importiere(wurzel);
    EXPECT_EQ(e.eintraege, 1);
    EXPECT_EQ(klassenDatei("AlbersJonas.txt"), "* Deutsch (KES) :\n12345678\n\n* Englisch (MAR) :\nEnglisch");
}

// What deciphered bytes must look like to be a note: readable in one of the
// three encodings, no control character but line ends and tabs.
TEST(AnmBinText, ANoteReadsAsTextAndWhatAnotherKeyMakesDoesNot)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool lesbar;
    } faelle[] = {
        {"UTF-8", QStringLiteral("Größe, Übung – „gut“ 😊").toUtf8(), true},
        {"Windows Latin 1, dichte Umlaute",
         "Gr\xF6\xDF"
         "e",
         true},
        {"Windows Latin 1, kurz", "\xD6l", true},
        {"MacRoman",
         "\x85l, \x9A"
         "ber \xA7 3, \xE3gut\xD2 \xD0 Stra\xA7"
         "e",
         true},
        {"Zeilenenden und Tab", "a\r\nb\tc\rd\n", true},
        {"leer", "", true},
        {"Zeichen, die kein Text hat", "Sieht gut aus|", false},
        {"Steuerzeichen", "Erst\x01\x02 dann", false},
        {"NUL mitten drin", QByteArray("Gut\0 gemacht", 12), false},
        {"DEL", "Ende\x7F", false},
        {"kein Buchstabe jenseits von ASCII", "\xA1\xE5\x94j\xA1\xAFt\xF3(\xA8;\xCB\x8C\xE5){\xB6\x85", false},
        {"mehr als die Hälfte jenseits von ASCII", "\xE4\xF6\xFC\xE4\xF6 x", false},
        {"kaputtes UTF-8 mit Ersatzzeichen", QStringLiteral("ab\uFFFD").toUtf8(), false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(AnmImport::notizText(f.bytes).has_value(), f.lesbar) << f.name;
    // Judged in the encoding it is read in: bytes MacRoman reads as letters
    // give no control character read as Windows Latin 1.
    const auto gefunden = AnmImport().binText(
        QByteArray::fromBase64("qL4OPegkpOstQnqpeX5UIbztoX+8sgmk14NKtk3xAY69Fd9KAmQTuJV0D2ni/jRPbGlexUXG6Nc="));
    if (gefunden) {
        EXPECT_TRUE(std::none_of(gefunden->cbegin(), gefunden->cend(), TextCodec::istSteuerzeichen))
            << gefunden->toStdString();
    }

    // A note enciphered with any other key is refused. (Eight bytes of a
    // note of a few letters are too few to tell every time.)
    const QByteArray noten[] = {
        "Arbeitet gut mit.", QStringLiteral("Jonas arbeitet im Unterricht gut mit und hilft anderen gern.").toUtf8()};
    int angenommen = 0;
    for (int k = 0; k < 500; ++k)
        for (const QByteArray& n : noten) {
            QByteArray b = n;
            Blowfish bf;
            bf.Key(QByteArray::number(k + 1000));
            bf.Encrypt(b);
            angenommen += AnmImport().binText(b).has_value();
        }
    EXPECT_LE(angenommen, 2) << "of 1000 files enciphered with other keys";
}

// Blowfish has no check of its own: a file enciphered with another key
// deciphers to bytes all the same. Such a file is skipped and named at the
// end, nothing of it reaches the pupil's notes, and it counts among no notes
// appended.
TEST_F(AnmImportTest, AFileEncipheredWithAnotherKeyIsSkippedAndNamed)
{
    const auto fremd = [](QByteArray klar) {
        Blowfish bf;
        bf.Key("Xq7z");
        bf.Encrypt(klar);
        return klar;
    };
    schreib(deu("AnmDeu AlbersJonas.bin"), fremd("Jonas arbeitet im Unterricht gut mit und hilft anderen."));
    schreib(deu("AnmDeu BeckerLea.bin"), fremd("Lea liest viel."));
    schreib(deu("AnmDeu BrandtTim.bin"), verschluesselt("Erst\x01\x02 dann"));
    schreib(deu("AnmDeu DemirElif.bin"), verschluesselt("Ok"));
    dialogs.answer(wurzel);
    AnmImport::Bilanz e;
    ASSERT_TRUE(AnmImport().ausfuehren(&e));
    EXPECT_EQ(e.uebersprungen,
              (QStringList{deu("AnmDeu AlbersJonas.bin"), deu("AnmDeu BeckerLea.bin"), deu("AnmDeu BrandtTim.bin")}));
    EXPECT_EQ(e.eintraege, 1);
    for (const char* datei : {"AlbersJonas.txt", "BeckerLea.txt", "BrandtTim.txt"})
        EXPECT_FALSE(QFile::exists(QDir(anm).filePath(datei))) << datei;
    EXPECT_EQ(klassenDatei("DemirElif.txt"), QByteArray("* Deutsch (KES) :\nOk"));
    ASSERT_EQ(dialogs.log.size(), 2); // the chooser, then one message
    const QString meldung = dialogs.log[1].text;
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Bei einem Schüler wurden Anmerkungen angehängt.")))
        << meldung.toStdString();
    EXPECT_TRUE(meldung.contains(QStringLiteral("AnmDeu BeckerLea.bin"))) << meldung.toStdString();
}

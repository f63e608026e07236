// The class notes files: the pupil list's order, reading from the three
// places, saving, deleting and appending a file.
#include "notes/AnmerkungDatei.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Kodierungen.h"
#include "support/Namensfaelle.h"
#include "support/Stoerungen.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/Settings.h"
#include "shared/TextCodec.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"
#include "support/Testdateien.h"

#include <QDir>
#include <QFile>

namespace {
using Testdateien::lies;

using Testdateien::schreib;
} // namespace

// Gives each test the class database and an empty notes folder of its own. The code under test
// finds that folder through the global AnmOrdner, which several tests then clear or point
// elsewhere; the member ordner keeps the original path, so files can still be checked afterwards.
class AnmDateiTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        // A failed ASSERT here leaves SetUp, and GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(useClassDb(tmp.path()));
        globalsModule::OrdnKlasse = tmp.path();
        ordner = tempPath(QStringLiteral("Anm 7a-1"));
        QDir().mkpath(ordner);
        DateiverwaltungUa::AnmOrdner = ordner;
    }
    void TearDown() override
    {
        // SekIDB is global and was opened for this test's folder, so it is closed before the base
        // class tears down.
        globalsModule::SekIDB.close();
        KalvTest::TearDown();
    }
    // Builds on the member and not on AnmOrdner, so the path stays right after a test has changed
    // the global.
    QString imOrdner(const QString& name) const { return QDir(ordner).filePath(name); }
    QString ordner;
};

// The notes window lists its pupils in the order of every pupil list and
// names one whose number cannot be read, as they do.
TEST_F(AnmDateiTest, PupilListSortsLikeEveryPupilList)
{
    // The number '12abc' cannot be read as an integer. The year group is bound to the current one,
    // so that the pupil belongs to this list and is left out for his number alone.
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Jahrgang, "
                                                          "Klasse) VALUES ('12abc', 'Keller', 'Tom', ?, '7a')"),
                                           {globalsModule::Jhrg}));
    QList<Anmerkungen::Zeile> liste;
    // A pupil with an unreadable number does not make the call fail: the list is still filled, and
    // he is reported through the dialog checked at the end.
    ASSERT_TRUE(Anmerkungen::schuelerListe(liste).erledigt());
    QStringList namen;
    for (const auto& z : liste)
        namen << z.name + QLatin1Char(' ') + z.vorname;
    EXPECT_EQ(liste.size(), KlassenDb::klassenSchueler().size()); // archived pupils are of another year group
    // Both names must be there. A missing a is caught by the first test; a missing b has index -1,
    // which no index of a is below, so the result is false as well.
    const auto vor = [&](const char* a, const char* b) {
        return namen.indexOf(QString::fromUtf8(a)) >= 0 &&
               namen.indexOf(QString::fromUtf8(a)) < namen.indexOf(QString::fromUtf8(b));
    };
    // The "von" is passed over in sorting, which puts von Bülow among the B names, ahead of
    // D'Angelo.
    EXPECT_TRUE(vor("Brandt Tim", "von Bülow Charlotte")); // Buelow
    EXPECT_TRUE(vor("von Bülow Charlotte", "D'Angelo Marco"));
    EXPECT_TRUE(vor("Fischer Anna Lena", "von der Heide Anna-Lena")); // Heide, v.d.
    EXPECT_TRUE(vor("Groß Paul", "von der Heide Anna-Lena"));
    // Sorted as Heide, she stands between Groß and Hoffmann, since "He" comes before "Ho". Sorting
    // by the written "von" would put her near the end.
    EXPECT_TRUE(vor("von der Heide Anna-Lena", "Hoffmann Luca"));
    EXPECT_TRUE(vor("Müller Felix", "Müller Lena"));
    // Ö counts as Oe and so falls between N and P. By bare character codes it would come after Z,
    // and the next check would fail.
    EXPECT_TRUE(vor("Neumann Finn", "Özdemir Zeynep")); // Oezdemir
    EXPECT_TRUE(vor("Özdemir Zeynep", "Peters Ben"));
    EXPECT_TRUE(vor("Schulz Emma", "Ückert Ole")); // Ueckert
    // Vonderau is one word and keeps its V; a rule that cut off any leading "von" would sort him
    // under D.
    EXPECT_TRUE(vor("Vogel Leon", "Vonderau Max"));
    // Must stop the test here, because first() needs an entry. The single entry also shows that
    // the two list calls above did not each report the same pupil.
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(dialogs.log.first().text.endsWith(QStringLiteral("\n\nKeller, Tom: Schülernummer „12abc“")));
}

TEST_F(AnmDateiTest, ReadsTheFirstOfThreePlacesLineByLine)
{
    const QString jahrgang = QStringLiteral("Anm ") + globalsModule::Jhrg + QStringLiteral("-071");
    // 2 Becker: only in the year-group sub-folder; 3 Brandt: only in the class sub-folder.
    schreib(QDir(ordner).filePath(jahrgang + "/BeckerLea.txt"), "aus Jahrgang");
    // The class sub-folder bears the same name as the notes folder it lies in, so the path holds
    // "Anm 7a-1" twice.
    schreib(imOrdner("Anm 7a-1/BrandtTim.txt"), "aus Klasse");
    // Pupil 1 has a file in two places with different text. If the sub-folder were searched first,
    // "alt" would come back below.
    schreib(QDir(ordner).filePath(jahrgang + "/AlbersJonas.txt"), "alt");
    schreib(imOrdner("AlbersJonas.txt"), "a\r\nb\rc\n");
    // Each line comes back with a line end in front of it, so the text begins with one. CR LF, CR
    // and LF each count as one line end, and the last one adds no empty line: three lines give
    // "\na\nb\nc".
    EXPECT_EQ(DateiverwaltungUa::AnmerkungLesen(1, QString()), QStringLiteral("\na\nb\nc"));
    EXPECT_EQ(DateiverwaltungUa::AnmerkungLesen(2, QString()), QStringLiteral("\naus Jahrgang"));
    EXPECT_EQ(DateiverwaltungUa::AnmerkungLesen(3, QString()), QStringLiteral("\naus Klasse"));
    // A pupil without a file gives an empty string and not a lone line end, so callers can tell
    // him from one with text.
    EXPECT_EQ(DateiverwaltungUa::AnmerkungLesen(5, QString()), QString()); // none: no message
    EXPECT_TRUE(dialogs.log.isEmpty());

    // Encodings: the code chooses; UTF-8 that is not valid falls back to Windows Latin 1.
    schreib(imOrdner("GroßPaul.txt"), "Gr\xFC\xDF"
                                      "e");
    EXPECT_EQ(DateiverwaltungUa::AnmerkungLesen(7, QStringLiteral("Win")), QStringLiteral("\nGrüße"));
    EXPECT_EQ(DateiverwaltungUa::AnmerkungLesen(7, QString()), QStringLiteral("\nGrüße"));
    // The literal is split before the e because a hex escape takes in all hex digits that follow;
    // \xA7e would be read as one number too large for a char.
    schreib(imOrdner("GroßPaul.txt"), "Gr\x9F\xA7"
                                      "e");
    EXPECT_EQ(DateiverwaltungUa::AnmerkungLesen(7, QStringLiteral("mac")), QStringLiteral("\nGrüße"));

    // A missing folder is reported, unlike a missing file in a folder that exists.
    DateiverwaltungUa::AnmOrdner = tempPath(QStringLiteral("weg"));
    EXPECT_EQ(DateiverwaltungUa::AnmerkungLesen(1, QString()), QString());
    // Compared to the letter: this text has no full stop, while the ones from deleting and saving
    // have one.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Anmerkungsordner existiert nicht")});
}

TEST_F(AnmDateiTest, NotesFilesFromWindowsAndMacWithTheUtf8Row)
{
    // Each Fassung holds the same two lines in other bytes, and all must read alike under the one
    // code "UTF-8". The trace names the form that failed.
    for (const Fassung& f : fassungen({kSatz, QStringLiteral("Übung")})) {
        SCOPED_TRACE(f.name);
        schreib(imOrdner("AlbersJonas.txt"), f.bytes);
        EXPECT_EQ(DateiverwaltungUa::AnmerkungLesen(1, QStringLiteral("UTF-8")), "\n" + kSatz + "\nÜbung");
        schreib(tempPath("Anhang.txt"), f.bytes);
        QString text;
        ASSERT_TRUE(Anmerkungen::anhangLesen(tempPath("Anhang.txt"), QStringLiteral("UTF-8"), text));
        // The reader of appended files keeps the last line end, which shows as a third, empty
        // line. The notes reader above drops it.
        EXPECT_EQ(TextCodec::splitLines(text), (QStringList{kSatz, "Übung", ""}));
    }
}

// A file an earlier version's import wrote may hold the marks that turn a
// line round: they are read as the import now takes a text, and the save
// writes them no more.
TEST_F(AnmDateiTest, MarksThatTurnALineRoundAreDroppedOnReading)
{
    schreib(imOrdner("AlbersJonas.txt"),
            QStringLiteral("Leon liest \u202Egern und viel\u202C.\n\u2067Sport\u2069 gut\u2028Kunst").toUtf8());
    // The four direction characters vanish without a blank in their place, while the line
    // separator U+2028 becomes an ordinary line end and so makes a third line.
    const QString gelesen = DateiverwaltungUa::AnmerkungLesen(1, QString());
    EXPECT_EQ(gelesen, QStringLiteral("\nLeon liest gern und viel.\nSport gut\nKunst"));
    // The text read begins with a line end. Saving trims it, so reading and saving by turns does
    // not push the note down by one line each time.
    ASSERT_TRUE(Anmerkungen::speichere(QStringLiteral("AlbersJonas.txt"), gelesen).erledigt());
    EXPECT_EQ(lies(imOrdner("AlbersJonas.txt")), QByteArray("Leon liest gern und viel.\nSport gut\nKunst"));
}

TEST_F(AnmDateiTest, SaveWritesTheTrimmedTextWithoutMarksIntoTheFolderItself)
{
    // The older copy in the sub-folder is left in place: the reader finds the new file first, as
    // the second check shows.
    schreib(QDir(ordner).filePath("Anm 7a-1/BrandtTim.txt"), "alt");
    // The marks have to go before the trimming. Trimmed first, the text would begin with the mark
    // on the second line, and taking that out would leave an empty line at the top.
    EXPECT_TRUE(Anmerkungen::speichere(QStringLiteral("BrandtTim.txt"), QStringLiteral(" \n¶\nZeile ä¶\nZweite \n\n"))
                    .erledigt());
    EXPECT_EQ(lies(imOrdner("BrandtTim.txt")), QByteArray("Zeile \xC3\xA4\nZweite"));
    EXPECT_EQ(DateiverwaltungUa::AnmerkungLesen(3, QString()), QStringLiteral("\nZeile ä\nZweite"));

    // An empty note is no file: not a 0-byte one, and no older one in a
    // sub-folder that the reader would show in its place.
    schreib(imOrdner("AlbersJonas.txt"), "vorher");
    schreib(QDir(ordner).filePath("Anm 7a-1/AlbersJonas.txt"), "älter");
    // Blanks, tabs and line ends alone trim to nothing, which counts as an empty note.
    EXPECT_TRUE(Anmerkungen::speichere(QStringLiteral("AlbersJonas.txt"), QStringLiteral(" \n\t\n")).erledigt());
    EXPECT_FALSE(QFile::exists(imOrdner("AlbersJonas.txt")));
    EXPECT_FALSE(QFile::exists(QDir(ordner).filePath("Anm 7a-1/AlbersJonas.txt")));
    EXPECT_EQ(DateiverwaltungUa::AnmerkungLesen(1, QString()), QString());
    EXPECT_TRUE(Anmerkungen::speichere(QStringLiteral("AlbersJonas.txt"), QString()).erledigt()); // none: nothing to do

    // No pupil shown yet: nothing to write.
    EXPECT_TRUE(Anmerkungen::speichere(QString(), QStringLiteral("x")).nichtsGefunden());
    // Only BrandtTim.txt is left. entryList does not look into sub-folders, so his older copy
    // there is not counted.
    EXPECT_EQ(QDir(ordner).entryList(QDir::Files).size(), 1);

    // A file that cannot be written says why, and the old one stays.
    {
        // The text has twelve characters and does not fit into a limit of 4. The inner block ends
        // the limit before the checks that follow.
        Schreibgrenze grenze(4);
        const Ergebnis r = Anmerkungen::speichere(QStringLiteral("BrandtTim.txt"), QStringLiteral("viel zu lang"));
        ASSERT_TRUE(r.fehlgeschlagen());
        EXPECT_TRUE(r.grund().contains(QStringLiteral("BrandtTim.txt"))) << r.grund().toStdString();
    }
    // The old text is still complete, so a save must not empty the file before the new text is
    // safely written.
    EXPECT_EQ(lies(imOrdner("BrandtTim.txt")), QByteArray("Zeile \xC3\xA4\nZweite"));
    // A name that would leave the folder is refused.
    EXPECT_TRUE(Anmerkungen::speichere(QStringLiteral("../BeckerLea.txt"), QStringLiteral("x")).fehlgeschlagen());
    // Looks one level above the notes folder, where "../" would have put the file.
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("BeckerLea.txt"))));

    // An empty path is treated like a folder that does not exist.
    DateiverwaltungUa::AnmOrdner.clear();
    const Ergebnis ohne = Anmerkungen::speichere(QStringLiteral("AlbersJonas.txt"), QStringLiteral("x"));
    EXPECT_EQ(ohne.grund(), QStringLiteral("Anmerkungsordner existiert nicht."));
    EXPECT_TRUE(dialogs.log.isEmpty()); // the caller shows it
}

TEST_F(AnmDateiTest, DeletesTheFoundFileOfEachPupilOnly)
{
    const QString jahrgang = QStringLiteral("Anm ") + globalsModule::Jhrg + QStringLiteral("-071");
    schreib(imOrdner("AlbersJonas.txt"), "a");
    schreib(QDir(ordner).filePath(jahrgang + "/AlbersJonas.txt"), "bleibt");
    schreib(QDir(ordner).filePath(jahrgang + "/BeckerLea.txt"), "b");
    // Pupil 3 is not in the list passed below, so his file has to survive.
    schreib(imOrdner("BrandtTim.txt"), "nicht gewählt");
    // The result counts deleted files, not pupils: 1 and 2 have one each and 5 has none, which
    // gives 2.
    EXPECT_EQ(Anmerkungen::loesche({1, 2, 5}), 2);
    EXPECT_FALSE(QFile::exists(imOrdner("AlbersJonas.txt")));
    // Only the first file found is deleted for a pupil. The copy in the year-group folder stays
    // and is what the reader would find next.
    EXPECT_TRUE(QFile::exists(QDir(ordner).filePath(jahrgang + "/AlbersJonas.txt")));
    EXPECT_FALSE(QFile::exists(QDir(ordner).filePath(jahrgang + "/BeckerLea.txt")));
    EXPECT_TRUE(QFile::exists(imOrdner("BrandtTim.txt")));

    DateiverwaltungUa::AnmOrdner = tempPath(QStringLiteral("weg"));
    EXPECT_EQ(Anmerkungen::loesche({3}), 0);
    // imOrdner still names the real folder, so this shows that nothing was deleted there while the
    // global pointed elsewhere.
    EXPECT_TRUE(QFile::exists(imOrdner("BrandtTim.txt")));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Anmerkungsordner existiert nicht.")});
}

TEST_F(AnmDateiTest, EachPupilByTheStoredNameAndAPathIsRefused)
{
    ASSERT_TRUE(namensSchuelerEinfuegen());
    QList<int> nummern;
    QString koederDatei;
    for (const NamensFall& f : namensFaelle()) {
        nummern << f.nummer;
        QString datei;
        const Ergebnis r = Anmerkungen::dateiname(f.nummer, datei);
        EXPECT_EQ(datei, f.datei);
        if (f.abgelehnt()) {
            EXPECT_EQ(r.grund(), globalsModule::DateinameAbgelehnt(f.name, f.vorname));
            // Lays a bait at the place to which the unchecked name would lead. Without it, an
            // empty result from the reader could simply mean that there was no file.
            koederDatei = koeder(ordner + "/" + globalsModule::NameFuerSchDat(f.name, f.vorname));
        } else {
            EXPECT_TRUE(r.erledigt());
            schreib(imOrdner(f.datei), f.vorname.toUtf8());
        }
        // For the refused name the text must be empty although the bait exists. The others give
        // back the first name that was written into their files.
        EXPECT_EQ(DateiverwaltungUa::AnmerkungLesen(f.nummer, QString()), f.abgelehnt() ? "" : "\n" + f.vorname);
    }
    EXPECT_TRUE(dialogs.log.isEmpty()); // reading alone says nothing: the print runs over many pupils

    // The four accepted names each lose their file; the refused one is passed over and does not
    // stop the rest.
    EXPECT_EQ(Anmerkungen::loesche(nummern), 4);
    EXPECT_EQ(dateienUnter(ordner), QStringList{QDir(ordner).relativeFilePath(koederDatei)});
    // Deleting names the refused pupil in a single message, unlike the reading above, which stays
    // silent.
    EXPECT_EQ(dialogs.texts(), QStringList{globalsModule::DateinamenAbgelehnt({"../../../geheim/x, Eva"})});
}

TEST_F(AnmDateiTest, AppendedFilesByTheirSuffix)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* popup;
        const char* text;
    } faelle[] = {
        {"a.TXT",
         "Gr\xFC\xDF"
         "e",
         "WindowsLatin1", "Grüße"},
        {"b.txt",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         "ANSI", "Grüße"},
        {"c.txt",
         "Gr\x9F\xA7"
         "e",
         "MacRoman", "Grüße"},
        {"d.rtf", "{\\rtf1\\ansi Fett {\\b gedruckt}\\par}", "UTF-8", "Fett gedruckt"},
        {"e.text", "{\\rtf1\\ansi RTF hinter .text\\par}", "UTF-8", "RTF hinter .text"},
        {"f.rtf", "kein RTF", "UTF-8", "kein RTF"},
        // Taken as a paste would be: a tab a blank, no control or direction characters.
        {"g.txt", "a\tb\x0c\x0b c\x1b d\xe2\x80\xae e\xe2\x81\xa9", "UTF-8", "a b c d e"},
        {"h.rtf", "{\\rtf1\\ansi a\\tab b\\u8238? c\\par}", "UTF-8", "a b c"},
    };
    // The contents count as well as the suffix: RTF behind ".text" is read as RTF, plain text
    // behind ".rtf" stays plain, and an upper-case suffix is accepted.
    for (const auto& f : faelle) {
        const QString pfad = tempPath(QString::fromUtf8(f.name));
        schreib(pfad, f.bytes);
        QString text;
        // In the last row 8238 is U+202E, a direction character. It is dropped together with the
        // question mark, which RTF gives only as a substitute for readers that don't know the
        // character.
        ASSERT_TRUE(Anmerkungen::anhangLesen(pfad, QString::fromUtf8(f.popup), text)) << f.name;
        // Trimmed because the closing \par of the RTF rows may leave a line end that does not
        // matter here.
        EXPECT_EQ(text.trimmed(), QString::fromUtf8(f.text)) << f.name;
    }
    QString text;
    EXPECT_FALSE(Anmerkungen::anhangLesen(tempPath(QStringLiteral("fehlt.txt")), QString(), text));
}

// A file appended to the notes begins on a line of its own.
TEST(AnmAnhang, BeginsOnALineOfItsOwn)
{
    const QString m = QString(Textwerkzeuge::kMarke);
    const struct {
        QString bisher, anhang;
        // When true, each line end in the result has the mark in front of it, those inside the
        // appended text included.
        bool marken;
        QString erwartet;
    } faelle[] = {
        {"Notiz eins", "Zweite Notiz aus Datei", false, "Notiz eins\nZweite Notiz aus Datei"},
        {"Notiz eins\n", "Zweite", false, "Notiz eins\nZweite"},
        {"", "Zweite\nDritte", false, "Zweite\nDritte"},
        {"Notiz eins", "\nZweite", false, "Notiz eins\n\nZweite"},
        {"Notiz eins", "Zweite\nDritte", true, "Notiz eins" + m + "\nZweite" + m + "\nDritte"},
        {"Notiz eins" + m + "\n", "Zweite", true, "Notiz eins" + m + "\nZweite"},
    };
    // A line end is added only if the existing text is not empty and does not already end in one.
    // An appended text that begins with its own line end keeps it, which gives an empty line
    // between the two. The last line gets no mark, as no line end follows it.
    for (const auto& f : faelle)
        EXPECT_EQ(Anmerkungen::angehaengt(f.bisher, f.anhang, f.marken), f.erwartet) << f.bisher.toStdString();
}

// "Anlegen" where something else of the folder's name stands says why nothing was made.
TEST_F(AnmDateiTest, FolderThatCannotBeCreatedIsNamedWithTheReason)
{
    // Class 8a and half-year 2 make up the standard folder name "Anm 8a-2" used below.
    globalsModule::Klasse = QStringLiteral("8a");
    DateiverwaltungUa::PrefKlasse = QStringLiteral("8a");
    globalsModule::Hj = 2;
    globalsModule::stufe = QStringLiteral("082");
    DateiverwaltungUa::AnmOrdner.clear();
    const QString neu = tempPath(QStringLiteral("Anm 8a-2"));
    schreib(neu, "eine Datei");

    // The plus turns each lambda into a plain function pointer. Two lambdas have two different
    // types, and the list in the loop needs one. Both calls are brought to a bool that is true on
    // success.
    for (auto* versuch : {+[] { return Anmerkungen::standardordnerSetzen(); },
                          +[] { return !Anmerkungen::ordnerBeimOeffnen().isEmpty(); }}) {
        // Cleared in each round, so that the count and the index below refer to this attempt
        // alone.
        dialogs.log.clear();
        dialogs.answer(QStringLiteral("Anlegen"));
        EXPECT_FALSE(versuch());
        // The first entry is the question, the second the reason for the failure. ASSERT protects
        // the access to the second.
        ASSERT_EQ(dialogs.log.size(), 2);
        EXPECT_EQ(dialogs.log[1].kind, QStringLiteral("message"));
        EXPECT_EQ(dialogs.log[1].text, QStringLiteral("Der Ordner \"") + QDir::toNativeSeparators(neu) +
                                           QStringLiteral("\" kann nicht angelegt werden: An dieser Stelle steht "
                                                          "schon eine Datei."));
        // A failed attempt must not leave the path behind, or later calls would take a file for
        // the notes folder.
        EXPECT_TRUE(DateiverwaltungUa::AnmOrdner.isEmpty());
        EXPECT_EQ(lies(neu), QByteArray("eine Datei"));
    }
}

TEST_F(AnmDateiTest, FolderAtOpeningIsCreatedOnRequestAndStored)
{
    globalsModule::Klasse = QStringLiteral("8a");
    DateiverwaltungUa::PrefKlasse = QStringLiteral("8a");
    globalsModule::Hj = 2;
    globalsModule::stufe = QStringLiteral("082");
    // With no folder stored, opening has to look for the standard folder and ask.
    DateiverwaltungUa::AnmOrdner.clear();
    const QString neu = tempPath(QStringLiteral("Anm 8a-2"));

    EXPECT_EQ(Anmerkungen::ordnerBeimOeffnen(), QString()); // the question is declined
    EXPECT_FALSE(QFileInfo::exists(neu));
    EXPECT_TRUE(DateiverwaltungUa::AnmOrdner.isEmpty());
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Anmerkungsordner der Klasse ist nicht im Ordner mit der "
                                                  "Klassendatenbank vorhanden. Soll er neu angelegt werden?"));
    EXPECT_EQ(dialogs.log[0].buttons, QStringList({QStringLiteral("Anlegen"), QStringLiteral("Abbruch")}));

    dialogs.answer(QStringLiteral("Anlegen"));
    EXPECT_EQ(Anmerkungen::ordnerBeimOeffnen(), neu);
    EXPECT_TRUE(QFileInfo(neu).isDir());
    EXPECT_EQ(DateiverwaltungUa::AnmOrdner, neu);
    // The new path also goes into the preference file of class 8a, so it outlasts this run.
    const QByteArray pref = lies(tempPath(QStringLiteral("Programm/Pref-Ordner/Kalv8a.pref")));
    EXPECT_TRUE(pref.contains("#PfadAnm " + neu.toUtf8())) << pref.constData();

    // The stored folder is taken as it stands, even when it is gone.
    DateiverwaltungUa::AnmOrdnerJeStufe.insert(globalsModule::stufe, tempPath(QStringLiteral("woanders")));
    // Brings the path just entered for the current stufe into use; AnmOrdner still held the new
    // standard folder.
    DateiverwaltungUa::anmOrdnerAbgleichen();
    EXPECT_EQ(Anmerkungen::ordnerBeimOeffnen(), tempPath(QStringLiteral("woanders")));
    // "woanders" was not created, so the path is returned although the folder is missing. The
    // unchanged count of two dialogs shows that no question was asked about it.
    EXPECT_FALSE(Anmerkungen::ordnerDa());
    EXPECT_EQ(dialogs.log.size(), 2);

    // "Standardpfad" takes the existing standard folder without a question.
    EXPECT_TRUE(Anmerkungen::standardordnerSetzen());
    EXPECT_EQ(DateiverwaltungUa::AnmOrdner, neu);
    EXPECT_EQ(dialogs.log.size(), 2);
}

/*
 * Checks how a pupil's remark file is found, decoded and split into three sections by its heading
 * lines. LeseBemerkungen takes the names and class from the Schueler table, tries file names below
 * the global BemOrdner in a fixed order and splits the first item it meets; other entry points
 * take a text or a chosen path directly. Database, half-year and folder are globals or arguments
 * that the fixtures set before a read. The sections are output arguments, so the tests fill them
 * with old text first and check that a failed read leaves it standing, while a good read replaces
 * all three.
 */
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Kodierungen.h"
#include "support/Namensfaelle.h"
#include "support/Unlesbar.h"

#include "shared/RemarkReader.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>

using namespace globalsModule;

namespace {
// The three sections as one value, so that a single comparison covers them and a failure prints
// them together.
struct Sections {
    QString s1, s2, s3;
};
void PrintTo(const Sections& s, std::ostream* os)
{
    *os << "{" << s.s1.toStdString() << " | " << s.s2.toStdString() << " | " << s.s3.toStdString() << "}";
}
// QString treats a null and an empty string as equal here, so a section may come back as either.
bool operator==(const Sections& a, const Sections& b)
{
    return a.s1 == b.s1 && a.s2 == b.s2 && a.s3 == b.s3;
}

// All three headings in the usual order with text under each, also used as file content further
// down. Section 1 holds a colon of its own, which must not be taken for a heading.
const QString kWohlgeformt = QStringLiteral("Bemerkungen (z.B. Neigungskurse):\n"
                                            "Kurs: Informatik\n\n"
                                            "Bemerkungen zu den Noten:\n"
                                            "Mathematik auf erhöhtem Niveau.\n\n"
                                            "Bericht zur individuellen Lernentwicklung:\n"
                                            "Erste Zeile.\nZweite Zeile.");
} // namespace

// Each section is found by its own heading line, whatever the order; text
// above the first heading and the school career notes go into none.
TEST(ZerlegeBem, EachSectionUnderItsOwnHeadingLine)
{
    // H1 to H3 are numbered by the section they fill, not by their place in a text: the cases
    // shuffle them and still expect section 1 under H1.
    const QString H1 = "Bemerkungen (z.B. Neigungskurse):";
    const QString H2 = "Bemerkungen zu den Noten:";
    const QString H3 = "Bericht zur individuellen Lernentwicklung:";
    // The notes on the school career end the sections for good: a known heading that follows them
    // is not picked up again, so H2 after such a line leaves section 2 empty.
    struct Case {
        const char* what;
        QString text;
        Sections expected;
        // Text above the first heading, empty unless a case says otherwise. A text without a
        // heading lands here whole, so it is not lost without a trace.
        QString davor = {};
        // Index of the section whose heading occurs twice, or -1. H2 given twice expects 1,
        // because the index counts from 0.
        int doppelt = -1;
    } cases[] = {
        {"well-formed",
         kWohlgeformt,
         {"Kurs: Informatik", "Mathematik auf erhöhtem Niveau.", "Erste Zeile.\nZweite Zeile."}},
        {"Bericht, Noten, Neigung", H3 + "\nC\n\n" + H2 + "\nB\n" + H1 + "\nA\n", {"A", "B", "C"}},
        {"Noten first, Neigung missing", H2 + "\nB\n" + H3 + "\nC", {"", "B", "C"}},
        {"section 2 missing", H1 + "\nA\n\n" + H3 + "\nC", {"A", "", "C"}},
        {"only section 3", H3 + "\n  C  \n", {"", "", "C"}},
        {"a line above the first heading",
         "Schüler: Lea Becker, Klasse 7a\n\n" + H1 + "\nA\n" + H2 + "\nB\n" + H3 + "\nC",
         {"A", "B", "C"},
         "Schüler: Lea Becker, Klasse 7a"},
        {"school career notes dropped",
         kWohlgeformt + "\n\nVermerke zur Schullaufbahn:\nversetzt\n" + H3 + "\nx",
         {"Kurs: Informatik", "Mathematik auf erhöhtem Niveau.", "Erste Zeile.\nZweite Zeile."}},
        {"career notes inside section 1", H1 + "\nA\n  VERMERKE ZUR SCHULLAUFBAHN:\n" + H2 + "\nB", {"A", "", ""}},
        {"capitals, blanks, CR LF and CR",
         "  " + H1.toUpper() + "  \r\nA\r\n" + H2.toUpper() + "\rB\r" + H3.toLower() + "\nC",
         {"A", "B", "C"}},
        {"text on the heading's line",
         H2 + " gut in Mathematik\nweiter\n" + H3 + "C",
         {"", "gut in Mathematik\nweiter", "C"}},
        {"headings inside lines are text",
         H1 + "\nSiehe " + H3 + " unten; " + H2 + " folgt.\nDie Vermerke zur Schullaufbahn stehen woanders.",
         {"Siehe " + H3 + " unten; " + H2 + " folgt.\nDie Vermerke zur Schullaufbahn stehen woanders.", "", ""}},
        {"a heading twice: its text joined, marked",
         H2 + "\nB\n" + H3 + "\nC\n" + H2 + "\nD",
         {"", "B\n\nD", "C"},
         {},
         1},
        {"shortened headings are text",
         "Neigungskurse:\nA\nBemerkungen zu den:\nB",
         {"", "", ""},
         "Neigungskurse:\nA\nBemerkungen zu den:\nB"},
        {"heading at the very end", H2, {"", "", ""}},
        {"no heading", "Nur ein Satz: ohne Überschrift.", {"", "", ""}, "Nur ein Satz: ohne Überschrift."},
        {"empty", "", {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same text goes through three entry points that have to agree; this one also tells
        // what lies above the headings and which heading is doubled.
        const BemZerlegung z = ZerlegeBemText(c.text);
        EXPECT_EQ((Sections{z.abschnitt[0], z.abschnitt[1], z.abschnitt[2]}), c.expected);
        EXPECT_EQ(z.davor, c.davor);
        EXPECT_EQ(z.doppelt, c.doppelt);
        // Old text in front of the call shows that a section missing from the text is set to empty
        // and not left as it was.
        Sections got{"alt", "alt", "alt"};
        ZerlegeBem(c.text, got.s1, got.s2, got.s3);
        EXPECT_EQ(got, c.expected);
        Sections twin{"alt", "alt", "alt"};
        ZerlegeBem1(c.text, twin.s1, twin.s2, twin.s3);
        EXPECT_EQ(twin, c.expected);
    }
}

// Guards the cutting itself: whatever the order of the headings, a result must be a stretch of the
// input. Joined texts of a doubled heading would break that rule, but three pieces are too few for
// two headings with text under both.
TEST(ZerlegeBem, SectionsArePiecesOfTheTextWhateverItHolds)
{
    // Headings and colons in every order and at both ends of the text.
    const QStringList pieces = {":",
                                "Bemerkungen (z.B. Neigungskurse):",
                                "Bemerkungen zu den Noten:",
                                "Bericht zur individuellen Lernentwicklung:",
                                "\n",
                                " x",
                                "Vermerke zur Schullaufbahn"};
    // Seven pieces in three places make 343 texts, among them headings without a line break
    // between them and texts that are nothing but headings.
    for (const QString& a : pieces)
        for (const QString& b : pieces)
            for (const QString& c : pieces) {
                const QString t = a + b + c;
                const BemZerlegung z = ZerlegeBemText(t);
                // Covers the text outside the sections as well, so a wrong cut at the first
                // heading or at the career notes shows too.
                for (const QString& s : {z.abschnitt[0], z.abschnitt[1], z.abschnitt[2], z.davor, z.vermerke})
                    EXPECT_TRUE(t.contains(s)) << t.toStdString();
            }
}

namespace {
// A remark folder and a plain class database with a "Schueler" table.
class RemarkFiles : public KalvTest {
protected:
    // The two pupils are chosen for their names: one with an apostrophe and two first names, the
    // other with a particle of two words and a dot. Their classes differ, because the class is
    // part of a sub-folder's name.
    void SetUp() override
    {
        KalvTest::SetUp();
        const QString db = tempPath("klasse.rbd");
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_EQ(SekIDB.openWithKey(db, {}), Database::OpenResult::Ok);
        ASSERT_TRUE(SekIDB.exec("CREATE TABLE Schueler (SchNummer INTEGER, Klasse TEXT, Name TEXT, Vorname TEXT)"));
        ASSERT_TRUE(SekIDB.exec("INSERT INTO Schueler VALUES (?, ?, ?, ?)", {1, "7a", "D'Angelo", "Anna Lena"}));
        ASSERT_TRUE(SekIDB.exec("INSERT INTO Schueler VALUES (?, ?, ?, ?)", {2, "7b", "von der Heide", "J. Paul"}));
        // Named like the sub-folder for class 7a, so that "Bem 7a-1/Bem 7a-1" has to work as well
        // as a file directly in the chosen folder.
        BemOrdner = tempPath("Bem 7a-1");
        ASSERT_TRUE(QDir().mkpath(BemOrdner));
    }
    // Writes below the remark folder, makes a missing sub-folder and returns the path for
    // comparison with datei. GoogleTest's ASSERT needs a void function, hence EXPECT in here.
    QString write(const QString& relPath, const QString& text)
    {
        const QString path = QDir(BemOrdner).filePath(relPath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(TextCodec::writeFile(path, text).erledigt());
        return path;
    }
};
} // namespace

TEST_F(RemarkFiles, FindsTheFileByEachNameRule)
{
    // The full name comes first, then three letters of the first name. For pupil 2 the three
    // characters of "J. Paul" are "J. "; with dot and blank removed afterwards, "J" is left and
    // gives "vonderHeideJ.txt".
    struct Case {
        int pupil;
        QString file;
    } cases[] = {
        {1, "D'AngeloAnnaLena.txt"},
        {1, "Bem 7a-1/D'AngeloAnnaLena.txt"},
        {1, "Bem 7a-1/D'AngeloAnn071.txt"},
        {1, "D'AngeloAnn.txt"},
        {1, "Bem 7a-1/D'AngeloAnn.txt"},
        {2, "vonderHeideJPaul.txt"},
        {2, "Bem 7b-1/vonderHeideJPaul.txt"},
        {2, "Bem 7b-1/von der HeideJ. 071.txt"}, // step 3 keeps blanks and dots
        {2, "vonderHeideJ.txt"},                 // removed after the three characters are taken
        {2, "Bem 7b-1/vonderHeideJ.txt"},
    };
    for (const auto& c : cases) {
        // Starts each round with an empty folder. A file left from an earlier case could match an
        // earlier rule and be read in place of the one under test.
        QDir(BemOrdner).removeRecursively();
        QDir().mkpath(BemOrdner);
        const QString path = write(c.file, kWohlgeformt);
        Sections got{"alt", "alt", "alt"};
        bool gefunden = false;
        QString datei;
        // The half-year chooses the sub-folder together with the pupil's class: "071" leads to
        // "Bem 7a-1" or "Bem 7b-1", and "072" further down to "Bem 7a-2".
        LeseBemerkungen(c.pupil, got.s1, got.s2, got.s3, "", gefunden, datei, "071");
        EXPECT_TRUE(gefunden) << c.file.toStdString();
        // datei names the file that was really read, which shows that the intended rule matched
        // and not another one.
        EXPECT_EQ(datei, path);
        EXPECT_EQ(got.s1, "Kurs: Informatik") << c.file.toStdString();
        EXPECT_EQ(got.s3, "Erste Zeile.\nZweite Zeile.");
    }
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(RemarkFiles, EarlierRuleWinsAndFileWithoutHeadingsIsNoRead)
{
    // A text without any heading would show as three empty sections that a
    // save writes over: it is an error naming the file, the sections untouched.
    write("Bem 7a-1/D'AngeloAnnaLena.txt", "Bericht zur Lernentwicklung:\nspäter");
    // Fits the first name rule, while the file in the sub-folder fits a later one. Both have the
    // same file name, so the message cannot tell them apart; the path in datei does.
    const QString first = write("D'AngeloAnnaLena.txt", "kein Abschnitt");
    Sections got{"alt", "alt", "alt"};
    // Set to true beforehand, so that the failing read has to reset it.
    bool gefunden = true;
    QString datei;
    const Ergebnis r = LeseBemerkungen(1, got.s1, got.s2, got.s3, "", gefunden, datei, "071");
    EXPECT_TRUE(r.fehlgeschlagen());
    EXPECT_TRUE(r.grund().startsWith("Die Datei \"D'AngeloAnnaLena.txt\" enthält keine der Überschriften"));
    EXPECT_FALSE(gefunden);
    EXPECT_EQ(datei, first);
    EXPECT_EQ(got, (Sections{"alt", "alt", "alt"}));
    EXPECT_TRUE(dialogs.log.isEmpty());

    // Any of the three headings twice: which text is whose is not guessed.
    for (const QString& h : BemFesteUeberschriften()) {
        SCOPED_TRACE(h.toStdString());
        // The second heading is in small letters: the comparison ignores case, so this counts as
        // the same heading twice. The reason still quotes it in its fixed spelling.
        write("D'AngeloAnnaLena.txt", h + "\nA\n" + h.toLower() + "\nB");
        const Ergebnis doppelt = LeseBemerkungen(1, got.s1, got.s2, got.s3, "", gefunden, datei, "071");
        EXPECT_TRUE(doppelt.grund().startsWith("Die Datei \"D'AngeloAnnaLena.txt\" enthält die Überschrift „" + h +
                                               "“ mehr als einmal."))
            << doppelt.grund().toStdString();
        EXPECT_FALSE(gefunden);
        EXPECT_EQ(got, (Sections{"alt", "alt", "alt"}));
    }

    // A blank file holds nothing a save could hide: read, three empty sections.
    write("D'AngeloAnnaLena.txt", " \n");
    // Here empty sections are the right answer, so the old text in got is replaced, unlike after
    // the two refusals above.
    EXPECT_TRUE(LeseBemerkungen(1, got.s1, got.s2, got.s3, "", gefunden, datei, "071").erledigt());
    EXPECT_TRUE(gefunden);
    EXPECT_EQ(got, (Sections{"", "", ""}));
}

TEST_F(RemarkFiles, NothingFoundLeavesTheSectionsAlone)
{
    Sections got{"a", "b", "c"};
    bool gefunden = true;
    QString datei = "vorher";
    // No file was written, so every rule is tried and none matches. Sections keep what the caller
    // had, and gefunden alone says that there was nothing to read.
    LeseBemerkungen(1, got.s1, got.s2, got.s3, "", gefunden, datei, "072");
    EXPECT_FALSE(gefunden);
    EXPECT_EQ(got, (Sections{"a", "b", "c"}));
    // Even without a find, datei holds the path tried last, so a filled datei is no proof of a
    // file; gefunden has to be asked.
    EXPECT_EQ(datei, QDir(BemOrdner).filePath("Bem 7a-2/D'AngeloAnn.txt")); // the last candidate
    EXPECT_TRUE(dialogs.log.isEmpty());

    // A pupil number without a row: nothing looked for, nothing touched.
    datei = "vorher";
    gefunden = true;
    // Without a row there is no name to build a path from, so the call ends before the first
    // candidate and datei keeps its old value.
    LeseBemerkungen(99, got.s1, got.s2, got.s3, "", gefunden, datei, "072");
    EXPECT_FALSE(gefunden);
    EXPECT_EQ(datei, "vorher");
    EXPECT_EQ(got, (Sections{"a", "b", "c"}));
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(RemarkFiles, MissingRemarkFolderIsReported)
{
    // A readable file does exist in the usual folder, so the failure comes from the folder setting
    // alone.
    write("D'AngeloAnnaLena.txt", kWohlgeformt);
    // Covers a folder that was not chosen and one that is no longer there; both get the same
    // message.
    for (const QString& folder : {QString(), tempPath("fehlt")}) {
        BemOrdner = folder;
        dialogs.log.clear();
        Sections got{"a", "b", "c"};
        bool gefunden = true;
        QString datei = "vorher";
        LeseBemerkungen(1, got.s1, got.s2, got.s3, "", gefunden, datei, "071");
        EXPECT_FALSE(gefunden);
        // The folder is checked before a candidate is formed, so datei stays as it was, in
        // contrast to a search that finds nothing.
        EXPECT_EQ(datei, "vorher");
        EXPECT_EQ(got, (Sections{"a", "b", "c"}));
        EXPECT_EQ(dialogs.texts(), QStringList{"Bemerkungsordner existiert nicht"});
    }
}

TEST_F(RemarkFiles, ReadsEachEncodingWithAnyLineEnd)
{
    // Umlauts or ß in all three sections, so a wrong encoding shows in whichever section it
    // spoils. The headings are plain ASCII and would be found even then.
    const QString text = QStringLiteral("Bemerkungen (z.B. Neigungskurse):\nÄrger über Öl\n\n"
                                        "Bemerkungen zu den Noten:\nsüß\n\n"
                                        "Bericht zur individuellen Lernentwicklung:\nZeile ä\nZeile ß\n");
    // The codes are matched without regard to case, and no code means the same as "UTF-8" here.
    struct Enc {
        QString code;
        TextEncoding enc;
    } encodings[] = {{"Win", TextEncoding::WindowsLatin1},
                     {"win", TextEncoding::WindowsLatin1},
                     {"mac", TextEncoding::MacRoman},
                     {"MAC", TextEncoding::MacRoman},
                     {"", TextEncoding::Utf8},
                     {"UTF-8", TextEncoding::Utf8}};
    const QString path = tempPath("bem.txt");
    for (const auto& e : encodings)
        for (const QString eol : {"\n", "\r", "\r\n"}) {
            QString t = text;
            // Swaps the line ends before encoding. The file is opened without the Text flag, so
            // the bytes are stored exactly as built, on Windows too.
            t.replace("\n", eol);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(TextCodec::encode(t, e.enc));
            f.close();
            Sections got;
            EXPECT_TRUE(ZerlegeBemerkung(path, got.s1, got.s2, got.s3, e.code));
            // One expected value for all encodings and line ends: the sections come back with
            // plain line feeds, whatever the file used.
            EXPECT_EQ(got, (Sections{"Ärger über Öl", "süß", "Zeile ä\nZeile ß"}))
                << e.code.toStdString() << " " << eol.size();
        }
    // "UTF-8", the popup's first row, and no choice: the encoding the bytes show.
    for (const Fassung& f : fassungen(text.chopped(1).split('\n')))
        for (const QString code : {"", "UTF-8"}) {
            SCOPED_TRACE(f.name + " " + code.toStdString());
            // Stored as raw bytes, because going through the text writer would choose an encoding
            // of its own.
            ASSERT_TRUE(TextCodec::writeBytes(path, f.bytes).erledigt());
            Sections got;
            EXPECT_TRUE(ZerlegeBemerkung(path, got.s1, got.s2, got.s3, code));
            EXPECT_EQ(got, (Sections{"Ärger über Öl", "süß", "Zeile ä\nZeile ß"}));
        }
}

// A remark file's text enters the sections as a paste would: a tab a blank,
// no control characters, no direction marks that turn a printed line round.
TEST_F(RemarkFiles, ControlCharactersGoAsInAPaste)
{
    const QString path = tempPath("bem.txt");
    // The tab in front of the third heading must not hide it. If it did, the heading and its text
    // would end up in section 2.
    ASSERT_TRUE(TextCodec::writeBytes(path, "Bemerkungen (z.B. Neigungskurse):\n\tSchach\x0c-AG\x0b\x1b\r\n"
                                            "Bemerkungen zu den Noten:\n\xe2\x80\xae"
                                            "gut\xe2\x81\xa6 in Mathe\xe2\x80\xac\n"
                                            "\tBericht zur individuellen Lernentwicklung:\nA\tB\x07\n")
                    .erledigt());
    // A tab at the start of a line is trimmed away, one between two letters becomes a blank: "A",
    // tab, "B" gives "A B". The other characters vanish without leaving a gap.
    const Sections erwartet{"Schach-AG", "gut in Mathe", "A B"};
    Sections got;
    EXPECT_TRUE(ZerlegeBemerkung(path, got.s1, got.s2, got.s3, ""));
    EXPECT_EQ(got, erwartet);
    Sections gewaehlt;
    // The chosen file takes another entry point and has to be cleaned in the same way as the one
    // read above.
    EXPECT_TRUE(BemerkungsdateiWaehlen(path, gewaehlt.s1, gewaehlt.s2, gewaehlt.s3, "").erledigt());
    EXPECT_EQ(gewaehlt, erwartet);
}

TEST_F(RemarkFiles, UnreadableFileIsReportedAndChangesNothing)
{
    Sections got{"a", "b", "c"};
    // This entry point shows a message itself and returns false. LeseBemerkungen and
    // BemerkungsdateiWaehlen hand back an Ergebnis for such a file and leave the message to their
    // caller.
    EXPECT_FALSE(ZerlegeBemerkung(tempPath("fehlt.txt"), got.s1, got.s2, got.s3, ""));
    EXPECT_EQ(got, (Sections{"a", "b", "c"}));
    EXPECT_TRUE(dialogs.asked("fehlt.txt"));
}

// An item by the pupil's file name that cannot be read is his file: an error,
// not "no file", and no later name rule is taken in its place.
TEST_F(RemarkFiles, AFileThatCannotBeReadIsAnErrorNotNoFile)
{
    // Good content under a later name. If the search went on past the unreadable item, it would
    // find this and show the wrong file's text.
    write("Bem 7a-1/D'AngeloAnn.txt", kWohlgeformt); // a later rule
    const QString path = QDir(BemOrdner).filePath("D'AngeloAnnaLena.txt");
    for (Unlesbar art : {Unlesbar::Ordner, Unlesbar::Verweis}) {
        SCOPED_TRACE(name(art));
        ASSERT_TRUE(unlesbarMachen(path, art));
        Sections got{"a", "b", "c"};
        bool gefunden = true;
        QString datei;
        const Ergebnis r = LeseBemerkungen(1, got.s1, got.s2, got.s3, "", gefunden, datei, "071");
        EXPECT_TRUE(r.fehlgeschlagen());
        EXPECT_TRUE(r.grund().contains("\"D'AngeloAnnaLena.txt\"")) << r.grund().toStdString();
        EXPECT_FALSE(gefunden);
        // datei names the item that could not be read, not the readable one under the later rule.
        EXPECT_EQ(datei, path);
        EXPECT_EQ(got, (Sections{"a", "b", "c"}));
        EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    }
    // A link whose file is gone is there by the name too.
    entfernen(path);
    // QFile::exists follows a link and says false when the target is gone. A search that relied on
    // it would pass over this item and take the later file.
    ASSERT_TRUE(QFile::link(tempPath("weg.txt"), path));
    Sections got{"a", "b", "c"};
    bool gefunden = true;
    QString datei;
    EXPECT_TRUE(LeseBemerkungen(1, got.s1, got.s2, got.s3, "", gefunden, datei, "071").fehlgeschlagen());
    EXPECT_EQ(datei, path);
    EXPECT_EQ(got, (Sections{"a", "b", "c"}));
}

// A file the teacher chooses to show in place of the sections must hold a
// heading (without one every section would come out empty), and each only
// once; what goes into no section is said.
TEST_F(RemarkFiles, AChosenFileWithoutHeadingsOrWithOneTwiceIsRefused)
{
    const QString keine = "Die Datei \"gewaehlt.txt\" enthält keine der Überschriften";
    // The outcome is coded in the texts: an empty grund means that the file is taken, otherwise
    // the refusal must begin with it. An empty file is refused here, although LeseBemerkungen
    // accepts a blank one.
    struct Case {
        const char* what;
        QString text;
        QString grund;       // the refusal ("" when taken)
        QString weggelassen; // the start of the message about text left out
    } cases[] = {
        {"no heading", "Liebe Eltern,\nein Brief.", keine, ""},
        {"empty", "", keine, ""},
        {"only career notes", "Vermerke zur Schullaufbahn:\nBericht zur Lage", keine, ""},
        {"a heading twice", "Bemerkungen zu den Noten:\nB\nBemerkungen zu den Noten:\nC",
         "Die Datei \"gewaehlt.txt\" enthält die Überschrift „Bemerkungen zu den Noten:“ mehr als einmal. Es wurde "
         "nichts übernommen.",
         ""},
        {"the first heading twice", "Bemerkungen (z.B. Neigungskurse):\nA\nBemerkungen (z.B. Neigungskurse):\nB",
         "Die Datei \"gewaehlt.txt\" enthält die Überschrift „Bemerkungen (z.B. Neigungskurse):“ mehr als einmal.", ""},
        {"one heading", "Bemerkungen zu den Noten:\nB", "", ""},
        {"headings, nothing under them",
         "Bemerkungen (z.B. Neigungskurse):\nBericht zur individuellen Lernentwicklung:", "", ""},
        {"a line above the first heading", "Schüler: Lea Becker\nBemerkungen zu den Noten:\nB", "",
         "Der Text über der ersten Überschrift gehört zu keinem Abschnitt und wurde nicht übernommen: „Schüler: Lea "
         "Becker“"},
    };
    const QString path = tempPath("gewaehlt.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(TextCodec::writeFile(path, c.text).erledigt());
        Sections got{"a", "b", "c"};
        // Old text, so that a file with nothing left out has to clear it.
        QString weggelassen = "alt";
        const Ergebnis r = BemerkungsdateiWaehlen(path, got.s1, got.s2, got.s3, "", &weggelassen);
        EXPECT_EQ(r.erledigt(), c.grund.isEmpty());
        if (c.grund.isEmpty()) {
            Sections erwartet;
            // A file that is taken must give the same sections as its text passed straight to the
            // splitter, so the table need not repeat them.
            ZerlegeBem(c.text, erwartet.s1, erwartet.s2, erwartet.s3);
            EXPECT_EQ(got, erwartet);
            EXPECT_TRUE(c.weggelassen.isEmpty() ? weggelassen.isEmpty() : weggelassen.startsWith(c.weggelassen))
                << weggelassen.toStdString();
        } else {
            EXPECT_TRUE(r.grund().startsWith(c.grund)) << r.grund().toStdString();
            // A refusal must leave the text on show untouched, since the chosen file was meant to
            // replace it.
            EXPECT_EQ(got, (Sections{"a", "b", "c"}));
        }
    }
    Sections got{"a", "b", "c"};
    // The argument for left-out text is optional and is omitted here.
    EXPECT_TRUE(BemerkungsdateiWaehlen(tempPath("fehlt.txt"), got.s1, got.s2, got.s3, "").fehlgeschlagen());
    // Neither the refusals nor the missing file opened a message; the caller gets the reason and
    // has to show it.
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(RemarkFiles, PupilFileInAFolder)
{
    EXPECT_EQ(SucheBemOrdnerSch(1, ""), "");
    // A folder that does not exist comes back unchanged, without a file name added.
    EXPECT_EQ(SucheBemOrdnerSch(1, tempPath("fehlt")), tempPath("fehlt"));
    // No such file was written: the result is the path built from the pupil's full name, not proof
    // that something is there.
    EXPECT_EQ(SucheBemOrdnerSch(2, BemOrdner), QDir(BemOrdner).filePath("vonderHeideJPaul.txt"));
    // Without a row no name can be built, and the result is empty instead of the bare folder.
    EXPECT_EQ(SucheBemOrdnerSch(99, BemOrdner), "");
}

namespace {
// The demo class with the pupils of the name cases, its remark folder deep
// enough that "../../../" from its sub-folders still lies inside the test's folder.
class RemarkFilesByName : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        ASSERT_TRUE(namensSchuelerEinfuegen());
        // Three folders deep, so a path that climbs out of the remark folder still ends where the
        // test may create files.
        BemOrdner = tempPath("a/b/Bem");
        ASSERT_TRUE(QDir().mkpath(BemOrdner + "/Bem 7a-1"));
    }
};
} // namespace

TEST_F(RemarkFilesByName, EachStoredNameFindsItsFileAndAPathIsRefused)
{
    for (const NamensFall& f : namensFaelle()) {
        // The loop checks the messages for one name at a time, so those of the previous name have
        // to go.
        dialogs.log.clear();
        QString koederDatei;
        if (f.abgelehnt()) // where the dotted name rule would lead: two folders above the remark folder
            koederDatei = koeder(BemOrdner + "/Bem 7a-1/" + f.name + f.vorname.left(3) + stufe + ".txt");
        else
            EXPECT_TRUE(TextCodec::writeFile(QDir(BemOrdner).filePath(f.datei), kWohlgeformt).erledigt());
        Sections got{"a", "b", "c"};
        bool gefunden = false;
        QString datei = "vorher";
        LeseBemerkungen(f.nummer, got.s1, got.s2, got.s3, "", gefunden, datei, stufe);
        if (f.abgelehnt()) {
            // Makes sure that the decoy really lies outside the remark folder; inside it, the
            // refusal below would prove nothing.
            EXPECT_FALSE(koederDatei.startsWith(BemOrdner));
            EXPECT_FALSE(gefunden);
            EXPECT_EQ(got, (Sections{"a", "b", "c"}));
            // The name is refused before a candidate path is formed from it, so datei keeps its
            // old value and the decoy is not opened.
            EXPECT_EQ(datei, "vorher");
            EXPECT_EQ(dialogs.texts(), QStringList{DateinameAbgelehnt(f.name, f.vorname)});
            // The function that merely builds a path refuses the name as well and returns nothing
            // a caller could open.
            EXPECT_EQ(SucheBemOrdnerSch(f.nummer, BemOrdner), "");
        } else {
            EXPECT_TRUE(gefunden) << f.datei.toStdString();
            EXPECT_EQ(datei, QDir(BemOrdner).filePath(f.datei));
            EXPECT_EQ(got.s1, "Kurs: Informatik");
            EXPECT_TRUE(dialogs.log.isEmpty());
            // Both functions must arrive at the same path for a name, or a text might be read from
            // one file and looked for in another.
            EXPECT_EQ(SucheBemOrdnerSch(f.nummer, BemOrdner), datei);
        }
    }
}

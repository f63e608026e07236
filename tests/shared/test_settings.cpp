/*
 * Exercises how one school class's settings file is found, read, applied and written back. Most
 * tests put raw text on disk, call loadPrefs() and then look at the global variables, the menu
 * texts, the recorded dialogs and the rewritten file; others call extractDirectives() and
 * applyDirectives(), or prefspeichern(), directly. The settings live in globals, so a test that
 * runs several inputs through a load and needs a fresh start calls resetAllState() and then sets
 * PrefKlasse again, because the file name depends on it. Later tests cover moving the file from
 * its old place, the first run, write protection and files that cannot be read.
 */
#include "support/Fixtures.h"
#include "support/Stoerungen.h"
#include "support/Unlesbar.h"

#include "shared/Dateiabdruck.h"
#include "shared/DruckState.h"
#include "shared/MenuTexts.h"
#include "shared/PageSetupText.h"
#include "shared/ProgramFolder.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace DateiverwaltungUa;

namespace {
// Gives empty bytes both for an empty file and for one that cannot be opened, so tests that care
// about the difference ask QFileInfo::exists(). The file is opened without text mode, which keeps
// any carriage return visible to the checks.
QByteArray leseDatei(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Creates the parent folder first, so a test can place a file in the settings folder before the
// program has made it. The function has to return void because ASSERT_TRUE returns from it; a
// failure ends only this helper, and the calling test runs on.
void schreibeDatei(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Drops just the one empty piece after the final line feed: "a\nb\n" gives two lines, "a\n\n"
// gives "a" and an empty line, and empty input gives no lines. Line counts in the tests rely on
// this.
QStringList zeilen(const QByteArray& bytes)
{
    QStringList z = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

// Builds the page text through the same conversion the program uses. Width and height are in
// points and describe the upright sheet; landscape is passed as the orientation, not by swapping
// the two numbers.
QString seitenformat(double w, double h, QPageLayout::Orientation o = QPageLayout::Portrait)
{
    return PageSetupText::toText(QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Point), o, QMarginsF()));
}
} // namespace

// Fixture for class 7b. It adds short ways to place a settings file, load it and read back what
// was written; the dialogs object inherited from the base records the messages and supplies queued
// answers.
class SettingsTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        // Comes after the base set-up and fixes the file name the tests expect, Kalv7b.pref.
        DateiverwaltungUa::PrefKlasse = QStringLiteral("7b");
    }
    QString programm(const QString& name = {}) const
    {
        return name.isEmpty() ? ProgramFolder::path() : ProgramFolder::child(name);
    }
    // Writes the class's settings file with the given lines and loads it.
    void lade(const QByteArray& inhalt)
    {
        schreibeDatei(prefDateiPfad(), inhalt);
        // Loading also saves when the file can be written, so geschrieben() afterwards shows the
        // program's own output and not the text passed in here.
        loadPrefs();
    }
    QStringList geschrieben() const { return zeilen(leseDatei(prefDateiPfad())); }
    // Counts entries instead of just finding one, so a test can prove that a message came exactly
    // once. Only the main text is searched, not the explanation.
    int meldungen(const QString& fragment) const
    {
        int n = 0;
        for (const auto& a : dialogs.log)
            n += a.text.contains(fragment) ? 1 : 0;
        return n;
    }
};

TEST_F(SettingsTest, PlaceAndName)
{
    EXPECT_EQ(prefDateiPfad(), programm("Pref-Ordner/Kalv7b.pref"));
    EXPECT_EQ(prefDateiPfadAlterOrt(), programm("Kalv7b.pref"));
}

// Runs only the reading and applying steps, without loadPrefs(). The defaults of a full load are
// therefore not filled in, and a case without a #Size line expects size 0 and no menu text.
TEST_F(SettingsTest, DirectiveValues)
{
    // In a heading only the first blank after the key is a separator: "#Ueberschrift  Klasse  7b "
    // keeps one leading blank, the double blank inside and the trailing one. A line without a key
    // continues the value before it, with nothing put in between, so " und zwei" brings its own
    // blank.
    struct Case {
        const char* datei;
        bool update;
        int size;
        QString sizeMenu;
        QString ueberschrift;
    } cases[] = {
        {"#UPDATE  Ja\n", true, 0, "", ""},
        {"#update nein\n#Update ja \n", true, 0, "", ""},
        {"#Update ja\n#Update\n", true, 0, "", ""}, // no blank: ignored, the switch keeps its value
        {"#Update jaja\n", false, 0, "", ""},
        {"#Size 12\n", false, 12, "Größe 12", ""},
        {"#SIZE 12.9pt\n", false, 12, "Größe 12", ""},
        // A size the menu does not offer: the nearest one it does (smaller
        // ones cannot be read, larger ones print headings over each other);
        // 13 lies as near to 12 as to 14 and, like a fraction, goes down.
        {"#Size  -3.7\n", false, 7, "Größe 7", ""},
        {"#Size 6\n", false, 7, "Größe 7", ""},
        {"#Size 7\n", false, 7, "Größe 7", ""},
        {"#Size 13\n", false, 12, "Größe 12", ""},
        {"#Size 14\n", false, 14, "Größe 14", ""},
        {"#Size 20\n", false, 14, "Größe 14", ""},
        {"#Size 99999999999\n", false, 14, "Größe 14", ""},
        // No number at all: the size a class starts with, not the smallest.
        {"#Size x\n", false, 10, "Größe 10", ""},
        {"#Size abc\n", false, 10, "Größe 10", ""},
        {"#Size \n", false, 10, "Größe 10", ""},
        {"#Size -\n", false, 10, "Größe 10", ""},
        {"#Size 12\n#Size nan\n", false, 10, "Größe 10", ""},
        {"#Ueberschrift  Klasse  7b \n", false, 0, "", " Klasse  7b "},
        {"#Ueberschrift Teil eins\n und zwei\n\n", false, 0, "", "Teil eins und zwei"},
        {"Vorspann ohne Schlüssel\n#Ueberschrift A\n", false, 0, "", "A"},
        {"#Ueberschrift A\n#\n#Farbe rot\nB\n", false, 0, "", "A"},
    };
    for (const auto& c : cases) {
        // Without the reset, a switch or size from the previous case would still be set and could
        // hide a directive that was ignored.
        resetAllState();
        DateiverwaltungUa::PrefKlasse = QStringLiteral("7b");
        const QString datei = tempPath("d.pref");
        schreibeDatei(datei, c.datei);
        ASSERT_TRUE(extractDirectives(datei));
        applyDirectives();
        SCOPED_TRACE(c.datei);
        EXPECT_EQ(globalsModule::updatesuchen, c.update);
        EXPECT_EQ(Druck::FontSize, c.size);
        EXPECT_EQ(MenuTexts::text("Fontgroesse"), c.sizeMenu);
        EXPECT_EQ(globalsModule::ueberschrift, c.ueberschrift);
    }
    // Looks at what the last case of the table left behind, so a new case must go before it. The
    // key is stored in lower case, and the line "B" was joined to "rot" without a blank.
    EXPECT_EQ(gDirectives.last().name, "farbe");
    EXPECT_EQ(gDirectives.last().text, "rotB");
}

// Two #Font lines show that the later one wins in the global, in the menu and in the rewritten
// file, where the earlier one must not survive.
TEST_F(SettingsTest, NumbersMarginsAndLaterFontWins)
{
    lade("#Font Times\n#RandOben 40\n#RandLinks -5\n#RaOben2 7\n#RaLinks2 8\n#Font Helvetica\n");
    EXPECT_EQ(Druck::FontName, "Helvetica");
    EXPECT_EQ(MenuTexts::text("SchriftFonts"), "Helvetica");
    EXPECT_EQ(Druck::RaOb, 40);
    EXPECT_EQ(Druck::RaLi, -5);
    EXPECT_EQ(Druck::RaOb2, 7);
    EXPECT_EQ(Druck::RaLi2, 8);
    EXPECT_TRUE(geschrieben().contains("#RandLinks -5"));
    EXPECT_TRUE(geschrieben().contains("#Font Helvetica"));
    EXPECT_FALSE(geschrieben().contains("#Font Times"));
}

// A margin beyond any paper is kept to the largest page side (a printout
// adds its positions to it), one without a number is 0; what is kept is
// what the file gets back.
TEST_F(SettingsTest, MarginsStayWithinThePaper)
{
    // 99999999999 does not fit into a 32-bit integer, so the limit has to apply before the value
    // is narrowed, or it would wrap. 20001 tests the first value above the limit.
    lade("#RandOben 99999999999\n#RandLinks -99999999999\n#RaOben2 20001\n#RaLinks2 nan\n");
    EXPECT_EQ(Druck::RaOb, 20000);
    EXPECT_EQ(Druck::RaLi, -20000);
    EXPECT_EQ(Druck::RaOb2, 20000);
    EXPECT_EQ(Druck::RaLi2, 0);
    for (const char* z : {"#RandOben 20000", "#RandLinks -20000", "#RaOben2 20000", "#RaLinks2 0"})
        EXPECT_TRUE(geschrieben().contains(z)) << z;
}

TEST_F(SettingsTest, DefaultsWithoutFontAndSize)
{
    // Values left over from another class must not survive the load, so font and size start with
    // something other than the defaults.
    Druck::FontName = "Courier";
    Druck::FontSize = 14;
    lade("#DB \n");
    EXPECT_EQ(Druck::FontName, "Arial");
    EXPECT_EQ(Druck::FontSize, 10);
    EXPECT_EQ(MenuTexts::text("SchriftFonts"), ""); // only a file's font sets the menu item
    EXPECT_EQ(DBPfad, "");
    EXPECT_TRUE(geschrieben().contains("#DB "));
}

// Saves straight from the globals. Each of them has a value of its own, so two settings written
// under each other's key would show up.
TEST_F(SettingsTest, WrittenFileOrder)
{
    DownloadPfad = "/dl";
    globalsModule::updatesuchen = false;
    OrdnBausteinePfad = "/b";
    OrdnKompPfad = "/k";
    OrdnVorlagenPfad = "/v";
    globalsModule::faecherliste = "Deu, Eng";
    Codierung = "Win";
    DBPfad = "/k/7b.rbd";
    Druck::FontName = "Arial";
    globalsModule::ueberschrift = "Kompetenzen";
    Druck::FontSize = 10;
    Druck::RaOb2 = 1;
    Druck::RaLi2 = 2;
    Druck::RaOb = 3;
    Druck::RaLi = -4;
    prefspeichern();
    const QStringList erwartet{
        "#Download /dl",     "#Update nein", "#PfadBau /b",   "#PfadKomp /k", "#PfadVorlagen /v",
        "#Faecher Deu, Eng", "#Code Win",    "#DB /k/7b.rbd", "#Font Arial",  "#Ueberschrift Kompetenzen",
        "#Size 10",          "#RaOben2 1",   "#RaLinks2 2",   "#RandOben 3",  "#RandLinks -4"};
    EXPECT_EQ(geschrieben(), erwartet); // 15 lines: no page format, no notes folder
    // zeilen() hides the final line feed, so the raw bytes are checked for it here.
    EXPECT_TRUE(leseDatei(prefDateiPfad()).endsWith("#RandLinks -4\n"));

    // A notes folder and a page format add one line each, 15 + 2 = 17. The folder goes in at index
    // 1 and moves #Update to index 2, while the page format comes last at index 16.
    AnmOrdner = tempPath("Notizen");
    globalsModule::updatesuchen = true;
    Druck::gThePrintSettings = "PaperName=A4;Width=595;Height=842";
    prefspeichern();
    const QStringList z = geschrieben();
    // Must stop the test on a wrong count, because z[16] below would otherwise read past the end
    // of the list.
    ASSERT_EQ(z.size(), 17);
    EXPECT_EQ(z[1], "#PfadAnm " + tempPath("Notizen"));
    EXPECT_EQ(z[2], "#Update ja");
    EXPECT_EQ(z[16], "#Seitenformat PaperName=A4;Width=595;Height=842");
}

// For each margin key, the first match in any letter case is replaced as a whole:
// "marginleft=2500" becomes "MarginLeft=0", taking the standard spelling too. The second match
// stays at 2500.
TEST_F(SettingsTest, MarginRewriteFirstOccurrenceIgnoringCase)
{
    Druck::gThePrintSettings = "a;marginleft=2500;MarginLeft=2500;MARGINTOP=2500;MarginTop=2500";
    prefspeichern();
    const QString erwartet = "a;MarginLeft=0;MarginLeft=2500;MarginTop=0;MarginTop=2500";
    // Saving changes the global itself, not only the text in the file, so both have to agree
    // afterwards.
    EXPECT_EQ(Druck::gThePrintSettings, erwartet);
    EXPECT_EQ(geschrieben().last(), "#Seitenformat " + erwartet);
    // A margin other than 2500 is left alone.
    EXPECT_EQ(randKorrektur("MarginLeft=10"), "MarginLeft=10");
}

// A value holding a line break is written on one line, so it can neither split
// into two lines nor smuggle in a setting of its own.
TEST_F(SettingsTest, LineBreakInValueWrittenAsBlank)
{
    DBPfad = "/richtig.rbd";
    // Covers the three kinds of line end. The pair \r\n becomes a single blank, as do the lone \r
    // and the lone \n, so the embedded #DB stays inside the heading.
    globalsModule::ueberschrift = "Zeile1\r\n#DB /falsch.rbd\rZeile3\nEnde";
    prefspeichern();
    EXPECT_TRUE(geschrieben().contains("#Ueberschrift Zeile1 #DB /falsch.rbd Zeile3 Ende"));
    EXPECT_EQ(geschrieben().size(), 15);
    // Clears the globals so that the values checked below can only come from the file.
    resetAllState();
    DateiverwaltungUa::PrefKlasse = "7b";
    loadPrefs();
    EXPECT_EQ(globalsModule::ueberschrift, "Zeile1 #DB /falsch.rbd Zeile3 Ende");
    EXPECT_EQ(DBPfad, "/richtig.rbd");
}

// A path with a line break in a folder's name would come back as another
// folder's path: it is not stored at all, nor is its file's fingerprint, and
// choosing it is refused with a message.
TEST_F(SettingsTest, PathsTheFileCannotHoldAreNeverChanged)
{
    // The two paths differ only in a line feed against a blank. Both files exist with the same
    // content, so a path stored with its break turned into a blank would point at a real file of
    // the wrong folder.
    const QString geteilt = tmp.path() + "/Klasse\n7b/7b.rbd";
    const QString anderer = tmp.path() + "/Klasse 7b/7b.rbd";
    for (const QString& pfad : {geteilt, anderer}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(pfad).absolutePath()));
        schreibeDatei(pfad, "SQLite format 3");
    }
    DBPfad = geteilt;
    OrdnBausteinePfad = tmp.path() + "/Bau\r\nsteine";
    OrdnKompPfad = tmp.path() + "/Raster";
    prefspeichern();
    // The key is still written, with an empty value; only the path is left out. The folder without
    // a line break is stored as usual.
    EXPECT_TRUE(geschrieben().contains("#DB ")) << qPrintable(geschrieben().join('\n'));
    EXPECT_TRUE(geschrieben().contains("#PfadBau ")) << qPrintable(geschrieben().join('\n'));
    EXPECT_TRUE(geschrieben().contains("#PfadKomp " + tmp.path() + "/Raster"));
    EXPECT_FALSE(leseDatei(prefDateiPfad()).contains("Klasse 7b"));

    Dateiabdruck::merken(geteilt);
    // Remembering the split path does not even create the store, and neither path may count as
    // unchanged afterwards.
    EXPECT_FALSE(QFileInfo::exists(Dateiabdruck::ablage()));
    EXPECT_FALSE(Dateiabdruck::unveraendert(geteilt));
    EXPECT_FALSE(Dateiabdruck::unveraendert(anderer));
    // The two halves such a path left in the file earlier go at the next write.
    schreibeDatei(Dateiabdruck::ablage(), (tmp.path() + "/Klasse\n7b/7b.rbd\t15 1 ab\n").toUtf8());
    Dateiabdruck::merken(anderer);
    EXPECT_TRUE(Dateiabdruck::unveraendert(anderer));
    // One line is left: the entry for the path just remembered. Both halves of the old entry are
    // gone.
    EXPECT_EQ(zeilen(leseDatei(Dateiabdruck::ablage())).size(), 1) << leseDatei(Dateiabdruck::ablage()).toStdString();
    Dateiabdruck::vergessen(anderer);
    // Holds for an emptied store as well as for one that no longer exists, since leseDatei()
    // returns empty bytes for both.
    EXPECT_TRUE(leseDatei(Dateiabdruck::ablage()).isEmpty());

    EXPECT_TRUE(pfadWaehlbar(anderer));
    // Has to come before the refused path, because it shows that an acceptable path is let through
    // without any message.
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_FALSE(pfadWaehlbar(geteilt));
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, "Dieser Ordner oder diese Datei kann nicht gewählt werden.");
    EXPECT_TRUE(dialogs.log[0].explanation.contains("Zeilenumbruch"));
}

// An unknown key reaches gDirectives under its lower-case name, but the file is written from the
// known settings, so it is gone after the first load.
TEST_F(SettingsTest, UnknownKeyReadButDroppedOnRewrite)
{
    lade("#Farbe rot\n#DB /x.rbd\n");
    bool gelesen = false;
    for (const auto& d : gDirectives)
        gelesen |= d.name == "farbe" && d.text == "rot";
    EXPECT_TRUE(gelesen);
    EXPECT_EQ(DBPfad, "/x.rbd");
    EXPECT_FALSE(leseDatei(prefDateiPfad()).contains("Farbe"));
}

TEST_F(SettingsTest, PageFormatMenuText)
{
    // The text follows the measurements. Width 842 with height 595 is "quer" although the text
    // says Portrait. A longer side of 1101 gives A3, while 1100 by 1100 still gives A4 and, being
    // square, no "quer". Unreadable text falls back to A4; empty text gives the bare menu label.
    struct Case {
        QString setup;
        QString text;
    } cases[] = {
        {seitenformat(595, 842, QPageLayout::Landscape), "DIN A4, quer"},
        {"PaperName=Custom;Width=842;Height=595;Orientation=Portrait", "DIN A4, quer"},
        {seitenformat(595, 842), "DIN A4"},
        {seitenformat(842, 1191), "DIN A3"},
        {seitenformat(1000, 1101), "DIN A3"},
        {seitenformat(842, 1191, QPageLayout::Landscape), "DIN A3, quer"},
        {"Width=1101;Height=1000", "DIN A3, quer"},
        {seitenformat(1100, 1100), "DIN A4"},
        {"unlesbar", "DIN A4"},
        {"", "Seitenformat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(seitenformatText(c.setup), c.text) << c.setup.toStdString();
}

TEST_F(SettingsTest, LoadSetsPageFormatItemOrAsksForOne)
{
    lade(("#Seitenformat " + seitenformat(595, 842, QPageLayout::Landscape) + "\n").toUtf8());
    EXPECT_EQ(MenuTexts::text("DruckPageSetup"), "DIN A4, quer");
    EXPECT_FALSE(dialogs.asked("Bitte Seitenformat"));

    resetAllState();
    DateiverwaltungUa::PrefKlasse = "7b";
    // Without a page format the load asks the user to choose one and writes no #Seitenformat line,
    // so the file does not pretend that a choice was made.
    lade("#Font Arial\n");
    EXPECT_EQ(MenuTexts::text("DruckPageSetup"), "Seitenformat");
    EXPECT_TRUE(dialogs.texts().contains("Bitte Seitenformat und Zeichensatz wählen\nund die Einstellungen sichern."));
    EXPECT_FALSE(leseDatei(prefDateiPfad()).contains("#Seitenformat"));
}

TEST_F(SettingsTest, SubjectList)
{
    // The separator is a comma followed by a blank. "Deu,Eng,Mat" therefore stays a single item,
    // while "Bio, Ch" gives two; an empty list is replaced by the three default subjects. The text
    // is written back as it stands, without tidying.
    struct Case {
        QByteArray zeile;
        QString liste;
        QStringList items;
    } cases[] = {
        {"#Faecher \n", "Deu, Eng, Mat", {"Deu", "Eng", "Mat"}},
        {"#Faecher Deu,Eng,Mat\n", "Deu,Eng,Mat", {"Deu,Eng,Mat"}},
        {"#Faecher Bio, Ch\n", "Bio, Ch", {"Bio", "Ch"}},
    };
    for (const auto& c : cases) {
        resetAllState();
        DateiverwaltungUa::PrefKlasse = "7b";
        lade(c.zeile);
        EXPECT_EQ(globalsModule::faecherliste, c.liste);
        EXPECT_EQ(globalsModule::faecherL, c.items);
        EXPECT_TRUE(geschrieben().contains("#Faecher " + c.liste));
    }
}

TEST_F(SettingsTest, DefaultFolders)
{
    const QString weg = tempPath("Geloescht");
    const QString eigene = tempPath("EigeneBausteine");
    QDir().mkpath(eigene);
    // Three kinds of entry: an absolute path to a folder that does not exist, one that does exist,
    // and a relative path. Only the existing folder is kept; the other two are replaced by
    // defaults below the program folder.
    lade(("#PfadKomp " + weg + "\n#PfadBau " + eigene + "\n#PfadVorlagen relativ\n").toUtf8());
    EXPECT_EQ(OrdnKompPfad, programm("Kompetenzraster"));
    EXPECT_EQ(OrdnKompetenzen, programm("Kompetenzraster"));
    EXPECT_EQ(OrdnBausteinePfad, eigene);
    EXPECT_EQ(OrdnBausteine, eigene);
    EXPECT_EQ(OrdnVorlagen, programm("Textvorlagen"));
    // The template folder is created during the load. The default folders for the grids and the
    // text blocks are only named, not created.
    EXPECT_TRUE(QFileInfo(programm("Textvorlagen")).isDir());
    EXPECT_FALSE(QFileInfo::exists(programm("Kompetenzraster")));
    EXPECT_TRUE(geschrieben().contains("#PfadKomp " + programm("Kompetenzraster")));

    resetAllState();
    DateiverwaltungUa::PrefKlasse = "7b";
    lade("#PfadBau \n");
    EXPECT_EQ(OrdnBausteine, programm("Bausteine"));
    EXPECT_FALSE(QFileInfo::exists(programm("Bausteine")));
}

TEST_F(SettingsTest, NotesFolderOnlyFromAnAbsolutePath)
{
    lade("#PfadAnm relativ/ordner\n");
    // The text from the file is kept in AnmOrdnerPfad, but AnmOrdner stays empty for a relative
    // path, and then no #PfadAnm line is written.
    EXPECT_EQ(AnmOrdnerPfad, "relativ/ordner");
    EXPECT_EQ(AnmOrdner, "");
    EXPECT_FALSE(leseDatei(prefDateiPfad()).contains("#PfadAnm"));

    // The trailing slash is removed before the folder is used and stored.
    lade(("#PfadAnm " + tempPath("Notizen") + "/\n").toUtf8());
    EXPECT_EQ(AnmOrdner, tempPath("Notizen"));
    EXPECT_TRUE(geschrieben().contains("#PfadAnm " + tempPath("Notizen")));
}

TEST_F(SettingsTest, LineEndsAndEncodings)
{
    // The first three cases differ only in their line ends; the fourth has a byte order mark and
    // no final line end. In the last one the literal is split after \xFC because the following "f"
    // would otherwise be read as part of the hex escape.
    struct Case {
        QByteArray bytes;
        QString ueberschrift;
    } cases[] = {
        {"#DB /a.rbd\n#Ueberschrift Prüfung\n", "Prüfung"},
        {"#DB /a.rbd\r\n#Ueberschrift Prüfung\r\n", "Prüfung"},
        {"#DB /a.rbd\r#Ueberschrift Prüfung\r", "Prüfung"},
        {"\xEF\xBB\xBF#DB /a.rbd\n#Ueberschrift Prüfung", "Prüfung"},
        {"#DB /a.rbd\r\n#Ueberschrift Pr\xFC"
         "fung \x80\r\n",
         "Prüfung €"}, // Windows Latin 1
    };
    for (const auto& c : cases) {
        resetAllState();
        DateiverwaltungUa::PrefKlasse = "7b";
        lade(c.bytes);
        EXPECT_EQ(DBPfad, "/a.rbd");
        EXPECT_EQ(globalsModule::ueberschrift, c.ueberschrift);
        // Always written back as UTF-8 with LF.
        EXPECT_TRUE(leseDatei(prefDateiPfad()).contains(("\n#Ueberschrift " + c.ueberschrift + "\n").toUtf8()));
        EXPECT_FALSE(leseDatei(prefDateiPfad()).contains('\r'));
    }
}

TEST_F(SettingsTest, DamagedFileGivesDefaults)
{
    static const char roh[] = "\x00\xFF\xFE#\x01\x02 \n\x00#Size\xC3\x28 1\r\r\n#";
    // The length is given explicitly, less the closing zero, because the data starts with a zero
    // byte and would otherwise count as an empty string.
    QByteArray muell(roh, sizeof(roh) - 1);
    // 73 is odd, so multiplying by it modulo 256 yields every byte value exactly once, in a
    // scattered order.
    for (int i = 0; i < 256; ++i)
        muell.append(char((i * 73) & 0xFF));
    lade(muell);
    EXPECT_EQ(Druck::FontName, "Arial");
    EXPECT_EQ(Druck::FontSize, 10);
    EXPECT_EQ(globalsModule::faecherliste, "Deu, Eng, Mat");
    EXPECT_EQ(OrdnVorlagen, programm("Textvorlagen"));
    // The usual 15 lines show that nothing from the damaged input found its way into the rewritten
    // file as an extra line.
    EXPECT_EQ(geschrieben().size(), 15);
}

// Reads add to gDirectives instead of replacing it, so both files take effect together. The first
// line of b has no key before it in its own file and must not be attached to the #DB value read
// from a.
TEST_F(SettingsTest, ContinuationNeverReachesAnEarlierRead)
{
    const QString a = tempPath("a.pref"), b = tempPath("b.pref");
    schreibeDatei(a, "#DB /a.rbd\n");
    schreibeDatei(b, "fremde Zeile\n#Font Times\n");
    ASSERT_TRUE(extractDirectives(a));
    ASSERT_TRUE(extractDirectives(b));
    applyDirectives();
    EXPECT_EQ(DBPfad, "/a.rbd");
    EXPECT_EQ(Druck::FontName, "Times");
    EXPECT_FALSE(extractDirectives(tempPath("fehlt.pref")));
    EXPECT_FALSE(extractDirectives(tmp.path())); // a folder
    EXPECT_EQ(gDirectives.size(), 3);
}

TEST_F(SettingsTest, MovedFromOldPlace)
{
    const QByteArray inhalt = "#DB /alt.rbd\n#Font Times\n";
    schreibeDatei(programm("Kalv7b.pref"), inhalt);
    loadPrefs();
    EXPECT_FALSE(QFileInfo::exists(programm("Kalv7b.pref")));
    EXPECT_EQ(DBPfad, "/alt.rbd");
    EXPECT_EQ(Druck::FontName, "Times");
    // Looks for the setting instead of comparing the whole file, because the load rewrites the
    // moved file in full.
    EXPECT_TRUE(geschrieben().contains("#DB /alt.rbd"));
    EXPECT_FALSE(dialogs.asked("Soll eine neue Datei"));
    EXPECT_FALSE(dialogs.asked("verschoben"));
}

TEST_F(SettingsTest, OldPlaceWriteProtectedIsStillMoved)
{
    const QString alt = programm("Kalv7b.pref");
    schreibeDatei(alt, "#DB /alt.rbd\n");
    // Takes away the write permission. The user is warned, yet the move goes ahead and the
    // settings are applied.
    QFile::setPermissions(alt, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    loadPrefs();
    EXPECT_TRUE(dialogs.texts().contains("Die Datei 'Kalv7b.pref' ist schreibgeschützt. Das Programm kann so nicht "
                                         "arbeiten."));
    EXPECT_FALSE(QFileInfo::exists(alt));
    EXPECT_EQ(DBPfad, "/alt.rbd");
}

// The old file is only deleted once an identical copy exists in the settings folder.
TEST_F(SettingsTest, FailedMoveKeepsOldFile)
{
    const QByteArray inhalt = "#DB /alt.rbd\n";
    schreibeDatei(programm("Kalv7b.pref"), inhalt);
    // A plain file occupies the folder's name, so creating the folder fails. The settings are then
    // read from the old place, and two messages follow: one about the move, one about the save.
    schreibeDatei(programm("Pref-Ordner"), "kein Ordner"); // the settings folder cannot be made
    loadPrefs();
    EXPECT_EQ(leseDatei(programm("Kalv7b.pref")), inhalt);
    EXPECT_EQ(DBPfad, "/alt.rbd");
    EXPECT_TRUE(dialogs.asked("' kann nicht in den Pref-Ordner verschoben werden."));
    EXPECT_TRUE(dialogs.texts().contains("Der Pref-Ordner kann nicht eingerichtet werden."));
    EXPECT_FALSE(dialogs.asked("Desktop"));
    // Both messages say which folder could not be made; the reason is the system's own.
    const QString ordner = "\"" + QDir::toNativeSeparators(programm("Pref-Ordner")) + "\" kann nicht angelegt werden: ";
    // Only entries that name the folder and also give the path in their explanation count, so both
    // messages must carry the reason.
    int mitGrund = 0;
    for (const auto& a : dialogs.log)
        mitGrund += a.text.contains("Pref-Ordner") && a.explanation.contains(ordner) ? 1 : 0;
    EXPECT_EQ(mitGrund, 2) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(dialogs.asked("Soll eine neue Datei"));
}

// The settings folder cannot be made on a full disk: the message says so and
// guesses at no write protection.
TEST_F(SettingsTest, SettingsFolderOnAFullDiskNamesTheCause)
{
    const KleinesTmpfs t = kleinesTmpfs(256, 1);
    if (t.rolle == KleinesTmpfs::Nicht)
        GTEST_SKIP() << t.grund.toStdString();
    // For this role the body ends without checks; the checks below are only for the remaining
    // role, which works in t.ordner.
    if (t.rolle == KleinesTmpfs::Eltern)
        return;
    // Has to come before the save, because the settings folder is looked for below the program
    // folder.
    ProgramFolder::setPath(t.ordner);
    EXPECT_FALSE(prefspeichern());
    // The position in texts() is used as an index into dialogs.log, so both must list the messages
    // in the same order. A missing message gives -1, which the next check stops.
    const qsizetype i = dialogs.texts().indexOf("Der Pref-Ordner kann nicht eingerichtet werden.");
    ASSERT_GE(i, 0) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(dialogs.log[i].explanation.contains("Auf dem Datenträger ist kein Platz mehr frei."))
        << dialogs.log[i].explanation.toStdString();
    EXPECT_FALSE(dialogs.asked("Schreibschutz"));
    EXPECT_FALSE(QFileInfo::exists(programm("Pref-Ordner")));
}

TEST_F(SettingsTest, OldPlaceBesideExistingSettingsFile)
{
    schreibeDatei(programm("Kalv7b.pref"), "#DB /gleich.rbd\n");
    schreibeDatei(prefDateiPfad(), "#DB /gleich.rbd\n");
    loadPrefs();
    EXPECT_FALSE(QFileInfo::exists(programm("Kalv7b.pref"))); // a finished copy: the old one goes
    EXPECT_FALSE(dialogs.asked("ältere Datei"));

    // By now the first load has rewritten the settings file. The old file differs from it, so both
    // are kept, the one in the settings folder is used and the user is told about the other.
    schreibeDatei(programm("Kalv7b.pref"), "#DB /alt.rbd\n");
    loadPrefs();
    EXPECT_EQ(leseDatei(programm("Kalv7b.pref")), "#DB /alt.rbd\n"); // nothing lost
    EXPECT_EQ(DBPfad, "/gleich.rbd");
    EXPECT_TRUE(dialogs.asked("Im Programmordner liegt noch eine ältere Datei 'Kalv7b.pref'."));
}

TEST_F(SettingsTest, FirstRunNewFile)
{
    // The marker shows that choosing a new file sets font and size but leaves the subject list
    // alone. The folders stay empty too, and nothing is written yet, not even the settings folder.
    globalsModule::faecherliste = "X";
    dialogs.answer("Neue Datei");
    loadPrefs();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].kind, "question");
    EXPECT_EQ(dialogs.log[0].text,
              "Soll eine neue Datei mit den Klasseneinstellungen (Kalv7b.pref) eingerichtet werden?");
    EXPECT_EQ(dialogs.log[0].buttons, QStringList({"Neue Datei", "Datei suchen"}));
    EXPECT_EQ(Druck::FontName, "Arial");
    EXPECT_EQ(Druck::FontSize, 10);
    EXPECT_EQ(globalsModule::faecherliste, "X");
    EXPECT_EQ(OrdnVorlagen, "");
    EXPECT_FALSE(QFileInfo::exists(prefOrdnerPfad()));

    // The login writes the file once the database is open.
    DBPfad = "/klasse/7b.rbd";
    globalsModule::faecherliste.clear();
    prefspeichern();
    const QStringList z = geschrieben();
    EXPECT_TRUE(z.contains("#Update nein"));
    EXPECT_TRUE(z.contains("#DB /klasse/7b.rbd"));
    EXPECT_TRUE(z.contains("#Size 10"));
    EXPECT_TRUE(z.contains("#PfadBau "));
}

TEST_F(SettingsTest, FirstRunChooserCancelled)
{
    loadPrefs(); // unanswered question: "Datei suchen"; the chooser is cancelled
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_EQ(dialogs.log[1].kind, "openFile");
    EXPECT_EQ(dialogs.log[1].text, "Wählen Sie die Datei - Kalv7b.pref");
    EXPECT_EQ(dialogs.log[1].startDir, programm());
    EXPECT_TRUE(dialogs.log[1].filter.contains("*.pref"));
    EXPECT_TRUE(dialogs.log[1].filter.contains("*.txt"));
    EXPECT_FALSE(QFileInfo::exists(prefDateiPfad()));

    // Answers are used up in the order they are queued: first the button, then the path for the
    // chooser. A path to a file that does not exist ends like a cancelled choice, with no settings
    // file and no defaults for the subjects.
    dialogs.answer("Datei suchen").answer(tempPath("gibtsnicht.pref"));
    loadPrefs();
    EXPECT_FALSE(QFileInfo::exists(prefDateiPfad()));
    EXPECT_EQ(globalsModule::faecherliste, "");
}

// The settings of the picked file are taken over and saved under the name of class 7b, while the
// picked file itself stays as it was, byte for byte.
TEST_F(SettingsTest, PickedFileOfAnotherClass)
{
    const QString fremd = tempPath("anderswo/Kalv7a.pref");
    const QByteArray inhalt = "#DB /klassen/7a.rbd\n#Font Times\n";
    schreibeDatei(fremd, inhalt);
    dialogs.answer("Datei suchen").answer(fremd);
    loadPrefs();
    EXPECT_EQ(DBPfad, "/klassen/7a.rbd");
    EXPECT_TRUE(geschrieben().contains("#DB /klassen/7a.rbd"));
    EXPECT_TRUE(geschrieben().contains("#Font Times"));
    EXPECT_EQ(leseDatei(fremd), inhalt);
}

// The mode bits count even for the superuser, who could write the file anyway.
TEST_F(SettingsTest, WriteProtectedSettingsFile)
{
    const QByteArray inhalt = "#DB /x.rbd\n#Font Times\n";
    schreibeDatei(prefDateiPfad(), inhalt);
    QFile::setPermissions(prefDateiPfad(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    loadPrefs();
    EXPECT_EQ(DBPfad, "/x.rbd");
    EXPECT_EQ(Druck::FontName, "Times");
    // Reading still works, and the refused save is reported exactly once per load.
    EXPECT_EQ(meldungen("Die Programmeinstellungen können nicht gesichert werden. Schreibschutz der pref-Datei?"), 1);
    EXPECT_EQ(leseDatei(prefDateiPfad()), inhalt);
    EXPECT_TRUE(istSchreibgeschuetzt(prefDateiPfad()));
    QFile::setPermissions(prefDateiPfad(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(istSchreibgeschuetzt(prefDateiPfad()));
}

// A folder in the file's place, or a name the system cannot look at (a
// damaged disk; here a link to itself), is no missing settings file: it is
// named, no new one is offered, and no save writes over it.
TEST_F(SettingsTest, UnreadableSettingsFileIsNotOverwritten)
{
    for (const Unlesbar art : {Unlesbar::Ordner, Unlesbar::Schleife}) {
        SCOPED_TRACE(name(art));
        ASSERT_TRUE(unlesbarMachen(prefDateiPfad(), art));
        // Messages from the previous round would otherwise satisfy the check for "kann nicht
        // gelesen werden".
        dialogs.log.clear();
        loadPrefs();
        EXPECT_TRUE(dialogs.asked("kann nicht gelesen werden")) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_FALSE(dialogs.asked("Soll eine neue Datei"));
        EXPECT_EQ(OrdnVorlagen, programm("Textvorlagen"));
        // A second, explicit save: the folder or the link must still be in place after it.
        prefspeichern();
        if (art == Unlesbar::Ordner) {
            EXPECT_TRUE(QFileInfo(prefDateiPfad()).isDir());
        } else {
            // The link points to its own path, so an unchanged target proves that no regular file
            // has taken its place.
            EXPECT_EQ(QFile::symLinkTarget(prefDateiPfad()), prefDateiPfad());
        }
        // Frees the path so that the next round can put the other kind of obstacle there.
        entfernen(prefDateiPfad());
    }
}

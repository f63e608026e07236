/*
 * Runs Kompetenzraster against real temporary folders and compares the three places where its
 * result shows: the entries of the combo box, the global list KompFiles and the logged dialogs.
 * Its input also comes through globals, the grade in KlStufe and the folder in OrdnKompetenzen, so
 * both are set before each call. The tests put old values into the box or the list beforehand to
 * tell a replaced value from one left alone.
 */
#include "support/Fixtures.h"
#include "support/Unlesbar.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/GridFiles.h"
#include "shared/Systemgrund.h"
#include "shared/globalsModule.h"
#include "ui/ListControls.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

using namespace MenueListboxPopup;

class GridFilesTest : public KalvTest {
protected:
    // Opening for writing is enough to create each file, and it stays empty: the choice of grids
    // is tested by file name alone. A file that cannot be created fails the test but the path is
    // still returned.
    QString folderWith(const QString& name, const QStringList& files)
    {
        const QString dir = tempPath(name);
        QDir().mkpath(dir);
        for (const QString& f : files) {
            QFile file(QDir(dir).filePath(f));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        return dir;
    }
};

TEST_F(GridFilesTest, ChoosesGridsOfTheGrade)
{
    // The expected order is part of the check: the Fueb grid comes first, the others follow by
    // name without regard to letter case, so KompAlle.txt precedes Kompetenzen10.txt. A name
    // without a digit fits any grade here. The grade is found inside a longer number too: 5
    // accepts Kompetenzen15.txt, while 10 refuses Kompetenzen1.txt.
    const struct {
        int grade;
        QStringList files;
        QStringList expected;
    } cases[] = {
        {7,
         {"Notizen.txt", "Kompetenzen8.txt", "KompetenzIVK.txt", "Kompetenzen7.txt", "KompetenzenFueb.txt",
          "Kompetenzen5_6.txt"},
         {"KompetenzenFueb.txt", "Kompetenzen7.txt", "KompetenzIVK.txt"}},
        {5,
         {"Kompetenzen5_6.txt", "Kompetenzen15.txt", "Kompetenzen7.txt"},
         {"Kompetenzen15.txt", "Kompetenzen5_6.txt"}},
        {10, {"Kompetenzen1.txt", "Kompetenzen10.txt", "KompAlle.txt"}, {"KompAlle.txt", "Kompetenzen10.txt"}},
        // Letter case ignored for the prefix and the overall grid; a digit in
        // the last four characters does not count.
        {7,
         {"kompetenzen.tx1", "KOMPdeutsch.txt", "kompetenzenfueb.TXT"},
         {"kompetenzenfueb.TXT", "KOMPdeutsch.txt", "kompetenzen.tx1"}},
        {7, {"Notizen.txt", "Bausteine7.txt"}, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        globalsModule::KlStufe = c.grade;
        // A new folder per case, raster0, raster1 and so on, keeps the files of one case out of
        // the next.
        DateiverwaltungUa::OrdnKompetenzen = folderWith(QString("raster%1").arg(n++), c.files);
        DateiverwaltungUa::KompFiles = QStringList{"alt.txt"};
        QComboBox popup;
        popup.addItem("alt");
        Kompetenzraster(&popup);
        EXPECT_EQ(DateiverwaltungUa::KompFiles, c.expected);
        QStringList shown;
        for (int i = 0; i < popup.count(); ++i)
            shown << popup.itemText(i);
        EXPECT_EQ(shown, c.expected);
        // Qt reports -1 as the current index of an empty box; otherwise the first grid must be
        // selected.
        EXPECT_EQ(popup.currentIndex(), c.expected.isEmpty() ? -1 : 0);
    }
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(GridFilesTest, MissingFolderOrFileInItsPlace)
{
    const QString missing = "Der Ordner 'Kompetenzraster' fehlt. Bitte diesen Ordner in den Programmordner kopieren.";
    globalsModule::KlStufe = 7;
    // An empty path and a path that does not exist must give the same message. The box is emptied,
    // yet KompFiles keeps its names.
    for (const QString& folder : {QString(), tempPath("gibtsnicht")}) {
        dialogs.log.clear();
        DateiverwaltungUa::OrdnKompetenzen = folder;
        DateiverwaltungUa::KompFiles = QStringList{"Kompetenzen7.txt"};
        QComboBox popup;
        popup.addItem("alt");
        Kompetenzraster(&popup);
        EXPECT_EQ(popup.count(), 0);
        EXPECT_EQ(DateiverwaltungUa::KompFiles, QStringList{"Kompetenzen7.txt"});
        // Stops the test here on a wrong count, since the next line reads the first entry.
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log[0].text, missing);
    }
    // A file where the folder should be: the names from before stay, no message.
    dialogs.log.clear();
    QFile file(tempPath("Kompetenzraster"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    DateiverwaltungUa::OrdnKompetenzen = tempPath("Kompetenzraster");
    QComboBox popup;
    // KompFiles is not set again: the one entry expected below is the name left by the last round
    // of the loop above.
    Kompetenzraster(&popup);
    EXPECT_EQ(popup.count(), 1);
    EXPECT_EQ(popup.itemText(0), "Kompetenzen7.txt");
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// A grid folder that cannot be listed is no folder without grids: named with
// why, and no grid is offered.
TEST_F(GridFilesTest, AFolderThatCannotBeListedIsNamed)
{
    globalsModule::KlStufe = 7;
    DateiverwaltungUa::OrdnKompetenzen = folderWith("Kompetenzraster", {"Kompetenzen7.txt"});
    for (int fehler : kListenfehler) {
        dialogs.log.clear();
        // Must exist before the call and lasts until the end of the round, so each error code is
        // tried on its own.
        const UnlesbarerOrdner u("Kompetenzraster", fehler);
        QComboBox popup;
        Kompetenzraster(&popup);
        EXPECT_EQ(popup.count(), 0);
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log[0].text, "Der Ordner 'Kompetenzraster' kann nicht gelesen werden.");
        EXPECT_EQ(dialogs.log[0].explanation, "Der Ordner \"" + DateiverwaltungUa::OrdnKompetenzen +
                                                  "\" kann nicht gelesen werden: " + Systemgrund::text(fehler));
    }
}

// The path settings window: what it shows, chooses and writes.
#include "Aufraeumen.h"
#include "ShellFixture.h"
#include "support/Beschriftung.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/globalsModule.h"
#include "shell/MenuBar1.h"
#include "shell/Pfaddaten.h"
#include "ui/Preview1.h"

#include <QPlainTextEdit>

// Drives the path settings window through its action methods, with scripted dialogs giving the
// teacher's answers. After a choice the tests compare places that must agree: the static paths in
// DateiverwaltungUa, the window's text areas and the settings of class 7a as lesePref returns
// them. A refused or cancelled choice must leave these as they were. SetUp fills the globals
// before a test asks for the window, since the window shows what they hold. The dialog log tells
// which questions were asked, so tests clear it where they count entries.
class PfaddatenTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        globalsModule::Klasse = QStringLiteral("7a");
        DateiverwaltungUa::PrefKlasse = QStringLiteral("7a");
        // The folder "alt" matters later: the file chooser is expected to start in the folder of
        // the current database, here "alt".
        DateiverwaltungUa::DBPfad = tempPath(QStringLiteral("alt/7a.rbd"));
        DateiverwaltungUa::OrdnKompPfad = tempPath(QStringLiteral("Raster"));
        DateiverwaltungUa::OrdnKompetenzen = DateiverwaltungUa::OrdnKompPfad;
        // No folder is chosen for the text blocks, so the window must show an empty area and not a
        // made-up path.
        DateiverwaltungUa::OrdnBausteinePfad = QString();
    }
    void TearDown() override
    {
        // The windows go while the menu bar still exists, and both go before the base fixture is
        // torn down.
        alleFensterWeg();
        MenuBar1::release();
        KalvTest::TearDown();
    }
};

TEST_F(PfaddatenTest, ShowsTheGlobalsAndChoosesTheDatabaseFile)
{
    Pfaddaten* w = Pfaddaten::get();
    EXPECT_TRUE(beschriftungenGanz(w));
    EXPECT_TRUE(menueTitelSichtbar(w));
    EXPECT_EQ(w->PfadStandard1->toPlainText(), DateiverwaltungUa::DBPfad);
    EXPECT_EQ(w->Pfadkomp1->toPlainText(), DateiverwaltungUa::OrdnKompPfad);
    EXPECT_TRUE(w->PfadBau->toPlainText().isEmpty());
    EXPECT_TRUE(w->Pfadkomp1->isReadOnly());

    // Cancelled: nothing changes, nothing is written.
    w->AuswahlDBPfad_Action();
    // No answer was queued for the call above, so the scripted chooser counted as cancelled.
    EXPECT_EQ(DateiverwaltungUa::DBPfad, tempPath(QStringLiteral("alt/7a.rbd")));
    // SetUp writes no settings for 7a, so an empty text proves that no entry at all was written.
    EXPECT_TRUE(lesePref(QStringLiteral("7a")).isEmpty());

    // A path the settings file cannot hold (a line break in a folder's name)
    // is refused: nothing changes, nothing is written.
    dialogs.answer(tempPath(QStringLiteral("Klasse\n7a/7a.rbd")));
    w->AuswahlDBPfad_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Dieser Ordner oder diese Datei kann nicht gewählt werden.")));
    EXPECT_EQ(DateiverwaltungUa::DBPfad, tempPath(QStringLiteral("alt/7a.rbd")));
    EXPECT_EQ(w->PfadStandard1->toPlainText(), DateiverwaltungUa::DBPfad);
    EXPECT_TRUE(lesePref(QStringLiteral("7a")).isEmpty());

    // A file name with no room left for the journal beside it (248 bytes)
    // would open, but save nothing: refused with the reason.
    dialogs.answer(tempPath(QString(244, 'k') + QStringLiteral(".rbd")));
    // 244 letters and the four characters of ".rbd" make 248 bytes. SQLite's "-journal" adds
    // eight, which gives 256, one more than the 255 bytes common file systems allow for a name.
    w->AuswahlDBPfad_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Ihr Dateiname ist zu lang.")));
    EXPECT_EQ(DateiverwaltungUa::DBPfad, tempPath(QStringLiteral("alt/7a.rbd")));
    EXPECT_TRUE(lesePref(QStringLiteral("7a")).isEmpty());

    // The class database is a file: the chooser offers ".rbd" files.
    const QString neu = tempPath(QStringLiteral("neu/7a.rbd"));
    dialogs.answer(neu);
    w->AuswahlDBPfad_Action();
    // An accepted choice raises no message after the chooser, so the chooser is still the last
    // entry. The checks of filter and start folder below read that same entry.
    ASSERT_EQ(dialogs.log.last().kind, QStringLiteral("openFile"));
    EXPECT_TRUE(dialogs.log.last().filter.contains(QStringLiteral("*.rbd")));
    EXPECT_EQ(dialogs.log.last().startDir, tempPath(QStringLiteral("alt")));
    EXPECT_EQ(DateiverwaltungUa::DBPfad, neu);
    EXPECT_EQ(w->PfadStandard1->toPlainText(), neu);
    // The line break at the end pins the whole entry: a longer path that merely begins with the
    // new one would not match.
    EXPECT_TRUE(lesePref(QStringLiteral("7a")).contains(QStringLiteral("#DB ") + neu + QLatin1Char('\n')));
}

TEST_F(PfaddatenTest, ChosenFolderChangesOnlyThePathDefaultChangesTheFolderToo)
{
    Pfaddaten* w = Pfaddaten::get();
    const QString bau = tempPath(QStringLiteral("Meine Bausteine"));
    dialogs.answer(bau);
    w->AuswBau_Action();
    EXPECT_EQ(dialogs.log.last().kind, QStringLiteral("folder"));
    EXPECT_EQ(dialogs.log.last().buttons, QStringList{QStringLiteral("Auswählen")});
    EXPECT_EQ(DateiverwaltungUa::OrdnBausteinePfad, bau);
    EXPECT_EQ(w->PfadBau->toPlainText(), bau);
    EXPECT_TRUE(lesePref(QStringLiteral("7a")).contains(QStringLiteral("#PfadBau ") + bau + QLatin1Char('\n')));

    // "Standardpfad" over a chosen folder asks first, naming both; Enter and
    // Esc keep the chosen one and write nothing.
    const QByteArray vorher = lesePref(QStringLiteral("7a")).toUtf8();
    for (const QString& taste : {ScriptedDialogs::kEnter, ScriptedDialogs::kEsc}) {
        // Each round starts with an empty log, so size 1 means exactly one question and log[0] is
        // the one of this round.
        dialogs.log.clear();
        dialogs.answer(taste);
        w->AuswahlkompPfad1_Action();
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Soll der Standardpfad den gewählten Ordner ersetzen?"));
        EXPECT_TRUE(dialogs.log[0].explanation.contains(tempPath(QStringLiteral("Raster"))));
        EXPECT_TRUE(dialogs.log[0].explanation.contains(ProgramFolder::child(QStringLiteral("Kompetenzraster"))));
        // "Abbrechen" as the default button is what makes Enter harmless here; with "Ersetzen" as
        // default, Enter would replace the folder.
        EXPECT_EQ(dialogs.log[0].defaultButton, QStringLiteral("Abbrechen"));
        EXPECT_EQ(DateiverwaltungUa::OrdnKompPfad, tempPath(QStringLiteral("Raster")));
        EXPECT_EQ(w->Pfadkomp1->toPlainText(), tempPath(QStringLiteral("Raster")));
        // The whole settings text is compared with its state before the loop, so a change to any
        // entry would show, not only one to the grids path.
        EXPECT_EQ(lesePref(QStringLiteral("7a")).toUtf8(), vorher);
    }

    // "Ersetzen": grids are not created, the templates folder is (it had
    // none chosen: no question).
    dialogs.log.clear();
    dialogs.answer(QStringLiteral("Ersetzen"));
    w->AuswahlkompPfad1_Action();
    EXPECT_EQ(DateiverwaltungUa::OrdnKompPfad, ProgramFolder::child(QStringLiteral("Kompetenzraster")));
    // Taking the default must move both variables; a stale OrdnKompetenzen would still name the
    // old folder "Raster".
    EXPECT_EQ(DateiverwaltungUa::OrdnKompetenzen, DateiverwaltungUa::OrdnKompPfad);
    EXPECT_EQ(w->Pfadkomp1->toPlainText(), DateiverwaltungUa::OrdnKompPfad);
    EXPECT_FALSE(QFileInfo::exists(DateiverwaltungUa::OrdnKompPfad));
    // With no chosen templates folder there is nothing to replace, so the next action must not
    // ask.
    DateiverwaltungUa::OrdnVorlagenPfad.clear();
    w->AuswBeme11_Action();
    // The one entry is the question answered with "Ersetzen" above. A second would mean that the
    // templates action had asked too.
    EXPECT_EQ(dialogs.log.size(), 1) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(QFileInfo(ProgramFolder::child(QStringLiteral("Textvorlagen"))).isDir());
    EXPECT_EQ(DateiverwaltungUa::OrdnVorlagen, ProgramFolder::child(QStringLiteral("Textvorlagen")));
    EXPECT_TRUE(lesePref(QStringLiteral("7a"))
                    .contains(QStringLiteral("#PfadVorlagen ") + ProgramFolder::child(QStringLiteral("Textvorlagen"))));
}

TEST_F(PfaddatenTest, InfoIconsShowTheSharedTextWindow)
{
    Pfaddaten* w = Pfaddaten::get();
    EXPECT_FALSE(w->InfoKomp112_MouseDown());
    // existing() does not open the window, so a non-null result shows that the info icon did.
    ASSERT_NE(Preview1::existing(), nullptr);
    EXPECT_EQ(Preview1::existing()->windowTitle(), QStringLiteral("Info Standardpfad"));
    EXPECT_TRUE(Preview1::existing()->TextArea1()->toPlainText().contains(
        QStringLiteral("'Standardpfad' bedeutet: Der betreffende Ordner liegt in einer Ebene mit dem Programm.")));
}

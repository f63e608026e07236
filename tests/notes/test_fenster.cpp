// The notes window offscreen: folder at opening, pupil switch with the
// question, close box, replace-all, marks, import reload.
#include "controls/Zeilenhoehe.h"
#include "notes/AnmImport.h"
#include "notes/SchAnmerkungen.h"
#include "support/Beschriftung.h"
#include "support/ClassFixture.h"
#include "support/DemoDateien.h"
#include "support/DruckInPdf.h"
#include "support/Fixtures.h"
#include "support/Kleinstgroesse.h"
#include "support/Listentasten.h"
#include "support/Namensfaelle.h"
#include "support/PdfLesen.h"
#include "support/Sonderdateien.h"
#include "support/Tabgang.h"
#include "support/Unlesbar.h"

#include "notes/AnmerkungDatei.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/ProgramFolder.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "support/Testdateien.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

namespace {
using Testdateien::lies;

using Testdateien::schreib;

KlassenDbOptions klasse8a()
{
    KlassenDbOptions o;
    o.klasse = QStringLiteral("8a");
    o.jahrgangsstufe = 8;
    return o;
}
} // namespace

class AnmFensterTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        const QString db = makeClassDb(tmp.path());
        ASSERT_TRUE(openClassDb(db));
        globalsModule::OrdnKlasse = tmp.path();
        DateiverwaltungUa::DBPfad = db;
        anm = tempPath(QStringLiteral("Anm 7a-1"));
    }
    void TearDown() override
    {
        if (SchAnmerkungen::isOpen()) {
            ScriptedDialogs& d = dialogs;
            d.answers.clear();
            d.answers << QStringLiteral("Nein, weiter");
            delete SchAnmerkungen::existing();
        }
        globalsModule::SekIDB.close();
        KalvTest::TearDown();
    }
    // A window on the existing class notes folder.
    SchAnmerkungen* fenster()
    {
        QDir().mkpath(anm);
        SchAnmerkungen* w = SchAnmerkungen::get();
        w->show();
        return w;
    }
    // Selects the row of the pupil; the handler runs.
    void waehle(SchAnmerkungen* w, const QString& name)
    {
        QTreeWidget* l = w->SchuelerList();
        for (int r = 0; r < l->topLevelItemCount(); ++r)
            if (l->topLevelItem(r)->text(1) == name) {
                l->setCurrentItem(l->topLevelItem(r), 1, QItemSelectionModel::ClearAndSelect);
                return;
            }
        ADD_FAILURE() << "no pupil " << name.toStdString();
    }
    QString datei(const QString& name) const { return QDir(anm).filePath(name); }
    // The window active, keys reaching its buttons (the icons in place), with
    // Albers's stored note gespeichert shown.
    SchAnmerkungen* aktivMitNotiz(const QByteArray& gespeichert)
    {
        schreib(datei("AlbersJonas.txt"), gespeichert);
        EXPECT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath()));
        SchAnmerkungen* w = fenster();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        waehle(w, QStringLiteral("Albers"));
        return w;
    }
    // The start window chooses the half-year 7/hj.
    static void halbjahr(int hj)
    {
        globalsModule::Hj = hj;
        globalsModule::stufe = QStringLiteral("07") + QString::number(hj);
        DateiverwaltungUa::anmOrdnerAbgleichen();
    }
    QString anm;
    // The window opened in half-year hj asks nothing, names the folder
    // name and shows notiz as Albers's note.
    void zeigtOhneFrage(int hj, const char* name, const char* notiz)
    {
        SCOPED_TRACE(hj);
        halbjahr(hj);
        dialogs.log.clear();
        SchAnmerkungen* w = SchAnmerkungen::get();
        EXPECT_TRUE(dialogs.log.isEmpty()) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_EQ(w->AnmOrdnerName()->text(), QLatin1String(name));
        waehle(w, QStringLiteral("Albers"));
        EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("\n") + QLatin1String(notiz));
        delete w;
    }
};

TEST_F(AnmFensterTest, CreatesTheStandardFolderOnAnlegenAndStoresIt)
{
    globalsModule::SekIDB.close();
    ASSERT_TRUE(useClassDb(tmp.path(), klasse8a(), 2));
    globalsModule::OrdnKlasse = tmp.path();
    dialogs.answer(QStringLiteral("Anlegen"));
    SchAnmerkungen* w = SchAnmerkungen::get();
    const QString neu = tempPath(QStringLiteral("Anm 8a-2"));
    EXPECT_TRUE(QFileInfo(neu).isDir());
    EXPECT_EQ(w->PfadBem1()->toPlainText(), neu);
    EXPECT_EQ(w->AnmOrdnerName()->text(), QStringLiteral("Anm 8a-2"));
    EXPECT_TRUE(
        lies(tempPath(QStringLiteral("Programm/Pref-Ordner/Kalv8a.pref"))).contains("#PfadAnm " + neu.toUtf8()));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Anmerkungen zu den Schülern"));
    EXPECT_EQ(w->PopCode()->currentText(), QStringLiteral("UTF-8"));
    EXPECT_FALSE(w->steuerz()->isChecked());
    EXPECT_TRUE(w->ReplaceButton()->isEnabled());
    EXPECT_TRUE(w->Name()->text().isEmpty());
    // Nothing can be typed before a pupil is shown.
    EXPECT_TRUE(w->EditField1()->isReadOnly());
}

// A notes folder whose name holds a line break would come back from the
// settings as another folder: it is refused, and the window stays on its folder.
TEST_F(AnmFensterTest, AFolderWithALineBreakIsRefused)
{
    SchAnmerkungen* w = fenster();
    const QString vorher = DateiverwaltungUa::AnmOrdner;
    const QString geteilt = tempPath(QStringLiteral("Anm\n7a"));
    ASSERT_TRUE(QDir().mkpath(geteilt));
    dialogs.log.clear();
    dialogs.answer(geteilt);
    w->BevelButton1_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Dieser Ordner oder diese Datei kann nicht gewählt werden.")))
        << qPrintable(dialogs.texts().join('\n'));
    EXPECT_EQ(DateiverwaltungUa::AnmOrdner, vorher);
    EXPECT_EQ(w->PfadBem1()->toPlainText(), vorher);
    EXPECT_FALSE(lies(DateiverwaltungUa::prefDateiPfad()).contains(tempPath(QStringLiteral("Anm 7a\n")).toUtf8()));
}

// A file appended to the shown notes begins on a line of its own, cleaned as a paste.
TEST_F(AnmFensterTest, AppendedFileBeginsOnALineOfItsOwn)
{
    schreib(datei("BeckerLea.txt"), "Notiz eins");
    schreib(tempPath("Anhang.txt"), "Zweite Notiz\taus Datei\x0c\xe2\x80\xae");
    SchAnmerkungen* w = fenster();
    waehle(w, QStringLiteral("Becker"));
    dialogs.answer(tempPath("Anhang.txt"));
    w->StyledTextLaden_Action();
    EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("\nNotiz eins\nZweite Notiz aus Datei"));
    EXPECT_TRUE(w->zustand().change);
}

TEST_F(AnmFensterTest, EditSwitchAndSichernWritesTheFirstPupilsFile)
{
    schreib(datei("BeckerLea.txt"), "Lea vorher");
    SchAnmerkungen* w = fenster();
    waehle(w, QStringLiteral("Albers"));
    EXPECT_FALSE(w->EditField1()->isReadOnly());
    EXPECT_EQ(w->Name()->text(), QStringLiteral("Albers, Jonas (7a)"));
    w->EditField1()->setPlainText(QStringLiteral("  Neu für Jonas\n"));
    EXPECT_TRUE(w->zustand().change);
    dialogs.answer(QStringLiteral("Sichern"));
    waehle(w, QStringLiteral("Becker"));
    EXPECT_EQ(lies(datei("AlbersJonas.txt")), QStringLiteral("Neu für Jonas").toUtf8());
    EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("\nLea vorher"));
    EXPECT_FALSE(w->zustand().change);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Soll der Text gesichert werden?")));

    // "Nein, weiter" drops the edit.
    w->EditField1()->setPlainText(QStringLiteral("verworfen"));
    dialogs.answer(QStringLiteral("Nein, weiter"));
    waehle(w, QStringLiteral("Albers"));
    EXPECT_EQ(lies(datei("BeckerLea.txt")), QByteArray("Lea vorher"));
}

// By keys alone: Space picks a pupil, the arrows, Home and End load the row
// they show. With an unsaved note a move by key asks once, and "Zurück" keeps
// the pupil, his row and the note.
TEST_F(AnmFensterTest, TheListIsWorkedByKeysAndAMoveAsksOnce)
{
    SchAnmerkungen* w = fenster();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTreeWidget* l = w->SchuelerList();
    l->setFocus(Qt::TabFocusReason);
    listeNurMitTasten(l, dialogs, [w] { return QString::number(w->zustand().SchNumber); });

    ASSERT_EQ(l->currentIndex().row(), 1);
    const int gezeigt = w->zustand().SchNumber;
    w->EditField1()->setPlainText(QStringLiteral("Neu."));
    l->setFocus(Qt::TabFocusReason);
    zurueckNachEinerFrage(l, 1, dialogs, QStringLiteral("Soll der Text gesichert werden?"), [&] {
        EXPECT_EQ(w->zustand().SchNumber, gezeigt);
        EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("Neu."));
    });
}

TEST_F(AnmFensterTest, EachPupilSavesUnderTheStoredNameAndAPathGetsNothingToType)
{
    ASSERT_TRUE(namensSchuelerEinfuegen());
    SchAnmerkungen* w = fenster();
    for (const NamensFall& f : namensFaelle()) {
        dialogs.log.clear();
        waehle(w, f.name);
        EXPECT_EQ(w->EditField1()->isReadOnly(), f.abgelehnt()) << f.name.toStdString();
        if (f.abgelehnt()) {
            EXPECT_EQ(dialogs.texts(), QStringList{globalsModule::DateinameAbgelehnt(f.name, f.vorname)});
            continue;
        }
        EXPECT_TRUE(dialogs.log.isEmpty());
        w->EditField1()->setPlainText(f.vorname);
        w->export_Action();
        EXPECT_EQ(lies(datei(f.datei)), f.vorname.toUtf8());
    }
    EXPECT_EQ(dateienUnter(tmp.path()).filter(".txt").size(), 4); // nothing elsewhere
}

// A note file that exists but cannot be read (here: a folder by its name in
// the older half-year's sub-folder) is no empty note: the window says so, takes
// no input, and no save puts a new file in front of it.
TEST_F(AnmFensterTest, AnUnreadableNoteIsNeitherShownNorOverwritten)
{
    const QString alt = QDir(anm).filePath(QStringLiteral("Anm ") + globalsModule::Jhrg + QLatin1Char('-') +
                                           globalsModule::stufe + QStringLiteral("/AlbersJonas.txt"));
    ASSERT_TRUE(QDir().mkpath(alt));
    SchAnmerkungen* w = fenster();
    dialogs.log.clear();
    klickeZeile(w->SchuelerList(), zeileMitNummer(w->SchuelerList(), 1)); // Albers
    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Die Anmerkung von Jonas Albers konnte nicht gelesen werden."));
    EXPECT_TRUE(dialogs.log[0].explanation.contains(QStringLiteral(
        "AlbersJonas.txt\" ist keine Datei, die gelesen werden kann. An ihrer Stelle steht ein Ordner.")))
        << dialogs.log[0].explanation.toStdString();
    EXPECT_TRUE(w->EditField1()->isReadOnly());
    EXPECT_TRUE(w->EditField1()->toPlainText().isEmpty());

    w->EditField1()->setPlainText(QStringLiteral("Neu"));
    dialogs.log.clear();
    w->export_Action();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(dialogs.log[0].text.endsWith(QStringLiteral("konnte nicht gelesen werden.")));
    EXPECT_FALSE(QFileInfo::exists(datei("AlbersJonas.txt")));

    // Readable again: the same row clicked again, as the message asks, reads it.
    ASSERT_TRUE(QDir(alt).removeRecursively());
    schreib(alt, "alt");
    dialogs.log.clear();
    klickeZeile(w->SchuelerList(), zeileMitNummer(w->SchuelerList(), 1));
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_FALSE(w->EditField1()->isReadOnly());
    EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("\nalt"));

    // Chosen anew, it shows and takes input.
    waehle(w, QStringLiteral("Becker"));
    waehle(w, QStringLiteral("Albers"));
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Soll der Text gesichert werden?")));
    EXPECT_FALSE(w->EditField1()->isReadOnly());
    EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("\nalt"));
}

// On a damaged disk the system cannot say what stands by a pupil's name (here:
// a link to itself). That is no pupil without notes: the window names the
// file, takes no input, and no older half-year's note is shown in its place,
// where a save would put it over the file that was never read.
TEST_F(AnmFensterTest, ANoteTheSystemCannotLookAtIsNamedAndNoOlderOneTakesItsPlace)
{
    schreib(QDir(anm).filePath(QStringLiteral("Anm ") + globalsModule::Jhrg + QLatin1Char('-') + globalsModule::stufe +
                               QStringLiteral("/AlbersJonas.txt")),
            "alt");
    const QString pfad = datei(QStringLiteral("AlbersJonas.txt"));
    ASSERT_TRUE(unlesbarMachen(pfad, Unlesbar::Schleife));
    SchAnmerkungen* w = fenster();
    dialogs.log.clear();
    klickeZeile(w->SchuelerList(), zeileMitNummer(w->SchuelerList(), 1)); // Albers
    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Die Anmerkung von Jonas Albers konnte nicht gelesen werden."));
    EXPECT_TRUE(dialogs.log[0].explanation.contains(
        QStringLiteral("AlbersJonas.txt\" konnte nicht geöffnet werden: Der Pfad führt über zu viele Verknüpfungen")))
        << dialogs.log[0].explanation.toStdString();
    EXPECT_TRUE(w->EditField1()->isReadOnly());
    EXPECT_TRUE(w->EditField1()->toPlainText().isEmpty());

    w->EditField1()->setPlainText(QStringLiteral("Neu"));
    w->export_Action();
    EXPECT_EQ(QFile::symLinkTarget(pfad), pfad);
}

// A pipe in a pupil's file's place would hold the window for ever, waiting
// for a writer; a device reads as empty. Both are named as no file that can
// be read, and the window takes no input for her.
TEST_F(AnmFensterTest, APipeOrADeviceAsThePupilsFileIsNamedAndTheWindowComesBack)
{
    SchAnmerkungen* w = fenster();
    const QString pfad = datei(QStringLiteral("LangeMia.txt"));
    for (Unlesbar art : {Unlesbar::Pipe, Unlesbar::Geraet}) {
        SCOPED_TRACE(name(art));
        ASSERT_TRUE(unlesbarMachen(pfad, art));
        waehle(w, QStringLiteral("Albers"));
        dialogs.log.clear();
        {
            const PipenWaechter waechter(pfad);
            waehle(w, QStringLiteral("Lange"));
            EXPECT_FALSE(waechter.losgelassen()) << "the window waited for a writer";
        }
        ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Die Anmerkung von Mia Lange konnte nicht gelesen werden."));
        EXPECT_TRUE(dialogs.log[0].explanation.contains(
            QStringLiteral("LangeMia.txt\" ist keine Datei, die gelesen werden kann.")))
            << dialogs.log[0].explanation.toStdString();
        EXPECT_TRUE(w->EditField1()->isReadOnly());
        EXPECT_TRUE(w->EditField1()->toPlainText().isEmpty());
        entfernen(pfad);
    }
}

// The class's surnames ("von der Heide") show whole in the pupil list; one
// too long beside its first name loses its end, not its middle.
TEST_F(AnmFensterTest, PupilListShowsLongSurnamesWhole)
{
    SchAnmerkungen* w = fenster();
    QTreeWidget* l = w->SchuelerList();
    ASSERT_FALSE(l->findItems(QStringLiteral("von der Heide"), Qt::MatchExactly, 1).isEmpty());
    EXPECT_TRUE(spaltenGanz(l, {1}));
    EXPECT_GE(l->columnWidth(1), 90);
    EXPECT_EQ(l->textElideMode(), Qt::ElideRight);
}

TEST_F(AnmFensterTest, FailedSaveKeepsThePupilAndTheWindow)
{
    SchAnmerkungen* w = fenster();
    waehle(w, QStringLiteral("Albers"));
    w->EditField1()->setPlainText(QStringLiteral("bleibt"));
    QDir().mkpath(datei("AlbersJonas.txt")); // cannot be written
    dialogs.answer(QStringLiteral("Sichern"));
    waehle(w, QStringLiteral("Becker"));
    EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("bleibt"));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("AlbersJonas.txt"))); // why the save failed
    EXPECT_EQ(w->SchuelerList()->selectedItems().value(0)->text(1), QStringLiteral("Albers"));
    dialogs.answer(QStringLiteral("Sichern"));
    w->Ausgang11_Action();
    EXPECT_TRUE(SchAnmerkungen::isOpen());
    EXPECT_TRUE(w->zustand().change);
}

TEST_F(AnmFensterTest, CloseBoxAsksAndSavesWithoutMarks)
{
    SchAnmerkungen* w = fenster();
    waehle(w, QStringLiteral("Albers"));
    w->EditField1()->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
    w->steuerz()->setChecked(true);
    EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("Zeile 1¶\nZeile 2"));
    dialogs.answer(QStringLiteral("Sichern"));
    w->close();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Soll der Text gesichert werden?")));
    EXPECT_EQ(lies(datei("AlbersJonas.txt")), QByteArray("Zeile 1\nZeile 2"));
    EXPECT_FALSE(SchAnmerkungen::isOpen());
}

TEST_F(AnmFensterTest, ReplaceAllIgnoresCaseAndTextSizeStaysAtTwoOrMore)
{
    schreib(datei("AlbersJonas.txt"), "Deu, deu und DEU.");
    SchAnmerkungen* w = fenster();
    waehle(w, QStringLiteral("Albers"));
    w->SearchText()->setText(QStringLiteral("Deu"));
    EXPECT_TRUE(w->ReplaceButton()->isEnabled());
    w->ReplaceText()->setText(QStringLiteral("Deutsch"));
    w->ReplaceButton()->click();
    EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("\nDeutsch, Deutsch und Deutsch."));
    w->SearchText()->clear();
    EXPECT_FALSE(w->ReplaceButton()->isEnabled());

    for (int i = 0; i < 15; ++i)
        w->Canvas1_MouseDown();
    EXPECT_EQ(w->size(), 2);
    w->Canvas2_MouseDown();
    EXPECT_EQ(w->size(), 3);
    EXPECT_EQ(w->EditField1()->font().pointSize(), 3);
}

TEST_F(AnmFensterTest, ImportAsksFirstAndShowsTheNewEntries)
{
    SchAnmerkungen* w = fenster();
    waehle(w, QStringLiteral("Albers"));
    w->EditField1()->setPlainText(QStringLiteral("getippt"));
    const QString wurzel = tempPath(QStringLiteral("Kurse"));
    schreib(wurzel + "/Anm-071 Deu (KES)/AnmDeu AlbersJonas.txt", "vom Kurs");
    dialogs.answer(QStringLiteral("Sichern")).answer(wurzel);
    w->alleListen_Action();
    EXPECT_EQ(lies(datei("AlbersJonas.txt")), QByteArray("getippt\n\n* Deutsch (KES) :\nvom Kurs"));
    EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("\ngetippt\n\n* Deutsch (KES) :\nvom Kurs"));
    EXPECT_FALSE(w->zustand().change);
}

// Each half-year has its own notes folder: the one stored in 7/1 is never
// taken in 7/2, whose course notes go into "Anm 7a-2"; back in 7/1 the
// window is on "Anm 7a-1" again. An older settings file names no half-year:
// a standard folder's name says which it is.
TEST_F(AnmFensterTest, EachHalfYearKeepsItsOwnNotesFolder)
{
    const QString anm2 = tempPath(QStringLiteral("Anm 7a-2"));
    SchAnmerkungen* w = fenster();
    ASSERT_EQ(w->AnmOrdnerName()->text(), QStringLiteral("Anm 7a-1"));
    delete w;

    halbjahr(2);
    EXPECT_TRUE(DateiverwaltungUa::AnmOrdner.isEmpty()) << "7/1's folder is no folder of 7/2, which has none yet";
    dialogs.answer(QStringLiteral("Anlegen"));
    w = SchAnmerkungen::get();
    EXPECT_EQ(w->AnmOrdnerName()->text(), QStringLiteral("Anm 7a-2"));
    EXPECT_EQ(DateiverwaltungUa::AnmOrdner, anm2);
    const QString wurzel = tempPath(QStringLiteral("Kurse"));
    schreib(wurzel + "/Anm-072 Spa (OEZ)/AnmSpa AlbersJonas.txt", "zweites Halbjahr");
    dialogs.answer(wurzel);
    w->alleListen_Action();
    EXPECT_EQ(lies(anm2 + "/AlbersJonas.txt"), QByteArray("* Spanisch (OEZ) :\nzweites Halbjahr"));
    EXPECT_FALSE(QFileInfo::exists(datei("AlbersJonas.txt")));
    delete w;

    halbjahr(1);
    EXPECT_EQ(DateiverwaltungUa::AnmOrdner, anm);
    dialogs.log.clear();
    w = SchAnmerkungen::get();
    EXPECT_EQ(w->AnmOrdnerName()->text(), QStringLiteral("Anm 7a-1"));
    EXPECT_TRUE(dialogs.log.isEmpty()) << "the standard folder is there";
    delete w;

    // Settings written before the half-year was stored with the folder.
    const struct {
        QString pfad;
        int hj;
        QString ordner;
    } alt[] = {
        {anm, 2, anm2},
        {anm, 1, anm},
        {tempPath(QStringLiteral("Notizen")), 2, tempPath(QStringLiteral("Notizen"))},
    };
    for (const auto& f : alt) {
        SCOPED_TRACE(f.pfad.toStdString() + " in 7/" + std::to_string(f.hj));
        halbjahr(f.hj);
        DateiverwaltungUa::AnmOrdnerJeStufe.clear();
        DateiverwaltungUa::gDirectives = {directiveClass{}};
        DateiverwaltungUa::appendDirectives(("#PfadAnm " + f.pfad + "\n").toUtf8());
        DateiverwaltungUa::applyDirectives();
        EXPECT_EQ(DateiverwaltungUa::AnmOrdner, f.ordner);
    }
}

// Deleting the selected pupils' notes: Enter and Esc delete nothing.
TEST_F(AnmFensterTest, EnterAndEscKeepTheNotesOfTheSelectedPupils)
{
    schreib(datei("AlbersJonas.txt"), "bleibt");
    SchAnmerkungen* w = fenster();
    waehle(w, QStringLiteral("Albers"));
    for (const QString& taste : {ScriptedDialogs::kEnter, ScriptedDialogs::kEsc}) {
        SCOPED_TRACE(taste.toStdString());
        dialogs.log.clear();
        dialogs.answer(taste);
        w->PushButton1_Action();
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log[0].buttons, (QStringList{QStringLiteral("Löschen"), QStringLiteral("Abbruch")}));
        EXPECT_EQ(dialogs.log[0].defaultButton, QStringLiteral("Abbruch"));
        EXPECT_EQ(lies(datei("AlbersJonas.txt")), QByteArray("bleibt"));
    }
    dialogs.answer(QStringLiteral("Löschen"));
    w->PushButton1_Action();
    EXPECT_FALSE(QFileInfo::exists(datei("AlbersJonas.txt")));
}

// The shown note is one of those deleted: the screen empties, and its save
// writes nothing of it back.
TEST_F(AnmFensterTest, ADeletedShownNoteIsEmptiedAndNotSavedBack)
{
    schreib(datei("BeckerLea.txt"), "Notiz Lea");
    schreib(datei("LangeMia.txt"), "Notiz Mia");
    SchAnmerkungen* w = fenster();
    waehle(w, QStringLiteral("Becker"));
    ASSERT_EQ(w->EditField1()->toPlainText(), QStringLiteral("\nNotiz Lea"));
    QTreeWidget* l = w->SchuelerList();
    for (int r = 0; r < l->topLevelItemCount(); ++r)
        if (l->topLevelItem(r)->text(2) == QStringLiteral("Mia"))
            l->topLevelItem(r)->setSelected(true);
    ASSERT_EQ(w->zustand().SchNumber, 2) << "Lea stays shown";
    dialogs.log.clear();
    dialogs.answer(QStringLiteral("Löschen"));
    w->PushButton1_Action();
    EXPECT_FALSE(QFileInfo::exists(datei("LangeMia.txt")));
    EXPECT_FALSE(QFileInfo::exists(datei("BeckerLea.txt")));
    EXPECT_EQ(w->EditField1()->toPlainText(), QString());
    EXPECT_FALSE(w->zustand().change);
    w->export_Action();
    EXPECT_FALSE(QFileInfo::exists(datei("BeckerLea.txt"))) << "an empty note is no file";
    EXPECT_EQ(dialogs.log.size(), 1) << qPrintable(dialogs.texts().join('\n'));
}

TEST_F(AnmFensterTest, AllControlsAndTheirPlacesWhenTheWindowGrows)
{
    SchAnmerkungen* w = fenster();
    const char* namen[] = {"EditField1",     "PopCode",       "StaticText9",  "StaticText15", "StaticText91",
                           "Label1",         "Name",          "Canvas1",      "Canvas2",      "StaticText71",
                           "ReplaceButton",  "StaticText20",  "SearchText",   "StaticText21", "ReplaceText",
                           "SchuelerList",   "Rectangle2",    "PfadBem1",     "BevelButton1", "AnmOrdnerName",
                           "StaticText912",  "BevelButton2",  "StaticText13", "InfoKomp1121", "Rectangle1",
                           "InfoKomp112",    "StaticText913", "alleListen",   "AutoButton2",  "AutoButton3",
                           "StaticText9131", "PushButton1",   "Loesch2",      "export",       "StyledTextLaden",
                           "steuerz",        "Ausgang11"};
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("inhalt"))->size(), QSize(989, 587));
    // No smaller than its controls keep apart in.
    EXPECT_TRUE(haeltBeiJederGroesse(w->findChild<QWidget*>(QStringLiteral("inhalt"))));
    QHash<QString, QRect> vorher;
    for (const char* n : namen) {
        QWidget* c = w->findChild<QWidget*>(QLatin1String(n));
        ASSERT_TRUE(c) << n;
        EXPECT_TRUE(c->isVisible()) << n;
        vorher[QLatin1String(n)] = c->geometry();
    }
    w->resize(w->width() + 100, w->height() + 50);
    QCoreApplication::processEvents(); // the window system reports the new size
    const auto jetzt = [&](const char* n) { return w->findChild<QWidget*>(QLatin1String(n))->geometry(); };
    EXPECT_EQ(jetzt("EditField1").size(), vorher["EditField1"].size() + QSize(100, 50));
    EXPECT_EQ(jetzt("SchuelerList").height(), vorher["SchuelerList"].height() + 50);
    EXPECT_EQ(jetzt("SearchText").topLeft(), vorher["SearchText"].topLeft() + QPoint(100, 0));
    EXPECT_EQ(jetzt("Ausgang11").topLeft(), vorher["Ausgang11"].topLeft() + QPoint(100, 50));
    EXPECT_EQ(jetzt("Loesch2").topLeft(), vorher["Loesch2"].topLeft() + QPoint(0, 50));
    EXPECT_EQ(SchAnmerkungen::infoImport().count(QStringLiteral("\n\n")), 3);

    // Dragged as small as it goes, the window keeps its layout whole.
    w->resize(1, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("inhalt"))->size(), QSize(989, 587));
    EXPECT_TRUE(beschriftungenGanz(w));
    // Rows high enough for the dots of capital umlauts.
    QTreeWidget* l = w->SchuelerList();
    EXPECT_GE(l->visualItemRect(l->topLevelItem(0)).height(), zeilenHoehe(l->font()));
}

// Own folder names for both half-years, so that nothing is found by a
// standard name: each half-year's choice is stored with it, survives the
// other half-year's window and a fresh read of the settings file.
TEST_F(AnmFensterTest, EachHalfYearKeepsTheFolderChosenInIt)
{
    const QString eins = tempPath(QStringLiteral("Notizen eins")), zwei = tempPath(QStringLiteral("Notizen zwei"));
    schreib(eins + "/AlbersJonas.txt", "erstes Halbjahr");
    schreib(zwei + "/AlbersJonas.txt", "zweites Halbjahr");
    QDir().mkpath(anm); // 7/1's standard folder: 7/1 opens on it until another is chosen
    halbjahr(2);
    dialogs.answer(QStringLiteral("Abbruch")); // no "Anm 7a-2"
    SchAnmerkungen* w = SchAnmerkungen::get();
    dialogs.answer(zwei);
    w->BevelButton1_Action();
    EXPECT_EQ(w->AnmOrdnerName()->text(), QStringLiteral("Notizen zwei"));
    delete w;

    halbjahr(1);
    w = SchAnmerkungen::get();
    EXPECT_EQ(w->AnmOrdnerName()->text(), QStringLiteral("Anm 7a-1")) << "7/2's choice is not 7/1's";
    dialogs.answer(eins);
    w->BevelButton1_Action();
    delete w;

    // Read back from the file alone.
    const QString pref = QString::fromUtf8(lies(DateiverwaltungUa::prefDateiPfad()));
    EXPECT_TRUE(pref.contains("#PfadAnm " + eins + "\n#StufeAnm 071\n")) << pref.toStdString();
    EXPECT_TRUE(pref.contains("#PfadAnm " + zwei + "\n#StufeAnm 072\n")) << pref.toStdString();
    DateiverwaltungUa::AnmOrdnerJeStufe.clear();
    DateiverwaltungUa::AnmOrdnerPfad.clear();
    DateiverwaltungUa::gDirectives = {directiveClass{}};
    DateiverwaltungUa::appendDirectives(pref.toUtf8());
    DateiverwaltungUa::applyDirectives();
    for (const auto& [hj, ordner, name, notiz] : {std::tuple{1, eins, "Notizen eins", "erstes Halbjahr"},
                                                  std::tuple{2, zwei, "Notizen zwei", "zweites Halbjahr"}}) {
        zeigtOhneFrage(hj, name, notiz);
        EXPECT_EQ(DateiverwaltungUa::AnmOrdner, ordner);
    }
}

// A folder chosen in 7/1 only stays 7/1's after a restart (the settings read
// from the file alone), and 7/2 keeps its own standard folder.
TEST_F(AnmFensterTest, AFolderChosenInOneHalfYearStaysItsAfterARestart)
{
    const QString eins = tempPath(QStringLiteral("Notizen eins"));
    schreib(eins + "/AlbersJonas.txt", "erstes Halbjahr");
    schreib(tempPath("Anm 7a-2/AlbersJonas.txt"), "zweites Halbjahr");
    SchAnmerkungen* w = fenster();
    dialogs.answer(eins);
    w->BevelButton1_Action();
    ASSERT_EQ(w->AnmOrdnerName()->text(), QStringLiteral("Notizen eins"));
    delete w;

    const QByteArray pref = lies(DateiverwaltungUa::prefDateiPfad());
    DateiverwaltungUa::AnmOrdnerJeStufe.clear();
    DateiverwaltungUa::AnmOrdnerPfad.clear();
    DateiverwaltungUa::AnmOrdner.clear();
    DateiverwaltungUa::gDirectives = {directiveClass{}};
    DateiverwaltungUa::appendDirectives(pref);
    DateiverwaltungUa::applyDirectives();
    for (const auto& [hj, name, notiz] :
         {std::tuple{2, "Anm 7a-2", "zweites Halbjahr"}, std::tuple{1, "Notizen eins", "erstes Halbjahr"}})
        zeigtOhneFrage(hj, name, notiz);
}

// "wählen" and "Standardpfad" read another folder's note over the typed one:
// they ask about it first. "Zurück" keeps the note and the folder, "Sichern"
// saves the note where it was typed before the other folder is read.
TEST_F(AnmFensterTest, ChoosingAnotherFolderAsksAboutATypedNoteFirst)
{
    const QString andere = tempPath(QStringLiteral("Notizen"));
    const struct {
        const char* knopf;
        QString von, nach; // the folder the note is typed in, the one chosen
        void (SchAnmerkungen::*aktion)();
    } faelle[] = {
        {"wählen", anm, andere, &SchAnmerkungen::BevelButton1_Action},
        {"Standardpfad", andere, anm, &SchAnmerkungen::BevelButton2_Action},
    };
    for (const auto& f : faelle) {
        for (const QString& antwort : {QStringLiteral("Zurück"), QStringLiteral("Sichern")}) {
            SCOPED_TRACE(std::string(f.knopf) + ", " + antwort.toStdString());
            schreib(anm + "/AlbersJonas.txt", "Anm 7a-1");
            schreib(andere + "/AlbersJonas.txt", "Notizen");
            SchAnmerkungen* w = fenster();
            if (f.von != anm) {
                dialogs.answer(f.von);
                w->BevelButton1_Action();
            }
            const QString von = QFileInfo(f.von).fileName();
            ASSERT_EQ(w->AnmOrdnerName()->text(), von);
            waehle(w, QStringLiteral("Albers"));
            w->EditField1()->setPlainText(QStringLiteral("getippt"));
            dialogs.log.clear();
            if (f.von == anm)
                dialogs.answer(f.nach); // the chooser comes first
            else
                dialogs.answer(QStringLiteral("Ersetzen")); // the chosen folder given up first
            dialogs.answer(antwort);
            (w->*f.aktion)();
            EXPECT_TRUE(dialogs.asked(QStringLiteral("Soll der Text gesichert werden?")));
            if (antwort == QStringLiteral("Zurück")) {
                EXPECT_EQ(w->AnmOrdnerName()->text(), von);
                EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("getippt"));
                EXPECT_TRUE(w->zustand().change);
                EXPECT_EQ(lies(f.von + "/AlbersJonas.txt"), von.toUtf8());
            } else {
                EXPECT_EQ(lies(f.von + "/AlbersJonas.txt"), QByteArray("getippt"));
                EXPECT_EQ(w->AnmOrdnerName()->text(), QFileInfo(f.nach).fileName());
                EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("\n") + QFileInfo(f.nach).fileName());
            }
            EXPECT_EQ(lies(f.nach + "/AlbersJonas.txt"), QFileInfo(f.nach).fileName().toUtf8());
            delete w;
            Anmerkungen::standardordnerSetzen();
        }
    }
}

// A note typed while the window's half-year has no folder could not be
// saved: making the folder keeps it and saves it there, without the question
// whose "Sichern" could only fail. A chosen folder that holds a note of the
// pupil already keeps both, unsaved.
TEST_F(AnmFensterTest, ANoteTypedWithoutAFolderGoesIntoTheFolderMadeOrChosen)
{
    halbjahr(2);
    dialogs.answer(QStringLiteral("Abbruch"));
    SchAnmerkungen* w = SchAnmerkungen::get();
    w->show();
    EXPECT_TRUE(w->AnmOrdnerName()->text().isEmpty());
    dialogs.log.clear();
    waehle(w, QStringLiteral("Albers"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Anmerkungsordner existiert nicht")});
    QTest::keyClicks(w->EditField1(), QStringLiteral("Getippt"));
    w->export_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Anmerkungsordner existiert nicht.")));

    dialogs.log.clear();
    dialogs.answer(QStringLiteral("Anlegen"));
    w->BevelButton2_Action();
    const QString anm2 = tempPath(QStringLiteral("Anm 7a-2"));
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Soll der Text gesichert werden?")));
    EXPECT_EQ(lies(anm2 + "/AlbersJonas.txt"), QByteArray("Getippt"));
    EXPECT_EQ(w->AnmOrdnerName()->text(), QStringLiteral("Anm 7a-2"));
    EXPECT_FALSE(w->zustand().change);

    // Gone again; typed for Lea, whose note lies in the folder chosen then.
    ASSERT_TRUE(QDir(anm2).removeRecursively());
    waehle(w, QStringLiteral("Becker"));
    QTest::keyClicks(w->EditField1(), QStringLiteral("Neu"));
    const QString eigen = tempPath(QStringLiteral("Eigene Notizen"));
    schreib(eigen + "/BeckerLea.txt", "Schon da");
    dialogs.log.clear();
    dialogs.answer(eigen);
    w->BevelButton1_Action();
    EXPECT_EQ(w->AnmOrdnerName()->text(), QStringLiteral("Eigene Notizen"));
    EXPECT_EQ(w->EditField1()->toPlainText(), QStringLiteral("\nSchon da\nNeu"));
    EXPECT_TRUE(w->zustand().change);
    EXPECT_EQ(lies(eigen + "/BeckerLea.txt"), QByteArray("Schon da"));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("gibt es schon eine Anmerkung von")));
}

// The printout reads what is stored: with a typed note it asks first.
// "Zurück" prints nothing and keeps the note, "Sichern" prints the saved one.
TEST_F(AnmFensterTest, APrintoutWithATypedNoteAsksFirst)
{
    schreib(datei("AlbersJonas.txt"), "gespeichert");
    SchAnmerkungen* w = fenster();
    waehle(w, QStringLiteral("Albers"));
    w->EditField1()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->EditField1(), QStringLiteral(" und getippt"));
    const QString pdf = tempPath(QStringLiteral("anm.pdf"));
    druckInPdf(dialogs, pdf);
    dialogs.esc();
    w->AutoButton2_Action();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Sollen die Anmerkungen gesichert werden?"));
    EXPECT_EQ(dialogs.log[0].defaultButton, QStringLiteral("Sichern"));
    EXPECT_EQ(dialogs.log[0].escButton, QStringLiteral("Zurück"));
    EXPECT_TRUE(dialogs.log[0].buttons.contains(QStringLiteral("Nein, weiter")));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(w->zustand().change);

    dialogs.answer(QStringLiteral("Sichern"));
    w->AutoButton2_Action();
    EXPECT_TRUE(PdfLesen::text(pdf).contains(QStringLiteral("gespeichert und getippt")));
    EXPECT_EQ(lies(datei("AlbersJonas.txt")), QByteArray("gespeichert und getippt"));
    EXPECT_FALSE(w->zustand().change);
}

// The window's controls that empty, replace or delete, each reached by Tab
// from the control before it and pressed by Space: the note comes back with
// Ctrl+Z, the deletion's question keeps the file on Enter. Nothing stored
// changes.
TEST_F(AnmFensterTest, EachDestructiveControlByTabAndSpaceIsTakenBack)
{
    const QByteArray gespeichert("* Deutsch (KES) :\nliest gern");
    SchAnmerkungen* w = aktivMitNotiz(gespeichert);
    w->SearchText()->setText(QStringLiteral("gern"));
    w->ReplaceText()->setText(QStringLiteral("ungern"));
    const QString vorher = w->EditField1()->toPlainText();
    const struct {
        const char* davor;
        const char* knopf;
        bool fragt; // asks first; else an edit of the note
        // The line-end marks shown and hidden again by keys before Ctrl+Z:
        // looking costs no undo step.
        bool umbrueche;
    } faelle[] = {
        {"EditField1", "Loesch2", false, false},        // "Text löschen"
        {"EditField1", "Loesch2", false, true},         // the same, the marks on and off in between
        {"Loesch2", "steuerz", false, false},           // line-end marks
        {"ReplaceText", "ReplaceButton", false, false}, // "Alle ersetzen"
        {"ReplaceText", "ReplaceButton", false, true},  // the same, the marks on and off in between
        {"ReplaceButton", "PushButton1", true, false},  // "löschen"
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.knopf) + (f.umbrueche ? ", Zeilenumbrüche an und aus" : ""));
        w->findChild<QWidget*>(QLatin1String(f.davor))->setFocus(Qt::TabFocusReason);
        taste(Qt::Key_Tab);
        ASSERT_EQ(bedienelement(QApplication::focusWidget()), QLatin1String(f.knopf));
        dialogs.log.clear();
        if (f.fragt)
            dialogs.enter();
        taste(Qt::Key_Space);
        EXPECT_EQ(dialogs.log.size(), f.fragt ? 1 : 0) << qPrintable(dialogs.texts().join('\n'));
        if (f.umbrueche) {
            ASSERT_TRUE(tabBis(QStringLiteral("steuerz")));
            taste(Qt::Key_Space);
            taste(Qt::Key_Space);
        }
        if (!f.fragt) {
            EXPECT_NE(w->EditField1()->toPlainText(), vorher);
            ASSERT_TRUE(tabBis(QStringLiteral("EditField1")));
            taste(Qt::Key_Z, Qt::ControlModifier);
            taste(Qt::Key_Control); // let go: QTest counts it held
        }
        EXPECT_EQ(w->EditField1()->toPlainText(), vorher);
        // The box stands as the text shows.
        EXPECT_FALSE(w->steuerz()->isChecked());
        EXPECT_EQ(lies(datei("AlbersJonas.txt")), gespeichert);
    }
}

// "Standardpfad", two stops from the list on the way to the note, replaces a
// folder the teacher chose only when asked: Enter keeps the folder, the
// settings file and the note shown; "Ersetzen" takes the standard folder.
TEST_F(AnmFensterTest, StandardpfadAsksBeforeItReplacesTheChosenFolder)
{
    QDir().mkpath(anm);
    const QString eigen = tempPath(QStringLiteral("Eigene Notizen"));
    schreib(eigen + "/AlbersJonas.txt", "eigene Notiz");
    Anmerkungen::ordnerSetzen(eigen, globalsModule::stufe);
    const QString pref = DateiverwaltungUa::prefDateiPfad();
    const QByteArray einstellungen = lies(pref);
    ASSERT_TRUE(einstellungen.contains("#PfadAnm " + eigen.toUtf8())) << einstellungen.constData();
    SchAnmerkungen* w = fenster();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    waehle(w, QStringLiteral("Albers"));
    const QString notiz = w->EditField1()->toPlainText();
    ASSERT_TRUE(notiz.contains(QStringLiteral("eigene Notiz")));
    w->SchuelerList()->setFocus();
    taste(Qt::Key_Tab);
    taste(Qt::Key_Tab);
    ASSERT_EQ(bedienelement(QApplication::focusWidget()), QStringLiteral("BevelButton2"));
    dialogs.log.clear();
    dialogs.enter();
    taste(Qt::Key_Space);
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Soll der Standardpfad den gewählten Ordner ersetzen?"));
    EXPECT_TRUE(dialogs.log[0].explanation.contains(QDir::toNativeSeparators(eigen)));
    EXPECT_EQ(dialogs.log[0].defaultButton, QStringLiteral("Abbrechen"));
    EXPECT_EQ(lies(pref), einstellungen);
    EXPECT_EQ(DateiverwaltungUa::AnmOrdner, eigen);
    EXPECT_EQ(w->PfadBem1()->toPlainText(), eigen);
    EXPECT_EQ(w->EditField1()->toPlainText(), notiz);

    dialogs.answer(QStringLiteral("Ersetzen"));
    w->BevelButton2_Action();
    EXPECT_EQ(DateiverwaltungUa::AnmOrdner, anm);
    EXPECT_EQ(w->PfadBem1()->toPlainText(), anm);
    EXPECT_TRUE(lies(pref).contains("#PfadAnm " + anm.toUtf8()));
}

// "Text löschen", then the next pupil: Enter on the save question saves, and
// a save that would delete the stored note asks first, naming the pupil and
// the file. Enter keeps the file, and the emptied note stays on screen.
TEST_F(AnmFensterTest, AnEmptiedNoteDeletesTheFileOnlyWhenAsked)
{
    const QByteArray gespeichert("* Deutsch (KES) :\nliest gern");
    SchAnmerkungen* w = aktivMitNotiz(gespeichert);
    const int albers = w->zustand().SchNumber;
    w->SchuelerList()->setFocus();
    ASSERT_TRUE(tabBis(QStringLiteral("EditField1")));
    taste(Qt::Key_Tab);
    ASSERT_EQ(bedienelement(QApplication::focusWidget()), QStringLiteral("Loesch2"));
    taste(Qt::Key_Space);
    ASSERT_TRUE(w->EditField1()->toPlainText().isEmpty());
    ASSERT_TRUE(tabBis(QStringLiteral("SchuelerList")));

    dialogs.log.clear();
    dialogs.enter().enter();
    taste(Qt::Key_Down);
    ASSERT_EQ(dialogs.log.size(), 2) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Soll der Text gesichert werden?"));
    EXPECT_EQ(dialogs.log[0].defaultButton, QStringLiteral("Sichern"));
    EXPECT_EQ(dialogs.log[1].text,
              QStringLiteral("Soll die gespeicherte Anmerkung von Jonas Albers wirklich gelöscht werden?"));
    EXPECT_TRUE(dialogs.log[1].explanation.contains(QDir::toNativeSeparators(datei("AlbersJonas.txt"))));
    EXPECT_EQ(dialogs.log[1].defaultButton, QStringLiteral("Abbruch"));
    EXPECT_EQ(lies(datei("AlbersJonas.txt")), gespeichert);
    EXPECT_EQ(w->zustand().SchNumber, albers);
    EXPECT_TRUE(w->EditField1()->toPlainText().isEmpty());
    EXPECT_TRUE(w->zustand().change);

    // "Löschen": the empty note is saved as no file.
    dialogs.answer(QStringLiteral("Sichern")).answer(QStringLiteral("Löschen"));
    taste(Qt::Key_Down);
    EXPECT_FALSE(QFileInfo::exists(datei("AlbersJonas.txt")));
    EXPECT_NE(w->zustand().SchNumber, albers);
}

// The remarks window's insertion buttons with scripted answers: the unsaved
// edit is asked for before a run, the pupil shown is loaded again after it and
// stays the one a save stores.
#include "remarks/Bemerkungen.h"
#include "remarks/BemerkungenDaten.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"
#include "ui/ShowMSG.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using BemText::Abschnitte;

namespace {
constexpr int kAlbers = 1; // Jonas; a row in 071, first in the list
constexpr int kBecker = 2; // Lea; a row with empty sections
constexpr int kLange = 12; // Mia; no row
const QString kFrage = QStringLiteral("Soll der Text gesichert werden?");

Abschnitte zeile(int n)
{
    return BemDaten::lesen(n, QStringLiteral("071"))
        .zeile.value_or(Abschnitte{QStringLiteral("<keine Zeile>"), {}, {}});
}
} // namespace

class EinfuegenFensterTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        globalsModule::OrdnKlasse = tmp.path();
        DateiverwaltungUa::OrdnVorlagen = tempPath(QStringLiteral("Textvorlagen"));
        w = Bemerkungen::get();
        w->show();
        albers = zeile(kAlbers);
    }
    void TearDown() override
    {
        delete Bemerkungen::existing();
        delete ShowMSG::existing();
        KalvTest::TearDown();
    }
    void waehle(std::initializer_list<int> nummern)
    {
        for (int n : nummern) {
            const int r = w->zeileVon(n);
            ASSERT_GE(r, 0);
            w->SchuelerList()->topLevelItem(r)->setSelected(true);
        }
    }
    int fragen() const
    {
        int n = 0;
        for (const auto& d : dialogs.log)
            n += d.text == kFrage;
        return n;
    }
    QString textDatei(const QByteArray& inhalt)
    {
        const QString pfad = tempPath(QStringLiteral("einfuegen.txt"));
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return pfad;
    }
    void block(const QString& text)
    {
        w->bemerkuNeig.zeilen[0].text = text;
        w->ComboNeig()->setCurrentIndex(0);
    }

    Bemerkungen* w = nullptr;
    Abschnitte albers;
};

TEST_F(EinfuegenFensterTest, UnsavedEditIsAskedForBeforeARun)
{
    waehle({kAlbers});
    w->outputfield(0)->setPlainText(QStringLiteral("Meine Änderung"));
    ASSERT_TRUE(w->change());
    block(QStringLiteral("XYZ singt im Schulchor."));

    // "Zurück": nothing written, the edit stays with its flag.
    dialogs.answer(QStringLiteral("Einfügen")).answer(QStringLiteral("Zurück"));
    w->TextEinfueg1_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Soll bei allen ausgewählten Schülern der Text >XYZ singt im "
                                             "Schulchor.< eingefügt werden?")));
    EXPECT_EQ(fragen(), 1);
    EXPECT_EQ(zeile(kAlbers), albers);
    EXPECT_EQ(w->outputfield(0)->toPlainText(), QStringLiteral("Meine Änderung"));
    EXPECT_TRUE(w->change());

    // "Nein, weiter": the block goes in and the pupil is shown anew with it.
    dialogs.answer(QStringLiteral("Einfügen")).answer(QStringLiteral("Nein, weiter"));
    w->TextEinfueg1_Action();
    EXPECT_EQ(zeile(kAlbers).s1, albers.s1 + QStringLiteral("\nJonas singt im Schulchor."));
    EXPECT_EQ(w->outputfield(0)->toPlainText(), albers.s1 + QStringLiteral("\nJonas singt im Schulchor."));
    EXPECT_FALSE(w->change());
    EXPECT_EQ(w->SchNumber(), kAlbers);

    // Without an edit nothing is asked; "Abbruch" writes nothing.
    dialogs.log.clear();
    w->TextEinfueg1_Action();
    EXPECT_EQ(fragen(), 0);
    EXPECT_EQ(zeile(kAlbers).s1, albers.s1 + QStringLiteral("\nJonas singt im Schulchor."));
}

TEST_F(EinfuegenFensterTest, TextFileForThreePupilsThenSaveStoresTheShownOne)
{
    waehle({kAlbers, kBecker, kLange});
    ASSERT_EQ(w->SchNumber(), kAlbers);
    w->feld(2)->setChecked(true);
    w->feld(3)->setChecked(true);
    dialogs.answer(textDatei("XYZ hat das Projekt geleitet.\r\n"));
    w->vierminus1_Action();

    const QString jonas = albers.s2 + QStringLiteral("\nJonas hat das Projekt geleitet.");
    EXPECT_EQ(zeile(kAlbers), (Abschnitte{albers.s1, jonas, albers.s3}));
    EXPECT_EQ(zeile(kBecker).s2, QStringLiteral("Lea hat das Projekt geleitet."));
    EXPECT_EQ(zeile(kLange).s2, QStringLiteral("Mia hat das Projekt geleitet."));
    EXPECT_EQ(w->outputfield(1)->toPlainText(), jonas);
    EXPECT_FALSE(w->change());
    // The end names how many pupils got it.
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Bei 3 Schülern wurde eingefügt."));

    // A save after an edit stores the shown pupil, insertion included.
    w->outputfield(0)->setPlainText(QStringLiteral("Neu"));
    w->Speichern_Action();
    EXPECT_EQ(zeile(kAlbers), (Abschnitte{QStringLiteral("Neu"), jonas.trimmed(), albers.s3}));
    EXPECT_EQ(zeile(kBecker).s2, QStringLiteral("Lea hat das Projekt geleitet."));
    EXPECT_EQ(w->SchNumber(), kAlbers);
}

// What a run inserted into the shown pupil's field is an edit of the
// field's own: Ctrl+Z there shows the text before it again, and a save then
// stores that. In the text view as well: one Ctrl+Z, the headings' colours
// included.
TEST_F(EinfuegenFensterTest, AnInsertionIntoTheShownFieldIsTakenBackByCtrlZ)
{
    for (const int seite : {0, 1}) {
        SCOPED_TRACE(seite == 0 ? "Eingaben" : "Textfenster");
        w->SchuelerList()->clearSelection();
        waehle({kAlbers});
        w->TabPanel1()->setCurrentIndex(seite);
        QTextEdit* feld = seite == 0 ? w->outputfield(1) : w->EditField1();
        const QString vorher = feld->toPlainText();
        w->feld(2)->setChecked(true);
        dialogs.answer(textDatei(seite == 0 ? "XYZ hat das Projekt geleitet." : "XYZ hat gemalt."));
        w->vierminus1_Action();
        ASSERT_NE(feld->toPlainText(), vorher);
        ASSERT_FALSE(w->change());
        QApplication::setActiveWindow(w);
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(feld, Qt::Key_Control); // let go: QTest counts it held
        EXPECT_EQ(feld->toPlainText(), vorher);
        EXPECT_TRUE(w->change()) << "the field no longer holds what is stored";
        w->Speichern_Action();
        EXPECT_FALSE(zeile(kAlbers).s2.contains(seite == 0 ? QStringLiteral("geleitet") : QStringLiteral("gemalt")));
    }
    // Taken back and saved: the row holds the text before the run.
    w->TabPanel1()->setCurrentIndex(0);
    const QString vorher = w->outputfield(0)->toPlainText();
    block(QStringLiteral("XYZ singt im Schulchor."));
    dialogs.answer(QStringLiteral("Einfügen"));
    w->TextEinfueg1_Action();
    ASSERT_EQ(zeile(kAlbers).s1, vorher + QStringLiteral("\nJonas singt im Schulchor."));
    w->outputfield(0)->setFocus();
    QTest::keyClick(w->outputfield(0), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w->outputfield(0), Qt::Key_Control); // let go: QTest counts it held
    EXPECT_EQ(w->outputfield(0)->toPlainText(), vorher);
    w->Speichern_Action();
    EXPECT_EQ(zeile(kAlbers).s1, vorher);
}

// The inserted text file is cleaned as a paste: a line or paragraph
// separator (as a Word or Mac text holds) is a line end, a direction
// override that would print the words backwards is dropped.
TEST_F(EinfuegenFensterTest, TextFileSeparatorsBecomeLineEndsAndDirectionMarksGo)
{
    waehle({kBecker});
    w->feld(1)->setChecked(true);
    dialogs.answer(textDatei("XYZ liest\xe2\x80\xa8gern\xe2\x80\xa9und \xe2\x80\xaeviel\xe2\x80\xac."));
    w->vierminus1_Action();
    EXPECT_EQ(zeile(kBecker).s1, QStringLiteral("Lea liest\ngern\nund viel."));
}

TEST_F(EinfuegenFensterTest, TextFileStopsWithoutSectionFileOrValidText)
{
    waehle({kAlbers, kLange});
    w->vierminus1_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("In welches Feld soll der Text eingefügt werden?")));

    w->feld(1)->setChecked(true);
    dialogs.log.clear();
    w->vierminus1_Action(); // the chooser is cancelled
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Wählen Sie den gewünschten Text für die ausgewählten Schüler"));
    EXPECT_TRUE(dialogs.log[0].filter.isEmpty());

    dialogs.answer(textDatei("Gr\xfc\xdf"
                             "e an XYZ"));
    w->vierminus1_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("nicht in UTF-8 gespeichert")));
    EXPECT_EQ(zeile(kAlbers), albers);
    EXPECT_EQ(zeile(kLange).s1, QStringLiteral("<keine Zeile>"));

    // The same file in its own encoding.
    w->PopCode()->setCurrentText(QStringLiteral("WindowsLatin1"));
    dialogs.answer(tempPath(QStringLiteral("einfuegen.txt")));
    w->vierminus1_Action();
    EXPECT_EQ(zeile(kLange).s1, QStringLiteral("Grüße an Mia"));
}

TEST_F(EinfuegenFensterTest, CourseFilesForEveryListedPupil)
{
    waehle({kBecker});
    const QString ordner = tempPath(QStringLiteral("Kurse"));
    QDir().mkpath(ordner);
    ASSERT_TRUE(
        TextCodec::writeFile(ordner + QStringLiteral("/Foerd BeckerLea.txt"), QStringLiteral("Förderkurs")).erledigt());
    ASSERT_TRUE(
        TextCodec::writeFile(ordner + QStringLiteral("/Foerd AlbersJonas.txt"), QStringLiteral("Lesen")).erledigt());

    w->Neigungskurse1_Action(); // cancelled
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Ordner mit Förderkursbemerkungen wählen")));
    EXPECT_EQ(zeile(kAlbers), albers);

    dialogs.answer(ordner);
    w->Neigungskurse1_Action();
    EXPECT_EQ(zeile(kAlbers).s1, albers.s1 + QStringLiteral("\nLesen"));
    EXPECT_EQ(zeile(kBecker).s1, QStringLiteral("Förderkurs"));
    EXPECT_EQ(w->outputfield(0)->toPlainText(), QStringLiteral("Förderkurs"));
    EXPECT_FALSE(w->change());
}

TEST_F(EinfuegenFensterTest, LibraryNeedsABlock)
{
    waehle({kAlbers});
    w->ComboNeig()->setCurrentIndex(1); // a free slot
    w->TextEinfueg1_Action();
    w->TextEinfueg11_Action();
    EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("Bitte wählen Sie einen Text aus der Liste aus.")));
    EXPECT_EQ(zeile(kAlbers), albers);

    w->InfoKomp112_MouseDown();
    ASSERT_NE(ShowMSG::existing(), nullptr);
    EXPECT_TRUE(ShowMSG::existing()->message()->text().startsWith(
        QStringLiteral("\n'4-/5-' :  Fügt eine Bemerkung zu den Noten bei nicht ausreichenden bzw.\n")));
}

TEST_F(EinfuegenFensterTest, AppendToTheReportOnlyWithAPupilShown)
{
    EXPECT_FALSE(w->haengeAnBericht(QStringLiteral(" Text")));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Es ist kein Schüler ausgewählt.")));
    EXPECT_TRUE(w->outputfield(2)->toPlainText().isEmpty());

    waehle({kAlbers});
    const QString bericht = w->outputfield(2)->toPlainText();
    EXPECT_TRUE(w->haengeAnBericht(QStringLiteral(" Eins.")));
    EXPECT_EQ(w->outputfield(2)->toPlainText(), bericht + QStringLiteral(" Eins."));
    EXPECT_TRUE(w->change());

    // In the text view the text goes to the end of section 3 and survives the
    // way back to the fields.
    w->TabPanel1()->setCurrentIndex(1);
    EXPECT_TRUE(w->haengeAnBericht(QStringLiteral(" Zwei.")));
    w->TabPanel1()->setCurrentIndex(0);
    EXPECT_EQ(w->outputfield(2)->toPlainText(), (bericht + QStringLiteral(" Eins. Zwei.")).trimmed());
}

TEST_F(EinfuegenFensterTest, DatabaseErrorOneMessageNothingOfTheBlockRun)
{
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        QStringLiteral("CREATE TRIGGER sperre BEFORE UPDATE ON ZBemerkung WHEN NEW.SchNummer = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
    waehle({kAlbers, kBecker});
    block(QStringLiteral("Neu."));
    dialogs.answer(QStringLiteral("Einfügen"));
    w->TextEinfueg1_Action();
    int fehler = 0;
    for (const QString& t : dialogs.texts())
        fehler += t.startsWith(QStringLiteral("Datenbankfehler: "));
    EXPECT_EQ(fehler, 1);
    EXPECT_EQ(zeile(kAlbers), albers);
    EXPECT_EQ(w->outputfield(0)->toPlainText(), albers.s1);
}

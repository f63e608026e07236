// The remarks window's insertion buttons with scripted answers: the unsaved
// edit is asked for before a run, the pupil shown is loaded again after it and
// stays the one a save stores.
#include "controls/AutoButton.h"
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

#include <functional>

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
    EXPECT_EQ(dialogs.log.first().explanation, QStringLiteral("Ausgewählt ist ein Schüler: Jonas Albers."));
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

// An insertion is one step for every pupil it wrote into: Ctrl+Z in the
// view shown (a field, the text view, a button) takes it back, each row as
// before and the pupil shown loaded anew, once the shown text has no edit of
// its own to take back first; Ctrl+Shift+Z brings it again.
TEST_F(EinfuegenFensterTest, AnInsertionIsOneStepCtrlZTakesBackForEveryPupil)
{
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const auto stand = [] { return QList<Abschnitte>{zeile(kAlbers), zeile(kBecker), zeile(kLange)}; };
    const auto vorher = stand();
    const auto taste = [](QWidget* ziel, Qt::KeyboardModifiers mods) {
        ziel->setFocus();
        QTest::keyClick(ziel, Qt::Key_Z, mods);
        QTest::keyClick(ziel, Qt::Key_Control); // let go: QTest counts it held
    };
    for (const int seite : {0, 1}) {
        SCOPED_TRACE(seite == 0 ? "Eingaben" : "Textfenster");
        w->SchuelerList()->clearSelection();
        waehle({kAlbers, kBecker, kLange});
        w->TabPanel1()->setCurrentIndex(seite);
        QTextEdit* feld = seite == 0 ? w->outputfield(1) : w->EditField1();
        const QString gezeigt = feld->toPlainText();
        w->feld(2)->setChecked(true);
        dialogs.answer(textDatei("XYZ hat gemalt."));
        w->vierminus1_Action();
        ASSERT_EQ(zeile(kLange).s2, QStringLiteral("Mia hat gemalt."));
        EXPECT_EQ(dialogs.log.last().explanation,
                  QStringLiteral("Strg+Z nimmt die Einfügung bei allen diesen Schülern zurück."));
        const auto eingefuegt = stand();
        const QString mitEinfuegung = feld->toPlainText();

        // A letter typed since is what Ctrl+Z takes back first.
        feld->setFocus();
        QTest::keyClicks(feld, QStringLiteral("x"));
        taste(feld, Qt::ControlModifier);
        EXPECT_EQ(feld->toPlainText(), mitEinfuegung);
        EXPECT_EQ(stand(), eingefuegt);
        taste(feld, Qt::ControlModifier);
        EXPECT_EQ(stand(), vorher);
        EXPECT_EQ(feld->toPlainText(), gezeigt);
        EXPECT_FALSE(w->change());
        EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Die Einfügung wurde bei 3 Schülern zurückgenommen."));

        // Brought again, then taken back from a button.
        taste(feld, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(stand(), eingefuegt);
        EXPECT_EQ(feld->toPlainText(), mitEinfuegung);
        taste(w->Speichern(), Qt::ControlModifier);
        EXPECT_EQ(stand(), vorher);
        // Nothing more to take back: the next Ctrl+Z leaves the rows.
        taste(feld, Qt::ControlModifier);
        EXPECT_EQ(stand(), vorher);
    }
    // Another pupil shown since: Ctrl+Z there takes the insertion back all the same.
    w->TabPanel1()->setCurrentIndex(0);
    w->SchuelerList()->clearSelection();
    waehle({kAlbers, kBecker});
    block(QStringLiteral("XYZ singt im Schulchor."));
    dialogs.answer(QStringLiteral("Einfügen"));
    w->TextEinfueg1_Action();
    ASSERT_EQ(zeile(kBecker).s1, QStringLiteral("Lea singt im Schulchor."));
    w->SchuelerList()->clearSelection();
    waehle({kLange});
    taste(w->outputfield(0), Qt::ControlModifier);
    EXPECT_EQ(stand(), vorher);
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

// The library's insertion needs a block and a pupil, and its question says
// how many pupils it reaches.
TEST_F(EinfuegenFensterTest, LibraryNeedsABlockAndSaysHowManyPupils)
{
    waehle({kAlbers});
    w->ComboNeig()->setCurrentIndex(1); // a free slot
    w->TextEinfueg1_Action();
    w->TextEinfueg11_Action();
    EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("Bitte wählen Sie einen Text aus der Liste aus.")));
    EXPECT_EQ(zeile(kAlbers), albers);

    block(QStringLiteral("Neu."));
    const int alle = w->SchuelerList()->topLevelItemCount();
    const struct {
        std::function<void()> waehlen;
        QString gesagt;
    } faelle[] = {
        {[this] {
             waehle({kBecker, kLange});
         },
         QStringLiteral("Ausgewählt sind 3 Schüler.")},
        {[this] { w->SchuelerList()->selectAll(); },
         QStringLiteral("Ausgewählt sind alle %1 Schüler der Liste.").arg(alle)},
        {[this] { w->SchuelerList()->clearSelection(); }, QStringLiteral("Es ist kein Schüler ausgewählt.")},
    };
    for (const auto& f : faelle) {
        f.waehlen();
        dialogs.log.clear();
        w->TextEinfueg1_Action(); // Esc: nothing inserted
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_TRUE(dialogs.log.first().explanation == f.gesagt || dialogs.log.first().text == f.gesagt)
            << qPrintable(dialogs.log.first().explanation);
        EXPECT_EQ(zeile(kAlbers), albers);
    }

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

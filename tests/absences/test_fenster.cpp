// The absence window offscreen, with scripted answers: editing and checking
// cells, the key moves, the unsaved input and its question, the imports and
// the print buttons.
#include "support/Beschriftung.h"
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/DemoDateien.h"
#include "support/DruckInPdf.h"
#include "support/Fixtures.h"
#include "support/PdfLesen.h"
#include "support/Tabgang.h"
#include "support/Unlesbar.h"

#include "absences/Fehlzeite.h"
#include "absences/FehlzeitenListe.h"
#include "controls/AutoButton.h"
#include "controls/ListBoxHeader.h"
#include "printing/Druck.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DruckState.h"
#include "shared/PageSetupText.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "ui/Preview1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {
constexpr int kFischer = 6;
const QString kFrage = QStringLiteral("Sind die Eingaben gespeichert?");
const QString kUngueltig = QStringLiteral("Ungültige Eingabe");

QString gespeichert(int nr, const QString& stufe)
{
    const auto rs = globalsModule::SekIDB.query(
        QStringLiteral("SELECT rowid, * FROM FehlzSch WHERE SchNummer = ? AND Stufe = ? ORDER BY rowid"), {nr, stufe});
    if (!rs || rs->isEmpty())
        return QStringLiteral("keine");
    QStringList w;
    for (const char* c : {"Tage", "TageU", "Stunden", "StundenU"})
        w << rs->first().text(QLatin1String(c));
    return w.join(QLatin1Char('/'));
}
} // namespace

class FensterTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        const QString db = makeClassDb(tmp.path());
        ASSERT_FALSE(db.isEmpty());
        ASSERT_TRUE(openClassDb(db));
        DateiverwaltungUa::DBPfad = db;
        globalsModule::OrdnKlasse = tmp.path();
        ASSERT_TRUE(globalsModule::SekIDB.exec(
            "UPDATE FehlzSch SET Tage = 3, Tageu = 1, Stunden = 12, StundenU = 0 WHERE SchNummer = ? AND Stufe = '071'",
            {kFischer}));
    }
    void TearDown() override
    {
        delete Fehlzeite::existing();
        delete Preview1::existing();
        KalvTest::TearDown();
    }
    Fehlzeite* fenster()
    {
        Fehlzeite* w = Fehlzeite::get();
        w->show();
        return w;
    }
    void waehle(Fehlzeite* w, const QString& klasse)
    {
        const auto items = w->KlassList()->findItems(klasse, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        w->KlassList()->setCurrentItem(items.first());
    }
    int zeileVon(Fehlzeite* w, int nr) { return int(w->schnu().indexOf(nr)); }
    QString zelle(Fehlzeite* w, int row, int column)
    {
        const QTableWidgetItem* it = w->Listb()->item(row, column);
        return it ? it->text() : QStringLiteral("?");
    }
    // Types into the cell's editor and leaves it.
    void tippe(Fehlzeite* w, int row, int column, const QString& text)
    {
        w->Listb()->oeffne(row, column);
        QLineEdit* e = w->Listb()->editor();
        ASSERT_NE(e, nullptr);
        e->setText(text);
        w->Listb()->schliesseEditor();
    }
    int fragen() const { return int(dialogs.texts().count(kFrage)); }
    int meldungen() const { return int(dialogs.texts().count(kUngueltig)); }
};

TEST_F(FensterTest, OpensWithTheClassesAndAnEmptyList)
{
    Druck::RaOb = 12;
    Druck::RaLi = 30;
    Fehlzeite* w = fenster();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Fehlzeiten (Summen)"));
    ASSERT_EQ(w->KlassList()->topLevelItemCount(), 2);
    EXPECT_EQ(w->KlassList()->topLevelItem(0)->text(0), QStringLiteral("7a"));
    EXPECT_EQ(w->KlassList()->topLevelItem(1)->text(0), QStringLiteral("7b"));
    EXPECT_TRUE(w->KlassList()->selectedItems().isEmpty());
    EXPECT_EQ(w->Listb()->rowCount(), 0);
    EXPECT_FALSE(w->AutoButton2()->isEnabled());
    EXPECT_FALSE(w->AutoButton3()->isEnabled());
    EXPECT_EQ(w->RandOben2()->text(), QStringLiteral("12"));
    EXPECT_EQ(w->RandLinks2()->text(), QStringLiteral("30"));
    EXPECT_EQ(w->ListBoxHeader1()->headers(),
              (QStringList{" ", "Name", " ", "Tage", "unentsch.", "Stunden", "unentsch."}));
    EXPECT_EQ(w->PushButton1()->toolTip(),
              QStringLiteral("Bitte das Halbjahr angeben: nur 1., nur 2. oder Jahresnoten = alle"));

    waehle(w, "7a");
    EXPECT_EQ(w->klass(), QStringLiteral("7a"));
    EXPECT_EQ(w->KGroesse(), 28);
    EXPECT_EQ(w->Listb()->rowCount(), 28);
    EXPECT_TRUE(w->AutoButton3()->isEnabled());
    const int r = zeileVon(w, kFischer);
    EXPECT_EQ(zelle(w, r, 0), QString::number(kFischer));
    EXPECT_EQ(zelle(w, r, 1), QStringLiteral("Fischer, Anna Lena"));
    EXPECT_EQ((QStringList{zelle(w, r, 3), zelle(w, r, 4), zelle(w, r, 5), zelle(w, r, 6)}),
              (QStringList{"3", "1", "12", ""}));
    EXPECT_EQ(w->Listb()->item(r, 4)->textAlignment(), int(Qt::AlignCenter));
    // The strip lies over the list, one row high.
    EXPECT_EQ(w->ListBoxHeader1()->geometry(), QRect(114, 15, 549, 26));
    EXPECT_FALSE(w->geaendert());
    EXPECT_TRUE(beschriftungenGanz(w));
    // With the scroll bar shown the headings keep apart, none over the bar.
    QScrollBar* balken = w->Listb()->verticalScrollBar();
    for (int i = 0; i < 20 && !balken->isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(balken->isVisible());
    EXPECT_TRUE(kopfleisteGanz(w->ListBoxHeader1()));
}

// A damaged page under FehlzSch: the class's list is said to be unreadable,
// not shown as a class without absences, and the save writes nothing.
TEST_F(FensterTest, AListThatCannotBeReadIsNoEmptyClass)
{
    ASSERT_TRUE(beschaedigeTabelle(globalsModule::SekIDB.path(), QStringLiteral("FehlzSch")));
    ASSERT_TRUE(wiederOeffnen());
    Fehlzeite* w = fenster();
    waehle(w, QStringLiteral("7a"));
    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Die Fehlzeitenliste der Klasse 7a konnte nicht gelesen werden."));
    EXPECT_TRUE(dialogs.log[0].explanation.contains(QStringLiteral("beschädigt")));
    EXPECT_EQ(w->Listb()->rowCount(), 0);
    dialogs.log.clear();
    w->Speichern_Action();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Die Fehlzeitenliste der Klasse 7a konnte nicht gelesen werden."));
    EXPECT_EQ(dialogs.log[0].explanation, QStringLiteral("Es wurde nichts gespeichert."));
}

// Chosen while another program holds the file, the class's list could not be
// read; its row clicked again, as the message asks, reads it.
TEST_F(FensterTest, AClassClickedAgainAfterAFailedReadIsRead)
{
    Database::setBusyTimeout(150);
    ASSERT_TRUE(wiederOeffnen());
    Fehlzeite* w = fenster();
    {
        const SperrendesProgramm sperre(globalsModule::SekIDB.path());
        ASSERT_TRUE(sperre.gesperrt());
        waehle(w, QStringLiteral("7a"));
    }
    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(w->Listb()->rowCount(), 0);

    dialogs.log.clear();
    const auto items = w->KlassList()->findItems(QStringLiteral("7a"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    klickeZeile(w->KlassList(), w->KlassList()->indexOfTopLevelItem(items.first()));
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    ASSERT_GE(zeileVon(w, kFischer), 0);
    EXPECT_EQ(zelle(w, zeileVon(w, kFischer), 3), QStringLiteral("3"));
    dialogs.log.clear();
    w->Speichern_Action();
    EXPECT_FALSE(dialogs.asked(QStringLiteral("konnte nicht gelesen werden")));
}

TEST_F(FensterTest, LeavingACellCleansIt)
{
    Fehlzeite* w = fenster();
    waehle(w, "7a");
    const struct {
        const char* getippt;
        const char* bleibt;
        bool meldung;
    } faelle[] = {
        {"1a2", "12", true},
        {"abc", "", true},
        {" ", "", true},
        {"-3", "3", true},
        {"1,5", "3", true}, // no whole number: the cell keeps what it held
        {"0", "", false},
        {"007", "007", false},
        {"12", "12", false},
        {"3.5", "12", true},
        {"-2,5", "12", true},
        // More days than a half-year holds: refused, the cell keeps what it held.
        {"185", "12", true},
        {"99999999999", "12", true},
        {"-999", "12", true},
        {"184", "184", false},
        {"", "", false},
    };
    for (const auto& f : faelle) {
        const int vorher = meldungen();
        tippe(w, 2, 4, QString::fromUtf8(f.getippt));
        EXPECT_EQ(zelle(w, 2, 4), QString::fromUtf8(f.bleibt)) << f.getippt;
        EXPECT_EQ(meldungen() - vorher, f.meldung ? 1 : 0) << f.getippt;
    }
    // Each refusal says why.
    EXPECT_TRUE(dialogs.asked("„1a2“ ist keine Anzahl: Fehlzeiten werden nur mit Ziffern geschrieben. Übrig bleibt "
                              "„12“."));
    EXPECT_TRUE(dialogs.asked("„abc“ ist keine Anzahl: Fehlzeiten werden nur mit Ziffern geschrieben. Die Zelle ist "
                              "nun leer."));
    EXPECT_TRUE(dialogs.asked("„-3“ ist keine Anzahl"));
    for (const auto& m : dialogs.log) {
        if (m.text == kUngueltig) {
            EXPECT_FALSE(m.explanation.isEmpty()) << "no reason given";
        }
    }
    EXPECT_TRUE(dialogs.asked("Ein Halbjahr hat höchstens 184 Tage."));
    EXPECT_TRUE(dialogs.asked("„3.5“ ist keine ganze Zahl. Fehlzeiten werden in ganzen Tagen gezählt."));
    EXPECT_TRUE(dialogs.asked("„1,5“ ist keine ganze Zahl."));
    // Hours likewise, up to the hours of its days.
    tippe(w, 2, 6, "4416");
    EXPECT_EQ(zelle(w, 2, 6), QStringLiteral("4416"));
    const int vorher = meldungen();
    tippe(w, 2, 6, "4417");
    EXPECT_EQ(zelle(w, 2, 6), QStringLiteral("4416"));
    EXPECT_EQ(meldungen() - vorher, 1);
    EXPECT_TRUE(dialogs.asked("Ein Halbjahr hat höchstens 4416 Stunden."));
    EXPECT_TRUE(w->geaendert());
}

// A stored total that is no count (another program's -5) is shown as it
// stands; passing through its cell changes nothing, and the save names it
// instead of storing it or its digits.
TEST_F(FensterTest, AStoredTotalThatIsNoCountIsNamedNotSaved)
{
    ASSERT_TRUE(
        globalsModule::SekIDB.exec("UPDATE FehlzSch SET Tage = -5 WHERE SchNummer = ? AND Stufe = '071'", {kFischer}));
    Fehlzeite* w = fenster();
    waehle(w, "7a");
    const int r = zeileVon(w, kFischer);
    EXPECT_EQ(zelle(w, r, 3), QStringLiteral("-5"));
    w->Listb()->oeffne(r, 3);
    QTest::keyClick(w->Listb()->editor(), Qt::Key_Right);
    EXPECT_EQ(zelle(w, r, 3), QStringLiteral("-5"));
    EXPECT_EQ(meldungen(), 0);
    tippe(w, r, 5, "14");
    w->Speichern_Action();
    EXPECT_TRUE(dialogs.asked("Die Fehlzeiten wurden nicht gespeichert. Diese Einträge können keine Anzahl sein:\n\n"
                              "Fischer, Anna Lena: Tage „-5“ (möglich: 0 bis 184)"));
    EXPECT_EQ(gespeichert(kFischer, "071"), QStringLiteral("-5/1/12/0"));
    EXPECT_TRUE(w->geaendert());
    tippe(w, r, 3, "5");
    w->Speichern_Action();
    EXPECT_EQ(gespeichert(kFischer, "071"), QStringLiteral("5/1/14/0"));
}

TEST_F(FensterTest, KeysMoveTheEditorAndCheckTheCellTheyLeave)
{
    Fehlzeite* w = fenster();
    waehle(w, "7a");
    FehlzeitenListe* l = w->Listb();
    const int letzte = l->rowCount() - 1;
    l->oeffne(0, 3);
    ASSERT_TRUE(l->editor());
    l->editor()->setText("1a2");
    QTest::keyClick(l->editor(), Qt::Key_Tab);
    EXPECT_EQ(meldungen(), 1);
    EXPECT_EQ(zelle(w, 0, 3), QStringLiteral("12"));
    ASSERT_TRUE(l->editor());
    EXPECT_EQ(l->currentIndex(), l->model()->index(0, 4));

    QTest::keyClick(l->editor(), Qt::Key_Tab);
    QTest::keyClick(l->editor(), Qt::Key_Tab);
    QTest::keyClick(l->editor(), Qt::Key_Backtab, Qt::ShiftModifier); // Shift+Tab goes back
    EXPECT_EQ(l->currentIndex(), l->model()->index(0, 5));
    QTest::keyClick(l->editor(), Qt::Key_Up); // wraps to the last row
    EXPECT_EQ(l->currentIndex(), l->model()->index(letzte, 5));
    QTest::keyClick(l->editor(), Qt::Key_Right);
    QTest::keyClick(l->editor(), Qt::Key_Right); // last value cell: stays
    EXPECT_EQ(l->currentIndex(), l->model()->index(letzte, 6));
    ASSERT_TRUE(l->editor());
    // Tab there leaves the list as from a closed cell, the value checked.
    l->editor()->setText("7x");
    QTest::keyClick(l->editor(), Qt::Key_Tab);
    EXPECT_FALSE(l->editorOffen());
    EXPECT_EQ(zelle(w, letzte, 6), QStringLiteral("7"));
    EXPECT_EQ(meldungen(), 2);
    EXPECT_EQ(w->focusWidget(), w->RandOben2());
    // Ctrl+Tab leaves from any cell, backwards with Shift.
    l->oeffne(letzte, 4);
    QTest::keyClick(l->editor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(l->editorOffen());
    EXPECT_EQ(w->focusWidget(), w->KlassList());
    l->oeffne(letzte, 6);
    QTest::keyClick(l->editor(), Qt::Key_Down); // wraps to the top
    EXPECT_EQ(l->currentIndex(), l->model()->index(0, 6));
    QTest::keyClicks(l->editor(), "4");
    QTest::keyClick(l->editor(), Qt::Key_Left);
    EXPECT_EQ(zelle(w, 0, 6), QStringLiteral("4"));
    EXPECT_EQ(l->currentIndex(), l->model()->index(0, 5));
    EXPECT_EQ(meldungen(), 2);
}

// The list by keys alone: Tab into it, the arrows move a ringed current
// cell, typing or F2, Enter or Space open it (typing replaces its text),
// Enter closes it again, Shift+Tab goes back and out of the list.
TEST_F(FensterTest, TheListIsWorkedByKeysAlone)
{
    Fehlzeite* w = fenster();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    FehlzeitenListe* l = w->Listb();
    ASSERT_TRUE(tabBis(QStringLiteral("KlassList")));
    taste(Qt::Key_Space);
    ASSERT_EQ(w->klass(), QStringLiteral("7a"));
    const int r = zeileVon(w, kFischer);
    ASSERT_GT(r, 0);
    ASSERT_EQ(zelle(w, r, 3), QStringLiteral("3"));
    taste(Qt::Key_Tab);
    ASSERT_EQ(w->focusWidget(), l);
    for (int i = 0; i < r; ++i)
        taste(Qt::Key_Down);
    taste(Qt::Key_Right);
    const auto aktuell = [&] { return QPoint(l->currentColumn(), l->currentRow()); };
    ASSERT_EQ(aktuell(), QPoint(3, r));
    EXPECT_TRUE(zelleUmrandet(l, l->currentIndex()));

    ::tippe(QStringLiteral("7")); // 7, not 37
    ASSERT_TRUE(l->editorOffen());
    EXPECT_EQ(l->editor()->text(), QStringLiteral("7"));
    taste(Qt::Key_Return);
    EXPECT_FALSE(l->editorOffen());
    EXPECT_EQ(zelle(w, r, 3), QStringLiteral("7"));
    EXPECT_EQ(w->focusWidget(), l);
    EXPECT_TRUE(zelleUmrandet(l, l->currentIndex()));

    const struct {
        Qt::Key taste;
        int spalte;
        const char* vorher;
    } oeffnen[] = {{Qt::Key_F2, 4, "1"}, {Qt::Key_Enter, 5, "12"}, {Qt::Key_Space, 6, ""}};
    for (const auto& f : oeffnen) {
        SCOPED_TRACE(f.spalte);
        taste(Qt::Key_Right);
        taste(f.taste);
        ASSERT_TRUE(l->editorOffen());
        EXPECT_EQ(l->editor()->selectedText(), QString::fromLatin1(f.vorher));
        ::tippe(QStringLiteral("2"));
        taste(Qt::Key_Return);
        EXPECT_EQ(zelle(w, r, f.spalte), QStringLiteral("2"));
    }
    EXPECT_EQ(meldungen(), 0);

    // Held down, Enter opens the cell once and does not close it again.
    halte(Qt::Key_Return, 3);
    ASSERT_TRUE(l->editorOffen());
    EXPECT_EQ(l->currentIndex(), l->model()->index(r, 6));
    // Shift+Tab goes back, also into the row above.
    for (int i = 0; i < 4; ++i)
        taste(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(l->currentIndex(), l->model()->index(r - 1, 6));
    EXPECT_TRUE(l->editorOffen());
    // Escape closes the cell as it was; from the first value cell Shift+Tab
    // leaves the list.
    const QString oben = zelle(w, r - 1, 6);
    ::tippe(QStringLiteral("9"));
    taste(Qt::Key_Escape);
    EXPECT_FALSE(l->editorOffen());
    EXPECT_EQ(zelle(w, r - 1, 6), oben);
    for (int i = 0; i < r - 1; ++i)
        taste(Qt::Key_Up);
    for (int i = 0; i < 3; ++i)
        taste(Qt::Key_Left);
    ASSERT_EQ(aktuell(), QPoint(3, 0));
    taste(Qt::Key_F2);
    taste(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(l->editorOffen());
    EXPECT_EQ(w->focusWidget(), w->KlassList());
    EXPECT_TRUE(w->geaendert());
}

// A click opens a value cell as the keys do: what is typed then replaces
// the cell's text ("12" clicked and "3" typed is 3, not 123), in every
// value column, also where the click lands beside the text.
TEST_F(FensterTest, AClickOpensValueCellsOnlyAndTypingReplacesTheirText)
{
    Fehlzeite* w = fenster();
    waehle(w, "7a");
    FehlzeitenListe* l = w->Listb();
    const int r = zeileVon(w, kFischer);
    const QRect stunden = l->visualRect(l->model()->index(r, 5));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, stunden.center());
    ASSERT_TRUE(l->editor());
    QTest::keyClicks(l->editor(), "3");
    l->schliesseEditor();
    EXPECT_EQ(zelle(w, r, 5), QStringLiteral("3"));
    EXPECT_TRUE(l->selectionModel()->isRowSelected(r, {}));
    // "8" typed into an empty cell, then clicked again and "2" typed: 2.
    for (int spalte = 3; spalte <= 6; ++spalte) {
        const QRect zelleRechteck = l->visualRect(l->model()->index(r + 1, spalte));
        for (const char* ziffer : {"8", "2"}) {
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, zelleRechteck.topLeft() + QPoint(2, 2));
            ASSERT_TRUE(l->editor());
            QTest::keyClicks(l->editor(), ziffer);
            l->schliesseEditor();
            EXPECT_EQ(zelle(w, r + 1, spalte), QString::fromUtf8(ziffer)) << spalte;
        }
    }

    const QRect name = l->visualRect(l->model()->index(r + 1, 1));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, name.center());
    EXPECT_FALSE(l->editorOffen());
    EXPECT_TRUE(l->selectionModel()->isRowSelected(r + 1, {}));
    const QRect spacer = l->visualRect(l->model()->index(r, 2));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, spacer.center());
    EXPECT_FALSE(l->editorOffen());
}

// More unexcused than absent, days or hours, is refused at "sichern" with the
// pupil named, as a count beyond a half-year is; as many is saved.
TEST_F(FensterTest, MoreUnexcusedThanAbsentIsNotSaved)
{
    Fehlzeite* w = fenster();
    waehle(w, "7a");
    const int r = zeileVon(w, kFischer);
    tippe(w, r, 3, "2");
    tippe(w, r, 4, "5");
    tippe(w, r, 6, "13");
    w->Speichern_Action();
    EXPECT_TRUE(dialogs.asked("Die Fehlzeiten wurden nicht gespeichert. Unentschuldigt kann nicht mehr sein als "
                              "insgesamt versäumt:\n\nFischer, Anna Lena: Tage 2, davon unentschuldigt 5, Stunden 12, "
                              "davon unentschuldigt 13"))
        << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(gespeichert(kFischer, "071"), QStringLiteral("3/1/12/0"));
    EXPECT_TRUE(w->geaendert());
    tippe(w, r, 4, "2");
    tippe(w, r, 6, "12");
    w->Speichern_Action();
    EXPECT_EQ(gespeichert(kFischer, "071"), QStringLiteral("2/2/12/12"));
    EXPECT_FALSE(w->geaendert());
}

TEST_F(FensterTest, SavesTheShownTotalsUnderTheLoadedStage)
{
    // A pupil nobody types for and who has no row gets none.
    const int ohneZeile = 18;
    ASSERT_TRUE(globalsModule::SekIDB.exec("DELETE FROM FehlzSch WHERE SchNummer = ? AND Stufe = '071'", {ohneZeile}));
    Fehlzeite* w = fenster();
    waehle(w, "7a");
    const int r = zeileVon(w, kFischer);
    ASSERT_GE(zeileVon(w, ohneZeile), 0);
    const QString vorher072 = gespeichert(kFischer, "072");
    tippe(w, r, 3, "");
    tippe(w, r, 4, "");
    tippe(w, r, 5, "7");
    const int letzte = w->Listb()->rowCount() - 1;
    ASSERT_NE(letzte, r);
    ASSERT_NE(letzte, zeileVon(w, ohneZeile));
    tippe(w, letzte, 3, "9");
    // The value in the editor still open is saved with the rest.
    w->Listb()->oeffne(r, 6);
    w->Listb()->editor()->setText("5");
    w->Speichern_Action();
    EXPECT_EQ(gespeichert(kFischer, "071"), QStringLiteral("0/0/7/5"));
    EXPECT_EQ(gespeichert(kFischer, "072"), vorher072);
    EXPECT_EQ(gespeichert(w->schnu().at(letzte), "071").section('/', 0, 0), QStringLiteral("9"));
    EXPECT_EQ(gespeichert(ohneZeile, "071"), QStringLiteral("keine"));
    EXPECT_FALSE(w->geaendert());

    // A failed save says why and keeps the input for another try.
    tippe(w, r, 3, "4");
    ASSERT_TRUE(globalsModule::SekIDB.exec("DROP TABLE FehlzSch"));
    w->Speichern_Action();
    EXPECT_TRUE(dialogs.asked("Datenbankfehler: "));
    EXPECT_TRUE(w->geaendert());
    EXPECT_EQ(zelle(w, r, 3), QStringLiteral("4"));
}

TEST_F(FensterTest, UnsavedInputIsNeverDroppedWithoutTheQuestion)
{
    Fehlzeite* w = fenster();
    // Nothing typed: the close box and a class switch ask nothing.
    EXPECT_TRUE(w->eingabenAbschliessen(false));
    waehle(w, "7a");
    EXPECT_EQ(fragen(), 0);

    tippe(w, 0, 3, "9");
    ASSERT_TRUE(w->geaendert());
    // The exit button asks after a change; "Zurück" keeps the window.
    w->Ausgang1_Action();
    EXPECT_EQ(fragen(), 1);
    EXPECT_EQ(Fehlzeite::existing(), w);
    waehle(w, "7b"); // no answer scripted: "Zurück"
    EXPECT_EQ(fragen(), 2);
    EXPECT_EQ(w->klass(), QStringLiteral("7a"));
    EXPECT_EQ(w->KlassList()->selectedItems().value(0)->text(0), QStringLiteral("7a"));
    EXPECT_EQ(zelle(w, 0, 3), QStringLiteral("9"));
    EXPECT_FALSE(w->eingabenAbschliessen(false)); // close box
    EXPECT_EQ(fragen(), 3);
    EXPECT_EQ(zelle(w, 0, 3), QStringLiteral("9"));

    // A value still in the editor counts as input.
    w->Speichern_Action();
    ASSERT_FALSE(w->geaendert());
    w->Listb()->oeffne(1, 3);
    w->Listb()->editor()->setText("8");
    dialogs.answer("Ja, weiter");
    waehle(w, "7b");
    EXPECT_EQ(fragen(), 4);
    EXPECT_EQ(w->klass(), QStringLiteral("7b"));
    EXPECT_EQ(w->Listb()->rowCount(), 0);

    // Every other close asks alike: "Zurück" keeps the window with its input.
    waehle(w, "7a");
    tippe(w, 0, 4, "1");
    EXPECT_FALSE(w->close());
    EXPECT_EQ(Fehlzeite::existing(), w);
    EXPECT_EQ(zelle(w, 0, 4), QStringLiteral("1"));
    dialogs.answer("Ja, weiter");
    EXPECT_TRUE(w->close());
    EXPECT_EQ(Fehlzeite::existing(), nullptr);
}

// A move by key in the class list with unsaved input asks once; "Zurück"
// keeps the class, its row and the input, and asks no second time.
TEST_F(FensterTest, AMoveByKeyInTheClassListAsksOnce)
{
    Fehlzeite* w = fenster();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    waehle(w, "7a");
    tippe(w, 0, 3, "9");
    ASSERT_TRUE(w->geaendert());
    QTreeWidget* l = w->KlassList();
    l->setFocus(Qt::TabFocusReason);
    for (const Qt::Key k : {Qt::Key_Down, Qt::Key_End}) {
        SCOPED_TRACE(QKeySequence(k).toString().toStdString());
        dialogs.log.clear();
        taste(k); // no answer scripted: "Zurück"
        EXPECT_EQ(fragen(), 1);
        EXPECT_EQ(w->klass(), QStringLiteral("7a"));
        ASSERT_TRUE(l->currentItem());
        EXPECT_EQ(l->currentItem()->text(0), QStringLiteral("7a"));
        ASSERT_EQ(l->selectedItems().size(), 1);
        EXPECT_EQ(l->selectedItems().first()->text(0), QStringLiteral("7a"));
        EXPECT_EQ(zelle(w, 0, 3), QStringLiteral("9"));
    }
}

// Nothing typed: the exit button closes as the close box does, unasked.
TEST_F(FensterTest, TheExitButtonAsksOnlyAfterAChange)
{
    Fehlzeite* w = fenster();
    waehle(w, "7a");
    w->Ausgang1_Action();
    EXPECT_EQ(fragen(), 0);
    EXPECT_FALSE(Fehlzeite::isOpen());
}

TEST_F(FensterTest, TheExitButtonClosesOnJaWeiterWithoutSaving)
{
    Fehlzeite* w = fenster();
    waehle(w, "7a");
    const int erster = w->schnu().first();
    const QString vorher = gespeichert(erster, "071");
    tippe(w, 0, 3, "9");
    dialogs.answer("Ja, weiter");
    w->Ausgang1_Action();
    EXPECT_FALSE(Fehlzeite::isOpen());
    EXPECT_EQ(gespeichert(erster, "071"), vorher);
}

TEST_F(FensterTest, ImportsIntoTheListAndIntoTheTable)
{
    Fehlzeite* w = fenster();
    waehle(w, "7a");
    const int r = zeileVon(w, kFischer);
    const QString wurzel = tempPath("Zeugnisse");
    const QString ordner = wurzel + "/7a/Vers 7a-1";
    ASSERT_TRUE(QDir().mkpath(ordner));
    QFile f(ordner + "/Vers FischerAnnaLena.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Fischer, Anna Lena;7a;2;0;6;0\n");
    f.close();
    auto zellen = [&] { return QStringList{zelle(w, r, 3), zelle(w, r, 4), zelle(w, r, 5), zelle(w, r, 6)}; };
    auto kopien = [&] { return QDir(tmp.path() + "/Sicherungskopien").entryList(QDir::Files).size(); };

    ASSERT_TRUE(QDir().mkpath(ordner + "/Vers AlbersJonas.txt")); // a folder in the file's place
    // Field 3 is no count: the row keeps what it showed.
    QFile becker(ordner + "/Vers BeckerLea.txt");
    ASSERT_TRUE(becker.open(QIODevice::WriteOnly));
    becker.write("Becker, Lea;7a;1e300;0;1;0\n");
    becker.close();
    const int b = zeileVon(w, 2);
    ASSERT_GE(b, 0);
    const QStringList beckerVorher{zelle(w, b, 3), zelle(w, b, 4), zelle(w, b, 5), zelle(w, b, 6)};

    // One class: the totals shown are replaced only after the question naming
    // them; Enter keeps them.
    dialogs.answer(ordner).enter();
    w->Import_Action();
    const auto frage = std::find_if(dialogs.log.cbegin(), dialogs.log.cend(),
                                    [](const AskedDialog& a) { return a.kind == QLatin1String("question"); });
    ASSERT_NE(frage, dialogs.log.cend());
    EXPECT_EQ(frage->text, "Sollen die angezeigten Fehlzeiten dieses Schülers durch die Werte aus ihren Dateien "
                           "ersetzt werden?");
    EXPECT_TRUE(frage->explanation.startsWith("Fischer, Anna Lena: Tage 3 → 2 (unentsch. 1 → 0), Stunden 12 → "
                                              "6\n\n"))
        << frage->explanation.toStdString();
    EXPECT_EQ(zellen(), (QStringList{"3", "1", "12", ""}));
    EXPECT_FALSE(w->geaendert());

    // "Ersetzen": into the list as the file has it, nothing saved; the
    // unreadable file and the one that is no count are named.
    dialogs.log.clear();
    dialogs.answer(ordner).answer("Ersetzen");
    w->Import_Action();
    EXPECT_EQ(zellen(), (QStringList{"2", "0", "6", "0"}));
    EXPECT_TRUE(dialogs.asked("Vers AlbersJonas.txt"));
    EXPECT_TRUE(dialogs.asked("/Vers BeckerLea.txt\" (Becker, Lea) nennt Fehlzeiten, die keine Anzahl sein können: "
                              "Tage „1e300“"));
    EXPECT_EQ((QStringList{zelle(w, b, 3), zelle(w, b, 4), zelle(w, b, 5), zelle(w, b, 6)}), beckerVorher);
    // The pupils without a file are named last: their rows keep what they showed.
    const QString ohne = dialogs.log.last().text;
    EXPECT_TRUE(ohne.startsWith("Für diese Schüler fand sich im gewählten Ordner keine Datei mit Fehlzeiten; sie "
                                "behalten die Fehlzeiten, die die Liste zeigte:\n\n"))
        << ohne.toStdString();
    EXPECT_TRUE(ohne.contains("\nBrandt, Tim\n"));
    for (const char* mitDatei : {"Fischer", "Becker", "Albers"})
        EXPECT_FALSE(ohne.contains(QLatin1String(mitDatei))) << mitDatei;
    EXPECT_TRUE(w->geaendert());
    EXPECT_EQ(gespeichert(kFischer, "071"), QStringLiteral("3/1/12/0"));

    // All classes: the shown class is reloaded afterwards, so unsaved input
    // is asked about first; "Zurück" leaves everything as it is.
    dialogs.log.clear();
    w->PushButton1_Action();
    EXPECT_EQ(fragen(), 1);
    EXPECT_EQ(kopien(), 0);
    // The folder chooser cancelled: no backup copy either.
    dialogs.answer("Ja, weiter");
    w->PushButton1_Action();
    EXPECT_EQ(kopien(), 0);
    EXPECT_EQ(zellen(), (QStringList{"2", "0", "6", "0"}));

    // The stored totals that change are named first; Enter keeps them, and
    // no backup copy is made.
    const QString beckerGespeichert = gespeichert(2, "071");
    dialogs.log.clear();
    dialogs.answer("Ja, weiter").answer(wurzel).enter();
    w->PushButton1_Action();
    ASSERT_EQ(dialogs.log.size(), 3) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.log[2].text, "Sollen die gespeicherten Fehlzeiten (Halbjahr 7/1) dieses Schülers durch die "
                                   "Werte aus ihren Dateien ersetzt werden?");
    EXPECT_TRUE(dialogs.log[2].explanation.startsWith("Fischer, Anna Lena: Tage 3 → 2 (unentsch. 1 → 0), "
                                                      "Stunden 12 → 6\n\n"))
        << dialogs.log[2].explanation.toStdString();
    EXPECT_EQ(kopien(), 0);
    EXPECT_EQ(gespeichert(kFischer, "071"), QStringLiteral("3/1/12/0"));
    EXPECT_EQ(zellen(), (QStringList{"2", "0", "6", "0"}));

    // "Ersetzen": the backup copy, then the totals.
    dialogs.log.clear();
    dialogs.answer("Ja, weiter").answer(wurzel).answer("Ersetzen");
    w->PushButton1_Action();
    EXPECT_EQ(kopien(), 1);
    EXPECT_EQ(gespeichert(kFischer, "071"), QStringLiteral("2/0/6/0"));
    EXPECT_EQ(gespeichert(2, "071"), beckerGespeichert);
    // One message closes the run: what was taken over, what was passed over and why.
    ASSERT_EQ(dialogs.log.size(), 4) << dialogs.texts().join('\n').toStdString();
    const QString schluss = dialogs.log.last().text;
    EXPECT_TRUE(schluss.startsWith("Für 1 Schüler aus 1 Klasse wurden Fehlzeiten übernommen.\n\nÜbergangen wurden:\n"))
        << schluss.toStdString();
    EXPECT_TRUE(schluss.contains("/Vers AlbersJonas.txt\" ist keine Datei, die gelesen werden kann."));
    EXPECT_TRUE(schluss.contains("/Vers BeckerLea.txt\" (Becker, Lea, Klasse 7a) nennt Fehlzeiten, die keine Anzahl "
                                 "sein können: Tage „1e300“ (möglich: 0 bis 184)."));
    EXPECT_EQ(zellen(), (QStringList{"2", "", "6", ""})) << "reloaded from the table";
    EXPECT_FALSE(w->geaendert());
}

TEST_F(FensterTest, InfoTextAndPrintButtons)
{
    Fehlzeite* w = fenster();
    w->InfoKomp_MouseDown();
    Preview1* p = Preview1::existing();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Info Fehlzeitenimport"));
    EXPECT_EQ(p->TextArea1()->toPlainText(), Fehlzeite::infoText());
    EXPECT_TRUE(Fehlzeite::infoText().startsWith("\nFehlzeiten, die klassenweise mit 'Merovin' als Textdateien"));
    EXPECT_TRUE(Fehlzeite::infoText().endsWith("\n\nDer Import aus den Datenbanken der Programme 'Quandel' und "
                                               "'Kalvestra' erfolgt in 'Datenimport'."));
    EXPECT_FALSE(p->Label2()->isVisible());
    EXPECT_EQ(p->size(), QSize(700, 450));

    // The print buttons work once a class is shown (with their pictures:
    // a button without one takes no press).
    delete Fehlzeite::existing();
    ASSERT_TRUE(kopiereProgrammDateien("Resources", ProgramFolder::resourcesPath()));
    w = fenster();
    Druck::gThePrintSettings =
        PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    int vorschauen = 0;
    Druck::setVorschauAnzeige([&vorschauen] {
        ++vorschauen;
        EXPECT_EQ(Druck::Seitenzahl, 1);
    });
    QTest::mouseClick(w->AutoButton3(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(vorschauen, 0);
    waehle(w, "7a");
    QTest::mouseClick(w->AutoButton3(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(vorschauen, 1);
    Druck::setVorschauAnzeige({});
    Druck::resetPrinting();
}

// The overview prints the stored totals: with a total typed and not saved,
// the printout asks first. "Sichern" prints the typed total, "Nein, weiter"
// the stored one with the input left unsaved, "Zurück" (and Esc) prints nothing.
TEST_F(FensterTest, APrintoutWithUnsavedInputAsksToSaveFirst)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    Fehlzeite* w = fenster();
    waehle(w, "7a");
    const int r = zeileVon(w, kFischer);
    const QString fischer = QRegularExpression::escape(globalsModule::SchuelerName3(kFischer));
    const struct {
        QString antwort;
        const char* gedruckt; // the totals in the printout; nullptr: nothing printed
        QString gespeichert;
    } faelle[] = {
        {"Zurück", nullptr, "3/1/12/0"},
        {ScriptedDialogs::kEsc, nullptr, "3/1/12/0"},
        {"Nein, weiter", "3\\s+1\\s+12", "3/1/12/0"},
        {"Sichern", "4\\s+1\\s+12", "4/1/12/0"},
    };
    int n = 0;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.antwort.toStdString());
        tippe(w, r, 3, "4");
        ASSERT_TRUE(w->geaendert());
        const QString pdf = tempPath(QStringLiteral("uebersicht%1.pdf").arg(++n));
        dialogs.log.clear();
        dialogs.printAnswers.clear();
        druckInPdf(dialogs, pdf);
        dialogs.answer(f.antwort);
        w->AutoButton2_Action();
        Druck::resetPrinting();
        ASSERT_FALSE(dialogs.log.isEmpty());
        EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Sollen die Fehlzeiten gesichert werden?"));
        EXPECT_EQ(dialogs.log[0].buttons, (QStringList{"Sichern", "Zurück", "Nein, weiter"}));
        EXPECT_EQ(gespeichert(kFischer, "071"), f.gespeichert);
        EXPECT_EQ(zelle(w, r, 3), "4") << "the input stays on screen";
        EXPECT_EQ(w->geaendert(), f.antwort != "Sichern");
        EXPECT_EQ(QFileInfo::exists(pdf), f.gedruckt != nullptr);
        if (f.gedruckt) {
            const QString t = PdfLesen::text(pdf);
            EXPECT_TRUE(t.contains(QRegularExpression(fischer + "\\s+" + f.gedruckt + "\\n"))) << t.toStdString();
        }
    }
    // Saved: printed without a question.
    dialogs.log.clear();
    druckInPdf(dialogs, tempPath("ohneFrage.pdf"));
    w->AutoButton2_Action();
    Druck::resetPrinting();
    EXPECT_FALSE(dialogs.asked("Sollen die Fehlzeiten gesichert werden?"));
    EXPECT_TRUE(QFileInfo::exists(tempPath("ohneFrage.pdf")));
}

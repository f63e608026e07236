#include "support/Beschriftung.h"
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"
#include "support/Listentasten.h"
#include "support/Tabgang.h"
#include "support/Unlesbar.h"

#include "competence/KompetenzZeilen.h"
#include "competence/Kompetenzen.h"
#include "competence/KompetenzenWidgets.h"
#include "competence/RasterDatei.h"
#include "controls/AutoButton.h"
#include "controls/SelectCellLB.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DruckState.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "ui/Preview1.h"
#include "ui/ShowMSG.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

class KompetenzenFensterTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(demoRasterEinrichten());
        // The icon buttons need their pictures to be pressed.
        ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath()));
        ASSERT_TRUE(useClassDb(tmp.path()));
        pupils = KlassenDb::klassenSchueler();
    }
    void TearDown() override
    {
        // Deleted, not closed: a close would ask about unsaved marks.
        delete Kompetenzen::existing();
        delete Preview1::existing();
        delete ShowMSG::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KalvTest::TearDown();
    }

    Kompetenzen* w = nullptr;
    QList<int> pupils;

    void open() { w = Kompetenzen::get(); }

    void choose(int nr)
    {
        QTreeWidget* l = w->SchuelerList();
        l->clearSelection();
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0).toInt() == nr)
                l->topLevelItem(i)->setSelected(true);
    }
    // The pupil chosen and text typed into his additional-text window; the dialog log cleared.
    QPointer<Preview1> zusatzGetippt(int nr, const QString& text)
    {
        choose(nr);
        if (!Preview1::existing())
            click(w->Zusatz());
        const QPointer<Preview1> p = Preview1::existing();
        if (p)
            p->TextArea1()->setPlainText(text);
        dialogs.log.clear();
        return p;
    }
    void grid(const QString& name)
    {
        const int i = w->PopupMenu1()->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        w->PopupMenu1()->setCurrentIndex(i);
    }
    void clickCell(int area, int row, int col)
    {
        BereichListe* l = w->Libo(area);
        QTest::mouseClick(l, Qt::LeftButton, {}, l->zelle(row, col).center());
    }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5)); }
    QStringList stored(int nr, const QString& art, const QString& stufe = globalsModule::stufe)
    {
        auto rs = globalsModule::SekIDB.query("SELECT Komp1, Komp2, Komp3, Komp4, Zusatz FROM Kompetenzen WHERE "
                                              "SchNummer = ? AND Stufe = ? AND KompArt = ?",
                                              {nr, stufe, art});
        QStringList r;
        if (!rs)
            return {"error"};
        for (int i = 0; i < rs->size(); ++i)
            for (const char* c : {"Komp1", "Komp2", "Komp3", "Komp4", "Zusatz"})
                r << rs->row(i).text(c);
        return r;
    }
};

TEST_F(KompetenzenFensterTest, OpensWithPupilsAndTheCrossSubjectGrid)
{
    open();
    ASSERT_TRUE(w);
    EXPECT_EQ(Kompetenzen::get(), w); // one instance
    EXPECT_EQ(w->windowTitle(), "Kompetenzen der Schüler");
    EXPECT_EQ(w->size(), QSize(1219, 761));
    EXPECT_EQ(w->SchuelerList()->topLevelItemCount(), pupils.size());
    EXPECT_TRUE(w->SchuelerList()->selectedItems().isEmpty());
    EXPECT_EQ(w->PopupMenu1()->count(), 3);
    EXPECT_EQ(w->PopupMenu1()->currentText(), "KompetenzenFueb.txt");
    EXPECT_EQ(w->raster().KompArt, "Fueb");
    EXPECT_EQ(w->titel()->text(), "Einschätzungsbogen für überfachliche Kompetenzen");
    EXPECT_TRUE(w->Fachueb());
    EXPECT_TRUE(w->Gesmt(1, 1)->isVisibleTo(w));
    EXPECT_TRUE(w->MittelwDaten()->isVisibleTo(w));
    EXPECT_FALSE(w->Ausgabe()->isVisibleTo(w));
    EXPECT_FALSE(w->st(68)->isVisibleTo(w));
    EXPECT_TRUE(w->kurz()->isChecked());
    EXPECT_TRUE(w->AutoButton2()->isEnabled());
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_TRUE(beschriftungenGanz(w));

    grid("Kompetenzen7.txt");
    EXPECT_EQ(w->raster().KompArt, "zen7");
    EXPECT_EQ(w->titel()->text(), "Einschätzungsbogen für Deutsch Klasse 7");
    EXPECT_FALSE(w->Fachueb());
    EXPECT_FALSE(w->Gesmt(4, 5)->isVisibleTo(w));
    EXPECT_FALSE(w->Import()->isVisibleTo(w));
    EXPECT_FALSE(w->gesamt()->isVisibleTo(w));

    // A taller window moves the bottom band down and the pupil list grows.
    const QRect vorher = w->SchuelerList()->geometry();
    const int ausgang = w->Ausgang11()->x();
    w->resize(1319, 861);
    EXPECT_EQ(w->SchuelerList()->height(), vorher.height() + 100);
    EXPECT_EQ(w->Auswaehlen()->y(), 748);
    EXPECT_EQ(w->Ausgang11()->x(), ausgang + 100);
    EXPECT_EQ(w->Libo(1)->geometry(), QRect(20, 55, 283, 585));
}

// By keyboard: Tab gives a list the focus, the arrows move over the level
// cells from the one clicked last, Space or Enter mark as a click does, and
// the balls take Space as well.
// "fachübergr. Kompetenzen lesen" takes a course file that two pupils' names
// give (a class from before such names were refused) for neither, and names it.
TEST_F(KompetenzenFensterTest, ACourseFileTwoPupilsNamesGiveIsTakenForNeither)
{
    ASSERT_TRUE(globalsModule::SekIDB.exec("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang) "
                                           "VALUES (48, 'vonBülow', 'Charlotte', 'W', '7a', ?)",
                                           {globalsModule::Jhrg}));
    const QString kurse = tempPath("Kurse");
    ASSERT_TRUE(QDir().mkpath(kurse + "/Kurs Deu"));
    QFile f(kurse + "/Kurs Deu/KompFueb vonBülowCharlotte.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("555555555;555555555;555555555\n");
    f.close();
    const QStringList vorher24 = stored(24, "Fueb"), vorher48 = stored(48, "Fueb");
    open();
    QTreeWidget* l = w->SchuelerList();
    l->clearSelection();
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (const int nr = l->topLevelItem(i)->text(0).toInt(); nr == 24 || nr == 48)
            l->topLevelItem(i)->setSelected(true);
    dialogs.log.clear();
    dialogs.answer(kurse);
    w->Import_Action();
    EXPECT_EQ(stored(24, "Fueb"), vorher24);
    EXPECT_EQ(stored(48, "Fueb"), vorher48);
    const auto fach = globalsModule::SekIDB.query("SELECT count(*) AS n FROM KompetenzenFach WHERE SchNummer IN "
                                                  "(24, 48) AND Stufe = ? AND KompArt = 'Fueb' AND Komp1 = "
                                                  "'555555555'",
                                                  {globalsModule::stufe});
    ASSERT_TRUE(fach);
    EXPECT_EQ(fach->first().integer("n"), 0);
    EXPECT_TRUE(dialogs.asked("Diese Kompetenzdateien wurden für keinen Schüler übernommen:"))
        << dialogs.texts().join('\n').toStdString();
}

TEST_F(KompetenzenFensterTest, KeyboardMarksLevelsAndBalls)
{
    open();
    const int a = pupils.last();
    grid("Kompetenzen7.txt");
    choose(a);
    QApplication::setActiveWindow(w);
    BereichListe* l = w->Libo(2);
    EXPECT_EQ(l->focusPolicy(), Qt::TabFocus);
    l->setFocus(Qt::TabFocusReason);
    QTest::keyClick(l, Qt::Key_Right);
    QTest::keyClick(l, Qt::Key_Down);
    QTest::keyClick(l, Qt::Key_Space);
    EXPECT_TRUE(w->stand().markiert(2, 2, 2));
    QTest::keyClick(l, Qt::Key_Right);
    QTest::keyClick(l, Qt::Key_Return); // the same row: level 3 replaces level 2
    EXPECT_TRUE(w->stand().markiert(2, 2, 3));
    EXPECT_FALSE(w->stand().markiert(2, 2, 2));
    // The heading row and the text column are passed over; the edges hold.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(l, Qt::Key_Up);
        QTest::keyClick(l, Qt::Key_Left);
    }
    QTest::keyClick(l, Qt::Key_Enter);
    EXPECT_TRUE(w->stand().markiert(2, 1, 1));
    // A click moves the keyboard's cell there.
    clickCell(2, 3, 5);
    EXPECT_EQ(QApplication::focusWidget(), l);
    QTest::keyClick(l, Qt::Key_Down);
    QTest::keyClick(l, Qt::Key_Space);
    EXPECT_TRUE(w->stand().markiert(2, 4, 5));

    QWidget* kugel = w->findChild<QWidget*>(QStringLiteral("Gesmt1_2"));
    ASSERT_TRUE(kugel);
    const Kugel vorher = w->stand().kugel[1][2];
    kugel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(kugel, Qt::Key_Space);
    EXPECT_NE(w->stand().kugel[1][2], vorher);
}

TEST_F(KompetenzenFensterTest, MarkSaveSwitchPupilsAndBack)
{
    open();
    const int a = pupils.last(); // no "zen7" row
    const int b = pupils[0];
    grid("Kompetenzen7.txt");
    choose(a);
    EXPECT_EQ(w->schNummer(), a);
    EXPECT_EQ(globalsModule::SchNumber, a);
    for (int i = 1; i <= 5; ++i) // area 1 of this grid has four competences
        clickCell(1, i, i);
    clickCell(1, 0, 2); // heading row: no mark
    clickCell(2, 1, 2);
    clickCell(2, 1, 4); // replaces level 2 in that row
    click(w->SchSpeichern());
    EXPECT_EQ(stored(a, "zen7"), QStringList({"123400000", "400000000", "000000000", "000000000", ""}));

    choose(b);
    EXPECT_EQ(w->schNummer(), b);
    EXPECT_FALSE(w->stand().markiert(1, 1, 1));
    choose(a);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(w->stand().markiert(1, i, i)) << i;
    EXPECT_FALSE(w->stand().markiert(1, 5, 5));
    EXPECT_TRUE(w->stand().markiert(2, 1, 4));
    EXPECT_FALSE(w->stand().markiert(2, 1, 2));

    // Saving again edits the one row.
    clickCell(1, 1, 3);
    click(w->SchSpeichern());
    EXPECT_EQ(stored(a, "zen7"), QStringList({"323400000", "400000000", "000000000", "000000000", ""}));
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// A damaged page under table Kompetenzen: the chosen pupil's assessment is
// said to be unreadable, takes no mark, and the save writes nothing.
TEST_F(KompetenzenFensterTest, AnAssessmentThatCannotBeReadTakesNoMarkAndNoSave)
{
    ASSERT_TRUE(beschaedigeTabelle(globalsModule::SekIDB.path(), QStringLiteral("Kompetenzen")));
    ASSERT_TRUE(wiederOeffnen());
    open();
    const int b = pupils[0];
    choose(b);
    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(dialogs.log[0].text.startsWith("Die Kompetenzeinschätzung von "));
    EXPECT_TRUE(dialogs.log[0].text.endsWith(" konnte nicht gelesen werden."));
    EXPECT_TRUE(dialogs.log[0].explanation.contains("Die Klassen-Datenbank ist beschädigt."))
        << dialogs.log[0].explanation.toStdString();
    clickCell(1, 1, 1);
    EXPECT_FALSE(w->stand().markiert(1, 1, 1));

    dialogs.log.clear();
    click(w->SchSpeichern());
    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(dialogs.log[0].text.endsWith(" konnte nicht gelesen werden."));
    EXPECT_TRUE(dialogs.log[0].explanation.startsWith("Es wurde nichts gespeichert."));
    // Nothing to ask about when another pupil is chosen.
    dialogs.log.clear();
    choose(pupils[1]);
    EXPECT_FALSE(dialogs.asked("Sollen die Kompetenzen gesichert werden?"));
}

// Chosen while another program holds the file, the pupil's marks could not be
// read; his row clicked again, as the message asks, reads them (the selection
// did not change).
TEST_F(KompetenzenFensterTest, ThePupilClickedAgainAfterAFailedReadIsReadAgain)
{
    Database::setBusyTimeout(150);
    ASSERT_TRUE(wiederOeffnen());
    open();
    w->show();
    const int a = pupils.last();
    grid("Kompetenzen7.txt");
    choose(a);
    clickCell(1, 1, 3);
    click(w->SchSpeichern());
    choose(pupils[0]);
    {
        const SperrendesProgramm sperre(globalsModule::SekIDB.path());
        ASSERT_TRUE(sperre.gesperrt());
        choose(a);
        ASSERT_TRUE(dialogs.asked(" konnte nicht gelesen werden."));
        // Double-clicked while the lock holds: read again once, one message more.
        const qsizetype meldungen = dialogs.log.size();
        doppelklickeZeile(w->SchuelerList(), zeileMitNummer(w->SchuelerList(), a));
        EXPECT_EQ(dialogs.log.size(), meldungen + 1);
    }
    ASSERT_TRUE(dialogs.asked(" konnte nicht gelesen werden."));
    EXPECT_FALSE(w->stand().markiert(1, 1, 3));

    dialogs.log.clear();
    klickeZeile(w->SchuelerList(), zeileMitNummer(w->SchuelerList(), a));
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(w->stand().markiert(1, 1, 3));
    clickCell(1, 2, 4);
    EXPECT_TRUE(w->stand().markiert(1, 2, 4));
    click(w->SchSpeichern());
    EXPECT_EQ(stored(a, "zen7").value(0), QStringLiteral("340000000"));
}

TEST_F(KompetenzenFensterTest, OverallLevelsOnTheCrossSubjectGrid)
{
    open();
    const int a = pupils.last(); // no "Fueb" row in this half-year
    choose(a);
    for (int i = 1; i <= 5; ++i)
        clickCell(1, i, i);
    click(w->Gesmt(2, 4));
    click(w->Mittelwert1());
    EXPECT_EQ(w->stand().gesamt(1), 3);
    EXPECT_EQ(w->stand().gesamt(2), 4); // no marks: the ball set by hand stays
    click(w->SchSpeichern());
    EXPECT_EQ(stored(a, "Fueb"), QStringList({"123450003", "000000004", "000000000", "000000000", ""}));

    click(w->Gesmt(1, 3)); // the red ball switched off
    EXPECT_EQ(w->stand().gesamt(1), 0);
    click(w->Gesmt(1, 1));
    click(w->SchSpeichern());
    EXPECT_EQ(stored(a, "Fueb"), QStringList({"123450001", "000000004", "000000000", "000000000", ""}));
}

// The mean button comes in the Tab chain after the balls it sets. Pressed by
// Space where an overall level is set that the mean would change, it asks
// first, naming it: Enter keeps the level, "Ersetzen" sets the mean.
TEST_F(KompetenzenFensterTest, TheMeanButtonComesAfterTheBallsAndAsksBeforeReplacingALevel)
{
    open();
    const int a = pupils.last(); // no "Fueb" row in this half-year
    choose(a);
    for (int i = 1; i <= 5; ++i)
        clickCell(1, i, i);
    click(w->Gesmt(1, 5));
    ASSERT_EQ(w->stand().gesamt(1), 5);
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->Gesmt(4, 5)->setFocus(Qt::TabFocusReason);
    taste(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->Mittelwert1());
    dialogs.log.clear();
    dialogs.enter();
    taste(Qt::Key_Space);
    ASSERT_EQ(dialogs.log.size(), 1);
    // The levels of areas 1 to 3 are the report ratings, and named so.
    EXPECT_EQ(dialogs.log[0].text, "Sollen die gesetzten Gesamteinschätzungen dieses Schülers durch die Mittelwerte "
                                   "der Kompetenzen ersetzt werden?");
    EXPECT_TRUE(dialogs.log[0].explanation.startsWith(w->SchName()->text() +
                                                      ": Bereich 1: 5 wird 3, als Zeugnisbewertung „++“ wird „o“\n\n"))
        << dialogs.log[0].explanation.toStdString();
    EXPECT_EQ(dialogs.log[0].defaultButton, "Abbrechen");
    EXPECT_EQ(w->stand().gesamt(1), 5);

    dialogs.answer("Ersetzen");
    taste(Qt::Key_Space);
    EXPECT_EQ(w->stand().gesamt(1), 3);
    // Nothing left to replace: no question.
    dialogs.log.clear();
    taste(Qt::Key_Space);
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(w->stand().gesamt(1), 3);
}

TEST_F(KompetenzenFensterTest, SavesItsOwnPupilAndItsOwnAdditionalText)
{
    open();
    const int a = pupils[0]; // "Fueb" row with an additional text
    const int b = pupils[1];
    const QStringList bVorher = stored(b, "Fueb");
    choose(a);
    Preview1* p = Preview1::existing();
    ASSERT_TRUE(p);
    const QString gespeichert = stored(a, "Fueb").value(4);
    ASSERT_FALSE(gespeichert.isEmpty());
    EXPECT_EQ(p->TextArea1()->toPlainText(), gespeichert);
    EXPECT_EQ(p->windowTitle(), "Zusatztext: " + globalsModule::Schuelername2(a));
    EXPECT_TRUE(globalsModule::FuebZusatz);

    // The notes window chooses another pupil meanwhile.
    globalsModule::SchNumber = b;
    p->TextArea1()->setPlainText("Neuer Text mit 'Apostroph'");
    click(w->SchSpeichern());
    EXPECT_EQ(stored(a, "Fueb").value(4), "Neuer Text mit 'Apostroph'");
    EXPECT_EQ(stored(a, "Fueb").size(), 5);
    EXPECT_EQ(stored(b, "Fueb"), bVorher);

    // Another window's info text in the text window is not taken as the remark.
    DateiverwaltungUa::textfenster1("Hilfe", "Ein Hilfetext", 600, 400, false);
    click(w->SchSpeichern());
    EXPECT_EQ(stored(a, "Fueb").value(4), "Neuer Text mit 'Apostroph'");
}

// Reopened with the pupil chosen last, whose additional text opens at once,
// the grid shows that text window in front of itself (the text must stay open
// to be saved); the keyboard stays in the grid's pupil list.
TEST_F(KompetenzenFensterTest, TheRememberedPupilsAdditionalTextOpensInFront)
{
    globalsModule::SchNumber = pupils[0]; // chosen when the window was open before; he has a text
    open();
    QCoreApplication::processEvents();
    Preview1* p = Preview1::existing();
    ASSERT_TRUE(p);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->windowTitle(), "Zusatztext: " + globalsModule::Schuelername2(pupils[0]));
    EXPECT_TRUE(p->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_NE(QApplication::activeWindow(), p);
}

// By keys from the pupil list onto a pupil with an additional text: its
// window comes in front without the keyboard, so Down and a letter go on in
// the list and nothing reaches the text; Esc closes it, from the grid or from
// inside it. "Anmerkungen" asks for the text: that window takes the keyboard
// and is titled with the pupil's name.
TEST_F(KompetenzenFensterTest, TheAdditionalTextShowsWithoutTakingTheKeyboardAndEscClosesIt)
{
    open();
    QTreeWidget* l = w->SchuelerList();
    ASSERT_GE(l->topLevelItemCount(), 3);
    const int mitText = l->topLevelItem(0)->text(0).toInt();
    ASSERT_TRUE(globalsModule::SekIDB.exec("UPDATE Kompetenzen SET Zusatz = ''"));
    ASSERT_TRUE(KompetenzZeilen::speichern(globalsModule::SekIDB, mitText, globalsModule::stufe, "Fueb",
                                           {"100000000", "", "", ""}, "Braucht Hilfe"));
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    l->setFocus(Qt::TabFocusReason);
    l->setCurrentItem(l->topLevelItem(2));
    ASSERT_FALSE(Preview1::existing() && Preview1::existing()->isVisible());
    taste(Qt::Key_Up);
    taste(Qt::Key_Up);
    ASSERT_EQ(w->schNummer(), mitText);
    QPointer<Preview1> p = Preview1::existing();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->TextArea1()->toPlainText(), "Braucht Hilfe");
    // What the platform does with the newly shown window happens meanwhile.
    QTest::qWait(100);
    QTRY_COMPARE(QApplication::activeWindow(), w);
    QTRY_COMPARE(QApplication::focusWidget(), l);
    taste(Qt::Key_Down);
    EXPECT_EQ(l->currentIndex().row(), 1);
    EXPECT_EQ(p->TextArea1()->toPlainText(), "");
    tippe("b");
    EXPECT_FALSE(p->TextArea1()->toPlainText().contains('b'));
    EXPECT_EQ(QApplication::focusWidget(), l);
    l->setCurrentItem(l->topLevelItem(1));
    taste(Qt::Key_Up);
    EXPECT_EQ(p->TextArea1()->toPlainText(), "Braucht Hilfe");

    // Esc from the grid: closed, nothing asked, nothing stored.
    dialogs.log.clear();
    taste(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!p || !p->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(stored(mitText, "Fueb").value(4), "Braucht Hilfe");

    // Asked for by the button, the text window has the keyboard and names the
    // pupil as when it opened on loading; Esc there closes it.
    click(w->Zusatz());
    p = Preview1::existing();
    ASSERT_TRUE(p && p->isVisible());
    EXPECT_EQ(p->windowTitle(), "Zusatztext: " + globalsModule::Schuelername2(mitText));
    QApplication::setActiveWindow(p);
    p->TextArea1()->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), p->TextArea1());
    taste(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!p || !p->isVisible());
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// The additional-text window belongs to the competence window: it opens on
// the screen even above a window at the screen's top, and closing the
// competence window closes it, so that a later info text opens no competence
// window. A text window showing another window's text stays open.
TEST_F(KompetenzenFensterTest, ClosingClosesItsAdditionalTextWindow)
{
    open();
    const QRect bildschirm = QGuiApplication::screens().first()->availableGeometry();
    w->move(w->x(), bildschirm.top());
    choose(pupils[0]); // an additional text: the text window opens
    Preview1* p = Preview1::existing();
    ASSERT_TRUE(p);
    EXPECT_GE(p->y(), bildschirm.top());
    EXPECT_TRUE(globalsModule::FuebZusatz);

    click(w->Ausgang11());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Kompetenzen::existing(), nullptr);
    EXPECT_EQ(Preview1::existing(), nullptr);
    EXPECT_FALSE(globalsModule::FuebZusatz);
    DateiverwaltungUa::textfenster1("Info Standardpfad", "Hilfe", 655, 450, false);
    EXPECT_EQ(Kompetenzen::existing(), nullptr);
    ASSERT_TRUE(Preview1::existing());
    EXPECT_TRUE(Preview1::existing()->Label2()->isHidden());

    // Loading a pupil takes the open text window over for the additional text;
    // once another window shows its info text there, the text window stays.
    open();
    choose(pupils[0]);
    EXPECT_TRUE(Preview1::existing()->windowTitle().startsWith("Zusatztext: "));
    DateiverwaltungUa::textfenster1("Info Standardpfad", "Hilfe", 655, 450, false);
    click(w->Ausgang11());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(globalsModule::FuebZusatz);
    ASSERT_TRUE(Preview1::existing());
    EXPECT_EQ(Preview1::existing()->windowTitle(), "Info Standardpfad");
}

// By keys alone: Space picks a pupil, the arrows, Home and End load the row
// they show. With an unsaved mark a move by key asks once, and "Zurück" keeps
// the pupil, his row and the mark.
TEST_F(KompetenzenFensterTest, TheListIsWorkedByKeysAndAMoveAsksOnce)
{
    // A pupil's stored additional text comes in front in a window of its own.
    ASSERT_TRUE(globalsModule::SekIDB.exec("UPDATE Kompetenzen SET Zusatz = ''"));
    open();
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTreeWidget* l = w->SchuelerList();
    l->setFocus(Qt::TabFocusReason);
    listeNurMitTasten(l, dialogs, [this] { return QString::number(w->schNummer()); });

    ASSERT_EQ(l->currentIndex().row(), 1);
    const int gezeigt = w->schNummer();
    clickCell(1, 1, 3);
    l->setFocus(Qt::TabFocusReason);
    zurueckNachEinerFrage(l, 1, dialogs, QStringLiteral("Sollen die Kompetenzen gesichert werden?"), [&] {
        EXPECT_EQ(w->schNummer(), gezeigt);
        EXPECT_TRUE(w->stand().markiert(1, 1, 3));
    });
}

// Unsaved marks and an unsaved additional text are asked about, with the
// per-subject window's question, before another pupil or grid replaces them
// and before the window closes; a save that fails keeps pupil, grid and input.
TEST_F(KompetenzenFensterTest, AsksBeforeAnotherPupilOrGridReplacesUnsavedInput)
{
    const QString frage = QStringLiteral("Sollen die Kompetenzen gesichert werden?");
    auto fragen = [&] { return int(dialogs.texts().count(frage)); };
    open();
    const int a = pupils[0];     // a "Fueb" row with an additional text
    const int b = pupils.last(); // no row
    const QStringList aVorher = stored(a, "Fueb");
    choose(b);
    choose(a);
    choose(b);
    EXPECT_TRUE(dialogs.log.isEmpty()) << "nothing changed, nothing asked";

    // Enter and Esc go back: the pupil and his mark stay.
    clickCell(1, 1, 3);
    for (const QString& taste : {ScriptedDialogs::kEnter, ScriptedDialogs::kEsc}) {
        SCOPED_TRACE(taste.toStdString());
        dialogs.answer(taste);
        choose(a);
        EXPECT_EQ(fragen(), 1);
        EXPECT_EQ(w->schNummer(), b);
        EXPECT_TRUE(w->stand().markiert(1, 1, 3));
        dialogs.log.clear();
    }

    // The asked-for save fails: the pupil, his mark and his row in the list stay.
    auto& db = globalsModule::SekIDB;
    ASSERT_TRUE(db.exec("CREATE TRIGGER nein BEFORE INSERT ON Kompetenzen BEGIN SELECT RAISE(ABORT, 'x'); END"));
    dialogs.answer(QStringLiteral("Sichern"));
    choose(a);
    ASSERT_EQ(fragen(), 1);
    const AskedDialog& d = dialogs.log.first();
    EXPECT_EQ(d.explanation, "(Ungesicherte Eingaben gehen verloren.)");
    EXPECT_EQ(d.buttons, (QStringList{"Nein, weiter", "Zurück", "Sichern"}));
    EXPECT_TRUE(dialogs.asked("Datenbankfehler: "));
    EXPECT_EQ(w->schNummer(), b);
    EXPECT_TRUE(w->stand().markiert(1, 1, 3));
    ASSERT_EQ(w->SchuelerList()->selectedItems().size(), 1);
    EXPECT_EQ(w->SchuelerList()->selectedItems().first()->text(0).toInt(), b);
    EXPECT_EQ(stored(b, "Fueb"), QStringList());

    // Saved this time, then the other pupil shown.
    ASSERT_TRUE(db.exec("DROP TRIGGER nein"));
    dialogs.answer(QStringLiteral("Sichern"));
    choose(a);
    EXPECT_EQ(fragen(), 2);
    EXPECT_EQ(w->schNummer(), a);
    EXPECT_EQ(stored(b, "Fueb").value(0), "300000000");

    // A typed additional text counts; "Nein, weiter" gives it up for another grid.
    Preview1* p = Preview1::existing();
    ASSERT_TRUE(p);
    p->TextArea1()->setPlainText("Neuer Zusatz");
    dialogs.answer(QStringLiteral("Nein, weiter"));
    grid("Kompetenzen7.txt");
    EXPECT_EQ(fragen(), 3);
    EXPECT_EQ(w->raster().KompArt, "zen7");
    EXPECT_EQ(stored(a, "Fueb"), aVorher);

    // A mark saved at the grid change goes under the grid it was made on.
    const bool zweiVorher = w->stand().markiert(1, 1, 2);
    clickCell(1, 1, zweiVorher ? 1 : 2);
    dialogs.answer(QStringLiteral("Sichern"));
    grid("KompetenzenFueb.txt");
    EXPECT_EQ(fragen(), 4);
    EXPECT_TRUE(stored(a, "zen7").value(0).startsWith(zweiVorher ? "1" : "2"))
        << qPrintable(stored(a, "zen7").join(','));
    EXPECT_EQ(w->raster().KompArt, "Fueb");
    ASSERT_TRUE(Preview1::existing());
    EXPECT_EQ(Preview1::existing()->TextArea1()->toPlainText(), aVorher.value(4));

    // Closing asks too: a save that fails keeps the window.
    Preview1::existing()->TextArea1()->setPlainText("Noch ein Zusatz");
    ASSERT_TRUE(db.exec("CREATE TRIGGER nein BEFORE UPDATE ON Kompetenzen BEGIN SELECT RAISE(ABORT, 'x'); END"));
    dialogs.answer(QStringLiteral("Sichern"));
    click(w->Ausgang11());
    EXPECT_EQ(fragen(), 5);
    EXPECT_EQ(Kompetenzen::existing(), w);
    EXPECT_EQ(Preview1::existing()->TextArea1()->toPlainText(), "Noch ein Zusatz");
    dialogs.answer(QStringLiteral("Nein, weiter"));
    click(w->Ausgang11());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Kompetenzen::existing(), nullptr);
    EXPECT_EQ(stored(a, "Fueb"), aVorher);
}

// The answers to the competence window's question about a typed additional
// text: "Zurück" and Esc keep it, "Sichern" stores it, "Nein, weiter" gives it up.
struct ZusatzFall {
    const char* name;
    QStringList antworten;
    bool bleibt;      // the typed text stays in the text window
    bool gespeichert; // the typed text reached the row
};
const QList<ZusatzFall> kZusatzFaelle = {
    {"Zurück", {QStringLiteral("Zurück")}, true, false},
    {"Esc", {}, true, false},
    {"Sichern", {QStringLiteral("Sichern")}, false, true},
    {"Nein, weiter", {QStringLiteral("Nein, weiter")}, false, false},
};

// The additional-text window closed on its own (close box, Alt+F4) with its
// text changed asks the competence window's question: "Zurück" and Esc keep
// it with the text, "Sichern" stores the text, "Nein, weiter" gives it up.
TEST_F(KompetenzenFensterTest, ClosingTheAdditionalTextWindowAsksAboutItsText)
{
    const QString frage = QStringLiteral("Sollen die Kompetenzen gesichert werden?");
    const QString neu = QStringLiteral("Getippter Zusatz");
    open();
    const int a = pupils[0]; // a "Fueb" row with an additional text
    const QString vorher = stored(a, "Fueb").value(4);
    for (const ZusatzFall& f : kZusatzFaelle) {
        SCOPED_TRACE(f.name);
        const QPointer<Preview1> p = zusatzGetippt(a, neu);
        ASSERT_TRUE(p);
        dialogs.answers = f.antworten;
        p->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialogs.texts().count(frage), 1);
        EXPECT_EQ(bool(p), f.bleibt);
        EXPECT_EQ(stored(a, "Fueb").value(4), f.gespeichert ? neu : vorher);
        // Back to the stored text for the next case; an unchanged text closes unasked.
        if (p) {
            EXPECT_EQ(p->TextArea1()->toPlainText(), neu);
            p->TextArea1()->setPlainText(stored(a, "Fueb").value(4));
            dialogs.log.clear();
            p->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(p);
            EXPECT_TRUE(dialogs.log.isEmpty());
        }
        if (f.gespeichert) {
            ASSERT_TRUE(
                globalsModule::SekIDB.exec("UPDATE Kompetenzen SET Zusatz = ? WHERE SchNummer = ?", {vorher, a}));
        }
        choose(pupils[1]);
    }
}

// Another window's info text about to replace an additional text typed in
// the text window asks the same question: "Zurück" and Esc keep the typed
// text on screen, "Sichern" stores it, "Nein, weiter" gives it up.
TEST_F(KompetenzenFensterTest, AnInfoTextReplacesATypedAdditionalTextOnlyAfterTheQuestion)
{
    const QString frage = QStringLiteral("Sollen die Kompetenzen gesichert werden?");
    const QString neu = QStringLiteral("Getippter Zusatz");
    const QString info = QStringLiteral("Ein Infotext eines anderen Fensters");
    open();
    const int a = pupils[0]; // a "Fueb" row with an additional text
    const QString vorher = stored(a, "Fueb").value(4);
    for (const ZusatzFall& f : kZusatzFaelle) {
        SCOPED_TRACE(f.name);
        const QPointer<Preview1> p = zusatzGetippt(a, neu);
        ASSERT_TRUE(p);
        dialogs.answers = f.antworten;
        DateiverwaltungUa::textfenster1(QStringLiteral("Info"), info, 400, 300, false);
        EXPECT_EQ(dialogs.texts().count(frage), 1);
        ASSERT_TRUE(Preview1::existing());
        EXPECT_EQ(Preview1::existing()->TextArea1()->toPlainText(), f.bleibt ? neu : info);
        EXPECT_EQ(stored(a, "Fueb").value(4), f.gespeichert ? neu : vorher);
        // An info text over an unchanged text comes unasked.
        if (f.bleibt)
            Preview1::existing()->TextArea1()->setPlainText(vorher);
        dialogs.log.clear();
        DateiverwaltungUa::textfenster1(QStringLiteral("Info"), info, 400, 300, false);
        EXPECT_TRUE(dialogs.log.isEmpty());
        EXPECT_EQ(Preview1::existing()->TextArea1()->toPlainText(), info);
        Preview1::existing()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (f.gespeichert) {
            ASSERT_TRUE(
                globalsModule::SekIDB.exec("UPDATE Kompetenzen SET Zusatz = ? WHERE SchNummer = ?", {vorher, a}));
        }
        choose(pupils[1]);
    }
}

TEST_F(KompetenzenFensterTest, LettersHelpDateAndMargins)
{
    open();
    QTreeWidget* l = w->SchuelerList();
    choose(pupils[2]);
    const auto vorher = l->selectedItems();
    SelectCellLB* alpha = w->Alpha();
    EXPECT_EQ(alpha->item(0, 1)->text(), "B");
    EXPECT_EQ(alpha->item(1, 12)->text(), "Z");
    QTest::mouseClick(alpha->viewport(), Qt::LeftButton, {}, alpha->visualRect(alpha->model()->index(0, 1)).center());
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        const bool b = l->topLevelItem(i)->font(1).bold();
        // "v.Bülow" is listed under B, as the list sorts her.
        const QString name = l->topLevelItem(i)->text(1);
        EXPECT_EQ(b, name.startsWith("B", Qt::CaseInsensitive) || name == QStringLiteral("v.Bülow")) << i;
    }
    EXPECT_EQ(l->selectedItems(), vorher);
    EXPECT_EQ(w->schNummer(), pupils[2]);

    click(w->InfoKomp());
    ASSERT_TRUE(ShowMSG::existing());
    EXPECT_EQ(ShowMSG::existing()->message()->text(), Kompetenzen::hilfeTextA());
    EXPECT_TRUE(Kompetenzen::hilfeTextA().startsWith("\nDie Kompetenzen sind aufsteigend mit  den"));

    w->zeugnis1()->click();
    EXPECT_TRUE(w->Ausgabe()->isVisibleTo(w));
    EXPECT_TRUE(w->st(68)->isVisibleTo(w));
    w->zeugnis1()->click();
    EXPECT_FALSE(w->Ausgabe()->isVisibleTo(w));

    const std::pair<const char*, int> raender[] = {{"12.7", 12}, {"abc", 0}, {"25", 25}, {"", 0}};
    for (const auto& [text, wert] : raender) {
        w->RaLinks2()->setText(text);
        EXPECT_EQ(Druck::RaLi, wert) << text;
    }
    Druck::RaOb = 7;
    w->RaOben2()->setText("30");
    EXPECT_EQ(Druck::RaOb, 7);
}

TEST_F(KompetenzenFensterTest, ClosingDropsTheWindowAndReopeningBuildsItAgain)
{
    open();
    choose(pupils.last());
    clickCell(1, 1, 1);
    dialogs.answer(QStringLiteral("Nein, weiter"));
    click(w->Ausgang11());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Kompetenzen::existing(), nullptr);
    open();
    // The last chosen pupil is taken over, with his name; the marks given up are gone.
    EXPECT_EQ(w->schNummer(), pupils.last());
    EXPECT_FALSE(w->SchName()->text().isEmpty());
    EXPECT_FALSE(w->stand().markiert(1, 1, 1));
}

TEST_F(KompetenzenFensterTest, GridThatCannotBeReadOrHasNoKind)
{
    QFile kurz(QDir(RasterDatei::leseOrdner()).filePath("Komp.txt"));
    ASSERT_TRUE(kurz.open(QIODevice::WriteOnly));
    kurz.write("Kurz\n1.0 A\n1.1 eins --\n");
    kurz.close();
    open();
    const int a = pupils.last();
    choose(a);

    // The file vanished after the list was made: the folder dialog, cancelled;
    // the grid on screen and its entry stay.
    ASSERT_TRUE(QFile::remove(QDir(RasterDatei::leseOrdner()).filePath("KompetenzenMathe7.txt")));
    grid("KompetenzenMathe7.txt");
    EXPECT_TRUE(dialogs.asked("Ordner 'Kompetenzraster' nicht gefunden."));
    EXPECT_EQ(w->raster().KompArt, "Fueb");
    EXPECT_EQ(w->PopupMenu1()->currentText(), "KompetenzenFueb.txt");
    EXPECT_EQ(w->KompetenzListe(), "KompetenzenFueb.txt");

    // A name too short for a grid kind: the grid shows, but saving writes nothing.
    dialogs.log.clear();
    grid("Komp.txt");
    EXPECT_EQ(w->raster().KompArt, "");
    clickCell(1, 1, 2);
    EXPECT_TRUE(w->stand().markiert(1, 1, 2));
    click(w->SchSpeichern());
    EXPECT_TRUE(dialogs.asked("nichts gesichert"));
    EXPECT_EQ(stored(a, ""), QStringList());
}

// What the fonts of this platform need beyond the layout: the margin fields
// show "12.7", the two-line level headings stand above their pictures inside
// their columns, and the overall-level balls are drawn whole in their places.
TEST_F(KompetenzenFensterTest, MarginsHeadingsAndBallsShowWhole)
{
    open();
    for (QLineEdit* e : {w->RaOben2(), w->RaLinks2()}) {
        e->setText("12.7");
        const int rahmen = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        const QMargins m = e->textMargins();
        const int platz = e->width() - 2 * rahmen - 2 * 2 - m.left() - m.right(); // 2: the field's own margin
        EXPECT_GE(platz, e->fontMetrics().horizontalAdvance("12.7")) << e->objectName().toStdString();
    }

    BereichListe* l = w->Libo(1);
    const QFontMetrics fm(l->font());
    const int spalte = l->zelle(0, 1).width();
    for (const QString& kopf : {QStringLiteral("-\n-"), QStringLiteral("+\n+"), QStringLiteral("o")}) {
        const QStringList zeilen = kopf.split('\n');
        const QList<int> basis = KompetenzListe::kopfBasislinien(fm, int(zeilen.size()));
        ASSERT_EQ(basis.size(), zeilen.size());
        int unten = -1;
        for (qsizetype i = 0; i < zeilen.size(); ++i) {
            const QRect tinte = fm.tightBoundingRect(zeilen[i]).translated(0, basis[i]);
            EXPECT_GE(tinte.top(), 0) << kopf.toStdString();
            EXPECT_GT(tinte.top(), unten) << kopf.toStdString(); // the lines do not overlap
            EXPECT_LT(tinte.bottom(), KompetenzListe::kBildOben) << kopf.toStdString();
            EXPECT_LE(fm.horizontalAdvance(zeilen[i]), spalte);
            unten = tinte.bottom();
        }
    }
    EXPECT_EQ(KompetenzListe::kopfBasislinien(fm, 1), QList<int>{16});
    // Across, each heading stands clear of its column's grid lines.
    const QImage liste = l->grab().toImage();
    for (int s = 1; s <= 5; ++s) {
        const QRect z = l->zelle(0, s);
        int links = z.right(), rechts = z.left();
        for (int y = 0; y < KompetenzListe::kBildOben; ++y)
            for (int x = z.left(); x <= z.right(); ++x)
                if (qGray(liste.pixel(x, y)) < 100) {
                    links = std::min(links, x);
                    rechts = std::max(rechts, x);
                }
        ASSERT_LE(links, rechts) << "column " << s << " has no heading";
        EXPECT_GE(links, z.left() + 2) << "column " << s;
        EXPECT_LE(rechts, z.right() - 2) << "column " << s;
    }

    // A ball as wide on its right as on its left: not cut by its place.
    KugelFeld* k = w->Gesmt(1, 5);
    ASSERT_EQ(k->size(), QSize(14, 14));
    const QImage bild = k->grab().toImage();
    const QColor grund = bild.pixelColor(0, 0);
    int links = bild.width(), rechts = -1;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (qAbs(qGray(bild.pixel(x, y)) - qGray(grund.rgb())) > 40) {
                links = std::min(links, x);
                rechts = std::max(rechts, x);
            }
    ASSERT_GE(rechts, 0);
    EXPECT_LT(rechts, bild.width() - 1) << "the ball runs to its place's edge";
    EXPECT_LE(qAbs(links - (bild.width() - 1 - rechts)), 1) << links << " " << rechts;
}

// Without the grid folder the window says so once and shows no grid; the
// cross-subject controls stay hidden. Once the folder is there again, the next
// opening in the same run finds it.
TEST_F(KompetenzenFensterTest, MissingGridFolderIsFoundAgainLater)
{
    const QString ordner = RasterDatei::leseOrdner();
    ASSERT_TRUE(QDir().rename(ordner, ordner + "-weg"));
    open();
    EXPECT_TRUE(dialogs.asked("Der Ordner 'Kompetenzraster' fehlt."));
    // The folder chooser for the default grid, cancelled.
    EXPECT_TRUE(dialogs.asked("Ordner 'Kompetenzraster' nicht gefunden."));
    EXPECT_EQ(w->PopupMenu1()->count(), 0);
    EXPECT_FALSE(w->Fachueb());
    for (QWidget* c : {static_cast<QWidget*>(w->Import()), static_cast<QWidget*>(w->MittelwDaten()),
                       static_cast<QWidget*>(w->gesamt()), static_cast<QWidget*>(w->Gesmt(1, 1)),
                       static_cast<QWidget*>(w->st(74)), static_cast<QWidget*>(w->st(75))})
        EXPECT_FALSE(c->isVisibleTo(w)) << c->objectName().toStdString();
    click(w->Ausgang11());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(QDir().rename(ordner + "-weg", ordner));
    dialogs.log.clear();
    open();
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(w->PopupMenu1()->currentText(), "KompetenzenFueb.txt");
    EXPECT_TRUE(w->Fachueb());
    EXPECT_TRUE(w->Import()->isVisibleTo(w));
}

// The report rating window offscreen: grid, marks, save, take-over, closing, printing.
#include "support/Beschriftung.h"
#include "support/ClassFixture.h"
#include "support/DemoDateien.h"
#include "support/DruckInPdf.h"
#include "support/Fixtures.h"
#include "support/PdfLesen.h"
#include "support/Tabgang.h"

#include "competence/Kompetnz.h"
#include "controls/AutoButton.h"
#include "controls/ListBoxHeader.h"
#include "printing/Druck.h"
#include "shared/DruckState.h"
#include "shared/PageSetupText.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "shell/Arbeitsfenster.h"
#include "shell/MenuBar1.h"
#include "shell/Startfenster.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

using KompetnzDaten::Noten;

class KompetnzFensterTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        // The icon buttons need their pictures to be pressed.
        ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath()));
        ASSERT_TRUE(useClassDb(tmp.path()));
    }
    void TearDown() override
    {
        if (Kompetnz* k = Kompetnz::existing()) {
            dialogs.answer(QStringLiteral("Ja, weiter"));
            k->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Druck::setVorschauAnzeige({});
        Druck::resetPrinting();
        KalvTest::TearDown();
    }
    Kompetnz* open()
    {
        w = Kompetnz::get();
        w->show();
        return w;
    }
    static Database& db() { return globalsModule::SekIDB; }
    // Komp1..Komp3 of the pupil's first "Fueb" row of the stage code.
    QStringList stored(int nr, const QString& stufe = QStringLiteral("071"))
    {
        auto rs = db().query("SELECT Komp1, Komp2, Komp3 FROM Kompetenzen WHERE SchNummer = ? AND Stufe = ? AND "
                             "KompArt = 'Fueb' ORDER BY rowid",
                             {nr, stufe});
        if (!rs || rs->isEmpty())
            return {};
        return {rs->first().text("Komp1"), rs->first().text("Komp2"), rs->first().text("Komp3")};
    }
    QString alles()
    {
        auto rs = db().query("SELECT group_concat(SchNummer || Stufe || ifnull(Komp1, '') || ifnull(Komp2, '') || "
                             "ifnull(Komp3, ''), ';') AS a FROM Kompetenzen");
        return rs ? rs->first().text("a") : QString();
    }
    void clickCell(int row, int column)
    {
        QTableWidget* l = w->Listb();
        const QModelIndex i = l->model()->index(row, column);
        l->scrollTo(i);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(i).center());
    }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5)); }
    int fragen() const
    {
        int n = 0;
        for (const AskedDialog& d : dialogs.log)
            n += d.kind == QLatin1String("question");
        return n;
    }
    // The colour painted at a point of a cell.
    QColor farbe(int row, int column, QPoint innen = QPoint(3, 3))
    {
        QTableWidget* l = w->Listb();
        const QImage bild = l->viewport()->grab().toImage();
        return bild.pixelColor(l->visualRect(l->model()->index(row, column)).topLeft() + innen);
    }

    Kompetnz* w = nullptr;
};

TEST_F(KompetnzFensterTest, OpensFromTheMenuAndSavesAClick)
{
    globalsModule::schuleOk = true;
    bindeArbeitsfenster();
    QAction* item = MenuBar1::instance().item(QStringLiteral("komp"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    w = Kompetnz::existing();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Kompetenzen (Zeugnis)");
    ASSERT_GT(w->KGroesse(), 0);

    // "+" (rating 4) under "Soz.-kommun. Kompetenz" for the first pupil.
    clickCell(0, 11);
    EXPECT_FALSE(w->sicher());
    click(w->Speichern());
    EXPECT_TRUE(w->sicher());
    EXPECT_TRUE(stored(w->schnu()[0]).value(1).endsWith("4")) << stored(w->schnu()[0]).join(" ").toStdString();
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(KompetnzFensterTest, GridHeadingsLayoutAndStoredMarks)
{
    open();
    EXPECT_EQ(Kompetnz::get(), w); // one instance
    QTableWidget* l = w->Listb();
    EXPECT_EQ(l->columnCount(), 19);
    EXPECT_EQ(l->rowCount(), int(KlassenDb::klassenSchueler().size()));
    EXPECT_EQ(l->columnWidth(0), 120);
    for (int c : {1, 7, 13})
        EXPECT_EQ(l->columnWidth(c), 8) << c;
    for (int c = 3; c <= 18; ++c) {
        if (KompetnzDaten::bereich(c) > 0) {
            EXPECT_NEAR(l->columnWidth(c), l->columnWidth(2), 1) << "the rating columns share the rest";
        }
    }
    EXPECT_EQ(l->rowHeight(0), 26);
    EXPECT_EQ(w->ListBoxHeader1()->headers(), (QStringList{"Name", " ", "--", "-", "o", "+", "++", " ", "--", "-", "o",
                                                           "+", "++", " ", "--", "-", "o", "+", "++"}));
    EXPECT_EQ(w->StaticText3()->text(), "Soz.-kommun. Kompetenz");
    EXPECT_EQ(w->RandOben2()->toolTip(), "Ein Wert von 3 ergibt etwas mehr als 1 mm.");
    EXPECT_TRUE(beschriftungenGanz(w));
    EXPECT_TRUE(kopfleisteGanz(w->ListBoxHeader1()));

    // Names as the short display name in list order; marks as stored.
    for (int i = 0; i < l->rowCount(); ++i) {
        const int nr = w->schnu()[i];
        EXPECT_EQ(l->item(i, 0)->text(), globalsModule::SchuelerName(nr));
        const QStringList s = stored(nr);
        const Noten erwartet =
            s.isEmpty() ? Noten{}
                        : Noten{KompetnzDaten::note(s[0]), KompetnzDaten::note(s[1]), KompetnzDaten::note(s[2])};
        EXPECT_EQ(w->noten(i), erwartet) << i;
    }

    // Only the height changes: the grid grows, the controls below follow.
    const int breite = w->width();
    const QRect liste = l->geometry();
    const int speichern = w->Speichern()->y();
    w->resize(breite + 100, w->height() + 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->width(), breite);
    EXPECT_EQ(l->height(), liste.height() + 100);
    EXPECT_EQ(w->Speichern()->y(), speichern + 100);
    EXPECT_EQ(w->StaticText1()->y(), 14);
    EXPECT_EQ(w->ListBoxHeader1()->geometry().bottom(), l->geometry().top());
}

TEST_F(KompetnzFensterTest, CoincidingShortNamesShowEnoughOfTheFirstName)
{
    for (const auto& [nr, vorname] : {std::pair{40, "Luca"}, std::pair{41, "Timo"}})
        ASSERT_TRUE(
            db().exec("INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, Jahrgang) VALUES (?, ?, ?, '7a', ?)",
                      {nr, nr == 40 ? "Müller" : "Brandt", vorname, globalsModule::Jhrg}));
    open();
    QStringList namen;
    for (int i = 0; i < w->Listb()->rowCount(); ++i)
        namen << w->Listb()->item(i, 0)->text();
    for (const char* name : {"Müller, Le.", "Müller, Lu.", "Müller, F.", "Brandt, Tim", "Brandt, Timo", "Albers, J."})
        EXPECT_TRUE(namen.contains(QString::fromUtf8(name))) << name << "\n" << namen.join('\n').toStdString();
}

TEST_F(KompetnzFensterTest, AClickMovesOnlyItsAreasMark)
{
    open();
    const Noten vorher0 = w->noten(0), vorher1 = w->noten(1);
    clickCell(0, KompetnzDaten::spalte(2, 2));
    clickCell(0, KompetnzDaten::spalte(2, 4));
    EXPECT_EQ(w->noten(0), (Noten{vorher0[0], 4, vorher0[2]}));
    EXPECT_EQ(w->noten(1), vorher1);
    // A click on the marked cell leaves it; name and spacer cells change nothing.
    clickCell(0, KompetnzDaten::spalte(2, 4));
    for (int c : {0, 1, 7, 13})
        clickCell(0, c);
    EXPECT_EQ(w->noten(0), (Noten{vorher0[0], 4, vorher0[2]}));

    // Painting: a mark white, unmarked rating cells in their area's colour,
    // spacers white, the name cells by row; the selected row keeps the colours.
    const int r = 2;
    const Noten n = w->noten(r);
    const int frei1 = n[0] == 1 ? 2 : 1, frei2 = n[1] == 1 ? 2 : 1;
    EXPECT_EQ(farbe(r, KompetnzDaten::spalte(1, frei1)), QColor(0xFF, 0xFA, 0xEA));
    EXPECT_EQ(farbe(r, KompetnzDaten::spalte(2, frei2)), QColor(0xFF, 0xFF, 0xDC));
    EXPECT_EQ(farbe(r, 7), QColor(Qt::white));
    if (n[0] > 0) {
        EXPECT_EQ(farbe(r, KompetnzDaten::spalte(1, n[0])), QColor(Qt::white));
    }
    EXPECT_EQ(farbe(r, 0), QColor(0xE5, 0xFC, 0xFF));
    EXPECT_EQ(farbe(3, 0), QColor(Qt::white));
    clickCell(r, 7); // selects row r
    EXPECT_TRUE(w->Listb()->item(r, 0)->isSelected());
    EXPECT_EQ(farbe(r, 7), QColor(Qt::white));
    EXPECT_EQ(farbe(r, KompetnzDaten::spalte(2, frei2)), QColor(0xFF, 0xFF, 0xDC));
    EXPECT_NE(farbe(r, 0, QPoint(60, 13)), QColor(0xE5, 0xFC, 0xFF));
}

TEST_F(KompetnzFensterTest, ClosingAsksOnlyAboutUnsavedMarks)
{
    // Opened and closed: no question.
    open();
    w->Ausgang1_Action();
    EXPECT_FALSE(Kompetnz::isOpen());

    const QString vorher = alles();

    // A click on a name asks; "Zurück" keeps the window and its marks.
    open();
    clickCell(0, KompetnzDaten::spalte(3, 1));
    clickCell(1, 0);
    dialogs.answer("Zurück");
    w->Ausgang1_Action();
    EXPECT_EQ(Kompetnz::existing(), w);
    EXPECT_EQ(w->noten(0)[2], 1);
    EXPECT_EQ(fragen(), 1);
    EXPECT_TRUE(dialogs.asked("Sind die Eingaben gespeichert?"));
    EXPECT_EQ(dialogs.log.last().explanation, "(Ungesicherte Eingaben gehen verloren.)");
    EXPECT_EQ(dialogs.log.last().buttons.mid(0, 2), (QStringList{"Ja, weiter", "Zurück"}));
    // The close box alike.
    dialogs.answer("Zurück");
    EXPECT_FALSE(w->eingabenAbschliessen(false));
    // "Ja, weiter" closes without writing.
    dialogs.answer("Ja, weiter");
    w->Ausgang1_Action();
    EXPECT_FALSE(Kompetnz::isOpen());
    EXPECT_EQ(fragen(), 3);
    EXPECT_EQ(alles(), vorher);

    // Any other close asks alike, and "Zurück" keeps the marks.
    open();
    clickCell(0, 3);
    dialogs.answer("Zurück");
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(Kompetnz::isOpen());
    EXPECT_EQ(fragen(), 4);
    EXPECT_EQ(alles(), vorher);
}

// The ratings taken over from the half-year before are shown, not stored:
// leaving asks as after a click, and a save stores them for the grid's own
// half-year.
TEST_F(KompetnzFensterTest, TakenOverRatingsAreUnsavedUntilSaved)
{
    Startwahl::anwenden(QStringLiteral("7/2"));
    open();
    ASSERT_EQ(globalsModule::stufe, "072");
    // A pupil whose 7/1 ratings differ from his 7/2 ones.
    const int nr = w->schnu()[0];
    ASSERT_TRUE(db().exec("UPDATE Kompetenzen SET Komp1 = '000000002', Komp2 = '000000004', Komp3 = '000000005' "
                          "WHERE SchNummer = ? AND Stufe = '071' AND KompArt = 'Fueb'",
                          {nr}));
    ASSERT_EQ(stored(nr).value(2), "000000005");
    const QStringList vorher072 = stored(nr, "072");
    ASSERT_NE(w->noten(0), (Noten{2, 4, 5}));

    dialogs.answer("Ersetzen");
    w->Import_Action();
    EXPECT_EQ(w->noten(0), (Noten{2, 4, 5}));
    EXPECT_FALSE(w->sicher());
    EXPECT_EQ(stored(nr, "072"), vorher072) << "a take-over stores nothing";

    // "Ausgang" asks; "Zurück" keeps the window and the taken-over ratings.
    dialogs.log.clear();
    dialogs.answer("Zurück");
    w->Ausgang1_Action();
    EXPECT_EQ(Kompetnz::existing(), w);
    EXPECT_EQ(fragen(), 1);
    EXPECT_TRUE(dialogs.asked("Sind die Eingaben gespeichert?"));
    EXPECT_EQ(w->noten(0), (Noten{2, 4, 5}));

    click(w->Speichern());
    EXPECT_TRUE(w->sicher());
    const QStringList jetzt = stored(nr, "072");
    ASSERT_EQ(jetzt.size(), 3);
    EXPECT_EQ(KompetnzDaten::note(jetzt[0]), 2);
    EXPECT_EQ(KompetnzDaten::note(jetzt[1]), 4);
    EXPECT_EQ(KompetnzDaten::note(jetzt[2]), 5);
    w->Ausgang1_Action();
    EXPECT_FALSE(Kompetnz::isOpen());
    EXPECT_EQ(fragen(), 1);
}

TEST_F(KompetnzFensterTest, AFailedSaveStaysUnsaved)
{
    open();
    clickCell(0, 2);
    const QString vorher = alles();
    ASSERT_TRUE(db().exec("CREATE TRIGGER nein BEFORE UPDATE ON Kompetenzen BEGIN SELECT RAISE(ABORT, 'gesperrt'); "
                          "END"));
    w->Speichern_Action();
    EXPECT_TRUE(dialogs.asked("Datenbankfehler: "));
    EXPECT_FALSE(w->sicher());
    EXPECT_EQ(alles(), vorher);
    dialogs.answer("Zurück");
    w->Ausgang1_Action();
    EXPECT_EQ(Kompetnz::existing(), w);
    EXPECT_EQ(fragen(), 1);
    ASSERT_TRUE(db().exec("DROP TRIGGER nein"));
    w->Speichern_Action();
    EXPECT_TRUE(w->sicher());
    EXPECT_EQ(stored(w->schnu()[0]).value(0).right(1), "1");
}

// The take-over reads the half-year before the current one; a save writes
// the current one only.
TEST_F(KompetnzFensterTest, TakeOverReadsTheHalfYearBeforeAndSaveWritesTheCurrentOne)
{
    open();
    ASSERT_EQ(globalsModule::stufe, "071");
    // Row 0 has a 062 row (every second pupil in the demo); make it all "0".
    const int mit = w->schnu()[0];
    ASSERT_TRUE(db().exec("UPDATE Kompetenzen SET Komp1 = '123456780', Komp2 = NULL, Komp3 = '0' WHERE SchNummer = ? "
                          "AND Stufe = '062' AND KompArt = 'Fueb'",
                          {mit}));
    int ohne = -1; // a row without a 062 row
    for (int i = 0; i < w->KGroesse() && ohne < 0; ++i)
        if (stored(w->schnu()[i], "062").isEmpty() && w->noten(i) != Noten{})
            ohne = i;
    ASSERT_GE(ohne, 0);
    const Noten behalten = w->noten(ohne);

    dialogs.answer("Ersetzen");
    w->Import_Action();
    EXPECT_TRUE(dialogs.asked("durch die des Halbjahres 6/2 ersetzt werden?"));
    EXPECT_EQ(w->noten(0), Noten{}) << "cleared by the row of 062, the half-year before";
    EXPECT_EQ(w->noten(ohne), behalten);
    EXPECT_FALSE(w->sicher());

    const QStringList vorher071 = stored(mit);
    const QStringList vorher072 = stored(mit, "072");
    clickCell(0, KompetnzDaten::spalte(1, 5));
    w->Speichern_Action();
    EXPECT_TRUE(w->sicher());
    EXPECT_NE(stored(mit), vorher071);
    EXPECT_EQ(stored(mit).value(0).right(1), "5");
    EXPECT_EQ(stored(mit, "072"), vorher072) << "the other half-year stays";
}

TEST_F(KompetnzFensterTest, MarginFieldsWriteTheMarginsAndPrintButtonSkipsThePreview)
{
    Druck::RaOb = 12;
    Druck::RaLi = 7;
    open();
    EXPECT_EQ(w->RandOben2()->text(), "12");
    EXPECT_EQ(w->RandLinks2()->text(), "7");
    EXPECT_EQ(Druck::RaOb, 12);
    EXPECT_EQ(Druck::RaLi, 7);
    w->RandLinks2()->setText("30");
    EXPECT_EQ(Druck::RaLi, 30);
    EXPECT_EQ(Druck::RaOb, 12);
    w->RandOben2()->setText("");
    EXPECT_EQ(Druck::RaOb, 0);

    Druck::gThePrintSettings =
        PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    int vorschauen = 0;
    Druck::setVorschauAnzeige([&] { ++vorschauen; });
    w->AutoButton2_Action();
    EXPECT_EQ(vorschauen, 0);
    int druckDialoge = 0;
    for (const AskedDialog& d : dialogs.log)
        druckDialoge += d.kind == QLatin1String("printDialog");
    EXPECT_EQ(druckDialoge, 1);
    w->AutoButton3_Action();
    EXPECT_EQ(vorschauen, 1);
}

// The class table prints the stored ratings: with a mark not saved, the
// printout asks first. "Sichern" prints the new mark, "Nein, weiter" the
// stored ratings with the mark left unsaved, "Zurück" (and Esc) prints nothing.
TEST_F(KompetnzFensterTest, APrintoutWithUnsavedMarksAsksToSaveFirst)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    // Nobody rated: every X in the printout is a saved mark.
    ASSERT_TRUE(db().exec("UPDATE Kompetenzen SET Komp1 = '000000000', Komp2 = '000000000', Komp3 = '000000000' "
                          "WHERE KompArt = 'Fueb'"));
    open();
    const int nr = w->schnu()[0];
    const struct {
        QString antwort;
        int kreuze; // X marks printed; -1: nothing printed
        QString gespeichert;
    } faelle[] = {
        {"Zurück", -1, "0"},
        {ScriptedDialogs::kEsc, -1, "0"},
        {"Nein, weiter", 0, "0"},
        {"Sichern", 1, "1"},
    };
    int n = 0;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.antwort.toStdString());
        clickCell(0, 2); // rating 1 in the first area
        ASSERT_FALSE(w->sicher());
        const QString pdf = tempPath(QStringLiteral("bewertung%1.pdf").arg(++n));
        dialogs.log.clear();
        dialogs.printAnswers.clear();
        druckInPdf(dialogs, pdf);
        dialogs.answer(f.antwort);
        w->AutoButton2_Action();
        Druck::resetPrinting();
        ASSERT_FALSE(dialogs.log.isEmpty());
        EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Sollen die Bewertungen gesichert werden?"));
        EXPECT_EQ(dialogs.log[0].title, QStringLiteral("Kompetenzen (Zeugnis)"));
        EXPECT_EQ(dialogs.log[0].buttons, (QStringList{"Sichern", "Zurück", "Nein, weiter"}));
        EXPECT_EQ(stored(nr).value(0).right(1), f.gespeichert);
        EXPECT_EQ(w->noten(0)[0], 1) << "the mark stays on screen";
        EXPECT_EQ(w->sicher(), f.antwort == "Sichern");
        EXPECT_EQ(QFileInfo::exists(pdf), f.kreuze >= 0);
        if (f.kreuze >= 0) {
            const QString t = PdfLesen::text(pdf);
            EXPECT_EQ(t.count(QRegularExpression("\\bX\\b")), f.kreuze) << t.toStdString();
        }
    }
    // Saved: printed without a question.
    dialogs.log.clear();
    druckInPdf(dialogs, tempPath("ohneFrage.pdf"));
    w->AutoButton2_Action();
    EXPECT_EQ(fragen(), 0);
    EXPECT_TRUE(QFileInfo::exists(tempPath("ohneFrage.pdf")));
}

// "Kompetenzen des letzten Halbjahres holen" replaces the whole class's shown
// ratings: reached by Tab after the grid it acts on, it asks first, naming
// each pupil whose shown ratings it replaces, with the ratings, and those not
// saved; Enter, Esc and "Zurück" leave every rating as it was, "Ersetzen"
// takes them over.
TEST_F(KompetnzFensterTest, TakingOverTheHalfYearBeforeAsksAndEnterKeepsTheRatings)
{
    Startwahl::anwenden(QStringLiteral("7/2"));
    // 7/1: every pupil with a row there rated 1 1 1.
    ASSERT_TRUE(db().exec("UPDATE Kompetenzen SET Komp1 = '000000001', Komp2 = '000000001', Komp3 = '000000001' "
                          "WHERE KompArt = 'Fueb' AND Stufe = '071'"));
    open();
    ASSERT_EQ(globalsModule::stufe, "072");
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_FALSE(stored(w->schnu()[0]).isEmpty());

    // Row 0 rated here, unsaved.
    clickCell(0, KompetnzDaten::spalte(1, 5));
    int ersetzt = 0;
    // Ratings only filled in replace nothing.
    for (int i = 0; i < w->KGroesse(); ++i)
        ersetzt += !stored(w->schnu()[i]).isEmpty() && w->noten(i) != Noten{1, 1, 1} && w->noten(i) != Noten{};
    ASSERT_GT(ersetzt, 2);
    QList<Noten> vorher;
    for (int i = 0; i < w->KGroesse(); ++i)
        vorher << w->noten(i);
    const QString gespeichert = alles();

    // The grid comes before the button that replaces its ratings.
    w->Listb()->setFocus();
    const Tabgang g = tabgang(w);
    EXPECT_LT(g.vor.indexOf("Listb"), g.vor.indexOf("Import")) << g.vor.join(' ').toStdString();
    EXPECT_EQ(g.vor.value(g.vor.indexOf("Import") + 1), "Speichern") << g.vor.join(' ').toStdString();

    for (const QString& antwort : {ScriptedDialogs::kEnter, ScriptedDialogs::kEsc, QStringLiteral("Zurück")}) {
        SCOPED_TRACE(antwort.toStdString());
        dialogs.log.clear();
        w->Listb()->setFocus();
        ASSERT_TRUE(tabBis(QStringLiteral("Import")));
        dialogs.answer(antwort);
        taste(Qt::Key_Space);
        ASSERT_EQ(fragen(), 1);
        const AskedDialog& d = dialogs.log.last();
        EXPECT_EQ(d.text, QStringLiteral("Sollen die angezeigten Bewertungen dieser %1 Schüler durch die des "
                                         "Halbjahres 7/1 ersetzt werden?")
                              .arg(ersetzt));
        EXPECT_EQ(d.explanation.section("\n\n", 0, 0).count('\n'), ersetzt - 1) << d.explanation.toStdString();
        EXPECT_TRUE(d.explanation.startsWith(w->Listb()->item(0, 0)->text() + ": Bereich 1: ++ → --"))
            << d.explanation.toStdString();
        EXPECT_EQ(d.explanation.count("; nicht gesichert"), 1) << d.explanation.toStdString();
        EXPECT_EQ(d.buttons.mid(0, 2), (QStringList{"Ersetzen", "Zurück"}));
        EXPECT_EQ(d.defaultButton, "Zurück");
        EXPECT_EQ(d.escButton, "Zurück");
        for (int i = 0; i < w->KGroesse(); ++i)
            ASSERT_EQ(w->noten(i), vorher[i]) << i;
        EXPECT_FALSE(w->sicher()) << "the typed rating is still unsaved";
        EXPECT_EQ(alles(), gespeichert);
    }

    // "Ersetzen": every pupil with a 7/1 row shows it, the others keep theirs; nothing is stored.
    w->Listb()->setFocus();
    ASSERT_TRUE(tabBis(QStringLiteral("Import")));
    dialogs.answer("Ersetzen");
    taste(Qt::Key_Space);
    for (int i = 0; i < w->KGroesse(); ++i)
        EXPECT_EQ(w->noten(i), (stored(w->schnu()[i]).isEmpty() ? vorher[i] : Noten{1, 1, 1})) << i;
    EXPECT_EQ(alles(), gespeichert);

    // Nothing left to replace: said so, no question.
    dialogs.log.clear();
    w->Import_Action();
    EXPECT_EQ(fragen(), 0);
    EXPECT_TRUE(dialogs.asked("Die Bewertungen des Halbjahres 7/1 gleichen den angezeigten."));
}

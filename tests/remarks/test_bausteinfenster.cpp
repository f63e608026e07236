// The text-block window offscreen with scripted answers: its categories, the
// block list, composing, the placeholder, the text size and "übernehmen".
#include "remarks/BemerkungBausteine.h"
#include "remarks/Bemerkungen.h"
#include "support/Beschriftung.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Kleinstgroesse.h"

#include "controls/AutoButton.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {
constexpr int kAlbers = 1; // Jonas
}

class BausteinFensterTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        DateiverwaltungUa::OrdnBausteine = tempPath(QStringLiteral("Bausteine"));
        verhalten = DateiverwaltungUa::OrdnBausteine + QStringLiteral("/Verhalten");
        QDir().mkpath(verhalten);
    }
    void TearDown() override
    {
        delete BemerkungBausteine::existing();
        delete Bemerkungen::existing();
        KalvTest::TearDown();
    }
    void datei(const QString& name, const QString& text)
    {
        ASSERT_TRUE(TextCodec::writeFile(verhalten + QLatin1Char('/') + name, text).erledigt());
    }
    BemerkungBausteine* fenster()
    {
        BemerkungBausteine* w = BemerkungBausteine::get();
        if (w)
            w->show();
        return w;
    }
    QStringList zeilen(BemerkungBausteine* w) const
    {
        QStringList z;
        for (int i = 0; i < w->KurseList()->count(); ++i)
            z << w->KurseList()->item(i)->text();
        return z;
    }
    int knopf(BemerkungBausteine* w, const QString& name) const
    {
        for (int i = 0; i < Bausteine::kKnoepfe; ++i)
            if (w->kategorie(i) == name)
                return i;
        return -1;
    }
    QString verhalten;
};

TEST_F(BausteinFensterTest, ThirtyFiveCategoriesFillEveryButton)
{
    datei(QStringLiteral("Verhalten.txt"), QStringLiteral("B1: Eins.\nB2: Zwei.\n"));
    for (int i = 1; i <= 34; ++i)
        datei(QStringLiteral("K%1.txt").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("B1: x"));
    for (const char* n : {".DS_Store", "Alt_Verhalten.txt", "Sozial-Texte.txt"})
        datei(QLatin1String(n), QStringLiteral("B1: nie"));

    BemerkungBausteine* w = fenster();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(BemerkungBausteine::get(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Bericht zur Lernentwicklung"));
    EXPECT_EQ(w->size(), QSize(998, 660));
    for (int i = 0; i < Bausteine::kKnoepfe; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(w->Bevel(i)->isVisible());
        EXPECT_EQ(w->kategorie(i), QStringLiteral("K%1.txt").arg(i + 1, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(w->Bevel(i)->geometry(), Bausteine::knopfPlatz(i));
        EXPECT_FALSE(w->markiert(i));
    }
    // "Verhalten.txt" is the 35th category: no button, but it is loaded.
    EXPECT_EQ(zeilen(w), (QStringList{QStringLiteral(" Eins."), QStringLiteral(" Zwei.")}));
    EXPECT_EQ(w->textSize(), 11);
    EXPECT_TRUE(beschriftungenGanz(w));
    EXPECT_EQ(w->Gesamttext()->font().pointSize(), 11);
    EXPECT_EQ(w->g(), DateiverwaltungUa::OrdnBausteine);
    ASSERT_EQ(w->Platzh()->menu()->actions().size(), 2);
    EXPECT_EQ(w->Platzh()->menu()->actions()[1]->text(), QStringLiteral("ZZZ"));
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(BausteinFensterTest, FiveCategoriesMarksAndComposing)
{
    datei(QStringLiteral("Verhalten.txt"), QStringLiteral("B1: V1.\nB2: V2.\n"));
    datei(QStringLiteral("Arbeit.txt"), QStringLiteral("Arbeit:\r\nB1: XYZ arbeitet.\r\nB2: Im Fach YYY gut.\r\n"));
    datei(QStringLiteral("Sozialverhalten in der Klassengemeinschaft.txt"), QStringLiteral("B1: Hilfsbereit."));
    datei(QStringLiteral("Arbeitsverhalten.txt"), QStringLiteral("B1: A."));
    datei(QStringLiteral("Übung.txt"), QStringLiteral("nichts"));
    datei(QStringLiteral("Alt_Arbeit.txt"), QStringLiteral("B1: alt"));
    QDir().mkpath(verhalten + QStringLiteral("/Projekte"));

    BemerkungBausteine* w = fenster();
    ASSERT_NE(w, nullptr);
    const QStringList namen{
        QStringLiteral("Arbeit.txt"), QStringLiteral("Arbeitsverhalten.txt"),
        QStringLiteral("Projekte"),   QStringLiteral("Sozialverhalten in der Klassengemeinschaft.txt"),
        QStringLiteral("Übung.txt"),  QStringLiteral("Verhalten.txt")};
    for (int i = 0; i < Bausteine::kKnoepfe; ++i) {
        SCOPED_TRACE(i);
        QToolButton* b = w->Bevel(i);
        EXPECT_EQ(b->isVisible(), i < 6);
        EXPECT_EQ(w->kategorie(i), i < 6 ? namen[i] : QString());
        // Captions fit their button, without ".txt"; only a very long name is shortened.
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width() - 8);
        if (i != 3 && i < 6) {
            EXPECT_EQ(b->text(), QString(namen[i]).remove(QStringLiteral(".txt")));
        }
    }
    EXPECT_EQ(w->Bevel(1)->text(), QStringLiteral("Arbeitsverhalten"));
    EXPECT_FALSE(w->Bevel(3)->text().contains(QStringLiteral(".txt")));
    EXPECT_NE(w->Bevel(3)->text(), QStringLiteral("Sozialverhalten in der Klassengemeinschaft"));
    // One size for every caption, the largest at which each name that can be
    // shown whole is: "Arbeitsverhalten" decides, the overlong name not.
    const int pixel = w->Bevel(0)->font().pixelSize();
    for (int i = 1; i < Bausteine::kKnoepfe; ++i)
        EXPECT_EQ(w->Bevel(i)->font().pixelSize(), pixel) << i;
    QFont groesser = w->Bevel(1)->font();
    groesser.setPixelSize(pixel + 1);
    EXPECT_TRUE(pixel == 11 || QFontMetrics(groesser).horizontalAdvance(QStringLiteral("Arbeitsverhalten")) >
                                   w->Bevel(1)->width() - 8);
    EXPECT_TRUE(beschriftungenGanz(w));
    w->Bevel_Action(3);
    EXPECT_EQ(zeilen(w), QStringList{QStringLiteral(" Hilfsbereit.")});

    w->Bevel_Action(knopf(w, QStringLiteral("Arbeit.txt")));
    EXPECT_EQ(zeilen(w), (QStringList{QStringLiteral(" XYZ arbeitet."), QStringLiteral(" Im Fach YYY gut.")}));
    EXPECT_TRUE(w->markiert(0));
    EXPECT_EQ(w->Bevel(0)->palette().color(QPalette::Button), QColor(0xFF, 0x66, 0x66));
    // A folder's button: a message, the list stays; the marks add up.
    w->Bevel_Action(knopf(w, QStringLiteral("Projekte")));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("\"Projekte\" ist ein Ordner")));
    EXPECT_EQ(zeilen(w).size(), 2);
    // A category file gone since the window opened: a message, the list stays.
    ASSERT_TRUE(QFile::remove(verhalten + QStringLiteral("/Übung.txt")));
    w->Bevel_Action(knopf(w, QStringLiteral("Übung.txt")));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Die Bausteindatei \"Übung.txt\" wurde nicht gefunden.")));
    EXPECT_EQ(zeilen(w).size(), 2);
    EXPECT_TRUE(w->markiert(0));
    EXPECT_TRUE(w->markiert(2));
    EXPECT_TRUE(w->markiert(3));
    EXPECT_FALSE(w->markiert(1));

    // Clicks append the block, one blank between blocks; they select nothing.
    QListWidget* l = w->KurseList();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
    EXPECT_EQ(w->Gesamttext()->toPlainText(), QStringLiteral("XYZ arbeitet. Im Fach YYY gut."));
    EXPECT_TRUE(l->selectedItems().isEmpty());

    // The placeholder in any case; nothing chosen replaces nothing.
    w->Gesamttext()->setPlainText(QStringLiteral("YYY, yyy und Yyy; ZZZ"));
    w->Ersetz()->setText(QStringLiteral("Mathematik"));
    w->PushButton2_Action();
    EXPECT_EQ(w->Gesamttext()->toPlainText(), QStringLiteral("YYY, yyy und Yyy; ZZZ"));
    w->Platzh()->menu()->actions()[0]->trigger();
    EXPECT_EQ(w->Platzh()->text(), QStringLiteral("YYY"));
    w->PushButton2_Action();
    EXPECT_EQ(w->Gesamttext()->toPlainText(), QStringLiteral("Mathematik, Mathematik und Mathematik; ZZZ"));

    w->Loesch2_Action();
    EXPECT_TRUE(w->Gesamttext()->toPlainText().isEmpty());
}

TEST_F(BausteinFensterTest, NoBuildingBlocksNoWindow)
{
    for (const QString& ordner : {QString(), tempPath(QStringLiteral("fehlt")), tmp.path()}) {
        SCOPED_TRACE(ordner.toStdString());
        DateiverwaltungUa::OrdnBausteine = ordner;
        dialogs.log.clear();
        EXPECT_EQ(BemerkungBausteine::get(), nullptr);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bausteine nicht gefunden")});
        EXPECT_EQ(BemerkungBausteine::existing(), nullptr);
    }
}

TEST_F(BausteinFensterTest, TextSizeWithinBoundsAndAnchors)
{
    BemerkungBausteine* w = fenster();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 10; ++i)
        w->Canvas1_MouseDown();
    EXPECT_EQ(w->textSize(), 6);
    EXPECT_EQ(w->KurseList()->font().pointSize(), 6);
    for (int i = 0; i < 70; ++i)
        w->Canvas2_MouseDown();
    EXPECT_EQ(w->textSize(), 72);
    EXPECT_EQ(w->Gesamttext()->font().pointSize(), 72);

    const QRect liste = w->KurseList()->geometry(), text = w->Gesamttext()->geometry(),
                ersetz = w->Ersetz()->geometry(), ueber = w->PushButton1()->geometry(),
                loesch = w->Loesch2()->geometry(), bevel = w->Bevel(26)->geometry();
    w->resize(1098, 760);
    EXPECT_EQ(w->KurseList()->geometry(), liste.adjusted(0, 0, 100, 0));
    EXPECT_EQ(w->Gesamttext()->geometry(), text.adjusted(0, 0, 100, 100));
    // The tools at the right, the replacement field and the clear button
    // with them, move with the corner.
    EXPECT_EQ(w->Ersetz()->geometry(), ersetz.translated(100, 100));
    EXPECT_EQ(w->PushButton1()->geometry(), ueber.translated(100, 100));
    EXPECT_EQ(w->Loesch2()->geometry(), loesch.translated(100, 100));
    EXPECT_EQ(w->Bevel(26)->geometry(), bevel);
    // At no size do its controls come onto each other.
    EXPECT_TRUE(haeltBeiJederGroesse(w));
}

TEST_F(BausteinFensterTest, TakeOverNamesTheShownPupil)
{
    BemerkungBausteine* w = fenster();
    ASSERT_NE(w, nullptr);
    w->Gesamttext()->setPlainText(QStringLiteral(" XYZ ist fleißig. xyz hilft."));
    w->PushButton1_Action(); // no remarks window
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Es ist kein Schüler ausgewählt.")));

    ASSERT_TRUE(useClassDb(tmp.path()));
    Bemerkungen* b = Bemerkungen::get();
    b->show();
    // The remarks window's button shows the open text-block window.
    EXPECT_TRUE(b->stundpla()->isEnabled());
    b->stundpla_Action();
    EXPECT_EQ(BemerkungBausteine::existing(), w);
    dialogs.log.clear();
    w->PushButton1_Action(); // no pupil shown
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Es ist kein Schüler ausgewählt.")));
    EXPECT_TRUE(b->outputfield(2)->toPlainText().isEmpty());

    b->SchuelerList()->setCurrentItem(b->SchuelerList()->topLevelItem(b->zeileVon(kAlbers)));
    const QString bericht = b->outputfield(2)->toPlainText();
    w->PushButton1_Action();
    w->PushButton1_Action();
    EXPECT_EQ(b->outputfield(2)->toPlainText(),
              bericht + QStringLiteral(" Jonas ist fleißig. Jonas hilft. Jonas ist fleißig. Jonas hilft."));
    EXPECT_TRUE(b->change());
    EXPECT_EQ(w->Gesamttext()->toPlainText(), QStringLiteral(" XYZ ist fleißig. xyz hilft."));
}

// A composed text not taken over is input: closing the window asks about it
// (naming the window), "Zurück" and Esc keep it; a text taken over as it
// stands, or none, closes unasked.
TEST_F(BausteinFensterTest, ClosingAsksAboutATextNotTakenOver)
{
    const QString frage = QStringLiteral("Sind die Eingaben gespeichert?");
    QPointer<BemerkungBausteine> w = fenster();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->close()) << "nothing composed";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogs.log.isEmpty());

    w = fenster();
    ASSERT_TRUE(w);
    w->Gesamttext()->setPlainText(QStringLiteral(" XYZ ist fleißig."));
    for (const QStringList& zurueck : {QStringList{QStringLiteral("Zurück")}, QStringList{}}) {
        dialogs.log.clear();
        dialogs.answers = zurueck;
        EXPECT_FALSE(w->close());
        ASSERT_EQ(dialogs.texts().count(frage), 1);
        EXPECT_EQ(dialogs.log.first().title, QStringLiteral("Bericht zur Lernentwicklung"));
        EXPECT_EQ(w->Gesamttext()->toPlainText(), QStringLiteral(" XYZ ist fleißig."));
    }

    // Taken over into the pupil's remarks: nothing is lost by closing.
    ASSERT_TRUE(useClassDb(tmp.path()));
    Bemerkungen* b = Bemerkungen::get();
    b->show();
    b->SchuelerList()->setCurrentItem(b->SchuelerList()->topLevelItem(b->zeileVon(kAlbers)));
    w->PushButton1_Action();
    dialogs.log.clear();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// Without an exit button or a menu bar the window closes by keys: Esc and
// Ctrl+W, from the composed text as well, asking about a text not taken over
// as its close box does ("Zurück" keeps it, also on Enter).
TEST_F(BausteinFensterTest, EscAndCtrlWCloseItAndAskAboutTheText)
{
    const QString frage = QStringLiteral("Sind die Eingaben gespeichert?");
    for (const auto& [name, taste, mods] :
         {std::tuple{"Esc", Qt::Key_Escape, Qt::KeyboardModifiers()},
          std::tuple{"Ctrl+W", Qt::Key_W, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        SCOPED_TRACE(name);
        QPointer<BemerkungBausteine> w = fenster();
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTextEdit* text = w->Gesamttext();
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("XYZ ist fleißig."));
        dialogs.log.clear();
        dialogs.enter();
        QTest::keyClick(text, taste, mods);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(w) << "Enter gives the text up";
        EXPECT_EQ(dialogs.texts().count(frage), 1);
        EXPECT_EQ(text->toPlainText(), QStringLiteral("XYZ ist fleißig."));
        dialogs.answer(QStringLiteral("Ja, weiter"));
        QTest::keyClick(text, taste, mods);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        if (QWidget* f = QApplication::focusWidget())
            QTest::keyClick(f, Qt::Key_Control); // let go: QTest counts it held
    }
}

// "Text löschen" and "ersetzen" are edits of the composed text: Ctrl+Z
// brings back what stood there.
TEST_F(BausteinFensterTest, ClearingAndReplacingAreTakenBackByCtrlZ)
{
    BemerkungBausteine* w = fenster();
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w);
    QTextEdit* text = w->Gesamttext();
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("XYZ mag YYY."));
    w->Platzh_Action(QStringLiteral("YYY"));
    w->Ersetz()->setText(QStringLiteral("Sport"));
    w->PushButton2_Action();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("XYZ mag Sport."));
    w->Loesch2_Action();
    EXPECT_TRUE(text->toPlainText().isEmpty());
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("XYZ mag Sport."));
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_Control); // let go: QTest counts it held
    EXPECT_EQ(text->toPlainText(), QStringLiteral("XYZ mag YYY."));
}

// Tab in the composed text moves on, as in the remarks fields, and types no
// tab character: what "übernehmen" puts into the report holds none.
TEST_F(BausteinFensterTest, TabInTheComposedTextMovesOnAndTypesNoTab)
{
    datei(QStringLiteral("Verhalten.txt"), QStringLiteral("B1: Eins.\n"));
    ASSERT_TRUE(useClassDb(tmp.path()));
    Bemerkungen* b = Bemerkungen::get();
    b->show();
    b->SchuelerList()->setCurrentItem(b->SchuelerList()->topLevelItem(b->zeileVon(kAlbers)));
    const QString bericht = b->outputfield(2)->toPlainText();
    BemerkungBausteine* w = fenster();
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w);
    QTextEdit* text = w->Gesamttext();
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("XYZ ist"));
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_NE(w->focusWidget(), text);
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral(" fleißig."));
    QTest::keyClick(text, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(w->focusWidget(), text);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("XYZ ist fleißig."));

    QTest::mouseClick(w->PushButton1(), Qt::LeftButton);
    EXPECT_EQ(b->outputfield(2)->toPlainText(), bericht + QStringLiteral(" Jonas ist fleißig."));
    EXPECT_FALSE(b->outputfield(2)->toPlainText().contains(QLatin1Char('\t')));
}

// "übernehmen" joins the composed text to the report as a click joins a block
// to the composed text: after one blank, not glued to the last sentence; after
// a line end with none. Alike in the fields and in the text view, with the
// paragraph marks shown or not.
TEST_F(BausteinFensterTest, TakeOverJoinsTheTextAfterOneBlank)
{
    ASSERT_TRUE(useClassDb(tmp.path()));
    Bemerkungen* b = Bemerkungen::get();
    b->show();
    b->SchuelerList()->setCurrentItem(b->SchuelerList()->topLevelItem(b->zeileVon(kAlbers)));
    BemerkungBausteine* w = fenster();
    ASSERT_NE(w, nullptr);
    w->Gesamttext()->setPlainText(QStringLiteral("XYZ ist fleißig."));
    const QString bericht = b->outputfield(2)->toPlainText();
    ASSERT_TRUE(bericht.endsWith(QStringLiteral("hilfsbereit.")));
    w->PushButton1_Action();
    EXPECT_EQ(b->outputfield(2)->toPlainText(), bericht + QStringLiteral(" Jonas ist fleißig."));
    b->outputfield(2)->setPlainText(QStringLiteral("Erste Zeile.\n"));
    w->PushButton1_Action();
    EXPECT_EQ(b->outputfield(2)->toPlainText(), QStringLiteral("Erste Zeile.\nJonas ist fleißig."));

    for (const bool marken : {false, true}) {
        SCOPED_TRACE(marken);
        b->TabPanel1()->setCurrentIndex(0);
        b->outputfield(2)->setPlainText(QStringLiteral("Er hilft."));
        b->TabPanel1()->setCurrentIndex(1);
        b->steuerz()->setChecked(marken);
        w->PushButton1_Action();
        b->steuerz()->setChecked(false);
        b->TabPanel1()->setCurrentIndex(0);
        EXPECT_EQ(b->outputfield(2)->toPlainText(), QStringLiteral("Er hilft. Jonas ist fleißig."));
    }
}

// Spell checking in the remarks window as a teacher meets it: the mark under a
// misspelt word, the right-click menu, its replacement and undo, the save, and
// a word added to the personal list in every open area and after a restart.
#include "remarks/Bemerkungen.h"
#include "remarks/BemerkungenDaten.h"
#include "richtext/Rechtschreibung.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/globalsModule.h"
#include "ui/Preview1.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using richtext::Rechtschreibung;

namespace {
// The same pupil number picks the row in fenster() and reads the record back after the save, so
// both checks concern one pupil.
constexpr int kAlbers = 1;
const QString kSatz = QStringLiteral("Lea hat gut mitgearbeitet, aber Mathematick fällt ihr schwer.");

// The marks are read from the extra formats of each block's layout, not from the document's own
// character formats, so they are display only. A range counts from the start of its block: in
// kSatz the mark has start 32 and length 11, which mid() turns into "Mathematick".
QStringList marken(const QTextEdit* feld)
{
    QStringList m;
    for (QTextBlock b = feld->document()->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange& r : b.layout()->formats())
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                m << b.text().mid(r.start, r.length);
    return m;
}

// A right-click on the word in the area; `waehlen` gets the menu while it is
// open and may trigger one of its items. Returns the texts of the menu's items.
QStringList rechtsklick(QTextEdit* feld, const QString& wort, std::function<void(QMenu*)> waehlen = {})
{
    // The word has to occur in the text, and its first occurrence is taken. Two characters further
    // on is inside the word rather than at its edge: "Ganztag" in "Teilnahme am Ganztag." starts
    // at 13, so the cursor goes to 15.
    QTextCursor c(feld->document());
    c.setPosition(feld->toPlainText().indexOf(wort) + 2);
    const QPoint p = feld->cursorRect(c).center();
    QStringList texte;
    // The menu runs its own event loop within sendEvent() below, so the choice must be queued
    // beforehand and fires while the menu is open. The captures by reference rely on this, as the
    // locals live only until the function returns.
    QTimer::singleShot(0, [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu open the list stays empty, which callers test with isEmpty().
        if (!m)
            return;
        // The texts are taken before the choice, because a triggered item may change what the menu
        // refers to.
        for (QAction* a : m->actions())
            texte << a->text();
        if (waehlen)
            waehlen(m);
        // trigger() does not close a menu, so without this its loop would go on and sendEvent()
        // would not return.
        m->close();
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, feld->viewport()->mapToGlobal(p));
    QApplication::sendEvent(feld->viewport(), &e);
    return texte;
}

// The text must match exactly. A missing item is a non-fatal failure, so rechtsklick() still gets
// to close the menu.
void waehle(QMenu* m, const QString& text)
{
    for (QAction* a : m->actions())
        if (a->text() == text) {
            a->trigger();
            return;
        }
    ADD_FAILURE() << "no item " << text.toStdString();
}
} // namespace

class RechtschreibFenster : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        globalsModule::OrdnKlasse = tmp.path();
        globalsModule::t1 = QStringList{QString(), "Bemerkungen:", "Noten:", "Lernentwicklung:", QString(), QString()};
        QDir().mkpath(tempPath("Textvorlagen"));
        DateiverwaltungUa::OrdnVorlagen = tempPath("Textvorlagen");
        // The checker is one shared instance that outlives a single test, so the class words are
        // read again once this test's database and folders are set.
        Rechtschreibung::instanz().klassenwoerterLesen();
    }
    void TearDown() override
    {
        delete Bemerkungen::existing();
        delete Preview1::existing();
        KalvTest::TearDown();
    }
    // Gives the window with the pupil selected and the spell checker ready. Set the dictionary
    // folder before calling it, since it waits for the loading to end.
    Bemerkungen* fenster()
    {
        Bemerkungen* w = Bemerkungen::get();
        w->show();
        w->SchuelerList()->setCurrentItem(w->SchuelerList()->topLevelItem(w->zeileVon(kAlbers)));
        // The dictionary comes in the background; its marks are no change.
        Rechtschreibung::instanz().warten();
        // Lets events still queued after the wait reach the window, so that marks are up to date
        // before change() is checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(w->change());
        return w;
    }
};

TEST_F(RechtschreibFenster, MisspeltWordIsMarkedAndReplacedFromTheMenu)
{
    Bemerkungen* w = fenster();
    QTextEdit* f = w->outputfield(2);
    f->setPlainText(kSatz);
    EXPECT_EQ(marken(f), QStringList({"Mathematick"})) << "the pupil's name is no mistake";
    // Saving clears the change flag, so the change() expected after the menu choice can come only
    // from the replacement.
    w->Speichern_Action();
    ASSERT_FALSE(w->change());

    const QStringList menue = rechtsklick(f, "Mathematick", [](QMenu* m) { waehle(m, "Mathematik"); });
    ASSERT_FALSE(menue.isEmpty());
    EXPECT_EQ(menue.first(), "Mathematik");
    // Index 9 leaves room for at most nine entries ahead of "Ignorieren"; separators count too, as
    // empty texts.
    EXPECT_LE(menue.indexOf("Ignorieren"), 9);
    EXPECT_GT(menue.indexOf("Zum Wörterbuch hinzufügen"), menue.indexOf("Ignorieren"));
    // A size above index + 2 means at least two more entries after this one.
    EXPECT_GT(menue.size(), menue.indexOf("Zum Wörterbuch hinzufügen") + 2) << "the edit items follow";
    EXPECT_EQ(f->toPlainText(), "Lea hat gut mitgearbeitet, aber Mathematik fällt ihr schwer.");
    EXPECT_TRUE(marken(f).isEmpty());
    EXPECT_TRUE(w->change());

    // One undo step must bring back the whole word, and the mark has to follow the text without
    // being part of the undo history.
    f->undo();
    EXPECT_EQ(f->toPlainText(), kSatz);
    EXPECT_EQ(marken(f), QStringList({"Mathematick"}));
    // The corrected text is restored before the save, so the record must hold "Mathematik". The
    // area with index 2 is stored as s3.
    f->redo();
    w->Speichern_Action();
    EXPECT_FALSE(w->change());
    EXPECT_EQ(BemDaten::lesen(kAlbers, "071").zeile->s3, f->toPlainText());

    // A correctly spelt word offers only the edit items.
    const QStringList richtig = rechtsklick(f, "mitgearbeitet");
    EXPECT_FALSE(richtig.contains("Ignorieren"));
    EXPECT_FALSE(richtig.isEmpty());
}

TEST_F(RechtschreibFenster, AddedWordLosesItsMarkEverywhereAndAfterARestart)
{
    Bemerkungen* w = fenster();
    w->outputfield(0)->setPlainText("Teilnahme am Ganztag.");
    w->outputfield(2)->setPlainText("Im Ganztag hilfsbereit.");
    // Saved for two reasons: change() must still be false after the word is added, and the
    // reopened window must find these texts.
    w->Speichern_Action();
    DateiverwaltungUa::textfenster1("Textfeld", "Ganztag: montags", 400, 300, false);
    QTextEdit* text = Preview1::get()->TextArea1();
    for (QTextEdit* f : {w->outputfield(0), w->outputfield(2), text})
        EXPECT_EQ(marken(f), QStringList({"Ganztag"}));

    // The word is added from one area only; the marks in the other area and in the separate text
    // window must go as well.
    rechtsklick(w->outputfield(0), "Ganztag", [](QMenu* m) { waehle(m, "Zum Wörterbuch hinzufügen"); });
    for (QTextEdit* f : {w->outputfield(0), w->outputfield(2), text})
        EXPECT_TRUE(marken(f).isEmpty());
    EXPECT_FALSE(w->change()) << "a mark that goes is no change of the text";
    EXPECT_TRUE(dialogs.log.isEmpty());

    // The next run knows the word from the list.
    delete Bemerkungen::existing();
    delete Preview1::existing();
    Rechtschreibung::instanz().setzeOrdner();
    Rechtschreibung::instanz().klassenwoerterLesen();
    w = fenster();
    // An empty area would have no marks either, so this check that the saved text came back gives
    // the next one its meaning.
    EXPECT_EQ(w->outputfield(0)->toPlainText(), "Teilnahme am Ganztag.");
    EXPECT_TRUE(marken(w->outputfield(0)).isEmpty());
}

TEST_F(RechtschreibFenster, WithoutDictionaryNoMarksAndTheMenuSaysSo)
{
    QDir().mkpath(tempPath("leer"));
    // An empty folder as the only place to look leaves the checker without a dictionary. The menu
    // then opens with the notice in place of suggestions.
    Rechtschreibung::instanz().setzeOrdner({tempPath("leer")});
    Bemerkungen* w = fenster();
    QTextEdit* f = w->outputfield(2);
    f->setPlainText(kSatz);
    EXPECT_TRUE(marken(f).isEmpty());
    const QStringList menue = rechtsklick(f, "Mathematick");
    ASSERT_FALSE(menue.isEmpty());
    EXPECT_EQ(menue.first(), "Rechtschreibprüfung: kein deutsches Wörterbuch gefunden");
    EXPECT_FALSE(menue.contains("Mathematik"));
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// Editing in the paged view: caret, typing, selection, clipboard, undo.
#include "richtext/PagedTextView.h"
#include "richtext/TextEditing.h"
#include "richtext/TextObjects.h"
#include "support/Fixtures.h"
#include "support/Riesenbild.h"

#include "shared/Bilddatei.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

using namespace richtext;

namespace {
// Builds RTF with a centred heading and two paragraphs per entry, a bold "Version n" and a line
// "Eintrag Nummer n: …". The count therefore sets the length: 100 entries give 200 paragraphs
// besides the heading, and 60 or 80 give a text of several pages. The entry texts contain escaped
// umlauts, and the numbered lines are what the tests search for to find a known position.
QByteArray changeLog(int entries)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                     "\\pard\\qc\\b\\fs32 Letzte \\'c4nderungen\\par\\pard\\plain\\fs24\n";
    for (int i = 1; i <= entries; ++i)
        rtf += "{\\b Version " + QByteArray::number(i) + "}\\par Eintrag Nummer " + QByteArray::number(i) +
               ": Fehler behoben, Men\\'fc erg\\'e4nzt.\\par\n";
    return rtf + "}";
}

// Typed text beyond ASCII, as a keyboard delivers it.
void type(QWidget* w, const QString& text)
{
    // Each QChar is sent as its own key press. The key code is unknown, so the view can take the
    // character from the event's text alone. A character outside the basic plane would arrive as
    // two halves.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

QString text(PagedTextView& view)
{
    // Paragraph ends come out as '\n', so "Hallo Welt!\nZeile" in an expectation means two
    // paragraphs.
    return view.document()->toPlainText();
}

// The menu's items as shown (without mnemonic and shortcut), "-" for a separator
// and "(aus)" after one that is disabled.
QStringList eintraege(const QMenu& menu)
{
    QStringList r;
    for (const QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            r << QStringLiteral("-");
            continue;
        }
        // Qt puts the shortcut after a tab in an action's text and marks the mnemonic with '&'.
        // Cutting both leaves the bare label, so the expected lists don't depend on how a platform
        // writes its shortcuts.
        const QString t = a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        r << (a->isEnabled() ? t : t + QStringLiteral(" (aus)"));
    }
    return r;
}

// Triggers the item with this object name; the names stay apart from the German labels that the
// lists compare. The assertion ends only this helper, so after a missing item the calling test
// goes on and its next expectation fails too.
void waehle(QMenu& menu, const QString& name)
{
    QAction* a = menu.findChild<QAction*>(name);
    ASSERT_TRUE(a) << name.toStdString();
    a->trigger();
}
} // namespace

// Gives each test its own view, as googletest builds a new fixture object for every test. The
// clipboard belongs to the application instead, so what one test puts there can still be present
// in the next, and a test that depends on its content has to set or clear it first.
class PagedEditTest : public KalvTest {
protected:
    PagedTextView view;
    void SetUp() override
    {
        KalvTest::SetUp();
        view.resize(792, 842);
    }
};

TEST_F(PagedEditTest, TypingBackspaceReturnAndShiftSelection)
{
    ASSERT_TRUE(view.setRTF(QByteArray("{\\rtf1 Hallo Welt}")));
    EXPECT_FALSE(view.isReadOnly());
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    type(&view, QStringLiteral("! Grüße"));
    EXPECT_EQ(text(view), "Hallo Welt! Grüße");
    // Six steps take back the space and the five letters of "Grüße", which leaves "Hallo Welt!"
    // with the caret at its end.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClicks(&view, QStringLiteral("Zeile"));
    EXPECT_EQ(text(view), "Hallo Welt!\nZeile");

    // Shift+arrows select; typing replaces the selection; Delete removes one.
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view.textCursor().selectedText(), "Hallo");
    QTest::keyClicks(&view, QStringLiteral("Servus"));
    // The caret stands right after "Servus", so Delete takes the space before "Welt" and gives
    // "ServusWelt!".
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(text(view), "ServusWelt!\nZeile");
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_End);
    QTest::keyClicks(&view, QStringLiteral("n"));
    EXPECT_EQ(text(view), "ServusWelt!\nZeilen");
    // Control combinations are no text.
    QTest::keyClick(&view, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(text(view), "ServusWelt!\nZeilen");
}

// Checks where typing is split into undo steps. The five characters of " Welt" are one step, and
// moving the caret with Home makes the ">" a second one, so each undo or redo moves between
// "Hallo", "Hallo Welt" and ">Hallo Welt". The shortcuts and the direct calls must work on the
// same history.
TEST_F(PagedEditTest, UndoRedoAndANewDocumentEmptiesTheHistory)
{
    view.setRTF(QByteArray("{\\rtf1 Hallo}"));
    EXPECT_FALSE(view.canUndo());
    QTest::keyClick(&view, Qt::Key_End);
    QTest::keyClicks(&view, QStringLiteral(" Welt"));
    QTest::keyClick(&view, Qt::Key_Home);
    QTest::keyClicks(&view, QStringLiteral(">"));
    EXPECT_EQ(text(view), ">Hallo Welt");
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(view), "Hallo Welt");
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(view), "Hallo");
    QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(view), "Hallo Welt");
    view.redo();
    EXPECT_EQ(text(view), ">Hallo Welt");

    // The history is full at this point, so the load has to drop steps that belong to the old
    // text. An undo that still ran would apply them to the new document.
    ASSERT_TRUE(view.setRTF(QByteArray("{\\rtf1 Neu}")));
    EXPECT_FALSE(view.canUndo());
    EXPECT_FALSE(view.canRedo());
    view.undo();
    EXPECT_EQ(text(view), "Neu");
    // The caret starts in the new document.
    QTest::keyClicks(&view, QStringLiteral("x"));
    EXPECT_EQ(text(view), "xNeu");
}

TEST_F(PagedEditTest, AFreshViewHasNoHistory)
{
    PagedTextView fresh;
    fresh.resize(400, 400);
    // Drawing forces the layout of the empty document. Whatever the view sets up for that must not
    // count as an undoable step.
    fresh.viewport()->grab();
    EXPECT_FALSE(fresh.canUndo());
    QTest::keyClicks(&fresh, QStringLiteral("ab"));
    // Two undos are enough whether the two letters were merged into one step or not; an undo with
    // nothing left to take back must do no harm.
    fresh.undo();
    fresh.undo();
    EXPECT_TRUE(fresh.document()->isEmpty());
    // A QTextDocument starts with a margin of its own that isn't zero. It has to stay 0 here, also
    // after typing and undo, or it would be added to the margins of the page.
    EXPECT_EQ(fresh.document()->documentMargin(), 0);
}

TEST_F(PagedEditTest, UndoTakesBackTheNewest128Steps)
{
    view.setRTF(QByteArray("{\\rtf1 Text}"));
    // Each insert at the start is its own step (not merged with the one before).
    for (int i = 0; i < PagedTextView::kUndoLimit + 5; ++i) {
        // Moving the caret before each letter keeps the inserts from merging; typed in one go,
        // they would be a single step and the cap would not be reached.
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(&view, QStringLiteral("x"));
    }
    // 133 letters were inserted and the cap is 128, so the oldest 5 stay however often undo is
    // called. The 300 calls go well past the end on purpose.
    for (int i = 0; i < 300; ++i)
        view.undo();
    EXPECT_EQ(text(view), "xxxxxText");
    EXPECT_FALSE(view.canUndo());
    // Redo and undo again stay within the same window of steps.
    view.redo();
    EXPECT_EQ(text(view), "xxxxxxText");
    view.undo();
    // The first undo takes back the redone letter and the second finds nothing. If redo had
    // widened the window, a sixth step would be undone here and only four letters would be left.
    view.undo();
    EXPECT_EQ(text(view), "xxxxxText");
}

// The cap counts what one undo takes back: a select-all delete of 200
// paragraphs (hundreds of the document's commands) is one step, and once it
// is undone, every later edit can be undone as well, up to the cap.
TEST_F(PagedEditTest, ALargeEditIsOneStepAndLaterEditsStayUndoableAfterIt)
{
    view.setRTF(changeLog(100));
    const QString geladen = text(view);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Delete);
    ASSERT_TRUE(text(view).isEmpty());
    // Shows that the document itself counts more commands for this one delete than the view's cap
    // allows. Without that, a cap that counted the document's commands would pass the test as
    // well.
    ASSERT_GT(view.document()->availableUndoSteps(), PagedTextView::kUndoLimit) << "else this shows nothing";
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(text(view), geladen);
    // A further edit and its undo, and once more after a redo.
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    type(&view, QStringLiteral("x"));
    EXPECT_TRUE(view.canUndo());
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(view), geladen);
    view.redo();
    EXPECT_EQ(text(view), "x" + geladen);
    view.undo();
    EXPECT_EQ(text(view), geladen);

    // 127 edits after the delete: the delete is still within the newest 128.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Delete);
    for (int i = 0; i < PagedTextView::kUndoLimit - 1; ++i) {
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        type(&view, QStringLiteral("y"));
    }
    for (int i = 0; i < PagedTextView::kUndoLimit; ++i)
        view.undo();
    EXPECT_EQ(text(view), geladen);
    EXPECT_FALSE(view.canUndo()) << "nothing before the load";
}

TEST_F(PagedEditTest, ClipboardCutCopyPasteAndClear)
{
    QClipboard* clip = QGuiApplication::clipboard();
    view.setRTF(QByteArray("{\\rtf1 Eins {\\b Zwei} Drei}"));
    // Ctrl+Right goes to the start of the next word, position 5, and four shifted steps then
    // select just "Zwei", the bold word.
    QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clip->text(), "Zwei");
    EXPECT_EQ(text(view), "Eins Zwei Drei");

    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(view), "Eins Zwei DreiZwei");
    // Pasted rich text keeps its bold face; a paste is one undo step.
    QTextCursor c = view.textCursor();
    // The cursor is a copy, so the view's caret stays at the end of the text. QTextCursor reports
    // the format of the character before it, which after one step left is the "e" of the pasted
    // "Zwei".
    c.movePosition(QTextCursor::Left);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    view.undo();
    EXPECT_EQ(text(view), "Eins Zwei Drei");

    // Plain text with line ends becomes paragraphs.
    clip->setText(QStringLiteral("a\nb"));
    // The caret is still at the end after the undo, so "a" joins the first paragraph and "b"
    // starts the second. That is where the "Eins Zwei Dreia\nb" below comes from.
    view.paste();
    EXPECT_EQ(view.document()->blockCount(), 2);

    view.selectAll();
    view.cut();
    EXPECT_TRUE(view.document()->isEmpty());
    EXPECT_EQ(clip->text(), "Eins Zwei Dreia\nb");
    view.undo();
    EXPECT_EQ(text(view), "Eins Zwei Dreia\nb");

    // Clear removes the selection and leaves the clipboard alone.
    view.selectAll();
    view.deleteSelection();
    EXPECT_TRUE(view.document()->isEmpty());
    EXPECT_EQ(clip->text(), "Eins Zwei Dreia\nb");
}

// A picture copied and pasted within the document, again and again, keeps its
// size (once it grew by a twip at each paste).
TEST_F(PagedEditTest, APictureCopiedAndPastedKeepsItsSize)
{
    view.setAllowPictures(true);
    view.setClipboardXml(ClipboardXml{
        TextXml::Identity{QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("1"), QStringLiteral("N")}, {}});
    const QByteArray bild = pngRauschen(40, 30, 9);
    // The goal sizes are in twips, 20 to a point: 2001 / 20 = 100.05 and 1501 / 20 = 75.05. Odd
    // numbers are used because they don't come out as whole points, so rounding on the way through
    // the clipboard would show.
    ASSERT_TRUE(view.setRTF("{\\rtf1 {\\pict\\pngblip\\picwgoal2001\\pichgoal1501 " + bild.toHex() + "}}"));
    for (int i = 0; i < 4; ++i) {
        // Selects the picture at position i, which from the second round on is the one pasted the
        // round before. Each paste is thus a copy of a copy, and an error of one twip, 0.05
        // points, would add up over the four rounds.
        QTextCursor c(view.document());
        c.setPosition(i);
        c.setPosition(i + 1, QTextCursor::KeepAnchor);
        view.setTextCursor(c);
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    }
    QList<QSizeF> groessen;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    groessen << QSizeF(f.toImageFormat().width(), f.toImageFormat().height());
    ASSERT_EQ(groessen.size(), 5);
    for (const QSizeF& g : groessen) {
        EXPECT_NEAR(g.width(), 100.05, 0.001);
        EXPECT_NEAR(g.height(), 75.05, 0.001);
    }
}

// The right mouse button gives the German edit menu; each item is enabled
// when it can act and does what its shortcut does.
TEST_F(PagedEditTest, ContextMenuOffersTheEditCommandsThatCanActNow)
{
    QClipboard* clip = QGuiApplication::clipboard();
    // An earlier test may have left text on the clipboard, and "Einfügen" would then be enabled.
    clip->clear();
    {
        std::unique_ptr<QMenu> leer(view.createStandardContextMenu());
        EXPECT_EQ(eintraege(*leer),
                  QStringList({"Rückgängig (aus)", "Wiederherstellen (aus)", "-", "Ausschneiden (aus)",
                               "Kopieren (aus)", "Einfügen (aus)", "Löschen (aus)", "-", "Alles auswählen (aus)"}));
    }
    type(&view, QStringLiteral("Eins Zwei"));
    QTextCursor c = view.textCursor();
    c.setPosition(5);
    c.setPosition(9, QTextCursor::KeepAnchor);
    view.setTextCursor(c);
    clip->setText(QStringLiteral("Drei"));
    std::unique_ptr<QMenu> menu(view.createStandardContextMenu());
    EXPECT_EQ(eintraege(*menu), QStringList({"Rückgängig", "Wiederherstellen (aus)", "-", "Ausschneiden", "Kopieren",
                                             "Einfügen", "Löschen", "-", "Alles auswählen"}));
    // The helper cuts the shortcut off, so its presence is checked here on the first item, undo,
    // in the platform's own spelling.
    EXPECT_TRUE(
        menu->actions().first()->text().endsWith(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
    waehle(*menu, QStringLiteral("edit-delete"));
    EXPECT_EQ(text(view), "Eins ");
    EXPECT_EQ(clip->text(), "Drei") << "deleting leaves the clipboard alone";
    // The same menu object serves for delete, paste and undo. Its items must act on the text and
    // caret as they are when triggered, not as they were when the menu was built.
    waehle(*menu, QStringLiteral("edit-paste"));
    EXPECT_EQ(text(view), "Eins Drei");
    waehle(*menu, QStringLiteral("edit-undo"));
    EXPECT_EQ(text(view), "Eins ");
    // Built anew because the undo has changed what can act: redo was disabled in the first menu
    // and must be enabled now. The same is done after selecting all, before the cut.
    menu.reset(view.createStandardContextMenu());
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("edit-redo"))->isEnabled());
    waehle(*menu, QStringLiteral("select-all"));
    menu.reset(view.createStandardContextMenu());
    waehle(*menu, QStringLiteral("edit-cut"));
    EXPECT_TRUE(view.document()->isEmpty());
    EXPECT_EQ(clip->text(), "Eins ");

    // Read-only text can only be copied.
    view.setReadOnly(true);
    type(&view, QStringLiteral("x"));
    menu.reset(view.createStandardContextMenu());
    // The editing items are left out altogether rather than disabled. The two that remain are
    // disabled because the cut has emptied the document: the "x" typed while it was read-only must
    // not have gone in.
    EXPECT_EQ(eintraege(*menu), QStringList({"Kopieren (aus)", "-", "Alles auswählen (aus)"}));

    // A right click on the text opens it there, without moving the caret.
    view.setReadOnly(false);
    type(&view, QStringLiteral("Hallo"));
    view.show();
    const QPoint p = view.pageRect(0).center();
    QContextMenuEvent klick(QContextMenuEvent::Mouse, p, view.viewport()->mapToGlobal(p));
    QApplication::sendEvent(view.viewport(), &klick);
    // The menu opened by the event is not returned to the test, so it is fetched as the active
    // popup. It is closed at the end so that it doesn't stay open beyond this test.
    auto* offen = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(offen);
    EXPECT_EQ(eintraege(*offen).last(), "Alles auswählen");
    EXPECT_EQ(view.textCursor().position(), 5);
    offen->close();
}

TEST_F(PagedEditTest, ReadOnlySelectsAndCopiesButNeverEdits)
{
    view.setRTF(changeLog(60));
    view.setReadOnly(true);
    const QString before = text(view);
    QTest::keyClicks(&view, QStringLiteral("abc"));
    QTest::keyClick(&view, Qt::Key_Backspace);
    // Called directly, so refusing the shortcuts would not be enough: the commands themselves have
    // to check for read-only.
    view.paste();
    view.cut();
    EXPECT_EQ(text(view), before);
    // The arrows scroll as in a viewer.
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_GT(view.currentPage(), 0);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    // Entry 60 is the last one, so finding it shows that the copy reaches to the end of the text
    // and not just to the page in view.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Eintrag Nummer 60")));
}

// The caret's place on its page maps back to its position, on every page.
TEST_F(PagedEditTest, PagePointsMapToDocumentPositions)
{
    view.setRTF(changeLog(80));
    PagedDocument& pages = view.pagedDocument();
    ASSERT_GT(pages.pageCount(), 2);
    QTextDocument* doc = view.document();
    bool laterPage = false;
    for (int n : {1, 17, 33, 50, 80}) {
        // A search that finds nothing gives a null cursor, whose selection start is -1; the
        // assertion after it catches that before the position is used.
        const int pos = doc->find(QStringLiteral("Eintrag Nummer %1:").arg(n)).selectionStart();
        ASSERT_GE(pos, 0);
        const CaretPlace caret = caretPlace(pages, pos);
        ASSERT_GE(caret.page, 0);
        EXPECT_EQ(caret.page, pages.pageOfPosition(pos));
        laterPage = laterPage || caret.page > 0;
        const QRectF text = pages.textRect();
        EXPECT_TRUE(text.contains(caret.rect.topLeft())) << n;
        // The half point to the right puts the test point clearly on the character that follows
        // the caret. Exactly on the border between two characters, rounding could give the
        // neighbouring position.
        EXPECT_EQ(positionAtPagePoint(pages, caret.page, caret.rect.center() + QPointF(0.5, 0)), pos) << n;
    }
    // Without a sample beyond the first page the loop would also pass if the page offset were
    // ignored.
    EXPECT_TRUE(laterPage);
    // Points in the margins fall on the nearest text of that page.
    EXPECT_EQ(positionAtPagePoint(pages, 0, QPointF(0, 0)), 0);
    const int last = pages.pageCount() - 1;
    // The character count includes the closing paragraph mark, so the last place a caret can stand
    // is one less.
    EXPECT_EQ(positionAtPagePoint(pages, last, QPointF(pages.pageSize().width(), pages.pageSize().height())),
              doc->characterCount() - 1);
}

TEST_F(PagedEditTest, ClickingAWordPlacesTheCaretThere)
{
    view.setRTF(changeLog(80));
    const int pos = view.document()->find(QStringLiteral("Eintrag Nummer 40:")).selectionStart();
    const CaretPlace caret = caretPlace(view.pagedDocument(), pos);
    ASSERT_GT(caret.page, 0);
    // Mouse events use viewport coordinates, so the page has to be scrolled into view before its
    // rectangle is read for the click.
    view.scrollToPage(caret.page);
    const double s = view.displayScale();
    // Turns a document position into a viewport pixel: the caret's place in page points, times the
    // display scale, plus the page's corner. It is worked out on each call because the typing in
    // between moves the text.
    auto at = [&](int p) {
        const CaretPlace c = caretPlace(view.pagedDocument(), p);
        return view.pageRect(c.page).topLeft() + ((c.rect.center() + QPointF(0.5, 0)) * s).toPoint();
    };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(pos));
    EXPECT_EQ(view.textCursor().position(), pos);
    QTest::keyClicks(&view, QStringLiteral("Neuer "));
    EXPECT_TRUE(text(view).contains(QStringLiteral("Neuer Eintrag Nummer 40:")));

    // Shift+click extends the selection to the clicked place.
    const int end = pos + QStringLiteral("Neuer Eintrag").size();
    // Typing has moved the caret six characters on. It is put back to the start without a
    // selection, so that the shifted click extends from there over the 13 characters of "Neuer
    // Eintrag".
    view.setTextCursor([&] {
        QTextCursor c(view.document());
        c.setPosition(pos);
        return c;
    }());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(end));
    EXPECT_EQ(view.textCursor().selectedText(), "Neuer Eintrag");
}

namespace {
// Drops arrive through the drag manager; the test hands them over directly.
class DropView : public PagedTextView {
public:
    using PagedTextView::dropEvent;
};
} // namespace

TEST_F(PagedEditTest, DroppedTextGoesWhereItIsDropped)
{
    DropView view;
    view.resize(792, 842);
    view.setRTF(QByteArray("{\\rtf1 Eins Drei}"));
    const int pos = view.document()->find(QStringLiteral("Drei")).selectionStart();
    const CaretPlace caret = caretPlace(view.pagedDocument(), pos);
    // The point lies just right of the caret's place before "Drei", so the text must go in at
    // position 5 and not at the view's own caret, which is at the start.
    const QPointF at =
        view.pageRect(caret.page).topLeft() + (caret.rect.center() + QPointF(0.5, 0)) * view.displayScale();
    QMimeData data;
    data.setText(QStringLiteral("Zwei "));
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    view.dropEvent(&drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(view.document()->toPlainText(), "Eins Zwei Drei");
    view.undo();
    EXPECT_EQ(view.document()->toPlainText(), "Eins Drei");

    view.setReadOnly(true);
    // A new event is needed because the first one is already marked as accepted and would hide a
    // refusal.
    QDropEvent refused(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    view.dropEvent(&refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(view.document()->toPlainText(), "Eins Drei");
}

// A dropped picture file passes the picture rule before it is decoded; a
// refused one leaves the text as it was (no file address as text, even where
// the drop brings it as text too) and says why; a small one goes in.
TEST_F(PagedEditTest, DroppedPicturesTheRuleRefusesChangeNothing)
{
    DropView view;
    view.resize(792, 842);
    view.setRTF(QByteArray("{\\rtf1 Bild}"));
    // Writes the file and returns its address. The QFile closes as the lambda ends, so the bytes
    // are on disk before the view reads them. EXPECT is used because ASSERT can't stand in a
    // function that returns a value.
    const auto datei = [&](const QString& name, const QByteArray& bytes) {
        QFile f(tempPath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return QUrl::fromLocalFile(tempPath(name));
    };
    const auto png = [](int w, int h) {
        QImage bild(w, h, QImage::Format_RGB32);
        bild.fill(Qt::green);
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        bild.save(&puffer, "PNG");
        return bytes;
    };
    const QPointF at = view.pageRect(0).center();
    // Each picture takes one object replacement character in the raw text, so counting those
    // counts the pictures.
    const auto bilder = [&] { return view.document()->toRawText().count(QChar(QChar::ObjectReplacementCharacter)); };

    // A thin picture counts by its longer side, not by its few points.
    const struct {
        QString name;
        QByteArray bytes;
        bool alsText; // the file manager's drop: its address as text too
        QString meldung;
    } faelle[] = {
        {"hoch.png", pngNurKopf(2044, 27649), false, "Das Bild „hoch.png“ ist mit 2044 × 27649 Bildpunkten zu groß."},
        {"breit9000x10.png", pngNurKopf(9000, 10), true,
         "Das Bild „breit9000x10.png“ ist mit 9000 × 10 Bildpunkten zu groß."},
        {"duenn.png", png(1, 8001), true, "Das Bild „duenn.png“ ist mit 1 × 8001 Bildpunkten zu groß."},
        {"gif.png", gifNurKopf(4, 3), true, "Das Bild „gif.png“ kann nicht in den Text übernommen werden"},
        {"text.png", pngUeberlangerTextblock(), true,
         "Das Bild „text.png“ kann nicht gelesen werden (die Datei ist unvollständig oder beschädigt)."},
    };
    // Each refusal is checked from several sides: the decoding counter stands still, the event is
    // not accepted, text and undo history are unchanged, and exactly one message appears. The
    // counter runs on between cases, so it is compared with its value just before the drop.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name.toStdString());
        QMimeData data;
        const QUrl url = datei(f.name, f.bytes);
        data.setUrls({url});
        if (f.alsText)
            data.setText(url.toString());
        dialogs.log.clear();
        const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        view.dropEvent(&drop);
        EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher) << "refused before decoding";
        EXPECT_FALSE(drop.isAccepted());
        EXPECT_EQ(view.document()->toPlainText(), QStringLiteral("Bild"));
        EXPECT_FALSE(view.document()->isUndoAvailable());
        ASSERT_EQ(dialogs.log.size(), 1);
        // Compared by its beginning only, as the message for the GIF case goes on after the part
        // given in the table.
        EXPECT_TRUE(dialogs.log.first().text.startsWith(f.meldung)) << dialogs.log.first().text.toStdString();
    }
    QMimeData data;
    data.setUrls({datei(QStringLiteral("klein.png"), png(4, 3))});
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    view.dropEvent(&drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(bilder(), 1);

    // Picture data another program drags in: checked as a file is.
    QMimeData fremd;
    // These data have no file name, so the message starts with "Das Bild ist". It must name the
    // full 65535 × 511, not the 303 × 511 given in the list.
    fremd.setData(QStringLiteral("image/gif"), gifNurKopf(65535, 511, {{0, 0, 303, 511}}));
    dialogs.log.clear();
    QDropEvent fremdDrop(at, Qt::CopyAction, &fremd, Qt::LeftButton, Qt::NoModifier);
    view.dropEvent(&fremdDrop);
    EXPECT_FALSE(fremdDrop.isAccepted());
    EXPECT_EQ(bilder(), 1);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Das Bild ist mit 65535 × 511 Bildpunkten zu groß.")));
}

// Rich text dropped in names its pictures by their files: those pass the
// picture rule too; a refused one is left out.
TEST_F(PagedEditTest, PicturesNamedByDroppedRichTextPassTheRule)
{
    DropView view;
    view.resize(792, 842);
    view.setRTF(QByteArray("{\\rtf1 Text}"));
    QImage klein(4, 3, QImage::Format_RGB32);
    klein.fill(Qt::red);
    ASSERT_TRUE(klein.save(tempPath(QStringLiteral("klein.png"))));
    QFile gif(tempPath(QStringLiteral("riesig.gif")));
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(gifNurKopf(8000, 8000, {{0, 0, 1, 1}}));
    gif.close();
    const QUrl riesig = QUrl::fromLocalFile(gif.fileName());
    const QUrl kleinUrl = QUrl::fromLocalFile(tempPath(QStringLiteral("klein.png")));
    QMimeData data;
    data.setHtml(
        QStringLiteral("<p>A<img src=\"%1\">B<img src=\"%2\"></p>").arg(riesig.toString(), kleinUrl.toString()));
    // Taken after the test files are written, so that only what the drop and the drawing decode is
    // counted.
    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    QDropEvent drop(view.pageRect(0).center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    view.dropEvent(&drop);
    ASSERT_TRUE(drop.isAccepted());
    view.viewport()->grab(); // drawn: the pictures are decoded
    EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher + 1) << "the small one alone";
    // The refused picture must not be left behind as a resource under its file address either,
    // even though nothing in the text shows it.
    EXPECT_FALSE(view.document()->resource(QTextDocument::ImageResource, riesig).isValid());
    // The small one taken as its file's bytes, the refused one left out.
    QStringList namen;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                namen << it.fragment().charFormat().toImageFormat().name();
    ASSERT_EQ(namen.size(), 1);
    EXPECT_EQ(view.document()->resource(QTextDocument::ImageResource, QUrl(namen[0])).value<QImage>().size(),
              QSize(4, 3));
    QFile datei(kleinUrl.toLocalFile());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    QTextImageFormat f;
    // A format that carries only the name is enough to look up the stored bytes. They must equal
    // the file exactly, which a picture encoded again would not guarantee.
    f.setName(namen[0]);
    EXPECT_EQ(pictureBytes(view.document(), f), datei.readAll());
}

TEST_F(PagedEditTest, BlinkingCaretIsDrawnOnItsPage)
{
    view.setRTF(QByteArray("{\\rtf1 }"));
    view.show();
    QApplication::setActiveWindow(&view);
    view.setFocus();
    if (!QTest::qWaitForWindowActive(&view) || !view.hasFocus())
        GTEST_SKIP() << "no focus on this platform";
    // Red stands out from white paper and black text, so the pixel below can only be red because
    // of the caret.
    view.setCaretColor(Qt::red);
    QTest::keyClicks(&view, QStringLiteral(" "));
    ASSERT_TRUE(view.caretShown());
    const CaretPlace caret = caretPlace(view.pagedDocument(), view.textCursor().position());
    const double s = view.displayScale();
    // Aims half a pixel inside the caret's left edge and at the middle of its height, so that
    // rounding doesn't land beside the thin line.
    const QPoint p = view.pageRect(caret.page).topLeft() +
                     QPointF(caret.rect.left() * s + 0.5, caret.rect.center().y() * s).toPoint();
    QImage shot = view.viewport()->grab().toImage();
    // Drawn smoothed: mostly red.
    EXPECT_GT(shot.pixelColor(p).red(), 200);
    EXPECT_LT(shot.pixelColor(p).green(), 160);
    // The caret blinks off and on again.
    QTRY_VERIFY_WITH_TIMEOUT(!view.caretShown(), 3000);
    shot = view.viewport()->grab().toImage();
    // The text here is only blanks, so once the caret is off the same pixel must show bare paper,
    // with no trace of red left.
    EXPECT_EQ(shot.pixelColor(p), QColor(Qt::white));
}

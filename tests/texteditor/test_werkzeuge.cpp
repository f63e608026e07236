// The editor's tools on its document: popups, colour buttons, the one-call
// buttons, deleting the text and its formats, search and replace.
#include "richtext/DocumentStyles.h"
#include "richtext/PagedTextView.h"
#include "richtext/RtfReader.h"
#include "richtext/TextObjects.h"
#include "shared/DruckState.h"
#include "support/Editorfenster.h"
#include "support/Fixtures.h"
#include "texteditor/DocumentMarginsWindow.h"
#include "texteditor/Farbfeld.h"
#include "texteditor/ParagraphWindow.h"
#include "texteditor/TestWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Drives the text editor window through its buttons, popups and search fields, then checks the
// document, the selection, the undo history and the change flag. The fixture's helpers put text
// in, set a selection and read formats back through cursors of their own, so results come from the
// document and not from the buttons. Questions and colour picks go to the scripted `dialogs`: a
// test queues the answer before it presses the tool, and reads the log or the beep count
// afterwards. Most tests call the window's action methods directly; the typing test sends real
// mouse and key events, because there the keyboard focus is what matters.
class WerkzeugeTest : public EditorfensterTest {
protected:
    // The document's text, the window's flag cleared.
    void setzeText(const QString& text)
    {
        // A new cursor stands at position 0, so the text goes in front of whatever is there. Tests
        // that call this more than once clear the document first.
        QTextCursor c(doc());
        c.insertText(text);
        // The history is emptied only after the insertion, otherwise canUndo() would report the
        // setup itself. The flag is cleared last, so that nothing done here counts as a change.
        w->TestDisplay()->clearHistory();
        w->TestDisplay()->setTextCursor(QTextCursor(doc()));
        w->markDirty(false);
    }
    // Positions are cursor positions, with `bis` exclusive: 0 and 3 select the first three
    // characters. Equal values give a plain caret. The anchor is at `von`, the caret at `bis`.
    void waehle(int von, int bis)
    {
        QTextCursor c(doc());
        c.setPosition(von);
        c.setPosition(bis, QTextCursor::KeepAnchor);
        w->TestDisplay()->setTextCursor(c);
    }
    QString auswahl() const { return w->TestDisplay()->textCursor().selectedText(); }
    // Format of the character at index `pos`. QTextCursor::charFormat() describes the character
    // before the cursor, hence the step to pos + 1: for index 0 the cursor stands at 1.
    QTextCharFormat formatBei(int pos) const
    {
        QTextCursor c(doc());
        c.setPosition(pos + 1);
        return c.charFormat();
    }
    static QStringList zeilen(QToolButton* popup)
    {
        // Rows are compared by the data stored in their actions, which need not match the visible
        // label.
        QStringList z;
        for (QAction* a : popup->menu()->actions())
            z << a->data().toString();
        return z;
    }
    // Triggers the row whose data reads as `zeile`, as a click in the open menu would. Without a
    // match nothing is triggered, so a misspelt row shows up only in the expectations that follow.
    static void waehleZeile(QToolButton* popup, const QString& zeile)
    {
        for (QAction* a : popup->menu()->actions())
            if (a->data().toString() == zeile)
                a->trigger();
    }
};

// Captions and rows are checked first, while flag and history are still untouched; after that one
// row is chosen from each popup.
TEST_F(WerkzeugeTest, PopupsShowTheirCaptionsApplyNothingAtOpenAndTheirRowOnChoice)
{
    setzeText(QStringLiteral("Zeugnis"));
    EXPECT_EQ(w->Schrift()->text(), Druck::FontName);
    // The list depends on the machine and may be empty, which is why the font choice further down
    // is conditional.
    const QStringList fonts = QFontDatabase::families();
    EXPECT_EQ(zeilen(w->Schrift()), fonts);
    EXPECT_EQ(w->SizeMenu()->text(), "12");
    EXPECT_EQ(zeilen(w->SizeMenu()), QStringList({"9", "10", "12", "14", "18", "24", "36", "72"}));
    EXPECT_EQ(w->SizeMenu1()->text(), "1");
    EXPECT_EQ(zeilen(w->SizeMenu1()), QStringList({"0.5", "0.75", "1", "1.5", "2", "2.5", "3"}));
    // The zoom at which the page fits the window (see the window's tests).
    EXPECT_EQ(w->SizeMenu11()->text(), QString::number(qRound(w->TestDisplay()->zoom() * 100)) + "%");
    EXPECT_EQ(zeilen(w->SizeMenu11()), QStringList({"50%", "75%", "100%", "125%", "150%", "200%"}));
    EXPECT_FALSE(w->isDirty()) << "opening applies nothing";
    EXPECT_FALSE(w->TestDisplay()->canUndo());

    waehle(0, 7);
    waehleZeile(w->SizeMenu(), QStringLiteral("72"));
    EXPECT_EQ(w->SizeMenu()->text(), "72");
    EXPECT_DOUBLE_EQ(formatBei(3).fontPointSize(), 72);
    EXPECT_TRUE(w->isDirty());
    if (!fonts.isEmpty()) {
        waehleZeile(w->Schrift(), fonts.first());
        EXPECT_EQ(formatBei(3).fontFamilies().toStringList().value(0), fonts.first());
        EXPECT_EQ(w->Schrift()->text(), fonts.first());
    }
    waehleZeile(w->SizeMenu1(), QStringLiteral("0.75"));
    EXPECT_DOUBLE_EQ(richtext::lineSpacing(doc()->firstBlock().blockFormat()), 0.75);
    // The factors 0.5, 1.25 and 2.0 are the row's percentage divided by 100.
    for (const auto& [zeile, zoom] : {std::pair{"50%", 0.5}, {"125%", 1.25}, {"200%", 2.0}}) {
        waehleZeile(w->SizeMenu11(), QString::fromLatin1(zeile));
        EXPECT_DOUBLE_EQ(w->TestDisplay()->zoom(), zoom) << zeile;
    }
    // Each choice is one step.
    w->Undo1_Action();
    // One undo takes back the line spacing although three zoom choices came after it, so zooming
    // leaves no step in the document's history. The size of 72 belongs to an earlier step and
    // stays.
    EXPECT_DOUBLE_EQ(richtext::lineSpacing(doc()->firstBlock().blockFormat()), 1.0);
    EXPECT_DOUBLE_EQ(formatBei(3).fontPointSize(), 72);
    w->Redo1_Action();
    EXPECT_DOUBLE_EQ(richtext::lineSpacing(doc()->firstBlock().blockFormat()), 0.75);
}

// An answer in `colorAnswers` serves one press; a press with the list empty counts as cancelled.
// The log's explanation holds the colour the dialog was opened with.
TEST_F(WerkzeugeTest, ColourButtonsStartFromTheirDefaultAndCancelAppliesNothing)
{
    setzeText(QStringLiteral("rot und blau"));
    EXPECT_EQ(w->ColorButton()->colour(), QColor(Qt::black));
    EXPECT_EQ(w->ColorButton1()->colour(), QColor(Qt::white));
    EXPECT_EQ(w->ColorButton11()->colour(), QColor(210, 6, 11));

    // The mark: preset to its red; another colour marks the selection.
    waehle(0, 3);
    dialogs.colorAnswers << QColor(0, 128, 0);
    w->ColorButton11_MouseDown();
    ASSERT_EQ(dialogs.log.last().kind, "color");
    EXPECT_EQ(dialogs.log.last().text, "Farbe wählen");
    // The preset from above in hexadecimal: 210 is d2, 6 is 06, 11 is 0b.
    EXPECT_EQ(dialogs.log.last().explanation, "#d2060b");
    EXPECT_EQ(richtext::markColor(formatBei(1)), QColor(0, 128, 0));
    // Index 5 is the "n" of "und", outside the selected "rot".
    EXPECT_FALSE(richtext::markColor(formatBei(5)).isValid());
    EXPECT_EQ(w->ColorButton11()->colour(), QColor(0, 128, 0));
    EXPECT_EQ(w->ColorButton()->colour(), QColor(Qt::black)) << "the text colour swatch is not affected";

    // Text colour red, then a cancelled pick: the text stays red, the swatch goes back to black.
    dialogs.colorAnswers << QColor(Qt::red);
    w->ColorButton_MouseDown();
    EXPECT_EQ(formatBei(1).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(w->c, QColor(Qt::red));
    w->ColorButton_MouseDown(); // no answer: cancelled
    EXPECT_EQ(dialogs.log.last().explanation, "#000000") << "each press starts from black";
    EXPECT_EQ(formatBei(1).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(w->ColorButton()->colour(), QColor(Qt::black));

    // "rot" is still selected from the start of the test, so the background goes onto the same
    // three characters as the mark and the text colour.
    dialogs.colorAnswers << QColor(Qt::yellow);
    w->ColorButton1_MouseDown();
    EXPECT_EQ(dialogs.log.last().explanation, "#ffffff");
    EXPECT_EQ(formatBei(1).background().color(), QColor(Qt::yellow));
}

// The text has 12 characters with "ß" counting as one, and grows to 14 in upper case. The later
// positions refer to the grown text.
TEST_F(WerkzeugeTest, StyleAndCaseButtonsWorkOnTheSelection)
{
    setzeText(QStringLiteral("Große Straße"));
    // Partly bold: the button makes all of it bold, then takes it off.
    waehle(0, 3);
    w->BoldButton_Action();
    waehle(0, 12);
    w->BoldButton_Action();
    // One index from the part that was already bold, one at the space, one at the very end: a
    // mixed selection has to become bold throughout before the next press removes it.
    for (int i : {0, 5, 11})
        EXPECT_EQ(formatBei(i).fontWeight(), QFont::Bold) << i;
    w->BoldButton_Action();
    EXPECT_EQ(formatBei(0).fontWeight(), QFont::Normal);

    // Italic on the first word, then upper case: each character keeps its format, the result stays selected.
    waehle(0, 5);
    w->UnderlineButton1_Action();
    waehle(0, 12);
    w->Grussschrift_Action();
    EXPECT_EQ(doc()->toPlainText(), "GROSSE STRASSE");
    EXPECT_EQ(auswahl(), "GROSSE STRASSE");
    EXPECT_TRUE(formatBei(0).fontItalic());
    // "Große" had indexes 0 to 4; as "GROSSE" it reaches 5, so the last E must have inherited the
    // italics. Index 8 is the T of "STRASSE", which never had them.
    EXPECT_TRUE(formatBei(5).fontItalic()) << "the grown letters keep their format";
    EXPECT_FALSE(formatBei(8).fontItalic());
    // Needs the result of the upper-casing to be still selected. The way back is not an inverse:
    // "SS" becomes "ss", not "ß".
    w->Kleinschrift_Action();
    EXPECT_EQ(doc()->toPlainText(), "grosse strasse");

    // Super- and subscript, underline; the caret without selection sets what comes next.
    waehle(0, 1);
    w->SuperscriptButton11_Action();
    EXPECT_EQ(formatBei(0).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // Both buttons set the same property of the character format, so subscript replaces
    // superscript instead of adding to it.
    w->SubsriptButton_Action();
    EXPECT_EQ(formatBei(0).verticalAlignment(), QTextCharFormat::AlignSubScript);
    w->UnderlineButton_Action();
    EXPECT_TRUE(formatBei(0).fontUnderline());
    waehle(14, 14);
    w->UnderlineButton_Action();
    // Read from the view's own cursor: a format chosen at a bare caret belongs to no character
    // yet, so `formatBei` could not see it.
    EXPECT_TRUE(w->TestDisplay()->textCursor().charFormat().fontUnderline());

    w->AlignCenter_Action();
    // The mask leaves only the horizontal part of the alignment, so other flags cannot upset the
    // comparison.
    EXPECT_EQ(doc()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    w->AlignLeft_Action();
    EXPECT_EQ(doc()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// Compares the button's break with the one the RTF reader makes from `\page`, so that a break set
// by hand and one loaded from a file stay the same kind of paragraph format.
TEST_F(WerkzeugeTest, PageBreakIsWhatRtfPageReads)
{
    setzeText(QStringLiteral("obenunten"));
    waehle(4, 4);
    w->FindButton111_Action();
    ASSERT_EQ(doc()->blockCount(), 2);
    EXPECT_EQ(doc()->lastBlock().text(), "unten");

    QTextDocument gelesen;
    richtext::RtfReader leser;
    ASSERT_TRUE(leser.read(QByteArray("{\\rtf1 oben\\page unten}"), &gelesen));
    ASSERT_EQ(gelesen.blockCount(), 2);
    EXPECT_EQ(doc()->lastBlock().blockFormat().pageBreakPolicy(), gelesen.lastBlock().blockFormat().pageBreakPolicy());
    EXPECT_EQ(w->TestDisplay()->pageCount(), 2);
    // A single undo has to remove both the break and the new paragraph, joining the halves again.
    w->Undo1_Action();
    EXPECT_EQ(doc()->toPlainText(), "obenunten");
}

// What is typed after a tool goes into the text, wherever the tool took the
// keyboard: each row uses one tool as the mouse does, then types.
TEST_F(WerkzeugeTest, TypingAfterEachToolGoesIntoTheText)
{
    w->activateWindow();
    // Without an active window QApplication::focusWidget() is null and the typing below would have
    // no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The dialogs of the page and the paragraph are left with "Abbruch".
    DocumentMarginsWindow::setTestDriver([](DocumentMarginsWindow& d) { d.CancelButton()->click(); });
    ParagraphWindow::setTestDriver([](ParagraphWindow& d) { d.CancelButton()->click(); });
    // A real click in the middle of the widget, since only that can move the focus to the button.
    // Calling the action method would skip the very thing under test.
    const auto klick = [](QWidget* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); };
    // Rows count from zero: 3 is size 14 and spacing 1.5 in their popups, 2 is a zoom of 100%.
    const auto zeile = [](QToolButton* popup, int i) { popup->menu()->actions().value(i)->trigger(); };
    struct Fall {
        const char* name;
        std::function<void()> benutze;
    };
    const Fall faelle[] = {
        {"Seitenumbruch", [&] { klick(w->FindButton111()); }},
        {"fett", [&] { klick(w->BoldButton()); }},
        {"kursiv", [&] { klick(w->UnderlineButton1()); }},
        {"unterstrichen", [&] { klick(w->UnderlineButton()); }},
        {"hoch", [&] { klick(w->SuperscriptButton11()); }},
        {"tief", [&] { klick(w->SubsriptButton()); }},
        {"links", [&] { klick(w->AlignLeft()); }},
        {"zentriert", [&] { klick(w->AlignCenter()); }},
        {"abc", [&] { klick(w->Kleinschrift()); }},
        {"ABC", [&] { klick(w->Grussschrift()); }},
        {"Undo", [&] { klick(w->Undo1()); }},
        {"Redo", [&] { klick(w->Redo1()); }},
        {"Steuerzeichen", [&] { klick(w->steuerz()); }},
        {"alles auswählen", [&] { klick(w->FindButton11()); }},
        {"aufheben", [&] { klick(w->FindButton1()); }},
        {"Suchen", [&] { klick(w->FindButton()); }},
        {"Ersetzen", [&] { klick(w->ReplaceButton()); }},
        {"Seitenränder", [&] { klick(w->raender1()); }},
        {"Absatzformat", [&] { klick(w->raender()); }},
        {"Textfarbe", [&] { klick(w->ColorButton()); }},
        {"Hintergrundfarbe", [&] { klick(w->ColorButton1()); }},
        {"Markierung", [&] { klick(w->ColorButton11()); }},
        {"Text löschen (Abbruch)", [&] { klick(w->TextLoesch()); }},
        {"-> reiner Text (Abbruch)", [&] { klick(w->PushButton1()); }},
        {"Schrift", [&] { zeile(w->Schrift(), 0); }},
        {"Textgröße", [&] { zeile(w->SizeMenu(), 3); }},
        {"Zeilenabstand", [&] { zeile(w->SizeMenu1(), 3); }},
        {"Zoom", [&] { zeile(w->SizeMenu11(), 2); }},
        {"Codierung",
         [&] {
             // The popup is opened and closed again, then the Down key goes to the closed box, so
             // this row uses the keyboard as well as the mouse.
             klick(w->PopCode());
             w->PopCode()->hidePopup();
             QTest::keyClick(w->PopCode(), Qt::Key_Down);
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each row starts from an empty document, so text typed in the row before cannot satisfy
        // the check.
        doc()->clear();
        // A filled search field gives "Suchen" and "Ersetzen" something to look for. The caret
        // stands behind "erste Seite" by then, and the search runs forward only, so neither finds
        // a hit.
        w->SearchText()->setText(QStringLiteral("Seite"));
        w->TestDisplay()->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("erste Seite"));
        f.benutze();
        ASSERT_TRUE(QApplication::focusWidget());
        // Keys go to whichever widget has the focus, not to the text view directly. If a tool kept
        // the keyboard, the words would land there and be missing from the document.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zweite Seite hier"));
        EXPECT_EQ(QApplication::focusWidget(), w->TestDisplay());
        // Asks only that the words are contained, because the first text differs by tool: after
        // "alles auswählen", for example, typing replaces it.
        EXPECT_TRUE(doc()->toPlainText().contains(QStringLiteral("zweite Seite hier")))
            << doc()->toPlainText().toStdString();
    }
    // The drivers are static and would outlive this test, cancelling these dialogs in later ones
    // too.
    DocumentMarginsWindow::setTestDriver({});
    ParagraphWindow::setTestDriver({});

    // The case as reported: two pages, the second holding what was typed after the break.
    doc()->clear();
    w->TestDisplay()->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("erste Seite"));
    klick(w->FindButton111());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zweite Seite hier"));
    // The break does not appear as a character of its own: plain text shows just the paragraph
    // end, and the page count confirms the rest.
    EXPECT_EQ(doc()->toPlainText(), "erste Seite\nzweite Seite hier");
    EXPECT_EQ(w->TestDisplay()->pageCount(), 2);
}

TEST_F(WerkzeugeTest, ControlCharactersBoxSwitchesOnlyTheInvisibles)
{
    ASSERT_TRUE(w->steuerz()->isChecked());
    w->steuerz()->setChecked(false);
    EXPECT_FALSE(w->TestDisplay()->showInvisibles());
    // The pilcrows are a screen aid with a flag of their own and must stay on while the invisibles
    // are off.
    EXPECT_TRUE(w->TestDisplay()->screenAids().pilcrows);
    w->steuerz()->setChecked(true);
    EXPECT_TRUE(w->TestDisplay()->showInvisibles());
}

// First the cancelled question, which must leave the text alone, then the confirmed one. The bold
// step and the picture make sure there is history and picture memory to lose.
TEST_F(WerkzeugeTest, DeletingTheTextLeavesNothingToUndo)
{
    setzeText(QStringLiteral("Erster Satz."));
    waehle(0, 6);
    w->BoldButton_Action();
    dialogs.answer(QStringLiteral("Abbruch"));
    w->TextLoesch_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Soll der gesamte Text wirklich gelöscht werden?")));
    EXPECT_EQ(dialogs.log.last().buttons, QStringList({"Löschen", "Abbruch"}));
    EXPECT_EQ(doc()->toPlainText(), "Erster Satz.");

    // A large picture in the text: what is kept of it goes with the text.
    QImage bild(3000, 2000, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(bild.save(&puffer, "PNG"));
    QTextCursor c(doc());
    c.movePosition(QTextCursor::End);
    ASSERT_TRUE(richtext::insertPicture(c, png).erledigt());
    // Forces the view to paint, so that whatever drawing keeps of the picture is there before its
    // memory is measured.
    w->TestDisplay()->viewport()->grab();
    ASSERT_GT(richtext::pictureMemory(doc()), 0);

    dialogs.answer(QStringLiteral("Löschen"));
    w->TextLoesch_Action();
    EXPECT_TRUE(doc()->isEmpty());
    EXPECT_FALSE(w->TestDisplay()->canUndo());
    EXPECT_EQ(richtext::pictureMemory(doc()), 0);
    // Undo on the emptied history must bring nothing back, and the document still counts as
    // changed.
    w->Undo1_Action();
    EXPECT_TRUE(doc()->isEmpty());
    EXPECT_TRUE(w->isDirty());
}

TEST_F(WerkzeugeTest, PlainTextDropsEveryFormatAndCountsAsAChange)
{
    // A loaded document starts unchanged; converting it must not drop the change unasked.
    const QString rtf = tempPath("fein.rtf");
    {
        QFile f(rtf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A centred first paragraph, bold at 24 points (`\fs48` counts half points), with `\'df`
        // as the "ß"; the second paragraph ends the bold. Each of these attributes differs from
        // the plain result expected below.
        f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\qc\\f0\\fs48\\b Fett und gro\\'df\\b0\\par "
                "zweiter Absatz}");
    }
    dialogs.answer(rtf);
    w->StyledTextLaden_Action();
    ASSERT_FALSE(w->isDirty());
    // A caret away from the start, so that position 0 after the conversion is a real move.
    waehle(3, 3);

    dialogs.answer(QStringLiteral("Abbruch"));
    w->PushButton1_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Sollen die Textattribute wirklich gelöscht werden?")));
    EXPECT_EQ(formatBei(0).fontWeight(), QFont::Bold);

    dialogs.answer(QStringLiteral("Löschen"));
    w->PushButton1_Action();
    EXPECT_EQ(doc()->toPlainText(), "Fett und groß\nzweiter Absatz");
    const QTextCharFormat f = formatBei(0);
    EXPECT_EQ(f.fontWeight(), QFont::Normal);
    EXPECT_EQ(f.font().family(), "Arial");
    EXPECT_EQ(f.font().pointSizeF(), 12);
    EXPECT_NE(doc()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(w->TestDisplay()->textCursor().position(), 0);
    // The plain document must still carry its set of styles, three for characters and three for
    // paragraphs, not just lose its formats.
    const richtext::DocumentStyles* styles = richtext::DocumentStyles::find(doc());
    ASSERT_TRUE(styles);
    EXPECT_EQ(styles->characterStyles().size(), 3);
    EXPECT_EQ(styles->paragraphStyles().size(), 3);
    EXPECT_TRUE(w->isDirty());
    EXPECT_FALSE(w->eingabenAbschliessen(false)) << "closing asks";
}

// Search: each row presses "Suchen" from the caret and expects hits (start) or -1 for a beep.
TEST_F(WerkzeugeTest, SearchFindsForwardCaseBlindWithinParagraphs)
{
    struct Fall {
        const char* name;
        QString text;
        QString gesucht;
        int caret;
        std::vector<int> treffer; // -1: a beep, the selection unchanged
    };
    // A search starts at the end of the selection. In "aaaa" the hit at 0 ends at 2, so the next
    // is at 2 and the overlapping one at 1 is passed over. In the first row the caret at 1 already
    // lies inside "Der", so the first hit is at 10. In "a.c abc" a pattern search for "." would
    // hit at 0; the plain one hits at 1.
    const Fall faelle[] = {
        {"two hits then a beep", QStringLiteral("Der Hund, der Hase."), QStringLiteral("der"), 1, {10, -1}},
        {"case-blind", QStringLiteral("ärger ÄRGER Ärger"), QStringLiteral("ärger"), 0, {0, 6, 12, -1}},
        {"aa in aaaa", QStringLiteral("aaaa"), QStringLiteral("aa"), 0, {0, 2, -1}},
        {"no wrap", QStringLiteral("Zeugnis und"), QStringLiteral("zeug"), 3, {-1}},
        {"not across paragraphs", QStringLiteral("Ende\nAnfang"), QStringLiteral("e\nA"), 0, {-1}},
        {"plain characters", QStringLiteral("a.c abc"), QStringLiteral("."), 0, {1, -1}},
        {"empty field", QStringLiteral("abc"), QString(), 0, {-1}},
    };
    for (const Fall& f : faelle) {
        doc()->clear();
        setzeText(f.text);
        waehle(f.caret, f.caret);
        w->SearchText()->setText(f.gesucht);
        // The counter runs on over all rows, so each row measures from its own starting value.
        const int beepsVorher = dialogs.beeps;
        int beeps = 0;
        for (int erwartet : f.treffer) {
            const QTextCursor vorher = w->TestDisplay()->textCursor();
            w->FindButton_Action();
            const QTextCursor c = w->TestDisplay()->textCursor();
            if (erwartet < 0) {
                ++beeps;
                EXPECT_EQ(dialogs.beeps - beepsVorher, beeps) << f.name;
                // Anchor and position are compared separately, so a selection that merely changed
                // direction would be noticed as well.
                EXPECT_EQ(c.anchor(), vorher.anchor()) << f.name;
                EXPECT_EQ(c.position(), vorher.position()) << f.name;
            } else {
                EXPECT_EQ(c.selectionStart(), erwartet) << f.name;
                EXPECT_EQ(c.selectionEnd(), erwartet + f.gesucht.size()) << f.name;
            }
        }
        EXPECT_EQ(dialogs.beeps - beepsVorher, beeps) << f.name;
    }
    EXPECT_EQ(w->parent, w->TestDisplay());
}

TEST_F(WerkzeugeTest, ReplaceLeavesTheNewTextSelectedAndSearchGoesOnAfterIt)
{
    setzeText(QStringLiteral("Kinder und Kinder"));
    EXPECT_TRUE(w->ReplaceButton()->isEnabled()) << "enabled at opening";
    // Setting a letter first makes clear() a real change: a QLineEdit that is already empty sends
    // no signal, and the button would keep its state from opening.
    w->SearchText()->setText(QStringLiteral("x"));
    w->SearchText()->clear();
    EXPECT_FALSE(w->ReplaceButton()->isEnabled());
    w->SearchText()->setText(QStringLiteral("Kinder"));
    EXPECT_TRUE(w->ReplaceButton()->isEnabled());

    // A hit of six characters replaced by three, then the next search starts behind them.
    waehle(0, 6);
    w->ReplaceText()->setText(QStringLiteral("Kin"));
    w->ReplaceButton_Action();
    EXPECT_EQ(doc()->toPlainText(), "Kin und Kinder");
    EXPECT_EQ(auswahl(), "Kin");
    EXPECT_EQ(w->TestDisplay()->textCursor().selectionStart(), 0);
    w->SearchText()->setText(QStringLiteral("kin"));
    w->FindButton_Action();
    // In "Kin und Kinder" the selected "Kin" ends at 3, so the search passes over it and finds the
    // start of "Kinder" at 8.
    EXPECT_EQ(w->TestDisplay()->textCursor().selectionStart(), 8);
    w->Undo1_Action();
    EXPECT_EQ(doc()->toPlainText(), "Kinder und Kinder") << "a replacement is one step";

    // "aufheben" leaves a caret, "alles auswählen" the whole text selected.
    w->FindButton11_Action();
    EXPECT_EQ(auswahl(), "Kinder und Kinder");
    w->FindButton1_Action();
    EXPECT_FALSE(w->TestDisplay()->textCursor().hasSelection());
}

// "Ersetzen" replaces only a hit of the search, as "Suchen" finds it (letter
// case ignored); whatever else is selected, or a caret, gets the next hit
// selected first (a beep when there is none), and the text stays as it was.
TEST_F(WerkzeugeTest, ReplaceTakesOnlyAHitAndFindsOneFirst)
{
    struct Fall {
        const char* name;
        QString gesucht;
        // Equal values stand for a caret; the sentence has 22 characters, so 0 to 22 is all of it.
        int von, bis; // the selection in "Der Hund und der Hase."
        QString text; // after the press
        QString auswahl;
        int beeps;
    };
    const QString satz = QStringLiteral("Der Hund und der Hase.");
    // "der" stands at 13 to 16. With 13 to 15 selected the search goes on from 15 and finds no
    // further "der", hence the beep; the caret at 2 is already past the start of "Der" and gets
    // the one at 13. The hit found with "DER" becomes "Zwerg" exactly as typed, without taking
    // over any letter case.
    const Fall faelle[] = {
        {"a hit", QStringLiteral("Hund"), 4, 8, QStringLiteral("Der Zwerg und der Hase."), QStringLiteral("Zwerg"), 0},
        {"a hit in other letter case", QStringLiteral("DER"), 13, 16, QStringLiteral("Der Hund und Zwerg Hase."),
         QStringLiteral("Zwerg"), 0},
        {"another word selected", QStringLiteral("DER"), 4, 8, satz, QStringLiteral("der"), 0},
        {"part of a hit", QStringLiteral("DER"), 13, 15, satz, QString(), 1},
        {"the whole text", QStringLiteral("Hund"), 0, 22, satz, QString(), 1},
        {"a caret before a hit", QStringLiteral("DER"), 2, 2, satz, QStringLiteral("der"), 0},
        {"a caret after the last hit", QStringLiteral("DER"), 20, 20, satz, QString(), 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        doc()->clear();
        setzeText(satz);
        w->SearchText()->setText(f.gesucht);
        w->ReplaceText()->setText(QStringLiteral("Zwerg"));
        waehle(f.von, f.bis);
        const QTextCursor vorher = w->TestDisplay()->textCursor();
        const int beeps = dialogs.beeps;
        w->ReplaceButton_Action();
        EXPECT_EQ(doc()->toPlainText(), f.text);
        EXPECT_EQ(dialogs.beeps - beeps, f.beeps);
        const QTextCursor c = w->TestDisplay()->textCursor();
        // In rows with a beep the expected selection is left empty and not used: there the old
        // anchor and caret must be unchanged.
        if (f.beeps) {
            EXPECT_EQ(c.anchor(), vorher.anchor());
            EXPECT_EQ(c.position(), vorher.position());
        } else {
            EXPECT_EQ(auswahl(), f.auswahl);
        }
    }
}

} // namespace

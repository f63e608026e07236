// The change-log viewer: pages with "Seite N", printed to PDF.
#include "Aufraeumen.h"
#include "support/Beschriftung.h"
#include "support/Fixtures.h"
#include "support/PdfLesen.h"

#include "richtext/PagedTextView.h"
#include "shared/DruckState.h"
#include "shared/PageSetupText.h"
#include "shell/MenuBar1.h"
#include "shell/Textwindow1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

namespace {
// Builds a change log as RTF: a centred heading, then two paragraphs per entry, a bold "Version i"
// and an "Eintrag i" line. The numbers let a test find every paragraph again in the printed text.
// The umlauts are written as code page 1252 escapes, so \'fc has to come out as ü and \'e4 as ä.
QByteArray changeLog(int entries)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                     "\\pard\\qc\\b\\fs32 Letzte \\'c4nderungen\\par\\pard\\plain\\fs24\n";
    for (int i = 1; i <= entries; ++i)
        rtf += "{\\b Version " + QByteArray::number(i) + "}\\par Eintrag " + QByteArray::number(i) +
               ": Fehler behoben, Men\\'fc erg\\'e4nzt.\\par\n";
    return rtf + "}";
}

QString pdfText(const QString& pdf)
{
    return PdfLesen::text(pdf);
}

// The print dialog where the user chose pages 2 to 3.
class SeitenWahl : public ScriptedDialogs {
public:
    bool printDialog(QPrinter& printer) override
    {
        // The range is set after the base call, so nothing the base does to the printer can
        // replace it. The scripted answer is passed on unchanged.
        const bool ok = ScriptedDialogs::printDialog(printer);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return ok;
    }
};
} // namespace

// A test queues an answer for the print dialog, fills the one viewer window through zeige and
// calls AutoButton1_Action; the PDF this writes is then read back and compared with the generated
// entries.
class ViewerTest : public KalvTest {
protected:
    QString pdf;
    void SetUp() override
    {
        KalvTest::SetUp();
        pdf = tempPath(QStringLiteral("log.pdf"));
        dialogs.printOutputFile = pdf;
    }
    void TearDown() override
    {
        // The windows go before the menu bar, and the base fixture, set up first, is taken down
        // last.
        alleFensterWeg();
        MenuBar1::release();
        KalvTest::TearDown();
    }
    // Fills the viewer without showing it. A failed load is only recorded, because an ASSERT
    // cannot be used in a function that returns a value.
    Textwindow1* zeige(int eintraege)
    {
        Textwindow1* w = Textwindow1::get();
        EXPECT_TRUE(w->TestDisplay->setRTF(changeLog(eintraege)));
        return w;
    }
};

TEST_F(ViewerTest, PrintedChangeLogShowsPageNumbers)
{
    Druck::gThePrintSettings = PageSetupText::toText(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    Textwindow1* w = zeige(80);
    // With a single page the check for "Seite 2" could not hold, so the test stops here if 80
    // entries do not fill two.
    ASSERT_GE(w->TestDisplay->pageCount(), 2);
    dialogs.printAnswers << true;
    w->AutoButton1_Action();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Menü ergänzt")));
    EXPECT_TRUE(dialogs.log.isEmpty() || dialogs.log.last().kind == QStringLiteral("printDialog"));

    // Each heading and entry is text on one page only, in order: what a page
    // shows, nothing cut off at its foot.
    const int seiten = PdfLesen::seiten(pdf);
    QStringList gelesen;
    const QRegularExpression eintrag(QStringLiteral("(Version|Eintrag) (\\d+)"));
    // Page by page, so an entry drawn on two pages is read twice and one lost at a page break is
    // missing; either makes the list differ from the 160 expected texts.
    for (int seite = 1; seite <= seiten; ++seite)
        for (auto it = eintrag.globalMatch(PdfLesen::text(pdf, seite, seite)); it.hasNext();)
            gelesen << it.next().captured(0);
    QStringList erwartet;
    for (int i = 1; i <= 80; ++i)
        erwartet << QStringLiteral("Version %1").arg(i) << QStringLiteral("Eintrag %1").arg(i);
    EXPECT_EQ(gelesen, erwartet);
}

TEST_F(ViewerTest, PageRangeKeepsTheDocumentsPageNumbers)
{
    SeitenWahl wahl;
    // This service has its own output file and answers; those set on the fixture's dialogs do not
    // reach it.
    Dialogs::setService(&wahl);
    wahl.printOutputFile = pdf;
    wahl.printAnswers << true;
    Druck::gThePrintSettings = PageSetupText::toText(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    Textwindow1* w = zeige(120);
    ASSERT_GE(w->TestDisplay->pageCount(), 3);
    w->AutoButton1_Action();
    Dialogs::setService(&dialogs);
    EXPECT_EQ(PdfLesen::seiten(pdf), 2);
    const QString text = pdfText(pdf);
    // The first printed sheet is the document's page 2 and is labelled so; numbering that
    // restarted with the range would show "Seite 1" here.
    EXPECT_FALSE(text.contains(QStringLiteral("Seite 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 3")));
}

// The change log prints on the page it is shown on: no stored page format is
// asked for, and confirming the print dialog prints.
TEST_F(ViewerTest, PrintsWithoutAStoredPageFormat)
{
    Textwindow1* w = zeige(3);
    dialogs.printAnswers << true;
    w->AutoButton1_Action();
    EXPECT_EQ(dialogs.beeps, 0);
    for (const AskedDialog& a : dialogs.log)
        EXPECT_NE(a.kind, "pageSetup");
    EXPECT_EQ(PdfLesen::seiten(pdf), 1);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Seite 1")));

    // A cancelled print dialog prints nothing.
    QFile::remove(pdf);
    // The one queued answer was used by the first print, so this dialog has none left and counts
    // as cancelled. The PDF was removed before, or the old one would still be found.
    w->AutoButton1_Action();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ViewerTest, OneWindowClosedByItsExitButton)
{
    Textwindow1* w = Textwindow1::get();
    EXPECT_EQ(Textwindow1::get(), w);
    EXPECT_TRUE(beschriftungenGanz(w));
    EXPECT_TRUE(menueTitelSichtbar(w));
    EXPECT_FALSE(w->isVisible()) << "the caller shows it";
    w->show();
    w->Ausgang1_Action();
    EXPECT_FALSE(Textwindow1::isOpen());
}

// The Edit menu acts on the display while it has the focus; the changes stay in
// the shown copy, and the next window shows the change log as fetched.
TEST_F(ViewerTest, EditMenuActsOnTheFocusedDisplay)
{
    Textwindow1* w = Textwindow1::get();
    ASSERT_TRUE(w->TestDisplay->setRTF(QByteArray("{\\rtf1 Version 2: Fehler behoben}")));
    w->show();
    QApplication::setActiveWindow(w);
    w->TestDisplay->setFocus();
    if (!QTest::qWaitForWindowActive(w) || QApplication::focusWidget() != w->TestDisplay)
        GTEST_SKIP() << "no focus on this platform";
    QTextDocument* doc = w->TestDisplay->document();
    MenuBar1& bar = MenuBar1::instance();
    // Checks that the item is enabled at the moment of use, since triggering a disabled action
    // does nothing and the text comparison after it would fail without saying why.
    auto menu = [&](const char* name) {
        QAction* a = bar.item(QLatin1String(name));
        EXPECT_TRUE(a && a->isEnabled()) << name;
        if (a)
            a->trigger();
    };

    QTest::keyClick(w->TestDisplay, Qt::Key_End);
    // "behoben" has seven letters, so seven steps left from the end select just that word and
    // leave the space before it.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(w->TestDisplay, Qt::Key_Left, Qt::ShiftModifier);
    menu("EditCut");
    EXPECT_EQ(doc->toPlainText(), "Version 2: Fehler ");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "behoben");
    menu("Editundo");
    EXPECT_EQ(doc->toPlainText(), "Version 2: Fehler behoben");
    menu("Editredo");
    EXPECT_EQ(doc->toPlainText(), "Version 2: Fehler ");
    // The redone cut leaves the cursor where the word was, so pasting restores the full text.
    menu("EditPaste");
    EXPECT_EQ(doc->toPlainText(), "Version 2: Fehler behoben");
    QTest::keyClick(w->TestDisplay, Qt::Key_Home);
    // Eight steps cover "Version " with its space.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(w->TestDisplay, Qt::Key_Right, Qt::ShiftModifier);
    menu("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Version ");
    // Copying kept the selection, so this deletes it; the clipboard must still hold the copied
    // text, unlike after a cut.
    menu("EditClear");
    EXPECT_EQ(doc->toPlainText(), "2: Fehler behoben");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Version ");

    w->Ausgang1_Action();
    // Deferred deletions wait for the event loop, which this test does not return to, so they are
    // delivered by hand before the next window is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Textwindow1* neu = Textwindow1::get();
    EXPECT_TRUE(neu->TestDisplay->document()->isEmpty());
    EXPECT_NE(neu, w);
    // The edits above left undo steps in the closed window's document; none may carry over.
    EXPECT_EQ(neu->TestDisplay->document()->availableUndoSteps(), 0);
    EXPECT_FALSE(neu->TestDisplay->canUndo());
}

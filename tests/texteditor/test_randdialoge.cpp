// The page margins and the paragraph format dialogs: their checks in the
// user's number format, and what applying them does to the editor's document.
#include "richtext/PagedTextView.h"
#include "richtext/Pagination.h"
#include "support/Editorfenster.h"
#include "support/Fixtures.h"
#include "support/PdfLesen.h"
#include "texteditor/DocumentMarginsWindow.h"
#include "texteditor/ParagraphWindow.h"
#include "texteditor/TestWindow.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Runs a test under a default locale and restores the one before.
class MitLocale {
public:
    explicit MitLocale(const QLocale& l) { QLocale::setDefault(l); }
    ~MitLocale() { QLocale::setDefault(m_vorher); }
    MitLocale(const MitLocale&) = delete;
    MitLocale& operator=(const MitLocale&) = delete;

private:
    QLocale m_vorher;
};

// "4.25" as the user types it: with the locale's decimal separator.
QString getippt(const char* zahl)
{
    return QString::fromLatin1(zahl).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

class DialogCheck : public KalvTest, public ::testing::WithParamInterface<const char*> {
protected:
    MitLocale locale{QLocale(QString::fromLatin1(GetParam()))};
};

TEST_P(DialogCheck, MarginsMustFitThePageTheDocumentWillHave)
{
    const QSizeF a4(8.27, 11.69);
    struct Fall {
        const char* name;
        int zeileJetzt; // the window's page size
        QSizeF seiteJetzt;
        int zeile; // the row chosen in the dialog
        const char *links, *rechts, *oben, *unten;
        bool gilt;
    };
    const Fall faelle[] = {
        {"letter width exactly full", 1, {}, 1, "4.25", "4.25", "1", "1", true},
        {"letter width over", 1, {}, 1, "4.25", "4.26", "1", "1", false},
        {"letter height exactly full", 1, {}, 1, "1", "1", "5.5", "5.5", true},
        {"letter height over", 1, {}, 1, "1", "1", "5.5", "5.51", false},
        {"A4 too narrow", 0, {}, 0, "4.14", "4.14", "1", "1", false},
        {"A4 then US Letter chosen", 0, {}, 1, "4.14", "4.14", "1", "1", true},
        {"legal is taller", 1, {}, 2, "1", "1", "7", "7", true},
        // A loaded A4 page keeps its size while the row stays unchanged.
        {"loaded A4, row unchanged", 1, a4, 1, "4.14", "4.14", "1", "1", false},
        {"loaded A4, other row", 1, a4, 2, "4.14", "4.14", "1", "1", true},
    };
    for (const Fall& f : faelle) {
        ScopedScriptedDialogs d;
        DocumentMarginsWindow dlg(1, 1, 1, 1, f.zeileJetzt, f.seiteJetzt);
        dlg.PageMarginMenu()->setCurrentIndex(f.zeile);
        dlg.LeftField()->setText(getippt(f.links));
        dlg.RightField()->setText(getippt(f.rechts));
        dlg.TopField()->setText(getippt(f.oben));
        dlg.BottomField()->setText(getippt(f.unten));
        EXPECT_EQ(dlg.verifyFields(), f.gilt) << f.name;
        dlg.show();
        dlg.ApplyButton_Action();
        EXPECT_EQ(dlg.getResult(), f.gilt) << f.name;
        EXPECT_EQ(d.beeps, f.gilt ? 0 : 1) << f.name;
        EXPECT_EQ(dlg.isVisible(), !f.gilt) << "a failed check stays open: " << f.name;
    }
}

TEST_P(DialogCheck, IndentsMustLeaveTheLinesRoom)
{
    // A page 8.5 inches wide with margins of 1 inch.
    struct Fall {
        const char *beginn, *links, *rechts, *vor, *nach;
        bool gilt;
    };
    const Fall faelle[] = {
        {"0", "6.50", "0", "0", "0", false},     {"0", "6.49", "0", "0", "0", true},
        {"5.50", "1", "0", "0", "0", false},     {"5.49", "1", "0", "0", "0", true},
        {"-1.00", "0", "0", "0", "0", true},     {"-1.01", "0", "0", "0", "0", false},
        {"0", "3", "3.50", "0", "0", false},     {"0", "3", "3.49", "0", "0", true},
        {"0", "0", "0", "99.99", "99.99", true},
    };
    for (const Fall& f : faelle) {
        ScopedScriptedDialogs d;
        ParagraphWindow dlg(1, 8.5, 1, 0, 0, 0, 0, 0);
        dlg.FirstField()->setText(getippt(f.beginn));
        dlg.LeftField()->setText(getippt(f.links));
        dlg.RightField()->setText(getippt(f.rechts));
        dlg.BeforeField()->setText(getippt(f.vor));
        dlg.AfterField()->setText(getippt(f.nach));
        const std::string name = std::string(f.beginn) + " / " + f.links + " / " + f.rechts;
        EXPECT_EQ(dlg.verifyData(), f.gilt) << name;
        dlg.show();
        dlg.ApplyButton_Action();
        EXPECT_EQ(dlg.getResult(), f.gilt) << name;
        EXPECT_EQ(d.beeps, f.gilt ? 0 : 1) << name;
    }
}

TEST_P(DialogCheck, FieldsShowTwoDecimalsInTheUsersFormatAndTakeOnlyWhatFits)
{
    const QString komma = QLocale().decimalPoint();
    ParagraphWindow absatz(1, 8.5, 1, -0.5, 0.126, 0, 1, 99.99);
    EXPECT_EQ(absatz.FirstField()->text(), "-0" + komma + "50");
    EXPECT_EQ(absatz.LeftField()->text(), "0" + komma + "13");
    EXPECT_EQ(absatz.AfterField()->text(), "99" + komma + "99");
    double first = 0, left = 0, right = 0, before = 0, after = 0;
    absatz.getMargins(first, left, right, before, after);
    EXPECT_DOUBLE_EQ(first, -0.5);
    EXPECT_DOUBLE_EQ(left, 0.13);
    EXPECT_DOUBLE_EQ(after, 99.99);

    DocumentMarginsWindow seite(0.126, 1, 1, 1, 1);
    EXPECT_EQ(seite.LeftField()->text(), "0" + komma + "13");
    EXPECT_EQ(seite.PageMarginMenu()->currentText(), "US Letter (8.50 x 11.00)");

    // What a field lets through: 0 to 99.99, a sign only at the first-line indent.
    const auto nimmt = [](QLineEdit* feld, const QString& text) {
        QString t = text;
        int pos = 0;
        return feld->validator()->validate(t, pos) != QValidator::Invalid;
    };
    for (QLineEdit* feld : {absatz.LeftField(), seite.RightField()}) {
        EXPECT_TRUE(nimmt(feld, "99" + komma + "99"));
        EXPECT_FALSE(nimmt(feld, QStringLiteral("100")));
        EXPECT_FALSE(nimmt(feld, QStringLiteral("-1")));
        EXPECT_FALSE(nimmt(feld, "1" + komma + "234"));
        EXPECT_FALSE(nimmt(feld, QStringLiteral("1e2")));
    }
    EXPECT_TRUE(nimmt(absatz.FirstField(), "-1" + komma + "5"));
    EXPECT_EQ(absatz.LeftField()->maxLength(), 5);
}

INSTANTIATE_TEST_SUITE_P(Locales, DialogCheck, ::testing::Values("de_DE", "C"),
                         [](const auto& info) { return std::string(info.param); });

// ---- Applying the dialogs in the editor

class RandDialogeTest : public EditorfensterTest {
protected:
    QSizeF papierZoll() const { return richtext::paperPoints(w->TestDisplay()->pageLayout()) / 72; }
    QMarginsF raenderZoll() const { return richtext::marginPoints(w->TestDisplay()->pageLayout()) / 72; }
    static void tippe(QLineEdit* feld, const char* zahl) { feld->setText(getippt(zahl)); }
};

TEST_F(RandDialogeTest, PageDialogSetsTheSizeOnlyForAnotherRowAndMarksOnlyChanges)
{
    // First use: A4 and the margins of a new document (2.5 and 2 cm) in inches;
    // "Anwenden" unchanged keeps them exactly and marks nothing.
    QStringList gezeigt;
    DocumentMarginsWindow::setTestDriver([&](DocumentMarginsWindow& d) {
        gezeigt = {d.windowTitle(), d.PageMarginMenu()->currentText(), d.LeftField()->text(), d.BottomField()->text()};
        EXPECT_EQ(d.size(), QSize(331, 222));
        EXPECT_TRUE(d.ApplyButton()->isDefault());
        d.ApplyButton()->click();
    });
    w->raender1_Action();
    EXPECT_EQ(gezeigt, QStringList({"Seitenränder", "A4 (8.27 x 11.69)", "0.98", "0.79"}));
    EXPECT_FALSE(w->isDirty());
    EXPECT_EQ(w->TestDisplay()->pageLayout().margins(QPageLayout::Millimeter), QMarginsF(25, 20, 20, 20));
    EXPECT_EQ(w->TestDisplay()->pageLayout().pageSize().id(), QPageSize::A4);

    // "Abbruch" and the close box after edits change nothing.
    for (bool schliessfeld : {false, true}) {
        DocumentMarginsWindow::setTestDriver([&](DocumentMarginsWindow& d) {
            d.PageMarginMenu()->setCurrentIndex(2);
            tippe(d.LeftField(), "2");
            if (schliessfeld)
                d.close();
            else
                d.CancelButton()->click();
        });
        w->raender1_Action();
        EXPECT_EQ(w->pageSize, 0);
        EXPECT_DOUBLE_EQ(raenderZoll().left() * 2.54, 2.5);
        EXPECT_FALSE(w->isDirty());
    }

    // Another row with Escape, which presses "Anwenden": size and margins, one change.
    DocumentMarginsWindow::setTestDriver([&](DocumentMarginsWindow& d) {
        d.PageMarginMenu()->setCurrentIndex(1);
        tippe(d.LeftField(), "1.5");
        d.LeftField()->setFocus();
        QTest::keyClick(d.LeftField(), Qt::Key_Escape);
    });
    w->raender1_Action();
    EXPECT_EQ(w->pageSize, 1);
    EXPECT_NEAR(papierZoll().width(), 8.5, 1e-9);
    EXPECT_NEAR(papierZoll().height(), 11.0, 1e-9);
    EXPECT_NEAR(raenderZoll().left(), 1.5, 1e-9);
    EXPECT_NEAR(raenderZoll().right() * 2.54, 2.0, 1e-9) << "untouched: still 2 cm";
    EXPECT_TRUE(w->isDirty());

    // The next opening shows that row.
    DocumentMarginsWindow::setTestDriver([&](DocumentMarginsWindow& d) {
        gezeigt = {d.PageMarginMenu()->currentText(), d.LeftField()->text()};
    });
    w->raender1_Action();
    EXPECT_EQ(gezeigt, QStringList({"US Letter (8.50 x 11.00)", "1.50"}));

    // Back to A4: the platform takes 8.27 x 11.69 inches as A4 (210 x 297 mm).
    DocumentMarginsWindow::setTestDriver([&](DocumentMarginsWindow& d) {
        d.PageMarginMenu()->setCurrentIndex(0);
        d.ApplyButton()->click();
    });
    w->raender1_Action();
    EXPECT_EQ(w->pageSize, 0);
    EXPECT_NEAR(papierZoll().width(), 8.27, 0.005);
    EXPECT_NEAR(papierZoll().height(), 11.69, 0.005);
}

TEST_F(RandDialogeTest, ALoadedPageKeepsItsSizeAndFullWidthMarginsStillPrint)
{
    // A legal page loaded while the window still remembers A4.
    const QString rtf = tempPath("lang.rtf");
    {
        QFile f(rtf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi\\paperw12240\\paperh20160\\margl1440\\margr1440 Ein Wort und noch eins.}");
    }
    dialogs.answer(rtf);
    w->StyledTextLaden_Action();
    ASSERT_NEAR(papierZoll().height(), 14.0, 1e-9);

    // Top and bottom of 6 inches fit the legal page, not the A4 row.
    DocumentMarginsWindow::setTestDriver([&](DocumentMarginsWindow& d) {
        tippe(d.TopField(), "6");
        tippe(d.BottomField(), "6");
        d.ApplyButton()->click();
        EXPECT_FALSE(d.isVisible());
    });
    w->raender1_Action();
    EXPECT_EQ(dialogs.beeps, 0);
    EXPECT_NEAR(papierZoll().height(), 14.0, 1e-9) << "the row was not changed";
    EXPECT_NEAR(raenderZoll().top(), 6.0, 1e-9);

    // Left and right filling the whole width: the text area has no width, yet lays out and prints.
    DocumentMarginsWindow::setTestDriver([&](DocumentMarginsWindow& d) {
        tippe(d.LeftField(), "4.25");
        tippe(d.RightField(), "4.25");
        d.ApplyButton()->click();
    });
    w->raender1_Action();
    EXPECT_NEAR(raenderZoll().left() + raenderZoll().right(), 8.5, 1e-9);
    EXPECT_GE(w->TestDisplay()->pageCount(), 1);
    const QString pdf = tempPath("schmal.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    EXPECT_TRUE(w->TestDisplay()->print(&printer));
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        EXPECT_GE(PdfLesen::seiten(pdf), 1);
    }
}

TEST_F(RandDialogeTest, ParagraphDialogChangesTheTouchedParagraphsInOneStep)
{
    {
        QTextCursor c(doc());
        c.insertText(QStringLiteral("eins\nzwei\ndrei\nvier\nfünf\nsechs"));
        // Paragraph 5 (number 4) has values of its own.
        QTextBlockFormat f;
        f.setLeftMargin(0.5 * 72);
        f.setTextIndent(-0.25 * 72);
        f.setTopMargin(0.126 * 72);
        QTextCursor(doc()->findBlockByNumber(4)).mergeBlockFormat(f);
    }
    w->TestDisplay()->clearHistory();
    w->markDirty(false);
    // From the middle of paragraph 3 to the middle of paragraph 5: the caret is in 5.
    QTextCursor auswahl(doc());
    auswahl.setPosition(doc()->findBlockByNumber(2).position() + 2);
    auswahl.setPosition(doc()->findBlockByNumber(4).position() + 2, QTextCursor::KeepAnchor);
    w->TestDisplay()->setTextCursor(auswahl);

    // Escape, "Abbruch" and the close box change nothing.
    const std::function<void(ParagraphWindow&)> verlassen[] = {
        [](ParagraphWindow& d) { QTest::keyClick(d.LeftField(), Qt::Key_Escape); },
        [](ParagraphWindow& d) { d.CancelButton()->click(); },
        [](ParagraphWindow& d) { d.close(); },
    };
    for (const auto& weg : verlassen) {
        ParagraphWindow::setTestDriver([&](ParagraphWindow& d) {
            tippe(d.LeftField(), "2");
            weg(d);
        });
        w->raender_Action();
        EXPECT_FALSE(w->isDirty());
        EXPECT_FALSE(w->TestDisplay()->canUndo());
        EXPECT_DOUBLE_EQ(doc()->findBlockByNumber(4).blockFormat().leftMargin(), 0.5 * 72);
    }

    // A failed check beeps and stays open; the corrected values apply once.
    QStringList gezeigt;
    ParagraphWindow::setTestDriver([&](ParagraphWindow& d) {
        gezeigt = {d.windowTitle(), d.FirstField()->text(), d.LeftField()->text(), d.BeforeField()->text()};
        EXPECT_EQ(d.size(), QSize(345, 196));
        tippe(d.LeftField(), "6.5");
        d.ApplyButton()->click();
        EXPECT_TRUE(d.isVisible());
        tippe(d.LeftField(), "1.25");
        tippe(d.AfterField(), "0.5");
        QTest::keyClick(d.LeftField(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    w->raender_Action();
    EXPECT_EQ(gezeigt, QStringList({"Absatzformat", "-0.25", "0.50", "0.13"}));
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_TRUE(w->isDirty());
    for (int n = 0; n < 6; ++n) {
        const QTextBlockFormat f = doc()->findBlockByNumber(n).blockFormat();
        const bool beruehrt = n >= 2 && n <= 4;
        EXPECT_DOUBLE_EQ(f.leftMargin(), beruehrt ? 1.25 * 72 : 0) << n;
        EXPECT_DOUBLE_EQ(f.bottomMargin(), beruehrt ? 0.5 * 72 : 0) << n;
        // Values nobody touched are written too: rounded to what the dialog showed.
        EXPECT_NEAR(f.topMargin(), beruehrt ? 0.13 * 72 : 0, 1e-9) << n;
        EXPECT_NEAR(f.textIndent(), beruehrt ? -0.25 * 72 : 0, 1e-9) << n;
    }
    // One step takes it all back.
    w->Undo1_Action();
    EXPECT_FALSE(w->TestDisplay()->canUndo());
    EXPECT_DOUBLE_EQ(doc()->findBlockByNumber(2).blockFormat().leftMargin(), 0);
    EXPECT_DOUBLE_EQ(doc()->findBlockByNumber(4).blockFormat().leftMargin(), 0.5 * 72);

    // Without a selection only the caret's paragraph; unchanged zeros still count as a change.
    w->TestDisplay()->setTextCursor(QTextCursor(doc()->findBlockByNumber(0)));
    w->markDirty(false);
    ParagraphWindow::setTestDriver([&](ParagraphWindow& d) {
        gezeigt = {d.FirstField()->text(), d.LeftField()->text(), d.RightField()->text(), d.BeforeField()->text(),
                   d.AfterField()->text()};
        d.ApplyButton()->click();
    });
    w->raender_Action();
    EXPECT_EQ(gezeigt, QStringList(5, QStringLiteral("0.00")));
    EXPECT_TRUE(w->isDirty());
    EXPECT_TRUE(w->TestDisplay()->canUndo());
    EXPECT_DOUBLE_EQ(doc()->findBlockByNumber(1).blockFormat().leftMargin(), 0);
}

} // namespace

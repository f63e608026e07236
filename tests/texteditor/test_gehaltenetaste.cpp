// A key held on the editor's tools acts once: the focus the tool gives back
// to the page, and a dialog it opens, get none of its repeats.
#include "richtext/PagedTextView.h"
#include "support/Editorfenster.h"
#include "support/Fixtures.h"
#include "support/Tabgang.h"
#include "texteditor/DocumentMarginsWindow.h"
#include "texteditor/ParagraphWindow.h"
#include "texteditor/TestWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace {
const QString kText = QStringLiteral("Ein Satz. Noch einer.");

const char* name(Wiederholung art)
{
    return art == Wiederholung::Markiert ? "marked repeats" : "unmarked pairs";
}

class GehalteneTasteTest : public EditorfensterTest {
protected:
    void SetUp() override
    {
        EditorfensterTest::SetUp();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The text, its first sentence selected, the window's flag cleared.
    void neuerText()
    {
        doc()->clear();
        QTextCursor c(doc());
        c.insertText(kText);
        w->TestDisplay()->clearHistory();
        w->markDirty(false);
        c.setPosition(0);
        c.setPosition(9, QTextCursor::KeepAnchor);
        w->TestDisplay()->setTextCursor(c);
    }
    QTextCharFormat formatBei(int pos) const
    {
        QTextCursor c(doc());
        c.setPosition(pos + 1);
        return c.charFormat();
    }
    void fokus(QWidget* knopf)
    {
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        knopf->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), knopf);
    }
};
} // namespace

// "F" and "U" give the focus back to the page at the press; the repeats of
// the key still down replace nothing there.
TEST_F(GehalteneTasteTest, AKeyHeldOnAFormatButtonFormatsOnceAndTypesNothing)
{
    const struct {
        const char* name;
        QToolButton* (TestWindow::*knopf)() const;
        std::function<bool(const QTextCharFormat&)> an;
    } faelle[] = {
        {"F", &TestWindow::BoldButton, [](const QTextCharFormat& f) { return f.fontWeight() == QFont::Bold; }},
        {"U", &TestWindow::UnderlineButton, [](const QTextCharFormat& f) { return f.fontUnderline(); }},
    };
    for (const auto& f : faelle)
        for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            for (const Wiederholung art : {Wiederholung::GleicheZeit, Wiederholung::Markiert}) {
                SCOPED_TRACE(std::string(f.name) + ", " + QKeySequence(k).toString().toStdString() + ", " + name(art));
                neuerText();
                fokus((w->*f.knopf)());
                halte(k, 6, art);
                EXPECT_EQ(doc()->toPlainText(), kText);
                EXPECT_TRUE(f.an(formatBei(0))) << "switched on once, not on and off again";
                EXPECT_FALSE(f.an(formatBei(12)));
                EXPECT_EQ(QApplication::focusWidget(), w->TestDisplay());
            }
}

// Enter held on the button that opens the paragraph or the page dialog: the
// dialog opens once, its "Anwenden" is not pressed by the repeats, and the
// page gets none of them.
TEST_F(GehalteneTasteTest, EnterHeldOnADialogsButtonLeavesTheDialogOpen)
{
    for (const Wiederholung art : {Wiederholung::GleicheZeit, Wiederholung::Markiert})
        for (const bool absatz : {true, false}) {
            SCOPED_TRACE(std::string(absatz ? "Absatzformat, " : "Seitenränder, ") + name(art));
            neuerText();
            int geoeffnet = 0;
            bool offenGeblieben = false;
            const auto fahrer = [&](QDialog& d, QPushButton* abbruch) {
                ++geoeffnet;
                QApplication::setActiveWindow(&d);
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                wiederhole(Qt::Key_Return, 6, art);
                lasseLos(Qt::Key_Return);
                offenGeblieben = d.isVisible();
                abbruch->click();
            };
            ParagraphWindow::setTestDriver([&](ParagraphWindow& d) { fahrer(d, d.CancelButton()); });
            DocumentMarginsWindow::setTestDriver([&](DocumentMarginsWindow& d) { fahrer(d, d.CancelButton()); });
            fokus(absatz ? w->raender() : w->raender1());
            drueckeNieder(Qt::Key_Return);
            EXPECT_EQ(geoeffnet, 1);
            EXPECT_TRUE(offenGeblieben);
            EXPECT_FALSE(w->isDirty());
            EXPECT_EQ(doc()->toPlainText(), kText);
        }
}

// Enter held in a dialog's field: "Anwenden" once; the repeats that come
// after the dialog has closed type nothing into the page.
TEST_F(GehalteneTasteTest, EnterHeldInADialogAppliesOnceAndTypesNothing)
{
    for (const Wiederholung art : {Wiederholung::GleicheZeit, Wiederholung::Markiert})
        for (const bool absatz : {true, false}) {
            SCOPED_TRACE(std::string(absatz ? "Absatzformat, " : "Seitenränder, ") + name(art));
            neuerText();
            // Another margin each time, so that each time is a change.
            const QString wert = art == Wiederholung::Markiert ? QStringLiteral("1.25") : QStringLiteral("1.5");
            const auto fahrer = [&wert](QDialog& d, QLineEdit* feld) {
                QApplication::setActiveWindow(&d);
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                feld->setFocus();
                feld->setText(wert);
                drueckeNieder(Qt::Key_Return);
                EXPECT_FALSE(d.isVisible());
            };
            ParagraphWindow::setTestDriver([&](ParagraphWindow& d) { fahrer(d, d.LeftField()); });
            DocumentMarginsWindow::setTestDriver([&](DocumentMarginsWindow& d) { fahrer(d, d.LeftField()); });
            if (absatz)
                w->raender_Action();
            else
                w->raender1_Action();
            ASSERT_TRUE(w->isDirty());
            // The keyboard's focus is the page's again when the repeats come.
            QApplication::setActiveWindow(w);
            w->TestDisplay()->setFocus();
            wiederhole(Qt::Key_Return, 6, art);
            lasseLos(Qt::Key_Return);
            EXPECT_EQ(doc()->toPlainText(), kText);
            if (absatz) {
                EXPECT_DOUBLE_EQ(doc()->firstBlock().blockFormat().leftMargin(), wert.toDouble() * 72);
            }
        }
}

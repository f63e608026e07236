// A held key acts only where its first press went: its repeats, marked or in
// X's unmarked same-stamp pairs, never reach the widget that got the focus
// while it was down, nor a shortcut that took the first press.
#include "support/Fixtures.h"
#include "support/Tabgang.h"

#include "controls/Tastknopf.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
const Wiederholung kArten[] = {Wiederholung::GleicheZeit, Wiederholung::Markiert};

const char* name(Wiederholung art)
{
    return art == Wiederholung::Markiert ? "marked repeats" : "unmarked pairs";
}

// A window of its own for each case, active and with the focus where asked.
struct Fenster {
    QWidget w;
    QVBoxLayout* spalte = new QVBoxLayout(&w);

    template <class T> T* neu(T* kind)
    {
        spalte->addWidget(kind);
        return kind;
    }
    void zeigen(QWidget* fokus)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        fokus->setFocus();
    }
};
} // namespace

class TastenzielTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        Tastknopf::gehalteneTasteDrueckenEinmal();
    }
};

// A button that hands the focus to a text: the button acts once, the text
// gets nothing of the key held on the button.
TEST_F(TastenzielTest, RepeatsDoNotFollowTheFocusAButtonGaveAway)
{
    for (const Wiederholung art : kArten)
        for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return}) {
            SCOPED_TRACE(name(art));
            SCOPED_TRACE(QKeySequence(k).toString().toStdString());
            Fenster f;
            auto* text = f.neu(new QTextEdit);
            auto* knopf = f.neu(new QPushButton(QStringLiteral("F")));
            Tastknopf::tastbar(knopf);
            int gedrueckt = 0;
            QObject::connect(knopf, &QPushButton::clicked, text, [&] {
                ++gedrueckt;
                text->setFocus();
            });
            text->setPlainText(QStringLiteral("Ein Satz."));
            text->selectAll();
            f.zeigen(knopf);
            halte(k, 5, art);
            EXPECT_EQ(gedrueckt, 1);
            EXPECT_EQ(text->toPlainText(), QStringLiteral("Ein Satz."));
            EXPECT_EQ(QApplication::focusWidget(), text);
        }
}

// Typing, Backspace and arrows repeat inside the widget they went down in; an
// arrow whose first step took the focus to another widget (the next field, a
// button, an answer) moves no further there.
TEST_F(TastenzielTest, TypingAndArrowsRepeatOnlyWhereTheyWentDown)
{
    for (const Wiederholung art : kArten) {
        SCOPED_TRACE(name(art));
        Fenster f;
        auto* feld = f.neu(new QLineEdit);
        f.zeigen(feld);
        halte(Qt::Key_A, 4, art);
        EXPECT_EQ(feld->text(), QStringLiteral("aaaaa"));
        halte(Qt::Key_Backspace, 2, art);
        EXPECT_EQ(feld->text(), QStringLiteral("aa"));

        auto* text = f.neu(new QTextEdit);
        text->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6"));
        QCoreApplication::processEvents(); // shown
        text->setFocus();
        text->moveCursor(QTextCursor::Start);
        halte(Qt::Key_Down, 3, art);
        EXPECT_EQ(text->textCursor().blockNumber(), 4);

        // Four fields; Down in one moves to the next.
        QList<QLineEdit*> felder{feld};
        for (int i = 0; i < 3; ++i)
            felder << f.neu(new QLineEdit);
        struct Runter : QObject {
            QList<QLineEdit*> felder;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Down)
                    return false;
                const qsizetype i = felder.indexOf(static_cast<QLineEdit*>(o));
                if (i + 1 < felder.size())
                    felder[i + 1]->setFocus();
                return true;
            }
        } runter;
        runter.felder = felder;
        for (QLineEdit* e : felder)
            e->installEventFilter(&runter);
        feld->setFocus();
        halte(Qt::Key_Down, 4, art);
        EXPECT_EQ(QApplication::focusWidget(), felder[1]);
        // Each press moves on.
        halte(Qt::Key_Down, 0, art);
        EXPECT_EQ(QApplication::focusWidget(), felder[2]);
    }
}

// Down on a button moves the focus to a choice of two (as Qt's arrows move it
// among buttons); held, it neither walks on into the choice nor changes it.
TEST_F(TastenzielTest, AnArrowHeldOnAButtonChangesNoChoice)
{
    for (const Wiederholung art : kArten) {
        SCOPED_TRACE(name(art));
        Fenster f;
        auto* knopf = f.neu(new QPushButton(QStringLiteral("Update der Daten")));
        auto* erstes = f.neu(new QRadioButton(QStringLiteral("7/1")));
        auto* zweites = f.neu(new QRadioButton(QStringLiteral("7/2")));
        erstes->setChecked(true);
        struct Weiter : QObject {
            QWidget* ziel = nullptr;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Down)
                    return false;
                ziel->setFocus();
                return true;
            }
        } weiter;
        weiter.ziel = erstes;
        knopf->installEventFilter(&weiter);
        f.zeigen(knopf);
        halte(Qt::Key_Down, 6, art);
        EXPECT_EQ(QApplication::focusWidget(), erstes);
        EXPECT_TRUE(erstes->isChecked());
        EXPECT_FALSE(zweites->isChecked());
        // Down pressed again in the choice changes it, as a press does.
        halte(Qt::Key_Down, 0, art);
        EXPECT_TRUE(zweites->isChecked());
    }
}

// Ctrl+Space held on a row of a list of many toggles it once; Space held
// selects once; Down held moves on inside the list.
TEST_F(TastenzielTest, AHeldKeyTogglesARowOnce)
{
    for (const Wiederholung art : kArten) {
        SCOPED_TRACE(name(art));
        Fenster f;
        // Without the search by typed text, which moves on with a Ctrl+Space.
        struct Liste : QListWidget {
            void keyboardSearch(const QString&) override {}
        };
        auto* liste = f.neu(new Liste);
        liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (int i = 0; i < 8; ++i)
            liste->addItem(QString::number(i));
        f.zeigen(liste);
        liste->setCurrentRow(0);
        halte(Qt::Key_Down, 2, art);
        EXPECT_EQ(liste->currentRow(), 3);
        for (const int wiederholt : {4, 5}) {
            const bool vorher = liste->item(3)->isSelected();
            halte(Qt::Key_Space, wiederholt, art, Qt::ControlModifier);
            EXPECT_NE(liste->item(3)->isSelected(), vorher) << wiederholt << " repeats";
        }
        EXPECT_EQ(liste->currentRow(), 3);
    }
}

// Keys that come in a burst with one stamp (a remote desktop) are no pair:
// the release of one key and the press of another.
TEST_F(TastenzielTest, AnotherKeyWithTheSameStampIsNoRepeat)
{
    Fenster f;
    auto* feld = f.neu(new QLineEdit);
    auto* ok = f.neu(new QPushButton(QStringLiteral("übernehmen")));
    int gedrueckt = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++gedrueckt; });
    QObject::connect(feld, &QLineEdit::returnPressed, ok, &QPushButton::click);
    f.zeigen(feld);
    sendeTaste(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, false, 5000);
    sendeTaste(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, false, 5100);
    sendeTaste(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, 5100);
    sendeTaste(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, false, 5100);
    sendeTaste(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, false, 5100);
    EXPECT_EQ(feld->text(), QStringLiteral("ab"));
    EXPECT_EQ(gedrueckt, 1);
}

// A command's key held down runs the command once, whether it closes its
// window or stays, and whatever Qt's own repeat setting of the action says.
TEST_F(TastenzielTest, AShortcutActsOncePerPress)
{
    for (const Wiederholung art : kArten)
        for (const bool schliesst : {true, false}) {
            SCOPED_TRACE(name(art));
            SCOPED_TRACE(schliesst ? "the command closes its window" : "the command keeps its window");
            Fenster unten;
            auto* untenFeld = unten.neu(new QLineEdit);
            unten.zeigen(untenFeld);
            Fenster oben;
            auto* feld = oben.neu(new QLineEdit);
            int gelaufen = 0;
            for (Fenster* f : {&unten, &oben}) {
                auto* schliessen = new QAction(&f->w);
                schliessen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
                QObject::connect(schliessen, &QAction::triggered, &f->w, [&, f] {
                    ++gelaufen;
                    if (schliesst)
                        f->w.close();
                });
                f->w.addAction(schliessen);
            }
            oben.zeigen(feld);
            drueckeNieder(Qt::Key_W, Qt::ControlModifier);
            ASSERT_EQ(gelaufen, 1);
            if (schliesst) {
                QApplication::setActiveWindow(&unten.w);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&unten.w));
                untenFeld->setFocus();
            }
            wiederhole(Qt::Key_W, 5, art, Qt::ControlModifier);
            lasseLos(Qt::Key_W, Qt::ControlModifier);
            EXPECT_EQ(gelaufen, 1);
            EXPECT_TRUE(unten.w.isVisible());
            EXPECT_TRUE(untenFeld->text().isEmpty());
            EXPECT_TRUE(feld->text().isEmpty());
            // The next press runs it again.
            halte(Qt::Key_W, 0, art, Qt::ControlModifier);
            EXPECT_EQ(gelaufen, 2);
        }
}

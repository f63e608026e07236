// A key held down in the program's windows acts once, where it was pressed:
// a command's key closes one window, Enter held on a question's answer types
// nothing into the text behind it, and a list picks its row once.
#include "ProgrammFixture.h"
#include "support/Tabgang.h"

#include "notes/SchAnmerkungen.h"
#include "remarks/BemerkungBausteine.h"
#include "remarks/Bemerkungen.h"
#include "shared/DateiverwaltungUa.h"
#include "shell/Startfenster.h"
#include "ui/WidgetDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {
const Wiederholung kArten[] = {Wiederholung::GleicheZeit, Wiederholung::Markiert};
const QString kFrage = QStringLiteral("Soll der Text gesichert werden?");

const char* name(Wiederholung art)
{
    return art == Wiederholung::Markiert ? "marked repeats" : "unmarked pairs";
}

void aktiv(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

class GehalteneTasteTest : public ProgrammTest {
protected:
    // The remarks window on the first pupil, a sentence typed into section 3.
    Bemerkungen* bemerkungenMitEingabe()
    {
        Bemerkungen* w = Bemerkungen::get();
        aktiv(w);
        w->SchuelerList()->setCurrentItem(w->SchuelerList()->topLevelItem(0));
        QCoreApplication::processEvents();
        aktiv(w);
        w->outputfield(2)->setFocus();
        tippe(QStringLiteral("Arbeitet mit."));
        EXPECT_TRUE(w->change());
        return w;
    }
};
} // namespace

// "Fenster schließen" held down closes the window in front, not the next one
// and the next until the program ends.
TEST_F(GehalteneTasteTest, CtrlWHeldClosesOneWindow)
{
    for (const Wiederholung art : kArten) {
        SCOPED_TRACE(name(art));
        aktiv(Startfenster::get());
        aktiv(SchAnmerkungen::get());
        aktiv(Bemerkungen::get());
        drueckeNieder(Qt::Key_W, Qt::ControlModifier);
        ASSERT_FALSE(Bemerkungen::get()->isVisible());
        // The window manager activates the next window while the key is down.
        aktiv(SchAnmerkungen::get());
        wiederhole(Qt::Key_W, 6, art, Qt::ControlModifier);
        lasseLos(Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(SchAnmerkungen::get()->isVisible());
        EXPECT_TRUE(Startfenster::get()->isVisible());
        EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        // The next press closes the next window.
        halte(Qt::Key_W, 0, art, Qt::ControlModifier);
        EXPECT_FALSE(SchAnmerkungen::get()->isVisible());
        // Closed windows too: the next ones get the menu bar of this run.
        delete Bemerkungen::existing();
        delete SchAnmerkungen::existing();
        schliesseAlleFenster();
    }
}

// Enter held on "Zurück" of the question about unsaved input: answered once,
// and the repeats that come when the remarks have the focus again add no
// empty lines to them.
TEST_F(GehalteneTasteTest, EnterHeldOnAQuestionsAnswerTypesNothingBehindIt)
{
    WidgetDialogs echt;
    for (const Wiederholung art : kArten) {
        SCOPED_TRACE(name(art));
        Bemerkungen* w = bemerkungenMitEingabe();
        const QString vorher = w->outputfield(2)->toPlainText();
        QString gefragt;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            gefragt = box->text();
            aktiv(box);
            QPushButton* zurueck = nullptr;
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("Zurück"))
                    zurueck = qobject_cast<QPushButton*>(b);
            ASSERT_TRUE(zurueck);
            zurueck->setFocus(Qt::TabFocusReason);
            drueckeNieder(Qt::Key_Return);
        });
        Dialogs::setService(&echt);
        w->close();
        Dialogs::setService(&dialogs);
        EXPECT_EQ(gefragt, kFrage);
        ASSERT_TRUE(w->isVisible());
        aktiv(w);
        ASSERT_EQ(QApplication::focusWidget(), w->outputfield(2));
        wiederhole(Qt::Key_Return, 8, art);
        lasseLos(Qt::Key_Return);
        EXPECT_EQ(w->outputfield(2)->toPlainText(), vorher);
        w->outputfield(2)->clear();
        delete w;
    }
}

// An arrow held in the pupil list with unsaved input: its first press asks,
// the question keeps its focus on "Zurück" through the repeats, and "Zurück"
// keeps the pupil and the input without asking again.
TEST_F(GehalteneTasteTest, AnArrowHeldInTheListAnswersNoQuestion)
{
    WidgetDialogs echt;
    for (const Wiederholung art : kArten) {
        SCOPED_TRACE(name(art));
        dialogs.log.clear();
        Bemerkungen* w = bemerkungenMitEingabe();
        const int erster = w->SchNumber();
        const QString vorher = w->outputfield(2)->toPlainText();
        QTreeWidget* liste = w->SchuelerList();
        liste->setFocus(Qt::TabFocusReason);
        QStringList gefragt;
        QString fokusVorher, fokusNachher;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            gefragt << box->text();
            aktiv(box);
            const auto fokus = [] {
                auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
                return b ? b->text() : QStringLiteral("<kein Knopf>");
            };
            fokusVorher = fokus();
            wiederhole(Qt::Key_Down, 8, art);
            fokusNachher = fokus();
            // A second question would be logged, not shown.
            Dialogs::setService(&dialogs);
            drueckeNieder(Qt::Key_Return);
        });
        Dialogs::setService(&echt);
        drueckeNieder(Qt::Key_Down);
        Dialogs::setService(&dialogs);
        lasseLos(Qt::Key_Return);
        aktiv(w);
        liste->setFocus(Qt::TabFocusReason);
        wiederhole(Qt::Key_Down, 2, art);
        lasseLos(Qt::Key_Down);
        EXPECT_EQ(gefragt, QStringList{kFrage});
        EXPECT_EQ(fokusVorher, QStringLiteral("Zurück"));
        EXPECT_EQ(fokusNachher, QStringLiteral("Zurück"));
        EXPECT_EQ(dialogs.texts().count(kFrage), 0);
        EXPECT_EQ(w->SchNumber(), erster);
        EXPECT_EQ(liste->selectedItems(), QList<QTreeWidgetItem*>{liste->topLevelItem(0)});
        EXPECT_EQ(w->outputfield(2)->toPlainText(), vorher);
        w->outputfield(2)->clear();
        delete w;
    }
}

// Space or Enter held on a pupil's row picks it once: the question about the
// unsaved input comes once, and "Zurück" keeps the pupil shown.
TEST_F(GehalteneTasteTest, AKeyHeldOnAListPicksOnce)
{
    for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return})
        for (const Wiederholung art : kArten) {
            SCOPED_TRACE(QKeySequence(k).toString().toStdString() + ", " + name(art));
            dialogs.log.clear();
            Bemerkungen* w = bemerkungenMitEingabe();
            const int erster = w->SchNumber();
            QTreeWidget* liste = w->SchuelerList();
            liste->setFocus(Qt::TabFocusReason);
            taste(Qt::Key_Down, Qt::ControlModifier);
            ASSERT_NE(liste->currentItem(), liste->topLevelItem(0));
            halte(k, 6, art);
            EXPECT_EQ(dialogs.texts().count(kFrage), 1);
            EXPECT_EQ(w->SchNumber(), erster);
            EXPECT_EQ(liste->selectedItems(), QList<QTreeWidgetItem*>{liste->topLevelItem(0)});
            w->outputfield(2)->clear();
            delete w;
        }
}

// Enter or Space held on a text block appends it once.
TEST_F(GehalteneTasteTest, AKeyHeldOnATextBlockAppendsItOnce)
{
    QFile f(DateiverwaltungUa::OrdnBausteine + QStringLiteral("/Verhalten/Verhalten.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("B1: Eins.\nB2: Zwei.\n") > 0);
    f.close();
    for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return})
        for (const Wiederholung art : kArten) {
            SCOPED_TRACE(QKeySequence(k).toString().toStdString() + ", " + name(art));
            BemerkungBausteine* w = BemerkungBausteine::get();
            aktiv(w);
            ASSERT_TRUE(tabBis(QStringLiteral("KurseList")));
            taste(Qt::Key_Down);
            halte(k, 6, art);
            EXPECT_EQ(w->Gesamttext()->toPlainText(), QStringLiteral("Zwei."));
            schliesseAlleFenster();
        }
}

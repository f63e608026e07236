// The question that takes one of two answers per case (the data update's
// "derselbe Schüler" or "zwei verschiedene Kinder"), by keys alone: neither
// answer is chosen beforehand, Enter on it takes none, the action waits for
// every case, and a long list scrolls inside the screen.
#include "support/Fixtures.h"

#include "controls/Bildschirm.h"
#include "ui/WidgetDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
Entscheidung frage(int faelle)
{
    Entscheidung e;
    e.message = QStringLiteral("Bitte entscheiden Sie für jedes Paar:");
    for (int i = 1; i <= faelle; ++i)
        e.faelle << QStringLiteral("„Brandt, Timo“ (hier Nr. %1) und „Brandt, Timo Leon“ (Nr. %1 der gewählten "
                                   "Datenbank)\nhier: Geburtsdatum unbekannt; in der gewählten Datenbank: geb. "
                                   "02.04.2013, Junge")
                        .arg(i);
    e.erste = QStringLiteral("derselbe Schüler");
    e.zweite = QStringLiteral("zwei verschiedene Kinder");
    e.explanation = QStringLiteral("Mit „Nichts übernehmen“ bleibt die Klassen-Datenbank, wie sie ist.");
    e.actionCaption = QStringLiteral("Weiter");
    e.cancelCaption = QStringLiteral("Nichts übernehmen");
    return e;
}

// Asks e and, once the dialog is up, runs tasten on it; a dialog that never
// comes fails, one left open is closed.
std::optional<QList<int>> fragen(const Entscheidung& e, const std::function<void(QDialog&)>& tasten)
{
    QTimer warten;
    int versuche = 0;
    QObject::connect(&warten, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) {
            if (++versuche > 500) {
                warten.stop();
                ADD_FAILURE() << "no dialog";
            }
            return;
        }
        warten.stop();
        QApplication::setActiveWindow(d);
        tasten(*d);
        if (d->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            d->reject();
        }
    });
    warten.start(10);
    WidgetDialogs w;
    return w.entscheiden(e);
}

// Both cases answered by keys alone: the first "derselbe Schüler" (Space),
// the second, reached by Tab, "zwei verschiedene Kinder" (Space, then the
// arrow): {0, 1}.
void beideBeantworten(QDialog& d)
{
    QTest::keyClick(d.focusWidget(), Qt::Key_Space);
    QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
    QTest::keyClick(d.focusWidget(), Qt::Key_Space);
    QTest::keyClick(d.focusWidget(), Qt::Key_Right);
}

QPushButton* knopf(QDialog& d, const QString& text)
{
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}
} // namespace

class EntscheidungTest : public KalvTest {};

TEST_F(EntscheidungTest, NeitherAnswerIsChosenAndEnterTakesNone)
{
    // At once: every case without an answer, the action waiting; Enter cancels.
    const auto sofort = fragen(frage(2), [](QDialog& d) {
        for (QRadioButton* r : d.findChildren<QRadioButton*>())
            EXPECT_FALSE(r->isChecked()) << r->text().toStdString();
        EXPECT_FALSE(knopf(d, QStringLiteral("Weiter"))->isEnabled());
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(sofort, std::nullopt);

    // Every case answered by keys, Enter on an answer still takes none.
    const auto beantwortet = fragen(frage(2), [](QDialog& d) {
        beideBeantworten(d);
        EXPECT_TRUE(knopf(d, QStringLiteral("Weiter"))->isEnabled());
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(beantwortet, std::nullopt);

    // The answers reach the action button after the cases, by Tab.
    const auto weiter = fragen(frage(2), [](QDialog& d) {
        beideBeantworten(d);
        QPushButton* w = knopf(d, QStringLiteral("Weiter"));
        for (int i = 0; i < 6 && d.focusWidget() != w; ++i)
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(d.focusWidget(), w);
        QTest::keyClick(w, Qt::Key_Space);
    });
    EXPECT_EQ(weiter, (QList<int>{0, 1}));
}

// Forty pairs on a laptop's screen: the dialog stays inside it with its
// buttons, and the list scrolls.
TEST_F(EntscheidungTest, ALongListScrollsInsideTheScreen)
{
    Bildschirm::setVerfuegbar(QRect(0, 0, 1366, 738));
    const auto antwort = fragen(frage(40), [](QDialog& d) {
        const QRect bereich = Bildschirm::verfuegbar();
        EXPECT_TRUE(bereich.contains(d.frameGeometry())) << d.frameGeometry().height();
        auto* rolle = d.findChild<QScrollArea*>(QStringLiteral("Entscheidungsrolle"));
        ASSERT_NE(rolle, nullptr);
        EXPECT_LT(rolle->height(), rolle->widget()->height());
        QPushButton* nein = knopf(d, QStringLiteral("Nichts übernehmen"));
        EXPECT_TRUE(nein->isVisible());
        EXPECT_TRUE(d.rect().contains(nein->mapTo(&d, nein->rect().bottomRight())));
        QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
    });
    Bildschirm::setVerfuegbar({});
    EXPECT_EQ(antwort, std::nullopt);
}

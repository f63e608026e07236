#include "support/Zerstoerend.h"

#include "support/Tabgang.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
void pruefe(const ZerstoerendesElement& e, ScriptedDialogs& d)
{
    QWidget* w = e.oeffne();
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(tabBis(e.davor)) << "Tab does not reach " << e.davor.toStdString();
    const QString vorher = e.stand();
    d.log.clear();
    d.answers.clear();
    const bool fragt = e.feld.isEmpty();
    if (fragt)
        d.enter();
    else
        d.answers = e.antworten;
    taste(Qt::Key_Tab);
    ASSERT_EQ(bedienelement(QApplication::focusWidget()), e.element) << "one Tab after " << e.davor.toStdString();
    taste(Qt::Key_Space);
    if (fragt) {
        ASSERT_FALSE(d.log.isEmpty()) << "nothing asked";
        const AskedDialog& frage = d.log.first();
        EXPECT_EQ(frage.kind, QStringLiteral("question")) << frage.text.toStdString();
        EXPECT_EQ(frage.defaultButton, frage.escButton) << frage.text.toStdString();
    } else {
        // The control did its work: else the check below would prove nothing.
        ASSERT_NE(e.stand(), vorher) << "Space did nothing";
        ASSERT_TRUE(d.answers.isEmpty()) << "not asked: " << d.answers.join(' ').toStdString();
        if (e.zwischendurch)
            e.zwischendurch();
        ASSERT_TRUE(tabBis(e.feld)) << "Tab does not reach " << e.feld.toStdString();
        taste(Qt::Key_Z, Qt::ControlModifier);
        // Let go, as the teacher's hand does: QTest leaves Ctrl counted as held,
        // and the next choice in a list would add to the selection.
        taste(Qt::Key_Control);
    }
    EXPECT_EQ(e.stand().toStdString(), vorher.toStdString());
}
} // namespace

void zerstoertNichts(const ZerstoerendesElement& e, ScriptedDialogs& dialogs)
{
    SCOPED_TRACE(e.fall);
    pruefe(e, dialogs);
}

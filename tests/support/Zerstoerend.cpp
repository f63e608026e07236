#include "support/Zerstoerend.h"

#include "support/Tabgang.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
const AskedDialog* ersteFrage(const ScriptedDialogs& d)
{
    for (const AskedDialog& a : d.log)
        if (a.kind == QLatin1String("question"))
            return &a;
    return nullptr;
}

// Tab from the stop before the control onto it, Space on it.
bool druecke(const ZerstoerendesElement& e)
{
    if (!tabBis(e.davor))
        return false;
    taste(Qt::Key_Tab);
    if (bedienelement(QApplication::focusWidget()) != e.element)
        return false;
    taste(Qt::Key_Space);
    return true;
}

// The pupils a question names: its lines "<pupil>: ..." before the hint.
QStringList genannt(const AskedDialog& frage)
{
    QStringList r;
    for (const QString& zeile : frage.explanation.section(QStringLiteral("\n\n"), 0, 0).split(QLatin1Char('\n')))
        r << zeile.section(QStringLiteral(": "), 0, 0);
    return r;
}

void pruefe(const ZerstoerendesElement& e, ScriptedDialogs& d)
{
    QWidget* w = e.oeffne();
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(tabBis(e.davor)) << "Tab does not reach " << e.davor.toStdString();
    const QString vorher = e.stand();
    d.log.clear();
    d.answers = e.antworten;
    const bool fragt = e.feld.isEmpty();
    if (fragt)
        d.enter();
    taste(Qt::Key_Tab);
    ASSERT_EQ(bedienelement(QApplication::focusWidget()), e.element) << "one Tab after " << e.davor.toStdString();
    taste(Qt::Key_Space);
    if (fragt) {
        const AskedDialog* frage = ersteFrage(d);
        ASSERT_TRUE(frage) << "nothing asked: " << d.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(frage->defaultButton, frage->escButton) << frage->text.toStdString();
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

void ersetztNurGenannte(const ErsetzendesElement& e, ScriptedDialogs& d)
{
    SCOPED_TRACE(e.element.fall);
    pruefe(e.element, d);
    if (::testing::Test::HasFatalFailure())
        return;
    const AskedDialog* frage = ersteFrage(d);
    ASSERT_TRUE(frage);
    for (const QString& text : e.imText)
        EXPECT_TRUE(frage->text.contains(text) || frage->explanation.contains(text))
            << text.toStdString() << " not in: " << frage->text.toStdString() << "\n"
            << frage->explanation.toStdString();
    const QStringList namen = genannt(*frage);

    // The replacing answer: exactly the pupils named had values that changed.
    const QMap<QString, QString> vorher = e.werte();
    for (const QString& n : namen)
        EXPECT_TRUE(vorher.contains(n)) << "named, but no pupil of the list: " << n.toStdString();
    d.log.clear();
    d.answers = e.element.antworten;
    d.answer(QStringLiteral("Ersetzen"));
    ASSERT_TRUE(druecke(e.element));
    ASSERT_TRUE(ersteFrage(d)) << "the question comes again";
    const QMap<QString, QString> nachher = e.werte();
    QStringList geaendert;
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it)
        if (!it.value().isEmpty() && nachher.value(it.key()) != it.value())
            geaendert << it.key();
    QStringList erwartet = namen;
    erwartet.sort();
    geaendert.sort();
    EXPECT_EQ(geaendert.join(QStringLiteral(", ")).toStdString(), erwartet.join(QStringLiteral(", ")).toStdString());
    EXPECT_FALSE(geaendert.isEmpty()) << "the case replaces nothing";

    // Once more over what it wrote: nothing to replace, nothing asked.
    d.log.clear();
    d.answers = e.element.antworten;
    ASSERT_TRUE(druecke(e.element));
    EXPECT_FALSE(ersteFrage(d)) << ersteFrage(d)->text.toStdString() << "\n"
                                << ersteFrage(d)->explanation.toStdString();
    EXPECT_EQ(e.werte(), nachher);
}

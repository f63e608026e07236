/*
 * Works a QTreeWidget by key presses and compares focus, current row and selection after them with
 * what is expected. Both functions clear the dialog log, send their keys through taste() and then
 * look at the list and at the log. The two helpers put keys and focus into words for failure
 * messages.
 */
#include "support/Listentasten.h"

#include "support/Tabgang.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QKeySequence>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
std::string tastenName(Qt::Key k)
{
    return QKeySequence(k).toString().toStdString();
}

// Where the focus went instead, with its window.
std::string fokusName()
{
    const QWidget* f = QApplication::focusWidget();
    return f ? (f->objectName() + QStringLiteral(" in ") + f->window()->windowTitle()).toStdString() : "nowhere";
}
} // namespace

void listeNurMitTasten(QTreeWidget* l, ScriptedDialogs& d, const std::function<QString()>& geladen)
{
    // Needs at least four rows, so that End and the Up after it land beyond row 1: with four rows,
    // on 3 and 2.
    const int letzte = l->topLevelItemCount() - 1;
    ASSERT_GE(letzte, 3);
    d.log.clear();
    // Each step starts where the one before it ended, so their order matters. With five rows the
    // path is 0, 1, 2, 1, 4, 3, 0, 1.
    const struct {
        Qt::Key taste;
        int zeile;
    } schritte[] = {{Qt::Key_Space, 0},    {Qt::Key_Down, 1},        {Qt::Key_Down, 2}, {Qt::Key_Up, 1},
                    {Qt::Key_End, letzte}, {Qt::Key_Up, letzte - 1}, {Qt::Key_Home, 0}, {Qt::Key_Down, 1}};
    for (const auto& s : schritte) {
        SCOPED_TRACE(tastenName(s.taste) + " to row " + std::to_string(s.zeile));
        taste(s.taste);
        // Asserted, not just expected: once the focus is elsewhere, the remaining keys would no
        // longer test the list.
        ASSERT_EQ(QApplication::focusWidget(), l) << fokusName();
        EXPECT_EQ(l->currentIndex().row(), s.zeile);
        EXPECT_EQ(l->selectedItems(), QList<QTreeWidgetItem*>{l->topLevelItem(s.zeile)});
        EXPECT_EQ(geladen(), l->topLevelItem(s.zeile)->text(0));
    }
    EXPECT_TRUE(d.log.isEmpty()) << d.texts().join(QLatin1Char('|')).toStdString();
}

void zurueckNachEinerFrage(QTreeWidget* l, int zeile, ScriptedDialogs& d, const QString& frage,
                           const std::function<void()>& bleibt)
{
    ASSERT_EQ(QApplication::focusWidget(), l);
    // zeile needs a row above and one below it: from row 0, Up and Home lead nowhere, yet each key
    // has to bring the question.
    for (const Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_End, Qt::Key_Home}) {
        SCOPED_TRACE(tastenName(k));
        // Cleared for each key, so that the comparison below sees this key's question alone and
        // fails on none or two.
        d.log.clear();
        d.answer(QStringLiteral("Zurück"));
        taste(k);
        EXPECT_EQ(d.texts(), QStringList{frage});
        EXPECT_EQ(l->currentIndex().row(), zeile);
        EXPECT_EQ(l->selectedItems(), QList<QTreeWidgetItem*>{l->topLevelItem(zeile)});
        bleibt();
    }
}

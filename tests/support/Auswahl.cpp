/*
 * Makes a choice in a list or popup through the widget's own setters, so its change signals fire,
 * and fails the running test when the entry is missing.
 */
#include "support/Auswahl.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTreeWidget>

namespace Auswahl {
void waehle(QTreeWidget* l, int nummer)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(0).toInt() == nummer) {
            l->setCurrentItem(l->topLevelItem(i), 0, QItemSelectionModel::ClearAndSelect);
            return;
        }
    ADD_FAILURE() << "no row for " << nummer;
}

void waehle(QComboBox* c, const QString& text)
{
    const int i = c->findText(text);
    // Returns on failure, so index -1 never clears the popup's choice.
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
}
} // namespace Auswahl

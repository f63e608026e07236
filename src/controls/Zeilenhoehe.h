#pragma once
#include <QFont>
#include <QStyledItemDelegate>

class QTableView;
class QTreeView;

// Row heights of the lists from the font: many fonts draw the dots of "Ä",
// "Ö" and "Ü" above their ascent, and a row only as high as the font lets the
// style clip them ("Özdemir" reads "Ozdemir").

// The height of a row in font f: the style centres the font's height in the
// row, so the row gets twice the ink of "ÄÖÜ" that rises above the ascent, the
// descent below the base line and a pixel of air above and below.
int zeilenHoehe(const QFont& f);

// Keeps the rows of a list at zeilenHoehe of its font, now and whenever its
// font changes; rows a window made higher stay so. Calling it again does no harm.
void zeilenNachSchrift(QTableView* list);
void zeilenNachSchrift(QTreeView* list);

// The delegate behind zeilenNachSchrift for tree lists: its size hint is at
// least zeilenHoehe of the item's font.
class SchriftZeilenDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

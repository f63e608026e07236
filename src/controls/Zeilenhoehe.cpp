#include "controls/Zeilenhoehe.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

int zeilenHoehe(const QFont& f)
{
    const QFontMetrics fm(f);
    // One pixel more for the smoothing around the dots.
    const int tinte = -fm.tightBoundingRect(QStringLiteral("ÄÖÜ")).top() + 1;
    const int ueberstand = std::max(0, tinte - fm.ascent());
    return fm.height() + 2 * ueberstand + 2;
}

namespace {
void tabelleAnpassen(QTableView* list)
{
    QHeaderView* h = list->verticalHeader();
    const int hoehe = zeilenHoehe(list->font());
    h->setMinimumSectionSize(std::min(h->minimumSectionSize(), hoehe));
    h->setDefaultSectionSize(hoehe);
}

// Follows the list's font changes. A child of the list: it compares the
// watched object without touching a list that may be half destroyed.
class SchriftWaechter : public QObject {
public:
    SchriftWaechter(QAbstractItemView* list, void (*anpassen)(QAbstractItemView*)) : QObject(list), m_anpassen(anpassen)
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FontChange && o == parent())
            m_anpassen(static_cast<QAbstractItemView*>(o));
        return false;
    }

private:
    void (*m_anpassen)(QAbstractItemView*);
};
} // namespace

QSize SchriftZeilenDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    s.setHeight(std::max(s.height(), zeilenHoehe(opt.font)));
    return s;
}

namespace {
// True the first time for a list: the following of its font is set up once.
bool erstesMal(QAbstractItemView* list)
{
    if (list->property("kalvZeilenNachSchrift").toBool())
        return false;
    list->setProperty("kalvZeilenNachSchrift", true);
    return true;
}
} // namespace

void zeilenNachSchrift(QTableView* list)
{
    tabelleAnpassen(list);
    if (!erstesMal(list))
        return;
    new SchriftWaechter(list, [](QAbstractItemView* v) { tabelleAnpassen(static_cast<QTableView*>(v)); });
}

void zeilenNachSchrift(QTreeView* list)
{
    if (!erstesMal(list))
        return;
    list->setItemDelegate(new SchriftZeilenDelegate(list));
    // The view keeps row heights it measured; a new font measures anew.
    new SchriftWaechter(list, [](QAbstractItemView* v) { v->doItemsLayout(); });
}

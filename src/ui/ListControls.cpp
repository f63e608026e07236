#include "ui/ListControls.h"

#include "controls/Zeilenhoehe.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"
#include "shared/GridFiles.h"
#include "shared/Lesefehler.h"
#include "shared/PupilLists.h"
#include "shared/globalsModule.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {
// Remembers at the press whether the row under the mouse is the list's only
// selected one; the click on it (at the release) is then a choice again.
class ErneuteWahl : public QObject {
public:
    ErneuteWahl(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> nochmal)
        : QObject(list), m_list(list), m_nochmal(std::move(nochmal))
    {
        list->viewport()->installEventFilter(this);
        connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
            const bool nochmal = it && m_zeile >= 0 && m_list->indexOfTopLevelItem(it) == m_zeile && alleinGewaehlt(it);
            m_zeile = -1;
            if (nochmal)
                m_nochmal(it);
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(e);
            QTreeWidgetItem* it = m_list->itemAt(m->position().toPoint());
            const bool klick = m->button() == Qt::LeftButton && m->modifiers() == Qt::NoModifier;
            m_zeile = klick && it && alleinGewaehlt(it) ? m_list->indexOfTopLevelItem(it) : -1;
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool alleinGewaehlt(QTreeWidgetItem* it) const
    {
        const auto gewaehlt = m_list->selectedItems();
        return gewaehlt.size() == 1 && gewaehlt.first() == it;
    }

    QTreeWidget* m_list;
    std::function<void(QTreeWidgetItem*)> m_nochmal;
    int m_zeile = -1; // the row pressed while it was the only one selected
};
} // namespace

namespace MenueListboxPopup {
void beiErneuterWahl(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> nochmal)
{
    new ErneuteWahl(list, std::move(nochmal));
}

QString buchstabe(int zeile, int spalte)
{
    return QString(QChar(char16_t((zeile == 0 ? u'A' : u'N') + spalte)));
}

void fuelleAlphabet(QTableWidget* strip)
{
    strip->clearContents();
    strip->setRowCount(2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 13; ++c) {
            auto* it = new QTableWidgetItem(buchstabe(r, c));
            it->setTextAlignment(Qt::AlignCenter);
            strip->setItem(r, c, it);
        }
}

QTreeWidget* schuelerListe(QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("SchuelerList"));
    list->setColumnCount(3);
    list->setHeaderLabels({QString(), QStringLiteral("Name"), QStringLiteral("Vorname")});
    list->setColumnHidden(0, true);
    list->setColumnWidth(1, 90);
    list->header()->setSectionResizeMode(QHeaderView::Fixed);
    list->header()->setStretchLastSection(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setSortingEnabled(false);
    list->setTextElideMode(Qt::ElideRight);
    zeilenNachSchrift(list);
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, [list] { namensSpalteEinpassen(list); });
    return list;
}

void namensSpalteEinpassen(QTreeWidget* list)
{
    constexpr int kMindestens = 90;
    // A found surname is drawn bold (LocateSchueler): it is measured so.
    QFont fett = list->font();
    fett.setBold(true);
    const QFontMetrics fm(fett);
    const int rand = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 2;
    int name = fm.horizontalAdvance(list->headerItem()->text(1)) + rand;
    int vorname = fm.horizontalAdvance(list->headerItem()->text(2)) + rand;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = list->topLevelItem(i);
        name = std::max(name, fm.horizontalAdvance(it->text(1)) + rand);
        vorname = std::max(vorname, QFontMetrics(it->font(2)).horizontalAdvance(it->text(2)) + rand);
    }
    // The scroll bar counts as shown: a class fills more rows than the list has.
    const int platz =
        list->width() - 2 * list->frameWidth() - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // The surname takes what it needs while the first names keep theirs; when
    // both cannot, the surname still gets three fifths of the list.
    list->setColumnWidth(1, std::max(kMindestens, std::min(name, std::max(platz - vorname, platz * 3 / 5))));
}

void ListFuellSch(QTreeWidget* list, int& count)
{
    count = 0;
    // Every pupil list shows "Özdemir" with its dots, in any font the window gives it.
    zeilenNachSchrift(list);
    auto rs = globalsModule::SekIDB.query(
        QStringLiteral("SELECT rowid, SchNummer, Name, Vorname FROM Schueler WHERE Jahrgang = ? ORDER BY Name"),
        {globalsModule::Jhrg});
    list->clear();
    if (!rs) {
        // An empty list would look like a class without pupils.
        Lesefehler::melden(QStringLiteral("Die Schülerliste"), Lesefehler::ausDatenbank(globalsModule::SekIDB));
        return;
    }
    QStringList keys;
    QList<int> numbers;
    SortiereSchueler1(*rs, keys, numbers);
    if (list->columnCount() < 3)
        list->setColumnCount(3);
    for (const SchuelerZeile& z : schuelerZeilen(numbers)) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, QString::number(z.nummer));
        item->setText(1, z.name);
        item->setText(2, z.vorname);
        ++count;
    }
}

void LocateSchueler(QTreeWidget* list, const QString& zeichen)
{
    QTreeWidgetItem* erster = nullptr;
    int ersterIndex = -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const bool treffer = !zeichen.isEmpty() && item->text(1).startsWith(zeichen.left(1), Qt::CaseInsensitive);
        QFont f = item->font(1);
        f.setBold(treffer);
        item->setFont(1, f);
        if (treffer && !erster) {
            erster = item;
            ersterIndex = i;
        }
    }
    if (!erster)
        return;
    // The first match becomes the third visible row where possible.
    QTreeWidgetItem* oben = list->topLevelItem(std::max(0, ersterIndex - 2));
    list->scrollToItem(oben, QAbstractItemView::PositionAtTop);
}
void Kompetenzraster(QComboBox* popup)
{
    popup->clear();
    const QString& ordner = DateiverwaltungUa::OrdnKompetenzen;
    // A folder the system cannot look at is no missing one: the teacher is
    // not sent to copy one over it.
    const Ergebnis da = ordner.isEmpty() ? Ergebnis(Ergebnis::NichtsGefunden) : DateiverwaltungUa::vorhanden(ordner);
    if (da.fehlgeschlagen()) {
        Dialogs::message(QStringLiteral("Der Ordner 'Kompetenzraster' kann nicht gelesen werden."), da.grund());
        return;
    }
    if (da.nichtsGefunden()) {
        Dialogs::message(
            QStringLiteral("Der Ordner 'Kompetenzraster' fehlt. Bitte diesen Ordner in den Programmordner kopieren."));
        return;
    }
    HoleFiles();
    popup->addItems(DateiverwaltungUa::KompFiles);
    if (popup->count() > 0)
        popup->setCurrentIndex(0);
}
} // namespace MenueListboxPopup

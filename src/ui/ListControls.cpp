#include "ui/ListControls.h"

#include "controls/Tastknopf.h"
#include "controls/Zeilenhoehe.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"
#include "shared/GermanSort.h"
#include "shared/GridFiles.h"
#include "shared/Lesefehler.h"
#include "shared/PupilLists.h"
#include "shared/globalsModule.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {
// Where a pupil list's row keeps the key it is sorted by (surname column).
constexpr int kSortierSchluessel = Qt::UserRole + 1;

// Remembers at the press whether the row under the mouse is the list's only
// selected one; the click on it (at the release) is then a choice again.
// Space and Enter pick the row with the focus ring as a click does.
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
        Tastknopf::zellenTaster(list, [this](const QModelIndex&) { perTaste(); });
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
    // The row alone selected, as a click without Ctrl or Shift leaves it; on
    // the one selected row a choice again.
    void perTaste()
    {
        QTreeWidgetItem* it = m_list->currentItem();
        if (!it)
            return;
        if (alleinGewaehlt(it))
            m_nochmal(it);
        else
            m_list->setCurrentItem(it, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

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

namespace {
// Current and only chosen row, no signal.
void zeigeZeile(QTreeWidget* list, QTreeWidgetItem* zeile)
{
    const QSignalBlocker still(list);
    list->clearSelection();
    if (zeile)
        list->setCurrentItem(zeile, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Runs a key of the list itself, as the last of its filters, so that it knows
// when the view's handling of the key is over: Qt's view changes the
// selection of a move more than once, and a question answered "Zurück" at the
// first change would otherwise be asked again at the next.
class Rueckfrage : public QObject {
public:
    explicit Rueckfrage(QTreeWidget* list) : QObject(list), m_list(list) { list->installEventFilter(this); }

    void zurueck(QTreeWidgetItem* zeile)
    {
        zeigeZeile(m_list, zeile);
        if (m_tiefe == 0 || m_halten)
            return;
        m_halten = true;
        m_zeile = zeile ? m_list->indexOfTopLevelItem(zeile) : -1;
        m_warStill = m_list->blockSignals(true);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_list || e->type() != QEvent::KeyPress)
            return false;
        const QPointer<Rueckfrage> selbst(this);
        ++m_tiefe;
        static_cast<QObject*>(m_list)->event(e);
        if (!selbst)
            return true; // the key closed the window with its list
        --m_tiefe;
        if (m_tiefe == 0 && m_halten) {
            m_halten = false;
            zeigeZeile(m_list, m_list->topLevelItem(m_zeile));
            m_list->blockSignals(m_warStill);
        }
        // Handled here; a key the list ignored still goes up to its parent.
        return true;
    }

private:
    QTreeWidget* m_list;
    int m_tiefe = 0;       // keys of the list being handled
    bool m_halten = false; // "Zurück" came during them
    bool m_warStill = false;
    int m_zeile = -1; // the row "Zurück" went back to
};
} // namespace

namespace MenueListboxPopup {
namespace {
Rueckfrage* rueckfrageVon(QTreeWidget* list)
{
    for (QObject* o : list->children())
        if (auto* r = dynamic_cast<Rueckfrage*>(o))
            return r;
    return nullptr;
}
} // namespace

void rueckfragend(QTreeWidget* list)
{
    if (!rueckfrageVon(list))
        new Rueckfrage(list);
}

void zurueckAuf(QTreeWidget* list, QTreeWidgetItem* zeile)
{
    if (Rueckfrage* r = rueckfrageVon(list))
        r->zurueck(zeile);
    else
        zeigeZeile(list, zeile);
}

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

namespace {
// What the surname and first-name columns of a pupil list need.
struct Breiten {
    int name = 0;
    int vorname = 0;
};

int textRand(const QTreeWidget* list)
{
    return 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 2;
}

QFont fett(const QTreeWidget* list)
{
    QFont f = list->font();
    f.setBold(true);
    return f;
}

// The headers' needs.
Breiten kopfBreiten(const QTreeWidget* list)
{
    const QFontMetrics fm(fett(list));
    const int rand = textRand(list);
    return {fm.horizontalAdvance(list->headerItem()->text(1)) + rand,
            fm.horizontalAdvance(list->headerItem()->text(2)) + rand};
}

// b widened to what the top-level rows von..bis need.
void zeilenMessen(const QTreeWidget* list, int von, int bis, Breiten& b)
{
    // A found surname is drawn bold (LocateSchueler): it is measured so.
    const QFontMetrics fm(fett(list));
    const int rand = textRand(list);
    for (int i = std::max(0, von); i <= bis && i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = list->topLevelItem(i);
        b.name = std::max(b.name, fm.horizontalAdvance(it->text(1)) + rand);
        b.vorname = std::max(b.vorname, QFontMetrics(it->font(2)).horizontalAdvance(it->text(2)) + rand);
    }
}

void spalteSetzen(QTreeWidget* list, const Breiten& b)
{
    constexpr int kMindestens = 90;
    // The scroll bar counts as shown: a class fills more rows than the list has.
    const int platz =
        list->width() - 2 * list->frameWidth() - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // The surname takes what it needs while the first names keep theirs; when
    // both cannot, the surname still gets three fifths of the list.
    list->setColumnWidth(1, std::max(kMindestens, std::min(b.name, std::max(platz - b.vorname, platz * 3 / 5))));
}

// Keeps the surname column fitted while rows come in or change: only those
// rows are measured, so that a year group of thousands is filled in time
// growing with its size. Rows coming into an empty list (a refill) start the
// measure afresh.
class NamensBreite : public QObject {
public:
    explicit NamensBreite(QTreeWidget* list) : QObject(list), m_list(list)
    {
        QAbstractItemModel* m = list->model();
        connect(m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& eltern, int von, int bis) {
            if (eltern.isValid())
                return;
            if (bis - von + 1 == m_list->topLevelItemCount())
                m_breiten = kopfBreiten(m_list);
            messen(von, bis);
        });
        connect(m, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& von, const QModelIndex& bis, const QList<int>& rollen) {
                    // A colour or a check mark changes no width.
                    if (!von.parent().isValid() &&
                        (rollen.isEmpty() || rollen.contains(Qt::DisplayRole) || rollen.contains(Qt::FontRole)))
                        messen(von.row(), bis.row());
                });
    }

    void alleMessen()
    {
        m_breiten = kopfBreiten(m_list);
        messen(0, m_list->topLevelItemCount() - 1);
    }

private:
    void messen(int von, int bis)
    {
        zeilenMessen(m_list, von, bis, m_breiten);
        spalteSetzen(m_list, m_breiten);
    }

    QTreeWidget* m_list;
    Breiten m_breiten;
};
} // namespace

QTreeWidget* schuelerListe(QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    rueckfragend(list); // the first filter: it runs the list's keys itself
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
    new NamensBreite(list);
    // The current cell stays in a shown column: an arrow, Home or End chooses
    // the row by the current cell's place on screen, and a cell of the hidden
    // number column has none (the topmost row shown would be chosen).
    QObject::connect(
        list->selectionModel(), &QItemSelectionModel::currentChanged, list, [list](const QModelIndex& jetzt) {
            if (jetzt.isValid() && list->isColumnHidden(jetzt.column()))
                list->selectionModel()->setCurrentIndex(jetzt.siblingAtColumn(1), QItemSelectionModel::NoUpdate);
        });
    return list;
}

void namensSpalteEinpassen(QTreeWidget* list)
{
    for (QObject* o : list->children())
        if (auto* b = dynamic_cast<NamensBreite*>(o)) {
            b->alleMessen();
            return;
        }
    Breiten b = kopfBreiten(list);
    zeilenMessen(list, 0, list->topLevelItemCount() - 1, b);
    spalteSetzen(list, b);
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
    // The rows come in at once: the list lays itself out and is measured once.
    QList<QTreeWidgetItem*> zeilen;
    for (const SchuelerZeile& z : schuelerZeilen(numbers)) {
        auto* item = new QTreeWidgetItem(QStringList{QString::number(z.nummer), z.name, z.vorname});
        // The letter search finds a row by the key it is sorted by.
        item->setData(1, kSortierSchluessel, keys.value(zeilen.size()));
        zeilen << item;
    }
    list->addTopLevelItems(zeilen);
    count = int(zeilen.size());
}

bool LocateSchueler(QTreeWidget* list, const QString& zeichen)
{
    if (zeichen.isEmpty() || !zeichen.at(0).isPrint() || zeichen.at(0).isSpace())
        return false;
    QTreeWidgetItem* erster = nullptr;
    int ersterIndex = -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const QVariant schluessel = item->data(1, kSortierSchluessel);
        const bool treffer = GermanSort::beginntMit(
            schluessel.isValid() ? schluessel.toString() : GermanSort::vergleichsform(item->text(1)), zeichen);
        QFont f = item->font(1);
        f.setBold(treffer);
        item->setFont(1, f);
        if (treffer && !erster) {
            erster = item;
            ersterIndex = i;
        }
    }
    if (!erster)
        return true;
    // The first match becomes the third visible row where possible.
    QTreeWidgetItem* oben = list->topLevelItem(std::max(0, ersterIndex - 2));
    list->scrollToItem(oben, QAbstractItemView::PositionAtTop);
    return true;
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
    if (const Ergebnis gelistet = HoleFiles(); gelistet.fehlgeschlagen()) {
        Dialogs::message(QStringLiteral("Der Ordner 'Kompetenzraster' kann nicht gelesen werden."), gelistet.grund());
        return;
    }
    popup->addItems(DateiverwaltungUa::KompFiles);
    if (popup->count() > 0)
        popup->setCurrentIndex(0);
}
} // namespace MenueListboxPopup

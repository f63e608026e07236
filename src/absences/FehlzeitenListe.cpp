#include "absences/FehlzeitenListe.h"

#include "controls/ListHover.h"
#include "controls/Tastknopf.h"
#include "ui/Factories.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {
// The list paints each cell's background itself and shows no selection
// highlight: text is black on every row.
class Delegate : public CellBackgroundDelegate {
public:
    using Neu = std::function<void(QWidget*, const QModelIndex&)>;
    Delegate(Painter painter, Neu neu, QObject* parent) : CellBackgroundDelegate(painter, parent), m_neu(neu) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        e->setAlignment(Qt::AlignCenter);
        e->setFont(option.font);
        m_neu(e, index);
        return e;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override
    {
        CellBackgroundDelegate::initStyleOption(o, index);
        o->state &= ~QStyle::State_Selected;
        o->palette.setColor(QPalette::Text, Qt::black);
    }

private:
    Neu m_neu;
};

FehlzeitenTasten::Taste tasteVon(const QKeyEvent* k)
{
    using FehlzeitenTasten::Taste;
    switch (k->key()) {
    case Qt::Key_Down:
        return Taste::Runter;
    case Qt::Key_Up:
        return Taste::Hoch;
    case Qt::Key_Left:
        return Taste::Links;
    case Qt::Key_Right:
        return Taste::Rechts;
    case Qt::Key_Tab:
        return k->modifiers() & Qt::ShiftModifier ? Taste::Zurueck : Taste::Tab;
    case Qt::Key_Backtab:
        return Taste::Zurueck;
    default:
        return Taste::Andere;
    }
}
} // namespace

FehlzeitenListe::FehlzeitenListe(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(7);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(26);
    // Column widths "0,190,8,": the value columns share what remains.
    QHeaderView* h = horizontalHeader();
    h->setMinimumSectionSize(0);
    h->setSectionResizeMode(QHeaderView::Fixed);
    setColumnWidth(0, 0);
    setColumnWidth(1, 190);
    setColumnWidth(2, 8);
    for (int c = 3; c <= 6; ++c)
        h->setSectionResizeMode(c, QHeaderView::Stretch);
    setGridStyle(Qt::DotLine);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // The arrows pass over the hidden number and the spacer.
    ui::ohneTastenhalt(this, {0, 2});
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(false);
    setItemDelegate(new Delegate(
        [this](QPainter* p, const QRect& r, int row, int column, bool) { paintBackground(p, r, row, column); },
        [this](QWidget* e, const QModelIndex& i) { neuerEditor(e, i); }, this));
}

QColor FehlzeitenListe::zeilenFarbe(int row)
{
    return row % 2 == 0 ? QColor(0xE5, 0xFC, 0xFF) : QColor(0xFF, 0xFF, 0xFF);
}

QColor FehlzeitenListe::spaltenFarbe(int column)
{
    switch (column) {
    case 2:
        return QColor(0xE8, 0xEA, 0xEC);
    case 3:
        return QColor(0xFF, 0xFF, 0xDC);
    case 4:
        return QColor(0xFF, 0xFA, 0xEA);
    case 5:
        return QColor(0xFF, 0xE5, 0xE2);
    case 6:
        return QColor(0xFF, 0xF1, 0xEF);
    default:
        return {};
    }
}

void FehlzeitenListe::paintBackground(QPainter* p, const QRect& r, int row, int column)
{
    const bool gewaehlt = selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
    const QColor spalte = spaltenFarbe(column);
    if (spalte.isValid()) {
        p->fillRect(r, spalte);
        return;
    }
    if (!gewaehlt) {
        p->fillRect(r.adjusted(1, 1, -1, -1), zeilenFarbe(row));
        return;
    }
    // The chosen row's name cell: no row colour, a frame instead.
    p->fillRect(r, Qt::white);
    p->setPen(palette().color(QPalette::Highlight));
    p->drawRect(r.adjusted(1, 1, -2, -2));
}

void FehlzeitenListe::neuerEditor(QWidget* editor, const QModelIndex& index)
{
    m_editor = editor;
    m_offen = index;
    m_vorher = index.data().toString();
}

QLineEdit* FehlzeitenListe::editor() const
{
    return qobject_cast<QLineEdit*>(m_editor.data());
}

void FehlzeitenListe::oeffne(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < FehlzeitenTasten::kErsteSpalte ||
        column > FehlzeitenTasten::kLetzteSpalte)
        return;
    if (!item(row, column))
        setItem(row, column, new QTableWidgetItem);
    const QModelIndex i = model()->index(row, column);
    setCurrentIndex(i);
    edit(i);
    if (QLineEdit* e = editor()) {
        // After the delegate's filter, so that the moves come before its own
        // handling of Tab.
        e->installEventFilter(this);
        // Typing replaces what the cell held, after a click as after a key:
        // "8" clicked and "2" typed is 2, not 82.
        e->selectAll();
    }
}

void FehlzeitenListe::schliesseEditor()
{
    if (QWidget* e = m_editor) {
        commitData(e);
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

void FehlzeitenListe::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QPersistentModelIndex offen = m_offen;
    if (editor == m_editor) {
        m_editor.clear();
        m_offen = QPersistentModelIndex();
    }
    // Moving on is ours (the keys of FehlzeitenTasten), never the view's.
    QTableWidget::closeEditor(editor,
                              hint == QAbstractItemDelegate::RevertModelCache ? hint : QAbstractItemDelegate::NoHint);
    if (offen.isValid())
        emit CellLostFocus(offen.row(), offen.column());
}

bool FehlzeitenListe::taste(int row, int column, FehlzeitenTasten::Taste t)
{
    if (t == FehlzeitenTasten::Taste::Andere)
        return false;
    const auto z = FehlzeitenTasten::ziel(row, column, t, rowCount());
    if (z) {
        schliesseEditor();
        oeffne(z->zeile, z->spalte);
    }
    return true;
}

bool FehlzeitenListe::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_editor.data() && e->type() == QEvent::KeyPress && m_offen.isValid()) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Enter closes the editor; held down it would open and close it by turns.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->isAutoRepeat())
            return true;
        const FehlzeitenTasten::Taste t = tasteVon(k);
        const bool tab = t == FehlzeitenTasten::Taste::Tab || t == FehlzeitenTasten::Taste::Zurueck;
        // Ctrl+Tab, and Tab from the last value cell (Shift+Tab from the
        // first), leave the list as Tab does without an editor: the value is
        // checked, the focus goes on.
        if (tab && ((k->modifiers() & Qt::ControlModifier) ||
                    !FehlzeitenTasten::ziel(m_offen.row(), m_offen.column(), t, rowCount()))) {
            QKeyEvent weiter(QEvent::KeyPress, k->key(), k->modifiers());
            schliesseEditor();
            setFocus(Qt::OtherFocusReason);
            QCoreApplication::sendEvent(this, &weiter);
            return true;
        }
        if (taste(m_offen.row(), m_offen.column(), t))
            return true;
    }
    return QTableWidget::eventFilter(watched, e);
}

void FehlzeitenListe::keyPressEvent(QKeyEvent* e)
{
    const QModelIndex i = currentIndex();
    const bool wert = !editorOffen() && i.isValid() && i.column() >= FehlzeitenTasten::kErsteSpalte &&
                      i.column() <= FehlzeitenTasten::kLetzteSpalte;
    if (!wert) {
        QTableWidget::keyPressEvent(e);
        return;
    }
    // F2, Enter or Space open the current value cell as a click does, its
    // text selected so that typing replaces it; a typed character opens it
    // and replaces the text at once.
    const bool ohneStrg = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if ((e->key() == Qt::Key_F2 && ohneStrg) || Tastknopf::istDrucktaste(e)) {
        oeffne(i.row(), i.column());
        return;
    }
    const QString text = e->text();
    if (ohneStrg && !text.isEmpty() && text.at(0).isPrint()) {
        oeffne(i.row(), i.column());
        // Typed into the editor, not sent to it as a key of its own: a held
        // key's repeats stay with the cell it went down on, and the editor
        // gets none of them.
        if (QLineEdit* ed = editor())
            ed->insert(text);
        return;
    }
    QTableWidget::keyPressEvent(e);
}

void FehlzeitenListe::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    QTableWidget::mousePressEvent(e);
    if (!i.isValid())
        return;
    emit CellClick(i.row(), i.column());
    oeffne(i.row(), i.column());
}

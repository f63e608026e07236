/*
 * Builds the controls and attaches extra behaviour to existing ones. A factory creates the control
 * under the parent it is given, so Qt deletes it with that parent, then names it and sets font,
 * colours and key handling. The behaviour helpers work through small QObjects that watch a control
 * by event filter or signal; each is a child of a control it serves, so nobody has to keep or
 * delete it. They read the control as it is at the call, so call them once its children, model and
 * entries' model are in place.
 */
#include "ui/Factories.h"

#include "controls/AutoButton.h"
#include "controls/BildFeld.h"
#include "controls/Tastknopf.h"
#include "richtext/PagedTextView.h"
#include "richtext/Rechtschreibpruefung.h"
#include "shared/Textwerkzeuge.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {
namespace {
// Hands back the same pointer with its own type, so that creating and naming fit into one
// expression.
template <class W> W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// The weight is set even when pixels is 0 and the size stays; callers that want the font untouched
// must not call this.
void setPixels(QWidget* w, int pixels, bool bold)
{
    QFont f = w->font();
    if (pixels > 0)
        f.setPixelSize(pixels);
    f.setBold(bold);
    w->setFont(f);
}

// Runs a handler at a mouse press, with any button, before the control sees it. The handler's true
// swallows the press, its false lets the control handle it as usual. The control owns the filter,
// so the handler and what it captured live as long as the control.
class PressFilter : public QObject {
public:
    PressFilter(QWidget* control, std::function<bool()> handler) : QObject(control), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            return m_handler();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<bool()> m_handler;
};

// A report text takes from the clipboard or a drop what typing could have put
// there (Textwerkzeuge::wieGetippt), as plain text: Qt would also take a tab,
// a form feed or a NUL, and read a Markdown clipboard as formatting.
class Berichtsfeld : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        // Content without text, such as a copied image, inserts nothing.
        if (!source->hasText())
            return;
        const QString text = Textwerkzeuge::wieGetippt(source->text());
        if (text.isEmpty())
            return; // as a key that types nothing: a selection stays
        // The base class gets a fresh object that holds only the text, so that it finds no HTML or
        // Markdown to prefer.
        QMimeData rein;
        rein.setText(text);
        QTextEdit::insertFromMimeData(&rein);
    }
};

// Sets the role for the active, inactive and disabled state alike, so the colour stays when the
// window loses the focus.
void setColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}
} // namespace

// Needs a size above 0: there is no default here, and Qt rejects a pixel size of 0 with a warning.
QFont pixelFont(int pixels, bool bold)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const Look& look)
{
    auto* l = named(new QLabel(text, parent), name);
    // Without this Qt guesses the format, and a text with something like a tag in it would be read
    // as HTML.
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont f = l->font();
    if (look.pixels > 0)
        f.setPixelSize(look.pixels);
    f.setBold(look.bold);
    f.setUnderline(look.underline);
    l->setFont(f);
    l->setAlignment(look.align);
    l->setWordWrap(look.wrap);
    if (look.colour.isValid())
        setColour(l, QPalette::WindowText, look.colour);
    return l;
}

AutoButton* iconButton(QWidget* parent, const QString& name, const QPixmap* picture)
{
    auto* b = named(new AutoButton(parent), name);
    if (picture)
        b->setBackdrop(*picture);
    return b;
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QIcon& icon)
{
    auto* b = named(new QToolButton(parent), name);
    b->setIcon(icon);
    b->setAutoRaise(!b->icon().isNull());
    Tastknopf::tastbar(b);
    return b;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int pixels, bool bold)
{
    auto* b = named(new QPushButton(text, parent), name);
    // Called for 0 pixels too, because bold has to take effect at the default size.
    setPixels(b, pixels, bold);
    Tastknopf::enterKlickt(b);
    return b;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, int pixels)
{
    auto* e = named(new QLineEdit(parent), name);
    // At 0 the font is not touched at all; setPixels would still fix its weight.
    if (pixels > 0)
        setPixels(e, pixels, false);
    return e;
}

QTextEdit* textEdit(QWidget* parent, const QString& name, Pruefung pruefung)
{
    auto* t = named(new Berichtsfeld(parent), name);
    t->setAcceptRichText(false);
    t->setLineWrapMode(QTextEdit::WidgetWidth);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A report text has no use for tab characters: they would only end up
    // in the remarks and printouts.
    t->setTabChangesFocus(true);
    // Base and text colour are set as a pair: with the white base alone, the light text of a dark
    // theme could not be read.
    QPalette p = t->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    t->setPalette(p);
    if (pruefung == Pruefung::Rechtschreibung)
        richtext::pruefeRechtschreibung(t);
    return t;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text, int pixels, bool checked)
{
    auto* c = named(new QCheckBox(text, parent), name);
    if (pixels > 0)
        setPixels(c, pixels, false);
    c->setChecked(checked);
    return c;
}

BildFeld* picture(QWidget* parent, const QString& name, const QPixmap* picture)
{
    auto* p = named(new BildFeld(parent), name);
    if (picture)
        p->setPixmap(*picture);
    // Tab and clicks pass a mere picture by; onMouseDown is what makes it a stop for the keyboard.
    p->setFocusPolicy(Qt::NoFocus);
    return p;
}

void onMouseDown(QWidget* control, std::function<bool()> handler)
{
    // The filter takes a copy, the keyboard side the original. The order matters: after the move,
    // handler is empty.
    new PressFilter(control, handler);
    Tastknopf::tastbar(control, std::move(handler));
}

QFrame* filled(QWidget* parent, const QString& name, const QColor& colour)
{
    auto* r = named(new QFrame(parent), name);
    // A plain child widget does not paint its Window colour by itself; without this the parent
    // would show through.
    r->setAutoFillBackground(true);
    setColour(r, QPalette::Window, colour);
    return r;
}

// The window must not have a layout yet, since a widget can hold only one.
QWidget* content(QWidget* window, QSize size, bool fixed)
{
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* c = named(new QWidget(window), QStringLiteral("inhalt"));
    if (fixed) {
        c->setFixedSize(size);
        // The window follows its layout's size hint, so a menu bar in the layout adds to the
        // height instead of cutting into the fixed area.
        layout->setSizeConstraint(QLayout::SetFixedSize);
    } else {
        c->setMinimumSize(size);
    }
    layout->addWidget(c);
    return c;
}

namespace {
// The free text editor's page takes a plain Tab as a character.
bool tabIstZeichen(const QWidget* feld)
{
    const auto* p = qobject_cast<const richtext::PagedTextView*>(feld);
    return p && p->acceptTabs() && !p->isReadOnly();
}

// Qt's own chain (setTabOrder) comes apart at compound fields such as an
// editable combo box, whose line edit joins the chain elsewhere; the keys are
// therefore taken before the fields see them.
class Tabfolge : public QObject {
public:
    // The list must hold no null pointer. Children are watched too, because in a compound field
    // one of them has the focus, as the line edit of an editable combo box; children created later
    // are not.
    Tabfolge(const QList<QWidget*>& felder, QObject* eltern) : QObject(eltern)
    {
        for (QWidget* f : felder) {
            m_felder << f;
            // Qt's own handling alike, for a key that comes past the filter.
            if (auto* v = qobject_cast<QAbstractItemView*>(f))
                v->setTabKeyNavigation(false);
            else if (auto* t = qobject_cast<QTextEdit*>(f))
                t->setTabChangesFocus(true);
            else if (auto* pt = qobject_cast<QPlainTextEdit*>(f))
                pt->setTabChangesFocus(true);
            f->installEventFilter(this);
            for (QWidget* kind : f->findChildren<QWidget*>())
                kind->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab)
            return false;
        // Alt+Tab and the like belong to the system or window manager.
        if (k->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
            return false;
        // Shift+Tab usually arrives as Backtab; a Tab that still carries Shift counts the same.
        const bool zurueck = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
        const bool strg = k->modifiers() & Qt::ControlModifier;
        auto* w = qobject_cast<QWidget*>(watched);
        const qsizetype n = m_felder.size();
        qsizetype hier = -1;
        // The key may come from a child, so the field is found by ancestry. Fields deleted
        // meanwhile are null in the list and are skipped.
        for (qsizetype i = 0; i < n && hier < 0; ++i)
            if (m_felder[i] && (m_felder[i] == w || m_felder[i]->isAncestorOf(w)))
                hier = i;
        if (hier < 0)
            return false;
        if (!zurueck && !strg && tabIstZeichen(m_felder[hier]))
            return false;
        for (qsizetype schritt = 1; schritt < n; ++schritt) {
            // Adding n before the modulo keeps the index from going negative. With 4 fields and
            // hier 1, backwards gives 0, 3, 2 and forwards 2, 3, 0.
            QWidget* z = m_felder[(hier + (zurueck ? n - schritt : schritt)) % n];
            if (z && z->isVisible() && z->isEnabled() && (z->focusPolicy() & Qt::TabFocus)) {
                z->setFocus(zurueck ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                // A window whose content scrolls shows the field (as Qt's own Tab would).
                for (QWidget* p = z->parentWidget(); p; p = p->parentWidget())
                    if (auto* rolle = qobject_cast<QScrollArea*>(p))
                        rolle->ensureWidgetVisible(z);
                return true;
            }
        }
        // The only field that takes the focus: it keeps it.
        return true;
    }

private:
    QList<QPointer<QWidget>> m_felder;
};

// Moves the current cell off a spacer column the way it came.
class OhneTastenhalt : public QObject {
public:
    OhneTastenhalt(QTableView* tabelle, const QList<int>& spalten)
        : QObject(tabelle), m_tabelle(tabelle), m_spalten(spalten)
    {
        // The table needs its model first: the selection model comes with it, and a later setModel
        // would bring another one that is not connected here.
        connect(tabelle->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& jetzt, const QModelIndex& vorher) { weiter(jetzt, vorher); });
    }

private:
    // Whether the current cell may stay in this column: it exists, is no spacer, and is shown with
    // a width.
    bool halt(int spalte) const
    {
        return spalte >= 0 && spalte < m_tabelle->model()->columnCount() && !m_spalten.contains(spalte) &&
               !m_tabelle->isColumnHidden(spalte) && m_tabelle->columnWidth(spalte) > 0;
    }
    void weiter(const QModelIndex& jetzt, const QModelIndex& vorher)
    {
        if (!jetzt.isValid() || !m_spalten.contains(jetzt.column()))
            return;
        // Coming from the right goes on to the left; otherwise, also without a previous cell, to
        // the right. With spacer 2, a move from 1 ends in 3 and one from 3 ends in 1.
        const int schritt = vorher.isValid() && vorher.column() > jetzt.column() ? -1 : 1;
        int spalte = jetzt.column();
        while (spalte >= 0 && spalte < m_tabelle->model()->columnCount() && !halt(spalte))
            spalte += schritt;
        // Only spacers or hidden columns up to the edge: back to the column the move came from,
        // but in the new row. If that is no stop either, the cell stays where it is.
        if (!halt(spalte))
            spalte = vorher.isValid() ? vorher.column() : -1;
        if (!halt(spalte))
            return;
        // This emits currentChanged again; the call ends at once there, as the new column is no
        // spacer. NoUpdate leaves the selection alone.
        m_tabelle->selectionModel()->setCurrentIndex(jetzt.siblingAtColumn(spalte), QItemSelectionModel::NoUpdate);
    }

    QTableView* m_tabelle;
    QList<int> m_spalten;
};
} // namespace

void tabFolge(const QList<QWidget*>& felder)
{
    // The first field owns the filter, so the order works as long as that field exists.
    if (!felder.isEmpty())
        new Tabfolge(felder, felder.first());
}

void ohneTastenhalt(QTableView* tabelle, const QList<int>& spalten)
{
    new OhneTastenhalt(tabelle, spalten);
}

namespace {
// Measures the texts only, without icons; 0 for an empty box.
int breitesterEintrag(const QComboBox* box, const QFontMetrics& fm)
{
    int breite = 0;
    for (int i = 0; i < box->count(); ++i)
        breite = std::max(breite, fm.horizontalAdvance(box->itemText(i)));
    return breite;
}

void listeAnpassen(QComboBox* box)
{
    QAbstractItemView* ansicht = box->view();
    const QStyle* s = ansicht->style();
    // Each entry keeps the view's text margins; the frame and a scroll bar
    // for a long list come on top.
    int breite = breitesterEintrag(box, QFontMetrics(ansicht->font())) +
                 2 * (s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ansicht) + 1) + 2 * ansicht->frameWidth() +
                 4;
    if (box->count() > box->maxVisibleItems())
        breite += s->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ansicht->verticalScrollBar());
    // A minimum only: a box wider than its entries still gets a list of its own width.
    ansicht->setMinimumWidth(breite);
}
} // namespace

void listeNachEintraegen(QComboBox* box)
{
    listeAnpassen(box);
    // The property marks a box already connected: a second call measures again but does not
    // connect twice.
    if (box->property("listeNachEintraegen").toBool())
        return;
    box->setProperty("listeNachEintraegen", true);
    QAbstractItemModel* m = box->model();
    // These two signals share one signature and fit in a loop; the others differ. With box as
    // context the connections end with it, even if the model lives on.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(m, signal, box, [box] { listeAnpassen(box); });
    QObject::connect(m, &QAbstractItemModel::dataChanged, box, [box] { listeAnpassen(box); });
    QObject::connect(m, &QAbstractItemModel::modelReset, box, [box] { listeAnpassen(box); });
}

int breiteFuerEintraege(const QComboBox* box)
{
    QStyleOptionComboBox o;
    o.initFrom(box);
    // The style is asked for the frame and arrow around the text, and may reserve different room
    // for an editable box.
    o.editable = box->isEditable();
    const QSize inhalt(breitesterEintrag(box, box->fontMetrics()), box->fontMetrics().height());
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &o, inhalt, box).width();
}
} // namespace ui

#include "controls/Tastknopf.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QToolButton>

namespace Tastknopf {
namespace {
bool ohneStrgAltMeta(const QKeyEvent* e)
{
    return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Where a Space, Return or Enter acts as a click in Qt's own handling: a
// button, a list or table, and for Return and Enter a single-line text field
// (its returnPressed) and a dialog (its default button).
bool drueckt(const QObject* o, int taste)
{
    if (qobject_cast<const QAbstractButton*>(o) || qobject_cast<const QAbstractItemView*>(o))
        return true;
    return taste != Qt::Key_Space && (qobject_cast<const QLineEdit*>(o) || qobject_cast<const QDialog*>(o));
}

// Space, Return or Enter with any modifier: Ctrl+Space toggles a row of a
// list, Shift+Space extends its selection; held, each acts once.
bool istDruck(const QKeyEvent* k)
{
    const int t = k->key();
    return t == Qt::Key_Space || t == Qt::Key_Return || t == Qt::Key_Enter;
}

// A key's repeats go only where its first press went. The first press of a
// key names the widget it came in at (the focus then); its repeats, flagged
// or in X's same-stamp pairs, are dropped wherever else they come in: the
// focus a button, a question or a dialog gave away while the key was down
// never gets them. A first press a shortcut took repeats nowhere, so no menu
// command goes on closing, saving or deleting.
class GehalteneTaste : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type art = e->type();
        // The window gets the key before its focus widget does; the widget is
        // where it comes in.
        if ((art != QEvent::KeyPress && art != QEvent::KeyRelease && art != QEvent::ShortcutOverride) ||
            !o->isWidgetType())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (weitergereicht(o, k)) {
            // On its way up to the window: decided where it came in, but a
            // repeat presses no dialog's default button either.
            return art == QEvent::KeyPress && k->isAutoRepeat() && istDruck(k) && drueckt(o, k->key());
        }
        if (art == QEvent::KeyRelease) {
            m_losgelassen = !k->isAutoRepeat() && k->timestamp() != 0;
            m_taste = k->key();
            m_zeit = k->timestamp();
            return false;
        }
        // The press of a release/press pair of the same key with one stamp.
        const bool paar = m_losgelassen && !k->isAutoRepeat() && k->key() == m_taste && k->timestamp() == m_zeit;
        // The override comes before the press of the same key.
        if (art == QEvent::KeyPress)
            m_losgelassen = false;
        if (!paar && !k->isAutoRepeat()) {
            // A first press; whether a shortcut takes it shows when no press follows.
            m_ziel.insert(k->key(), Ziel{o, art == QEvent::ShortcutOverride});
            return false;
        }
        if (!darfHin(o, k->key()) || (paar && art == QEvent::ShortcutOverride)) {
            // Swallowed here; an override of a pair only keeps the shortcut
            // from acting, the press comes next.
            k->accept();
            return true;
        }
        if (art == QEvent::ShortcutOverride)
            return false;
        if (paar) {
            QKeyEvent wiederholt(QEvent::KeyPress, k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                                 k->nativeModifiers(), k->text(), true, k->count(), k->device());
            wiederholt.setTimestamp(k->timestamp());
            QCoreApplication::sendEvent(o, &wiederholt);
            k->accept();
            return true;
        }
        return istDruck(k) && drueckt(o, k->key());
    }

private:
    struct Ziel {
        QPointer<QObject> widget;
        bool kurzbefehl = false; // the first press went to a shortcut (no press followed its override)
    };

    // Whether a repeat of the key may reach o: only the widget its first
    // press went to, arrows as every other key. An arrow that took the focus
    // elsewhere (to the next field, a button, a question's answer) moves no
    // further there, so it never walks on to an answer or a setting. Once a
    // repeat came in elsewhere, the hold is over: when the focus comes back
    // (the question answered), the key still held moves nothing more.
    bool darfHin(QObject* o, int taste)
    {
        const auto it = m_ziel.find(taste);
        if (it == m_ziel.end() || it->kurzbefehl)
            return false;
        if (it->widget == o)
            return true;
        it->widget.clear();
        return false;
    }

    // Qt hands a key a widget ignores to its parent, the same event; the
    // filter sees it there again. A widget may send a key of its own first
    // (to its cell editor): the few events on their way are kept apart.
    bool weitergereicht(QObject* o, const QKeyEvent* k)
    {
        const Gesehen jetzt{k, o, k->type(), k->key(), k->timestamp(), k->isAutoRepeat()};
        Gesehen* platz = &m_gesehen[m_naechster];
        for (Gesehen& g : m_gesehen) {
            if (g.ereignis != k)
                continue;
            const bool hoch = g.bei && g.art == jetzt.art && g.taste == jetzt.taste && g.zeit == jetzt.zeit &&
                              g.wiederholt == jetzt.wiederholt &&
                              static_cast<QWidget*>(g.bei.data())->parentWidget() == o;
            g = jetzt;
            if (hoch)
                return true;
            platz = nullptr;
            break;
        }
        if (platz) {
            *platz = jetzt;
            m_naechster = (m_naechster + 1) % kUnterwegs;
        }
        return false;
    }

    struct Gesehen {
        const QKeyEvent* ereignis = nullptr;
        QPointer<QObject> bei; // a widget
        QEvent::Type art = QEvent::None;
        int taste = 0;
        quint64 zeit = 0;
        bool wiederholt = false;
    };
    static constexpr int kUnterwegs = 4;
    Gesehen m_gesehen[kUnterwegs]; // the key events seen last, and where
    int m_naechster = 0;           // the place the next new one takes
    QHash<int, Ziel> m_ziel;       // per key: where its last first press went
    bool m_losgelassen = false;    // the last key event that came in was a release
    int m_taste = 0;
    quint64 m_zeit = 0;
};
} // namespace

void gehalteneTasteDrueckenEinmal()
{
    static QPointer<GehalteneTaste> filter;
    QCoreApplication* app = QCoreApplication::instance();
    if (filter || !app)
        return;
    filter = new GehalteneTaste(app);
    app->installEventFilter(filter);
}

bool istDrucktaste(const QKeyEvent* e)
{
    if (e->isAutoRepeat() || !ohneStrgAltMeta(e))
        return false;
    return e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

void ring(QPainter& p, const QWidget* w)
{
    ring(p, w, w->rect());
}

namespace {
void ringIn(QPainter& p, const QPalette& palette, const QRect& teil)
{
    // Two pixels wide in the highlight colour: it shows on the pale faces and
    // on the coloured pictures alike, and stays inside the control.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(palette.color(QPalette::Active, QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(teil).adjusted(1, 1, -1, -1));
    p.restore();
}
} // namespace

void ring(QPainter& p, const QWidget* w, const QRect& teil)
{
    ringIn(p, w->palette(), teil);
}

void zellenRing(QPainter& p, const QStyleOptionViewItem& option)
{
    if (option.state & QStyle::State_HasFocus)
        ringIn(p, option.widget ? option.widget->palette() : option.palette, option.rect);
}

void ringWennFokus(QWidget* w)
{
    if (!w->hasFocus())
        return;
    QPainter p(w);
    ring(p, w);
}

namespace {
// Tab focus without click focus.
void nurTab(QWidget* w)
{
    w->setFocusPolicy(Qt::TabFocus);
}

class Taster : public QObject {
public:
    Taster(QWidget* w, std::function<bool()> druecken, bool mitRing = true)
        : QObject(w), m_druecken(std::move(druecken)), m_ring(mitRing)
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* w = static_cast<QWidget*>(watched);
        switch (e->type()) {
        case QEvent::Paint:
            if (!m_ring)
                return false;
            // The control's own face first, then the ring over it.
            static_cast<QObject*>(w)->event(e);
            ringWennFokus(w);
            return true;
        case QEvent::KeyPress:
            if (!istDrucktaste(static_cast<QKeyEvent*>(e)))
                return false;
            return drueck(w, static_cast<QKeyEvent*>(e));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (m_ring)
                w->update();
            return false;
        default:
            return false;
        }
    }

private:
    bool drueck(QWidget* w, QKeyEvent* k)
    {
        if (m_druecken)
            return m_druecken();
        // Space is a Qt button's own key; Enter does the same at once.
        if (k->key() == Qt::Key_Space)
            return false;
        auto* b = static_cast<QAbstractButton*>(w);
        auto* t = qobject_cast<QToolButton*>(b);
        if (t && t->menu() && t->popupMode() != QToolButton::DelayedPopup)
            t->showMenu();
        else
            b->click();
        return true;
    }

    std::function<bool()> m_druecken;
    bool m_ring;
};

// Space, Enter or Return on a view's current cell.
class ZellenTaster : public QObject {
public:
    ZellenTaster(QAbstractItemView* v, std::function<void(const QModelIndex&)> klick)
        : QObject(v), m_view(v), m_klick(std::move(klick))
    {
        v->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_view || e->type() != QEvent::KeyPress || !istDrucktaste(static_cast<QKeyEvent*>(e)))
            return false;
        const QModelIndex i = m_view->currentIndex();
        if (!i.isValid())
            return false;
        m_klick(i);
        return true;
    }

private:
    QAbstractItemView* m_view;
    std::function<void(const QModelIndex&)> m_klick;
};
} // namespace

void tastbar(QAbstractButton* b)
{
    gehalteneTasteDrueckenEinmal();
    nurTab(b);
    new Taster(b, {});
}

void tastbar(QWidget* w, std::function<bool()> druecken)
{
    gehalteneTasteDrueckenEinmal();
    nurTab(w);
    new Taster(w, std::move(druecken));
}
void enterKlickt(QAbstractButton* b)
{
    gehalteneTasteDrueckenEinmal();
    new Taster(b, {}, false);
}

void zellenTaster(QAbstractItemView* v, std::function<void(const QModelIndex&)> klick)
{
    gehalteneTasteDrueckenEinmal();
    new ZellenTaster(v, std::move(klick));
}
} // namespace Tastknopf

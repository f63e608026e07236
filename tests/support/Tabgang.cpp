/*
 * Drives a window with key events and records where the focus goes. Each widget is reduced to the
 * name of the control it belongs to, so that walks and lists compare by name. tabgang walks the
 * window forwards and backwards from the same control, then holds the stops against the controls
 * found in the widget tree. The helpers for typed and held keys look up the focus widget anew for
 * each event and run the event loop between keystrokes; held keys share one running clock.
 */
#include "support/Tabgang.h"

#include "controls/AutoButton.h"
#include "controls/BildFeld.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

namespace {
// More steps than any window has controls: a walk that does not come back
// by then goes round in a part of the window.
constexpr int kHoechstens = 150;

// Where the teacher stops: the control with the focus, not its parts.
QWidget* stoppVon(QWidget* w)
{
    // Climbs past widgets without a name and those with Qt's internal "qt_" names. From a spin
    // box's "qt_spinbox_lineedit" it reaches the named spin box. It stops at the window at the
    // latest, whose own name may be empty; null stays null.
    while (w && !w->isWindow() && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
        w = w->parentWidget();
    return w;
}

bool tabelleOderText(const QWidget* w)
{
    // inherits() compares the class name as text, so this needs no header of that class.
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || w->inherits("richtext::PagedTextView");
}

// The pointer turns null when the widget is deleted during the walk, so tabgang can still look at
// the stop later.
struct Schritt {
    QString name;
    QPointer<QWidget> widget;
};

QString tastenName(bool vorwaerts, bool strg)
{
    return QString::fromLatin1(strg ? "Ctrl+" : "") + QString::fromLatin1(vorwaerts ? "Tab" : "Shift+Tab");
}

// One Tab (Shift+Tab) as the keyboard sends it, to the widget with the focus.
void druecke(bool vorwaerts, bool strg)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return;
    Qt::KeyboardModifiers mods = vorwaerts ? Qt::NoModifier : Qt::ShiftModifier;
    if (strg)
        mods |= Qt::ControlModifier;
    // Qt knows Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still set.
    QTest::keyClick(w, vorwaerts ? Qt::Key_Tab : Qt::Key_Backtab, mods);
}

// Whether the control shows in the visible part of the scrolling content it lies in.
bool sichtbar(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* rolle = qobject_cast<QScrollArea*>(p)) {
            const QRect r(w->mapTo(rolle->viewport(), QPoint(0, 0)), w->size());
            // The centre decides, and only the innermost scroll area is asked. In a viewport 300
            // high, a control at y 290 with height 30 has its centre at 304 and counts as hidden.
            return rolle->viewport()->rect().contains(r.center());
        }
    return true;
}

// Returns the stops in order, the first one not repeated at the end. The walk ends when it is back
// at the first name, when the focus leaves the window, when a key does not move it, or after
// kHoechstens steps.
QList<Schritt> gehe(QWidget* fenster, bool vorwaerts, const QStringList& zeichen, Tabgang& g)
{
    QStringList& fallen = g.fallen;
    QList<Schritt> weg;
    QString erstes;
    // A window with one control keeps the focus there.
    const QStringList ziele = tabZiele(fenster);
    for (int i = 0; i < kHoechstens; ++i) {
        QWidget* w = QApplication::focusWidget();
        // Nothing here can take the focus, so its absence is no fault and the walk is empty.
        if (i == 0 && ziele.isEmpty() && (!w || w->window() != fenster))
            break;
        if (!w || w->window() != fenster) {
            fallen << QStringLiteral("%1: the focus left the window").arg(weg.isEmpty() ? QString() : weg.last().name);
            break;
        }
        const QString name = bedienelement(w);
        if (i == 0)
            erstes = name;
        else if (name == erstes)
            break;

        weg << Schritt{name, w};
        // Both walks write into the same g, so a stop may be listed already.
        if (!sichtbar(w) && !g.verdeckt.contains(name))
            g.verdeckt << name;
        bool strg = false;
        // Plain Tab is pressed first and must leave the focus here; the Ctrl+Tab below then moves
        // on.
        if (vorwaerts && zeichen.contains(name)) {
            druecke(vorwaerts, false);
            if (bedienelement(QApplication::focusWidget()) != name)
                fallen << name + QStringLiteral(": ") + tastenName(vorwaerts, false) + QStringLiteral(" left it");
            strg = true;
        }
        druecke(vorwaerts, strg);
        // Staying put is right only for the sole control. With just "A", the key stays on A, the
        // next round meets the first name again and the walk is {A} without a fault.
        if (bedienelement(QApplication::focusWidget()) == name && ziele != QStringList{name}) {
            fallen << name + QStringLiteral(": ") + tastenName(vorwaerts, strg);
            break;
        }
    }
    return weg;
}

QStringList namen(const QList<Schritt>& weg)
{
    QStringList n;
    for (const Schritt& s : weg)
        n << s.name;
    return n;
}
} // namespace

QString bedienelement(const QWidget* w)
{
    const QWidget* s = stoppVon(const_cast<QWidget*>(w));
    return s ? s->objectName() : QString();
}

QStringList tabZiele(QWidget* fenster)
{
    QStringList ziele;
    // A window without controls of its own may take the focus itself.
    for (QWidget* w : QList<QWidget*>{fenster} + fenster->findChildren<QWidget*>()) {
        // StrongFocus and WheelFocus contain the TabFocus bit and pass; ClickFocus does not.
        // Comparing window() leaves out the widgets of dialogs that are children of this window.
        if (w->window() != fenster || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        const QString name = bedienelement(w);
        if (!ziele.contains(name))
            ziele << name;
    }
    return ziele;
}

QStringList klickZiele(QWidget* fenster)
{
    QStringList ziele;
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        // A widget that is not its own stop is unnamed or an internal part and is not listed.
        if (w->window() != fenster || !w->isVisible() || !w->isEnabled() || stoppVon(w) != w)
            continue;
        // The parts of a compound control (a tab bar's arrows) belong to it.
        bool teil = false;
        for (QWidget* p = w->parentWidget(); p && p != fenster && !teil; p = p->parentWidget())
            teil = qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QTabBar*>(p);
        if (teil)
            continue;
        // Our pictures are there to be pressed (info texts, text size); a
        // pointing hand marks a link or a colour field.
        const bool hand = w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor;
        // The hand counts only on a widget that set its own cursor, because cursor() otherwise
        // gives the parent's and would mark every child.
        const bool klickt =
            qobject_cast<QAbstractButton*>(w) || qobject_cast<AutoButton*>(w) || qobject_cast<BildFeld*>(w) || hand;
        if (klickt && !ziele.contains(w->objectName()))
            ziele << w->objectName();
    }
    return ziele;
}

Tabgang tabgang(QWidget* fenster, const QStringList& zeichen)
{
    Tabgang g;
    QWidget* anfang = QApplication::focusWidget();
    const QList<Schritt> vor = gehe(fenster, true, zeichen, g);
    // The way back must start where the way out did, even if the first walk broke off elsewhere.
    if (anfang)
        anfang->setFocus(Qt::OtherFocusReason);
    const QList<Schritt> zurueck = gehe(fenster, false, zeichen, g);
    g.vor = namen(vor);
    g.zurueck = namen(zurueck);
    const QStringList ziele = tabZiele(fenster);
    for (const QString& z : ziele)
        if (!g.vor.contains(z) && !g.zurueck.contains(z))
            g.fehlend << z;
    // Taken from the widget tree, not from the walks, so a walk that broke off adds nothing here.
    for (const QString& k : klickZiele(fenster))
        if (!ziele.contains(k))
            g.taub << k;
    // Ctrl+Tab leaves a table or a text area as Tab does.
    const qsizetype n = vor.size();
    // Left out once a key has failed, because the neighbours expected below come from the forward
    // walk.
    for (qsizetype i = 0; i < n && g.fallen.isEmpty(); ++i) {
        QWidget* w = vor[i].widget;
        if (!w || !tabelleOderText(stoppVon(w)))
            continue;
        for (const bool vorwaerts : {true, false}) {
            w->setFocus(Qt::OtherFocusReason);
            druecke(vorwaerts, true);
            // The neighbour in the round. With four stops and i = 0, Ctrl+Tab must reach stop 1
            // and Ctrl+Shift+Tab stop (0 + 3) % 4 = 3, the last one.
            const QString soll = vor[(i + (vorwaerts ? 1 : n - 1)) % n].name;
            if (bedienelement(QApplication::focusWidget()) != soll)
                g.strgTab << vor[i].name + QStringLiteral(": ") + tastenName(vorwaerts, true);
        }
    }
    if (anfang)
        anfang->setFocus(Qt::OtherFocusReason);
    return g;
}

// What a key leaves for the event loop (an item view closes its editor on
// Enter that way) is done before the next key, as between two keystrokes.
void taste(Qt::Key k, Qt::KeyboardModifiers mods)
{
    if (QWidget* w = QApplication::focusWidget())
        QTest::keyClick(w, k, mods);
    QCoreApplication::processEvents();
}

void tippe(const QString& text)
{
    // One character at a time, since a character may open an editor that takes the focus for the
    // next.
    for (const QChar c : text) {
        if (QWidget* w = QApplication::focusWidget())
            QTest::keyClicks(w, QString(c));
        QCoreApplication::processEvents();
    }
}

namespace {
// The text a key event carries: Key_C gives 'a' + 2, "c". With Ctrl, Alt or Meta, and for keys not
// listed, it is empty.
QString tastenText(Qt::Key k, Qt::KeyboardModifiers mods)
{
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (k == Qt::Key_Space)
        return QStringLiteral(" ");
    if (k == Qt::Key_Return || k == Qt::Key_Enter)
        return QStringLiteral("\r");
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return QString(QChar(u'a' + (k - Qt::Key_A)));
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return QString(QChar(u'0' + (k - Qt::Key_0)));
    return {};
}

// The keyboard's clock: each event later than the one before.
quint64& uhr()
{
    // Returned by reference so that callers advance it with += 33. On a fresh clock, halte with
    // two repeats stamps the press 1033, the repeats 1066 and 1099 and the release 1132.
    static quint64 zeit = 1000;
    return zeit;
}
} // namespace

void sendeTaste(QEvent::Type typ, Qt::Key k, Qt::KeyboardModifiers mods, bool wiederholung, quint64 zeit)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return;
    const QString text = tastenText(k, mods);
    // A press that a shortcut takes ends here and does not reach the widget. Releases are not
    // offered.
    if (typ == QEvent::KeyPress && qt_sendShortcutOverrideEvent(w, zeit, k, mods, text, wiederholung))
        return;
    QKeyEvent e(typ, k, mods, text, wiederholung);
    // The constructor takes no time stamp, and without it the release and press of a repeat could
    // not be told by their equal time.
    e.setTimestamp(zeit);
    QApplication::sendEvent(w, &e);
}

void drueckeNieder(Qt::Key k, Qt::KeyboardModifiers mods)
{
    sendeTaste(QEvent::KeyPress, k, mods, false, uhr() += 33);
    QCoreApplication::processEvents();
}

void wiederhole(Qt::Key k, int wiederholt, Wiederholung art, Qt::KeyboardModifiers mods)
{
    const bool markiert = art == Wiederholung::Markiert;
    for (int i = 0; i < wiederholt; ++i) {
        // One step for the pair, so release and press share their stamp in both kinds; only the
        // repeat mark differs.
        const quint64 zeit = uhr() += 33;
        sendeTaste(QEvent::KeyRelease, k, mods, markiert, zeit);
        sendeTaste(QEvent::KeyPress, k, mods, markiert, zeit);
        QCoreApplication::processEvents();
    }
}

void lasseLos(Qt::Key k, Qt::KeyboardModifiers mods)
{
    sendeTaste(QEvent::KeyRelease, k, mods, false, uhr() += 33);
    QCoreApplication::processEvents();
}

void halte(Qt::Key k, int wiederholt, Wiederholung art, Qt::KeyboardModifiers mods)
{
    drueckeNieder(k, mods);
    wiederhole(k, wiederholt, art, mods);
    lasseLos(k, mods);
}

bool tabBis(const QString& name)
{
    // Looks before it presses, so a control that already has the focus needs no key.
    for (int i = 0; i < kHoechstens; ++i) {
        if (bedienelement(QApplication::focusWidget()) == name)
            return true;
        druecke(true, false);
    }
    return false;
}

bool zelleUmrandet(QAbstractItemView* v, const QModelIndex& i)
{
    // The viewport is grabbed, not the view, because visualRect counts in the viewport's
    // coordinates.
    const QImage bild = v->viewport()->grab().toImage();
    const QRect r = v->visualRect(i);
    // The Active group is read even if the window is not active, so the ring must be painted in
    // that colour.
    const QColor ring = v->palette().color(QPalette::Active, QPalette::Highlight);
    // Each side of the cell, one pixel in.
    for (const QPoint p : {QPoint(r.left() + 1, r.center().y()), QPoint(r.right() - 1, r.center().y()),
                           QPoint(r.center().x(), r.top() + 1), QPoint(r.center().x(), r.bottom() - 1)})
        if (!bild.rect().contains(p) || bild.pixelColor(p) != ring)
            return false;
    // All four midpoints matched exactly. A cell scrolled out of the picture fails at the bounds
    // check.
    return true;
}

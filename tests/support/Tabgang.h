#pragma once
#include <QEvent>
#include <QStringList>
#include <Qt>

class QAbstractItemView;
class QModelIndex;
class QWidget;

// The keyboard's way through a window, with real key presses as a teacher
// makes them. A control is named by its object name; its own parts (a combo
// box's line edit, a tab panel's bar) stand for it.
struct Tabgang {
    QStringList vor;      // from the focus the window has, Tab after Tab, until the focus is back there
    QStringList zurueck;  // the same with Shift+Tab
    QStringList fehlend;  // the window's focusable controls neither walk reached
    QStringList fallen;   // "<control>: <key>" for each key that left the focus where it was
    QStringList verdeckt; // the stops that stayed outside the visible part of a window whose content scrolls
    QStringList strgTab;  // each table and text area where Ctrl+Tab (Ctrl+Shift+Tab) goes elsewhere than Tab
    QStringList taub;     // the window's visible, enabled controls that act on a click but Tab cannot reach
};

// Walks the shown window from the control that has the focus now. A control
// named in `zeichen` takes Tab as a character: the walk checks that Tab stays
// there and goes on with Ctrl+Tab (Shift+Tab leaves it as any other).
Tabgang tabgang(QWidget* fenster, const QStringList& zeichen = {});

// The control a widget belongs to (its name as above).
QString bedienelement(const QWidget* w);

// The window's visible, enabled controls that Tab can give the focus to.
QStringList tabZiele(QWidget* fenster);

// The window's visible, enabled controls that act on a click: buttons of any
// kind, icon buttons, pictures that report a press, captions shown as links.
QStringList klickZiele(QWidget* fenster);

// Keys as the teacher types them, each to the widget that has the focus then.
void taste(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
void tippe(const QString& text);
// A key held down: its press, `wiederholt` repeats as the keyboard sends them
// (a release and a press, both marked as repeats, or as X often sends them:
// unmarked, the release and the press with one time stamp) and its release.
// Each goes to the widget with the focus then, a press offered to the
// shortcuts first, as the window system does it.
enum class Wiederholung { Markiert, GleicheZeit };
void halte(Qt::Key k, int wiederholt, Wiederholung art = Wiederholung::Markiert,
           Qt::KeyboardModifiers mods = Qt::NoModifier);
// The parts of it: the first press, the repeats, the release (the time
// stamps go on from one call to the next).
void drueckeNieder(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
void wiederhole(Qt::Key k, int wiederholt, Wiederholung art, Qt::KeyboardModifiers mods = Qt::NoModifier);
void lasseLos(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
// One key event with its time stamp to the widget with the focus.
void sendeTaste(QEvent::Type typ, Qt::Key k, Qt::KeyboardModifiers mods, bool wiederholung, quint64 zeit);
// Tab until the control named has the focus; false when a round through the
// window does not reach it.
bool tabBis(const QString& name);
// Whether the cell shows the ring of the current cell.
bool zelleUmrandet(QAbstractItemView* v, const QModelIndex& i);

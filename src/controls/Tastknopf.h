#pragma once
#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QKeyEvent;
class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;
class QWidget;

// Controls that act on a click are reached by the keyboard as well: Tab gives
// them the focus (a click leaves the focus where it was, in the text the
// teacher writes), a ring shows it, and Space or Enter press them.
namespace Tastknopf {
// Space, Return or Enter without Ctrl, Alt or Meta, not held down.
bool istDrucktaste(const QKeyEvent* e);
// A held key acts only where it was pressed. X sends a held key's repeats as
// a release and a press of that key with one time stamp, and Qt flags only
// some of them as repeats: from now on the press of such a pair counts as a
// repeat. A key's repeats reach only the widget its first press came in at
// (typing, Backspace and arrows repeat inside it as before); nowhere else,
// arrows included, and nowhere when a shortcut took the first press. A
// repeated Space, Return or Enter, with or without Ctrl, Shift or Alt, no
// longer presses a button, picks or toggles in a list or table, or sends a
// text field's or a dialog's Enter. Installed once on the application (the
// helpers below call it too).
void gehalteneTasteDrueckenEinmal();
// The ring of a focused control, inside its edges (or inside the part of it
// the keyboard is on).
void ring(QPainter& p, const QWidget* w);
void ring(QPainter& p, const QWidget* w, const QRect& teil);
// Paints the ring when w has the focus (after the control's own face).
void ringWennFokus(QWidget* w);
// A Qt button: focus by Tab only, the ring, and Enter/Return click it (or
// open its menu) as Space does.
void tastbar(QAbstractButton* b);
// Any other control: focus by Tab only, the ring, and Space/Enter/Return call
// `druecken` as a mouse press does; true from it ends the key there.
void tastbar(QWidget* w, std::function<bool()> druecken);
// A push button keeps its own focus and look; Enter/Return click it as Space
// does, in any window (Qt's own Enter works only on a dialog's default button).
void enterKlickt(QAbstractButton* b);
// A table or list whose cells act on a click: Space, Enter or Return on the
// current cell call `klick` with it, as a click on it does.
void zellenTaster(QAbstractItemView* v, std::function<void(const QModelIndex&)> klick);
// The ring of the current cell of a view that has the focus (an item
// delegate paints it over the cell it drew; nothing for other cells).
void zellenRing(QPainter& p, const QStyleOptionViewItem& option);
} // namespace Tastknopf

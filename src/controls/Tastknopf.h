#pragma once
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QPainter;
class QRect;
class QWidget;

// Controls that act on a click are reached by the keyboard as well: Tab gives
// them the focus (a click leaves the focus where it was, in the text the
// teacher writes), a ring shows it, and Space or Enter press them.
namespace Tastknopf {
// Space, Return or Enter without Ctrl, Alt or Meta, not held down.
bool istDrucktaste(const QKeyEvent* e);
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
} // namespace Tastknopf

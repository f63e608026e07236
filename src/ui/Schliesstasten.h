#pragma once
#include <functional>

class QWidget;

namespace ui {
// Esc and Ctrl+W close a window that has no menu bar of its own to carry
// "Fenster schließen": a teacher working by keys is never shut in. schliessen
// is the window's own way out (its exit button's handler, which asks about
// unsaved input as closing does); without it the keys close the window.
void schliesstMitTasten(QWidget* fenster, std::function<void()> schliessen = {});
} // namespace ui

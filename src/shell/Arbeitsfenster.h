#pragma once

// Binds the menu items and start-window buttons that open the work windows
// built so far; the others stay disabled. Names the windows that show pupils
// to ui::schuelerfensterSchliessen and ui::halbjahrfensterSchliessen.
void bindeArbeitsfenster();

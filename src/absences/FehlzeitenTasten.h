#pragma once
#include <optional>

// Where a key moves the editor of the absence list. The editor stays among
// the value columns 3 to 6: Down and Up wrap to the other end of the list;
// Right and Tab go on to the next row's first value cell, Shift+Tab back to
// the row above's last one, Left to the row above's first one; all stop at
// the list's first and last value cell.
namespace FehlzeitenTasten {
enum class Taste { Runter, Hoch, Links, Rechts, Tab, Zurueck, Andere };

constexpr int kErsteSpalte = 3;
constexpr int kLetzteSpalte = 6;

struct Zelle {
    int zeile = 0;
    int spalte = 0;
    bool operator==(const Zelle&) const = default;
};

// The cell whose editor opens next, or nothing: the key is no move (it goes
// to the editor as typed input) or the editor is at a dead end.
std::optional<Zelle> ziel(int zeile, int spalte, Taste taste, int zeilen);
} // namespace FehlzeitenTasten

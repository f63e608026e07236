#pragma once
#include <optional>

// Where a key moves the editor of the absence list. The editor stays among
// the value columns 3 to 6: Down and Up wrap to the other end of the list,
// Left and Right (and Tab, Shift+Tab alike) go on in the row above or below
// and stop at the list's first and last value cell.
namespace FehlzeitenTasten {
enum class Taste { Runter, Hoch, Links, Rechts, Tab, Andere };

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

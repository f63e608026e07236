#pragma once
#include <QString>
#include <functional>

class QTreeWidget;
class ScriptedDialogs;

// A list of rows worked by keys alone, from the focus on the list: Space
// picks the row with the focus ring, then Up, Down, Home and End. After each
// key the list has the focus and shows one row, current and chosen, and
// `geladen` (the number in column 0 of the row the window shows) is that
// row's. Nothing is asked.
void listeNurMitTasten(QTreeWidget* l, ScriptedDialogs& d, const std::function<QString()>& geladen);

// With unsaved input for the row `zeile` and the focus on the list: each of
// Up, Down, End and Home asks `frage` once, answered "Zurück"; the list
// keeps `zeile` as its current and only chosen row, and `bleibt` checks that
// the window still shows that row with its input.
void zurueckNachEinerFrage(QTreeWidget* l, int zeile, ScriptedDialogs& d, const QString& frage,
                           const std::function<void()>& bleibt);

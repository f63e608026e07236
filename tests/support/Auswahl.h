#pragma once
#include <QString>

class QComboBox;
class QTreeWidget;

// Choices made as a window's handlers see them, without keys.
namespace Auswahl {
// Selects the list row of the pupil number (column 0) alone; the window's handler runs.
void waehle(QTreeWidget* l, int nummer);
// Sets the popup to the entry of that text.
void waehle(QComboBox* c, const QString& text);
} // namespace Auswahl

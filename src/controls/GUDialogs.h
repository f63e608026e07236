#pragma once
#include <QString>

// Shared two-button question and error message.
namespace GUDialogs {
// Asks with the buttons "Abbruch" (the default) and verb; true only when the
// verb's button was pressed. Closing the dialog counts as "Abbruch".
bool showChoice(const QString& message, const QString& explanation, const QString& verb);
// An error message titled "Error" with the one button "OK".
void showError(const QString& message, const QString& explanation);
} // namespace GUDialogs

// File names split at their last dot.
namespace GUString {
QString getPrefix(const QString& name); // without the last dot and what follows
QString getSuffix(const QString& name); // what follows the last dot ("" without a dot)
} // namespace GUString

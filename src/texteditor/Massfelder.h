#pragma once
#include <QString>

class QLineEdit;
class QWidget;

// The length fields of the editor's page and paragraph dialogs: inches with
// two decimals in the user's decimal separator ("0.00" or "0,00").
namespace Massfelder {
// The text a field shows for a length.
QString alsText(double zoll);
// The length a field's text gives; 0 for text that is no number. A separator
// at either end counts as if a 0 stood there ("5," is 5).
double alsZahl(const QString& text);
// A field that takes 0 to 99.99 (up to two digits before and after the
// separator), with a leading minus sign when vorzeichen; at most maxLaenge
// characters (0: no limit).
QLineEdit* feld(QWidget* parent, const QString& name, bool vorzeichen, int maxLaenge);
} // namespace Massfelder

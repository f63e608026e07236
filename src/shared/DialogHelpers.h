#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <exception>

class QWidget;

// Confirmations, the required-input check, exception reports and centring.
namespace DateiverwaltungUa {
// "Soll" + what + " wirklich gelöscht werden?"; true on "Löschen".
bool ConfirmDelete(const QString& what);
// "Sollen " + what + "daten wirklich importiert werden?"; true on "Import".
bool ConfirmImport(const QString& what);
// True when every text field, combo box and list box among the controls holds
// something; otherwise names the empty ones (names parallel to controls) in
// "Es fehlen notwendige Eingaben" and returns false.
bool CheckEingabe(const QList<QWidget*>& controls, const QStringList& names);
// Shows the exception's class name + " in " + place; always true.
bool HandleException(const std::exception& error, const QString& place);
bool HandleException(const QString& className, const QString& place);
// Demangled class name of the exception's dynamic type ("std::runtime_error").
QString klassenname(const std::exception& error);
// Moves the window to the middle of the main screen.
void WindowToCenter(QWidget* window);
// Top-left corner of a window of this size centred on the screen; negative
// when the window is larger than the screen.
QPoint mittelpunktLage(const QRect& screen, const QSize& window);
} // namespace DateiverwaltungUa

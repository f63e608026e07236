#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <exception>

// Confirmations, exception reports and the centred place of a window.
namespace DateiverwaltungUa {
// "Soll" + what + " wirklich gelöscht werden?"; true on "Löschen". Enter and
// Esc answer "Abbruch".
bool ConfirmDelete(const QString& what);
// The same question saying what goes with it (mitGeloescht, a paragraph above
// "Dieser Vorgang ...").
bool ConfirmDelete(const QString& what, const QString& mitGeloescht);
// "Sollen " + what + "daten wirklich importiert werden?"; true on "Import".
// Enter and Esc answer "Abbruch".
bool ConfirmImport(const QString& what);
// Whether the standard folder may replace the one chosen: true at once when
// none is chosen or it is the standard one; else asks "Soll der Standardpfad
// den gewählten Ordner ersetzen?", naming both folders, and is true on
// "Ersetzen". Enter and Esc answer "Abbrechen": a folder the teacher chose is
// not replaced by a stray key. titel: the asking window's.
bool StandardpfadErsetzen(const QString& gewaehlt, const QString& standard, const QString& titel = {});
// Shows the exception's class name + " in " + place; always true.
bool HandleException(const std::exception& error, const QString& place);
bool HandleException(const QString& className, const QString& place);
// Demangled class name of the exception's dynamic type ("std::runtime_error").
QString klassenname(const std::exception& error);
// Top-left corner of a window of this size centred on the screen; negative
// when the window is larger than the screen.
QPoint mittelpunktLage(const QRect& screen, const QSize& window);
} // namespace DateiverwaltungUa

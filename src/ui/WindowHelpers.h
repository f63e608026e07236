#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// What the shared services do with windows: the required-input check,
// centring, the open windows and their pictures.
namespace DateiverwaltungUa {
// True when every text field, combo box and list box among the controls holds
// something; otherwise names the empty ones (names parallel to controls) in
// "Es fehlen notwendige Eingaben" and returns false.
bool CheckEingabe(const QList<QWidget*>& controls, const QStringList& names);
// Fits the window into the main screen's available area, centred
// (Bildschirm::zentrieren).
void WindowToCenter(QWidget* window);
// The open windows, frontmost first (the active window, then the other visible
// top-level windows).
QList<QWidget*> offeneFenster();
// Saves a picture of the open window at index (0 = frontmost) as a JPEG file
// under a name the user chooses (Fensterbild: the chooser proposes the
// window's title with ".jpg" in the class folder; a name typed without the
// ending gets it); nothing when no such window is open.
void Screenshot(int index);
namespace Fensterbild {
// The window's title as a file name: "Notizen.jpg"; "Fenster.jpg" without a title.
QString name(const QString& titel);
// The class folder, else the home folder.
QString ordner();
} // namespace Fensterbild
} // namespace DateiverwaltungUa

#pragma once
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

// Where windows may stand: the main screen's available area (the screen
// without the desktop's panels). Every window is placed through here, so that
// a school laptop's small screen shows every control, and a test can give a
// screen of its own. (Below the window kit, as the calendar needs it too.)
namespace Bildschirm {
// The available area of the main screen, or the one a test set.
QRect verfuegbar();
// Tests: the area windows are fitted into; an invalid rectangle gives the
// real screen's again.
void setVerfuegbar(const QRect& bereich);

// The window's frame around its inside (title bar, borders): as the window
// manager reports it; until it does, as another shown window has it, or as
// the style's title bar needs.
QMargins rahmen(const QWidget* fenster);

// Where a frame at `rahmenGeometrie` stands moved the least so that it lies in
// the area (its top-left corner); a frame larger than the area stands at the
// area's top or left edge.
QPoint imBereich(const QRect& rahmenGeometrie, const QRect& bereich);

// Fits the window into the area with its frame's top-left corner at `lage`
// (as QWidget::move takes it), or as near to it as the area allows. A window
// larger than the area gets the area's size; when its controls need more
// room than that (its content area's minimum size is larger), the content
// area scrolls, laid out as before. A window that fits keeps its size.
void einpassen(QWidget* fenster, QPoint lage);
// The same where the window stands now.
void einpassen(QWidget* fenster);
// Fitted and centred on the area.
void zentrieren(QWidget* fenster);
// Where a window of this size stands on the area: centred across, 30 pixels
// below the middle (fractions dropped).
QPoint unterDerMitte(const QRect& bereich, QSize fenster);
// Fitted and placed there.
void unterDerMitte(QWidget* fenster);
// Fitted and centred over another window (on the area when there is none).
void ueberFenster(QWidget* fenster, const QWidget* darunter);

// The scroll area around the window's content area, once fitting made one.
QScrollArea* rollbereich(const QWidget* fenster);
} // namespace Bildschirm

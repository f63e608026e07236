#pragma once
#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

#include <functional>

class AutoButton;
class BildFeld;
class QCheckBox;
class QComboBox;
class QFrame;
class QIcon;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QTableView;
class QTextEdit;
class QToolButton;
class QWidget;

// The controls of our windows, built alike. Each factory names the control
// (its object name, which tests find it by) and gives it its parent; place it
// with ui::Placement. Sizes are pixel sizes: the layouts count a point as a
// pixel, so the texts fit their places on any screen. 0 = the default size.
namespace ui {
// The application's font at a pixel size.
QFont pixelFont(int pixels, bool bold = false);

// How a label's text looks.
struct Look {
    int pixels = 0; // 0 = the default size
    bool bold = false;
    QColor colour = {}; // invalid = the palette's text colour
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = false;
    bool underline = false;
};
// A caption: plain text that takes no mouse or keyboard input.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const Look& look = {});

// An icon button showing the picture (none when it is missing).
AutoButton* iconButton(QWidget* parent, const QString& name, const QPixmap* picture);
// A tool button with an icon; flat when it has its icon, with a visible frame
// when the icon is missing. Tab reaches it, a click does not take the focus
// (Tastknopf).
QToolButton* toolButton(QWidget* parent, const QString& name, const QIcon& icon);
// A push button with a caption; Enter presses it as Space does once it has
// the focus.
QPushButton* button(QWidget* parent, const QString& name, const QString& text, int pixels = 0, bool bold = false);
// A one-line text field.
QLineEdit* lineEdit(QWidget* parent, const QString& name, int pixels = 0);
// Whether a text area checks the spelling as the teacher types
// (richtext::pruefeRechtschreibung).
enum class Pruefung { Ohne, Rechtschreibung };
// A plain-text area on white that wraps at its width, with a vertical scroll
// bar; Tab moves the focus on instead of typing a tab character, and text
// pasted or dropped into it is taken as typed (Textwerkzeuge::wieGetippt).
QTextEdit* textEdit(QWidget* parent, const QString& name, Pruefung pruefung = Pruefung::Ohne);
// A check box.
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text, int pixels = 0, bool checked = false);
// A picture that reports a mouse press (BildFeld::MouseDown); the keyboard
// reaches it once the press is connected.
BildFeld* picture(QWidget* parent, const QString& name, const QPixmap* picture);
// Calls handler when the control is pressed with the mouse (the MouseDown of a
// caption or picture), or with Space or Enter once Tab gave it the focus;
// true from it ends the press there.
void onMouseDown(QWidget* control, std::function<bool()> handler);

// The open list of a combo box as wide as its longest entry (at least as
// wide as the box), now and whenever its entries change.
void listeNachEintraegen(QComboBox* box);
// The width a combo box needs to show each of its entries whole when closed.
int breiteFuerEintraege(const QComboBox* box);

// A rectangle filled with a colour.
QFrame* filled(QWidget* parent, const QString& name, const QColor& colour);

// The area below a window's menu bar (MenuBar1::installIn(window) puts the
// bar above it): `size` exactly when fixed (the window fits it and cannot be
// resized), else at least `size`.
QWidget* content(QWidget* window, QSize size, bool fixed);

// Tab (Shift+Tab backwards) goes through the fields in this order, the
// reading order of the window (the order of creation seldom is), round to
// the first again; hidden and disabled ones are passed over. Ctrl+Tab and
// Ctrl+Shift+Tab go the same way. No field keeps Tab: a table or list leaves
// its cells to the arrow keys and a text area takes no tab character; only
// the free text editor's page takes Tab as a character, and Shift+Tab or
// Ctrl+Tab leave it.
void tabFolge(const QList<QWidget*>& felder);
// The arrow keys pass over these columns of the table (spacers): its current
// cell never stops in one.
void ohneTastenhalt(QTableView* tabelle, const QList<int>& spalten);
} // namespace ui

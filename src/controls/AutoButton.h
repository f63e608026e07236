#pragma once
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QLabel;

// Which face an icon button shows. "Other" is a picture set after the faces were built.
enum class AutoButtonFace { None, Normal, Pressed, Disabled, Other };
enum class AutoButtonEvent { Open, Action, MouseDown, MouseUp };

// Press, drag and release behaviour of the icon button, without any window.
// Coordinates are the button's own; inside is 0 < x < width and 0 < y < height.
class AutoButtonState {
public:
    bool enabled = true;
    bool Toggle = false;
    bool toggleOn = false;
    bool dragOutside = false;
    int width = 0;
    int height = 0;
    bool hasCaption = false;
    bool captionBold = false;
    AutoButtonFace face = AutoButtonFace::None;
    bool hasFaces = false;

    // Called for every raised event, in order.
    std::function<void(AutoButtonEvent)> raise;

    void open(bool hasBackdrop);
    bool press(); // true = press taken
    void drag(int x, int y);
    void release(int x, int y);
    void paintIcon();

    bool inside(int x, int y) const { return x > 0 && x < width && y > 0 && y < height; }

private:
    void emitEvent(AutoButtonEvent e);
    void letGo();
};

// Face pictures: pure white is transparent in all of them.
namespace AutoButtonFaces {
QImage normal(const QImage& source);
// Drawn onto a white width x height picture; other pixels at opacity 130 of 255.
QImage disabled(const QImage& source, QSize size);
// Drawn onto a white width x height picture; other pixels darker by 0.2 in value (clamped at 0).
QImage pressed(const QImage& source, QSize size);
} // namespace AutoButtonFaces

// The icon button: a picture that behaves like a push button (or a toggle).
// Set the face with setBackdrop before the button is shown; the faces are built
// when it opens (first show, or an explicit Open()). Tab gives it the focus (a
// click does not); Space pressed and let go, or Enter, are a click in its middle.
class AutoButton : public QWidget {
    Q_OBJECT
public:
    explicit AutoButton(QWidget* parent = nullptr);

    void setBackdrop(const QPixmap& picture);
    QPixmap Backdrop() const { return m_backdrop; }
    AutoButtonFace face() const { return m_state.face; }

    bool Toggle() const { return m_state.Toggle; }
    void setToggle(bool on) { m_state.Toggle = on; }
    bool toggleOn() const { return m_state.toggleOn; }
    void setToggleOn(bool on) { m_state.toggleOn = on; }
    int ButtonType() const { return m_buttonType; }
    void setButtonType(int type) { m_buttonType = type; }
    // Optional caption label, bold while the button is held.
    QLabel* myText() const { return m_myText; }
    void setMyText(QLabel* label) { m_myText = label; }

    QPixmap enabledIcon() const { return m_enabledIcon; }
    QPixmap pressedIcon() const { return m_pressedIcon; }
    QPixmap disabledIcon() const { return m_disabledIcon; }
    QPixmap makeDisabledIcon(const QPixmap& source) const;
    QPixmap makePressedIcon(const QPixmap& source) const;

    // Builds the faces once; runs by itself at the first show.
    void Open();
    bool isOpen() const { return m_opened; }
    // Shows the resting face for the current state.
    void paintIcon();

    const AutoButtonState& state() const { return m_state; }
    QSize sizeHint() const override;

signals:
    void open();
    void Action();
    void MouseDown();
    void MouseUp();

protected:
    bool dragOutside() const { return m_state.dragOutside; }
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool drueckeMitte();
    void lasseLos(bool innen);

    void syncIn();
    void syncOut();
    void onEvent(AutoButtonEvent e);

    AutoButtonState m_state;
    QPixmap m_backdrop;
    QPixmap m_enabledIcon;
    QPixmap m_pressedIcon;
    QPixmap m_disabledIcon;
    QLabel* m_myText = nullptr;
    int m_buttonType = 0;
    bool m_opened = false;
    bool m_pressTaken = false;
    bool m_tasteGedrueckt = false; // the press came from Space
};

#pragma once
#include <QString>
#include <QWidget>

class QFont;
class QLabel;
class QPushButton;

// Height of the message window for a text, apart from the window.
namespace ShowMsgLayout {
constexpr int kWidth = 662;
constexpr int kTextWidth = 622;
// Height in pixels of the text wrapped to the label's width in the label's font.
int textHeight(const QFont& font, const QString& text);
// The window is the text plus 53 pixels: 16 above the label, the button below.
constexpr int windowHeight(int textHeight)
{
    return textHeight + 53;
}
} // namespace ShowMsgLayout

// The info message window: an untitled dark box with light text and "OK".
// One instance at a time; closing destroys it.
class ShowMSG : public QWidget {
    Q_OBJECT
public:
    // The open window, or a new one.
    static ShowMSG* instance();
    // The open window or nullptr (does not create one).
    static ShowMSG* existing();

    QLabel* message() const { return message_; }
    QPushButton* PushClose() const { return pushClose_; }

    void PushClose_Action();
    // True when the key was handled (Escape closes the window).
    bool PushClose_KeyDown(int key);

    // Gives the label the text height t and the window t + 53; the top-left
    // corner stays.
    void setTextHeight(int t);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ShowMSG();
    void placeButton();
    QLabel* message_ = nullptr;
    QPushButton* pushClose_ = nullptr;
};

namespace globalsModule {
// Shows a help text in the message window, modeless; returns at once.
void ShowMessage(const QString& text);
} // namespace globalsModule

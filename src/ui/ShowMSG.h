#pragma once
#include "ui/SingleWindow.h"

#include <QString>

class QFont;
class QWidget;
namespace ui {
class Placement;
}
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

// The info message window: a dark box with light text and "OK", titled with
// the window whose info it shows.
// One instance at a time; closing destroys it.
class ShowMSG : public ui::SingleWindow<ShowMSG> {
    Q_OBJECT
    friend SingleWindow;

public:
    static ShowMSG* instance() { return get(); }

    QLabel* message() const { return m_message; }
    QPushButton* PushClose() const { return m_pushClose; }

    void PushClose_Action();
    // True when the key was handled (Escape closes the window).
    bool PushClose_KeyDown(int key);

    // Gives the label the text height t and the window t + 53; the top-left
    // corner stays.
    void setTextHeight(int t);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ShowMSG();
    ui::Placement* m_place = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_pushClose = nullptr;
};

namespace globalsModule {
// Shows a help text in the message window, modeless; returns at once. The
// window is titled with the window whose info icon asked (`von`), else with
// the window that asks now, as a question would be.
void ShowMessage(const QString& text, const QWidget* von = nullptr);
} // namespace globalsModule

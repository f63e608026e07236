#pragma once
#include "ui/SingleWindow.h"

#include <QEvent>
#include <QRect>
#include <QSize>
#include <QString>

class AutoButton;
class QLabel;
class QTextEdit;
namespace ui {
class Placement;
}

// Control places of the text window for a content size; the controls keep
// their distances to the edges they are locked to (laid out for 748 x 546).
namespace Preview1Layout {
struct Places {
    QRect TextArea1, StaticText1, AutoButton1, AutoButton2, Label2;
};
Places places(QSize content);
// Top-left corner above the competence window: centred across the screen,
// 50 pixels above the competence window's top, but not above the screen.
QPoint aboveCompetenceWindow(const QRect& screen, QSize window, int competenceTop);
constexpr int kMinTextSize = 2;
// The text size after a press of a size button (larger or smaller by 2
// points), never below kMinTextSize.
int nextTextSize(int size, bool larger);
} // namespace Preview1Layout

// The text window "Textfeld": a large editable text and two text-size buttons.
// Shows longer info texts for other windows and is the editor of the
// competence window's additional text. One instance; closing (also by Esc
// and Ctrl+W) destroys it.
// get() builds, places and shows a new one when none is open.
class Preview1 : public ui::SingleWindow<Preview1> {
    Q_OBJECT
    friend SingleWindow;

public:
    static Preview1* instance() { return get(); }
    // The open one, or a new one built as a window of `besitzer` (gehoertZu).
    static Preview1* instanceFuer(QWidget* besitzer);

    // The competence window registers a function that returns its top edge
    // (opening it when needed); the text window places itself above it while
    // globalsModule::FuebZusatz is set. Unset: the text window is centred.
    using CompetenceTop = int (*)();
    static void setCompetenceTop(CompetenceTop f);

    ~Preview1() override;

    QTextEdit* TextArea1() const { return m_textArea1; }
    QLabel* StaticText1() const { return m_staticText1; }
    AutoButton* AutoButton1() const { return m_autoButton1; }
    AutoButton* AutoButton2() const { return m_autoButton2; }
    QLabel* Label2() const { return m_label2; }

    // Sent to the open text window before another text replaces the one it
    // shows: a filter that ignores it keeps the text (its owner's input there
    // is not saved, and the teacher went back).
    static QEvent::Type ersetzenEvent();

    int textSize() const;
    void setTextSize(int points);

    // Belongs to `fenster`: the window manager keeps it in front of that
    // window whatever happens (a click into it, minimising and restoring it)
    // and minimises it along. nullptr: a window of its own again. Stays shown
    // where it was.
    void gehoertZu(QWidget* fenster);

    void AutoButton1_Action();
    void AutoButton2_Action();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Preview1();
    void opened();
    void Event_Open();
    bool Event_CancelClose();
    void Event_Close();
    // The size the layout needs with the controls shown now.
    void mindestgroesseAnpassen();

    QTextEdit* m_textArea1 = nullptr;
    QLabel* m_staticText1 = nullptr;
    AutoButton* m_autoButton1 = nullptr;
    AutoButton* m_autoButton2 = nullptr;
    QLabel* m_label2 = nullptr;
    ui::Placement* m_plan = nullptr;
    bool m_closed = false;
};

namespace DateiverwaltungUa {
// Shows a text in the text window with a title and a size; the hint about
// saving in the competence window only when showHint. Returns at once.
void textfenster1(const QString& title, const QString& text, int width, int height, bool showHint);
} // namespace DateiverwaltungUa

#pragma once
#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

enum class imSplitterIs { DockedBefore = 0, DockedAfter = 1, NotDocked = 2 };
enum class SplitterEvent { Docked, Undocked, SplitterMoved };

// Moving, limiting and docking of a splitter bar and its attached controls,
// without any window. Positions are whole pixels; the mouse is in screen points.
class SplitterLogic {
public:
    // A control attached to the bar: how to read and set its geometry.
    struct Attached {
        std::function<QRect()> get;
        std::function<void(const QRect&)> set;
    };

    bool DockBefore = true;
    int DockBeforeSize = 40;
    bool DockAfter = true;
    int DockAfterSize = 40;
    int DoubleClickAction = 0;
    int MinBeforeArea = 0;
    int MinAfterArea = 0;

    QRect bar;    // the bar's geometry in its window
    QSize window; // the size of the window holding it
    bool horizontal = false;
    bool docked = false;
    imSplitterIs dockedPosition = imSplitterIs::NotDocked;
    QPoint last; // mouse at the last press or accepted move

    std::vector<Attached> before, after, beforeNoResize, afterNoResize;
    // Raised events: Docked(toStart), Undocked(wasStart), SplitterMoved(left, top).
    std::function<void(SplitterEvent, int, int)> raise;

    void open(); // fixes the orientation from the bar's shape
    void press(QPoint mouse) { last = mouse; }
    // One move step; a zero delta stands for the mouse movement since the last
    // recorded point. False when nothing moved (step dropped or no movement).
    bool moveSplitter(int dx, int dy, QPoint mouse);
    // Release: docks when the bar stands in a docking zone.
    void release(QPoint mouse);
    // Double-click: the configured dock. False when the bar is docked (nothing happens).
    bool doubleClick(QPoint mouse);
    void Dock(bool toStart, QPoint mouse);

private:
    void emitEvent(SplitterEvent e, int a, int b);
    void adjust(int delta);
};

// The splitter bar: dragged, it shares the space between the controls before and
// after it. A bar wider than high is horizontal, every other bar vertical.
class imSplitter : public QWidget {
    Q_OBJECT
public:
    explicit imSplitter(QWidget* parent = nullptr);

    // Before controls are resized (far edge follows), after controls moved and resized.
    void AddControl(QWidget* control, bool before);
    // Controls moved along with the bar, keeping their size.
    void AddControlNoResize(QWidget* control, bool before);
    void MoveSplitter(int dx, int dy);
    void Dock(bool toStart);

    bool IsDocked() const { return m_logic.docked; }
    imSplitterIs IsDockedPosition() const { return m_logic.dockedPosition; }
    bool isHorizontal() const { return m_logic.horizontal; }

    void setDockBefore(bool on) { m_logic.DockBefore = on; }
    void setDockBeforeSize(int px) { m_logic.DockBeforeSize = px; }
    void setDockAfter(bool on) { m_logic.DockAfter = on; }
    void setDockAfterSize(int px) { m_logic.DockAfterSize = px; }
    void setDoubleClickAction(int a) { m_logic.DoubleClickAction = a; }
    void setMinBeforeArea(int px) { m_logic.MinBeforeArea = px; }
    void setMinAfterArea(int px) { m_logic.MinAfterArea = px; }
    QColor BackColor = QColor(0xFF, 0xFF, 0xD4); // kept for layouts; not painted
    bool HasBackColor = true;

    // Runs the open handling once (orientation, Open); done by itself at the first show.
    void openBar();

signals:
    void Docked(bool toStart);
    void Undocked(bool wasStart);
    void SplitterMoved(int left, int top);
    void MouseDown(int x, int y);
    void MouseDrag(int x, int y);
    void Open();
    void DoubleClick(int x, int y);
    void MouseUp(int x, int y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    SplitterLogic::Attached attach(QWidget* control);
    void syncIn();
    void syncOut();

    SplitterLogic m_logic;
    bool m_opened = false;
};

#pragma once
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QWidget>

// Grey values of the strip's rows: 255 at the top down to 224 in the middle row
// and back, with the single-precision running value of the drawing. A strip
// lower than 2 pixels has no middle and stays white.
QList<int> headerShades(int height);
// Where the strip sits over a list: the list's left and width, one row high,
// its last row on the list's top row.
QRect headerPlacement(const QRect& list, int rowHeight);

// A strip of column headings drawn over a list whose own heading row is off.
// Purely a display: it takes no mouse, key or focus.
class ListBoxHeader : public QWidget {
    Q_OBJECT
public:
    explicit ListBoxHeader(QWidget* parent = nullptr);
    void Add_Header(const QString& text);
    void Attach_to_Listbox(QTableView* list);
    QStringList headers() const { return xHeader; }
    // The headings' font: bold, the list's family at 12 pixels.
    QFont headerFont() const;
    // Where column i's heading stands, in the strip's coordinates: the
    // column's visible part over the list's viewport, never over its scroll bar.
    QRect headerRect(int i) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void place();
    QTableView* list() const { return qobject_cast<QTableView*>(xParent.data()); }

    QStringList xHeader;
    QPointer<QWidget> xParent; // the list (a sibling; not owned)
};

#pragma once
#include "competence/KompetenzRaster.h"
#include "competence/KompetenzStand.h"
#include "controls/BildFeld.h"
#include "ui/Placement.h"

#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class SelectCellLB;
class imSplitter;
namespace ui {
class Placement;
}

// One area list (Libo): nine rows of 65 pixels, the text column 200 wide and
// five level columns sharing the rest. Everything it shows is painted from the
// window's grid and marks; it keeps no state of its own but the cell the
// keyboard is on: Tab gives the list the focus (a click does not), the arrow
// keys move among the level cells and Space or Enter mark one as a click does.
class KompetenzListe : public QWidget {
    Q_OBJECT
public:
    KompetenzListe(int index, const KompetenzRaster* raster, const KompetenzStand* stand, QWidget* parent);
    int index() const { return m_index; }
    // The layout's row height, and the least a lower list (a small screen)
    // gives its rows: four lines of a competence's text still show.
    static constexpr int kZeilenHoehe = 65;
    static constexpr int kMindestZeile = 56;
    int zeilenHoehe() const;
    static constexpr int kTextBreite = 200;
    static constexpr int kBildOben = 24; // top of the level pictures in the heading row
    // Base lines of a level heading of that many lines: one line at 16; two
    // lines above the level picture.
    static QList<int> kopfBasislinien(const QFontMetrics& fm, int zeilen);
    // The cell under a point; false outside the rows.
    bool zelleBei(QPoint p, int& zeile, int& spalte) const;
    QRect zelle(int zeile, int spalte) const;

signals:
    void CellClick(int zeile, int spalte);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void hintergrund(QPainter& p, QRect r, int zeile, int spalte);
    void text(QPainter& p, QRect r, int zeile, int spalte);
    int m_index;
    const KompetenzRaster* m_raster;
    const KompetenzStand* m_stand;
    int m_zeile = 1, m_spalte = 1; // the keyboard's level cell
};

// One overall-level ball (Gesmt1..4, index 1..5), 14 x 14: shows its face.
class KugelFeld : public QWidget {
    Q_OBJECT
public:
    KugelFeld(int bereich, int index, const KompetenzStand* stand, QWidget* parent);
    int index() const { return m_index; }

signals:
    void MouseDown(int bereich, int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    int m_bereich, m_index;
    const KompetenzStand* m_stand;
};

// The four area lists stacked with their splitters, as both competence windows
// hold them (index 1 to 4; 0 unused): when splitter n opens, it docks the list
// above it and moves the lists, splitters and the bottom frame below it along.
struct BereichStapel {
    std::array<QWidget*, 5> libo{};
    std::array<imSplitter*, 5> splitter{};
    QWidget* unten = nullptr;
};
void splitterOeffnen(const BereichStapel& stapel, int n);

// The parts both competence windows build alike on their content area, at the
// same places of their layouts.
namespace KompetenzFenster {
// Lower than the layout (a laptop's screen), the area lists and what stands
// beside them give way down to their least row height, so that the bottom
// band with the pupil list stays in view; higher, they stay as laid out and
// the pupil list takes the room.
inline constexpr unsigned kBereichHalt = ui::L | ui::T | ui::B | ui::NurSchrumpfen;
inline constexpr unsigned kSchuelerHalt = ui::L | ui::T | ui::B | ui::NurWachsen;
// The window's smallest content: as wide as laid out, as low as the area
// lists allow.
QSize mindestInhalt(const ui::Placement& p, int breite);
// "Kompetenzeinschätzungen:" at the top, the pupil's name beside it (returned).
QLabel* kopfzeile(QWidget* inhalt, ui::Placement& p);
// The four area lists side by side, their tops at `oben` (the fourth one pixel
// higher); a click on a cell reports the list's number with the cell.
std::array<KompetenzListe*, 5> bereichsListen(QWidget* inhalt, ui::Placement& p, int oben,
                                              const KompetenzRaster* raster, const KompetenzStand* stand,
                                              const std::function<void(int bereich, int zeile, int spalte)>& klick);
// The splitter bars beside the lists, from left to right 1, 3, 2, 4, their
// tops from `oben`; opening bar n reports n.
std::array<imSplitter*, 5> splitterLeisten(QWidget* inhalt, ui::Placement& p, int oben,
                                           const std::function<void(int n)>& oeffnen);
// The letter strip beside the pupil list: two rows of 13 cells, one picked at
// a time, as high as the letters need (the few pixels more than the layout's
// 30 are taken above it; its bottom stays with the bottom band).
SelectCellLB* buchstabenLeiste(QWidget* inhalt, ui::Placement& p);
// The grid choice inside its red frame (`rahmen` in the content area, `wahl`
// in the frame); it keeps its distance to the bottom edge.
QComboBox* rasterWahl(QWidget* inhalt, ui::Placement& p, const QRect& rahmen, const QRect& wahl);
// The certificate date field takes day, month and year as the short date
// form writes them, with dots or slashes.
void alsDatumsfeld(QLineEdit* feld);
// The topmost selected row of the pupil list; -1 when none is.
int ersteAuswahl(const QTreeWidget* liste);
// Selects the pupil's row alone, as its current row, without a selection
// signal: the pupil shown stays chosen when his input could not be saved,
// also while a key of the list is still moving it.
void nurAuswaehlen(QTreeWidget* liste, int schNummer);
} // namespace KompetenzFenster

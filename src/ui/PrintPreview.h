#pragma once
#include "printing/Vorschauseite.h"
#include "ui/SingleWindow.h"

#include <QImage>
#include <QSize>

class QLabel;
namespace ui {
class Placement;
}
class QScrollBar;
class QToolButton;

namespace globalsModule {
extern bool printprev; // True while the print preview is open
}

// Sizing, fitting, zoom and scroll rules of the preview, without a window.
namespace Vorschau {
struct Groesse {
    QSize fenster;
    QSize flaeche; // the canvas
};
// Window size at open for a page `seitenBreite` pixels wide on a screen,
// given the window's chrome (window minus canvas).
Groesse oeffnungsGroesse(int seitenBreite, QSize bildschirm, QSize chrome);
// The factor at which the page covers the canvas in both directions.
double fitFaktor(QSize flaeche, QSize seite);
double zoomIn(double f);
double zoomOut(double f);

// A scroll bar's range for an extent on a canvas extent: symmetric about 0
// when the page is more than half the canvas larger; back to 0..0 when it no
// longer is and the range was symmetric; else unchanged.
struct Bereich {
    int min;
    int max;
};
Bereich scrollBereich(int ausdehnung, int flaeche, Bereich bisher);
} // namespace Vorschau

class PreviewCanvas;

// "Voransicht": shows the preview pages Druck::p one at a time; its print and
// exit buttons set Druck::gPrintOkay. Only the shown page is rastered, at the
// shown zoom; the page list itself is never altered.
// get() builds it on the current page list.
class PrintPreview : public ui::SingleWindow<PrintPreview> {
    Q_OBJECT
    friend SingleWindow;

public:
    // Builds the preview, shows it modally and returns when it has closed.
    static void zeigeModal();

    // A copy of the source scaled by f; the source itself when f is exactly 1
    // or there is no source; a null picture when the copy cannot be made.
    static QImage ScalePicture(const QImage& source, double f);

    // Controls and state, for the caller and for tests.
    PreviewCanvas* Preview() const { return m_preview; }
    QScrollBar* vertScrollBar() const { return m_vert; }
    QScrollBar* HorzScrollBar() const { return m_horz; }
    QToolButton* AutoButton1() const { return m_next; }
    QToolButton* AutoButton2() const { return m_prev; }
    QToolButton* plus1() const { return m_plus; }
    QToolButton* minus1() const { return m_minus; }
    QToolButton* PrintButton() const { return m_print; }
    QToolButton* Ausgang1() const { return m_exit; }
    QLabel* bildz() const { return m_bildz; }
    double factor1() const { return m_factor1; }
    int leftmargin() const { return m_leftmargin; }
    const Druck::Vorschauseite& pic() const { return m_pic; }

    void AutoButton1_Action();
    void AutoButton2_Action();
    void plus1_Action();
    void minus1_Action();
    void PrintButton_Action();
    void Ausgang1_Action();

    // Draws the shown page on the canvas (grey where there is no page).
    void Preview_Paint(QPainter& g);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    PrintPreview();
    void Event_Open();
    void neuAnzeigen(); // page shown anew: fit at the next update
    void aktualisiere();
    void setzeBereich(QScrollBar* bar, int ausdehnung, int flaeche);

    PreviewCanvas* m_preview;
    QScrollBar* m_vert;
    QScrollBar* m_horz;
    QToolButton* m_prev;
    QToolButton* m_next;
    QToolButton* m_plus;
    QToolButton* m_minus;
    QToolButton* m_print;
    QToolButton* m_exit;
    QLabel* m_bildz;
    QLabel* m_staticText1;

    double m_factor1 = 1;
    bool m_fit = true;
    int m_leftmargin = 0;
    Druck::Vorschauseite m_pic;
    // m_pic rastered at m_factor1, made once per page and factor.
    QImage m_shown;
    Druck::Vorschauseite m_shownSeite;
    double m_shownFactor = 0;
    ui::Placement* m_place;
};

class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PreviewCanvas(PrintPreview* owner);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    PrintPreview* m_owner;
};

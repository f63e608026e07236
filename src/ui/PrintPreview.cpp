/*
 * Shows prepared pages in a modal window with paging, zoom, scrolling and a choice to print or
 * leave. Pages come from the shared list Druck::p, with Druck::bild as the current index; the
 * choice goes back through Druck::gPrintOkay. Page changes, resizes and zoom steps meet in
 * aktualisiere(), which settles factor and scroll ranges and then asks for a repaint. The canvas
 * hands its painting back to the window, which draws a cached raster or replays the page. The
 * sizing rules in Vorschau need no window.
 */
#include "ui/PrintPreview.h"

#include "controls/Bildschirm.h"
#include "printing/Druck.h"
#include "shared/ProgramFolder.h"
#include "ui/Factories.h"
#include "ui/Placement.h"
#include "ui/Schliesstasten.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

namespace globalsModule {
bool printprev = false;
}

// ---- Rules without a window

namespace Vorschau {
// Example: a page 900 wide, chrome 15 x 69 and a screen 1920 x 1080 give 915 < 1910, so the window
// is 915 x 900 and the canvas 900 x 831. A page 2000 wide on 1024 x 768 does not fit: the width
// becomes min(1200, 964) = 964.
Groesse oeffnungsGroesse(int seitenBreite, QSize bildschirm, QSize chrome)
{
    const int m = seitenBreite + chrome.width();
    QSize fenster;
    if (m < bildschirm.width() - 10)
        fenster = QSize(m, bildschirm.height() - 180);
    else
        fenster = QSize(int(qMin(1200.0, double(bildschirm.width() - 60))), bildschirm.height() - 180);
    // On a screen less than 244 high the subtraction of 180 would leave under 64 pixels, or even a
    // negative height.
    fenster = fenster.expandedTo(QSize(64, 64));
    return {fenster, fenster - chrome};
}

// The larger ratio wins, so the page fills the canvas and may overhang it in one direction. Canvas
// 900 x 831 and page 900 x 1273: max(1.0, 0.65) = 1.0, full width with the rest reached by
// scrolling. An empty page gives 1 and avoids a division by zero.
double fitFaktor(QSize flaeche, QSize seite)
{
    if (seite.isEmpty())
        return 1;
    return qMax(double(flaeche.width()) / seite.width(), double(flaeche.height()) / seite.height());
}

// Quarter steps with a ceiling: 1.1 becomes 1.35, 2.4 stops at 2.5.
double zoomIn(double f)
{
    return qMin(f + 0.25, 2.5);
}
double zoomOut(double f)
{
    return qMax(f - 0.25, 0.25);
}

// Extent 1000 on a canvas of 600 gives r = 700 and the range -700..700. With extent 300, r is 0: a
// range with a negative minimum collapses to 0..0, while the initial 0..100 is left as it is.
Bereich scrollBereich(int ausdehnung, int flaeche, Bereich bisher)
{
    const int r = int(ausdehnung - flaeche / 2.0);
    if (r > 0)
        return {-r, r};
    if (bisher.min < 0)
        return {0, 0};
    return bisher;
}
} // namespace Vorschau

// ---- Window

namespace {
constexpr QSize kDesign(580, 436);

QIcon bundleIcon(const QString& file)
{
    const QPixmap pm(QDir(ProgramFolder::resourcesPath()).filePath(file));
    return pm.isNull() ? QIcon() : QIcon(pm);
}
} // namespace

PrintPreview::PrintPreview() : SingleWindow(QStringLiteral("PrintPreview"), QStringLiteral("Voransicht"), Qt::Window)
{
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setFocusPolicy(Qt::StrongFocus);
    // The window is still hidden, so Qt holds the resize event back until it is shown.
    // resizeEvent() uses m_preview and the scroll bars, which do not exist yet here.
    resize(kDesign);
    m_place = new ui::Placement(this, kDesign);
    using ui::B, ui::L, ui::R, ui::T;

    m_preview = m_place->place(new PreviewCanvas(this), 0, 0, 565, 367, L | T | R | B);
    m_preview->setObjectName(QStringLiteral("Preview"));
    for (QScrollBar** bar : {&m_vert, &m_horz}) {
        *bar = new QScrollBar(bar == &m_vert ? Qt::Vertical : Qt::Horizontal, this);
        (*bar)->setRange(0, 100);
        (*bar)->setValue(0);
        (*bar)->setSingleStep(1);
        (*bar)->setPageStep(20);
        (*bar)->setFocusPolicy(Qt::NoFocus);
        // Arrows and slider keep their room however small the window gets.
        (*bar)->setMinimumSize((*bar)->sizeHint());
    }
    m_vert->setObjectName(QStringLiteral("vertScrollBar"));
    m_horz->setObjectName(QStringLiteral("HorzScrollBar"));
    // The horizontal bar reports its value only when the slider is released; the vertical one
    // moves the page during the drag.
    m_horz->setTracking(false);
    m_place->place(m_vert, 564, 0, 16, 366, T | R | B);
    m_place->place(m_horz, -1, 366, 566, 15, L | R | B);
    auto knopf = [this](const char* name, const char* file, const QRect& r, unsigned locks) {
        return m_place->place(ui::toolButton(this, QLatin1String(name), bundleIcon(QLatin1String(file))), r, locks);
    };
    m_prev = knopf("AutoButton2", "ArrowButtonL.tiff", {14, 395, 26, 26}, L | B);
    m_next = knopf("AutoButton1", "ArrowButtonR.tiff", {74, 395, 26, 26}, L | B);
    m_plus = knopf("plus1", "plus2mini.png", {359, 397, 26, 26}, R | B);
    m_minus = knopf("minus1", "minus2mini.png", {397, 397, 26, 26}, R | B);
    m_print = knopf("PrintButton", "print.png", {454, 393, 38, 31}, R | B);
    m_exit = knopf("Ausgang1", "ausgang.png", {519, 386, 32, 30}, R | B);
    m_print->setAutoRaise(false); // bevel buttons
    m_exit->setAutoRaise(false);
    m_print->setIconSize(QSize(28, 24));
    m_exit->setIconSize(QSize(24, 24));
    m_bildz = m_place->place(ui::label(this, QStringLiteral("bildz"), QStringLiteral("1"),
                                       {.colour = QColor(0, 0, 0xFF), .align = Qt::AlignCenter}),
                             44, 398, 27, 20, L | B);
    m_staticText1 = m_place->place(ui::label(this, QStringLiteral("StaticText1"), QStringLiteral("Ausgang"),
                                             {.pixels = 11, .align = Qt::AlignCenter}),
                                   507, 419, 56, 14, R | B);

    connect(m_next, &QToolButton::clicked, this, &PrintPreview::AutoButton1_Action);
    connect(m_prev, &QToolButton::clicked, this, &PrintPreview::AutoButton2_Action);
    connect(m_plus, &QToolButton::clicked, this, &PrintPreview::plus1_Action);
    connect(m_minus, &QToolButton::clicked, this, &PrintPreview::minus1_Action);
    connect(m_print, &QToolButton::clicked, this, &PrintPreview::PrintButton_Action);
    connect(m_exit, &QToolButton::clicked, this, &PrintPreview::Ausgang1_Action);
    // Esc and Ctrl+W leave it as "Ausgang" does: nothing is printed.
    ui::schliesstMitTasten(this, [this] { Ausgang1_Action(); });
    // Scrolling keeps the zoom; it only moves the page.
    connect(m_vert, &QScrollBar::valueChanged, m_preview, qOverload<>(&QWidget::update));
    connect(m_horz, &QScrollBar::valueChanged, m_preview, qOverload<>(&QWidget::update));
    // No smaller than the layout works in: the controls would come to lie on each other.
    setMinimumSize(minimumSize().expandedTo(m_place->mindestgroesse()));
    // The page takes the keys first (its arrows scroll); Tab goes on to the buttons below.
    setFocus(Qt::OtherFocusReason);
    // Comes last because it measures the canvas, sets the page number and adjusts both scroll
    // bars.
    Event_Open();
}

void PrintPreview::Event_Open()
{
    globalsModule::printprev = true;
    // Window minus canvas, taken before the resize below while both sizes still belong together;
    // at the design size it is 15 x 69.
    const QSize chrome = size() - m_preview->size();
    Druck::bild = 0;
    m_bildz->setText(QStringLiteral("1"));
    m_pic = Druck::p.isEmpty() ? Druck::Vorschauseite() : Druck::p.first();

    const QRect frei = Bildschirm::verfuegbar();
    const QSize bildschirm = frei.isEmpty() ? QSize(1024, 768) : frei.size();
    const Vorschau::Groesse g = Vorschau::oeffnungsGroesse(m_pic.width(), bildschirm, chrome);
    resize(g.fenster);
    // A hidden window gets no resize event yet, so the controls are arranged by hand; the canvas
    // width is read right after.
    m_place->arrange();
    // Compares the unscaled page width and is decided only at opening: later zooming or resizing
    // keeps the margin.
    if (m_pic.width() + chrome.width() < m_preview->width())
        m_leftmargin = chrome.width() + 2;
    Bildschirm::zentrieren(this);
    neuAnzeigen();
}

// Blocks in a local event loop until the window object is destroyed. Closing must therefore delete
// the window; merely hiding it would leave the loop running.
void PrintPreview::zeigeModal()
{
    PrintPreview* w = get();
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    w->raise();
    w->activateWindow();
    loop.exec();
}

QImage PrintPreview::ScalePicture(const QImage& source, double f)
{
    if (source.isNull() || f == 1.0)
        return source;
    // Truncation can reach zero: a width of 3 at factor 0.25 gives 0, and the result is a null
    // picture.
    const int w = int(f * source.width());
    const int h = int(f * source.height());
    if (w <= 0 || h <= 0)
        return QImage();
    QImage copy = source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (copy.isNull())
        return QImage();
    return copy.convertToFormat(QImage::Format_RGB32);
}

void PrintPreview::neuAnzeigen()
{
    m_fit = true;
    aktualisiere();
}

// A pending fit is carried out once and then cleared, so a factor set by the zoom buttons
// survives. Without a page the fit stays pending. Scroll values are pixel offsets and are not
// rescaled, so zooming grows the page from its top left corner.
void PrintPreview::aktualisiere()
{
    if (!m_pic.isNull()) {
        if (m_fit) {
            m_factor1 = Vorschau::fitFaktor(m_preview->size(), m_pic.size());
            m_fit = false;
        }
        setzeBereich(m_horz, int(m_pic.width() * m_factor1), m_preview->width());
        setzeBereich(m_vert, int(m_pic.height() * m_factor1), m_preview->height());
    }
    m_preview->update();
}

void PrintPreview::setzeBereich(QScrollBar* bar, int ausdehnung, int flaeche)
{
    const auto b = Vorschau::scrollBereich(ausdehnung, flaeche, {bar->minimum(), bar->maximum()});
    // A smaller range pulls the value in with it: at 500, a new range of -300..300 leaves the bar
    // at 300.
    if (b.min != bar->minimum() || b.max != bar->maximum())
        bar->setRange(b.min, b.max);
    if (bar == m_horz && b.min < 0)
        bar->setEnabled(true);
}

void PrintPreview::Preview_Paint(QPainter& g)
{
    // Must cover the whole canvas first, since Qt does not clear the background of an opaque
    // widget.
    g.fillRect(m_preview->rect(), QColor(0xCC, 0xCC, 0xCC));
    if (Druck::bild < 0 || Druck::bild >= Druck::p.size() || Druck::p[Druck::bild].isNull() || m_pic.isNull())
        return;
    // Raising a scroll value moves the page left or up; negative values push it right or down.
    const QPointF ecke(m_leftmargin - m_horz->value(), -m_vert->value());
    // Rastered once per page and factor; a zoomed page larger than this is
    // drawn from its commands at every paint instead of held in memory.
    constexpr qint64 kHoechstens = 32ll << 20;
    // Four bytes per pixel, counted in 64 bits so that large pages cannot overflow. A page of 1000
    // x 1400 takes 28,350,000 bytes at 2.25 and is rastered; at 2.5 it takes 35,000,000, above the
    // limit of 33,554,432, and is replayed.
    const qint64 bytes = qint64(m_pic.width() * m_factor1) * qint64(m_pic.height() * m_factor1) * 4;
    if (bytes <= kHoechstens) {
        // The page is compared as well as the factor, because pages of equal size share the same
        // fit factor.
        if (!(m_shownSeite == m_pic) || m_shownFactor != m_factor1 || m_shown.isNull()) {
            m_shown = QImage(); // the old raster goes first
            m_shown = m_pic.raster(m_factor1);
            m_shownSeite = m_pic;
            m_shownFactor = m_factor1;
        }
        if (!m_shown.isNull()) {
            g.drawImage(ecke, m_shown);
            return;
        }
    }
    // Reached when the page is over the limit or its raster failed; the old raster is released, so
    // coming back to a smaller zoom rasters again.
    m_shown = QImage();
    g.save();
    g.setClipRect(m_preview->rect());
    g.translate(ecke);
    g.scale(m_factor1, m_factor1);
    // Lays white paper under the page, in page coordinates, as the canvas behind it is grey.
    g.fillRect(QRectF(QPointF(0, 0), QSizeF(m_pic.size())), Qt::white);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    m_pic.abspielen(g);
    g.restore();
}

// Stays on the current page when there is no next one or the next is null; otherwise the new page
// starts fitted again.
void PrintPreview::AutoButton1_Action()
{
    const int n = Druck::bild + 1;
    if (n < 0 || n >= Druck::p.size() || Druck::p[n].isNull())
        return;
    Druck::bild = n;
    m_bildz->setText(QString::number(Druck::bild + 1));
    m_pic = Druck::p[Druck::bild];
    neuAnzeigen();
}

void PrintPreview::AutoButton2_Action()
{
    // On the first page the index stays 0 and the page is merely fitted again. With an empty list
    // an empty page is used instead of reading past the end.
    Druck::bild = qMax(Druck::bild - 1, 0);
    m_bildz->setText(QString::number(Druck::bild + 1));
    m_pic = Druck::bild < Druck::p.size() ? Druck::p[Druck::bild] : Druck::Vorschauseite();
    neuAnzeigen();
}

void PrintPreview::plus1_Action()
{
    m_factor1 = Vorschau::zoomIn(m_factor1);
    aktualisiere();
}

void PrintPreview::minus1_Action()
{
    m_factor1 = Vorschau::zoomOut(m_factor1);
    aktualisiere();
}

void PrintPreview::PrintButton_Action()
{
    // The result is set before close(), so it is in place when zeigeModal() returns to its caller.
    Druck::gPrintOkay = true;
    Druck::factor = 1;
    close();
}

void PrintPreview::Ausgang1_Action()
{
    Druck::gPrintOkay = false;
    close();
}

// Left and right turn pages; other keys that arrive here refit the shown page and so drop a zoom.
void PrintPreview::keyPressEvent(QKeyEvent* e)
{
    m_fit = true;
    if (e->key() == Qt::Key_Left)
        AutoButton2_Action();
    else if (e->key() == Qt::Key_Right)
        AutoButton1_Action();
    else
        aktualisiere();
    e->ignore(); // not consumed
}

void PrintPreview::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e); // the placement has placed the controls
    // A new canvas size fits the page again, which replaces a zoom chosen with the buttons.
    neuAnzeigen();
}

void PrintPreview::closeEvent(QCloseEvent* e)
{
    globalsModule::printprev = false;
    SingleWindow::closeEvent(e);
}

// ---- Canvas

PreviewCanvas::PreviewCanvas(PrintPreview* owner) : QWidget(owner), m_owner(owner)
{
    // Qt skips erasing the background, which avoids flicker but obliges Preview_Paint() to fill
    // the full area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PreviewCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    m_owner->Preview_Paint(g);
}

/*
 * Shows the preview pages in a modal window with paging, zoom and scrolling, and leaves the user's
 * choice in Druck::gPrintOkay. The rules for window size, zoom and scroll range are plain
 * functions in Vorschau, which the window feeds with its current sizes. A change of page or window
 * size goes through neuAnzeigen(), which fits the page again, while the zoom buttons call
 * aktualisiere() directly and so keep their factor. Both ask the canvas to repaint, and its paint
 * event calls back into Preview_Paint(). The current page number is the global Druck::bild.
 */
#include "printing/PrintPreview.h"

#include "printing/Druck.h"
#include "shared/ProgramFolder.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

#include <array>

namespace globalsModule {
bool printprev = false;
}

// ---- Rules without a window

namespace Vorschau {
// Sizes the window so that the page fits its width at full size, where chrome is what the window
// needs beyond the page area. A page 1000 wide with a chrome of 15 x 69 on a 1920 x 1080 screen
// gives a window of 1015 x 900 and an area of 1000 x 831. On a 1024 x 768 screen 1015 is not below
// 1014, so the window becomes 964 x 588.
Groesse oeffnungsGroesse(int seitenBreite, QSize bildschirm, QSize chrome)
{
    const int m = seitenBreite + chrome.width();
    QSize fenster;
    if (m < bildschirm.width() - 10)
        fenster = QSize(m, bildschirm.height() - 180);
    else
        fenster = QSize(int(qMin(1200.0, double(bildschirm.width() - 60))), bildschirm.height() - 180);
    // On a very small screen the deductions could leave nothing or a negative size; 64 is also the
    // window's minimum.
    fenster = fenster.expandedTo(QSize(64, 64));
    return {fenster, fenster - chrome};
}

// Takes the larger ratio, so the page covers the area both ways and may stick out in one of them.
// For an area of 1000 x 831 and a page of 1000 x 1400 the ratios are 1 and 0.59: the page fills
// the width and is scrolled in height. An empty page gives 1, which avoids a division by zero.
double fitFaktor(QSize flaeche, QSize seite)
{
    if (seite.isEmpty())
        return 1;
    return qMax(double(flaeche.width()) / seite.width(), double(flaeche.height()) / seite.height());
}

double zoomIn(double f)
{
    // The last step is cut short at the limit: 2.4 becomes 2.5, not 2.65.
    return qMin(f + 0.25, 2.5);
}
double zoomOut(double f)
{
    // Stops at 0.25, so 0.4 does not become 0.15 and repeated steps cannot reach zero.
    return qMax(f - 0.25, 0.25);
}

// The range is symmetric around 0, the position where the page lies at its starting corner. An
// extent of 1400 in an area of 831 gives 1400 - 415.5, cut to 984, so -984 to 984. When the extent
// is no more than half the area, a range set earlier by this rule shrinks to 0 to 0, and a range
// that never went below zero is kept.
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

QPointer<PrintPreview> PrintPreview::s_instance;

namespace {
// The window size for which the rectangles in platziere() are given; the two have to change
// together.
constexpr QSize kDesign(580, 436);

QIcon bundleIcon(const QString& file)
{
    const QPixmap pm(QDir(ProgramFolder::resourcesPath()).filePath(file));
    // A missing picture gives an empty icon, which iconButton() tests to decide on the frame.
    return pm.isNull() ? QIcon() : QIcon(pm);
}

QToolButton* iconButton(QWidget* parent, const QString& name, const QString& file)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(bundleIcon(file));
    // Without its picture the button keeps a visible frame.
    b->setAutoRaise(!b->icon().isNull());
    // Buttons, scroll bars and canvas all refuse the focus, so the arrow keys reach
    // keyPressEvent() of the window.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Design rectangle and the window edges a control keeps its distance to.
struct Platz {
    QWidget* w;
    QRect design;
    bool links, oben, rechts, unten;
};
} // namespace

PrintPreview::PrintPreview() : QWidget(nullptr, Qt::Window)
{
    // Closing destroys the window. That clears s_instance and ends the event loop in zeigeModal(),
    // so both depend on this attribute.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Voransicht"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setFocusPolicy(Qt::StrongFocus);

    m_preview = new PreviewCanvas(this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    for (QScrollBar** bar : {&m_vert, &m_horz}) {
        *bar = new QScrollBar(bar == &m_vert ? Qt::Vertical : Qt::Horizontal, this);
        (*bar)->setRange(0, 100);
        (*bar)->setValue(0);
        (*bar)->setSingleStep(1);
        (*bar)->setPageStep(20);
        (*bar)->setFocusPolicy(Qt::NoFocus);
    }
    m_vert->setObjectName(QStringLiteral("vertScrollBar"));
    m_horz->setObjectName(QStringLiteral("HorzScrollBar"));
    // The page moves sideways only once the slider is released, while the vertical bar moves it
    // during the drag.
    m_horz->setTracking(false);
    m_prev = iconButton(this, QStringLiteral("AutoButton2"), QStringLiteral("ArrowButtonL.tiff"));
    m_next = iconButton(this, QStringLiteral("AutoButton1"), QStringLiteral("ArrowButtonR.tiff"));
    m_plus = iconButton(this, QStringLiteral("plus1"), QStringLiteral("plus2mini.png"));
    m_minus = iconButton(this, QStringLiteral("minus1"), QStringLiteral("minus2mini.png"));
    m_print = iconButton(this, QStringLiteral("PrintButton"), QStringLiteral("print.png"));
    m_exit = iconButton(this, QStringLiteral("Ausgang1"), QStringLiteral("ausgang.png"));
    m_print->setAutoRaise(false); // bevel buttons
    m_exit->setAutoRaise(false);
    m_print->setIconSize(QSize(28, 24));
    m_exit->setIconSize(QSize(24, 24));

    m_bildz = new QLabel(QStringLiteral("1"), this);
    m_bildz->setObjectName(QStringLiteral("bildz"));
    m_bildz->setAlignment(Qt::AlignCenter);
    QPalette pal = m_bildz->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 0xFF));
    m_bildz->setPalette(pal);

    m_staticText1 = new QLabel(QStringLiteral("Ausgang"), this);
    m_staticText1->setObjectName(QStringLiteral("StaticText1"));
    m_staticText1->setAlignment(Qt::AlignCenter);
    QFont small = m_staticText1->font();
    small.setPixelSize(11); // the layout's 11 points are screen points of 1 pixel
    m_staticText1->setFont(small);

    connect(m_next, &QToolButton::clicked, this, &PrintPreview::AutoButton1_Action);
    connect(m_prev, &QToolButton::clicked, this, &PrintPreview::AutoButton2_Action);
    connect(m_plus, &QToolButton::clicked, this, &PrintPreview::plus1_Action);
    connect(m_minus, &QToolButton::clicked, this, &PrintPreview::minus1_Action);
    connect(m_print, &QToolButton::clicked, this, &PrintPreview::PrintButton_Action);
    connect(m_exit, &QToolButton::clicked, this, &PrintPreview::Ausgang1_Action);
    // Scrolling keeps the zoom; it only moves the page.
    connect(m_vert, &QScrollBar::valueChanged, m_preview, qOverload<>(&QWidget::update));
    connect(m_horz, &QScrollBar::valueChanged, m_preview, qOverload<>(&QWidget::update));

    resize(kDesign);
    // Qt holds back the resize event of a hidden window, so the controls are placed by hand.
    // Event_Open() needs this first, as it works out the chrome from the canvas size.
    platziere();
    Event_Open();
}

void PrintPreview::platziere()
{
    const std::array<Platz, 11> plaetze{{
        {m_preview, {0, 0, 565, 367}, true, true, true, true},
        {m_vert, {564, 0, 16, 366}, false, true, true, true},
        {m_horz, {-1, 366, 566, 15}, true, false, true, true},
        {m_prev, {14, 395, 26, 26}, true, false, false, true},
        {m_bildz, {44, 398, 27, 20}, true, false, false, true},
        {m_next, {74, 395, 26, 26}, true, false, false, true},
        {m_plus, {359, 397, 26, 26}, false, false, true, true},
        {m_minus, {397, 397, 26, 26}, false, false, true, true},
        {m_print, {454, 393, 38, 31}, false, false, true, true},
        {m_exit, {519, 386, 32, 30}, false, false, true, true},
        {m_staticText1, {507, 419, 56, 14}, false, false, true, true},
    }};
    const int dw = width() - kDesign.width();
    const int dh = height() - kDesign.height();
    // A control tied to two opposite edges stretches, one tied only to the right or bottom edge
    // moves, and the rest stay. In a window 100 wider than the design the canvas grows from 565 to
    // 665, m_plus moves from 359 to 459 and m_next stays at 74.
    for (const Platz& pl : plaetze) {
        QRect r = pl.design;
        if (pl.rechts && pl.links)
            r.setWidth(r.width() + dw);
        else if (pl.rechts)
            r.moveLeft(r.left() + dw);
        if (pl.unten && pl.oben)
            r.setHeight(r.height() + dh);
        else if (pl.unten)
            r.moveTop(r.top() + dh);
        pl.w->setGeometry(r);
    }
}

void PrintPreview::Event_Open()
{
    globalsModule::printprev = true;
    // Has to be read while the window still has its design size: 580 x 436 less 565 x 367 gives 15
    // x 69.
    const QSize chrome = size() - m_preview->size();
    Druck::bild = 0;
    m_bildz->setText(QStringLiteral("1"));
    m_pic = Druck::p.isEmpty() ? QImage() : Druck::p.first();

    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize bildschirm = screen ? screen->geometry().size() : QSize(1024, 768);
    const Vorschau::Groesse g = Vorschau::oeffnungsGroesse(m_pic.width(), bildschirm, chrome);
    resize(g.fenster);
    platziere();
    // A window sized for the page gives the canvas exactly the page's width, so the margin can
    // arise only where the minimum size made the window wider.
    if (m_pic.width() + chrome.width() < m_preview->width())
        m_leftmargin = chrome.width() + 2;
    if (screen) {
        const QRect sg = screen->geometry();
        move(sg.left() + (sg.width() - width()) / 2, sg.top() + (sg.height() - height()) / 2);
    }
    neuAnzeigen();
}

// s_instance is a QPointer and turns null when the window is destroyed, so the next call builds a
// new window that starts at the first page.
PrintPreview* PrintPreview::get()
{
    if (!s_instance)
        s_instance = new PrintPreview();
    return s_instance;
}

void PrintPreview::zeigeModal()
{
    PrintPreview* w = get();
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Waits for the destruction of the window and not merely for its hiding, so w must not be used
    // once exec() has returned.
    connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    w->raise();
    w->activateWindow();
    loop.exec();
}

// Returns the source itself at factor 1 and a null image when the size comes to nothing or memory
// runs out; Preview_Paint() checks for that. Sizes are cut, not rounded: 595 x 842 at 0.5 gives
// 297 x 421.
QImage PrintPreview::ScalePicture(const QImage& source, double f)
{
    if (source.isNull() || f == 1.0)
        return source;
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

// m_fit is used up by one pass, so a later zoom step keeps its own factor. The factor must be
// settled before the scroll ranges, which are worked out from the scaled page size.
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
    if (b.min != bar->minimum() || b.max != bar->maximum())
        bar->setRange(b.min, b.max);
    if (bar == m_horz && b.min < 0)
        bar->setEnabled(true);
}

void PrintPreview::Preview_Paint(QPainter& g)
{
    g.fillRect(m_preview->rect(), QColor(0xCC, 0xCC, 0xCC));
    // The list is tested again at each paint, so if it has been emptied since the page was loaded
    // only the grey ground appears.
    if (Druck::bild < 0 || Druck::bild >= Druck::p.size() || Druck::p[Druck::bild].isNull() || m_pic.isNull())
        return;
    // Scaled from the untouched page, once per page and factor.
    if (m_shownKey != m_pic.cacheKey() || m_shownFactor != m_factor1 || m_shown.isNull()) {
        m_shown = ScalePicture(m_pic, m_factor1);
        m_shownKey = m_pic.cacheKey();
        m_shownFactor = m_factor1;
    }
    if (m_shown.isNull()) {
        // No memory for the copy: draw the page scaled on the fly.
        g.save();
        // Moving comes before scaling, so margin and scroll values count in screen pixels, just as
        // for the ready-made copy below.
        g.translate(m_leftmargin - m_horz->value(), -m_vert->value());
        g.scale(m_factor1, m_factor1);
        g.drawImage(QPointF(0, 0), m_pic);
        g.restore();
        return;
    }
    // A positive scroll value moves the page left or up, a negative one right or down.
    g.drawImage(QPointF(m_leftmargin - m_horz->value(), -m_vert->value()), m_shown);
}

void PrintPreview::AutoButton1_Action()
{
    const int n = Druck::bild + 1;
    // At the last page, or before a null one, nothing changes and the zoom stays too.
    if (n < 0 || n >= Druck::p.size() || Druck::p[n].isNull())
        return;
    Druck::bild = n;
    m_bildz->setText(QString::number(Druck::bild + 1));
    m_pic = Druck::p[Druck::bild];
    neuAnzeigen();
}

void PrintPreview::AutoButton2_Action()
{
    // On the first page the number stays 0, but the page is still loaded and fitted again, which
    // drops the zoom. With an empty list the picture becomes null.
    Druck::bild = qMax(Druck::bild - 1, 0);
    m_bildz->setText(QString::number(Druck::bild + 1));
    m_pic = Druck::bild < Druck::p.size() ? Druck::p[Druck::bild] : QImage();
    neuAnzeigen();
}

void PrintPreview::plus1_Action()
{
    m_factor1 = Vorschau::zoomIn(m_factor1);
    // Not neuAnzeigen(), which would replace the new factor with the fitted one.
    aktualisiere();
}

void PrintPreview::minus1_Action()
{
    m_factor1 = Vorschau::zoomOut(m_factor1);
    aktualisiere();
}

void PrintPreview::PrintButton_Action()
{
    // The answer is stored before close(), since closing leads to the window's destruction and
    // lets zeigeModal() return.
    Druck::gPrintOkay = true;
    Druck::factor = 1;
    close();
}

void PrintPreview::Ausgang1_Action()
{
    Druck::gPrintOkay = false;
    close();
}

void PrintPreview::keyPressEvent(QKeyEvent* e)
{
    // Left and Right change the page; any other key fits the current page to the window again.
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
    QWidget::resizeEvent(e);
    // The controls come first because the fit reads the new canvas size. Resizing therefore gives
    // up a zoom chosen by hand.
    platziere();
    neuAnzeigen();
}

void PrintPreview::closeEvent(QCloseEvent* e)
{
    // Cleared here and not in the button handlers, so that closing by the title bar counts as
    // well.
    globalsModule::printprev = false;
    QWidget::closeEvent(e);
}

// ---- Canvas

PreviewCanvas::PreviewCanvas(PrintPreview* owner) : QWidget(owner), m_owner(owner)
{
    // Qt then does not clear the canvas before painting, so Preview_Paint() has to fill the whole
    // area itself, even without a page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PreviewCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    m_owner->Preview_Paint(g);
}

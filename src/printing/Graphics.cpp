/*
 * Draws report text, lines and pictures through QPainter, either onto a recorded preview page or
 * onto an open printer. Text and line calls ask beginPaint() for a painter and draw nothing when
 * it returns nullptr; the preview surface hands pictures straight to its page instead. Wrapped
 * drawing and height measuring share one layout routine and one cached font, so a measured height
 * fits the drawn text.
 */
#include "printing/Graphics.h"

#include "printing/Druck.h"
#include "shared/TextCodec.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QtMath>

namespace Druck {
namespace {
// The font is given in pixels of the surface, so the same report gives the
// same layout at two pixels per point and at one. Hinting would bend glyph
// widths differently at each size.
QFont surfaceFont(const Graphics& g)
{
    QFont f(g.TextFont().isEmpty() ? QStringLiteral("Arial") : g.TextFont());
    // A size of 0.3 rounds to 0 and is raised to 1, because QFont takes only pixel sizes above
    // zero.
    f.setPixelSize(qMax(1, qRound(g.TextSize())));
    f.setBold(g.Bold());
    f.setItalic(g.Italic());
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Lays the text out in lines: line ends always break, a wrap width > 0 wraps
// at word boundaries (and inside a word that is longer than the width).
// Returns the total height.
double layOut(QTextLayout& layout, const QString& text, const QFont& font, int wrapWidth)
{
    QString t = TextCodec::normalizeLineEnds(text);
    // QTextLayout breaks a line at the Unicode line separator, not at a plain newline, so every
    // line end is turned into one.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(t);
    layout.setFont(font);
    QTextOption opt;
    opt.setWrapMode(wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    opt.setUseDesignMetrics(true);
    layout.setTextOption(opt);
    layout.setCacheEnabled(true);
    double h = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Without a wrap width a line gets room for one column more than the text has characters,
        // so only a line separator can end it.
        if (wrapWidth > 0)
            line.setLineWidth(wrapWidth);
        else
            line.setNumColumns(t.size() + 1);
        line.setPosition(QPointF(0, h));
        // Each line starts where the one before ended: three lines of height 14 stand at 0, 14 and
        // 28, and 42 is returned.
        h += line.height();
    }
    layout.endLayout();
    return h;
}
} // namespace

// Compares the four text settings with those of the last font made. A new font also drops the
// metrics, which belong to the old one, and raises m_schriftStand, so that StringHeight() no
// longer trusts a height remembered for the old font.
const QFont& PainterGraphics::schrift()
{
    if (m_schriftStand == 0 || m_schriftName != TextFont() || m_schriftGroesse != TextSize() ||
        m_schriftFett != Bold() || m_schriftKursiv != Italic()) {
        m_schrift = surfaceFont(*this);
        m_masse.reset();
        m_schriftName = TextFont();
        m_schriftGroesse = TextSize();
        m_schriftFett = Bold();
        m_schriftKursiv = Italic();
        ++m_schriftStand;
    }
    return m_schrift;
}

const QFontMetricsF& PainterGraphics::masse()
{
    // Must come before the test of m_masse, because schrift() clears the metrics when a setting
    // has changed.
    const QFont& font = schrift();
    if (!m_masse)
        m_masse.emplace(font);
    return *m_masse;
}

void PainterGraphics::DrawString(const QString& text, int x, int y, int wrapWidth, bool condense)
{
    if (text.isEmpty())
        return;
    const QFont& font = schrift();
    QPainter* p = beginPaint();
    if (!p)
        return;
    p->setPen(ForeColor());
    p->setFont(font);
    if (condense) {
        QString line = TextCodec::normalizeLineEnds(text);
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QFontMetricsF& fm = masse();
        // With a wrap width of 0 the condensed line is drawn whole, however long it is.
        if (wrapWidth > 0 && fm.horizontalAdvance(line) > wrapWidth)
            line = fm.elidedText(line, Qt::ElideRight, wrapWidth);
        p->drawText(QPointF(x, y), line);
    } else {
        QTextLayout layout;
        // These four values belong together as the key and result that StringHeight() looks up.
        // Condensed text has no layout and leaves them as they were.
        m_gezeichnetHoehe = layOut(layout, text, font, wrapWidth);
        m_gezeichnet = text;
        m_gezeichnetBreite = wrapWidth;
        m_gezeichnetStand = m_schriftStand;
        const double ascent = layout.lineCount() > 0 ? layout.lineAt(0).ascent() : 0;
        // The layout is placed by its top edge but y is the base line, so the first line's ascent
        // is taken off: y 100 with an ascent of 11 puts the top at 89.
        layout.draw(p, QPointF(x, y - ascent));
    }
    endPaint();
}

double PainterGraphics::StringWidth(const QString& text)
{
    return masse().horizontalAdvance(text);
}

int PainterGraphics::StringHeight(const QString& text, int wrapWidth)
{
    const QFont& font = schrift();
    // Font count, width and text must all match for the remembered height to hold. Before the
    // first wrapped drawing m_gezeichnetStand is 0, while schrift() has already raised the other
    // count to at least 1.
    if (m_gezeichnetStand == m_schriftStand && m_gezeichnetBreite == wrapWidth && m_gezeichnet == text)
        return qCeil(m_gezeichnetHoehe - 0.001);
    QTextLayout layout;
    // The small deduction keeps rounding noise from costing a whole pixel: 28.0004 gives 28, while
    // 28.3 still gives 29.
    return qCeil(layOut(layout, text, font, wrapWidth) - 0.001);
}

void PainterGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
    QPainter* p = beginPaint();
    if (!p)
        return;
    // Pen width 0 is the thinnest line of the surface: one of its pixels.
    QPen pen(ForeColor());
    pen.setWidthF(qMax(1, PenWidth()));
    // A flat cap ends the line exactly at its end points; QPen's default square cap would lengthen
    // it by half the pen width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    p->setPen(pen);
    p->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    endPaint();
}

void PainterGraphics::DrawPicture(const QImage& pic, int x, int y, int w, int h, int sx, int sy, int sw, int sh)
{
    if (pic.isNull() || w <= 0 || h <= 0)
        return;
    QPainter* p = beginPaint();
    if (!p)
        return;
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    p->drawImage(QRectF(x, y, w, h), pic, QRectF(sx, sy, sw, sh));
    endPaint();
}

// ---- preview pages

PictureGraphics::PictureGraphics(int index) : m_index(index)
{
    if (m_index >= 0 && m_index < p.size())
        m_seite = p[m_index];
}

PictureGraphics::~PictureGraphics()
{
    m_seite.beenden();
}

Vorschauseite* PictureGraphics::seite()
{
    // The entry at the index is compared with the page taken in the constructor, so a refilled
    // list is noticed even when it is long enough.
    if (m_seite.isNull() || m_index >= p.size() || !(p[m_index] == m_seite))
        return nullptr;
    return &m_seite;
}

QPainter* PictureGraphics::beginPaint()
{
    Vorschauseite* s = seite();
    return s ? s->maler() : nullptr;
}

void PictureGraphics::DrawPicture(const QImage& pic, int x, int y, int w, int h, int sx, int sy, int sw, int sh)
{
    if (pic.isNull() || w <= 0 || h <= 0)
        return;
    // Goes past beginPaint() because the page keeps a picture as a piece of its own between two
    // recordings.
    if (Vorschauseite* s = seite())
        s->bild(pic, QRectF(x, y, w, h), QRectF(sx, sy, sw, sh));
}

// ---- printer

PrinterGraphics::PrinterGraphics(QPrinter& printer) : m_printer(printer), m_painter(new QPainter)
{
    if (m_painter->begin(&m_printer)) {
        // One unit = one point from the paper's corner.
        const double s = m_printer.resolution() / 72.0;
        // At 600 dots per inch the scale is 8.33, so 72 units are one inch. If begin() failed,
        // beginPaint() returns nullptr and drawing calls do nothing.
        m_painter->scale(s, s);
        m_painter->setRenderHint(QPainter::Antialiasing);
    }
}

PrinterGraphics::~PrinterGraphics()
{
    // Ends painting on m_printer, which is held by reference only and therefore has to outlive
    // this surface.
    if (m_painter->isActive())
        m_painter->end();
    delete m_painter;
}

bool PrinterGraphics::isActive() const
{
    return m_painter->isActive();
}

void PrinterGraphics::NextPage()
{
    // The painter stays open across pages, so the scale set in the constructor goes on applying.
    if (m_painter->isActive())
        m_printer.newPage();
}

QPainter* PrinterGraphics::beginPaint()
{
    return m_painter->isActive() ? m_painter : nullptr;
}

} // namespace Druck

#pragma once
#include "printing/Vorschauseite.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include <optional>

class QPainter;
class QPrinter;

namespace Druck {

// A drawing surface in its own pixels: a preview page picture (two pixels per
// point), the printer (one pixel per point) or a recorder for tests. The text
// settings stay on the surface until they are set again.
class Graphics {
public:
    virtual ~Graphics() = default;

    // y is the base line of the first line. wrapWidth 0 = no wrapping; line
    // ends always start new lines. condense keeps one line and elides it to
    // wrapWidth.
    virtual void DrawString(const QString& text, int x, int y, int wrapWidth = 0, bool condense = false) = 0;
    virtual double StringWidth(const QString& text) = 0;
    // Height of the text wrapped at wrapWidth (0 = no wrapping), whole pixels.
    virtual int StringHeight(const QString& text, int wrapWidth) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void DrawPicture(const QImage& pic, int x, int y, int w, int h, int sx, int sy, int sw, int sh) = 0;
    // Ends the page and goes on with the same surface (printer only).
    virtual void NextPage() = 0;

    QString TextFont() const { return m_font; }
    void setTextFont(const QString& f) { m_font = f; }
    float TextSize() const { return m_size; }
    void setTextSize(float s) { m_size = s; }
    bool Bold() const { return m_bold; }
    void setBold(bool b) { m_bold = b; }
    bool Italic() const { return m_italic; }
    void setItalic(bool i) { m_italic = i; }
    QColor ForeColor() const { return m_color; }
    void setForeColor(const QColor& c) { m_color = c; }
    int PenWidth() const { return m_penWidth; }
    void setPenWidth(int w) { m_penWidth = w; }

private:
    QString m_font;
    float m_size = 12;
    bool m_bold = false;
    bool m_italic = false;
    QColor m_color = Qt::black;
    int m_penWidth = 1;
};

// Text and lines through QPainter, shared by the picture and the printer
// surface so that both lay text out alike.
class PainterGraphics : public Graphics {
public:
    void DrawString(const QString& text, int x, int y, int wrapWidth = 0, bool condense = false) override;
    double StringWidth(const QString& text) override;
    int StringHeight(const QString& text, int wrapWidth) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawPicture(const QImage& pic, int x, int y, int w, int h, int sx, int sy, int sw, int sh) override;

protected:
    // The painter to draw with, or nullptr when there is nothing to draw on.
    virtual QPainter* beginPaint() = 0;
    virtual void endPaint() {}

private:
    // The font of the text settings, made again only when they change: a
    // report sets them rarely but measures and draws thousands of texts.
    const QFont& schrift();
    const QFontMetricsF& masse();

    QFont m_schrift;
    std::optional<QFontMetricsF> m_masse;
    QString m_schriftName;
    float m_schriftGroesse = -1;
    bool m_schriftFett = false;
    bool m_schriftKursiv = false;
    int m_schriftStand = 0; // counts the fonts made; 0 = none yet
    // The height of the text drawn last: wrapped text is measured right after
    // it is drawn, and laying it out twice would double the work.
    QString m_gezeichnet;
    int m_gezeichnetBreite = -1;
    int m_gezeichnetStand = 0;
    double m_gezeichnetHoehe = 0;
};

// Records onto entry `index` of the preview page list; a page that is no
// longer in the list (a new preview run started) is left alone. The page's
// recording ends with the surface.
class PictureGraphics : public PainterGraphics {
public:
    explicit PictureGraphics(int index);
    ~PictureGraphics() override;
    void NextPage() override {}
    void DrawPicture(const QImage& pic, int x, int y, int w, int h, int sx, int sy, int sw, int sh) override;
    int index() const { return m_index; }

protected:
    QPainter* beginPaint() override;

private:
    // The page while it is still in the list.
    Vorschauseite* seite();

    int m_index;
    Vorschauseite m_seite;
};

// Draws on an open printer in points from the paper's corner, whatever the
// printer's resolution.
class PrinterGraphics : public PainterGraphics {
public:
    explicit PrinterGraphics(QPrinter& printer);
    ~PrinterGraphics() override;
    bool isActive() const;
    void NextPage() override;

protected:
    QPainter* beginPaint() override;

private:
    QPrinter& m_printer;
    QPainter* m_painter;
};

} // namespace Druck

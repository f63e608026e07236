#pragma once
#include "printing/Graphics.h"

#include <QList>
#include <QRect>

#include <functional>

namespace Druck {

// A surface that draws nothing and records every call, for tests of report
// layouts. Text is measured by a settable rule; by default every character is
// half the text size wide and a line is the text size high.
class RecordingGraphics : public Graphics {
public:
    struct Aufruf {
        QString art; // "DrawString", "DrawLine", "DrawPicture", "NextPage"
        QString text;
        int x = 0, y = 0;
        int wrapWidth = 0; // DrawString; x2 of a line
        bool condense = false;
        int x2 = 0, y2 = 0;
        QRect quelle; // DrawPicture: the source rectangle; w, h in x2, y2
        float textSize = 0;
        QString font;
        bool bold = false;
        int penWidth = 0; // DrawLine: the surface's pen width
    };

    void DrawString(const QString& text, int x, int y, int wrapWidth = 0, bool condense = false) override;
    double StringWidth(const QString& text) override;
    int StringHeight(const QString& text, int wrapWidth) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawPicture(const QImage& pic, int x, int y, int w, int h, int sx, int sy, int sw, int sh) override;
    void NextPage() override;

    // Width of a text on one line at a text size, in pixels.
    std::function<double(const QString&, float)> breite;
    // Height of a text wrapped at a width, in pixels.
    std::function<int(const QString&, int, float)> hoehe;

    QList<Aufruf> aufrufe;
    // The calls of one kind.
    QList<Aufruf> nur(const QString& art) const;
};

} // namespace Druck

/*
 * Takes the place of a real surface and appends one record to aufrufe for each drawing call and
 * page change, in call order. Measuring leaves no record: it answers from breite or hoehe when
 * they are set and otherwise from plain arithmetic, so default results do not depend on installed
 * fonts.
 */
#include "printing/RecordingGraphics.h"

#include "shared/TextCodec.h"

#include <QtMath>

namespace Druck {

void RecordingGraphics::DrawString(const QString& text, int x, int y, int wrapWidth, bool condense)
{
    Aufruf a;
    a.art = QStringLiteral("DrawString");
    a.text = text;
    a.x = x;
    a.y = y;
    a.wrapWidth = wrapWidth;
    a.condense = condense;
    a.textSize = TextSize();
    a.font = TextFont();
    a.bold = Bold();
    aufrufe << a;
}

double RecordingGraphics::StringWidth(const QString& text)
{
    if (breite)
        return breite(text, TextSize());
    // Ten characters at size 12 are 60 wide.
    return text.size() * TextSize() / 2.0;
}

int RecordingGraphics::StringHeight(const QString& text, int wrapWidth)
{
    if (hoehe)
        return hoehe(text, wrapWidth, TextSize());
    // Lines at line ends, each wrapped by the default character width.
    int zeilen = 0;
    for (const QString& line : TextCodec::splitLines(text)) {
        const double w = line.size() * TextSize() / 2.0;
        // Twenty characters at size 12 are 120 wide; wrapped at 50 that is 2.4, so 3 lines and a
        // height of 36. An empty line still counts as one.
        zeilen += wrapWidth > 0 ? qMax(1, qCeil(w / wrapWidth)) : 1;
    }
    return qCeil(qMax(1, zeilen) * TextSize());
}

void RecordingGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
    Aufruf a;
    a.art = QStringLiteral("DrawLine");
    a.x = x1;
    a.y = y1;
    a.x2 = x2;
    a.y2 = y2;
    a.penWidth = PenWidth();
    aufrufe << a;
}

void RecordingGraphics::DrawPicture(const QImage&, int x, int y, int w, int h, int sx, int sy, int sw, int sh)
{
    Aufruf a;
    a.art = QStringLiteral("DrawPicture");
    a.x = x;
    a.y = y;
    a.x2 = w;
    a.y2 = h;
    a.quelle = QRect(sx, sy, sw, sh);
    aufrufe << a;
}

void RecordingGraphics::NextPage()
{
    Aufruf a;
    a.art = QStringLiteral("NextPage");
    aufrufe << a;
}

// Returns copies in the order of recording, and an empty list for a kind that did not occur.
QList<RecordingGraphics::Aufruf> RecordingGraphics::nur(const QString& art) const
{
    QList<Aufruf> r;
    for (const Aufruf& a : aufrufe)
        if (a.art == art)
            r << a;
    return r;
}

} // namespace Druck

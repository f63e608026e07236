#pragma once
#include "richtext/TextObjects.h"

#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;

// The line graph an editor document can hold: a framed white box with a light
// blue line through values between 0 and 1 over two black axes. While the
// pointer is over it, it shows the pointer's position in red; its context
// menu makes new values ("New Data"). In our XML it is the element "FTGraph"
// whose attribute "data" holds the values.
class FTGraph : public richtext::TextObject {
public:
    static constexpr double kBreite = 300;
    static constexpr double kHoehe = 200;

    // With new random values.
    FTGraph();
    explicit FTGraph(QList<double> data);
    // From the attributes of its element.
    static std::shared_ptr<FTGraph> fromXml(const QXmlStreamAttributes& attributes);

    const QList<double>& data() const { return m_data; }
    // 11 to 30 new values, each at least 0 and below 1.
    void generateData();
    // The attribute text: the values' shortest decimal texts (C locale),
    // separated by carriage returns, in Base64 on one line.
    QString encodeData() const;
    // The values of an attribute text; blank pieces are skipped, a piece that
    // is no finite number counts as 0.
    static QList<double> decodeData(const QString& attribute);

    // Draws the whole graph into (0, 0, size) of g, in g's units. Printing:
    // the pen and the margin grow with scale (device pixels per point); on
    // screen the margin is 15 at every zoom. With the pointer inside, its
    // position divided by the display scale is written in red.
    void drawGraph(QPainter& g, QSizeF size, bool printing, double scale, bool pointerInside = false,
                   double displayScale = 1) const;
    // The red read-out: the pointer's position divided by the display scale.
    QString pointerText(double displayScale) const;

    // ---- As an object of the text
    QString elementName() const override;
    QSizeF size() const override { return {kBreite, kHoehe}; }
    void draw(QPainter& painter, const QRectF& rect, const richtext::ObjectPaint& paint) override;
    void writeAttributes(QXmlStreamWriter& xml) const override;
    // A copy with its own values: new values of one leave the other.
    richtext::TextObjectPtr clone() const override;
    void pointerMoved(QPoint at) override;
    void pointerPressed(QPoint at) override;
    bool addContextMenu(QMenu& menu, bool readOnly) override;
    Qt::CursorShape cursorShape(bool readOnly) const override;

    // The last pointer position the view reported (display units from the top-left).
    QPoint pointer() const { return {m_xPos, m_yPos}; }

private:
    QList<double> m_data;
    int m_xPos = 0;
    int m_yPos = 0;
};

// The editor's objects by element name, letter case ignored: the graph
// ("FTGraph") and the link ("FTCustomHyperlink"); none for any other name.
richtext::TextObjectPtr textobjektAusElement(const QString& name, const QXmlStreamAttributes& attributes);

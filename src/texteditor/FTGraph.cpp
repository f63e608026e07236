#include "texteditor/FTGraph.h"

#include "richtext/TextLink.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>
#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace {
const QString kElement = QStringLiteral("FTGraph");
const QString kNeueWerte = QStringLiteral("New Data");

// A coordinate cut to a whole number; values far off the graph are held
// where drawing them is still defined.
double ganz(double v)
{
    return std::trunc(std::clamp(v, -1e6, 1e6));
}
} // namespace

FTGraph::FTGraph()
{
    generateData();
}

FTGraph::FTGraph(QList<double> data) : m_data(std::move(data)) {}

std::shared_ptr<FTGraph> FTGraph::fromXml(const QXmlStreamAttributes& attributes)
{
    return std::make_shared<FTGraph>(decodeData(attributes.value(QStringLiteral("data")).toString()));
}

void FTGraph::generateData()
{
    QRandomGenerator* zufall = QRandomGenerator::global();
    const int n = int(zufall->generateDouble() * 20 + 10);
    m_data.resize(n + 1);
    for (double& v : m_data)
        v = zufall->generateDouble();
}

QString FTGraph::encodeData() const
{
    QStringList texte;
    texte.reserve(m_data.size());
    for (double v : m_data)
        texte << QString::number(v, 'g', QLocale::FloatingPointShortest);
    return QString::fromLatin1(texte.join(QLatin1Char('\r')).toUtf8().toBase64());
}

QList<double> FTGraph::decodeData(const QString& attribute)
{
    QList<double> werte;
    const QString text = QString::fromUtf8(QByteArray::fromBase64(attribute.toLatin1()));
    for (const QStringView stueck : QStringView(text).split(QLatin1Char('\r'))) {
        const QStringView t = stueck.trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const double v = t.toDouble(&ok);
        // "nan", "inf" and what is no number at all give no place on the graph:
        // they count as 0. Adding 0 makes "-0" a plain 0, as it is written again.
        werte << (ok && std::isfinite(v) ? v + 0.0 : 0.0);
    }
    return werte;
}

void FTGraph::drawGraph(QPainter& g, QSizeF size, bool printing, double scale, bool pointerInside,
                        double displayScale) const
{
    const double w = size.width();
    const double h = size.height();
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(QRectF(0, 0, w, h), QColor(0xFF, 0xFF, 0xFF));
    double m = 15;
    // On screen a thin line whatever pen the text left behind.
    QPen pen(Qt::black, 1);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (printing) {
        pen.setWidthF(std::max(1.0, std::round(scale)));
        m = 15 * scale;
    }
    const double pw = std::trunc(w - 2 * m);
    const double ph = std::trunc(h - 2 * m);
    g.setBrush(Qt::NoBrush);

    pen.setColor(QColor(0xCE, 0xCE, 0xCE));
    g.setPen(pen);
    // Inside the box, whatever the pen's width.
    const double k = std::max(1.0, pen.widthF());
    g.drawRect(QRectF((k - 1) / 2, (k - 1) / 2, w - k, h - k));

    pen.setColor(QColor(0x51, 0xAA, 0xFF));
    g.setPen(pen);
    const qsizetype n = m_data.size() - 1;
    auto punkt = [&](qsizetype i) {
        // One value has no step between neighbours: it stands on the left axis.
        const double x = n > 0 ? m + (pw / double(n)) * double(i) : m;
        return QPointF(ganz(x), ganz(m + m_data[i] * ph));
    };
    if (n == 0)
        g.drawPoint(punkt(0));
    for (qsizetype i = 0; i < n; ++i)
        g.drawLine(punkt(i), punkt(i + 1));

    pen.setColor(QColor(0, 0, 0));
    g.setPen(pen);
    g.drawLine(QPointF(ganz(m), ganz(m)), QPointF(ganz(m), ganz(h - m)));
    g.drawLine(QPointF(ganz(m), ganz(h - m)), QPointF(ganz(w - m), ganz(h - m)));

    if (pointerInside) {
        pen.setColor(QColor(0xFF, 0, 0));
        g.setPen(pen);
        g.drawText(QPointF(ganz(m + 10), 30), pointerText(displayScale));
    }
    g.restore();
}

QString FTGraph::pointerText(double displayScale) const
{
    const double s = displayScale > 0 ? displayScale : 1;
    return QString::number(std::lround(m_xPos / s)) + QLatin1Char(' ') + QString::number(std::lround(m_yPos / s));
}

QString FTGraph::elementName() const
{
    return kElement;
}

void FTGraph::draw(QPainter& painter, const QRectF& rect, const richtext::ObjectPaint& paint)
{
    painter.save();
    painter.translate(rect.topLeft());
    if (paint.printing) {
        // On paper in device pixels, as big as the object is printed.
        const double s = paint.scale > 0 ? paint.scale : 1;
        painter.scale(1 / s, 1 / s);
        drawGraph(painter, rect.size() * s, true, s);
    } else {
        // On screen in display units (points times the zoom): margin and pen
        // keep their size at every zoom, as the pointer's position is counted.
        const double z = paint.displayScale > 0 ? paint.displayScale : 1;
        painter.scale(1 / z, 1 / z);
        drawGraph(painter, rect.size() * z, false, 1.0, paint.pointerInside, z);
    }
    painter.restore();
}

void FTGraph::writeAttributes(QXmlStreamWriter& xml) const
{
    xml.writeAttribute(QStringLiteral("data"), encodeData());
}

richtext::TextObjectPtr FTGraph::clone() const
{
    return std::make_shared<FTGraph>(m_data);
}

void FTGraph::pointerMoved(QPoint at)
{
    m_xPos = at.x();
    m_yPos = at.y();
}

void FTGraph::pointerPressed(QPoint at)
{
    pointerMoved(at);
}

bool FTGraph::addContextMenu(QMenu& menu, bool readOnly)
{
    if (readOnly)
        return false;
    QAction* neu = menu.addAction(kNeueWerte);
    QObject::connect(neu, &QAction::triggered, &menu, [this] { generateData(); });
    return true;
}

Qt::CursorShape FTGraph::cursorShape(bool readOnly) const
{
    return readOnly ? Qt::ArrowCursor : Qt::PointingHandCursor;
}

richtext::TextObjectPtr textobjektAusElement(const QString& name, const QXmlStreamAttributes& attributes)
{
    if (name.compare(kElement, Qt::CaseInsensitive) == 0)
        return FTGraph::fromXml(attributes);
    if (name.compare(QLatin1String("FTCustomHyperlink"), Qt::CaseInsensitive) == 0)
        return richtext::TextLink::fromXml(attributes);
    return nullptr;
}

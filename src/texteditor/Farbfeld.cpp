/*
 * Paints a swatch in m_colour and emits MouseDown, either with the position of a left press or,
 * from the callback given to Tastknopf, with the widget's centre.
 */
#include "texteditor/Farbfeld.h"

#include "controls/Tastknopf.h"

#include <QMouseEvent>
#include <QPainter>

Farbfeld::Farbfeld(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    Tastknopf::tastbar(this, [this] {
        emit MouseDown(width() / 2, height() / 2);
        return true;
    });
}

void Farbfeld::setColour(const QColor& c)
{
    m_colour = c;
    update();
}

void Farbfeld::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_colour);
    p.drawRect(QRect(0, 0, 33, 21));
    p.fillRect(QRect(1, 1, 34, 22), m_colour);
}

void Farbfeld::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit MouseDown(e->position().toPoint().x(), e->position().toPoint().y());
    // Accepted for other buttons too, so no press travels on to the parent widget.
    e->accept();
}

#pragma once
#include <QColor>
#include <QWidget>

// A colour swatch of the editor's tool column: a frame and a filled box in
// its colour; a press is reported as MouseDown.
class Farbfeld : public QWidget {
    Q_OBJECT
public:
    explicit Farbfeld(QWidget* parent = nullptr);
    void setColour(const QColor& c);
    QColor colour() const { return m_colour; }

signals:
    void MouseDown(int x, int y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QColor m_colour = Qt::black;
};

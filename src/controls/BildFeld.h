#pragma once
#include <QLabel>

// A picture that reports a mouse press (the small info pictures of the windows).
class BildFeld : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void MouseDown();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

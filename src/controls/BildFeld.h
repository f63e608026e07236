#pragma once
#include <QLabel>

// A picture that reports a mouse press (the small info pictures of the windows).
// Once something listens to the press, the keyboard reaches it as a button
// (Tastknopf): Space or Enter report the press as well.
class BildFeld : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void MouseDown();

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    bool m_tastbar = false;
};

/*
 * Reports a mouse press as a signal, and sets up the button keys once, when the first listener
 * connects to that signal.
 */
#include "controls/BildFeld.h"

#include "controls/Tastknopf.h"

#include <QMetaMethod>

void BildFeld::connectNotify(const QMetaMethod& signal)
{
    QLabel::connectNotify(signal);
    if (m_tastbar || signal != QMetaMethod::fromSignal(&BildFeld::MouseDown))
        return;
    m_tastbar = true;
    Tastknopf::tastbar(this, [this] {
        emit MouseDown();
        return true;
    });
}

void BildFeld::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    emit MouseDown();
}

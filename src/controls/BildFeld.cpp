#include "controls/BildFeld.h"

void BildFeld::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    emit MouseDown();
}

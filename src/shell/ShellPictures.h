#pragma once
#include <QIcon>

// Menu and button icons from the bundle pictures; a null icon while a picture
// cannot be read.
QIcon shellIcon(const QPixmap* picture);

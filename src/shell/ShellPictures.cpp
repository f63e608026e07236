/*
 * Copies a picture into an icon; a null pointer gives an empty one.
 */
#include "shell/ShellPictures.h"

#include <QPixmap>

QIcon shellIcon(const QPixmap* picture)
{
    return picture ? QIcon(*picture) : QIcon();
}

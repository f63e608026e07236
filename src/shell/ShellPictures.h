#pragma once
#include <QIcon>
#include <QString>

// A bundle picture of the resources folder as an icon, by file name; a null
// icon while the file cannot be read (the next call tries again).
QIcon shellIcon(const QString& fileName);

#include "shell/ShellPictures.h"

#include "shared/ProgramFolder.h"

#include <QDir>
#include <QHash>
#include <QPixmap>

QIcon shellIcon(const QString& fileName)
{
    static QHash<QString, QIcon> cache;
    const QString path = QDir(ProgramFolder::resourcesPath()).absoluteFilePath(fileName);
    auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    QPixmap pm;
    if (!pm.load(path))
        return {};
    return *cache.insert(path, QIcon(pm));
}

/*
 * Resolves paths against one process-wide base folder: the override held in a function-local
 * static, or the executable's folder while that is empty.
 */
#include "shared/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& overridePath()
{
    static QString p;
    return p;
}
} // namespace

namespace ProgramFolder {
QString path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QDir(QCoreApplication::applicationDirPath()).absolutePath();
}

void setPath(const QString& folder)
{
    // Made absolute here, so that a later change of the working directory does not move it.
    overridePath() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QString resourcesPath()
{
    return child(QStringLiteral("Resources"));
}

QString child(const QString& name)
{
    return QDir(path()).absoluteFilePath(name);
}
} // namespace ProgramFolder

/*
 * Sets an inotify watch on one folder and turns its events into lines of text. ereignisse()
 * appends to a list kept in the object and returns all of it, so a later call repeats the earlier
 * entries.
 */
#include "support/Ordnerwache.h"
#include "support/Dateizugriffe.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

Ordnerwache::Ordnerwache(const QString& ordner)
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // If either call fails, m_watch stays negative and bereit() tells so; IN_ONLYDIR makes a path
    // that is no folder fail.
    if (m_fd >= 0)
        m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(ordner).constData(),
                                      IN_CREATE | IN_OPEN | IN_DELETE | IN_MOVED_TO | IN_ONLYDIR);
}

Ordnerwache::~Ordnerwache()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList Ordnerwache::ereignisse()
{
    inotifyLesen(m_fd, [this](const inotify_event& e) {
        if (e.len == 0)
            return; // the folder itself, listed
        const QString name = QFile::decodeName(e.name);
        // A file renamed into the folder counts as made there, too.
        if (e.mask & (IN_CREATE | IN_MOVED_TO))
            m_ereignisse << QStringLiteral("angelegt: ") + name;
        if ((e.mask & IN_OPEN) && !(e.mask & IN_ISDIR)) // a folder listed
            m_ereignisse << QStringLiteral("geöffnet: ") + name;
        if (e.mask & IN_DELETE)
            m_ereignisse << QStringLiteral("entfernt: ") + name;
    });
    return m_ereignisse;
}

#include "support/Ordnerwache.h"

#include <QFile>

#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

Ordnerwache::Ordnerwache(const QString& ordner)
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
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
    alignas(inotify_event) char puffer[8192];
    for (;;) {
        const ssize_t n = m_fd >= 0 ? ::read(m_fd, puffer, sizeof puffer) : -1;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t ab = 0; ab < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(puffer + ab);
            ab += ssize_t(sizeof(inotify_event)) + e->len;
            if (e->len == 0)
                continue; // the folder itself, listed
            const QString name = QFile::decodeName(e->name);
            if (e->mask & (IN_CREATE | IN_MOVED_TO))
                m_ereignisse << QStringLiteral("angelegt: ") + name;
            if ((e->mask & IN_OPEN) && !(e->mask & IN_ISDIR)) // a folder listed
                m_ereignisse << QStringLiteral("geöffnet: ") + name;
            if (e->mask & IN_DELETE)
                m_ereignisse << QStringLiteral("entfernt: ") + name;
        }
    }
    return m_ereignisse;
}

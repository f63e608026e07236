/*
 * Counts opens of a file with inotify: the constructor sets the watch, notices queue up from then
 * on, and geoeffnet drains them into a running total.
 */
#include "support/Dateizugriffe.h"

#include <QFile>

#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

Dateizugriffe::Dateizugriffe(const QString& pfad)
{
    // IN_NONBLOCK makes reading an empty queue return -1 at once, which ends the loop in
    // inotifyLesen instead of blocking it.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0)
        m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(pfad).constData(), IN_OPEN | IN_DONT_FOLLOW);
}

Dateizugriffe::~Dateizugriffe()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void inotifyLesen(int fd, const std::function<void(const inotify_event&)>& je)
{
    alignas(inotify_event) char puffer[8192];
    for (;;) {
        const ssize_t n = fd >= 0 ? ::read(fd, puffer, sizeof puffer) : -1;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t ab = 0; ab < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(puffer + ab);
            je(*e);
            // A notice is followed by e->len bytes of name, so the step varies.
            ab += ssize_t(sizeof(inotify_event)) + e->len;
        }
    }
}

int Dateizugriffe::geoeffnet()
{
    inotifyLesen(m_fd, [this](const inotify_event& e) {
        if (e.mask & IN_OPEN)
            ++m_geoeffnet;
    });
    return m_geoeffnet;
}

/*
 * Runs a callable in a forked child without Linux capabilities and brings its string back through
 * a pipe as UTF-8. The parent reads to the end of the pipe, then collects the child, and takes the
 * answer only with exit status 0.
 */
#include "support/OhneSonderrechte.h"

#include <QByteArray>

#include <cerrno>
#include <cstdlib>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

std::optional<QString> ohneSonderrechte(const std::function<QString()>& lauf)
{
    int rohr[2];
    if (::pipe(rohr) != 0)
        return std::nullopt;
    // The child works on a copy of the memory: what lauf changes in variables is lost to the
    // caller, and only its string comes back.
    const pid_t kind = ::fork();
    if (kind < 0) {
        ::close(rohr[0]);
        ::close(rohr[1]);
        return std::nullopt;
    }
    if (kind == 0) {
        ::close(rohr[0]);
        // Pid 0 means the caller itself; the zeroed data empties the effective, permitted and
        // inheritable sets.
        __user_cap_header_struct kopf{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct keine[_LINUX_CAPABILITY_U32S_3] = {};
        if (::syscall(SYS_capset, &kopf, keine) != 0)
            ::_exit(3);
        const QByteArray antwort = lauf().toUtf8();
        const char* p = antwort.constData();
        for (qsizetype rest = antwort.size(); rest > 0;) {
            const ssize_t n = ::write(rohr[1], p, size_t(rest));
            if (n <= 0)
                ::_exit(4);
            p += n;
            rest -= n;
        }
        ::_exit(0);
    }
    ::close(rohr[1]);
    // Read before waiting: a child with an answer larger than the pipe's buffer blocks in write()
    // until someone reads. The end shows only once the write ends are closed, the parent's own
    // included.
    QByteArray antwort;
    char puffer[4096];
    for (;;) {
        const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
        if (n > 0)
            antwort.append(puffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(rohr[0]);
    int status = 0;
    while (::waitpid(kind, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(antwort);
}

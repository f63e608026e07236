/*
 * Puts items other than regular files at a path through plain POSIX calls, and watches a pipe so
 * that a blocked reader comes free. Both work on the path's native bytes, which QFile::encodeName
 * makes from a QString. The watch runs in its own thread and shares two atomic flags with its
 * owner: one ends it, the other reports that it stepped in.
 */
#include "support/Sonderdateien.h"

#include <QFile>

#include <chrono>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

const char* name(Sonderart art)
{
    switch (art) {
    case Sonderart::Pipe:
        return "Pipe";
    case Sonderart::Ordner:
        return "Ordner";
    case Sonderart::Socket:
        return "Socket";
    case Sonderart::Geraet:
        break;
    }
    return "Gerät";
}

bool legeSonderdatei(const QString& pfad, Sonderart art)
{
    const QByteArray p = QFile::encodeName(pfad);
    switch (art) {
    case Sonderart::Pipe:
        return ::mkfifo(p.constData(), 0644) == 0;
    case Sonderart::Ordner:
        return ::mkdir(p.constData(), 0755) == 0;
    case Sonderart::Socket: {
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        // sun_path must keep a closing zero byte: with the 108 bytes Linux gives it, 107 is the
        // longest path.
        if (size_t(p.size()) >= sizeof adresse.sun_path)
            return false;
        std::memcpy(adresse.sun_path, p.constData(), size_t(p.size()));
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (s < 0)
            return false;
        const bool ok = ::bind(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
        ::close(s); // the socket's file stays
        return ok;
    }
    case Sonderart::Geraet:
        return ::symlink("/dev/null", p.constData()) == 0;
    }
    return false;
}

PipenWaechter::PipenWaechter(const QString& pfad, int sekunden) : PipenWaechter(QFile::encodeName(pfad), sekunden) {}

PipenWaechter::PipenWaechter(const QByteArray& nativ, int sekunden)
{
    // The thread holds its own copy of the path, since the caller's bytes may be gone before it
    // ends.
    m_faden = std::thread([this, p = nativ, sekunden] {
        const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(sekunden);
        while (!m_ende) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < frist)
                continue;
            // Opening for writing without waiting succeeds only while a reader has the pipe open.
            const int fd = ::open(p.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // Tried again every 20 ms after the deadline, so a later reader is let go as well.
            if (fd >= 0) {
                ::close(fd);
                m_losgelassen = true;
            }
        }
    });
}

PipenWaechter::~PipenWaechter()
{
    // The flag must be set before the join, or the loop would never end.
    m_ende = true;
    m_faden.join();
}

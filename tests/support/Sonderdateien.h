#pragma once
// Things that stand where a reader expects a file: a pipe (which holds a
// reader that waits for a writer for ever), a folder, a socket, a device.
//
//   const PipenWaechter waechter(pfad); // a reader that waits is let go after a while
//   ... read ...
//   EXPECT_FALSE(waechter.losgelassen()) << "the read waited for a writer";
#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

enum class Sonderart { Pipe, Ordner, Socket, Geraet };
inline constexpr Sonderart kSonderarten[] = {Sonderart::Pipe, Sonderart::Ordner, Sonderart::Socket, Sonderart::Geraet};
const char* name(Sonderart art);
// Lays one at pfad (the folder above must exist); a device is a link to /dev/null.
bool legeSonderdatei(const QString& pfad, Sonderart art);

// While it lives, a reader that waits in the pipe at pfad for longer than
// sekunden is let go (a writer opens the pipe and closes it again, so the
// reader sees its end), and losgelassen() says so: a regression fails its
// test instead of hanging it.
class PipenWaechter {
public:
    explicit PipenWaechter(const QString& pfad, int sekunden = 5);
    // The same for the path's bytes (a folder whose name is no UTF-8).
    explicit PipenWaechter(const QByteArray& nativ, int sekunden = 5);
    ~PipenWaechter();
    PipenWaechter(const PipenWaechter&) = delete;
    PipenWaechter& operator=(const PipenWaechter&) = delete;
    bool losgelassen() const { return m_losgelassen; }

private:
    std::atomic<bool> m_ende{false};
    std::atomic<bool> m_losgelassen{false};
    std::thread m_faden;
};

#pragma once
// Whether anything in this process (or another) opened a file: listing its
// folder and telling its kind by its name opens it not, reading its first
// bytes does. Watched through the system's notices, so that a file opened
// on any thread counts.
//
//   const Dateizugriffe zugriffe(ordner + "/7a.rbd");
//   ... show the dialog, wait until its list is loaded ...
//   EXPECT_EQ(zugriffe.geoeffnet(), 0);
#include <QString>

#include <functional>

struct inotify_event;

// Reads every notice waiting on an inotify descriptor (opened non-blocking)
// and hands each to je.
void inotifyLesen(int fd, const std::function<void(const inotify_event&)>& je);

class Dateizugriffe {
public:
    explicit Dateizugriffe(const QString& pfad);
    ~Dateizugriffe();
    Dateizugriffe(const Dateizugriffe&) = delete;
    Dateizugriffe& operator=(const Dateizugriffe&) = delete;

    // The watch is set up.
    bool bereit() const { return m_watch >= 0; }
    // How often the file was opened since the watch began (counted so far).
    int geoeffnet();

private:
    int m_fd = -1;
    int m_watch = -1;
    int m_geoeffnet = 0;
};

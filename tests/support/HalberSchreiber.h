#pragma once
// A write of this program in a process of its own, stopped half way: its
// temporary file made, held and filled, its rename still to come. Killed, it
// leaves that file behind as a run killed at that moment does.
//
//   HalberSchreiber halb(ordner + "/Kalv7a.pref");
//   ASSERT_TRUE(halb.bereit());
//   ... another write into the folder meanwhile ...
//   halb.toeten();
#include <QProcess>
#include <QString>

class HalberSchreiber {
public:
    // Starts it and waits until its bytes are written. zufall: the random
    // number of its temporary file's name (0: a random one).
    explicit HalberSchreiber(const QString& pfad, quint64 zufall = 0);
    // Ends it by a kill when it still runs.
    ~HalberSchreiber();
    HalberSchreiber(const HalberSchreiber&) = delete;
    HalberSchreiber& operator=(const HalberSchreiber&) = delete;

    // Its temporary file is written and held.
    bool bereit() const { return m_bereit; }
    // Killed at once, as by a power cut or the task manager; waits for its end.
    void toeten();

private:
    QProcess m_prozess;
    bool m_bereit = false;
};

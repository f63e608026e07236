#pragma once
// What anything did to the files of a folder while it was watched: a file
// made there (a link's target too), one opened, one removed. Watched
// through the system's notices, so that what a toolkit does on its own
// counts, not only what the program says.
//
//   Ordnerwache wache(ordner);
//   ... drive the dialog ...
//   EXPECT_EQ(wache.ereignisse(), QStringList());
#include <QString>
#include <QStringList>

class Ordnerwache {
public:
    explicit Ordnerwache(const QString& ordner);
    ~Ordnerwache();
    Ordnerwache(const Ordnerwache&) = delete;
    Ordnerwache& operator=(const Ordnerwache&) = delete;

    bool bereit() const { return m_watch >= 0; }
    // "angelegt: name", "geöffnet: name", "entfernt: name", in their order,
    // since the watch began; a folder listed is not among them.
    QStringList ereignisse();

private:
    int m_fd = -1;
    int m_watch = -1;
    QStringList m_ereignisse;
};

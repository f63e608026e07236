#pragma once
// Faults a school computer meets, for tests: a full disk, a failing write and a
// failing sync.
//
//   TEST(X, Y) {
//       const KleinesTmpfs t = kleinesTmpfs(256);
//       if (t.rolle == KleinesTmpfs::Nicht)
//           GTEST_SKIP() << t.grund.toStdString();
//       if (t.rolle == KleinesTmpfs::Eltern)
//           return; // the child process ran the test on the tmpfs
//       ... t.ordner is an empty tmpfs of 256 KB; fuelle(t.ordner) fills it ...
//   }
#include <QString>

// The current test again in a child process with a mount namespace of its own,
// in which a small tmpfs is mounted. The parent checks the child's result.
struct KleinesTmpfs {
    enum Rolle { Kind, Eltern, Nicht };
    Rolle rolle = Nicht;
    QString ordner; // in the child: the mounted tmpfs
    QString grund;  // Nicht: why no tmpfs could be mounted here
};
// inodes > 0 limits the files and folders it can hold, the mount point counted:
// with 1 not even a folder can be made.
KleinesTmpfs kleinesTmpfs(int kilobyte, int inodes = 0);

// Writes a filler file into the folder until the disk is full.
void fuelle(const QString& ordner);

// While it lives, every write that makes a file larger than the limit fails
// (RLIMIT_FSIZE, with SIGXFSZ ignored): a write failure that works everywhere.
class Schreibgrenze {
public:
    explicit Schreibgrenze(long bytes);
    ~Schreibgrenze();
    Schreibgrenze(const Schreibgrenze&) = delete;
    Schreibgrenze& operator=(const Schreibgrenze&) = delete;

private:
    unsigned long m_alt[2];
    void (*m_altSignal)(int);
};

// While it lives, the sync of every file write fails with a full disk after
// the write and the flush went well, as on a network share.
class SyncFehler {
public:
    SyncFehler();
    ~SyncFehler();
    SyncFehler(const SyncFehler&) = delete;
    SyncFehler& operator=(const SyncFehler&) = delete;
};

// MD5 of a file's bytes in hex; "" when it cannot be read, "fehlt" when missing.
QString pruefsumme(const QString& path);

/*
 * Makes a class database unreadable in two ways, by a lock held in a second connection and by
 * bytes overwritten in the file, and reopens SekIDB on its path. The lock lives in a thread that
 * reports through a promise whether it got it, then sleeps until the destructor wakes it to roll
 * back and close.
 */
#include "support/Datenbankstoerung.h"

#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/globalsModule.h"

#include <QFile>
#include <condition_variable>
#include <future>
#include <mutex>
#include <sqlite3.h>
#include <thread>

struct SperrendesProgramm::Faden {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable ende;
    std::promise<bool> bereit;
    bool fertig = false;
    bool gesperrt = false;
};

SperrendesProgramm::SperrendesProgramm(const QString& db) : m_faden(std::make_unique<Faden>())
{
    Faden* f = m_faden.get();
    auto gesperrt = f->bereit.get_future();
    f->thread = std::thread([f, db] {
        sqlite3* s = nullptr;
        sqlite3_open_v2(db.toUtf8().constData(), &s, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray k = ClassDatabase::key();
        sqlite3_key(s, k.constData(), int(k.size()));
        const bool ok = sqlite3_exec(s, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        // Set on failure too, otherwise the constructor would wait for ever in get().
        f->bereit.set_value(ok);
        if (ok) {
            std::unique_lock<std::mutex> l(f->mutex);
            // The condition on fertig covers a destructor that notifies before this wait has
            // begun.
            f->ende.wait(l, [f] { return f->fertig; });
            sqlite3_exec(s, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close(s);
    });
    f->gesperrt = gesperrt.get();
}

SperrendesProgramm::~SperrendesProgramm()
{
    {
        // Changed under the mutex so that the thread cannot miss it between its check and its
        // sleep.
        std::lock_guard<std::mutex> l(m_faden->mutex);
        m_faden->fertig = true;
    }
    m_faden->ende.notify_all();
    m_faden->thread.join();
}

bool SperrendesProgramm::gesperrt() const
{
    return m_faden->gesperrt;
}

bool beschaedigeTabelle(const QString& db, const QString& tabelle)
{
    qint64 pos = -1, seite = 0;
    {
        Database d;
        if (d.open(db, ClassDatabase::key()) != Database::OpenResult::Ok)
            return false;
        const auto rs =
            d.query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"), {tabelle});
        const auto ps = d.query(QStringLiteral("PRAGMA page_size"));
        if (!rs || rs->isEmpty() || !ps || ps->isEmpty())
            return false;
        seite = ps->first().integer(ps->columns().first());
        // Pages count from 1: root page 5 with 4096-byte pages starts at 4 * 4096 = 16384. The
        // write below then covers 16484 up to 20380, leaving 100 bytes untouched at either end.
        pos = (rs->first().integer(QStringLiteral("rootpage")) - 1) * seite;
    }
    // Refuses root page 1, where the file's own header lies, and pages too small to keep both
    // margins.
    if (pos <= 0 || seite <= 200)
        return false;
    QFile f(db);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(pos + 100))
        return false;
    return f.write(QByteArray(int(seite - 200), '\x5a')) == seite - 200;
}

bool wiederOeffnen()
{
    const QString pfad = globalsModule::SekIDB.path();
    return globalsModule::SekIDB.open(pfad, ClassDatabase::key()) == Database::OpenResult::Ok;
}

// The class lock: held on the class database file, named in the lock file beside it.
#include "support/Fixtures.h"
#include "support/VerwaisteSperre.h"

#include "shared/KlassenSperre.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>

#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class KlassenSperreTest : public KalvTest {};

namespace {
QString leereDatei(const QString& pfad)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) ? pfad : QString();
}

bool schreibe(const QString& pfad, const QByteArray& bytes)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The first line of the lock file: the process number of its holder.
qint64 erstesWort(const QString& sperre)
{
    QFile f(sperre);
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : -1;
}

// Bytes this process has read through read() so far (/proc/self/io).
qint64 gelesenVomProzess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : io.readAll().split('\n'))
        if (zeile.startsWith("rchar:"))
            return zeile.mid(6).trimmed().toLongLong();
    return -1;
}

// Another run holding the class file, as flock sees it: a descriptor of its
// own (flock locks belong to the open file, not to the process).
struct FremderHalter {
    int fd = -1;
    explicit FremderHalter(const QString& db) : fd(::open(QFile::encodeName(db).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~FremderHalter()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FremderHalter(const FremderHalter&) = delete;
    FremderHalter& operator=(const FremderHalter&) = delete;
};
} // namespace

// Nobody holds the class file: whatever lock file is left beside it is an
// ended run's and is taken over without a word (a power cut while it was
// written, a process number this run has now, another computer's crashed
// run, garbage); this run's own lines replace it.
TEST_F(KlassenSperreTest, LockFileNobodyHoldsIsTakenOverWhateverItSays)
{
    const QString db = leereDatei(tempPath(QStringLiteral("Klasse 7a/7a.rbd")));
    ASSERT_FALSE(db.isEmpty());
    const QString sperre = KlassenSperre::dateiFuer(db);
    const QByteArray hier = QSysInfo::machineHostName().toUtf8();
    struct Fall {
        const char* name;
        QByteArray inhalt;
    };
    const Fall faelle[] = {
        {"leer", {}},
        {"eigene Prozessnummer",
         QByteArray::number(QCoreApplication::applicationPid()) + "\nkalvestra\n" + hier + '\n'},
        {"anderer Computer", "4711\nkalvestra\nanderer-rechner\nmaschine\nstart\n"},
        {"Prozessnummer zu gross", "4294967297\nkalvestra\nanderer-rechner\n"},
        {"Unsinn", QByteArray("\xff\xfe\0\x01 x\n\n\n", 9)},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_TRUE(schreibe(sperre, fall.inhalt));
        const KlassenSperre::Versuch v = KlassenSperre::sperren(db);
        EXPECT_EQ(v.art, KlassenSperre::Art::Gesperrt);
        EXPECT_EQ(KlassenSperre::gesperrt(), db);
        EXPECT_EQ(erstesWort(sperre), QCoreApplication::applicationPid());
        EXPECT_FALSE(QLockFile(sperre).tryLock(0)) << "held as earlier versions hold it";
        KlassenSperre::freigeben();
        EXPECT_FALSE(QFileInfo::exists(sperre));
    }
}

// A live run keeps the class whatever its lock file says or where it is: one
// of an earlier version holds only the lock file; one of this version holds
// the class file, with its lock file gone or beside another name.
TEST_F(KlassenSperreTest, ALiveRunKeepsTheClassWhateverItsLockFileSays)
{
    const QString db = leereDatei(tempPath(QStringLiteral("Klasse 7a/7a.rbd")));
    ASSERT_FALSE(db.isEmpty());
    const QString sperre = KlassenSperre::dateiFuer(db);
    {
        QLockFile aelterer(sperre);
        ASSERT_TRUE(aelterer.tryLock(0));
        const KlassenSperre::Versuch v = KlassenSperre::sperren(db);
        EXPECT_EQ(v.art, KlassenSperre::Art::Belegt);
        EXPECT_EQ(v.inhaber.prozess, QCoreApplication::applicationPid());
        EXPECT_EQ(v.inhaber.rechner, QSysInfo::machineHostName());
        EXPECT_TRUE(KlassenSperre::gesperrt().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(sperre));
    const FremderHalter halter(db);
    ASSERT_GE(halter.fd, 0);
    KlassenSperre::Versuch v = KlassenSperre::sperren(db);
    EXPECT_EQ(v.art, KlassenSperre::Art::Belegt);
    EXPECT_TRUE(v.inhaber.benutzer.isEmpty()) << "no lock file tells who";
    EXPECT_FALSE(QFileInfo::exists(sperre)) << "none is made for a class that is not ours";
    EXPECT_TRUE(KlassenSperre::gesperrt().isEmpty());
    // An empty lock file of the one who holds it (still being written) is his.
    ASSERT_TRUE(schreibe(sperre, {}));
    v = KlassenSperre::sperren(db);
    EXPECT_EQ(v.art, KlassenSperre::Art::Belegt);
    EXPECT_EQ(QFileInfo(sperre).size(), 0);
    KlassenSperre::freigeben();
    EXPECT_TRUE(QFileInfo::exists(sperre));
}

// A run of an earlier version, in a process of its own, holds only the lock
// file of the name it came by. A hard link to the class file under a name
// that sorts first does not let a second run in by either name: every
// name's lock file is looked at. Once that run has ended, its lock file is
// taken over.
TEST_F(KlassenSperreTest, AnEarlierVersionsLockOnAnotherNameKeepsTheClass)
{
    const QString db = leereDatei(tempPath(QStringLiteral("Klasse 7a/7a.rbd")));
    ASSERT_FALSE(db.isEmpty());
    const QString ordner = QFileInfo(db).absolutePath();
    const QString sperre = db + " in Benutzung.lock";
    ASSERT_TRUE(schreibe(sperre, "4711\nkalvestra\nalter-rechner\n"));
    QProcess aelterer;
    aelterer.start(QStringLiteral("flock"), {QStringLiteral("--close"), sperre, QStringLiteral("cat")});
    if (!aelterer.waitForStarted(10000))
        GTEST_SKIP() << "no flock(1) here";
    // Held once flock(1) has it.
    bool gehalten = false;
    for (int i = 0; i < 500 && !gehalten; ++i) {
        const int fd = ::open(QFile::encodeName(sperre).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        gehalten = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        if (!gehalten)
            ::usleep(10000);
    }
    ASSERT_TRUE(gehalten);
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(ordner + "/0.rbd").constData()), 0);
    ASSERT_EQ(KlassenSperre::dateiFuer(db), ordner + "/0.rbd in Benutzung.lock");

    for (const QString& name : {db, ordner + "/0.rbd"}) {
        SCOPED_TRACE(name.toStdString());
        const KlassenSperre::Versuch v = KlassenSperre::sperren(name);
        EXPECT_EQ(v.art, KlassenSperre::Art::Belegt);
        EXPECT_EQ(v.inhaber.rechner, "alter-rechner");
        EXPECT_TRUE(KlassenSperre::gesperrt().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(ordner + "/0.rbd in Benutzung.lock"));
    }

    aelterer.closeWriteChannel();
    ASSERT_TRUE(aelterer.waitForFinished(10000));
    EXPECT_EQ(KlassenSperre::sperren(db).art, KlassenSperre::Art::Gesperrt);
    EXPECT_FALSE(QFileInfo::exists(sperre)) << "the ended run's lock file is taken over";
    EXPECT_EQ(erstesWort(ordner + "/0.rbd in Benutzung.lock"), QCoreApplication::applicationPid());
    KlassenSperre::freigeben();
}

// A lock file of a GiB (sparse: it takes no room) is read no further than a
// lock file's few lines, and those lines still name who holds the class.
TEST_F(KlassenSperreTest, HugeLockFileIsReadOnlyAtItsStart)
{
    const QString db = leereDatei(tempPath(QStringLiteral("Klasse 7a/7a.rbd")));
    ASSERT_FALSE(db.isEmpty());
    const QString sperre = KlassenSperre::dateiFuer(db);
    {
        QFile f(sperre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("4711\nkalvestra\npc-12\n");
        ASSERT_TRUE(f.resize(qint64(1) << 30));
    }
    const FremderHalter halter(db);
    ASSERT_GE(halter.fd, 0);
    const qint64 vorher = gelesenVomProzess();
    ASSERT_GE(vorher, 0);
    const KlassenSperre::Versuch v = KlassenSperre::sperren(db);
    const qint64 gelesen = gelesenVomProzess() - vorher;
    EXPECT_EQ(v.art, KlassenSperre::Art::Belegt);
    EXPECT_EQ(v.inhaber.rechner, QStringLiteral("pc-12"));
    EXPECT_EQ(v.inhaber.programm, QStringLiteral("kalvestra"));
    EXPECT_LT(gelesen, 1 << 20);
    KlassenSperre::freigeben();
}

// A lock file's first line is a process number only when a process can have
// it: one beyond pid_t (another computer's, or garbage) is never cut to a
// small one that names a process here.
TEST_F(KlassenSperreTest, ProcessNumberIsReadWholeOrNotAtAll)
{
    const qint64 groesste = std::numeric_limits<pid_t>::max();
    struct Fall {
        QByteArray zeile;
        qint64 prozess;
    };
    const Fall faelle[] = {
        {"4711", 4711},
        {QByteArray::number(groesste), groesste},
        {QByteArray::number(groesste + 1), 0},
        {"4294967297", 0}, // 2^32 + 1: 1 when cut to 32 bits
        {"18446744073709551617", 0},
        {"-5", 0},
        {"0", 0},
        {"12abc", 0},
        {"", 0},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.zeile.constData());
        const KlassenSperre::Eintrag e = KlassenSperre::eintragAus(fall.zeile + "\nkalvestra\npc-12\nm\ns\n");
        EXPECT_EQ(e.prozess, fall.prozess);
        EXPECT_EQ(e.programm, QStringLiteral("kalvestra"));
        EXPECT_EQ(e.rechner, QStringLiteral("pc-12"));
        EXPECT_EQ(e.maschine, QByteArray("m"));
        EXPECT_EQ(e.start, QByteArray("s"));
    }
}

// A database file name of 244 bytes: the lock file's name is cut to fit
// (with QLockFile's ".rmlock" behind it), so the lock is made, a second run
// finds it, a crashed run's lock is taken over, and two long names alike at
// their start keep locks of their own.
TEST_F(KlassenSperreTest, LongFileNameStillGetsItsLock)
{
    const QString ordner = tempPath(QStringLiteral("Klasse 7a"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString db = ordner + "/" + QString(240, 'k') + ".rbd";
    const QString nachbar = ordner + "/" + QString(239, 'k') + "x.rbd";
    for (const QString& d : {db, nachbar}) {
        QFile f(d);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString sperre = KlassenSperre::dateiFuer(db);
    EXPECT_EQ(QFileInfo(sperre).absolutePath(), ordner);
    EXPECT_TRUE(sperre.endsWith(" in Benutzung.lock"));
    EXPECT_LE((QFileInfo(sperre).fileName() + ".rmlock").toUtf8().size(), 255);
    EXPECT_NE(KlassenSperre::dateiFuer(nachbar), sperre);
    EXPECT_EQ(KlassenSperre::dateiFuer(ordner + "/7a.rbd"), ordner + "/7a.rbd in Benutzung.lock");

    // A crashed run's lock (its process gone) is taken over.
    ASSERT_TRUE(verwaisteSperreLegen(sperre));
    EXPECT_EQ(KlassenSperre::sperren(db).art, KlassenSperre::Art::Gesperrt);
    EXPECT_EQ(KlassenSperre::gesperrt(), db);
    EXPECT_TRUE(QFileInfo::exists(sperre));
    EXPECT_FALSE(QLockFile(sperre).tryLock(0)) << "a second run finds the class in use";
    EXPECT_TRUE(QLockFile(KlassenSperre::dateiFuer(nachbar)).tryLock(0));
    KlassenSperre::freigeben();
    EXPECT_FALSE(QFileInfo::exists(sperre));
}

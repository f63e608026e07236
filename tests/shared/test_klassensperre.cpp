// The lock file beside the class database.
#include "support/Fixtures.h"
#include "support/VerwaisteSperre.h"

#include "shared/KlassenSperre.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

class KlassenSperreTest : public KalvTest {};

// The lock of a run on another computer is never taken for stale, however
// old: nobody here can tell whether that run still writes into the class.
TEST_F(KlassenSperreTest, AnotherComputersLockStaysHoweverOld)
{
    const QString db = tempPath(QStringLiteral("Klasse 7a/7a.rbd"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(db).absolutePath()));
    {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString sperre = KlassenSperre::dateiFuer(db);
    for (const qint64 alterS : {qint64(40), qint64(3600), qint64(3 * 86400)}) {
        SCOPED_TRACE(alterS);
        {
            QFile f(sperre);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("4711\nkalvestra\nanderer-rechner\n");
            f.close();
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                f.setFileTime(QDateTime::currentDateTime().addSecs(-alterS), QFileDevice::FileModificationTime));
        }
        const KlassenSperre::Versuch v = KlassenSperre::sperren(db);
        EXPECT_EQ(v.art, KlassenSperre::Art::Belegt);
        EXPECT_EQ(v.inhaber.rechner, QStringLiteral("anderer-rechner"));
        EXPECT_TRUE(KlassenSperre::gesperrt().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(sperre));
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

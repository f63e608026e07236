// The lock file beside the class database.
#include "support/Fixtures.h"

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

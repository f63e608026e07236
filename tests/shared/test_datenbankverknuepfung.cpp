// The files SQLite writes beside the class database (its journal, its
// write-ahead log and that log's index) are never written through a link
// planted at their names, symbolic or hard: the save fails and names the
// link, and the file the link points to stays byte for byte.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"

#include "shared/ClassDatabase.h"
#include "shared/Database.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("fehlt");
}

bool verknuepfe(const QString& ziel, const QString& link, bool hart = false)
{
    const QByteArray z = QFile::encodeName(ziel), l = QFile::encodeName(link);
    return (hart ? ::link(z.constData(), l.constData()) : ::symlink(z.constData(), l.constData())) == 0;
}

// The same file: what a hard link names.
bool dieselbe(const QString& a, const QString& b)
{
    struct stat x, y;
    return ::lstat(QFile::encodeName(a).constData(), &x) == 0 && ::lstat(QFile::encodeName(b).constData(), &y) == 0 &&
           x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

const char* const kSpeichern = "UPDATE Schueler SET Name = Name || 'x' WHERE SchNummer = 1";
} // namespace

class DatenbankVerknuepfung : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ordner = tempPath("Klasse 7a");
        ASSERT_TRUE(QDir().mkpath(ordner));
        db = makeClassDb(ordner);
        video = tempPath("Home/Klassenfahrt.mp4");
        ASSERT_TRUE(QDir().mkpath(tempPath("Home")));
        QFile f(video);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // As a video begins: its first byte 0 (a journal SQLite finds so is
        // not rolled back but written over).
        f.write(QByteArray("\0\0\0\x18"
                           "ftypmp42",
                           12));
        for (int i = 0; i < 64; ++i)
            f.write(QByteArray(1024, char('a' + i % 26)));
    }
    QString ordner, db, video;
};

TEST_F(DatenbankVerknuepfung, NoFileBesideTheClassIsWrittenThroughALink)
{
    const struct {
        const char* name;
        const char* modus;
        const char* neben;
        bool vorDemOeffnen;
        bool hart;
    } faelle[] = {
        {"journal planted while the class is open", "DELETE", "-journal", false, false},
        {"journal planted before", "DELETE", "-journal", true, false},
        {"write-ahead log", "WAL", "-wal", true, false},
        {"index of the log", "WAL", "-shm", true, false},
        {"journal as a hard link, planted while the class is open", "DELETE", "-journal", false, true},
        {"journal as a hard link", "DELETE", "-journal", true, true},
        {"write-ahead log as a hard link", "WAL", "-wal", true, true},
        {"index of the log as a hard link", "WAL", "-shm", true, true},
    };
    const QByteArray vorher = lies(video);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Database d;
        ASSERT_EQ(d.open(db, ClassDatabase::key()), Database::OpenResult::Ok);
        ASSERT_TRUE(d.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(QString::fromLatin1(f.modus))));
        d.close();
        const QString link = db + QString::fromLatin1(f.neben);
        if (f.vorDemOeffnen) {
            ASSERT_TRUE(verknuepfe(video, link, f.hart));
        }
        const bool offen = d.open(db, ClassDatabase::key()) == Database::OpenResult::Ok;
        EXPECT_EQ(offen, !f.vorDemOeffnen) << d.lastError().toStdString();
        if (!f.vorDemOeffnen) {
            ASSERT_TRUE(verknuepfe(video, link, f.hart));
        }
        const bool gespeichert = offen && d.exec(QString::fromLatin1(kSpeichern));
        EXPECT_FALSE(gespeichert);
        EXPECT_TRUE(d.lastError().startsWith("An der Stelle der Datei \"" + QDir::toNativeSeparators(link) +
                                             "\" steht eine Verknüpfung"))
            << d.lastError().toStdString();
        d.close();
        EXPECT_EQ(lies(video), vorher);
        if (f.hart)
            EXPECT_TRUE(dieselbe(link, video)) << "the link stays as it is";
        else
            EXPECT_EQ(QFileInfo(link).symLinkTarget(), video) << "the link stays as it is";

        // Gone, the class saves again.
        ASSERT_TRUE(QFile::remove(link));
        ASSERT_EQ(d.open(db, ClassDatabase::key()), Database::OpenResult::Ok) << d.lastError().toStdString();
        EXPECT_TRUE(d.exec(QString::fromLatin1(kSpeichern))) << d.lastError().toStdString();
        ASSERT_TRUE(d.exec(QStringLiteral("PRAGMA journal_mode = DELETE")));
    }
}

// The class database itself may be reached by a link, and its folder too (a
// class kept on another disk): it opens, saves and is read as before.
TEST_F(DatenbankVerknuepfung, AClassReachedByALinkStillSaves)
{
    ASSERT_TRUE(verknuepfe(db, tempPath("7a.rbd")));
    ASSERT_TRUE(verknuepfe(ordner, tempPath("Klassenordner")));
    for (const QString& pfad : {tempPath("7a.rbd"), tempPath("Klassenordner/7a.rbd")}) {
        SCOPED_TRACE(pfad.toStdString());
        Database d;
        ASSERT_EQ(d.open(pfad, ClassDatabase::key()), Database::OpenResult::Ok) << d.lastError().toStdString();
        EXPECT_TRUE(d.exec(QString::fromLatin1(kSpeichern))) << d.lastError().toStdString();
        QByteArray anfang;
        EXPECT_TRUE(Database::dateianfang(pfad, 16, anfang).erledigt());
        EXPECT_EQ(anfang, lies(db).left(16));
    }
    EXPECT_TRUE(QFileInfo(tempPath("7a.rbd")).isSymLink());
}

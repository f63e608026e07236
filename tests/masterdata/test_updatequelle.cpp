// The data update never takes the open class database as its source, by
// whatever name it is chosen: a link, or a hard link in the same or another
// folder, is the same file. A source is only read: nothing is made or
// written beside it.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Testdateien.h"

#include "masterdata/DatenUpdate.h"
#include "masterdata/DatenUpdateKennung.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {
using Testdateien::pruefsumme;

QStringList eintraege(const QString& ordner)
{
    QStringList namen = QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    namen.sort();
    return namen;
}
} // namespace

class UpdateQuelleTest : public KalvTest {};

// Nothing is made beside a source, also when its last writer left it in
// write-ahead mode (SQLite would make a new log to read it); a link at a
// file SQLite keeps beside it, symbolic or hard, is named, and the file it
// points to stays as it is.
TEST_F(UpdateQuelleTest, NothingIsWrittenBesideTheSourceAndALinkThereIsNamed)
{
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("Klasse 7a"))));
    ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("Klasse 7a"))));
    const struct {
        const char* name;
        const char* modus;
        const char* neben; // a link there, to a letter; nullptr: none
        bool hart;
    } faelle[] = {
        {"nothing beside it", "DELETE", nullptr, false},
        {"write-ahead mode, its writer ended", "WAL", nullptr, false},
        {"journal as a link", "DELETE", "-journal", false},
        {"journal as a hard link", "DELETE", "-journal", true},
        {"log as a hard link", "WAL", "-wal", true},
        {"index of the log as a hard link", "WAL", "-shm", true},
    };
    int nr = 0;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString ordner = tempPath(QStringLiteral("Update %1").arg(++nr));
        ASSERT_TRUE(QDir().mkpath(ordner));
        KlassenDbOptions o;
        o.plain = true;
        o.update = true;
        const QString q = makeClassDb(ordner, o);
        {
            Database d;
            ASSERT_EQ(d.open(q, ClassDatabase::key()), Database::OpenResult::Ok);
            ASSERT_TRUE(d.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(f.modus))));
        }
        const QString brief = tempPath(QStringLiteral("Brief %1.odt").arg(nr));
        QFile b(brief);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        b.write(QByteArray(40000, 'b'));
        b.close();
        if (f.neben) {
            const QByteArray von = QFile::encodeName(brief), nach = QFile::encodeName(q + QLatin1String(f.neben));
            ASSERT_EQ(f.hart ? ::link(von.constData(), nach.constData()) : ::symlink(von.constData(), nach.constData()),
                      0);
            // The index is looked at only beside a log (one a writer left empty).
            if (QByteArray(f.neben) == "-shm")
                QFile(q + QStringLiteral("-wal")).open(QIODevice::WriteOnly);
        }
        const QStringList vorher = eintraege(ordner);
        const QByteArray summe = pruefsumme(q), briefSumme = pruefsumme(brief);

        // A refused source asks no backup question: its answer is not left for the next case.
        dialogs.answers.clear();
        dialogs.answer(q).answer(QStringLiteral("Trotzdem übernehmen")).answer(QStringLiteral("Ende"));
        const Ergebnis r = DatenUpdate::ausfuehren({true, true, true, true}, QStringLiteral("7/1")).ergebnis;
        if (f.neben) {
            const QString link = QDir::toNativeSeparators(q + QLatin1String(f.neben));
            EXPECT_TRUE(r.grund().startsWith("An der Stelle der Datei \"" + link + "\" steht eine Verknüpfung"))
                << r.grund().toStdString();
            EXPECT_TRUE(r.grund().endsWith(QStringLiteral("Es wurde nichts übernommen."))) << r.grund().toStdString();
        } else {
            EXPECT_TRUE(r.erledigt()) << r.grund().toStdString();
        }
        EXPECT_EQ(eintraege(ordner), vorher);
        EXPECT_EQ(pruefsumme(q), summe);
        EXPECT_EQ(pruefsumme(brief), briefSumme);
    }
}

TEST_F(UpdateQuelleTest, TheOpenClassByAnyNameIsNoSource)
{
    const QString ordner = tempPath(QStringLiteral("Klasse 7a"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("Update"))));
    ASSERT_TRUE(useClassDb(ordner));
    const QString db = globalsModule::SekIDB.path();
    const QByteArray nativ = QFile::encodeName(db);
    const QString hierHart = ordner + QStringLiteral("/0.rbd");
    const QString dortHart = tempPath(QStringLiteral("Update/7a.rbd"));
    const QString weich = tempPath(QStringLiteral("Update/Verknüpfung.rbd"));
    ASSERT_EQ(::link(nativ.constData(), QFile::encodeName(hierHart).constData()), 0);
    ASSERT_EQ(::link(nativ.constData(), QFile::encodeName(dortHart).constData()), 0);
    ASSERT_EQ(::symlink(nativ.constData(), QFile::encodeName(weich).constData()), 0);
    const QByteArray vorher = pruefsumme(db);
    for (const QString& quelle : {db, hierHart, dortHart, weich}) {
        SCOPED_TRACE(quelle.toStdString());
        dialogs.log.clear();
        dialogs.answer(quelle);
        const Ergebnis r = DatenUpdate::ausfuehren({true, true, true, true}, QStringLiteral("7/1")).ergebnis;
        EXPECT_TRUE(r.grund().startsWith(QStringLiteral("Die gewählte Datei ist die geöffnete Klassen-Datenbank.")))
            << r.grund().toStdString();
        EXPECT_EQ(dialogs.log.size(), 1) << "nothing more is asked";
        EXPECT_EQ(pruefsumme(db), vorher);
    }
}

// An inode number is unique on one disk only: a source on another disk
// whose file has the open class's inode number is another file and is read.
namespace {
QString gOffen;
std::optional<DatenUpdate::Dateikennung> kennung(const QString& pfad, quint64 andererGeraet)
{
    const bool offen = QFileInfo(pfad).canonicalFilePath() == gOffen;
    return DatenUpdate::Dateikennung{offen ? 1u : andererGeraet, 4711};
}
} // namespace

TEST_F(UpdateQuelleTest, TheSameInodeOnAnotherDiskIsAnotherFile)
{
    const QString ordner = tempPath(QStringLiteral("Klasse 7a"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("Update"))));
    ASSERT_TRUE(useClassDb(ordner));
    gOffen = QFileInfo(globalsModule::SekIDB.path()).canonicalFilePath();
    KlassenDbOptions o;
    o.plain = true;
    o.update = true;
    const QString quelle = makeClassDb(tempPath(QStringLiteral("Update")), o);
    const struct {
        const char* name;
        DatenUpdate::Kennungsleser leser;
        bool abgelehnt;
    } faelle[] = {
        {"andere Platte", [](const QString& p) { return kennung(p, 2); }, false},
        {"dieselbe Platte", [](const QString& p) { return kennung(p, 1); }, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        DatenUpdate::setzeKennungsleser(f.leser);
        dialogs.log.clear();
        dialogs.answers.clear();
        dialogs.answer(quelle).answer(QStringLiteral("Trotzdem übernehmen")).answer(QStringLiteral("Ende"));
        const Ergebnis r = DatenUpdate::ausfuehren({false, false, true, false}, QStringLiteral("7/1")).ergebnis;
        DatenUpdate::setzeKennungsleser(nullptr);
        EXPECT_EQ(r.grund().startsWith(QStringLiteral("Die gewählte Datei ist die geöffnete Klassen-Datenbank.")),
                  f.abgelehnt)
            << r.grund().toStdString();
        EXPECT_EQ(r.erledigt(), !f.abgelehnt) << r.grund().toStdString();
    }
}

// The data update never takes the open class database as its source, by
// whatever name it is chosen: a link, or a hard link in the same or another
// folder, is the same file.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"

#include "masterdata/DatenUpdate.h"
#include "shared/globalsModule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {
QByteArray pruefsumme(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}
} // namespace

class UpdateQuelleTest : public KalvTest {};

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
        const Ergebnis r = DatenUpdate::Notenimport({true, true, true, true}, QStringLiteral("7/1")).ergebnis;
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
        dialogs.answer(quelle).answer(QStringLiteral("Ende"));
        const Ergebnis r = DatenUpdate::Notenimport({false, false, true, false}, QStringLiteral("7/1")).ergebnis;
        DatenUpdate::setzeKennungsleser(nullptr);
        EXPECT_EQ(r.grund().startsWith(QStringLiteral("Die gewählte Datei ist die geöffnete Klassen-Datenbank.")),
                  f.abgelehnt)
            << r.grund().toStdString();
        EXPECT_EQ(r.erledigt(), !f.abgelehnt) << r.grund().toStdString();
    }
}

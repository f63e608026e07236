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

// A file dialog listing the class folder (the data update's source, say)
// never opens the class database file: closing any descriptor of it would
// drop the locks SQLite holds on it, and another program could write into
// the class in the middle of a read.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/FremdesProgramm.h"

#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "ui/WidgetDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTreeView>

class DialogSperre : public KalvTest {};

TEST_F(DialogSperre, ListingTheClassFolderKeepsAnotherProgramOut)
{
    const QString ordner = tempPath(QStringLiteral("Klasse 7a"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString db = makeClassDb(ordner);
    Database klasse;
    ASSERT_EQ(klasse.open(db, ClassDatabase::key()), Database::OpenResult::Ok);
    // A read in progress (the integrity check) holds its lock until it ends.
    ASSERT_TRUE(klasse.exec(QStringLiteral("BEGIN")));
    ASSERT_TRUE(klasse.query(QStringLiteral("SELECT count(*) FROM Schueler")));
    FremdesProgramm anderes;
    ASSERT_TRUE(anderes.starten(db, ClassDatabase::key()));
    ASSERT_EQ(anderes.sql(QStringLiteral("PRAGMA busy_timeout = 0")), QStringLiteral("ok"));
    ASSERT_EQ(anderes.sql(QStringLiteral("UPDATE Schueler SET Name = Name")), QStringLiteral("belegt"));

    QFileDialog dialog(nullptr, QStringLiteral("Wählen Sie Datenbank der Klasse"), ordner);
    dialog.setFileMode(QFileDialog::ExistingFile);
    WidgetDialogs::einrichten(dialog);
    dialog.show();
    // Until the list shows the class file with its kind and its icon.
    auto* baum = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(baum, nullptr);
    bool gezeigt = false;
    for (int i = 0; i < 500 && !gezeigt; ++i) {
        const QAbstractItemModel* m = baum->model();
        for (int r = 0; r < m->rowCount(baum->rootIndex()); ++r) {
            const QModelIndex name = m->index(r, 0, baum->rootIndex());
            gezeigt = gezeigt || (name.data().toString() == QStringLiteral("7a.rbd") &&
                                  !m->index(r, 2, baum->rootIndex()).data().toString().isEmpty() &&
                                  !name.data(Qt::DecorationRole).isNull());
        }
        if (!gezeigt)
            QTest::qWait(10);
    }
    ASSERT_TRUE(gezeigt);
    QTest::qWait(100);

    EXPECT_EQ(anderes.sql(QStringLiteral("UPDATE Schueler SET Name = Name")), QStringLiteral("belegt"));
    dialog.hide();
    ASSERT_TRUE(klasse.exec(QStringLiteral("COMMIT")));
    EXPECT_EQ(anderes.sql(QStringLiteral("UPDATE Schueler SET Name = Name")), QStringLiteral("ok"));
}

#include "support/Fixtures.h"

#include "shared/Backup.h"
#include "shared/Clock.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>

using namespace globalsModule;

TEST(BackupName, DateTimeAndBase)
{
    const QDateTime dez(QDate(2026, 12, 10), QTime(16, 56, 41));
    const QDateTime mrz(QDate(2027, 3, 7), QTime(8, 5));
    const struct {
        QString file;
        QDateTime when;
        QString name;
    } cases[] = {
        {"7b.rbd", dez, "7b(10.12. 16.56).rbd"},
        {"Klasse 7.1.rbd", dez, "Klasse 7(10.12. 16.56).rbd"},
        {"7b.sqlite", mrz, "7b(07.03. 08.05).rbd"},
        {"Klasse7b", mrz, "Klasse7b(07.03. 08.05).rbd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sicherungsName(c.file, c.when), c.name);
    EXPECT_EQ(sicherungsName("7b.rbd", dez, true), "7b(10.12. 16.56) beschädigt.rbd");
}

class BackupTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        klasse = tempPath("Klasse 7b");
        ASSERT_TRUE(QDir().mkpath(klasse));
        DateiverwaltungUa::DBPfad = klasse + "/7b.rbd";
        OrdnKlasse = klasse;
        QFile f(DateiverwaltungUa::DBPfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_EQ(SekIDB.openWithKey(DateiverwaltungUa::DBPfad, {}), Database::OpenResult::Ok);
        ASSERT_TRUE(SekIDB.exec("CREATE TABLE Schueler(SchNummer Integer, Name VarChar)"));
        ASSERT_TRUE(SekIDB.exec("INSERT INTO Schueler VALUES (?, ?)", {1, "D'Angelo"}));
        Clock::set(QDateTime(QDate(2026, 12, 10), QTime(16, 56, 59)));
    }
    QStringList copies() const { return QDir(klasse + "/Sicherungskopien").entryList(QDir::Files, QDir::Name); }
    QByteArray bytes(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString klasse;
};

TEST_F(BackupTest, AsksOncePerRunAndAlwaysCloses)
{
    dialogs.answer("Speichern");
    Sicherungskopie();
    EXPECT_FALSE(SekIDB.isOpen());
    EXPECT_TRUE(ok_ende);
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, "Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?");
    EXPECT_EQ(dialogs.log[0].explanation, "");
    EXPECT_EQ(dialogs.log[0].buttons, QStringList({"Speichern", "Ende"}));
    ASSERT_EQ(copies(), QStringList{"7b(10.12. 16.56).rbd"});
    EXPECT_EQ(bytes(klasse + "/Sicherungskopien/7b(10.12. 16.56).rbd"), bytes(DateiverwaltungUa::DBPfad));

    // The later runs of the quit path ask nothing and copy nothing, but close.
    ASSERT_EQ(SekIDB.openWithKey(DateiverwaltungUa::DBPfad, {}), Database::OpenResult::Ok);
    dialogs.answer("Speichern");
    Sicherungskopie();
    Sicherungskopie();
    EXPECT_FALSE(SekIDB.isOpen());
    EXPECT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(copies().size(), 1);
}

TEST_F(BackupTest, EndeSavesNothing)
{
    dialogs.answer("Ende");
    Sicherungskopie();
    EXPECT_FALSE(SekIDB.isOpen());
    EXPECT_TRUE(ok_ende);
    EXPECT_FALSE(QFileInfo::exists(klasse + "/Sicherungskopien"));
    // After a login that chose no database nothing is offered.
    resetAllState();
    ok_ende = true;
    dialogs.log.clear();
    Sicherungskopie();
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(BackupTest, CopiesNeverOverwriteEachOther)
{
    ASSERT_TRUE(Sicherungskopie1());
    EXPECT_TRUE(SekIDB.isOpen());
    EXPECT_FALSE(ok_ende);
    const QByteArray first = bytes(klasse + "/Sicherungskopien/7b(10.12. 16.56).rbd");
    ASSERT_TRUE(SekIDB.exec("INSERT INTO Schueler VALUES (?, ?)", {2, "Müller"}));
    ASSERT_TRUE(Sicherungskopie1());
    ASSERT_TRUE(Sicherungskopie1());
    EXPECT_EQ(copies(), QStringList({"7b(10.12. 16.56) 2.rbd", "7b(10.12. 16.56) 3.rbd", "7b(10.12. 16.56).rbd"}));
    EXPECT_EQ(bytes(klasse + "/Sicherungskopien/7b(10.12. 16.56).rbd"), first);
    EXPECT_EQ(SekIDB.query("SELECT * FROM Schueler")->size(), 2); // still open and usable
    EXPECT_TRUE(dialogs.log.isEmpty());

    // The question still comes once at quit.
    dialogs.answer("Speichern");
    Sicherungskopie();
    EXPECT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(copies().size(), 4);
    // The copy opens as the database it was taken from.
    Database copy;
    ASSERT_EQ(copy.open(klasse + "/Sicherungskopien/7b(10.12. 16.56) 4.rbd", {}), Database::OpenResult::Ok);
    EXPECT_EQ(copy.query("SELECT * FROM Schueler")->size(), 2);
}

TEST_F(BackupTest, FailuresSayKopierfehler)
{
    // The backup folder cannot be made: a file has its name.
    QFile blocker(klasse + "/Sicherungskopien");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(Sicherungskopie1());
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, "Kopierfehler");
    QFile::remove(klasse + "/Sicherungskopien");

    // The database file is gone; the question was still dealt with.
    SekIDB.close();
    QFile::remove(DateiverwaltungUa::DBPfad);
    dialogs.log.clear();
    dialogs.answer("Speichern");
    Sicherungskopie();
    EXPECT_TRUE(ok_ende);
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_EQ(dialogs.log[1].text, "Kopierfehler");
    EXPECT_TRUE(copies().isEmpty());
}

// A database the login found damaged: the question says so, and its copy is
// named so that it never passes for a good one.
TEST_F(BackupTest, DamagedDatabaseGetsADamagedCopy)
{
    DBbeschaedigt = true;
    dialogs.answer("Speichern");
    Sicherungskopie();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(dialogs.log[0].explanation.contains("beschädigt")) << dialogs.log[0].explanation.toStdString();
    EXPECT_EQ(copies(), QStringList{"7b(10.12. 16.56) beschädigt.rbd"});
}

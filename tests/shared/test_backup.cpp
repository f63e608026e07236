#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/FremdesProgramm.h"
#include "support/Unlesbar.h"

#include "shared/Backup.h"
#include "shared/ClassDatabase.h"
#include "shared/Clock.h"
#include "shared/Dateiabdruck.h"
#include "shared/Dateipruefung.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <cstdio>
#include <filesystem>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

    // A name near the file system's 255 bytes: the base is cut, never inside a
    // character, so that the copy, counted and while it is written, still fits.
    for (const QString& lang : {QString(240, 'k') + ".rbd", QString(120, QChar(0xe4)) + ".rbd"}) {
        SCOPED_TRACE(lang.toStdString());
        const QString name = sicherungsName(lang, dez, true);
        EXPECT_TRUE(name.endsWith("(10.12. 16.56) beschädigt.rbd")) << name.toStdString();
        EXPECT_TRUE(lang.startsWith(name.left(name.indexOf('('))));
        EXPECT_LE(name.toUtf8().size() + QByteArray(" 1000-wal").size(), 255);
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
    }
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

// A name the system cannot look at (a damaged entry; here a link to itself)
// may be an earlier copy: the copy takes the next name and leaves it alone.
TEST_F(BackupTest, ANameThatCannotBeLookedAtIsTaken)
{
    const QString alt = klasse + "/Sicherungskopien/7b(10.12. 16.56).rbd";
    ASSERT_TRUE(unlesbarMachen(alt, Unlesbar::Schleife));
    ASSERT_TRUE(Sicherungskopie1());
    EXPECT_EQ(copies(), QStringList{"7b(10.12. 16.56) 2.rbd"});
    EXPECT_EQ(QFile::symLinkTarget(alt), alt);
    EXPECT_TRUE(dialogs.log.isEmpty()) << qPrintable(dialogs.texts().join('\n'));
}

// A link planted in the backup folder at a name the copy could take (the
// names are predictable to the minute): at the temporary name earlier
// versions wrote under, or at the copy's own name, to a file of the
// teacher's or to nothing yet. The copy is never written through it: the
// link and its target stay as they were, and the copy is a file of its own.
TEST_F(BackupTest, ALinkPlantedAtTheCopysNameIsNeverWrittenThrough)
{
    const QString ordner = klasse + "/Sicherungskopien";
    const QString brief = tempPath("Home/brief.txt");
    const QString nochNichts = tempPath("Home/neu.txt");
    const struct {
        const char* name;
        QString link;
        QString ziel;
        QString kopie;
    } faelle[] = {
        {"temporary name to a file", "7b(10.12. 16.56).rbd.tmp", brief, "7b(10.12. 16.56).rbd"},
        {"temporary name to nothing", "7b(10.12. 16.56).rbd.tmp", nochNichts, "7b(10.12. 16.56).rbd"},
        {"copy's name to a file", "7b(10.12. 16.56).rbd", brief, "7b(10.12. 16.56) 2.rbd"},
        {"copy's name to nothing", "7b(10.12. 16.56).rbd", nochNichts, "7b(10.12. 16.56) 2.rbd"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QDir(ordner).removeRecursively();
        QDir(tempPath("Home")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(ordner));
        ASSERT_TRUE(QDir().mkpath(tempPath("Home")));
        {
            QFile b(brief);
            ASSERT_TRUE(b.open(QIODevice::WriteOnly));
            b.write("Liebe Eltern, ...\n");
        }
        ASSERT_EQ(
            ::symlink(QFile::encodeName(f.ziel).constData(), QFile::encodeName(ordner + '/' + f.link).constData()), 0);
        ASSERT_TRUE(Sicherungskopie1()) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_EQ(bytes(brief), "Liebe Eltern, ...\n");
        EXPECT_FALSE(QFileInfo::exists(nochNichts));
        EXPECT_EQ(QFileInfo(ordner + '/' + f.link).symLinkTarget(), f.ziel);
        const QFileInfo kopie(ordner + '/' + f.kopie);
        EXPECT_TRUE(kopie.isFile() && !kopie.isSymLink());
        EXPECT_EQ(bytes(kopie.filePath()), bytes(DateiverwaltungUa::DBPfad));
        EXPECT_EQ(QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
                  2);
    }
}

// What a run killed during its copy left half made is removed by the next
// copy: only regular files of the names this program writes a copy under
// (and the check's files beside them), never a link or its target, never a
// copy another run is writing now (it holds its file), and nothing else:
// a teacher's file that only looks like a half copy stays.
TEST_F(BackupTest, TheNextCopyRemovesWhatAKilledOneLeft)
{
    const QString ordner = klasse + "/Sicherungskopien";
    ASSERT_TRUE(QDir().mkpath(ordner));
    const auto lege = [&](const QString& name) {
        QFile f(ordner + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3");
    };
    const QStringList halbe = {"unfertig-0123456789abcdef.tmp", "unfertig-0123456789abcdef.tmp-wal",
                               "unfertig-0123456789abcdef.tmp-shm"};
    const QStringList bleiben = {"7b(09.12. 11.19).rbd",
                                 "notiz.tmp",
                                 "unfertig-ffffffffffffffff.tmp",
                                 "unfertig-eeeeeeeeeeeeeeee.tmp-wal",
                                 "unfertig-eeeeeeeeeeeeeeee.tmp",
                                 "Zeugnisse 2025.rbd.tmp",
                                 "7b(09.12. 11.20) 2.rbd.tmp.aB3xYz",
                                 "unfertig-0123456789ABCDEF.tmp",
                                 "unfertig-0123456789abcdef.tmp.alt",
                                 "unfertig-2025.tmp"};
    for (const QString& n : halbe + bleiben)
        lege(n);
    // Another run's copy in the making: it holds its file.
    QFile gehalten(ordner + "/unfertig-eeeeeeeeeeeeeeee.tmp");
    ASSERT_TRUE(gehalten.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(gehalten.handle(), LOCK_EX | LOCK_NB), 0);
    // A link by such a name, to a file of the teacher's.
    const QString brief = tempPath("brief.txt");
    {
        QFile b(brief);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        b.write("Liebe Eltern, ...\n");
    }
    QFile::remove(ordner + "/unfertig-ffffffffffffffff.tmp");
    ASSERT_EQ(::symlink(QFile::encodeName(brief).constData(),
                        QFile::encodeName(ordner + "/unfertig-ffffffffffffffff.tmp").constData()),
              0);
    const QByteArray briefVorher = bytes(brief);

    ASSERT_TRUE(Sicherungskopie1()) << qPrintable(dialogs.texts().join('\n'));
    QStringList erwartet = bleiben;
    erwartet << "7b(10.12. 16.56).rbd";
    erwartet.sort();
    QStringList da = QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    da.sort();
    EXPECT_EQ(da, erwartet);
    EXPECT_TRUE(QFileInfo(ordner + "/unfertig-ffffffffffffffff.tmp").isSymLink());
    EXPECT_EQ(bytes(brief), briefVorher);
}

// A link at "Sicherungskopien" (to a folder of the teacher's) is never
// followed: no copy is written there, nothing of that folder is removed,
// and the link is named. A file in the folder's place is named too.
TEST_F(BackupTest, TheBackupFolderIsARealFolderOrNamed)
{
    const QString ordner = klasse + "/Sicherungskopien";
    const QString fremd = tempPath("Zeugnisse");
    ASSERT_TRUE(QDir().mkpath(fremd));
    {
        QFile f(fremd + "/Zeugnisse 2025.rbd.tmp");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Entwurf\n");
    }
    ASSERT_EQ(::symlink(QFile::encodeName(fremd).constData(), QFile::encodeName(ordner).constData()), 0);
    EXPECT_FALSE(Sicherungskopie1());
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, "Kopierfehler");
    EXPECT_TRUE(dialogs.log[0].explanation.startsWith("An der Stelle des Ordners \"" + ordner +
                                                      "\" steht eine Verknüpfung, kein Ordner."))
        << dialogs.log[0].explanation.toStdString();
    EXPECT_EQ(QDir(fremd).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Zeugnisse 2025.rbd.tmp"});
    EXPECT_EQ(bytes(fremd + "/Zeugnisse 2025.rbd.tmp"), "Entwurf\n");
    EXPECT_TRUE(QFileInfo(ordner).isSymLink());

    ASSERT_TRUE(QFile::remove(ordner));
    {
        QFile f(ordner);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    dialogs.log.clear();
    EXPECT_FALSE(Sicherungskopie1());
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(dialogs.log[0].explanation.contains("steht eine Datei, kein Ordner"))
        << dialogs.log[0].explanation.toStdString();

    ASSERT_TRUE(QFile::remove(ordner));
    EXPECT_TRUE(Sicherungskopie1()) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_EQ(copies(), QStringList{"7b(10.12. 16.56).rbd"});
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

// Another program in the middle of a write, its changed pages already in the
// enciphered class database: the copy at quit waits for it and then says it
// cannot be made, leaving nothing; once the other program rolled back, the
// copy is sound and holds only what was committed.
TEST_F(BackupTest, AnotherProgramsHalfWrittenPagesAreNeverCopied)
{
    Database::setBusyTimeout(200);
    const QString ordner = tempPath("Klasse 7a");
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString db = makeClassDb(ordner);
    ASSERT_TRUE(openClassDb(db));
    DateiverwaltungUa::DBPfad = db;
    OrdnKlasse = ordner;
    const int bemerkungen = SekIDB.query("SELECT * FROM ZBemerkung")->size();
    const QByteArray vorher = bytes(db);
    Database andere;
    ASSERT_EQ(andere.openWithKey(db, ClassDatabase::key()), Database::OpenResult::Ok);
    ASSERT_TRUE(andere.exec("PRAGMA cache_size = 2"));
    ASSERT_TRUE(andere.exec("BEGIN EXCLUSIVE"));
    for (int i = 0; i < 54; ++i)
        ASSERT_TRUE(andere.exec("INSERT INTO ZBemerkung(SchNummer, BemEntw) VALUES (?, ?)",
                                {500 + i, QString(900, QChar('u'))}));
    ASSERT_NE(bytes(db), vorher) << "the pages must be in the file";

    dialogs.answer("Speichern");
    Sicherungskopie();
    EXPECT_FALSE(SekIDB.isOpen());
    ASSERT_EQ(dialogs.log.size(), 2) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_EQ(dialogs.log[1].text, "Kopierfehler");
    EXPECT_TRUE(dialogs.log[1].explanation.contains("von einem anderen Programm benutzt"))
        << dialogs.log[1].explanation.toStdString();
    EXPECT_TRUE(dialogs.log[1].explanation.contains("keine Sicherungskopie"))
        << dialogs.log[1].explanation.toStdString();
    EXPECT_FALSE(dialogs.log[1].explanation.contains("database is locked")) << "the reason is German";
    EXPECT_TRUE(QDir(ordner + "/Sicherungskopien").isEmpty());

    ASSERT_TRUE(andere.exec("ROLLBACK"));
    ASSERT_TRUE(openClassDb(db));
    ASSERT_TRUE(Sicherungskopie1());
    const QStringList namen = QDir(ordner + "/Sicherungskopien").entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(namen, QStringList{"7a(10.12. 16.56).rbd"});
    Database copy;
    ASSERT_EQ(copy.openWithKey(ordner + "/Sicherungskopien/" + namen[0], ClassDatabase::key()),
              Database::OpenResult::Ok);
    EXPECT_TRUE(copy.quickCheck().erledigt());
    EXPECT_EQ(copy.query("SELECT * FROM ZBemerkung")->size(), bemerkungen);
    Database::setBusyTimeout(3000);
}

// A "Kopierfehler" at quit (another program in the middle of a write) is
// offered again: tried again while the other program still writes, it fails
// again and is offered once more; once the other program has rolled back,
// the copy is made and holds what was committed. "Ende" ends without one.
TEST_F(BackupTest, AKopierfehlerAtQuitIsOfferedAgain)
{
    Database::setBusyTimeout(200);
    const QString ordner = tempPath("Klasse 7a");
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString db = makeClassDb(ordner);
    for (const bool nochmal : {true, false}) {
        SCOPED_TRACE(nochmal ? "Noch einmal versuchen" : "Ende");
        QDir(ordner + "/Sicherungskopien").removeRecursively();
        ASSERT_TRUE(openClassDb(db));
        DateiverwaltungUa::DBPfad = db;
        OrdnKlasse = ordner;
        ok_ende = false;
        const int bemerkungen = SekIDB.query("SELECT * FROM ZBemerkung")->size();
        Database andere;
        ASSERT_EQ(andere.openWithKey(db, ClassDatabase::key()), Database::OpenResult::Ok);
        ASSERT_TRUE(andere.exec("PRAGMA cache_size = 2"));
        ASSERT_TRUE(andere.exec("BEGIN EXCLUSIVE"));
        for (int i = 0; i < 54; ++i)
            ASSERT_TRUE(andere.exec("INSERT INTO ZBemerkung(SchNummer, BemEntw) VALUES (?, ?)",
                                    {500 + i, QString(900, QChar('u'))}));
        int fehler = 0;
        dialogs.waehrenddessen = [&](const AskedDialog& d) {
            // The other program ends its write while the second one is shown.
            if (d.text == "Kopierfehler" && ++fehler == 2) {
                ASSERT_TRUE(andere.exec("ROLLBACK"));
            }
        };
        dialogs.log.clear();
        dialogs.answer("Speichern");
        if (nochmal)
            dialogs.answer("Noch einmal versuchen").answer("Noch einmal versuchen");
        Sicherungskopie();
        dialogs.waehrenddessen = nullptr;
        EXPECT_FALSE(SekIDB.isOpen());
        const QStringList kopien = QDir(ordner + "/Sicherungskopien").entryList(QDir::Files | QDir::Hidden);
        if (!nochmal) {
            EXPECT_EQ(fehler, 1);
            EXPECT_TRUE(kopien.isEmpty()) << qPrintable(kopien.join('\n'));
            andere.exec("ROLLBACK");
            continue;
        }
        ASSERT_EQ(fehler, 2) << qPrintable(dialogs.texts().join('\n'));
        const AskedDialog& frage = dialogs.log[1];
        EXPECT_EQ(frage.kind, "question");
        EXPECT_EQ(frage.buttons, (QStringList{"Noch einmal versuchen", "Ende"}));
        EXPECT_TRUE(frage.explanation.contains("von einem anderen Programm benutzt")) << qPrintable(frage.explanation);
        ASSERT_EQ(kopien, QStringList{"7a(10.12. 16.56).rbd"});
        Database kopie;
        ASSERT_EQ(kopie.openWithKey(ordner + "/Sicherungskopien/" + kopien[0], ClassDatabase::key()),
                  Database::OpenResult::Ok);
        EXPECT_TRUE(kopie.quickCheck().erledigt());
        EXPECT_EQ(kopie.query("SELECT * FROM ZBemerkung")->size(), bemerkungen);
    }
    Database::setBusyTimeout(3000);
}

namespace {
// 196 remark rows of 900 characters in one statement: far more than a cache
// of two pages holds, so that their writer moves pages into the file before
// its commit whenever it can.
const char* const kVieleZeilen =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 196) "
    "INSERT INTO ZBemerkung(SchNummer, BemEntw) SELECT 500 + i, substr(replace(hex(zeroblob(900)), '0', 'u'), 1, 900) "
    "FROM n";
} // namespace

// Another program writing while the copy runs, in a process of its own: from
// before the copy's first byte until after its last, nothing it writes
// reaches the file and its commit waits; the copy holds exactly what was
// committed before it, and the other program's commit goes through once the
// copy has ended.
TEST_F(BackupTest, AnotherProgramWaitsUntilTheCopyHasEnded)
{
    const QString ordner = tempPath("Klasse 7a");
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString db = makeClassDb(ordner);
    ASSERT_TRUE(openClassDb(db));
    const int vorher = SekIDB.query("SELECT * FROM ZBemerkung")->size();
    FremdesProgramm anderes;
    ASSERT_TRUE(anderes.starten(db, ClassDatabase::key()));
    ASSERT_EQ(anderes.sql("PRAGMA busy_timeout = 0"), "ok");
    ASSERT_EQ(anderes.sql("PRAGMA cache_size = 2"), "ok");
    const std::filesystem::path pfad = QFile::encodeName(db).toStdString();
    const auto zeit = std::filesystem::last_write_time(pfad);
    const auto groesse = std::filesystem::file_size(pfad);
    QStringList ablauf;
    Database::setKopierhaken([&](Database::Kopierstelle stelle) {
        if (stelle == Database::Kopierstelle::VorDemLesen) {
            ablauf << anderes.sql("BEGIN IMMEDIATE");
            ablauf << anderes.sql(kVieleZeilen);
        }
        ablauf << anderes.sql("COMMIT");
        EXPECT_EQ(std::filesystem::last_write_time(pfad), zeit) << "none of its pages reached the file";
        EXPECT_EQ(std::filesystem::file_size(pfad), groesse);
    });
    QByteArray kopie;
    const Ergebnis e = SekIDB.dateiinhalt([&kopie](const char* daten, qint64 laenge) {
        kopie.append(daten, laenge);
        return true;
    });
    Database::setKopierhaken(nullptr);
    ASSERT_TRUE(e.erledigt()) << e.grund().toStdString();
    EXPECT_EQ(ablauf, QStringList({"ok", "ok", "belegt", "belegt"}));
    EXPECT_EQ(anderes.sql("COMMIT"), "ok") << "once the copy has ended";

    const QString kopiePfad = ordner + "/Kopie.rbd";
    {
        QFile f(kopiePfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(kopie), kopie.size());
    }
    Database copy;
    ASSERT_EQ(copy.openWithKey(kopiePfad, ClassDatabase::key()), Database::OpenResult::Ok);
    EXPECT_TRUE(copy.quickCheck().erledigt());
    EXPECT_EQ(copy.query("SELECT * FROM ZBemerkung")->size(), vorher);
    EXPECT_EQ(SekIDB.query("SELECT * FROM ZBemerkung")->size(), vorher + 196);
}

// The fingerprint reads the first pages of a file a connection of this
// program may hold a lock on (the open class database, at the login and at
// its close): the lock stays, and another program still has to wait for it.
TEST_F(BackupTest, TheFingerprintKeepsTheLocksOfTheOpenFile)
{
    const struct {
        const char* name;
        const char* modus;
        bool lesend;       // a read under way
        const char* fremd; // what the other program tries
    } faelle[] = {
        // A read under way holds the file against writers.
        {"rollback_journal", "PRAGMA journal_mode = DELETE", true, "UPDATE Schueler SET Name = Name"},
        // With a write-ahead log, an open connection holds it against the
        // change of the journal (which would remove the log), between reads too.
        {"write_ahead_log", "PRAGMA journal_mode = WAL", false, "PRAGMA journal_mode = DELETE"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString db = DateiverwaltungUa::DBPfad;
        ASSERT_EQ(SekIDB.openWithKey(db, {}), Database::OpenResult::Ok);
        ASSERT_TRUE(SekIDB.exec(f.modus));
        if (f.lesend) {
            ASSERT_TRUE(SekIDB.exec("BEGIN"));
        }
        ASSERT_TRUE(SekIDB.query("SELECT * FROM Schueler"));
        FremdesProgramm anderes;
        ASSERT_TRUE(anderes.starten(db));
        ASSERT_EQ(anderes.sql("PRAGMA busy_timeout = 0"), "ok");

        Dateiabdruck::merken(db);
        EXPECT_TRUE(Dateiabdruck::unveraendert(db));
        EXPECT_EQ(anderes.sql(f.fremd), "belegt");
        if (f.lesend) {
            ASSERT_TRUE(SekIDB.exec("COMMIT"));
        }
        SekIDB.close();
        EXPECT_EQ(anderes.sql(f.fremd), "ok");
    }
}

// A file kept with a write-ahead log: the commits still in the log are in
// the copy; a reader that keeps them in the log (another program) leaves no
// copy, and says so.
TEST_F(BackupTest, WriteAheadLogIsInTheCopy)
{
    Database::setBusyTimeout(200);
    ASSERT_EQ(SekIDB.openWithKey(DateiverwaltungUa::DBPfad, {}), Database::OpenResult::Ok);
    ASSERT_TRUE(SekIDB.exec("PRAGMA journal_mode = WAL"));
    ASSERT_TRUE(SekIDB.exec("PRAGMA wal_autocheckpoint = 0"));
    ASSERT_TRUE(SekIDB.exec("INSERT INTO Schueler VALUES (?, ?)", {2, "Im Log"}));
    ASSERT_GT(QFileInfo(DateiverwaltungUa::DBPfad + "-wal").size(), 0);
    {
        Database leser;
        ASSERT_EQ(leser.openWithKey(DateiverwaltungUa::DBPfad, {}), Database::OpenResult::Ok);
        ASSERT_TRUE(leser.exec("BEGIN"));
        ASSERT_TRUE(leser.exec("SELECT * FROM Schueler"));
        EXPECT_FALSE(Sicherungskopie1());
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_TRUE(dialogs.log[0].explanation.contains("von einem anderen Programm benutzt"))
            << dialogs.log[0].explanation.toStdString();
        EXPECT_FALSE(dialogs.log[0].explanation.contains("write-ahead log")) << "the reason is German";
        EXPECT_TRUE(QDir(klasse + "/Sicherungskopien").isEmpty());
        ASSERT_TRUE(leser.exec("COMMIT"));
    }
    ASSERT_TRUE(Sicherungskopie1());
    EXPECT_EQ(QDir(klasse + "/Sicherungskopien").entryList(QDir::Files | QDir::Hidden),
              QStringList{"7b(10.12. 16.56).rbd"});
    Database copy;
    ASSERT_EQ(copy.openWithKey(klasse + "/Sicherungskopien/7b(10.12. 16.56).rbd", {}), Database::OpenResult::Ok);
    EXPECT_EQ(copy.query("SELECT * FROM Schueler")->size(), 2);
    Database::setBusyTimeout(3000);
}

// The copy is of the file the class database has open. A class folder whose
// name holds a line break came back from the settings as another folder's
// path; that folder's database is never copied.
TEST_F(BackupTest, CopiesTheFileTheClassDatabaseHasOpen)
{
    const QString echt = tempPath("Klasse\n7b");
    ASSERT_TRUE(QDir().mkpath(echt));
    ASSERT_TRUE(QFile::rename(DateiverwaltungUa::DBPfad, echt + "/7b.rbd"));
    ASSERT_EQ(SekIDB.openWithKey(echt + "/7b.rbd", {}), Database::OpenResult::Ok);
    ASSERT_TRUE(SekIDB.exec("INSERT INTO Schueler VALUES (?, ?)", {2, "Echt"}));
    // The decoy at the path the settings gave back.
    QFile f(DateiverwaltungUa::DBPfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nicht diese Klasse");
    f.close();

    dialogs.answer("Speichern");
    Sicherungskopie();
    EXPECT_EQ(dialogs.log.size(), 1) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(copies().isEmpty());
    const QString kopie = echt + "/Sicherungskopien/7b(10.12. 16.56).rbd";
    EXPECT_EQ(bytes(kopie), bytes(echt + "/7b.rbd"));
}

// A database file name of 244 bytes: the copy is still made, its name cut
// at the end of the base, keeping the time.
TEST_F(BackupTest, LongFileNameStillGetsItsCopy)
{
    const QString lang = QString(240, 'k') + ".rbd";
    ASSERT_TRUE(QFile::rename(DateiverwaltungUa::DBPfad, klasse + "/" + lang));
    ASSERT_EQ(SekIDB.openWithKey(klasse + "/" + lang, {}), Database::OpenResult::Ok);
    ASSERT_TRUE(Sicherungskopie1());
    ASSERT_TRUE(Sicherungskopie1());
    EXPECT_TRUE(dialogs.log.isEmpty()) << qPrintable(dialogs.texts().join('\n'));
    const QStringList namen = copies();
    ASSERT_EQ(namen.size(), 2);
    EXPECT_TRUE(namen[0].endsWith("(10.12. 16.56) 2.rbd")) << namen[0].toStdString();
    EXPECT_TRUE(namen[1].endsWith("(10.12. 16.56).rbd")) << namen[1].toStdString();
    EXPECT_TRUE(namen[1].startsWith("kkkk"));
    EXPECT_EQ(bytes(klasse + "/Sicherungskopien/" + namen[1]), bytes(klasse + "/" + lang));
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

// A class database whose remarks span many pages, one of them then
// overwritten with the file's size and time kept; open again, as after a
// login that left the whole-file check to the background.
class SchadenTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        ASSERT_TRUE(SekIDB.exec("CREATE TABLE ZBemerkung(SchNummer Integer, BemEntw VarChar)"));
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(SekIDB.exec("INSERT INTO ZBemerkung VALUES (?, ?)", {i, QString(300, QChar('x'))}));
        SekIDB.close();
    }
    void verderbe()
    {
        const std::filesystem::path pfad = QFile::encodeName(DateiverwaltungUa::DBPfad).toStdString();
        const auto zeit = std::filesystem::last_write_time(pfad); // to the nanosecond
        {
            QFile d(DateiverwaltungUa::DBPfad);
            ASSERT_TRUE(d.open(QIODevice::ReadWrite));
            ASSERT_TRUE(d.seek(d.size() / 2 - 2048));
            d.write(QByteArray(4096, '\x5a'));
        }
        std::filesystem::last_write_time(pfad, zeit);
    }
    void oeffne()
    {
        ASSERT_EQ(SekIDB.openWithKey(DateiverwaltungUa::DBPfad, {}), Database::OpenResult::Ok);
        SekIDB.beobachteZeilen();
        Dateipruefung::anmeldung(Dateipruefung::Anmeldung::Abdruck);
    }
    QStringList beschaedigtGemeldet() const
    {
        return dialogs.texts().filter(QString::fromUtf8("Die Klassen-Datenbank ist beschädigt."));
    }
};

// The copy is made only after the whole-file check: a damaged file gets a
// damaged copy and no fingerprint, a sound one a good copy and its
// fingerprint, a check another program's lock kept out leaves the fingerprint
// to the login's.
TEST_F(SchadenTest, TheCopyWaitsForTheWholeFileCheck)
{
    struct Fall {
        const char* name;
        bool beschaedigt;
        QString kopie;
    } faelle[] = {
        {"heil", false, "7b(10.12. 16.56).rbd"},
        {"beschaedigt", true, "7b(10.12. 16.56) beschädigt.rbd"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QDir(klasse + "/Sicherungskopien").removeRecursively();
        QFile::remove(Dateiabdruck::ablage());
        ok_ende = false;
        DBbeschaedigt = false;
        dialogs.log.clear();
        if (f.beschaedigt)
            verderbe();
        ASSERT_FALSE(HasFatalFailure());
        oeffne();
        ASSERT_FALSE(HasFatalFailure());
        Dateipruefung::starten();
        EXPECT_TRUE(Dateipruefung::laeuft());
        // At once, before the check's result came through the event loop.
        dialogs.answer("Speichern");
        Sicherungskopie();
        EXPECT_FALSE(Dateipruefung::laeuft());
        EXPECT_EQ(copies(), QStringList{f.kopie});
        EXPECT_EQ(Dateiabdruck::unveraendert(DateiverwaltungUa::DBPfad), !f.beschaedigt);
        EXPECT_EQ(beschaedigtGemeldet().size(), f.beschaedigt ? 1 : 0) << qPrintable(dialogs.texts().join('\n'));
        QCoreApplication::processEvents();
        EXPECT_EQ(beschaedigtGemeldet().size(), f.beschaedigt ? 1 : 0) << "told once";
    }
}

// Damage nobody has met yet: the copy is checked before it gets its name, and
// a copy that is not sound is not kept under a good copy's name.
TEST_F(SchadenTest, AnUnsoundCopyIsNotKept)
{
    verderbe();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(SekIDB.openWithKey(DateiverwaltungUa::DBPfad, {}), Database::OpenResult::Ok);
    EXPECT_FALSE(Sicherungskopie1());
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, "Kopierfehler");
    EXPECT_TRUE(dialogs.log[0].explanation.contains("nicht in Ordnung")) << dialogs.log[0].explanation.toStdString();
    EXPECT_TRUE(QDir(klasse + "/Sicherungskopien").isEmpty());
}

// Damage a read meets in the run: the teacher is told once, nothing more is
// written, the fingerprint kept from an earlier close is dropped, and the
// copy is named as damaged.
TEST_F(SchadenTest, DamageMetInTheRunMarksTheFile)
{
    ASSERT_EQ(SekIDB.openWithKey(DateiverwaltungUa::DBPfad, {}), Database::OpenResult::Ok);
    SekIDB.close();
    Dateiabdruck::merken(DateiverwaltungUa::DBPfad);
    verderbe();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Dateiabdruck::unveraendert(DateiverwaltungUa::DBPfad));
    oeffne();
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_FALSE(SekIDB.query("SELECT * FROM ZBemerkung"));
    EXPECT_FALSE(SekIDB.query("SELECT * FROM ZBemerkung WHERE SchNummer = 50"));
    EXPECT_TRUE(DBbeschaedigt);
    EXPECT_TRUE(SekIDB.isReadOnly());
    EXPECT_FALSE(Dateiabdruck::unveraendert(DateiverwaltungUa::DBPfad));
    QCoreApplication::processEvents();
    ASSERT_EQ(beschaedigtGemeldet().size(), 1) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(dialogs.log.last().explanation.contains("von jetzt an nur zum Lesen"));
    EXPECT_FALSE(dialogs.log.last().text.contains("malformed") || dialogs.log.last().explanation.contains("malformed"))
        << "the reason is German: " << qPrintable(dialogs.log.last().text);

    const QByteArray vorher = bytes(DateiverwaltungUa::DBPfad);
    dialogs.log.clear();
    {
        Transaction t(SekIDB);
        t.exec("INSERT INTO Schueler VALUES (?, ?)", {3, "Neu"});
        EXPECT_FALSE(t.commit());
    }
    EXPECT_TRUE(dialogs.asked(QString::fromUtf8("Datenbankfehler: Die Klassen-Datenbank ist beschädigt und nur zum "
                                                "Lesen geöffnet")))
        << qPrintable(dialogs.texts().join('\n'));
    EXPECT_EQ(bytes(DateiverwaltungUa::DBPfad), vorher);

    dialogs.log.clear();
    dialogs.answer("Speichern");
    Sicherungskopie();
    EXPECT_EQ(copies(), QStringList{"7b(10.12. 16.56) beschädigt.rbd"});
    EXPECT_FALSE(Dateiabdruck::unveraendert(DateiverwaltungUa::DBPfad));
    EXPECT_TRUE(beschaedigtGemeldet().isEmpty()) << qPrintable(dialogs.texts().join('\n'));
}

// The fingerprints cannot be kept (a link stands at the name of their file):
// the teacher is told at the end, and the link's target stays as it is.
TEST_F(SchadenTest, AFingerprintThatCannotBeKeptIsNamed)
{
    const QString ziel = tempPath("brief.txt");
    {
        QFile f(ziel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Liebe Eltern, ...\n");
    }
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Dateiabdruck::ablage()).absolutePath()));
    ASSERT_EQ(::symlink(QFile::encodeName(ziel).constData(), QFile::encodeName(Dateiabdruck::ablage()).constData()), 0);
    oeffne();
    ASSERT_FALSE(HasFatalFailure());
    Dateipruefung::starten();
    dialogs.answer("Ende");
    Sicherungskopie();
    const QStringList gesagt = dialogs.texts().filter("Geprüfte Klassen.dat");
    ASSERT_EQ(gesagt.size(), 1) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(gesagt.first().contains("An ihrer Stelle steht eine Verknüpfung.")) << qPrintable(gesagt.first());
    EXPECT_TRUE(dialogs.log.last().explanation.contains("prüft deshalb die ganze Klassen-Datenbank"));
    EXPECT_EQ(bytes(ziel), "Liebe Eltern, ...\n");
    EXPECT_FALSE(Dateiabdruck::unveraendert(DateiverwaltungUa::DBPfad));
}

// Another program's lock over the whole background check: nothing is
// checked, which is no damage; the fingerprint that matched at the login is
// kept, none is made for a file the login did not check, nor for one the
// other program wrote into.
TEST_F(SchadenTest, LockedCheckIsNoDamage)
{
    Database::setBusyTimeout(200);
    const struct {
        const char* name;
        Dateipruefung::Anmeldung wie;
        bool fremdGeschrieben;
        bool abdruck;
    } faelle[] = {
        {"abdruck", Dateipruefung::Anmeldung::Abdruck, false, true},
        {"nicht_geprueft", Dateipruefung::Anmeldung::NichtGeprueft, false, false},
        {"abdruck_fremd_geschrieben", Dateipruefung::Anmeldung::Abdruck, true, false},
    };
    for (const auto& f : faelle) {
        const auto wie = f.wie;
        const bool abdruck = f.abdruck;
        SCOPED_TRACE(f.name);
        QFile::remove(Dateiabdruck::ablage());
        QDir(klasse + "/Sicherungskopien").removeRecursively();
        ok_ende = false;
        dialogs.log.clear();
        ASSERT_EQ(SekIDB.openWithKey(DateiverwaltungUa::DBPfad, {}), Database::OpenResult::Ok);
        SekIDB.beobachteZeilen();
        Dateipruefung::anmeldung(wie);
        Database andere;
        ASSERT_EQ(andere.openWithKey(DateiverwaltungUa::DBPfad, {}), Database::OpenResult::Ok);
        ASSERT_TRUE(andere.exec("BEGIN EXCLUSIVE"));
        Dateipruefung::starten();
        Dateipruefung::abwarten();
        if (f.fremdGeschrieben) {
            ASSERT_TRUE(andere.exec("INSERT INTO Schueler VALUES (?, ?)", {7, "Fremd"}));
            ASSERT_TRUE(andere.exec("COMMIT"));
        } else {
            ASSERT_TRUE(andere.exec("ROLLBACK"));
        }
        EXPECT_FALSE(DBbeschaedigt);
        EXPECT_FALSE(SekIDB.isReadOnly());
        dialogs.answer("Speichern");
        Sicherungskopie();
        EXPECT_EQ(copies(), QStringList{"7b(10.12. 16.56).rbd"});
        EXPECT_EQ(dialogs.log.size(), 1) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_EQ(Dateiabdruck::unveraendert(DateiverwaltungUa::DBPfad), abdruck);
    }
    Database::setBusyTimeout(3000);
}

// The class file's name replaced from outside while the class is open (a
// PDF renamed over it): the check at quit reads the file the run has open,
// which is sound, so its copy is a good one and no damage is told.
TEST_F(SchadenTest, TheCheckAtQuitReadsTheOpenFileNotWhatStandsAtItsName)
{
    oeffne();
    ASSERT_FALSE(HasFatalFailure());
    Dateipruefung::starten();
    Dateipruefung::abwarten();
    const QString pdf = klasse + "/Bericht.pdf";
    QFile p(pdf);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("%PDF-1.4\n" + QByteArray(60000, 'x'));
    p.close();
    ASSERT_TRUE(
        ::rename(QFile::encodeName(pdf).constData(), QFile::encodeName(DateiverwaltungUa::DBPfad).constData()) == 0);

    dialogs.answer("Speichern");
    Sicherungskopie();
    EXPECT_EQ(copies(), QStringList{"7b(10.12. 16.56).rbd"});
    EXPECT_TRUE(beschaedigtGemeldet().isEmpty()) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(DBbeschaedigt);
}

// A page damaged after the run read it (its size and time kept) is still
// sound in the connection's cache, and the background check passed before:
// the check as the file is closed finds it, the teacher is told, and no
// fingerprint is stored for the damaged file.
TEST_F(SchadenTest, DamageAfterTheLastReadGetsNoFingerprint)
{
    oeffne();
    ASSERT_FALSE(HasFatalFailure());
    Dateipruefung::starten();
    Dateipruefung::abwarten();
    ASSERT_EQ(SekIDB.query("SELECT * FROM ZBemerkung")->size(), 100);
    verderbe();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(SekIDB.query("SELECT * FROM ZBemerkung")->size(), 100) << "read from the cache, as in the program";
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialogs.log.isEmpty()) << qPrintable(dialogs.texts().join('\n'));

    dialogs.answer("Speichern");
    Sicherungskopie();
    EXPECT_FALSE(Dateiabdruck::unveraendert(DateiverwaltungUa::DBPfad));
    EXPECT_EQ(beschaedigtGemeldet().size(), 1) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_EQ(copies(), QStringList{"7b(10.12. 16.56) beschädigt.rbd"});
    QCoreApplication::processEvents();
    EXPECT_EQ(beschaedigtGemeldet().size(), 1) << "told once";
}

// The class file replaced under its name while the class is open (a tool
// that syncs folders puts back an older copy, readable by all): at quit the
// backup and its folder take the rights of the file the run has open, the
// newcomer is named, and it is not recorded as checked, so that the next
// login checks it whole. Left in place, the open file is recorded.
TEST_F(SchadenTest, AClassFileReplacedDuringTheRunIsNamedAtQuitAndNotRecorded)
{
    const mode_t umaskVorher = ::umask(022);
    const auto zurueck = qScopeGuard([&] { ::umask(umaskVorher); });
    const QByteArray db = QFile::encodeName(DateiverwaltungUa::DBPfad);
    ASSERT_EQ(::chmod(db.constData(), 0600), 0);
    const QString aelter = tempPath("7b vom Stick.rbd");
    ASSERT_TRUE(QFile::copy(DateiverwaltungUa::DBPfad, aelter));
    const auto rechte = [](const QString& pfad) {
        struct stat st;
        return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    for (const bool ersetzen : {false, true}) {
        SCOPED_TRACE(ersetzen ? "replaced" : "left in place");
        ASSERT_TRUE(QDir(klasse + "/Sicherungskopien").removeRecursively());
        ok_ende = false;
        dialogs.log.clear();
        oeffne();
        ASSERT_FALSE(HasFatalFailure());
        Dateipruefung::starten();
        Dateipruefung::abwarten();
        ASSERT_TRUE(SekIDB.exec("INSERT INTO ZBemerkung VALUES (?, ?)", {100 + int(ersetzen), "neu"}));
        if (ersetzen) {
            const QString neu = klasse + "/.abgleich.tmp";
            ASSERT_TRUE(QFile::copy(aelter, neu));
            ASSERT_EQ(::chmod(QFile::encodeName(neu).constData(), 0644), 0);
            ASSERT_EQ(::rename(QFile::encodeName(neu).constData(), db.constData()), 0);
        }

        dialogs.answer("Speichern");
        Sicherungskopie();
        EXPECT_EQ(rechte(klasse + "/Sicherungskopien"), 0700);
        ASSERT_EQ(copies(), QStringList{"7b(10.12. 16.56).rbd"}) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_EQ(rechte(klasse + "/Sicherungskopien/" + copies().first()), 0600);
        const QStringList genannt = dialogs.texts().filter(
            "Unter dem Namen der Klassen-Datenbank \"7b.rbd\" steht jetzt eine andere Datei als die, die das "
            "Programm geöffnet hatte.");
        EXPECT_EQ(genannt.size(), ersetzen ? 1 : 0) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_EQ(Dateiabdruck::unveraendert(DateiverwaltungUa::DBPfad), !ersetzen);
    }
    // The copy is the file the run had open, with the row written in it.
    ASSERT_EQ(SekIDB.openWithKey(klasse + "/Sicherungskopien/7b(10.12. 16.56).rbd", {}, Database::Zugriff::Quelle),
              Database::OpenResult::Ok);
    EXPECT_EQ(SekIDB.query("SELECT * FROM ZBemerkung WHERE SchNummer = 101")->size(), 1);
    SekIDB.close();
}

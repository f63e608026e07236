// How files are made and named: no more readable than the class database
// file, never written over by a rename, never put in place of a
// write-protected file, and what a killed write left is cleared by the next.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/HalberSchreiber.h"
#include "support/OhneSonderrechte.h"

#include "shared/Backup.h"
#include "shared/Dateianlage.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/KlassenSperre.h"
#include "shared/Settings.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("fehlt");
}

void lege(const QString& pfad, const QByteArray& inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(inhalt), inhalt.size());
}

// The rights bits of what stands at the path; -1 without.
int rechte(const QString& pfad)
{
    struct stat st;
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QStringList eintraege(const QString& ordner)
{
    QStringList namen = QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    namen.sort();
    return namen;
}
} // namespace

class Dateirechte : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        m_umask = ::umask(0);
        ::umask(m_umask);
    }
    void TearDown() override
    {
        ::umask(m_umask);
        KlassenSperre::freigeben();
        KalvTest::TearDown();
    }
    mode_t m_umask = 022;
};

// Every new file that holds pupils' data takes the class file's rights, read
// and write at most, less what the teacher's umask withholds, and always
// read and write for its owner, who saves it again without any special
// right: a private class stays private, a class shared with a group stays
// shared. A file that is replaced keeps its own rights as far as they are no
// wider: a note once readable by all is no longer so beside a private class.
TEST_F(Dateirechte, NewFilesTakeTheClassFilesRightsAndReplacedOnesNoWider)
{
    const struct {
        const char* name;
        mode_t klasse;
        mode_t umask;
        int neu;
    } faelle[] = {
        {"private class, open umask", 0600, 0, 0600},
        {"class shared with the group", 0660, 002, 0660},
        {"class shared with the group, strict umask", 0660, 077, 0600},
        {"class readable by all", 0644, 022, 0644},
        {"class readable by all, strict umask", 0644, 077, 0600},
        {"executable class file", 0750, 0, 0640},
        {"write-protected class file", 0444, 022, 0644},
        {"write-protected class file of the group", 0440, 027, 0640},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString ordner = tempPath(QString::fromLatin1(f.name));
        ASSERT_TRUE(QDir().mkpath(ordner));
        const QString db = makeClassDb(ordner);
        ASSERT_EQ(::chmod(QFile::encodeName(db).constData(), f.klasse), 0);
        ::umask(f.umask);
        globalsModule::SekIDB.close();
        ASSERT_TRUE(openClassDb(db));
        arbeitsordnerEinrichten(ordner);

        const QString notiz = ordner + "/Anm 7a-1/AlbersJonas.txt";
        ASSERT_TRUE(TextCodec::writeFile(notiz, "Jonas liest gern.\n").erledigt());
        EXPECT_EQ(rechte(notiz), f.neu) << "notes";
        QFile::remove(DateiverwaltungUa::prefDateiPfad());
        ASSERT_TRUE(DateiverwaltungUa::prefspeichern());
        EXPECT_EQ(rechte(DateiverwaltungUa::prefDateiPfad()), f.neu) << "settings";
        ASSERT_TRUE(globalsModule::Sicherungskopie1()) << qPrintable(dialogs.texts().join('\n'));
        const QStringList kopien = QDir(ordner + "/Sicherungskopien").entryList(QDir::Files);
        ASSERT_EQ(kopien.size(), 1);
        EXPECT_EQ(rechte(ordner + "/Sicherungskopien/" + kopien.first()), f.neu) << "backup";
        ASSERT_EQ(KlassenSperre::sperren(db).art, KlassenSperre::Art::Gesperrt);
        EXPECT_EQ(rechte(KlassenSperre::dateiFuer(db)), f.neu) << "lock";
        KlassenSperre::freigeben();
        const auto wieder = ohneSonderrechte([&] {
            QStringList fehler;
            for (const Ergebnis& r :
                 {TextCodec::writeFile(notiz, "Jonas liest.\n"),
                  DateiverwaltungUa::prefspeichern() ? Ergebnis(Ergebnis::Erledigt) : Ergebnis::fehler("settings")})
                if (!r.erledigt())
                    fehler << r.grund();
            return fehler.join('\n');
        });
        EXPECT_EQ(wieder.value_or("kein Ergebnis"), QString()) << "saved again by its owner";

        // Replaced by its owner: its own rights stay where they are narrower
        // than a new file's, and are narrowed where they are wider.
        QStringList erwartet;
        const mode_t eigene[] = {0666, 0644, 0604, 0600};
        for (const mode_t e : eigene)
            erwartet << QString::number((e & 0700) | (e & mode_t(f.neu) & 0077), 8);
        const auto ersetzt = ohneSonderrechte([&] {
            QStringList r;
            for (const mode_t e : eigene) {
                ::chmod(QFile::encodeName(notiz).constData(), e);
                const Ergebnis g = TextCodec::writeFile(notiz, "Jonas liest viel.\n");
                r << (g.erledigt() ? QString::number(rechte(notiz), 8) : g.grund());
            }
            return r.join(' ');
        });
        EXPECT_EQ(ersetzt.value_or("kein Ergebnis"), erwartet.join(' ')) << "0666 0644 0604 0600 replaced";
        EXPECT_EQ(lies(notiz), "Jonas liest viel.\n");
    }
}

// The folders the program makes ("Anm 7a-2" by "Anlegen", "Sicherungskopien")
// are no wider than the class file, whatever the umask lets through, and
// their owner writes into them without any special right, also under a
// umask that withholds his own writing. A link put in the place of a folder
// to be made is named, and nothing is made where it points.
TEST_F(Dateirechte, FoldersAreNoWiderThanTheClassFileAndMadeThroughNoLink)
{
    const struct {
        const char* name;
        mode_t klasse;
        mode_t umask;
        int ordner;
    } faelle[] = {
        {"private class", 0600, 022, 0700},
        {"class shared with the group", 0660, 002, 0770},
        {"class readable by all, strict umask", 0644, 077, 0700},
        {"umask withholding the owner's writing", 0600, 0222, 0700},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString ordner = tempPath(QString::fromLatin1(f.name));
        ASSERT_TRUE(QDir().mkpath(ordner));
        const QString db = makeClassDb(ordner);
        ASSERT_EQ(::chmod(QFile::encodeName(db).constData(), f.klasse), 0);
        ::umask(f.umask);
        globalsModule::SekIDB.close();
        ASSERT_TRUE(openClassDb(db));
        const QString anm = ordner + "/Anm 7a-2/Fotos";
        const auto gemacht = ohneSonderrechte([&] {
            Ergebnis r = Dateianlage::ordnerAnlegen(anm);
            if (r.erledigt())
                r = TextCodec::writeFile(anm + "/AlbersJonas.txt", "Jonas liest gern.\n");
            return r.erledigt() ? QString() : r.grund();
        });
        EXPECT_EQ(gemacht.value_or("kein Ergebnis"), QString());
        EXPECT_EQ(rechte(ordner + "/Anm 7a-2"), f.ordner);
        EXPECT_EQ(rechte(anm), f.ordner);
        EXPECT_EQ(lies(anm + "/AlbersJonas.txt"), "Jonas liest gern.\n");
        ASSERT_TRUE(globalsModule::Sicherungskopie1()) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_EQ(rechte(ordner + "/Sicherungskopien"), f.ordner);
        ::umask(m_umask);
    }

    // A dangling link where a folder is to be made: nothing made where it points.
    const QString ordner = tempPath("private class");
    const QString nirgends = tempPath("nirgends");
    ASSERT_TRUE(QDir().mkpath(nirgends));
    const QString link = ordner + "/Anm 7a-3";
    ASSERT_EQ(::symlink(QFile::encodeName(nirgends + "/Anm").constData(), QFile::encodeName(link).constData()), 0);
    const Ergebnis r = Dateianlage::ordnerAnlegen(link + "/Fotos");
    EXPECT_TRUE(r.grund().startsWith("Der Ordner \"" + link +
                                     "/Fotos\" kann nicht angelegt werden: An der Stelle des "
                                     "Ordners \"" +
                                     link + "\" steht eine Verknüpfung."))
        << qPrintable(r.grund());
    EXPECT_EQ(eintraege(nirgends), QStringList());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

namespace {
const char* g_geschuetzt = nullptr;
// A user without the superuser's rights: the file is write-protected for him.
int ohneSchreibrecht(const char* pfad, int modus)
{
    if ((modus & W_OK) && g_geschuetzt && QByteArray(pfad) == g_geschuetzt) {
        errno = EACCES;
        return -1;
    }
    return ::access(pfad, modus);
}

int ohneNeuenNamen(int, const char*, int, const char*, unsigned int)
{
    errno = EINVAL; // a network share that knows no RENAME_NOREPLACE
    return -1;
}

int ohneHarteLinks(int, const char*, int, const char*, int)
{
    errno = EPERM; // nor hard links
    return -1;
}

struct Aufrufe {
    explicit Aufrufe(const Dateianlage::Systemaufrufe& a) { Dateianlage::setSystemaufrufe(a); }
    ~Aufrufe() { Dateianlage::setSystemaufrufe({}); }
    Aufrufe(const Aufrufe&) = delete;
    Aufrufe& operator=(const Aufrufe&) = delete;
};
} // namespace

class NeueDateien : public KalvTest {};

// A file the teacher write-protected is never replaced: a rename over it
// would go through (the folder decides that), so the writer asks first. The
// superuser is never refused: the teacher's rights come through a seam.
TEST_F(NeueDateien, AWriteProtectedFileStaysAsItIs)
{
    const QString pfad = tempPath("Geteilt/Neigung.txt");
    lege(pfad, "(1:Sport) Anna ist im Sportkurs sehr aktiv.\n");
    const QByteArray nativ = QFile::encodeName(pfad);
    g_geschuetzt = nativ.constData();
    Dateianlage::Systemaufrufe a;
    a.access = &ohneSchreibrecht;
    const Aufrufe seam(a);
    const Ergebnis r = TextCodec::writeFile(pfad, "(1:Sport) überschrieben\n");
    g_geschuetzt = nullptr;
    // Named as what it is: the folder may well be writable.
    const QString geschuetzt = "Die Datei \"Neigung.txt\" konnte nicht geschrieben werden: Sie ist schreibgeschützt. "
                               "Die bisherige Fassung der Datei ist unverändert.";
    EXPECT_EQ(r.grund(), geschuetzt);
    EXPECT_EQ(lies(pfad), "(1:Sport) Anna ist im Sportkurs sehr aktiv.\n");
    EXPECT_EQ(eintraege(tempPath("Geteilt")), QStringList{"Neigung.txt"});

    // The same with real rights, for the teacher who owns the file.
    ASSERT_EQ(::chmod(nativ.constData(), 0444), 0);
    const auto echt = ohneSonderrechte([&] { return TextCodec::writeFile(pfad, "(1:Sport) überschrieben\n").grund(); });
    EXPECT_EQ(echt.value_or("kein Ergebnis"), geschuetzt);
    EXPECT_EQ(lies(pfad), "(1:Sport) Anna ist im Sportkurs sehr aktiv.\n");
    EXPECT_EQ(eintraege(tempPath("Geteilt")), QStringList{"Neigung.txt"});
}

// A rename that must replace nothing (a pupil's files under his new name, a
// new file such as a backup copy) never writes over what stands at the new
// name, also on a disk that cannot refuse by itself (renameat2 answers
// EINVAL, no hard links): it looks first.
TEST_F(NeueDateien, ARenameThatMayReplaceNothingNeverDoes)
{
    for (const bool netz : {false, true}) {
        SCOPED_TRACE(netz ? "network share" : "local disk");
        const QString ordner = tempPath(netz ? "netz" : "lokal");
        lege(ordner + "/BrandtTim.txt", "Tims Bemerkungen\n");
        lege(ordner + "/BrandtTimo.txt", "Timos Bemerkungen\n");
        Dateianlage::Systemaufrufe a;
        if (netz) {
            a.renameat2 = &ohneNeuenNamen;
            a.linkat = &ohneHarteLinks;
        }
        const Aufrufe seam(a);
        int fehler = 0;
        EXPECT_EQ(Dateianlage::umbenennen(ordner + "/BrandtTimo.txt", ordner + "/BrandtTim.txt", fehler),
                  Dateianlage::Umbenennung::Belegt);
        EXPECT_EQ(lies(ordner + "/BrandtTim.txt"), "Tims Bemerkungen\n");
        EXPECT_EQ(lies(ordner + "/BrandtTimo.txt"), "Timos Bemerkungen\n");
        EXPECT_EQ(Dateianlage::umbenennen(ordner + "/BrandtTimo.txt", ordner + "/BrandtTobias.txt", fehler),
                  Dateianlage::Umbenennung::Umbenannt);
        EXPECT_EQ(lies(ordner + "/BrandtTobias.txt"), "Timos Bemerkungen\n");
        EXPECT_EQ(Dateianlage::umbenennen(ordner + "/BrandtTimo.txt", ordner + "/BrandtTom.txt", fehler),
                  Dateianlage::Umbenennung::Fehlt);

        const auto fuellen = [](const Dateianlage::Schreiber& schreibe) {
            schreibe("Kopie\n", 6);
            return Ergebnis(Ergebnis::Erledigt);
        };
        const auto gut = [](const QString&) { return Ergebnis(Ergebnis::Erledigt); };
        const Ergebnis belegt = Dateianlage::neuSchreiben(ordner + "/BrandtTim.txt", "unfertig-", 6, fuellen, gut);
        ASSERT_TRUE(belegt.fehlgeschlagen());
        EXPECT_TRUE(belegt.grund().contains("Sie bleibt unverändert.")) << belegt.grund().toStdString();
        EXPECT_EQ(lies(ordner + "/BrandtTim.txt"), "Tims Bemerkungen\n");
        EXPECT_TRUE(
            Dateianlage::neuSchreiben(ordner + "/7a(10.12. 16.56).rbd", "unfertig-", 6, fuellen, gut).erledigt());
        EXPECT_EQ(lies(ordner + "/7a(10.12. 16.56).rbd"), "Kopie\n");
        EXPECT_EQ(eintraege(ordner), (QStringList{"7a(10.12. 16.56).rbd", "BrandtTim.txt", "BrandtTobias.txt"}));
    }
}

namespace {
// Each sync as it happens: a folder's by its name, a file's as "Datei", with
// what stands at g_beobachtet at that moment.
QStringList g_syncs;
QString g_beobachtet;
int syncMerken(int fd)
{
    struct stat st;
    const bool ordner = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    const QString name =
        ordner ? QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd))).fileName() : "Datei";
    g_syncs << name + ": " + QString::fromUtf8(lies(g_beobachtet));
    return 0;
}
} // namespace

// A file that took its name is on the disk under it only once its folder is
// synced too: each writer syncs the folder after the name is taken (a file
// written or replaced, a new one such as a backup, a file renamed or moved
// into another folder, where both folders lose or gain a name), and the
// folder a new folder was made in.
TEST_F(NeueDateien, TheFolderIsSyncedOnceANameIsTakenInIt)
{
    const QString ordner = tempPath("Anm 7a-1");
    ASSERT_TRUE(QDir().mkpath(ordner));
    const auto fuellen = [](const Dateianlage::Schreiber& schreibe) {
        schreibe("Kopie", 5);
        return Ergebnis(Ergebnis::Erledigt);
    };
    const auto gut = [](const QString&) { return Ergebnis(Ergebnis::Erledigt); };
    int fehler = 0;
    const struct {
        const char* was;
        QString beobachtet;
        std::function<bool()> schreiben;
        QStringList syncs;
    } faelle[] = {
        {"new file",
         ordner + "/AlbersJonas.txt",
         [&] { return TextCodec::writeFile(ordner + "/AlbersJonas.txt", "neu").erledigt(); },
         {"Datei: fehlt", "Anm 7a-1: neu"}},
        {"replaced file",
         ordner + "/AlbersJonas.txt",
         [&] { return TextCodec::writeFile(ordner + "/AlbersJonas.txt", "ersetzt").erledigt(); },
         {"Datei: neu", "Anm 7a-1: ersetzt"}},
        {"new file that replaces nothing",
         ordner + "/Kopie.rbd",
         [&] { return Dateianlage::neuSchreiben(ordner + "/Kopie.rbd", "unfertig-", 5, fuellen, gut).erledigt(); },
         {"Datei: fehlt", "Anm 7a-1: Kopie"}},
        {"renamed",
         ordner + "/AlbersJonasLuca.txt",
         [&] {
             return Dateianlage::umbenennen(ordner + "/AlbersJonas.txt", ordner + "/AlbersJonasLuca.txt", fehler) ==
                    Dateianlage::Umbenennung::Umbenannt;
         },
         {"Anm 7a-1: ersetzt"}},
        {"moved into another folder",
         ordner + "/Beiseitegelegt/AlbersJonasLuca.txt",
         [&] {
             return Dateianlage::ordnerAnlegen(ordner + "/Beiseitegelegt").erledigt() &&
                    Dateianlage::umbenennen(ordner + "/AlbersJonasLuca.txt",
                                            ordner + "/Beiseitegelegt/AlbersJonasLuca.txt",
                                            fehler) == Dateianlage::Umbenennung::Umbenannt;
         },
         {"Anm 7a-1: fehlt", "Beiseitegelegt: ersetzt", "Anm 7a-1: ersetzt"}},
    };
    struct Merken {
        Merken() { Dateianlage::setSync(syncMerken); }
        ~Merken() { Dateianlage::setSync(nullptr); }
    } merken;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        g_syncs.clear();
        g_beobachtet = f.beobachtet;
        EXPECT_TRUE(f.schreiben());
        EXPECT_EQ(g_syncs, f.syncs);
    }
}

// A write killed before its rename leaves its temporary file. One another
// run is still writing (it holds the file) stays, and the writes meanwhile
// take names of their own; once that run is gone, the next write into the
// folder removes what it left, and only that.
TEST_F(NeueDateien, WhatAKilledWriteLeftIsClearedByTheNextOne)
{
    const QString ordner = tempPath("Anm 7a-1");
    lege(ordner + "/.kalv-notizen.tmp", "des Lehrers\n");
    lege(ordner + "/.kalv-0123456789abcdef.tmp.txt", "des Lehrers\n");
    // A link by such a name, to a file of the teacher's: neither goes.
    lege(tempPath("brief.txt"), "Liebe Eltern, ...\n");
    ASSERT_EQ(::symlink(QFile::encodeName(tempPath("brief.txt")).constData(),
                        QFile::encodeName(ordner + "/.kalv-fedcba9876543210.tmp").constData()),
              0);
    // A random number with leading zeros: the name holds 16 digits all the same.
    HalberSchreiber halb(ordner + "/AlbersJonas.txt", 0x2a);
    ASSERT_TRUE(halb.bereit());
    const QStringList fremde = eintraege(ordner);
    ASSERT_EQ(fremde.size(), 4);
    ASSERT_TRUE(fremde.contains(".kalv-000000000000002a.tmp")) << fremde.join(' ').toStdString();

    for (const QByteArray text : {"Jonas liest gern.\n", "Jonas liest viel.\n"})
        ASSERT_TRUE(TextCodec::writeBytes(ordner + "/BeckerLea.txt", text).erledigt());
    EXPECT_EQ(lies(ordner + "/BeckerLea.txt"), "Jonas liest viel.\n");
    QStringList erwartet = fremde;
    erwartet << "BeckerLea.txt";
    erwartet.sort();
    EXPECT_EQ(eintraege(ordner), erwartet) << "the other run's file stays while it writes";

    halb.toeten();
    ASSERT_TRUE(TextCodec::writeBytes(ordner + "/BeckerLea.txt", "Lea liest.\n").erledigt());
    ASSERT_TRUE(TextCodec::writeBytes(ordner + "/BeckerLea.txt", "Lea liest gern.\n").erledigt());
    EXPECT_EQ(eintraege(ordner), (QStringList{".kalv-0123456789abcdef.tmp.txt", ".kalv-fedcba9876543210.tmp",
                                              ".kalv-notizen.tmp", "BeckerLea.txt"}));
    EXPECT_FALSE(QFileInfo::exists(ordner + "/AlbersJonas.txt")) << "the killed write never took its name";
    EXPECT_EQ(lies(tempPath("brief.txt")), "Liebe Eltern, ...\n");
}

// No file the program writes (a printout, a window picture, a saved text, an
// export) may be the open class file, a file SQLite keeps beside it, its
// lock file or a backup: told by what the file is (a hard or symbolic link
// under any name too), a name not there yet by its folder, and named. The
// class file stays byte for byte, and nothing is made at a refused name.
TEST_F(NeueDateien, TheClassFileItsCompanionsAndBackupsAreNeverWritten)
{
    const QString ordner = tempPath("Klasse 7a");
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString db = makeClassDb(ordner);
    ASSERT_TRUE(openClassDb(db));
    ASSERT_EQ(KlassenSperre::sperren(db).art, KlassenSperre::Art::Gesperrt);
    const QString sperre = KlassenSperre::dateiFuer(db);
    const QString kopie = ordner + "/Sicherungskopien/7a(10.12. 16.56).rbd";
    lege(kopie, "eine gute Kopie");
    const auto link = [](const QString& ziel, const QString& name, bool hart) {
        const QByteArray z = QFile::encodeName(ziel), n = QFile::encodeName(name);
        return (hart ? ::link(z.constData(), n.constData()) : ::symlink(z.constData(), n.constData())) == 0;
    };
    ASSERT_TRUE(QDir().mkpath(tempPath("Ausgaben")));
    ASSERT_TRUE(link(db, tempPath("Ausgaben/Bericht.pdf"), true));
    ASSERT_TRUE(link(db, tempPath("Ausgaben/Verweis.pdf"), false));
    ASSERT_TRUE(link(kopie, tempPath("Ausgaben/Fenster.jpg"), true));
    ASSERT_TRUE(link(ordner, tempPath("Klassenordner"), false));

    const QString offen = "Sie ist die geöffnete Klassen-Datenbank \"7a.rbd\".";
    const QString neben =
        "Sie ist eine Datei, in der die geöffnete Klassen-Datenbank \"7a.rbd\" ihre Änderungen festhält.";
    const struct {
        const char* name;
        QString pfad;
        QString grund;
    } faelle[] = {
        {"the class file", db, offen},
        {"a hard link to it under another name", tempPath("Ausgaben/Bericht.pdf"), offen},
        {"a symbolic link to it", tempPath("Ausgaben/Verweis.pdf"), offen},
        {"its journal, not there yet", db + "-journal", neben},
        {"its write-ahead log through a linked folder", tempPath("Klassenordner/7a.rbd-wal"), neben},
        {"its lock file", sperre, "Sie ist die Sperrdatei der geöffneten Klassen-Datenbank \"7a.rbd\"."},
        {"a backup", kopie,
         "Sie liegt im Ordner \"Sicherungskopien\" neben der geöffneten Klassen-Datenbank \"7a.rbd\", der nur deren "
         "Sicherungskopien hält."},
        {"a new name among the backups", ordner + "/Sicherungskopien/Zeugnisse.pdf",
         "Sie liegt im Ordner \"Sicherungskopien\" neben der geöffneten Klassen-Datenbank \"7a.rbd\", der nur deren "
         "Sicherungskopien hält."},
        {"a hard link to a backup elsewhere", tempPath("Ausgaben/Fenster.jpg"),
         "Sie ist die Sicherungskopie \"7a(10.12. 16.56).rbd\" im Ordner \"Sicherungskopien\" neben der geöffneten "
         "Klassen-Datenbank \"7a.rbd\"."},
    };
    const QByteArray klasse = lies(db), gesperrt = lies(sperre);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const bool warDa = QFileInfo::exists(f.pfad);
        const Ergebnis r = TextCodec::writeBytes(f.pfad, "%PDF-1.4 ...");
        ASSERT_TRUE(r.fehlgeschlagen());
        EXPECT_EQ(r.grund(), "Die Datei \"" + QFileInfo(f.pfad).fileName() + "\" wird nicht geschrieben: " + f.grund +
                                 " Über die Klassen-Datenbank, die Dateien neben ihr und ihre Sicherungskopien "
                                 "schreibt das Programm nie. Bitte einen anderen Namen wählen.");
        EXPECT_EQ(QFileInfo::exists(f.pfad), warDa) << "nothing made at the name";
        EXPECT_EQ(Dateianlage::ausgabeziel(f.pfad).grund(), r.grund()) << "the choosers ask the same";
    }
    EXPECT_EQ(lies(db), klasse);
    EXPECT_EQ(lies(sperre), gesperrt);
    EXPECT_EQ(lies(kopie), "eine gute Kopie");
    EXPECT_TRUE(globalsModule::SekIDB.query("SELECT * FROM Schueler").has_value());

    // A file of its own beside the class, and a name like the journal's in another folder, are written.
    for (const QString& frei : {ordner + "/Zeugnisse.pdf", tempPath("Ausgaben/7a.rbd-journal")}) {
        EXPECT_TRUE(TextCodec::writeBytes(frei, "%PDF-1.4 ...").erledigt()) << frei.toStdString();
        EXPECT_EQ(lies(frei), "%PDF-1.4 ...");
    }
    // Once the class is closed, its name is a name as any other.
    globalsModule::SekIDB.close();
    KlassenSperre::freigeben();
    EXPECT_TRUE(Dateianlage::keineKlassendatei(db).erledigt());
}

#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Kodierungen.h"
#include "support/Sonderdateien.h"
#include "support/Unlesbar.h"

#include "shared/Bilddatei.h"
#include "shared/FileHelpers.h"
#include "shared/Systemgrund.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"
#include "ui/WindowHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace DateiverwaltungUa;

namespace {
// Creates a file whose name is exactly these bytes, holding the text.
void rawFile(const QString& folder, const QByteArray& name, const QByteArray& content = "x")
{
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::creat(path.constData(), 0644);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
}
void rawDir(const QString& folder, const QByteArray& name)
{
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << path.constData();
}
} // namespace

class FileHelpersTest : public KalvTest {};

TEST_F(FileHelpersTest, PruefeFileTriesThreeSpellings)
{
    const QString dir = tempPath("Anm");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QByteArray base = QFile::encodeName(dir) + '/';
    rawFile(dir, "Notiz.txt", "ascii");
    rawFile(dir, "M\xFCller.txt", "latin1");     // Windows Latin 1
    rawFile(dir, "J\x9Arg.txt", "macroman");     // MacRoman ö
    rawFile(dir, "Wei\xC3\x9F.txt", "utf8");     // UTF-8 ß ...
    rawFile(dir, "Wei\xDF.txt", "latin1 weiss"); // ... and the Latin 1 form beside it

    const struct {
        QString name;
        QByteArray nativ;
        QByteArray content; // empty: does not exist
    } cases[] = {
        {"Notiz.txt", "Notiz.txt", "ascii"},     {"Müller.txt", "M\xFCller.txt", "latin1"},
        {"Jörg.txt", "J\x9Arg.txt", "macroman"}, {"Weiß.txt", "Wei\xC3\x9F.txt", "utf8"},
        {"Öztürk.txt", "\x85zt\x9Frk.txt", ""}, // the MacRoman candidate, missing
    };
    for (const auto& c : cases) {
        const DateiFund f = PruefeFile(dir, c.name);
        EXPECT_EQ(f.nativ, base + c.nativ) << c.name.toStdString();
        EXPECT_EQ(f.vorhanden().erledigt(), !c.content.isEmpty()) << c.name.toStdString();
        QByteArray bytes;
        EXPECT_EQ(f.lesen(bytes).art(), c.content.isEmpty() ? Ergebnis::NichtsGefunden : Ergebnis::Erledigt);
        EXPECT_EQ(bytes, c.content);
    }
    // A found UTF-8 name is a path Qt opens as it is.
    QFile plain(PruefeFile(dir, "Weiß.txt").pfad());
    EXPECT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_TRUE(PruefeFile("", "Notiz.txt").isNull());
}

TEST_F(FileHelpersTest, LineOneOfAnExchangedFile)
{
    QString z;
    EXPECT_FALSE(ersteZeile({}, z));
    ASSERT_TRUE(ersteZeile("1;2\r\n3;4", z));
    EXPECT_EQ(z, "1;2");
    ASSERT_TRUE(ersteZeile("\n9", z));
    EXPECT_EQ(z, "");
    ASSERT_TRUE(ersteZeile("M\xFCller;7a", z)); // not UTF-8: Windows Latin 1
    EXPECT_EQ(z, "Müller;7a");

    // A folder whose name is no UTF-8 text, found by its bytes.
    const QString dir = tempPath("Zeilen");
    ASSERT_TRUE(QDir().mkpath(dir));
    rawDir(dir, "Vers 7\xE4-1");
    const QByteArray ordner = QFile::encodeName(dir) + "/Vers 7\xE4-1";
    ASSERT_EQ(::mkdir((ordner + "/Vers Gro\xDFPaul.txt").constData(), 0755), 0);
    ASSERT_EQ(::mkfifo((ordner + "/Vers Rohr.txt").constData(), 0644), 0); // would hold a reader that waits
    // Removed by its bytes: the temporary folder cannot name it.
    struct Weg {
        QByteArray pfad;
        ~Weg() { std::filesystem::remove_all(pfad.constData()); }
    } weg{ordner};
    for (const auto& [name, inhalt] : {std::pair{"/Vers M\xFCllerLena.txt", "x;y;2;1\n3"}, {"/Vers Leer.txt", ""}}) {
        std::FILE* f = std::fopen((ordner + name).constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(inhalt, f);
        std::fclose(f);
    }

    const struct {
        const char* name;
        Ergebnis::Art art;
        const char* zeile;
    } faelle[] = {
        {"Vers MüllerLena.txt", Ergebnis::Erledigt, "x;y;2;1"},
        {"Vers Leer.txt", Ergebnis::NichtsGefunden, ""},
        {"Vers Fehlt.txt", Ergebnis::NichtsGefunden, ""},
        {"Vers GroßPaul.txt", Ergebnis::Fehler, ""}, // a folder in the file's place
        {"Vers Rohr.txt", Ergebnis::Fehler, ""},     // a pipe in the file's place
    };
    {
        const PipenWaechter waechter(QByteArray(ordner + "/Vers Rohr.txt"));
        for (const auto& f : faelle) {
            QString zeile;
            EXPECT_EQ(leseErsteZeile(PruefeFileNativ(ordner, QString::fromUtf8(f.name)), zeile).art(), f.art) << f.name;
            EXPECT_EQ(zeile, QString::fromUtf8(f.zeile)) << f.name;
        }
        EXPECT_FALSE(waechter.losgelassen()) << "the read waited for a writer";
    }
    EXPECT_TRUE(leseErsteZeile({}, z).nichtsGefunden());
    QString zeile;
    const Ergebnis ordnerStattDatei = leseErsteZeile(PruefeFileNativ(ordner, "Vers GroßPaul.txt"), zeile);
    EXPECT_TRUE(ordnerStattDatei.grund().startsWith("Die Datei \"")) << ordnerStattDatei.grund().toStdString();
    EXPECT_TRUE(ordnerStattDatei.grund().contains("ist keine Datei, die gelesen werden kann."));
    EXPECT_TRUE(PruefeFileNativ(QByteArray(), "Vers Leer.txt").isNull());
}

// Whatever stands in a file's place, every way an outside file is read comes
// back at once: a pipe without a writer, a device, a socket or a folder is
// named as no file that can be read, and nothing is read from it.
TEST_F(FileHelpersTest, OnlyARegularFileIsReadAndNothingElseHoldsTheProgram)
{
    const QString ordner = tempPath("Sonder");
    ASSERT_TRUE(QDir().mkpath(ordner));
    const struct {
        const char* name;
        std::function<Ergebnis(const QString& pfad)> lies;
    } leser[] = {
        {"DateiFund::lesen",
         [](const QString& pfad) {
             QByteArray b = "alt";
             const Ergebnis r = DateiFund{QFile::encodeName(pfad)}.lesen(b);
             EXPECT_EQ(b, "alt");
             return r;
         }},
        {"TextCodec::readBytes",
         [](const QString& pfad) {
             QByteArray b;
             return TextCodec::readBytes(pfad, b);
         }},
        {"leseErsteZeile",
         [](const QString& pfad) {
             QString z;
             return leseErsteZeile(DateiFund{QFile::encodeName(pfad)}, z);
         }},
        {"leseBild",
         [](const QString& pfad) {
             QImage bild;
             return leseBild(pfad, bild);
         }},
    };
    int n = 0;
    for (const Sonderart art : kSonderarten)
        for (const auto& l : leser) {
            SCOPED_TRACE(std::string(name(art)) + " / " + l.name);
            const QString pfad = ordner + QStringLiteral("/Vers %1.txt").arg(++n);
            ASSERT_TRUE(legeSonderdatei(pfad, art));
            const PipenWaechter waechter(pfad);
            const Ergebnis r = l.lies(pfad);
            EXPECT_FALSE(waechter.losgelassen()) << "the read waited for a writer";
            ASSERT_TRUE(r.fehlgeschlagen());
            EXPECT_TRUE(r.grund().startsWith(QStringLiteral("Die Datei \"")));
            EXPECT_TRUE(
                r.grund().contains(QStringLiteral("Vers %1.txt\" ist keine Datei, die gelesen werden kann.").arg(n)))
                << r.grund().toStdString();
        }

    // A regular file behind a link is read; a link to nothing is no file.
    ASSERT_TRUE(TextCodec::writeBytes(ordner + "/echt.txt", "eins\nzwei").erledigt());
    ASSERT_EQ(::symlink("echt.txt", QFile::encodeName(ordner + "/Verweis.txt").constData()), 0);
    ASSERT_EQ(::symlink("fehlt.txt", QFile::encodeName(ordner + "/Leer.txt").constData()), 0);
    QByteArray b;
    ASSERT_TRUE(TextCodec::readBytes(ordner + "/Verweis.txt", b).erledigt());
    EXPECT_EQ(b, "eins\nzwei");
    EXPECT_TRUE(TextCodec::readBytes(ordner + "/Leer.txt", b).nichtsGefunden());
    // Part of a file: no more than asked for.
    ASSERT_TRUE(leseDatei(QFile::encodeName(ordner + "/echt.txt"), "echt.txt", b, 4).erledigt());
    EXPECT_EQ(b, "eins");
}

// Only the system's "no such file" makes a path a missing one. A path it
// cannot look at (links in a loop, a folder on the way without rights, a
// damaged disk) is no missing file: finding and reading it name it, and
// nothing is written in its place.
TEST_F(FileHelpersTest, WhatCannotBeLookedAtIsNoMissingFile)
{
    const QString dir = tempPath("Stand");
    ASSERT_TRUE(QDir().mkpath(dir + "/ordner"));
    rawFile(dir, "datei.txt");
    ASSERT_EQ(::symlink("weg.txt", QFile::encodeName(dir + "/leer.txt").constData()), 0);
    ASSERT_TRUE(unlesbarMachen(dir + "/schleife.txt", Unlesbar::Schleife));
    ASSERT_TRUE(unlesbarMachen(dir + "/kreis", Unlesbar::Schleife));
    // The superuser searches any folder: there rights do not hide a file.
    const bool rechteGelten = ::geteuid() != 0;
    ASSERT_TRUE(QDir().mkpath(dir + "/zu"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir + "/zu").constData(), 0), 0);
    const struct {
        const char* pfad;
        Ergebnis::Art art;
    } faelle[] = {
        {"weg.txt", Ergebnis::NichtsGefunden},
        {"fehlt/weg.txt", Ergebnis::NichtsGefunden},     // a folder missing on the way
        {"datei.txt/weg.txt", Ergebnis::NichtsGefunden}, // a file where a folder would be
        {"leer.txt", Ergebnis::NichtsGefunden},          // a link to nothing
        {"datei.txt", Ergebnis::Erledigt},
        {"ordner", Ergebnis::Erledigt},
        {"schleife.txt", Ergebnis::Fehler},
        {"kreis/weg.txt", Ergebnis::Fehler},
        {"zu/weg.txt", rechteGelten ? Ergebnis::Fehler : Ergebnis::NichtsGefunden},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.pfad);
        const QString pfad = dir + '/' + f.pfad;
        const Ergebnis r = vorhanden(pfad);
        EXPECT_EQ(r.art(), f.art) << r.grund().toStdString();
        EXPECT_EQ(fehlt(pfad), f.art == Ergebnis::NichtsGefunden);
        if (f.art == Ergebnis::Fehler) {
            EXPECT_TRUE(r.grund().startsWith("Ob \"" + pfad + "\" vorhanden ist, kann nicht festgestellt werden: "))
                << r.grund().toStdString();
        }
    }
    ASSERT_EQ(::chmod(QFile::encodeName(dir + "/zu").constData(), 0755), 0);

    // Found, and its read names it with the system's reason in German.
    for (const auto& [ordner, name] : {std::pair{dir, "schleife.txt"}, std::pair{dir + "/kreis", "weg.txt"}}) {
        SCOPED_TRACE(name);
        const DateiFund fund = PruefeFile(ordner, QString::fromUtf8(name));
        ASSERT_FALSE(fund.isNull());
        QByteArray bytes;
        const Ergebnis r = fund.lesen(bytes);
        ASSERT_TRUE(r.fehlgeschlagen());
        EXPECT_TRUE(r.grund().contains(QString::fromUtf8(name) + "\" konnte nicht geöffnet werden: Der Pfad führt über "
                                                                 "zu viele Verknüpfungen"))
            << r.grund().toStdString();
    }

    // Nothing is written in its place.
    const QStringList vorher = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const char* name : {"schleife.txt", "kreis/weg.txt"}) {
        SCOPED_TRACE(name);
        const Ergebnis r = TextCodec::writeFile(dir + '/' + name, "neu");
        ASSERT_TRUE(r.fehlgeschlagen());
        EXPECT_EQ(r.grund(), QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: Der Pfad führt über zu "
                                            "viele Verknüpfungen (vielleicht eine, die auf sich selbst zeigt). Was an "
                                            "ihrer Stelle steht, bleibt unverändert.")
                                 .arg(QFileInfo(name).fileName()));
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), vorher);
    EXPECT_EQ(QFile::symLinkTarget(dir + "/schleife.txt"), dir + "/schleife.txt");
}

// Each errno a look at a path can give, as the system gives it (the
// superuser, who runs the tests, never meets missing rights, nor the tests a
// damaged disk): only "no such name", a part of the path that is no folder
// and a name too long say that nothing stands there. Any other failure is
// named as a path that cannot be examined, and nothing is written there.
namespace {
int g_statFehler = 0;
int statMitFehler(const char*, struct stat*)
{
    errno = g_statFehler;
    return -1;
}
} // namespace

TEST_F(FileHelpersTest, OnlyTheSystemsNoSuchFileIsAMissingOne)
{
    const struct {
        int fehler;
        bool fehltWirklich;
    } faelle[] = {
        {ENOENT, true}, {ENOTDIR, true},  {ENAMETOOLONG, true}, {EACCES, false},
        {EIO, false},   {EUCLEAN, false}, {ELOOP, false},
    };
    const QString dir = tempPath("Gesehen");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString pfad = dir + "/Vers AlbersJonas.txt";
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::strerror(f.fehler));
        g_statFehler = f.fehler;
        setStat(statMitFehler);
        const Ergebnis r = vorhanden(pfad);
        const Ergebnis gefunden = DateiFund{QFile::encodeName(pfad)}.vorhanden();
        const bool fehltDa = fehlt(pfad);
        const Ergebnis geschrieben = TextCodec::writeFile(pfad, "neu");
        setStat(nullptr);
        EXPECT_EQ(fehltDa, f.fehltWirklich);
        if (f.fehltWirklich) {
            EXPECT_TRUE(r.nichtsGefunden()) << r.grund().toStdString();
            EXPECT_TRUE(gefunden.nichtsGefunden()) << gefunden.grund().toStdString();
            EXPECT_TRUE(geschrieben.erledigt()) << geschrieben.grund().toStdString();
        } else {
            const QString grund =
                "Ob \"" + pfad + "\" vorhanden ist, kann nicht festgestellt werden: " + Systemgrund::text(f.fehler);
            EXPECT_EQ(r.grund(), grund);
            EXPECT_EQ(gefunden.grund(), grund);
            EXPECT_TRUE(geschrieben.fehlgeschlagen());
            EXPECT_FALSE(QFileInfo::exists(pfad)) << "nothing is written where the system cannot look";
        }
        QFile::remove(pfad);
    }
}

TEST_F(FileHelpersTest, LineOneInEveryEncodingAndPastTheReadLimit)
{
    for (const Fassung& f : fassungen({kSatz + ";7a", "3;4"})) {
        SCOPED_TRACE(f.name);
        QString z;
        ASSERT_TRUE(ersteZeile(f.bytes, z));
        EXPECT_EQ(z, kSatz + ";7a");
    }
    // Only the first 64 KiB are read: a "ü" cut in two there leaves the file UTF-8.
    const QByteArray lang = QStringLiteral("Müller;7a\n").toUtf8() + QStringLiteral("ü").toUtf8().repeated(40000);
    ASSERT_TRUE(TextCodec::writeBytes(tempPath("Vers Lang.txt"), lang).erledigt());
    QString z;
    ASSERT_TRUE(leseErsteZeile(PruefeFile(tmp.path(), "Vers Lang.txt"), z).erledigt());
    EXPECT_EQ(z, "Müller;7a");
}

// A Mac writes "ö" as "o" + U+0308 (NFD); the same pupil file must be found in
// every spelling a course teacher's program may have written, whichever form
// the wanted name itself comes in.
TEST_F(FileHelpersTest, PruefeFileFindsEveryNormalisationAndEncoding)
{
    const QByteArray nfc = "Neig J\xC3\xB6rgM\xC3\xBCller.txt";
    const QByteArray nfd = "Neig Jo\xCC\x88rgMu\xCC\x88ller.txt";
    const struct {
        const char* what;
        QByteArray entry;
    } entries[] = {
        {"NFC UTF-8", nfc},
        {"NFD UTF-8", nfd},
        {"Windows Latin 1", "Neig J\xF6rgM\xFCller.txt"},
        {"MacRoman", "Neig J\x9ArgM\x9Fller.txt"},
        {"partly decomposed", "Neig J\xC3\xB6rgMu\xCC\x88ller.txt"},
    };
    const QString wanted[] = {QString::fromUtf8(nfc), QString::fromUtf8(nfd)};
    int n = 0;
    for (const auto& e : entries) {
        const QString dir = tempPath(QStringLiteral("Kurs%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(dir));
        rawFile(dir, e.entry, e.what);
        for (const QString& w : wanted) {
            const DateiFund f = PruefeFile(dir, w);
            EXPECT_TRUE(f.vorhanden().erledigt()) << e.what << " / wanted " << w.toStdString();
            EXPECT_EQ(f.nativ, QFile::encodeName(dir) + '/' + e.entry) << e.what;
            QByteArray bytes;
            ASSERT_TRUE(f.lesen(bytes).erledigt()) << e.what;
            EXPECT_EQ(bytes, QByteArray(e.what));
        }
        // Another pupil's name is still not found.
        EXPECT_TRUE(PruefeFile(dir, QStringLiteral("Neig JörgMüllers.txt")).vorhanden().nichtsGefunden()) << e.what;
        // The folder listed once finds the same, and nothing for a name it lacks.
        const Ordnerinhalt inhalt(QFile::encodeName(dir));
        for (const QString& w : wanted)
            EXPECT_EQ(inhalt.finde(w).nativ, QFile::encodeName(dir) + '/' + e.entry) << e.what;
        EXPECT_TRUE(inhalt.finde(QStringLiteral("Neig JörgMüllers.txt")).isNull()) << e.what;
    }

    // Folders: a decomposed folder name is found by the composed one and back.
    const QString root = tempPath("Mac");
    ASSERT_TRUE(QDir().mkpath(root + "/a"));
    rawDir(root + "/a", "Kla\xCC\x88rchen 7b"); // NFD
    rawDir(root, "Gr\xC3\xBC"
                 "n"); // NFC
    for (const auto& [sought, path] : {std::pair{QStringLiteral("klärchen 7B"), QByteArray("/a/Kla\xCC\x88rchen 7b")},
                                       std::pair{QStringLiteral("Gru\u0308n"), QByteArray("/Gr\xC3\xBCn")}}) {
        QString name = sought;
        bool found = false;
        QByteArray nativ;
        RecurseFolder(root, name, found, &nativ);
        EXPECT_TRUE(found) << sought.toStdString();
        EXPECT_EQ(nativ, QFile::encodeName(root) + path);
    }
}

TEST_F(FileHelpersTest, RecurseFolderDepthFirst)
{
    const QString root = tempPath("Import");
    ASSERT_TRUE(QDir().mkpath(root + "/A/x/Vers 7b-1"));
    ASSERT_TRUE(QDir().mkpath(root + "/Vers 7b-1"));
    ASSERT_TRUE(QDir().mkpath(root + "/B/klasse8"));
    QFile(root + "/B/Datei").open(QIODevice::WriteOnly);
    rawDir(root + "/B", "M\xFC"
                        "ller"); // Windows Latin 1
    rawDir(root + "/B", "J\x9A"
                        "rg"); // MacRoman
    const QByteArray b = QFile::encodeName(root) + "/B/";

    const struct {
        QString sought;
        bool found;
        QString path; // when found
        QByteArray nativ;
    } cases[] = {
        // The deeper folder met first wins over the shallow one.
        {"vers 7B-1", true, root + "/A/x/Vers 7b-1", QFile::encodeName(root + "/A/x/Vers 7b-1")},
        {"KLASSE8", true, root + "/B/klasse8", QFile::encodeName(root + "/B/klasse8")},
        {"datei", false, {}, {}},  // a file is never a match
        {"Import", false, {}, {}}, // the folder itself is not compared
        {"müller", true, QFile::decodeName(b + "M\xFCller"), b + "M\xFCller"},
        {"JÖRG", true, QFile::decodeName(b + "J\x9Arg"), b + "J\x9Arg"},
    };
    for (const auto& c : cases) {
        QString name = c.sought;
        bool found = false;
        QByteArray nativ;
        RecurseFolder(root, name, found, &nativ);
        EXPECT_EQ(found, c.found) << c.sought.toStdString();
        EXPECT_EQ(name, c.found ? c.path : c.sought) << c.sought.toStdString();
        EXPECT_EQ(nativ, c.nativ) << c.sought.toStdString();
        if (c.found) {
            struct stat st;
            EXPECT_EQ(::stat(nativ.constData(), &st), 0);
        }
    }
}

TEST_F(FileHelpersTest, RecurseFoldersFindsInOneWalkWhatEachSearchFinds)
{
    const QString root = tempPath("Klassen");
    ASSERT_TRUE(QDir().mkpath(root + "/A/Vers 7a-1/Vers 7b-1")); // one class folder inside another
    ASSERT_TRUE(QDir().mkpath(root + "/B/Vers 7a-1"));           // met later: not the one
    ASSERT_TRUE(QDir().mkpath(root + "/Vers 7c-1"));             // shallow, met last
    ASSERT_TRUE(QDir().mkpath(root + "/C/Ziel"));
    ASSERT_TRUE(QFile::link(root + "/C", root + "/A/0 Verweis")); // a link to a folder is not followed
    rawDir(root + "/B", "Vers 7\xE4-1");                          // Windows Latin 1
    QFile(root + "/B/Vers 7d-1").open(QIODevice::WriteOnly);      // a file is never a match

    const QStringList names{"vers 7B-1", "Vers 7a-1", "Vers 7c-1", "Vers 7ä-1", "Vers 7d-1", "Ziel", "VERS 7A-1"};
    const Ordnerfunde o = RecurseFolders(root, names);
    ASSERT_EQ(o.funde.size(), names.size());
    EXPECT_TRUE(o.unlesbar.isEmpty());
    EXPECT_FALSE(o.abgebrochen);
    // The first of each name is what the search for it alone finds.
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString name = names[i];
        bool found = false;
        QByteArray nativ;
        RecurseFolder(root, name, found, &nativ);
        EXPECT_EQ(o.funde[i].value(0), nativ) << names[i].toStdString();
    }
    const QByteArray r = QFile::encodeName(root);
    const QList<QByteArray> beide7a{r + "/A/Vers 7a-1", r + "/B/Vers 7a-1"};
    EXPECT_EQ(o.funde, (QList<QList<QByteArray>>{{r + "/A/Vers 7a-1/Vers 7b-1"},
                                                 beide7a,
                                                 {r + "/Vers 7c-1"},
                                                 {r + "/B/Vers 7\xE4-1"},
                                                 {},
                                                 {r + "/C/Ziel"},
                                                 beide7a}));

    // Escape stops the walk: nothing more is found, and the walk says so.
    QWidget target;
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    const Ordnerfunde abgebrochen = RecurseFolders(root, QStringList{"Ziel"});
    EXPECT_EQ(abgebrochen.funde, QList<QList<QByteArray>>{{}});
    EXPECT_TRUE(abgebrochen.abgebrochen);
}

namespace {
int g_gelesen = 0;
// A folder reading as some network mounts give it: no entry types.
dirent* ohneEintragsart(DIR* d)
{
    dirent* e = ::readdir(d);
    if (e) {
        e->d_type = DT_UNKNOWN;
        ++g_gelesen;
    }
    return e;
}
} // namespace

TEST_F(FileHelpersTest, WalksFindFoldersWhereTheFileSystemGivesNoEntryType)
{
    const QString root = tempPath("Netz");
    ASSERT_TRUE(QDir().mkpath(root + "/A/Vers 7a-1/Vers 7b-1"));
    ASSERT_TRUE(QDir().mkpath(root + "/Vers 7c-1"));
    ASSERT_TRUE(QDir().mkpath(root + "/C/Ziel"));
    ASSERT_TRUE(QFile::link(root + "/C", root + "/A/0 Verweis")); // a link to a folder is not walked into
    QFile(root + "/A/Vers 7d-1").open(QIODevice::WriteOnly);      // a file is never a class folder
    const QStringList names{"vers 7B-1", "Vers 7a-1", "Vers 7c-1", "Vers 7d-1", "Ziel"};
    const QByteArray r = QFile::encodeName(root);
    const QList<QList<QByteArray>> erwartet{
        {r + "/A/Vers 7a-1/Vers 7b-1"}, {r + "/A/Vers 7a-1"}, {r + "/Vers 7c-1"}, {}, {r + "/C/Ziel"}};
    ASSERT_EQ(RecurseFolders(root, names).funde, erwartet);

    setVerzeichnisleser(ohneEintragsart);
    struct Zurueck {
        ~Zurueck() { setVerzeichnisleser(nullptr); }
    } zurueck;
    g_gelesen = 0;
    EXPECT_EQ(RecurseFolders(root, names).funde, erwartet);
    EXPECT_GT(g_gelesen, 0); // the walk read through the seam
    QString name = "vers 7B-1";
    bool found = false;
    RecurseFolder(root, name, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(name, root + "/A/Vers 7a-1/Vers 7b-1");
    // A listing names the folders too (a link to a folder as one), not the files.
    EXPECT_EQ(Ordnerinhalt(r + "/A").unterordner(), (QList<QByteArray>{"0 Verweis", "Vers 7a-1"}));
}

TEST_F(FileHelpersTest, RecurseFolderStopsOnEscape)
{
    const QString root = tempPath("Suche");
    ASSERT_TRUE(QDir().mkpath(root + "/a"));
    ASSERT_TRUE(QDir().mkpath(root + "/b/Ziel"));
    QWidget target;
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QString name = "Ziel";
    bool found = false;
    RecurseFolder(root, name, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(name, "Ziel");
    // Without the key it is found.
    RecurseFolder(root, name, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(name, root + "/b/Ziel");
}

TEST(Thumbnail, LongerSideBecomes96)
{
    const struct {
        QSize in, out;
    } cases[] = {
        {{400, 300}, {96, 72}}, {{300, 400}, {72, 96}},
        {{50, 50}, {96, 96}},   {{1000, 999}, {96, 95}}, // fraction dropped
        {{2000, 1}, {96, 1}},                            // never a side of 0 pixels
    };
    for (const auto& c : cases) {
        QImage img(c.in, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QImage t = globalsModule::GetThumbnail(img);
        EXPECT_EQ(t.size(), c.out);
        EXPECT_EQ(t.depth(), 32);
        EXPECT_EQ(QColor(t.pixel(t.width() / 2, t.height() / 2)), QColor(Qt::red));
    }
    EXPECT_TRUE(globalsModule::GetThumbnail(QImage()).isNull());
}

// The picture's name: the window's title as a file name with its ending.
TEST(Fensterbild, TheTitleBecomesAJpegName)
{
    const struct {
        const char* titel;
        const char* name;
    } faelle[] = {
        {"Notizen", "Notizen.jpg"},
        {"Zusatztext: Albers, J.", "Zusatztext: Albers, J..jpg"},
        {"Klasse 7a/071", "Klasse 7a-071.jpg"}, // no way into another folder
        {"", "Fenster.jpg"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Fensterbild::name(QString::fromUtf8(f.titel)), QString::fromUtf8(f.name)) << f.titel;
}

TEST_F(FileHelpersTest, ScreenshotSavesFrontmostWindowAsJpeg)
{
    // No open window: nothing is asked.
    Screenshot(0);
    EXPECT_TRUE(dialogs.log.isEmpty());

    QLabel w("Notizen der Fachlehrer");
    w.setWindowTitle("Notizen");
    w.resize(240, 120);
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_EQ(offeneFenster().value(0), &w);

    // The chooser proposes the title with its ending in the class folder, not
    // in whatever folder the program was started from.
    globalsModule::OrdnKlasse = tempPath("Klasse 7a");
    ASSERT_TRUE(QDir().mkpath(globalsModule::OrdnKlasse));
    const QString target = tempPath("fenster.jpg");
    dialogs.answer(target);
    Screenshot(0);
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].kind, "saveFile");
    EXPECT_EQ(dialogs.log[0].filter, "JPEG (*.jpg *.jpeg)");
    EXPECT_EQ(dialogs.log[0].explanation, "Notizen.jpg"); // suggested name
    EXPECT_EQ(dialogs.log[0].startDir, globalsModule::OrdnKlasse);
    QImage saved;
    ASSERT_TRUE(saved.load(target, "JPEG"));
    EXPECT_EQ(saved.size(), w.grab().size());

    // A name typed without the ending gets it; a file of the completed name,
    // which the chooser did not ask about, is replaced only after asking,
    // and Enter keeps it.
    const QString bild = tempPath("Klasse 7a/Bild");
    dialogs.log.clear();
    dialogs.answer(bild);
    Screenshot(0);
    EXPECT_EQ(dialogs.log.size(), 1);
    ASSERT_TRUE(QImage(bild + ".jpg", "JPEG").size() == w.grab().size());
    EXPECT_FALSE(QFileInfo::exists(bild));
    {
        QFile alt(bild + ".jpg");
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        alt.write("das Bild von gestern");
    }
    dialogs.log.clear();
    dialogs.answers = {bild, ScriptedDialogs::kEnter};
    Screenshot(0);
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_EQ(dialogs.log[1].text, "Die Datei \"Bild.jpg\" gibt es schon.");
    EXPECT_EQ(dialogs.log[1].defaultButton, "Abbruch");
    QFile alt(bild + ".jpg");
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_EQ(alt.readAll(), "das Bild von gestern");

    // Cancelled: no file; index beyond the open windows: nothing asked.
    dialogs.log.clear();
    Screenshot(0);
    EXPECT_EQ(dialogs.log.size(), 1);
    Screenshot(5);
    EXPECT_EQ(dialogs.log.size(), 1);

    // A save that fails is said, not swallowed.
    dialogs.log.clear();
    dialogs.answer(tempPath("fehlt/bild.jpg"));
    Screenshot(0);
    EXPECT_TRUE(dialogs.asked("Das Bild konnte nicht gespeichert werden."));

    // Never onto the open class file: another name of it is refused and
    // named; its own name gets the picture's ending. The file stays.
    const QString db = makeClassDb(tempPath("Klasse 7a"));
    ASSERT_TRUE(openClassDb(db));
    QFile k(db);
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    const QByteArray klasse = k.readAll();
    k.close();
    const QString zweiterName = tempPath("Klasse 7a/Klasse.jpg");
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(zweiterName).constData()), 0);
    dialogs.log.clear();
    dialogs.answer(zweiterName);
    Screenshot(0);
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_TRUE(dialogs.log[1].text.startsWith(
        "Die Datei \"Klasse.jpg\" wird nicht geschrieben: Sie ist die geöffnete Klassen-Datenbank \"7a.rbd\"."))
        << qPrintable(dialogs.log[1].text);
    dialogs.answer(db);
    Screenshot(0);
    EXPECT_TRUE(QImage(db + ".jpg", "JPEG").size() == w.grab().size());
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    EXPECT_EQ(k.readAll(), klasse);
}

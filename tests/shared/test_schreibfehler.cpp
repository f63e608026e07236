// Nothing lost when a write fails: on a full disk, under an injected write
// failure and when only the sync fails, every writer leaves the old file byte
// for byte and says why in German.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Stoerungen.h"

#include "remarks/Bausteinliste.h"
#include "shared/Backup.h"
#include "shared/Dateianlage.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DruckState.h"
#include "shared/ProgramFolder.h"
#include "shared/Settings.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <optional>

#include <unistd.h>

namespace {
// The disk is filled before the write, while the write limit and the sync failure are objects that
// live only around the write call.
enum class Stoerung { VollerDatentraeger, Schreibgrenze, SyncFehler };

// One writer described as data, so a single test body can drive them all. vorbereiten runs before
// the failure is in force and may write freely; schreiben runs under it. Both receive the folder
// at call time, as it is known only once the test runs.
struct Schreiber {
    const char* name;
    // Lays the old file out below the folder; returns the file that must stay.
    std::function<QString(const QString& ordner)> vorbereiten;
    // The write; the message it shows is checked afterwards.
    std::function<void(const QString& ordner)> schreiben;
    // When empty, only the exact comparison is skipped; the sentence and file name are still
    // looked for.
    QString meldung;   // the message shown ("" = the text starts with the file's name sentence)
    // Matched as a substring, so ".rbd" is enough for the backup.
    QString dateiname; // named in the message or its explanation
};

// Numbers the lines from 1. A line with a one-digit number is 60 bytes, so different line counts
// give clearly different files.
QByteArray alterInhalt(int zeilen)
{
    QByteArray b;
    for (int i = 0; i < zeilen; ++i)
        b += "(" + QByteArray::number(i + 1) + ":Sport) Anna ist im Sportkurs sehr aktiv und hilfsbereit.\n";
    return b;
}

// Creates missing parent folders and truncates an existing file. A failed ASSERT leaves only this
// helper, not its caller, which is why the test asks HasFatalFailure() after the preparation.
void lege(const QString& pfad, const QByteArray& inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(inhalt), inhalt.size());
}

// Building the list only stores lambdas; no file or global is touched until a test calls them.
QList<Schreiber> schreiber()
{
    QList<Schreiber> s;
    s << Schreiber{"Einstellungen",
                   [](const QString& ordner) {
                       // Folder and class are set before the path is asked for, as the file is
                       // named for the class: "7a" gives Kalv7a.pref.
                       ProgramFolder::setPath(ordner + "/Programm");
                       DateiverwaltungUa::PrefKlasse = "7a";
                       lege(DateiverwaltungUa::prefDateiPfad(), "#DB /klassen/7a.rbd\n#Font Times\n" + alterInhalt(12));
                       return DateiverwaltungUa::prefDateiPfad();
                   },
                   [](const QString&) {
                       // Differs from the "Times" in the old file, so a save that got through
                       // would show.
                       Druck::FontName = "Arial";
                       DateiverwaltungUa::prefspeichern();
                   },
                   "Die Programmeinstellungen können nicht gesichert werden.", "Kalv7a.pref"};
    s << Schreiber{"Bibliothek",
                   [](const QString& ordner) {
                       lege(ordner + "/Textvorlagen/Neigung.txt", alterInhalt(15));
                       return ordner + "/Textvorlagen/Neigung.txt";
                   },
                   [](const QString& ordner) {
                       // Reading must still work under each failure, as only writing is disturbed.
                       // The list goes back unchanged, so the false result matters here besides
                       // the checksum.
                       Bausteinliste l;
                       ASSERT_TRUE(BemBibliothek::lesen(ordner + "/Textvorlagen", "Neigung.txt", l));
                       EXPECT_FALSE(BemBibliothek::speichern(ordner + "/Textvorlagen", "Neigung.txt", l));
                   },
                   "", "Neigung.txt"};
    s << Schreiber{"Export",
                   [](const QString& ordner) {
                       lege(ordner + "/Bemerkungen_Vorlagen/Bemerkungstext.txt", alterInhalt(3));
                       return ordner + "/Bemerkungen_Vorlagen/Bemerkungstext.txt";
                   },
                   [](const QString& ordner) {
                       // 40 lines against the 3 of the old file: a write that got through would
                       // change the checksum.
                       const Ergebnis r = TextCodec::writeFile(ordner + "/Bemerkungen_Vorlagen/Bemerkungstext.txt",
                                                               QString::fromUtf8(alterInhalt(40)));
                       ASSERT_TRUE(r.fehlgeschlagen());
                       // The result only carries the reason; showing it here lets the common check
                       // for exactly one dialog cover this writer too.
                       Dialogs::message(r.grund());
                   },
                   "", "Bemerkungstext.txt"};
    s << Schreiber{"Sicherungskopie",
                   [](const QString& ordner) {
                       QDir().mkpath(ordner + "/Klasse 7a/Sicherungskopien");
                       const QString db = makeClassDb(ordner + "/Klasse 7a");
                       DateiverwaltungUa::DBPfad = db;
                       globalsModule::OrdnKlasse = ordner + "/Klasse 7a";
                       // The copy is made through the open class database.
                       EXPECT_TRUE(openClassDb(db));
                       // The file that must stay is the source of the copy, the class database
                       // itself.
                       return db;
                   },
                   [](const QString&) { EXPECT_FALSE(globalsModule::Sicherungskopie1()); }, "Kopierfehler", ".rbd"};
    return s;
}

// Has no default label, so a compiler can warn when a new enumerator lacks a case; SyncFehler
// breaks out to the final return, which gives every path a value.
const char* stoerungName(Stoerung st)
{
    switch (st) {
    case Stoerung::VollerDatentraeger:
        return "VollerDatentraeger";
    case Stoerung::Schreibgrenze:
        return "Schreibgrenze";
    case Stoerung::SyncFehler:
        break;
    }
    return "SyncFehler";
}

struct Fall {
    Schreiber s;
    Stoerung stoerung;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fall.
void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.s.name;
}

// Crosses every writer with every failure: 4 writers times 3 failures give 12 cases.
QList<Fall> faelle()
{
    QList<Fall> f;
    for (const Schreiber& s : schreiber())
        for (Stoerung st : {Stoerung::VollerDatentraeger, Stoerung::Schreibgrenze, Stoerung::SyncFehler})
            f << Fall{s, st};
    return f;
}

// Lists names relative to the folder, recursing into subfolders: a/b.txt yields "a" and "a/b.txt".
// Hidden entries count, so a temporary file with a leading dot is noticed too. QDir sorts by name
// by default, which lets two listings be compared directly.
QStringList alleDateien(const QString& ordner)
{
    QStringList out;
    QDir d(ordner);
    for (const QFileInfo& fi : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        out << fi.fileName();
        if (fi.isDir())
            for (const QString& n : alleDateien(fi.absoluteFilePath()))
                out << fi.fileName() + "/" + n;
    }
    return out;
}
} // namespace

class Schreibfehler : public KalvTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(Schreibfehler, OldFileStaysAndTheReasonIsGerman)
{
    const Fall& fall = GetParam();
    QString ordner = tempPath("Platte");
    if (fall.stoerung == Stoerung::VollerDatentraeger) {
        const KleinesTmpfs t = kleinesTmpfs(512);
        // Without the small file system the case is skipped with its reason rather than failed.
        if (t.rolle == KleinesTmpfs::Nicht)
            GTEST_SKIP() << t.grund.toStdString();
        // In this role the body ends without checks of its own; only the remaining role goes on,
        // inside the folder of the small file system.
        if (t.rolle == KleinesTmpfs::Eltern)
            return;
        ordner = t.ordner;
    }
    QDir().mkpath(ordner);
    const QString datei = fall.s.vorbereiten(ordner);
    ASSERT_FALSE(HasFatalFailure());
    const QString vorher = pruefsumme(datei);
    // Guards the later comparison: a file missing both before and after would otherwise count as
    // unchanged.
    ASSERT_NE(vorher, "fehlt");
    if (fall.stoerung == Stoerung::VollerDatentraeger)
        fuelle(ordner);
    // Taken after the filling, so whatever that leaves in the folder appears in both listings.
    const QStringList dateienVorher = alleDateien(ordner);
    {
        // The optionals let one block serve all cases: only the matching object is created, and
        // the closing brace ends its effect before the checks run.
        std::optional<Schreibgrenze> grenze;
        if (fall.stoerung == Stoerung::Schreibgrenze)
            grenze.emplace(64);
        std::optional<SyncFehler> sync;
        if (fall.stoerung == Stoerung::SyncFehler)
            sync.emplace();
        fall.s.schreiben(ordner);
    }
    EXPECT_EQ(pruefsumme(datei), vorher);
    EXPECT_EQ(alleDateien(ordner), dateienVorher) << "no half-written file is left behind";

    // Fatal, because the next line takes the first entry of the log.
    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
    const AskedDialog& m = dialogs.log.first();
    // Writers differ in whether the reason stands in the text or in the explanation, so both are
    // searched together.
    const QString alles = m.text + "\n" + m.explanation;
    if (!fall.s.meldung.isEmpty()) {
        EXPECT_EQ(m.text, fall.s.meldung);
    }
    EXPECT_TRUE(alles.contains("konnte nicht geschrieben werden")) << alles.toStdString();
    EXPECT_TRUE(alles.contains(fall.s.dateiname)) << alles.toStdString();
    // A full disk and a failed sync must both give the lack of space as the reason; under the
    // write limit the cause is left open.
    if (fall.stoerung != Stoerung::Schreibgrenze) {
        EXPECT_TRUE(alles.contains("Auf dem Datenträger ist kein Platz mehr frei.")) << alles.toStdString();
    }
}

// Yields names such as Bibliothek_SyncFehler. GoogleTest accepts only unique names of letters,
// digits and underscores, which binds the name field of each writer.
INSTANTIATE_TEST_SUITE_P(Schreiber, Schreibfehler, ::testing::ValuesIn(faelle()), [](const auto& info) {
    return std::string(info.param.s.name) + "_" + stoerungName(info.param.stoerung);
});

// The written file itself: a successful write replaces it whole, and a missing
// folder is named.
class TextDatei : public KalvTest {};

TEST_F(TextDatei, WriteReplacesWholeOrNamesTheMissingFolder)
{
    const QString pfad = tempPath("a.txt");
    ASSERT_TRUE(TextCodec::writeFile(pfad, "lang lang lang\n").erledigt());
    // Shorter on purpose: written over the old bytes without truncation, the file would read
    // "kurz\nlang lang\n".
    ASSERT_TRUE(TextCodec::writeFile(pfad, "kurz\n").erledigt());
    QString text;
    ASSERT_TRUE(TextCodec::readFile(pfad, TextEncoding::Utf8, text).erledigt());
    EXPECT_EQ(text, "kurz\n");
    EXPECT_TRUE(TextCodec::readFile(tempPath("fehlt.txt"), TextEncoding::Utf8, text).nichtsGefunden());
    // The folder "fehlt" is never created, and the write is expected to fail rather than create
    // it.
    const Ergebnis r = TextCodec::writeFile(tempPath("fehlt/b.txt"), "x");
    ASSERT_TRUE(r.fehlgeschlagen());
    EXPECT_TRUE(r.grund().startsWith("Die Datei \"b.txt\" konnte nicht geschrieben werden: Der Ordner"))
        << r.grund().toStdString();
    EXPECT_FALSE(r.grund().contains("bisherige")) << "there was no file before";
}

// A link at the name a file is written under (planted in a folder the
// teacher shares, where the names are known) is never written through: its
// target, a file or none yet, stays as it was. Found before the write, the
// write is refused and names it; planted while the file is written, the
// finished file replaces the link itself, and a new file that may replace
// nothing is refused. No temporary file is left.
TEST_F(TextDatei, ALinkAtTheNameIsNeverWrittenThrough)
{
    const QString ordner = tempPath("Geteilt");
    const QString brief = tempPath("Home/brief.txt");
    const QString nochNichts = tempPath("Home/neu.txt");
    const QString pfad = ordner + "/Kalv7a.pref";
    // Removes whatever holds the name first, since symlink() fails on an existing one. The target
    // need not exist.
    const auto pflanze = [&](const QString& ziel) {
        QFile::remove(pfad);
        return ::symlink(QFile::encodeName(ziel).constData(), QFile::encodeName(pfad).constData()) == 0;
    };
    const QString verknuepfung = QStringLiteral("Die Datei \"Kalv7a.pref\" konnte nicht geschrieben werden: An ihrer "
                                                "Stelle steht eine Verknüpfung.");
    enum Wann { Vorher, Waehrenddessen };
    const struct {
        const char* name;
        Wann wann;
        bool neu; // neuSchreiben: nothing is replaced
        QString ziel;
        // Whether the write is expected to succeed; it also decides what must stand at the name
        // afterwards, a plain file or the planted link.
        bool geschrieben;
    } faelle[] = {
        {"before, to a file", Vorher, false, brief, false},
        {"before, to nothing", Vorher, false, nochNichts, false},
        {"meanwhile, to a file", Waehrenddessen, false, brief, true},
        {"meanwhile, to nothing", Waehrenddessen, false, nochNichts, true},
        {"meanwhile, new file, to a file", Waehrenddessen, true, brief, false},
        {"meanwhile, new file, to nothing", Waehrenddessen, true, nochNichts, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Every round starts from fresh folders, as the one before leaves a file or a link at the
        // name.
        QDir(ordner).removeRecursively();
        QDir(tempPath("Home")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(ordner));
        lege(brief, "Liebe Eltern, ...\n");
        if (f.wann == Vorher) {
            ASSERT_TRUE(pflanze(f.ziel));
        }
        // Called by the writer to supply the content. Planting the link here, after the 12 bytes
        // are handed over, puts it in place after the write has begun but before it is finished.
        const auto fuellen = [&](const Dateianlage::Schreiber& schreibe) {
            schreibe("#Font Arial\n", 12);
            if (f.wann == Waehrenddessen) {
                EXPECT_TRUE(pflanze(f.ziel));
            }
            return Ergebnis(Ergebnis::Erledigt);
        };
        const Ergebnis r =
            f.neu ? Dateianlage::neuSchreiben(pfad, "unfertig-", 12, fuellen, [](const QString&) { return Ergebnis(); })
                  : Dateianlage::schreiben(pfad, 12, fuellen);
        EXPECT_EQ(r.erledigt(), f.geschrieben) << r.grund().toStdString();
        if (!f.geschrieben) {
            EXPECT_TRUE(r.grund().startsWith(verknuepfung)) << r.grund().toStdString();
        }
        QFile b(brief);
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        EXPECT_EQ(b.readAll(), "Liebe Eltern, ...\n");
        // A write through the dangling link would have created this file.
        EXPECT_FALSE(QFileInfo::exists(nochNichts));
        const QFileInfo fi(pfad);
        if (f.geschrieben) {
            EXPECT_FALSE(fi.isSymLink());
            QFile g(pfad);
            ASSERT_TRUE(g.open(QIODevice::ReadOnly));
            EXPECT_EQ(g.readAll(), "#Font Arial\n");
        } else {
            EXPECT_EQ(fi.symLinkTarget(), f.ziel);
        }
        // QDir lists a broken link only with the System flag; without it the cases with a missing
        // target would show an empty folder.
        EXPECT_EQ(QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"Kalv7a.pref"});
    }
}

// The system's reason stands in German in the message wherever the cause is
// known: a name too long for the disk when writing a file or making a
// folder, a read the disk answers with an I/O error. A read of a name too
// long finds no file, as no such file can exist.
TEST_F(TextDatei, SystemReasonsAreGivenInGerman)
{
    // 304 bytes with the ending, above the 255 that common Linux file systems allow for a name.
    const QString lang = QString(300, QLatin1Char('a')) + QStringLiteral(".txt");
    const struct {
        const char* name;
        std::function<Ergebnis()> lauf;
        QString grund;
    } faelle[] = {
        {"Datei schreiben", [&] { return TextCodec::writeFile(tempPath(lang), "x"); },
         QStringLiteral("konnte nicht geschrieben werden: Der Dateiname ist zu lang.")},
        {"Ordner anlegen", [&] { return Dateianlage::ordnerAnlegen(tempPath(lang) + "/b"); },
         QStringLiteral("kann nicht angelegt werden: Der Dateiname ist zu lang.")},
        {"Lesefehler des Datenträgers",
         [&] {
             // Opening this file works, but reading at offset 0 hits an unmapped address and gives
             // an I/O error. The link supplies a name to look for in the message.
             EXPECT_TRUE(QFile::link("/proc/self/mem", tempPath("kaputt.txt")));
             QByteArray b;
             return TextCodec::readBytes(tempPath("kaputt.txt"), b);
         },
         QStringLiteral("\"kaputt.txt\" konnte nicht ganz gelesen werden: Der Datenträger meldet einen Lese- oder "
                        "Schreibfehler")},
    };
    for (const auto& f : faelle) {
        const Ergebnis r = f.lauf();
        ASSERT_TRUE(r.fehlgeschlagen()) << f.name;
        EXPECT_TRUE(r.grund().contains(f.grund)) << f.name << ": " << r.grund().toStdString();
        // Fragments of the system's English error texts, which must not slip through beside the
        // German reason.
        for (const char* englisch : {"too long", "Input/output", "error"})
            EXPECT_FALSE(r.grund().contains(QLatin1String(englisch))) << f.name << ": " << r.grund().toStdString();
    }
    QByteArray b;
    EXPECT_TRUE(TextCodec::readBytes(tempPath(lang), b).nichtsGefunden());
}

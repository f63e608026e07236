// A class opened read-only, as the login opens it (another run holds it, its
// folder or file is write-protected, it is damaged), writes none of its files:
// every writer of a class file says so in one message and leaves every file
// byte for byte as it was.
#include "ShellFixture.h"

#include "absences/Fehlzeite.h"
#include "masterdata/BildMulde.h"
#include "masterdata/Schuelerdaten.h"
#include "notes/AnmImport.h"
#include "notes/AnmerkungDatei.h"
#include "notes/SchAnmerkungen.h"
#include "remarks/Bemerkungen.h"
#include "remarks/BemerkungenDaten.h"
#include "remarks/BemerkungenText.h"
#include "shared/Dateipruefung.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DruckState.h"
#include "shared/KlassenSperre.h"
#include "shared/NurLesen.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "shell/PasswortLogik.h"
#include "support/Testdateien.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLockFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTreeWidget>

#include <cstring>
#include <functional>
#include <memory>

namespace {
// The ways a class comes to be read-only. AndererLauf differs from the others in one respect: the
// settings file is not written either.
enum class Weg { AndererLauf, OrdnerSchreibgeschuetzt, DateiSchreibgeschuetzt, Beschaedigt };

struct Fall {
    const char* name;
    Weg weg;
    // Also compared with strcmp against the list of causes in DatabaseSaveNamesTheTrueCause, so
    // the spelling here and there must match byte for byte.
    const char* grund; // a fragment of the message's reason
};

// GoogleTest finds this through the namespace of Fall and prints the name when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.name;
}

// Every file and folder below ordner with a digest of its bytes.
QMap<QString, QByteArray> abdruck(const QString& ordner)
{
    // Keyed by relative path and sorted by the map, so two prints compare equal whatever order the
    // iterator delivers.
    QMap<QString, QByteArray> m;
    // Hidden and system entries are included, so a leftover temporary or lock file shows up as a
    // difference too.
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // Folders get a fixed marker, so that a newly created empty folder also changes the print.
        QByteArray summe("<Ordner>");
        if (!it.fileInfo().isDir()) {
            QFile f(p);
            // A file that cannot be opened gets its own marker instead of being left out, so
            // losing read access counts as a change.
            summe = f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                                : QByteArray("<unlesbar>");
        }
        m.insert(QDir(ordner).relativeFilePath(p), summe);
    }
    return m;
}

using Testdateien::schreib;
} // namespace

// Builds class 7a with a database and some files that writers would touch, then lets anmelden()
// bring it into one of the read-only states. The tests compare files and messages from that point
// on.
class NurLesen7a : public KalvTest {
protected:
    QString db, klasse, anm, kurse;
    // Plays the other run. QLockFile releases its lock when destroyed, so it has to live in the
    // fixture until the test is over.
    std::unique_ptr<QLockFile> andere;

    void SetUp() override
    {
        KalvTest::SetUp();
        KlassenDbOptions o;
        o.passwort = QStringLiteral("Geheim1");
        klasse = tempPath(QStringLiteral("Klasse 7a"));
        db = klassenDb(klasse, o);
        ASSERT_FALSE(db.isEmpty());
        schreibePref(QStringLiteral("7a"), db);
        // The class's files: a notes file, a course's notes, a block library.
        anm = QDir(klasse).filePath(QStringLiteral("Anm 7a-1"));
        // Loaded into the notes window this text appears with a line break in front, which is the
        // form the first writer below compares with.
        schreib(QDir(anm).filePath(QStringLiteral("AlbersJonas.txt")), "* Deutsch (KES) :\nliest viel");
        kurse = tempPath(QStringLiteral("Kurse"));
        schreib(QDir(kurse).filePath(QStringLiteral("Anm-071 Deu (KES)/AnmDeu BeckerLea.txt")), "neu");
        schreib(QDir(ProgramFolder::child(QStringLiteral("Textvorlagen"))).filePath(QStringLiteral("Neigung.txt")),
                "(1:Sport)S\n");
    }
    void TearDown() override
    {
        // existing() does not create a window just to delete it, and delete accepts null. The
        // windows go before the database is closed, as they may still refer to it.
        for (QWidget* w : std::initializer_list<QWidget*>{SchAnmerkungen::existing(), Bemerkungen::existing(),
                                                          Schuelerdaten::existing(), Fehlzeite::existing()})
            delete w;
        globalsModule::SekIDB.close();
        andere.reset();
        // Write access is given back for every case, changed or not, before the base class cleans
        // up; entries cannot be removed from a folder without write permission.
        QFile::setPermissions(klasse, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        KalvTest::TearDown();
    }

    // The login as it opens the class read-only, then what the start-up sets.
    void anmelden(Weg weg)
    {
        PasswortLogik logik;
        logik.eventOpen();
        switch (weg) {
        case Weg::AndererLauf:
            // Uses the very lock file the login tries for this database, so the login finds it
            // taken. The scripted answer then chooses read-only opening.
            andere = std::make_unique<QLockFile>(KlassenSperre::dateiFuer(db));
            ASSERT_TRUE(andere->tryLock(0));
            dialogs.answer(QStringLiteral("Nur zum Lesen öffnen"));
            break;
        case Weg::OrdnerSchreibgeschuetzt:
            // Without the write bit no entry can be created, renamed or deleted in the folder,
            // although the database file itself keeps its permissions.
            QFile::setPermissions(klasse, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup);
            break;
        case Weg::DateiSchreibgeschuetzt:
            // The reverse case: the folder stays writable and only the database file refuses
            // writing.
            QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
            break;
        // Nothing is prepared, because the file is not really damaged; the branch below sets the
        // state that follows a failed integrity check.
        case Weg::Beschaedigt:
            break;
        }
        if (weg == Weg::Beschaedigt) {
            // The login's integrity check found damage: it reopens the file read-only.
            DateiverwaltungUa::PrefKlasse = QStringLiteral("7a");
            DateiverwaltungUa::loadPrefs(DateiverwaltungUa::NachDemLesen::NichtSchreiben);
            // Opened directly instead of through Pruefe, so the damage flag, the reason and the
            // class name have to be set by hand afterwards.
            ASSERT_TRUE(Anmeldung::oeffne(db, true));
            globalsModule::DBbeschaedigt = true;
            Dateipruefung::anmeldung(Dateipruefung::Anmeldung::Beschaedigt);
            globalsModule::Klasse = QStringLiteral("7a");
        } else {
            ASSERT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false),
                      PasswortLogik::Ergebnis::Angenommen)
                << qPrintable(dialogs.texts().join('\n'));
        }
        // Every case has to arrive here with a read-only database; otherwise the tests would prove
        // nothing about it.
        ASSERT_TRUE(globalsModule::SekIDB.isReadOnly());
        auto rs = globalsModule::SekIDB.query(QStringLiteral("SELECT rowid, Jahrgang FROM Schueler"));
        ASSERT_TRUE(rs && !rs->isEmpty());
        globalsModule::Jhrg = rs->first().text(QStringLiteral("Jahrgang"));
        globalsModule::OrdnKlasse = klasse;
        globalsModule::KlStufe = 7;
        globalsModule::Hj = 1;
        globalsModule::stufe = QStringLiteral("071");
        // The empty first entry moves the fixed headings to index 1 and up; two empty entries
        // follow them.
        globalsModule::t1 =
            QStringList{QString()} + globalsModule::BemFesteUeberschriften() + QStringList{QString(), QString()};
        DateiverwaltungUa::AnmOrdnerPfad = anm;
        DateiverwaltungUa::AnmOrdner = anm;
        // The login may have shown messages of its own, and the tests count dialogs from zero.
        dialogs.log.clear();
    }
};

class NurLesenTest : public NurLesen7a, public ::testing::WithParamInterface<Fall> {};

TEST_P(NurLesenTest, EveryClassFileWriterSaysSoOnceAndWritesNothing)
{
    const Fall& fall = GetParam();
    anmelden(fall.weg);
    // An ASSERT inside anmelden() only leaves that function, so the failure has to be picked up
    // here.
    ASSERT_FALSE(HasFatalFailure());
    // Taken after the login, so that files the login itself creates or changes are not blamed on a
    // writer.
    const QMap<QString, QByteArray> vorher = abdruck(tmp.path());

    struct Schreiber {
        const char* was;
        std::function<void()> tue;
    };
    // The order matters. The windows are shared through get(), so the delete step works on the
    // pupil selected in the step before, and the text export uses the window opened for the
    // blocks.
    const QList<Schreiber> schreiber = {
        {"Anmerkung sichern",
         [] {
             SchAnmerkungen* w = SchAnmerkungen::get();
             w->show();
             QTreeWidget* l = w->SchuelerList();
             for (int r = 0; r < l->topLevelItemCount(); ++r)
                 if (l->topLevelItem(r)->text(1) == QLatin1String("Albers"))
                     l->setCurrentItem(l->topLevelItem(r), 1, QItemSelectionModel::ClearAndSelect);
             // Proves that the notes were loaded and that the text set next is a real change;
             // otherwise there might be nothing to save and no message to expect.
             ASSERT_EQ(w->EditField1()->toPlainText(), QStringLiteral("\n* Deutsch (KES) :\nliest viel"));
             w->EditField1()->setPlainText(QStringLiteral("überschrieben"));
             w->export_Action();
             EXPECT_TRUE(w->zustand().change); // the edit stays on screen, unsaved
         }},
        {"Anmerkungen löschen", [] { SchAnmerkungen::get()->PushButton1_Action(); }},
        {"Anmerkungen der Kurslehrer laden",
         [] {
             AnmImport::Bilanz e;
             EXPECT_FALSE(AnmImport().ausfuehren(&e));
         }},
        {"Anmerkungsordner anlegen",
         [] {
             // The second half-year needs another notes folder. The value is set back because the
             // following steps work with the first one.
             globalsModule::Hj = 2; // "Anm 7a-2" is missing
             EXPECT_FALSE(Anmerkungen::standardordnerSetzen());
             globalsModule::Hj = 1;
         }},
        {"Bausteine sichern",
         [] {
             Bemerkungen* w = Bemerkungen::get();
             w->show();
             w->outputfield(0)->setPlainText(QStringLiteral("sang im Chor"));
             // The library from SetUp holds only entry 1, so this would add a new one to the file
             // if saving went through.
             w->ComboNeig()->setEditText(QStringLiteral("2:Chor"));
             w->TexteSichernNeig_Action();
         }},
        {"Bemerkungstext exportieren",
         [] {
             Bemerkungen* w = Bemerkungen::get();
             w->outputfield(2)->setPlainText(QStringLiteral("Bericht"));
             w->TextSpeichern_Action(); // no save dialog: nothing is scripted for it
         }},
        {"Schülerbild sichern",
         [] {
             Schuelerdaten* w = Schuelerdaten::get();
             w->show();
             w->SchuelerList()->setCurrentItem(w->SchuelerList()->topLevelItem(0));
             QMimeData bild;
             bild.setImageData(QImage(300, 400, QImage::Format_RGB32));
             // Makes sure there is a picture to save, so that the message comes from the read-only
             // state and not from an empty field.
             ASSERT_TRUE(w->SchBild()->nimm(&bild));
             w->BevelButton11_Action();
         }},
        {"Fehlzeiten aller Klassen laden (mit Sicherungskopie)",
         [] {
             Fehlzeite* w = Fehlzeite::get();
             w->show();
             w->PushButton1_Action(); // no folder question: nothing is scripted for it
         }},
    };
    for (const Schreiber& s : schreiber) {
        SCOPED_TRACE(s.was);
        dialogs.log.clear();
        s.tue();
        // Compared before the message count, because the continue below would skip it. The print
        // is never renewed, so a change made by one writer also shows at all later ones.
        EXPECT_EQ(abdruck(tmp.path()), vorher);
        // No ASSERT here: one writer with a wrong number of messages must not keep the remaining
        // ones from being tested.
        if (dialogs.log.size() != 1) {
            ADD_FAILURE() << "one message expected:\n" << qPrintable(dialogs.texts().join('\n'));
            continue;
        }
        const AskedDialog& d = dialogs.log.first();
        EXPECT_TRUE(d.text.startsWith(NurLesen::meldung())) << qPrintable(d.text);
        EXPECT_TRUE((d.text + d.explanation).contains(QString::fromUtf8(fall.grund)))
            << qPrintable(d.text + '\n' + d.explanation);
    }
    // The loop compares only with meldung() itself and would accept any wording, so the sentence
    // is fixed once here.
    EXPECT_EQ(NurLesen::meldung(),
              QStringLiteral("Die Klasse ist „Nur zum Lesen“ geöffnet: Es wird nichts gespeichert."));
}

// The settings file: a run opened read-only beside another run keeps what it
// changes for itself, so that its older copy never replaces the other run's;
// without another run (write protection, damage) it is written as always.
TEST_P(NurLesenTest, SettingsFileOnlyWithoutAnotherRun)
{
    const Fall& fall = GetParam();
    anmelden(fall.weg);
    ASSERT_FALSE(HasFatalFailure());
    const QString pref = lesePref(QStringLiteral("7a"));
    // Changed in memory only, to give prefspeichern() something that can be recognised in the
    // file.
    Druck::FontSize = 17;
    DateiverwaltungUa::prefspeichern();
    // Both sides are truth values: beside another run the size must not be in the file, in the
    // other three cases it must be.
    EXPECT_EQ(lesePref(QStringLiteral("7a")).contains(QStringLiteral("#Size 17")), fall.weg != Weg::AndererLauf);
    if (fall.weg == Weg::AndererLauf) {
        EXPECT_EQ(lesePref(QStringLiteral("7a")), pref);
    }
    // The run goes on with its own setting even when the file was left alone, and no message is
    // shown for that.
    EXPECT_EQ(Druck::FontSize, 17);
    EXPECT_TRUE(dialogs.log.isEmpty()) << qPrintable(dialogs.texts().join('\n'));
}

// A save into the class database names the cause the class is read-only
// for, and no other: another program is no write protection.
TEST_P(NurLesenTest, DatabaseSaveNamesTheTrueCause)
{
    const Fall& fall = GetParam();
    anmelden(fall.weg);
    ASSERT_FALSE(HasFatalFailure());
    const char* const ursachen[] = {"in einem anderen Programm geöffnet", "schreibgeschützt", "beschädigt"};
    struct Speichern {
        const char* was;
        std::function<bool()> tue;
    };
    const Speichern speichern[] = {
        {"Zeugnisbemerkung",
         [] {
             // The row is read first because speichern() takes the loaded state along with the new
             // texts.
             BemDaten::Zeile geladen = BemDaten::lesen(1, QStringLiteral("071")).zeile;
             return BemDaten::speichern(1, QStringLiteral("071"), {QStringLiteral("sang im Chor"), {}, {}}, geladen);
         }},
        {"Transaktion",
         [] {
             Transaction t(globalsModule::SekIDB);
             // Sets each name to itself: no value changes, yet it is a write that a read-only
             // database refuses. Both the refusal and the failed commit together may produce only
             // one message.
             t.exec(QStringLiteral("UPDATE Schueler SET Name = Name"));
             return t.commit();
         }},
    };
    for (const Speichern& sp : speichern) {
        SCOPED_TRACE(sp.was);
        dialogs.log.clear();
        EXPECT_FALSE(sp.tue());
        ASSERT_EQ(dialogs.log.size(), 1) << qPrintable(dialogs.texts().join('\n'));
        const QString text = dialogs.log.first().text + '\n' + dialogs.log.first().explanation;
        // A cause may appear exactly when it is the one of this case. For "beschaedigt" the text
        // must contain "beschädigt" and neither of the other two.
        for (const char* ursache : ursachen)
            EXPECT_EQ(text.contains(QString::fromUtf8(ursache)), std::strcmp(ursache, fall.grund) == 0)
                << ursache << "\n"
                << qPrintable(text);
    }
}

// Four cases for three parameterised tests make twelve runs. The name becomes part of the test
// name, so it has to be unique and made of ASCII letters, digits and underscores. Both kinds of
// write protection share one reason.
INSTANTIATE_TEST_SUITE_P(
    Wege, NurLesenTest,
    ::testing::Values(Fall{"anderer_lauf", Weg::AndererLauf, "in einem anderen Programm geöffnet"},
                      Fall{"ordner_schreibgeschuetzt", Weg::OrdnerSchreibgeschuetzt, "schreibgeschützt"},
                      Fall{"datei_schreibgeschuetzt", Weg::DateiSchreibgeschuetzt, "schreibgeschützt"},
                      Fall{"beschaedigt", Weg::Beschaedigt, "beschädigt"}),
    [](const auto& info) { return std::string(info.param.name); });

// A write-protected class folder: one message at the login that names the
// folder and says the class opens read-only; nothing else, and no "cannot work".
TEST_F(NurLesen7a, WriteProtectedFolderSaysOnceThatTheClassOpensReadOnly)
{
    anmelden(Weg::OrdnerSchreibgeschuetzt);
    ASSERT_FALSE(HasFatalFailure());
    // anmelden() has set the permissions but also emptied the log. The login is therefore repeated
    // on the protected folder, this time with its messages kept.
    globalsModule::SekIDB.close();
    dialogs.log.clear();
    PasswortLogik logik;
    logik.eventOpen();
    ASSERT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false),
              PasswortLogik::Ergebnis::Angenommen);
    QStringList texte = dialogs.texts();
    // The request for a page format has nothing to do with the protection and is left out of the
    // count.
    texte.removeIf([](const QString& t) { return t.startsWith(QLatin1String("Bitte Seitenformat")); });
    ASSERT_EQ(texte.size(), 1) << qPrintable(texte.join('\n'));
    // texte was filtered, so its position no longer fits the log; the index is looked up in the
    // unfiltered list to reach the explanation as well.
    const AskedDialog& d = dialogs.log[dialogs.texts().indexOf(texte.first())];
    EXPECT_EQ(d.text, QStringLiteral("Der Ordner \"") + QDir::toNativeSeparators(klasse) +
                          QStringLiteral("\" mit der Klassen-Datenbank ist schreibgeschützt."));
    EXPECT_TRUE(d.explanation.startsWith(QStringLiteral("Die Klasse wird nur zum Lesen geöffnet:")));
    EXPECT_FALSE((d.text + d.explanation).contains(QStringLiteral("kann so nicht arbeiten")));
    // The stored reason must agree with the message, since later refusals to save take their cause
    // from the read-only state.
    EXPECT_EQ(NurLesen::grund(), NurLesen::Grund::Schreibschutz);
    EXPECT_TRUE(globalsModule::SekIDB.isReadOnly());
}

// Bad class databases at the login, on copies of a klassendb file: the German
// message, whether the work can begin, and the file's checksum before and after
// (equal wherever nothing was meant to be written).
#include "ShellFixture.h"
#include "support/Stoerungen.h"

#include "shared/Clock.h"
#include "shared/Dateiabdruck.h"
#include "shared/Dateipruefung.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/globalsModule.h"
#include "shell/App.h"
#include "shell/MenuBar1.h"
#include "shell/Passwort.h"
#include "shell/Startfenster.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace {
enum class Start { Nein, Gesperrt, Ja }; // no start window / work windows closed / work can begin

struct Fall {
    const char* name;
    // Spoils the copy at db; may return a guard that undoes what the test must undo.
    std::function<void(const QString& db)> verderbe;
    QStringList meldungen; // fragments every one of which was shown
    Start start;
    bool gleich = true;    // the file's checksum stays
    bool nurLesen = false; // a later write reports the write protection
    int busyMs = 0;        // another program's write lock: 0 none, > 0 released after that many ms, -1 held
    bool waehleNichts = false;
};
void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.name;
}

void ueberschreibe(const QString& db, qint64 pos, qint64 laenge)
{
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(pos));
    f.write(QByteArray(int(laenge), '\x5a'));
}

qint64 groesse(const QString& db)
{
    return QFileInfo(db).size();
}

// Where a table's first page lies in the file, and the page size.
std::pair<qint64, qint64> seiteVon(const QString& db, const char* tabelle)
{
    Database d;
    if (d.open(db, ClassDatabase::key()) != Database::OpenResult::Ok)
        return {-1, 0};
    auto rs = d.query("SELECT rootpage FROM sqlite_master WHERE name = ?", {QString::fromLatin1(tabelle)});
    auto ps = d.query("PRAGMA page_size");
    if (!rs || rs->isEmpty() || !ps || ps->isEmpty())
        return {-1, 0};
    const qint64 seite = ps->first().integer(ps->columns().first());
    return {(rs->first().integer("rootpage") - 1) * seite, seite};
}

std::pair<qint64, qint64> schuelerSeite(const QString& db)
{
    return seiteVon(db, "Schueler");
}

void schreibgeschuetzt(const QString& db)
{
    QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

void ordnerSchreibgeschuetzt(const QString& db)
{
    QFile::setPermissions(QFileInfo(db).absolutePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                            QFileDevice::ReadGroup | QFileDevice::ExeGroup);
}

const char* const kKeine = "ist keine Klassen-Datenbank";
const char* const kKeineOderSchluessel = "Die Datei ist keine Klassen-Datenbank, oder sie ist mit einem anderen "
                                         "Schlüssel verschlüsselt.";
const char* const kBeschaedigt = "Die Klassen-Datenbank ist beschädigt.";
const char* const kSchreibschutz = "Die Klassen-Datenbank \"7a.rbd\" ist schreibgeschützt.";
const char* const kOrdnerSchreibschutz = "mit der Klassen-Datenbank ist schreibgeschützt.";
const char* const kNurLesen = "Die Klasse wird nur zum Lesen geöffnet";
const char* const kErsteSeite = "Ist es die Klassen-Datenbank der Klasse, so ist sie beschädigt: Ihre erste Seite "
                                "kann nicht gelesen werden.";
// No backup folder beside the file: said so, and where else to get it.
const char* const kSicherungskopien = "Neben der Klassen-Datenbank gibt es keinen Ordner \"Sicherungskopien\"";
const char* const kBenutzt = "Datenbankfehler: Die Klassen-Datenbank wird gerade von einem anderen Programm benutzt.";

QList<Fall> faelle()
{
    QList<Fall> f;
    f << Fall{"heil", [](const QString&) {}, {}, Start::Ja, false};
    // An enciphered file whose first page is damaged fails as one with
    // another key does: both are told, with the backups' folder.
    f << Fall{"falscher_schluessel",
              [](const QString& db) {
                  KlassenFixture fx;
                  fx.key = "andre";
                  ASSERT_TRUE(fx.schreibe(db));
              },
              {"Datenbankfehler: 26", kKeineOderSchluessel, kErsteSeite, kSicherungskopien},
              Start::Nein};
    f << Fall{"erste_seite_ueberschrieben",
              [](const QString& db) { ueberschreibe(db, 200, 600); },
              {"Datenbankfehler: 26", kKeineOderSchluessel, kErsteSeite, kSicherungskopien},
              Start::Nein};
    f << Fall{"abgeschnitten",
              [](const QString& db) { ASSERT_TRUE(QFile::resize(db, groesse(db) / 2)); },
              {"Datenbankfehler: 11", kBeschaedigt, kSicherungskopien},
              Start::Nein};
    f << Fall{"mitte_4kb_ueberschrieben",
              [](const QString& db) { ueberschreibe(db, groesse(db) / 2 - 2048, 4096); },
              {kBeschaedigt, "Beschädigt ist die Seite ",
               "Die Schüler der Klasse können nicht aus der Klassen-Datenbank gelesen werden."},
              Start::Gesperrt};
    f << Fall{"schuelerseite_ueberschrieben",
              [](const QString& db) {
                  const auto [pos, seite] = schuelerSeite(db);
                  ASSERT_GT(pos, 0);
                  ueberschreibe(db, pos + 100, seite - 200);
              },
              {kBeschaedigt, "Die Schüler der Klasse können nicht aus der Klassen-Datenbank gelesen werden."},
              Start::Gesperrt};
    f << Fall{"null_bytes",
              [](const QString& db) { ASSERT_TRUE(QFile::resize(db, 0)); },
              {"Datenbankfehler: 26", kKeine},
              Start::Nein};
    f << Fall{"textdatei",
              [](const QString& db) {
                  QFile t(db);
                  ASSERT_TRUE(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
                  t.write("Name;Vorname\nMüller;Jörg\n");
              },
              {"Datenbankfehler: 26", kKeineOderSchluessel},
              Start::Nein};
    f << Fall{"sqlite_ohne_schueler",
              [](const QString& db) {
                  QFile::remove(db);
                  sqlite3* s = nullptr;
                  ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &s), SQLITE_OK);
                  sqlite3_exec(s, "CREATE TABLE Rezepte(Name VarChar); INSERT INTO Rezepte VALUES ('Kuchen');", nullptr,
                               nullptr, nullptr);
                  sqlite3_close(s);
              },
              {"Datenbankfehler: 26", kKeine},
              Start::Nein};
    f << Fall{"schreibgeschuetzt", schreibgeschuetzt, {kSchreibschutz, kNurLesen}, Start::Ja, true, true};
    f << Fall{
        "ordner_schreibgeschuetzt", ordnerSchreibgeschuetzt, {kOrdnerSchreibschutz, kNurLesen}, Start::Ja, true, true};
    f << Fall{"kurz_gesperrt", [](const QString&) {}, {}, Start::Ja, false, false, 400};
    f << Fall{"lange_gesperrt", [](const QString&) {}, {kBenutzt}, Start::Ja, true, false, -1};
    f << Fall{"fehlt",
              [](const QString& db) { QFile::remove(db); },
              {"Datenbank nicht vorhanden.", "Wählen Sie die Klassendatenbank"},
              Start::Nein,
              true,
              false,
              0,
              true};
    return f;
}

// Another program's connection that holds a write lock (BEGIN IMMEDIATE) in a
// thread of its own, for a time or until the test ends.
class FremdeSperre {
public:
    FremdeSperre(const QString& db, int ms)
    {
        auto bereit = m_gesperrt.get_future();
        m_thread = std::thread([this, db, ms] {
            sqlite3* s = nullptr;
            sqlite3_open_v2(db.toUtf8().constData(), &s, SQLITE_OPEN_READWRITE, nullptr);
            const QByteArray k = ClassDatabase::key();
            sqlite3_key(s, k.constData(), int(k.size()));
            const bool ok = sqlite3_exec(s, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            m_gesperrt.set_value();
            if (ok) {
                std::unique_lock<std::mutex> l(m_mutex);
                if (ms > 0)
                    m_ende.wait_for(l, std::chrono::milliseconds(ms), [this] { return m_fertig; });
                else
                    m_ende.wait(l, [this] { return m_fertig; });
                sqlite3_exec(s, "COMMIT", nullptr, nullptr, nullptr);
            }
            sqlite3_close(s);
        });
        bereit.wait();
    }
    ~FremdeSperre()
    {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_fertig = true;
        }
        m_ende.notify_all();
        m_thread.join();
    }

private:
    std::promise<void> m_gesperrt;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_ende;
    bool m_fertig = false;
};
} // namespace

class DatenbankFehler : public AnmeldeTest, public ::testing::WithParamInterface<Fall> {
protected:
    void TearDown() override
    {
        Database::setBusyTimeout(3000);
        // The superuser ignores the mode bits, other users need them back to clean up.
        QFile::setPermissions(QFileInfo(db).absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        AnmeldeTest::TearDown();
    }
};

TEST_P(DatenbankFehler, LoginAndStart)
{
    const Fall& fall = GetParam();
    fall.verderbe(db);
    ASSERT_FALSE(HasFatalFailure());
    const QString vorher = pruefsumme(db);
    std::optional<FremdeSperre> sperre;
    if (fall.busyMs != 0) {
        if (fall.busyMs < 0)
            Database::setBusyTimeout(300); // a lock held longer than the wait
        sperre.emplace(db, fall.busyMs);
    }
    if (fall.waehleNichts)
        dialogs.answer(QString()); // the chooser is cancelled

    App app;
    starte(app);
    ASSERT_FALSE(HasFatalFailure());
    gibEin();

    // The settings of this test hold no page format; that reminder is not ours.
    QStringList gezeigt = dialogs.texts();
    gezeigt.removeIf([](const QString& t) { return t.startsWith(QLatin1String("Bitte Seitenformat")); });
    QString alles; // texts and explanations
    for (const AskedDialog& d : dialogs.log)
        alles += d.text + QLatin1Char('\n') + d.explanation + QLatin1Char('\n');
    for (const QString& m : fall.meldungen) {
        EXPECT_TRUE(alles.contains(m)) << qPrintable(m) << "\n" << qPrintable(alles);
    }
    // Every reason is German: none of SQLite's own texts.
    for (const char* englisch : {"database", "malformed", "locked", "disk I/O", "unable to"})
        EXPECT_FALSE(alles.contains(QLatin1String(englisch))) << englisch << "\n" << qPrintable(alles);
    if (fall.meldungen.isEmpty()) {
        EXPECT_TRUE(gezeigt.isEmpty()) << qPrintable(gezeigt.join('\n'));
    }
    if (fall.busyMs < 0) { // the repairs after the first give up without asking again
        EXPECT_EQ(gezeigt.filter(QStringLiteral("Datenbankfehler")).size(), 1);
    }

    EXPECT_EQ(Startfenster::isOpen(), fall.start != Start::Nein);
    EXPECT_EQ(beendet, fall.start == Start::Nein ? 1 : 0);
    if (fall.start != Start::Nein) {
        EXPECT_EQ(app.klasseBereit(), fall.start == Start::Ja);
        EXPECT_EQ(MenuBar1::instance().arbeitGesperrt(), fall.start == Start::Gesperrt);
        if (fall.start == Start::Ja) {
            EXPECT_EQ(globalsModule::Jhrg, KlassenDb::jahrgang({})) << "the class was read";
        }
    }
    if (fall.nurLesen) {
        dialogs.log.clear();
        Transaction t(globalsModule::SekIDB);
        t.exec(QStringLiteral("UPDATE Schueler SET Name = Name || 'x'"));
        EXPECT_FALSE(t.commit());
        EXPECT_TRUE(dialogs.asked(
            QStringLiteral("Datenbankfehler: Die Klassen-Datenbank oder ihr Ordner ist schreibgeschützt")))
            << qPrintable(dialogs.texts().join('\n'));
    }
    app.beenden();
    sperre.reset();
    if (fall.gleich)
        EXPECT_EQ(pruefsumme(db), vorher);
    else
        EXPECT_NE(pruefsumme(db), "fehlt");
}

INSTANTIATE_TEST_SUITE_P(Faelle, DatenbankFehler, ::testing::ValuesIn(faelle()),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole-file check at the login runs when the file is not as this program
// closed it last: a file changed after the clean close (in a late page, in its
// size, in its first pages) is checked, and a damaged one is found.
class Abdruck : public DatenbankFehler {
protected:
    // Logs in, does what is given, ends the program (a clean close), and
    // returns every message of the run.
    QString anmelden(const std::function<void()>& dabei = {}, const QString& passwort = QStringLiteral("Geheim1"))
    {
        dialogs.log.clear();
        App app;
        app.setExitHandler([this] { ++beendet; });
        app.Event_Open();
        QCoreApplication::processEvents();
        Passwort* w = Passwort::get();
        w->Klass->setText(QStringLiteral("7a"));
        w->EditField1->setText(passwort);
        QTest::mouseClick(w->PushButton1, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (dabei)
            dabei();
        app.beenden();
        QString alles;
        for (const AskedDialog& d : dialogs.log)
            alles += d.text + QLatin1Char('\n') + d.explanation + QLatin1Char('\n');
        return alles;
    }
    static std::filesystem::path pfad(const QString& datei) { return QFile::encodeName(datei).toStdString(); }
    static std::filesystem::file_time_type zeitVon(const QString& datei)
    {
        return std::filesystem::last_write_time(pfad(datei));
    }
    // Sets the file's time back to the nanosecond, so that only the given part differs.
    static void gleicheZeit(const QString& datei, std::filesystem::file_time_type zeit)
    {
        std::filesystem::last_write_time(pfad(datei), zeit);
    }
};

TEST_F(Abdruck, OnlyAFileChangedSinceTheCleanCloseIsCheckedWhole)
{
    // Never closed here: checked, sound, and fingerprinted at the end.
    EXPECT_FALSE(anmelden().contains(kBeschaedigt));
    ASSERT_TRUE(Dateiabdruck::unveraendert(db));
    const qint64 g = groesse(db);
    const auto zeit = zeitVon(db);

    // Damage that keeps size, time and first pages: the login leaves the
    // check out for the file as it was closed, the background check finds it.
    // (The teachers' table, which the login does not read.)
    const QByteArray sauber = [&] {
        QFile f(db);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A page of a table the login does not read, behind the first 4 KiB the
    // fingerprint's digest covers.
    qint64 lehrer = -1, seite = 0;
    for (const char* t : {"Lehrer", "Faecher", "Fremdsprachen", "NiveauSch", "KurseSch"})
        if (lehrer < 4096)
            std::tie(lehrer, seite) = seiteVon(db, t);
    ASSERT_GE(lehrer, 4096);
    ueberschreibe(db, lehrer + 100, seite - 200);
    gleicheZeit(db, zeit);
    EXPECT_TRUE(Dateiabdruck::unveraendert(db));
    EXPECT_TRUE(anmelden().contains(kBeschaedigt));
    EXPECT_FALSE(Dateiabdruck::unveraendert(db));

    struct Fall {
        const char* name;
        std::function<void()> aendere;
        bool beschaedigt;
    } faelle[] = {
        // A write changes the time: the same damage is found.
        {"lehrerseite", [&] { ueberschreibe(db, lehrer + 100, seite - 200); }, true},
        {"ein_byte_in_der_letzten_seite", [&] { ueberschreibe(db, g - seite / 2, 1); }, true},
        // Same time, other size or other first pages: checked, and sound.
        {"groesse",
         [&] {
             QFile f(db);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(4096, '\0'));
             f.close();
             gleicheZeit(db, zeit);
         },
         false},
        {"erste_seite_von_anderswo",
         [&] {
             // The file as another program left it: a write restores its time.
             Database d;
             ASSERT_EQ(d.open(db, ClassDatabase::key()), Database::OpenResult::Ok);
             ASSERT_TRUE(d.exec(QStringLiteral("UPDATE Schueler SET Name = Name")));
             d.close();
             gleicheZeit(db, zeit);
         },
         false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        {
            QFile out(db);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(sauber);
        }
        // The clean file as closed here last.
        EXPECT_FALSE(anmelden().contains(kBeschaedigt));
        ASSERT_TRUE(Dateiabdruck::unveraendert(db));
        f.aendere();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(Dateiabdruck::unveraendert(db));
        const QString gezeigt = anmelden();
        EXPECT_EQ(gezeigt.contains(kBeschaedigt), f.beschaedigt) << qPrintable(gezeigt);
        // A damaged file gets no fingerprint: it is checked at every login.
        EXPECT_EQ(Dateiabdruck::unveraendert(db), !f.beschaedigt);
    }
}

// The start-up repairs search the file only when it changed since the clean
// close, or when a row written in the last run is one they repair.
TEST_F(Abdruck, RepairsSearchOnlyWhatMayNeedThem)
{
    auto stufen = [this] {
        Database d;
        EXPECT_EQ(d.open(db, ClassDatabase::key(), Database::Zugriff::NurLesen), Database::OpenResult::Ok);
        auto rs = d.query(QStringLiteral("SELECT Stufe FROM FehlzSch WHERE SchNummer = 900"));
        return rs && !rs->isEmpty() ? rs->first().text(QStringLiteral("Stufe")) : QStringLiteral("keine");
    };
    auto schreibe = [](const char* stufe) {
        return [stufe] {
            ASSERT_TRUE(
                globalsModule::SekIDB.exec(QStringLiteral("INSERT INTO FehlzSch(SchNummer, Stufe) VALUES (900, ?)"),
                                           {QString::fromLatin1(stufe)}));
        };
    };
    anmelden();
    EXPECT_TRUE(Dateiabdruck::ohneReparaturen(db));
    // Rows written with their stage: still nothing to repair.
    anmelden(schreibe("071"));
    EXPECT_TRUE(Dateiabdruck::ohneReparaturen(db));
    // A row without one: the next login repairs it.
    anmelden([] { globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM FehlzSch WHERE SchNummer = 900")); });
    anmelden(schreibe(""));
    EXPECT_TRUE(Dateiabdruck::unveraendert(db));
    EXPECT_FALSE(Dateiabdruck::ohneReparaturen(db));
    anmelden();
    EXPECT_EQ(stufen(), QStringLiteral("071"));
    EXPECT_TRUE(Dateiabdruck::ohneReparaturen(db));
}

// A login that opens the file read-only writes no fingerprint: another run
// writes into the file meanwhile, or the file cannot be written at all.
TEST_F(Abdruck, ReadOnlyLoginWritesNone)
{
    schreibgeschuetzt(db);
    EXPECT_TRUE(anmelden().contains(kSchreibschutz));
    EXPECT_FALSE(QFileInfo::exists(Dateiabdruck::ablage()));
    EXPECT_FALSE(Dateiabdruck::unveraendert(db));
}

namespace {
const char* const kNurNochLesen = "Datenbankfehler: Die Klassen-Datenbank ist beschädigt und nur zum Lesen "
                                  "geöffnet";

QStringList tabellen(const QString& db)
{
    return spalte(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rootpage"),
                  QStringLiteral("name"));
}

// Every row of every table, as the windows read them.
void blaettern(const QStringList& namen)
{
    for (const QString& t : namen)
        (void)globalsModule::SekIDB.query(QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(t));
}
} // namespace

// A page under each table damaged, size and time kept: after a clean close
// (the login's fingerprint matches, the background check or a read finds
// it), or in the run after the check passed (a read finds it). Each run ends
// with the message told once, every later save refused with its reason and
// nothing written, a backup named as damaged and no fingerprint; the next
// login checks the file and opens it read-only.
TEST_F(Abdruck, DamageUnderEveryTableEndsReadOnlyWithADamagedBackup)
{
    anmelden();
    ASSERT_TRUE(Dateiabdruck::ohneReparaturen(db));
    const QByteArray sauber = [&] {
        QFile f(db);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QStringList namen = tabellen(db);
    ASSERT_GE(namen.size(), 10) << qPrintable(namen.join(' '));
    const QString kopien = QFileInfo(db).absolutePath() + QStringLiteral("/Sicherungskopien");

    struct Fall {
        QString tabelle;
        bool imLauf;
    };
    QList<Fall> faelle;
    for (const QString& t : namen)
        faelle << Fall{t, false};
    for (const char* t : {"ZBemerkung", "Kompetenzen", "Schueler", "FehlzSch"})
        faelle << Fall{QLatin1String(t), true};

    for (const Fall& f : faelle) {
        SCOPED_TRACE(qPrintable(f.tabelle + (f.imLauf ? QStringLiteral(" im Lauf") : QStringLiteral(" davor"))));
        {
            QFile out(db);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(sauber);
        }
        QDir(kopien).removeRecursively();
        anmelden();
        ASSERT_TRUE(Dateiabdruck::unveraendert(db));
        const auto [pos, seite] = seiteVon(db, f.tabelle.toLatin1().constData());
        // (A table on the first pages the fingerprint's digest covers is found by the login.)
        ASSERT_GT(pos, 0);
        auto verderbe = [&, pos = pos, seite = seite] {
            const auto zeit = zeitVon(db);
            ueberschreibe(db, pos + 100, seite - 200);
            gleicheZeit(db, zeit);
        };
        if (!f.imLauf)
            verderbe();
        ASSERT_FALSE(HasFatalFailure());
        const QString vorher = pruefsumme(db);
        bool nurLesen = false;
        bool gespeichert = true;
        if (!f.imLauf && f.tabelle == QLatin1String("Schule")) {
            // The class password cannot be read: no password opens the class,
            // not even the administrator's, the initial password asks for no
            // new one, and the login window stays and names the backups.
            for (const char* passwort : {"KALVADM7a", "kalvestra"}) {
                SCOPED_TRACE(passwort);
                bool offen = true;
                bool anmeldung = false;
                const QString gezeigt = anmelden(
                    [&] {
                        offen = globalsModule::SekIDB.isOpen() || Startfenster::isOpen();
                        anmeldung = Passwort::isOpen() && Passwort::get()->isVisible() &&
                                    !Passwort::get()->PushButton2->isVisible();
                    },
                    QLatin1String(passwort));
                EXPECT_FALSE(offen);
                EXPECT_TRUE(anmeldung);
                EXPECT_TRUE(gezeigt.contains(QStringLiteral("Das Passwort der Klasse konnte nicht gelesen werden.")))
                    << qPrintable(gezeigt);
                EXPECT_TRUE(gezeigt.contains(QStringLiteral("Sicherungskopien"))) << qPrintable(gezeigt);
                EXPECT_FALSE(gezeigt.contains(QStringLiteral("Bitte ein neues Passwort"))) << qPrintable(gezeigt);
                EXPECT_EQ(pruefsumme(db), vorher);
            }
            EXPECT_FALSE(Dateiabdruck::unveraendert(db));
            continue;
        }
        // Admin password: the class opens read-only whatever table is damaged,
        // but for the school table that holds the class password (above).
        const QString gezeigt = anmelden(
            [&] {
                if (f.imLauf) {
                    Dateipruefung::abwarten();
                    EXPECT_FALSE(globalsModule::DBbeschaedigt);
                    verderbe();
                    // What this connection read so far is read again from the file.
                    globalsModule::SekIDB.exec(QStringLiteral("PRAGMA shrink_memory"));
                }
                // Browsing the pupils only: the whole-file check finds what lies elsewhere.
                blaettern(f.imLauf ? namen : QStringList{QStringLiteral("Schueler")});
                Dateipruefung::abwarten();
                QCoreApplication::processEvents();
                nurLesen = globalsModule::SekIDB.isReadOnly();
                Transaction t(globalsModule::SekIDB);
                t.exec(QStringLiteral("INSERT INTO ZBemerkung(SchNummer, Stufe, BemEntw) VALUES (1, '071', 'Text')"));
                gespeichert = t.commit();
                dialogs.answer(QStringLiteral("Speichern"));
            },
            QStringLiteral("KALVADM7a"));
        EXPECT_EQ(dialogs.texts().count(QString::fromUtf8(kBeschaedigt)), 1) << qPrintable(gezeigt);
        EXPECT_TRUE(nurLesen);
        EXPECT_FALSE(gespeichert);
        EXPECT_TRUE(gezeigt.contains(QString::fromUtf8(kNurNochLesen))) << qPrintable(gezeigt);
        if (f.imLauf)
            EXPECT_NE(pruefsumme(db), vorher); // the damage itself
        else
            EXPECT_EQ(pruefsumme(db), vorher);
        const QStringList kopie = QDir(kopien).entryList(QDir::Files);
        ASSERT_EQ(kopie.size(), 1);
        EXPECT_TRUE(kopie.first().endsWith(QString::fromUtf8(" beschädigt.rbd"))) << qPrintable(kopie.first());
        EXPECT_FALSE(Dateiabdruck::unveraendert(db));

        nurLesen = false;
        const QString danach =
            anmelden([&] { nurLesen = globalsModule::SekIDB.isReadOnly(); }, QStringLiteral("KALVADM7a"));
        EXPECT_EQ(dialogs.texts().count(QString::fromUtf8(kBeschaedigt)), 1) << qPrintable(danach);
        EXPECT_TRUE(danach.contains(QStringLiteral("nur zum Lesen geöffnet"))) << qPrintable(danach);
        EXPECT_TRUE(nurLesen);
        EXPECT_FALSE(Dateiabdruck::unveraendert(db));
    }
}

// Rows another program writes while the class is open are not known to this
// run: no "nothing to repair" is kept, and the next login repairs them. The
// background check's own connection only reads and keeps it (see above).
TEST_F(Abdruck, RowsAnotherProgramWroteAreRepairedAtTheNextLogin)
{
    anmelden();
    ASSERT_TRUE(Dateiabdruck::ohneReparaturen(db));
    anmelden([this] {
        Database andere;
        ASSERT_EQ(andere.open(db, ClassDatabase::key()), Database::OpenResult::Ok);
        ASSERT_TRUE(andere.exec(QStringLiteral("INSERT INTO Kompetenzen(SchNummer, Stufe, KompArt) VALUES (900, '071', "
                                               "NULL)")));
        ASSERT_TRUE(andere.exec(QStringLiteral("INSERT INTO Schueler(SchNummer, Name, Gebtag) VALUES (900, 'Neu', "
                                               "NULL)")));
        ASSERT_TRUE(andere.exec(QStringLiteral("INSERT INTO FehlzSch(SchNummer, Stufe) VALUES (900, NULL)")));
    });
    EXPECT_FALSE(Dateiabdruck::ohneReparaturen(db));
    anmelden();
    EXPECT_EQ(
        spalte(db, QStringLiteral("SELECT count(*) AS n FROM Kompetenzen WHERE SchNummer = 900"), QStringLiteral("n")),
        QStringList{QStringLiteral("0")});
    EXPECT_EQ(spalte(db, QStringLiteral("SELECT Gebtag FROM Schueler WHERE SchNummer = 900"), QStringLiteral("Gebtag")),
              QStringList{QStringLiteral("1900-01-01")});
    EXPECT_EQ(spalte(db, QStringLiteral("SELECT Stufe FROM FehlzSch WHERE SchNummer = 900"), QStringLiteral("Stufe")),
              QStringList{QStringLiteral("071")});
    EXPECT_TRUE(Dateiabdruck::ohneReparaturen(db));
}

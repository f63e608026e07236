// The login check and the password setting over real class database files.
#include "ShellFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/Stoerungen.h"
#include "support/VerwaisteSperre.h"

#include "shared/Backup.h"
#include "shared/Dateiabdruck.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/KlassenSperre.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "shell/PasswortLogik.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

using E = PasswortLogik::Ergebnis;

namespace {
enum class Datei { Verschluesselt, Klar, Alt, Schreibgeschuetzt, FalscherSchluessel };
enum class Pfad { Gespeichert, Fehlt, Keiner };

struct Versuch {
    QString passwort;
    E erwartet;
};

struct Fall {
    const char* name;
    Datei datei = Datei::Verschluesselt;
    Pfad pfad = Pfad::Gespeichert;
    QString gespeichert = QStringLiteral("Geheim1"); // stored password ("" = none)
    bool pfadneu = false;
    bool waehleDatei = false; // the chooser answers with the class database
    QList<Versuch> versuche{};
    QStringList gefragt{};      // fragments every one of which was shown
    QStringList nichtGefragt{}; // fragments none of which was shown
    int nichtKorrekt = 0;       // times "Passwort nicht korrekt!" was shown
    bool ok1 = false;
    bool ok_ende = false;
    bool pfadGesetzt = true; // DBPfad names the database afterwards
};

QList<Fall> faelle()
{
    QList<Fall> f;
    f << Fall{.name = "richtig_verschluesselt", .versuche = {{QStringLiteral("Geheim1"), E::Angenommen}}, .ok1 = true};
    f << Fall{.name = "richtig_klar",
              .datei = Datei::Klar,
              .versuche = {{QStringLiteral("Geheim1"), E::Angenommen}},
              .ok1 = true};
    f << Fall{.name = "falsch_dann_richtig",
              .versuche = {{QStringLiteral("geheim2"), E::Falsch}, {QStringLiteral("Geheim1"), E::Angenommen}},
              .nichtKorrekt = 1,
              .ok1 = true};
    f << Fall{.name = "gross_klein_beim_passwort_zaehlt",
              .versuche = {{QStringLiteral("GEHEIM1"), E::Falsch}},
              .nichtKorrekt = 1};
    f << Fall{.name = "admin", .versuche = {{QStringLiteral("KALVADM7a"), E::Angenommen}}, .ok1 = true};
    f << Fall{
        .name = "admin_andere_schreibung", .versuche = {{QStringLiteral("kalvadm7A"), E::Angenommen}}, .ok1 = true};
    f << Fall{.name = "anfangspasswort_ohne_gespeichertes",
              .gespeichert = QString(),
              .versuche = {{QStringLiteral("kalvestra"), E::NeuesPasswort}},
              .gefragt = {QStringLiteral("Bitte ein neues Passwort festlegen")}};
    f << Fall{.name = "anfangspasswort_bei_gespeichertem",
              .versuche = {{QStringLiteral("kalvestra"), E::Falsch}},
              .nichtKorrekt = 1};
    f << Fall{.name = "vier_falsche",
              .versuche = {{QStringLiteral("a"), E::Falsch},
                           {QStringLiteral("b"), E::Falsch},
                           {QStringLiteral("c"), E::Falsch},
                           {QStringLiteral("d"), E::Beenden}},
              .nichtKorrekt = 3,
              .pfadGesetzt = false};
    f << Fall{.name = "falsch_nach_anfangspasswort",
              .gespeichert = QString(),
              .versuche = {{QStringLiteral("kalvestra"), E::NeuesPasswort}, {QStringLiteral("x"), E::Falsch}},
              .nichtKorrekt = 1};
    f << Fall{.name = "altes_schema_anfangspasswort",
              .datei = Datei::Alt,
              .gespeichert = QString(),
              .versuche = {{QStringLiteral("kalvestra"), E::NeuesPasswort}}};
    f << Fall{.name = "altes_schema_admin",
              .datei = Datei::Alt,
              .gespeichert = QString(),
              .versuche = {{QStringLiteral("Geheim1"), E::Falsch}, {QStringLiteral("KALVADM7a"), E::Angenommen}},
              .nichtKorrekt = 1,
              .ok1 = true};
    f << Fall{.name = "schreibgeschuetzt",
              .datei = Datei::Schreibgeschuetzt,
              .versuche = {{QStringLiteral("Geheim1"), E::Angenommen}},
              .gefragt = {QStringLiteral("Die Klassen-Datenbank \"7a.rbd\" ist schreibgeschützt.")},
              .nichtGefragt = {QStringLiteral("kann so nicht arbeiten")},
              .ok1 = true};
    f << Fall{.name = "gespeicherte_datei_fehlt",
              .pfad = Pfad::Fehlt,
              .waehleDatei = true,
              .versuche = {{QStringLiteral("Geheim1"), E::Angenommen}},
              .gefragt = {QStringLiteral("Datenbank nicht vorhanden."),
                          QStringLiteral("Wählen Sie die Klassendatenbank - Endung: .rbd")},
              .ok1 = true};
    f << Fall{.name = "neuer_pfad_angekreuzt",
              .pfadneu = true,
              .waehleDatei = true,
              .versuche = {{QStringLiteral("Geheim1"), E::Angenommen}},
              .gefragt = {QStringLiteral("Wählen Sie die Klassendatenbank")},
              .nichtGefragt = {QStringLiteral("Datenbank nicht vorhanden.")},
              .ok1 = true};
    f << Fall{.name = "erster_start_ohne_einstellungen",
              .pfad = Pfad::Keiner,
              .waehleDatei = true,
              .versuche = {{QStringLiteral("Geheim1"), E::Angenommen}},
              .gefragt = {QStringLiteral("Soll eine neue Datei mit den Klasseneinstellungen (Kalv7a.pref)"),
                          QStringLiteral("Wählen Sie die Klassendatenbank")},
              .ok1 = true};
    f << Fall{.name = "auswahl_abgebrochen",
              .pfad = Pfad::Keiner,
              .versuche = {{QStringLiteral("Geheim1"), E::Beenden}},
              .gefragt = {QStringLiteral("Wählen Sie die Klassendatenbank")},
              .ok_ende = true,
              .pfadGesetzt = false};
    f << Fall{.name = "falscher_schluessel",
              .datei = Datei::FalscherSchluessel,
              .pfad = Pfad::Keiner,
              .waehleDatei = true,
              .versuche = {{QStringLiteral("Geheim1"), E::Beenden}},
              .gefragt = {QStringLiteral("Datenbankfehler: 26")},
              .pfadGesetzt = false};
    return f;
}
} // namespace

class LoginTable : public KalvTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(LoginTable, Scenario)
{
    const Fall& fall = GetParam();
    QString db = tempPath(QStringLiteral("Klasse 7a/7a.rbd"));
    if (fall.datei == Datei::FalscherSchluessel) {
        KlassenFixture fx;
        fx.key = "Andre";
        ASSERT_TRUE(fx.schreibe(db));
    } else {
        KlassenDbOptions o;
        o.passwort = fall.gespeichert;
        o.plain = fall.datei == Datei::Klar;
        o.alt = fall.datei == Datei::Alt;
        ASSERT_EQ(klassenDb(tempPath(QStringLiteral("Klasse 7a")), o), db);
    }
    if (fall.datei == Datei::Schreibgeschuetzt)
        QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (fall.pfad == Pfad::Gespeichert)
        schreibePref(QStringLiteral("7a"), db);
    else if (fall.pfad == Pfad::Fehlt)
        schreibePref(QStringLiteral("7a"), tempPath(QStringLiteral("weg/7a.rbd")));
    if (fall.pfad == Pfad::Keiner) // the class's first run: no settings file yet
        dialogs.answer(QStringLiteral("Neue Datei"));
    if (fall.waehleDatei)
        dialogs.answer(db);

    PasswortLogik logik;
    logik.eventOpen();
    for (const Versuch& v : fall.versuche)
        EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), v.passwort, fall.pfadneu), v.erwartet) << qPrintable(v.passwort);

    for (const QString& g : fall.gefragt)
        EXPECT_TRUE(dialogs.asked(g)) << qPrintable(g) << "\n" << qPrintable(dialogs.texts().join('\n'));
    for (const QString& g : fall.nichtGefragt)
        EXPECT_FALSE(dialogs.asked(g)) << qPrintable(g);
    EXPECT_EQ(dialogs.texts().count(QStringLiteral("Passwort nicht korrekt!")), fall.nichtKorrekt);
    EXPECT_EQ(globalsModule::ok1, fall.ok1);
    EXPECT_EQ(globalsModule::ok_ende, fall.ok_ende);
    EXPECT_EQ(globalsModule::Klasse, QStringLiteral("7a"));
    if (fall.pfadGesetzt) {
        EXPECT_EQ(DateiverwaltungUa::DBPfad, QFileInfo(db).absoluteFilePath());
        EXPECT_EQ(globalsModule::OrdnKlasse, QFileInfo(db).absolutePath());
        EXPECT_TRUE(lesePref(QStringLiteral("7a")).contains(QStringLiteral("#DB ") + QFileInfo(db).absoluteFilePath()));
        EXPECT_TRUE(globalsModule::SekIDB.isOpen());
        EXPECT_EQ(globalsModule::SekIDB.isEncrypted(), fall.datei != Datei::Klar);
        // The upgrade leaves every class database with the current schema, but
        // only once a password was accepted: nothing is written before.
        const bool aktuell = fall.datei != Datei::Alt || fall.ok1;
        EXPECT_EQ(globalsModule::SekIDB.tableExists(QStringLiteral("ZBemerkung")), aktuell);
        EXPECT_EQ(globalsModule::SekIDB.query(QStringLiteral("SELECT Ident FROM Schule")).has_value(), aktuell);
        EXPECT_EQ(globalsModule::SekIDB.query(QStringLiteral("SELECT Ident FROM Jahrgaenge")).has_value(), aktuell);
        EXPECT_EQ(globalsModule::password,
                  fall.gespeichert.isEmpty() ? QString() : ClassDatabase::passwordDigest(fall.gespeichert));
        // Only a class open for writing keeps other runs out.
        EXPECT_EQ(QFileInfo::exists(KlassenSperre::dateiFuer(db)), !globalsModule::SekIDB.isReadOnly());
    } else {
        EXPECT_TRUE(DateiverwaltungUa::DBPfad.isEmpty());
    }
    if (fall.datei == Datei::FalscherSchluessel) { // the failed path is not stored
        EXPECT_FALSE(
            lesePref(QStringLiteral("7a")).contains(QStringLiteral("#DB ") + QFileInfo(db).absoluteFilePath()));
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, LoginTable, ::testing::ValuesIn(faelle()),
                         [](const auto& info) { return std::string(info.param.name); });

// A class database in a folder whose name holds a line break: the settings
// file could not hold its path (it would come back as "Klasse 7a", another
// folder), so choosing it is refused with a message and the chooser comes
// again; the settings file keeps the path it had.
class GewaehlterPfad : public KalvTest {};

TEST_F(GewaehlterPfad, LineBreakIsRefused)
{
    KlassenDbOptions o;
    o.passwort = QStringLiteral("Geheim1");
    const QString geteilt = klassenDb(tempPath(QStringLiteral("Klasse\n7a")), o);
    const QString anderer = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
    ASSERT_FALSE(geteilt.isEmpty());
    ASSERT_FALSE(anderer.isEmpty());
    schreibePref(QStringLiteral("7a"), anderer);
    const QString vorher = lesePref(QStringLiteral("7a"));

    PasswortLogik logik;
    logik.eventOpen();
    dialogs.answer(geteilt); // then the chooser is cancelled
    EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), true), E::Beenden);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Dieser Ordner oder diese Datei kann nicht gewählt werden.")))
        << qPrintable(dialogs.texts().join('\n'));
    EXPECT_EQ(std::count_if(dialogs.log.cbegin(), dialogs.log.cend(),
                            [](const AskedDialog& a) { return a.kind == "openFile"; }),
              2);
    EXPECT_FALSE(globalsModule::SekIDB.isOpen());
    EXPECT_EQ(lesePref(QStringLiteral("7a")), vorher);
}

// ---- New password and password change

class NeuesPasswort : public KalvTest {
protected:
    QString db;
    PasswortLogik logik;

    void anmelden(const QString& gespeichert, const QString& passwort, E erwartet)
    {
        KlassenDbOptions o;
        o.passwort = gespeichert;
        db = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
        ASSERT_FALSE(db.isEmpty());
        schreibePref(QStringLiteral("7a"), db);
        logik.eventOpen();
        ASSERT_EQ(logik.Pruefe(QStringLiteral("7a"), passwort, false), erwartet);
    }
    QString ident() { return spalte(db, QStringLiteral("SELECT Ident FROM Schule"), QStringLiteral("Ident")).value(0); }
};

TEST_F(NeuesPasswort, AfterInitialPasswordStoresDigestAndStarts)
{
    anmelden(QString(), QStringLiteral("kalvestra"), E::NeuesPasswort);
    EXPECT_EQ(logik.neuesPasswort(QStringLiteral("7a"), {}, QStringLiteral("7A"), QStringLiteral("7A"), false),
              E::Bleibt);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Das Passwort darf nicht der Klassenname sein.")));
    EXPECT_EQ(logik.neuesPasswort(QStringLiteral("7a"), {}, QStringLiteral("neu1"), QStringLiteral("neu2"), false),
              E::Bleibt);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Passwörter stimmen nicht überein.")));
    EXPECT_TRUE(ident().isEmpty());
    EXPECT_FALSE(globalsModule::ok1);

    EXPECT_EQ(
        logik.neuesPasswort(QStringLiteral("7a"), {}, QStringLiteral("Sommer24"), QStringLiteral("Sommer24"), false),
        E::Schliessen);
    EXPECT_TRUE(globalsModule::ok1);
    EXPECT_EQ(ident(), ClassDatabase::passwordDigest(QStringLiteral("Sommer24")));
    EXPECT_EQ(ident().size(), 24);
    EXPECT_EQ(globalsModule::password, ident());
}

TEST_F(NeuesPasswort, ChangeModeNeedsCurrentPasswordAndKeepsClass)
{
    anmelden(QStringLiteral("alt1"), QStringLiteral("alt1"), E::Angenommen);
    PasswortLogik aenderung;
    aenderung.eventOpen();
    EXPECT_TRUE(aenderung.ausgang);

    // A wrong current password is told and changes nothing.
    EXPECT_EQ(aenderung.neuesPasswort(QStringLiteral("8b"), QStringLiteral("falsch"), QStringLiteral("n1"),
                                      QStringLiteral("n1"), true),
              E::Bleibt);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Passwort nicht korrekt!")));
    EXPECT_EQ(ident(), ClassDatabase::passwordDigest(QStringLiteral("alt1")));
    // The running class is not renamed by the class field.
    EXPECT_EQ(globalsModule::Klasse, QStringLiteral("7a"));

    // The administrator password of the running class allows the change.
    EXPECT_EQ(aenderung.neuesPasswort(QStringLiteral("8b"), QStringLiteral("kalvadm7a"), QStringLiteral("n1"),
                                      QStringLiteral("n1"), true),
              E::Schliessen);
    EXPECT_EQ(ident(), ClassDatabase::passwordDigest(QStringLiteral("n1")));
    EXPECT_EQ(globalsModule::Klasse, QStringLiteral("7a"));
}

TEST_F(NeuesPasswort, FailedWriteKeepsTheStoredDigest)
{
    anmelden(QStringLiteral("alt1"), QStringLiteral("alt1"), E::Angenommen);
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        QStringLiteral("CREATE TRIGGER sperre BEFORE UPDATE ON Schule BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
    PasswortLogik aenderung;
    aenderung.eventOpen();
    // The window stays: a password not stored is not reported as set.
    EXPECT_EQ(aenderung.neuesPasswort(QStringLiteral("7a"), QStringLiteral("alt1"), QStringLiteral("n1"),
                                      QStringLiteral("n1"), true),
              E::Bleibt);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Datenbankfehler: gesperrt")));
    EXPECT_EQ(globalsModule::password, ClassDatabase::passwordDigest(QStringLiteral("alt1")));
}

// The first password of a class whose write fails is not taken: the login
// does not go on, and the run holds no empty password that a later change
// would take for "none to confirm".
TEST_F(NeuesPasswort, FailedFirstWriteDoesNotLogIn)
{
    KlassenDbOptions o;
    db = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
    ASSERT_FALSE(db.isEmpty());
    {
        Database d;
        ASSERT_EQ(d.open(db, ClassDatabase::key()), Database::OpenResult::Ok);
        ASSERT_TRUE(d.exec(QStringLiteral(
            "CREATE TRIGGER sperre BEFORE UPDATE ON Schule BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
    }
    schreibePref(QStringLiteral("7a"), db);
    logik.eventOpen();
    ASSERT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("kalvestra"), false), E::NeuesPasswort);
    EXPECT_EQ(
        logik.neuesPasswort(QStringLiteral("7a"), {}, QStringLiteral("Sommer24"), QStringLiteral("Sommer24"), false),
        E::Bleibt);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Datenbankfehler: gesperrt")));
    EXPECT_FALSE(globalsModule::ok1);
    EXPECT_TRUE(globalsModule::password.isEmpty());
    EXPECT_TRUE(ident().isEmpty());
}

// An old class database without a password: nothing is written into it
// before the new password; then its tables and the password come in one write.
TEST_F(NeuesPasswort, OldSchemaIsUpgradedWithTheFirstPassword)
{
    KlassenDbOptions o;
    o.alt = true;
    db = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
    ASSERT_FALSE(db.isEmpty());
    const QString vorher = pruefsumme(db);
    schreibePref(QStringLiteral("7a"), db);
    logik.eventOpen();
    ASSERT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("falsch"), false), E::Falsch);
    ASSERT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("kalvestra"), false), E::NeuesPasswort);
    EXPECT_EQ(pruefsumme(db), vorher);
    EXPECT_EQ(
        logik.neuesPasswort(QStringLiteral("7a"), {}, QStringLiteral("Sommer24"), QStringLiteral("Sommer24"), false),
        E::Schliessen);
    EXPECT_TRUE(globalsModule::ok1);
    EXPECT_EQ(ident(), ClassDatabase::passwordDigest(QStringLiteral("Sommer24")));
    EXPECT_TRUE(globalsModule::SekIDB.tableExists(QStringLiteral("ZBemerkung")));
    EXPECT_TRUE(globalsModule::SekIDB.query(QStringLiteral("SELECT Ident FROM Jahrgaenge")).has_value());
}

TEST_F(NeuesPasswort, CloseBeforeLoginEndsWithoutBackup)
{
    DateiverwaltungUa::DBPfad = QStringLiteral("/irgendwo/7a.rbd");
    EXPECT_TRUE(PasswortLogik::eventClose());
    EXPECT_TRUE(DateiverwaltungUa::DBPfad.isEmpty());
    globalsModule::ok1 = true;
    DateiverwaltungUa::DBPfad = QStringLiteral("/irgendwo/7a.rbd");
    EXPECT_FALSE(PasswortLogik::eventClose());
    EXPECT_FALSE(DateiverwaltungUa::DBPfad.isEmpty());
}

// The upgrade is one transaction: when its last step fails (a table that
// cannot be altered; the schema has no triggers, so a virtual table stands in),
// the steps before are rolled back too, and the login goes on.
TEST_F(NeuesPasswort, FailedUpgradeRollsBackWholeAndTheLoginGoesOn)
{
    KlassenFixture fx;
    fx.alt = true;
    db = tempPath(QStringLiteral("Klasse 7a/7a.rbd"));
    ASSERT_TRUE(fx.schreibe(db));
    {
        Database d;
        ASSERT_EQ(d.open(db, ClassDatabase::key()), Database::OpenResult::Ok);
        ASSERT_TRUE(d.execScript(QStringLiteral("DROP TABLE Jahrgaenge; CREATE VIRTUAL TABLE Jahrgaenge USING "
                                                "fts4(JahrgSchulform);")));
    }
    schreibePref(QStringLiteral("7a"), db);
    logik.eventOpen();
    EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("KALVADM7a"), false), E::Angenommen);
    ASSERT_EQ(dialogs.texts().filter(QStringLiteral("Datenbankfehler")).size(), 1)
        << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Datenbankfehler: Die Klassen-Datenbank kann diesen Befehl nicht "
                                             "ausführen. (virtual tables may not be altered)")));
    EXPECT_FALSE(globalsModule::SekIDB.tableExists(QStringLiteral("ZBemerkung")));
    EXPECT_FALSE(globalsModule::SekIDB.query(QStringLiteral("SELECT Ident FROM Schule")).has_value());
    EXPECT_TRUE(globalsModule::ok1);
}

// ---- A stored password that cannot be read

namespace {
enum class Unlesbar {
    Beschaedigt,         // the school table's page damaged, the file's fingerprint as left here
    BeschaedigtGeprueft, // the same without a fingerprint: the login checks the file and opens it read-only
    Gesperrt,            // another program locks the file just before the read
};

struct UnlesbarFall {
    std::string name;
    Unlesbar wie;
    QString passwort;
};

QList<UnlesbarFall> unlesbarFaelle()
{
    QList<UnlesbarFall> f;
    const std::pair<Unlesbar, const char*> wege[] = {{Unlesbar::Beschaedigt, "beschaedigt"},
                                                     {Unlesbar::BeschaedigtGeprueft, "beschaedigt_geprueft"},
                                                     {Unlesbar::Gesperrt, "gesperrt"}};
    const std::pair<const char*, const char*> passwoerter[] = {
        {"kalvestra", "anfangspasswort"}, {"geheim1", "richtig"}, {"KALVADM7a", "admin"}};
    for (const auto& [wie, name] : wege)
        for (const auto& [pw, was] : passwoerter)
            f << UnlesbarFall{std::string(name) + "_" + was, wie, QLatin1String(pw)};
    return f;
}
} // namespace

class PasswortUnlesbar : public KalvTest, public ::testing::WithParamInterface<UnlesbarFall> {
protected:
    void TearDown() override
    {
        Database::setBusyTimeout(3000);
        KalvTest::TearDown();
    }
};

// Taken for "no password yet", an unreadable password let the initial
// password set a new one and open the class. Now none is accepted, nothing of
// the class stays open, and the login says why and what to do.
TEST_P(PasswortUnlesbar, NoPasswordOpensTheClass)
{
    const UnlesbarFall& fall = GetParam();
    KlassenDbOptions o;
    o.passwort = QStringLiteral("geheim1");
    const QString db = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
    ASSERT_FALSE(db.isEmpty());
    schreibePref(QStringLiteral("7a"), db);
    PasswortLogik logik;
    logik.eventOpen();
    E e = E::Angenommen;
    QString vorher; // the damaged file's checksum
    std::optional<SperrendesProgramm> sperre;
    if (fall.wie == Unlesbar::Gesperrt) {
        // The login's steps up to the password, then the other program's lock.
        Database::setBusyTimeout(200);
        globalsModule::Klasse = QStringLiteral("7a");
        globalsModule::OrdnKlasse = QFileInfo(db).absolutePath();
        DateiverwaltungUa::DBPfad = db;
        ASSERT_EQ(KlassenSperre::sperren(db).art, KlassenSperre::Art::Gesperrt);
        ASSERT_TRUE(Anmeldung::oeffne(db));
        sperre.emplace(db);
        ASSERT_TRUE(sperre->gesperrt());
        e = logik.pruefePasswort(fall.passwort);
    } else {
        if (fall.wie == Unlesbar::Beschaedigt)
            Dateiabdruck::merken(db);
        const std::filesystem::path pfad = QFile::encodeName(db).toStdString();
        const auto zeit = std::filesystem::last_write_time(pfad);
        ASSERT_TRUE(beschaedigeTabelle(db, QStringLiteral("Schule")));
        std::filesystem::last_write_time(pfad, zeit);
        ASSERT_EQ(Dateiabdruck::unveraendert(db), fall.wie == Unlesbar::Beschaedigt);
        vorher = pruefsumme(db);
        e = logik.Pruefe(QStringLiteral("7a"), fall.passwort, false);
    }
    EXPECT_EQ(e, E::Bleibt);
    QCoreApplication::processEvents(); // a damage message due through the event loop
    EXPECT_FALSE(globalsModule::ok1);
    EXPECT_TRUE(globalsModule::password.isEmpty());
    EXPECT_FALSE(globalsModule::SekIDB.isOpen());
    EXPECT_TRUE(KlassenSperre::gesperrt().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(KlassenSperre::dateiFuer(db)));
    EXPECT_TRUE(DateiverwaltungUa::DBPfad.isEmpty());
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Bitte ein neues Passwort festlegen")));
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Passwort nicht korrekt!")));
    // No damage message found during the password read comes later to say
    // the class was opened read-only (the login's whole-file check says so
    // before the password is read).
    if (fall.wie != Unlesbar::BeschaedigtGeprueft) {
        EXPECT_FALSE(dialogs.asked(QStringLiteral("ist sie nur zum Lesen geöffnet")));
    }
    const QString text = QStringLiteral("Das Passwort der Klasse konnte nicht gelesen werden.");
    ASSERT_EQ(dialogs.texts().count(text), 1) << qPrintable(dialogs.texts().join('\n'));
    const QString warum = dialogs.log[dialogs.texts().indexOf(text)].explanation;
    if (fall.wie == Unlesbar::Gesperrt) {
        EXPECT_TRUE(warum.contains(QStringLiteral("von einem anderen Programm benutzt"))) << qPrintable(warum);
        EXPECT_TRUE(warum.contains(QStringLiteral("noch einmal versuchen"))) << qPrintable(warum);
    } else {
        EXPECT_TRUE(warum.contains(QStringLiteral("beschädigt"))) << qPrintable(warum);
        EXPECT_TRUE(warum.contains(QDir::toNativeSeparators(tempPath(QStringLiteral("Klasse 7a/Sicherungskopien")))))
            << qPrintable(warum);
    }
    // A new password typed now is neither stored nor a way in.
    EXPECT_EQ(logik.neuesPasswort(QStringLiteral("7a"), {}, QStringLiteral("neu1"), QStringLiteral("neu1"), false),
              E::Bleibt);
    EXPECT_FALSE(globalsModule::ok1);
    sperre.reset();
    if (!vorher.isEmpty()) {
        EXPECT_EQ(pruefsumme(db), vorher);
    }
    EXPECT_EQ(spalte(db, QStringLiteral("SELECT Ident FROM Schule"), QStringLiteral("Ident")).value(0),
              fall.wie == Unlesbar::Gesperrt ? ClassDatabase::passwordDigest(QStringLiteral("geheim1"))
                                             : QStringLiteral("<Fehler>"));
}

INSTANTIATE_TEST_SUITE_P(Faelle, PasswortUnlesbar, ::testing::ValuesIn(unlesbarFaelle()),
                         [](const auto& info) { return info.param.name; });

// A file that is no class database is refused before anything is written
// into it, whatever password is typed.
TEST_F(NeuesPasswort, ForeignFileIsRefusedUnchanged)
{
    db = tempPath(QStringLiteral("Fremd/7a.rbd"));
    QDir().mkpath(QFileInfo(db).absolutePath());
    {
        sqlite3* s = nullptr;
        ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &s), SQLITE_OK);
        const QByteArray k = ClassDatabase::key();
        sqlite3_key(s, k.constData(), int(k.size()));
        ASSERT_EQ(sqlite3_exec(s, "CREATE TABLE Schueler(a, b); CREATE TABLE Zeug(x); INSERT INTO Zeug VALUES (1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(s);
    }
    const QString vorher = pruefsumme(db);
    for (const char* passwort : {"kalvestra", "KALVADM7a"}) {
        SCOPED_TRACE(passwort);
        schreibePref(QStringLiteral("7a"), db);
        PasswortLogik l;
        l.eventOpen();
        EXPECT_EQ(l.Pruefe(QStringLiteral("7a"), QLatin1String(passwort), false), E::Beenden);
        EXPECT_TRUE(dialogs.asked(QStringLiteral("\"7a.rbd\" ist keine Klassen-Datenbank (ihr fehlt die Tabelle "
                                                 "Schule).")))
            << qPrintable(dialogs.texts().join('\n'));
        EXPECT_FALSE(dialogs.asked(QStringLiteral("Bitte ein neues Passwort festlegen")));
        EXPECT_FALSE(globalsModule::SekIDB.isOpen());
        EXPECT_EQ(pruefsumme(db), vorher);
        globalsModule::reset();
    }
}

// ---- The class name names the settings file

TEST_F(NeuesPasswort, NameThatIsNoClassNameIsRefused)
{
    for (const QString& name :
         {QStringLiteral("../../../x"), QStringLiteral("7a/b"), QStringLiteral("..\\7a"), QStringLiteral("C:7a"),
          QStringLiteral(""), QStringLiteral("  "), QStringLiteral("7a\n")}) {
        SCOPED_TRACE(qPrintable(name));
        dialogs.log.clear();
        logik.eventOpen();
        EXPECT_EQ(logik.Pruefe(name, QStringLiteral("kalvestra"), false), E::Bleibt);
        ASSERT_EQ(dialogs.log.size(), 1) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_EQ(dialogs.log.first().text, '"' + name + QStringLiteral("\" ist kein Klassenname."));
        EXPECT_FALSE(globalsModule::SekIDB.isOpen());
    }
    // A name with a blank is one.
    EXPECT_TRUE(DateiverwaltungUa::istKlassenname(QStringLiteral("7a ")));
    EXPECT_TRUE(DateiverwaltungUa::istKlassenname(QStringLiteral("IVK-1")));
}

// ---- The lock beside the class database

class Sperre : public KalvTest {
protected:
    QString db;
    PasswortLogik logik;

    void SetUp() override
    {
        KalvTest::SetUp();
        KlassenDbOptions o;
        o.passwort = QStringLiteral("Geheim1");
        db = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
        ASSERT_FALSE(db.isEmpty());
        schreibePref(QStringLiteral("7a"), db);
        logik.eventOpen();
    }
    // The lock file's first line: the process id of its holder.
    qint64 inhaber() const
    {
        QFile f(KlassenSperre::dateiFuer(db));
        return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : 0;
    }
};

// Another run of this computer holds the lock (a live process: this one).
TEST_F(Sperre, SecondLoginAsksWhoHoldsItAndOpensReadOnlyOrStops)
{
    struct Antwort {
        QString knopf;
        E ergebnis;
    };
    for (const Antwort& a : {Antwort{QStringLiteral("Nur zum Lesen öffnen"), E::Angenommen},
                             Antwort{QStringLiteral("Beenden"), E::Beenden}}) {
        SCOPED_TRACE(qPrintable(a.knopf));
        dialogs.log.clear();
        PasswortLogik logik;
        logik.eventOpen();
        QLockFile andere(KlassenSperre::dateiFuer(db));
        ASSERT_TRUE(andere.tryLock(0));
        dialogs.answer(a.knopf);
        // A wrong password first: the question comes once per login window.
        const E erst = logik.Pruefe(QStringLiteral("7a"), QStringLiteral("falsch"), false);
        if (a.ergebnis == E::Angenommen) {
            EXPECT_EQ(erst, E::Falsch);
            EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Angenommen);
            EXPECT_TRUE(globalsModule::SekIDB.isReadOnly());
            EXPECT_FALSE(globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM Schueler")));
            EXPECT_EQ(DateiverwaltungUa::DBPfad, QFileInfo(db).absoluteFilePath());
        } else {
            EXPECT_EQ(erst, E::Beenden);
            EXPECT_FALSE(globalsModule::SekIDB.isOpen());
            EXPECT_TRUE(DateiverwaltungUa::DBPfad.isEmpty());
            EXPECT_TRUE(PasswortLogik::eventClose());
        }
        const QStringList gefragt = dialogs.texts().filter(QStringLiteral("schon in einem anderen Programm"));
        ASSERT_EQ(gefragt.size(), 1) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_EQ(gefragt.first(),
                  QStringLiteral("Die Klassen-Datenbank \"7a.rbd\" ist schon in einem anderen Programm geöffnet."));
        const AskedDialog& frage = dialogs.log[dialogs.texts().indexOf(gefragt.first())];
        EXPECT_EQ(frage.buttons, (QStringList{QStringLiteral("Nur zum Lesen öffnen"), QStringLiteral("Beenden")}));
        // Who, where and since when.
        const QString seit = QFileInfo(KlassenSperre::dateiFuer(db)).lastModified().toString("dd.MM.yyyy, HH:mm");
        for (const QString& teil :
             {QStringLiteral("auf dem Computer \"") + QSysInfo::machineHostName() + '"',
              QStringLiteral("von \"") + QFileInfo(KlassenSperre::dateiFuer(db)).owner() + '"',
              QStringLiteral("seit ") + seit + QStringLiteral(" Uhr"), QStringLiteral("\"7a.rbd in Benutzung.lock\"")})
            EXPECT_TRUE(frage.explanation.contains(teil)) << qPrintable(teil) << "\n" << qPrintable(frage.explanation);
        // The other run's lock stays as it was.
        EXPECT_EQ(inhaber(), QCoreApplication::applicationPid());
        EXPECT_TRUE(KlassenSperre::gesperrt().isEmpty());
        globalsModule::reset();
    }
}

// A crashed run on this computer left its lock: taken over without a word,
// held while the class is open and released at the end.
TEST_F(Sperre, StaleLockIsTakenOverAndReleasedAtTheEnd)
{
    ASSERT_TRUE(verwaisteSperreLegen(KlassenSperre::dateiFuer(db)));

    EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Angenommen);
    EXPECT_FALSE(dialogs.asked(QStringLiteral("anderen Programm"))) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(globalsModule::SekIDB.isReadOnly());
    EXPECT_EQ(inhaber(), QCoreApplication::applicationPid());
    EXPECT_FALSE(QLockFile(KlassenSperre::dateiFuer(db)).tryLock(0));

    dialogs.answer(QStringLiteral("Ende")); // no backup copy
    globalsModule::Sicherungskopie();
    EXPECT_FALSE(QFileInfo::exists(KlassenSperre::dateiFuer(db)));
}

// A folder where the lock file belongs is no other run: the login goes on
// without a lock, as wherever no lock file can be made.
TEST_F(Sperre, FolderInTheLockPlaceIsNoOtherRun)
{
    ASSERT_TRUE(QDir().mkpath(KlassenSperre::dateiFuer(db)));
    EXPECT_EQ(KlassenSperre::sperren(db).art, KlassenSperre::Art::Unmoeglich);
    EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Angenommen);
    EXPECT_FALSE(dialogs.asked(QStringLiteral("anderen Programm"))) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(globalsModule::SekIDB.isReadOnly());
    EXPECT_TRUE(QFileInfo(KlassenSperre::dateiFuer(db)).isDir());
}

// Another program holds the file locked while the login opens it: the login
// says so and its window stays for another try, which works once the lock is gone.
TEST_F(Sperre, DatabaseLockedAtOpeningKeepsTheLoginWindow)
{
    Database::setBusyTimeout(200);
    {
        const SperrendesProgramm andere(db);
        ASSERT_TRUE(andere.gesperrt());
        EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Bleibt);
    }
    Database::setBusyTimeout(3000);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("wird gerade von einem anderen Programm benutzt")))
        << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(globalsModule::ok_ende);
    EXPECT_FALSE(globalsModule::SekIDB.isOpen());
    EXPECT_FALSE(QFileInfo::exists(KlassenSperre::dateiFuer(db)));
    EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Angenommen);
}

TEST_F(Sperre, FailedLoginReleasesTheLock)
{
    for (const char* falsch : {"a", "b", "c", "d"})
        logik.Pruefe(QStringLiteral("7a"), QLatin1String(falsch), false);
    ASSERT_TRUE(QFileInfo::exists(KlassenSperre::dateiFuer(db)));
    EXPECT_TRUE(PasswortLogik::eventClose());
    EXPECT_FALSE(QFileInfo::exists(KlassenSperre::dateiFuer(db)));
    EXPECT_FALSE(globalsModule::SekIDB.isOpen());
}

TEST(Schuljahr, TurnsOnFirstAugust)
{
    EXPECT_EQ(Anmeldung::schuljahr(QDate(2016, 7, 31)), QStringLiteral("2015/2016"));
    EXPECT_EQ(Anmeldung::schuljahr(QDate(2016, 8, 1)), QStringLiteral("2016/2017"));
    EXPECT_EQ(Anmeldung::schuljahr(QDate(2017, 1, 1)), QStringLiteral("2016/2017"));
}

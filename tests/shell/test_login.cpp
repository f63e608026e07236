// The login check and the password setting over real class database files.
#include "ShellFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/FremdesProgramm.h"
#include "support/Sonderdateien.h"
#include "support/Stoerungen.h"
#include "support/VerwaisteSperre.h"
#include "support/ZweiterLauf.h"

#include "shared/Backup.h"
#include "shared/Dateiabdruck.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/KlassenSperre.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "shell/PasswortLogik.h"

#include <QCoreApplication>
#include <QDirIterator>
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
enum class Pfad { Gespeichert, Fehlt, Schleife, Keiner };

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
    bool pfadGesetzt = true; // the settings name the database afterwards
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
              .gefragt = {QStringLiteral("Bitte ein neues Passwort festlegen: es unter \"neues Passwort:\" und "
                                         "darunter noch einmal eingeben und \"neues Passwort speichern\" drücken.\n"
                                         "Dann öffnet sich die Klasse; bei jeder weiteren Anmeldung gilt das neue "
                                         "Passwort.")}};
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
    // A refused login says only why: the class does not open, read-only or otherwise.
    f << Fall{.name = "schreibgeschuetzt_falsches_passwort",
              .datei = Datei::Schreibgeschuetzt,
              .versuche = {{QStringLiteral("geheim2"), E::Falsch}},
              .nichtGefragt = {QStringLiteral("schreibgeschützt"), QStringLiteral("nur zum Lesen")},
              .nichtKorrekt = 1};
    f << Fall{.name = "gespeicherte_datei_fehlt",
              .pfad = Pfad::Fehlt,
              .waehleDatei = true,
              .versuche = {{QStringLiteral("Geheim1"), E::Angenommen}},
              .gefragt = {QStringLiteral("Datenbank nicht vorhanden."),
                          QStringLiteral("Wählen Sie die Klassendatenbank - Endung: .rbd")},
              .ok1 = true};
    // A stored path that cannot be looked at is named so, not "nicht vorhanden".
    f << Fall{.name = "gespeicherte_datei_unpruefbar",
              .pfad = Pfad::Schleife,
              .waehleDatei = true,
              .versuche = {{QStringLiteral("Geheim1"), E::Angenommen}},
              .gefragt = {QStringLiteral("vorhanden ist, kann nicht festgestellt werden"),
                          QStringLiteral("Wählen Sie die Klassendatenbank - Endung: .rbd")},
              .nichtGefragt = {QStringLiteral("Datenbank nicht vorhanden.")},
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
    else if (fall.pfad == Pfad::Schleife) {
        const QString schleife = tempPath(QStringLiteral("Klasse 7a/kreis.rbd"));
        // A link to itself: every look at it fails, as on a damaged disk.
        ASSERT_EQ(::symlink("kreis.rbd", QFile::encodeName(schleife).constData()), 0);
        schreibePref(QStringLiteral("7a"), schleife);
    }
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
    // The class stays open only for a login that goes on: after a wrong
    // password nothing of it is open, and another run may open it.
    const E zuletzt = fall.versuche.last().erwartet;
    const bool offen = zuletzt == E::Angenommen || zuletzt == E::NeuesPasswort;
    if (fall.pfadGesetzt) {
        EXPECT_EQ(globalsModule::OrdnKlasse, QFileInfo(db).absolutePath());
        EXPECT_TRUE(lesePref(QStringLiteral("7a")).contains(QStringLiteral("#DB ") + QFileInfo(db).absoluteFilePath()));
    }
    if (!offen) {
        EXPECT_FALSE(globalsModule::SekIDB.isOpen());
        EXPECT_TRUE(DateiverwaltungUa::DBPfad.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(KlassenSperre::dateiFuer(db)));
        EXPECT_TRUE(globalsModule::password.isEmpty());
    } else {
        EXPECT_EQ(DateiverwaltungUa::DBPfad, QFileInfo(db).absoluteFilePath());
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

// An empty new password would open the class with an empty field, the
// initial one would ask anyone for a new password: both are refused, at the
// first login and at a change, and the stored password stays.
TEST_F(NeuesPasswort, EmptyAndInitialPasswordAreRefused)
{
    const struct {
        const char* neu;
        const char* meldung;
    } faelle[] = {
        {"", "Das neue Passwort darf nicht leer sein."},
        {"kalvestra", "Das neue Passwort darf nicht das Anfangspasswort sein."},
    };
    for (const bool aenderung : {false, true}) {
        SCOPED_TRACE(aenderung ? "change" : "first login");
        const QString alt = aenderung ? QStringLiteral("alt1") : QString();
        anmelden(alt, aenderung ? alt : QStringLiteral("kalvestra"), aenderung ? E::Angenommen : E::NeuesPasswort);
        PasswortLogik fenster;
        fenster.eventOpen();
        for (const auto& f : faelle) {
            SCOPED_TRACE(f.neu);
            dialogs.log.clear();
            const QString neu = QString::fromUtf8(f.neu);
            EXPECT_EQ(fenster.neuesPasswort(QStringLiteral("7a"), alt, neu, neu, aenderung), E::Bleibt);
            EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(f.meldung)});
            EXPECT_EQ(ident(), aenderung ? ClassDatabase::passwordDigest(alt) : QString());
            EXPECT_EQ(globalsModule::ok1, aenderung);
        }
        globalsModule::SekIDB.close();
        KlassenSperre::freigeben();
        globalsModule::ok1 = false;
        QFile::remove(db);
    }
}

// Without a Schule row no password can be checked: the class's own password
// is not answered as a wrong one (four times, then the end without a word);
// the missing row is named, as for the initial password, every time.
TEST_F(NeuesPasswort, ASchuleTableWithoutARowIsNamedNotAWrongPassword)
{
    KlassenDbOptions o;
    o.passwort = QStringLiteral("Geheim1");
    db = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
    ASSERT_FALSE(db.isEmpty());
    {
        Database d;
        ASSERT_EQ(d.open(db, ClassDatabase::key()), Database::OpenResult::Ok);
        ASSERT_TRUE(d.exec(QStringLiteral("DELETE FROM Schule")));
    }
    schreibePref(QStringLiteral("7a"), db);
    const QString vorher = pruefsumme(db);
    logik.eventOpen();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Bleibt) << i;
    EXPECT_EQ(dialogs.texts().count(QStringLiteral("Das Passwort der Klasse kann nicht geprüft werden.")), 5)
        << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Passwort nicht korrekt!")));
    EXPECT_TRUE(dialogs.log.last().explanation.startsWith(
        QStringLiteral("Die Tabelle \"Schule\" der Klassen-Datenbank enthält keine Zeile")))
        << qPrintable(dialogs.log.last().explanation);
    EXPECT_FALSE(globalsModule::SekIDB.isOpen());
    EXPECT_FALSE(globalsModule::ok1);
    EXPECT_EQ(pruefsumme(db), vorher);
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
    EXPECT_TRUE(
        dialogs.asked(QStringLiteral("Datenbankfehler: Die Klassen-Datenbank kann diesen Befehl nicht ausführen.")));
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
// the class stays open, and the login says why and what to do, in one
// message: no damage message queued by the read comes on top of it while it
// is open, nor one of the login's whole-file check before it.
TEST_P(PasswortUnlesbar, NoPasswordOpensTheClass)
{
    const UnlesbarFall& fall = GetParam();
    dialogs.ereignisseImDialog = true;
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
    const QString text = QStringLiteral("Das Passwort der Klasse konnte nicht gelesen werden.");
    QStringList gezeigt = dialogs.texts();
    gezeigt.removeIf([](const QString& t) { return t.startsWith(QLatin1String("Bitte Seitenformat")); });
    ASSERT_EQ(gezeigt, QStringList{text});
    const QString warum = dialogs.log[dialogs.texts().indexOf(text)].explanation;
    EXPECT_FALSE(warum.contains(QStringLiteral("nur zum Lesen"))) << qPrintable(warum);
    if (fall.wie == Unlesbar::Gesperrt) {
        EXPECT_TRUE(warum.contains(QStringLiteral("von einem anderen Programm benutzt"))) << qPrintable(warum);
        EXPECT_TRUE(warum.contains(QStringLiteral("noch einmal versuchen"))) << qPrintable(warum);
    } else {
        EXPECT_TRUE(warum.contains(QStringLiteral("beschädigt"))) << qPrintable(warum);
        // No backup folder beside it: said so, and where else to get the file.
        EXPECT_TRUE(warum.contains(QStringLiteral("keinen Ordner \"Sicherungskopien\""))) << qPrintable(warum);
        EXPECT_TRUE(warum.contains(QStringLiteral("neu dort holen, wo sie angelegt wurde"))) << qPrintable(warum);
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

// A class name too long for its settings file's name ("Kalv" + name +
// ".pref", and the temporary name of its safe write) is refused at "Start"
// with the reason, before anything is asked or opened. The longest that fits
// logs in and keeps its settings.
TEST_F(NeuesPasswort, ClassNameTooLongForItsSettingsFileIsRefused)
{
    KlassenDbOptions o;
    o.passwort = QStringLiteral("Geheim1");
    db = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
    ASSERT_FALSE(db.isEmpty());
    const int hoechstens = DateiverwaltungUa::kKlassennameHoechstens;
    EXPECT_EQ((QStringLiteral("Kalv") + QString(hoechstens, 'k') + QStringLiteral(".pref.XXXXXX")).size(), 255);
    for (const QString& name : {QString(300, 'k'), QString(hoechstens + 1, 'k'), QString(120, QChar(0xE4))}) {
        SCOPED_TRACE(name.size());
        dialogs.log.clear();
        logik.eventOpen();
        EXPECT_EQ(logik.Pruefe(name, QStringLiteral("Geheim1"), false), E::Bleibt);
        ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Der Klassenname ist zu lang.")});
        const QString warum = dialogs.log.first().explanation;
        EXPECT_TRUE(warum.contains(QStringLiteral("höchstens %1 Bytes").arg(hoechstens))) << qPrintable(warum);
        EXPECT_TRUE(warum.contains(QStringLiteral("der eingegebene hat %1.").arg(name.toUtf8().size())))
            << qPrintable(warum);
        EXPECT_FALSE(globalsModule::SekIDB.isOpen());
        EXPECT_TRUE(QDir(ProgramFolder::child(QStringLiteral("Pref-Ordner"))).entryList(QDir::Files).isEmpty());
    }

    const QString laengster(hoechstens, 'k');
    dialogs.log.clear();
    dialogs.answer(QStringLiteral("Neue Datei")).answer(db);
    logik.eventOpen();
    EXPECT_EQ(logik.Pruefe(laengster, QStringLiteral("Geheim1"), false), E::Angenommen)
        << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(dialogs.asked(QStringLiteral("nicht gesichert"))) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(lesePref(laengster).contains(QStringLiteral("#DB ") + db));
}

// A class database whose file name leaves no room for SQLite's journal
// beside it ("-journal" behind the name) could be read but never saved: it
// is refused when chosen, with the reason, and the chooser comes again; a
// stored one renamed so since is refused the same way. The longest name that
// leaves room opens and saves.
TEST_F(NeuesPasswort, DatabaseNameTooLongForItsJournalIsRefusedWhenChosen)
{
    KlassenDbOptions o;
    o.passwort = QStringLiteral("Geheim1");
    const QString gemacht = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
    ASSERT_FALSE(gemacht.isEmpty());
    const QString zuLang = tempPath(QStringLiteral("Klasse 7a/") + QString(244, 'k') + QStringLiteral(".rbd"));
    const QString passt = tempPath(QStringLiteral("Klasse 7a/") + QString(243, 'k') + QStringLiteral(".rbd"));
    ASSERT_TRUE(QFile::copy(gemacht, zuLang));
    ASSERT_TRUE(QFile::copy(gemacht, passt));
    schreibePref(QStringLiteral("7a"), gemacht);
    const QString vorher = lesePref(QStringLiteral("7a"));
    const QString meldung =
        QStringLiteral("Diese Klassen-Datenbank kann nicht gewählt werden: Ihr Dateiname ist zu lang.");

    logik.eventOpen();
    dialogs.answer(zuLang); // then the chooser is cancelled
    EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), true), E::Beenden);
    ASSERT_EQ(dialogs.texts().count(meldung), 1) << qPrintable(dialogs.texts().join('\n'));
    const QString warum = dialogs.log[dialogs.texts().indexOf(meldung)].explanation;
    for (const char* teil : {"hat 248 Bytes", "\"-journal\"", "höchstens 247 Bytes"})
        EXPECT_TRUE(warum.contains(QString::fromUtf8(teil))) << teil << "\n" << qPrintable(warum);
    EXPECT_EQ(std::count_if(dialogs.log.cbegin(), dialogs.log.cend(),
                            [](const AskedDialog& a) { return a.kind == "openFile"; }),
              2);
    EXPECT_FALSE(globalsModule::SekIDB.isOpen());
    EXPECT_EQ(lesePref(QStringLiteral("7a")), vorher);

    schreibePref(QStringLiteral("7a"), zuLang);
    dialogs.log.clear();
    globalsModule::reset();
    PasswortLogik gespeichert;
    gespeichert.eventOpen();
    EXPECT_EQ(gespeichert.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Beenden);
    EXPECT_EQ(dialogs.texts().count(meldung), 1) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(globalsModule::SekIDB.isOpen());

    dialogs.log.clear();
    globalsModule::reset();
    PasswortLogik laengste;
    laengste.eventOpen();
    dialogs.answer(passt);
    EXPECT_EQ(laengste.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), true), E::Angenommen);
    EXPECT_FALSE(dialogs.asked(meldung));
    Transaction t(globalsModule::SekIDB);
    t.exec(QStringLiteral("UPDATE Schueler SET Name = Name || 'x'"));
    EXPECT_TRUE(t.commit()) << qPrintable(dialogs.texts().join('\n'));
}

// ---- A class without a password that cannot store one

namespace {
enum class OhneSpeicher { SchuleLeer, DateiSchreibgeschuetzt, OrdnerSchreibgeschuetzt, AndererLauf };

struct OhneSpeicherFall {
    const char* name;
    OhneSpeicher wie;
    QStringList warum; // fragments of the explanation: the reason, and what to do
};
} // namespace

class KeinPasswortSpeicherbar : public KalvTest, public ::testing::WithParamInterface<OhneSpeicherFall> {
protected:
    void TearDown() override
    {
        QFile::setPermissions(tempPath(QStringLiteral("Klasse 7a")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        KalvTest::TearDown();
    }
};

// The initial password typed for a class whose first password cannot be
// stored: said at "Start", with what to do, and the class is not opened; no
// new password is asked for first. Nothing of the file changes.
TEST_P(KeinPasswortSpeicherbar, ToldAtStartBeforeANewPasswordIsTyped)
{
    const OhneSpeicherFall& fall = GetParam();
    KlassenDbOptions o;
    const QString db = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
    ASSERT_FALSE(db.isEmpty());
    schreibePref(QStringLiteral("7a"), db);
    std::unique_ptr<QLockFile> andere;
    switch (fall.wie) {
    case OhneSpeicher::SchuleLeer: {
        Database d;
        ASSERT_EQ(d.open(db, ClassDatabase::key()), Database::OpenResult::Ok);
        ASSERT_TRUE(d.exec(QStringLiteral("DELETE FROM Schule")));
        break;
    }
    case OhneSpeicher::DateiSchreibgeschuetzt:
        QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        break;
    case OhneSpeicher::OrdnerSchreibgeschuetzt:
        QFile::setPermissions(QFileInfo(db).absolutePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        break;
    case OhneSpeicher::AndererLauf:
        andere = std::make_unique<QLockFile>(KlassenSperre::dateiFuer(db));
        ASSERT_TRUE(andere->tryLock(0));
        dialogs.answer(QStringLiteral("Nur zum Lesen öffnen"));
        break;
    }
    const QString vorher = pruefsumme(db);

    PasswortLogik logik;
    logik.eventOpen();
    EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("kalvestra"), false), E::Bleibt);
    QStringList gezeigt;
    for (const AskedDialog& d : dialogs.log)
        if (d.kind == QLatin1String("message") && !d.text.startsWith(QLatin1String("Bitte Seitenformat")))
            gezeigt << d.text;
    const QString text =
        QStringLiteral("Für die Klasse ist noch kein Passwort gespeichert, und es kann keines gespeichert werden.");
    ASSERT_EQ(gezeigt, QStringList{text});
    const QString warum = dialogs.log[dialogs.texts().indexOf(text)].explanation;
    for (const QString& teil : fall.warum)
        EXPECT_TRUE(warum.contains(teil)) << qPrintable(teil) << "\n" << qPrintable(warum);
    EXPECT_FALSE(globalsModule::SekIDB.isOpen());
    EXPECT_FALSE(globalsModule::ok1);
    if (!andere) {
        EXPECT_FALSE(QFileInfo::exists(KlassenSperre::dateiFuer(db)));
    }
    EXPECT_EQ(logik.neuesPasswort(QStringLiteral("7a"), {}, QStringLiteral("neu1"), QStringLiteral("neu1"), false),
              E::Bleibt);
    EXPECT_FALSE(globalsModule::ok1);
    andere.reset();
    EXPECT_EQ(pruefsumme(db), vorher);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, KeinPasswortSpeicherbar,
    ::testing::Values(
        OhneSpeicherFall{"schule_ohne_zeile",
                         OhneSpeicher::SchuleLeer,
                         {QStringLiteral("Die Tabelle \"Schule\" der Klassen-Datenbank enthält keine Zeile"),
                          QStringLiteral("Sicherungskopien"), QStringLiteral("dann noch einmal anmelden")}},
        OhneSpeicherFall{"datei_schreibgeschuetzt",
                         OhneSpeicher::DateiSchreibgeschuetzt,
                         {QStringLiteral("Die Klassen-Datenbank \"7a.rbd\" ist schreibgeschützt."),
                          QStringLiteral("Bitte den Schreibschutz aufheben und dann noch einmal anmelden.")}},
        OhneSpeicherFall{"ordner_schreibgeschuetzt",
                         OhneSpeicher::OrdnerSchreibgeschuetzt,
                         {QStringLiteral("mit der Klassen-Datenbank ist schreibgeschützt."),
                          QStringLiteral("Bitte den Schreibschutz aufheben und dann noch einmal anmelden.")}},
        OhneSpeicherFall{"anderer_lauf",
                         OhneSpeicher::AndererLauf,
                         {QStringLiteral("in einem anderen Programm geöffnet"),
                          QStringLiteral("Bitte die Klasse dort schließen und dann noch einmal anmelden.")}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the login tells to do for a good class database fits what lies
// beside it: the backup folder is named only when it holds a good copy;
// otherwise the teacher learns that it holds none, or that there is none,
// and where else to get the class database. So for a Schule table without a
// row and for a file whose first page cannot be read.
TEST_F(NeuesPasswort, TheBackupFolderIsNamedOnlyWhenItHoldsAGoodCopy)
{
    const QString ordner = tempPath(QStringLiteral("Klasse 7a/Sicherungskopien"));
    const QString genannt = QStringLiteral("Sicherungskopie aus dem Ordner \"") + QDir::toNativeSeparators(ordner);
    struct Fall {
        const char* name;
        QString kopie; // in the backup folder ("" = no folder)
        QString erwartet;
        bool schleife = false; // a link to itself in the folder's place: it cannot be looked at
    };
    const Fall faelle[] = {
        {"kein_ordner", {}, QStringLiteral("gibt es keinen Ordner \"Sicherungskopien\"")},
        {"nur_beschaedigte_kopie", QStringLiteral("7a(10.12. 16.56) beschädigt.rbd"),
         QStringLiteral("Im Ordner \"") + QDir::toNativeSeparators(ordner) +
             QStringLiteral("\" liegt keine gute Sicherungskopie.")},
        {"gute_kopie", QStringLiteral("7a(10.12. 16.56).rbd"), genannt},
        {"ordner_unpruefbar",
         {},
         QStringLiteral("Ob \"") + ordner + QStringLiteral("\" vorhanden ist, kann nicht festgestellt werden: "),
         true},
    };
    struct Schaden {
        const char* name;
        std::function<void(const QString&)> machen;
        E ergebnis;
        QString passwort;
    };
    const Schaden schaeden[] = {
        {"schule_ohne_zeile",
         [](const QString& d) {
             Database db;
             ASSERT_EQ(db.open(d, ClassDatabase::key()), Database::OpenResult::Ok);
             ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Schule")));
         },
         E::Bleibt, QStringLiteral("kalvestra")},
        {"erste_seite_unlesbar",
         [](const QString& d) {
             QFile f(d);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.seek(200));
             f.write(QByteArray(600, 'x'));
         },
         E::Beenden, QStringLiteral("Geheim1")},
    };
    for (const Schaden& schaden : schaeden) {
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(schaden.name) + " " + fall.name);
            QDir(ordner).removeRecursively();
            QFile::remove(ordner);
            KlassenDbOptions o;
            o.passwort = schaden.ergebnis == E::Bleibt ? QString() : QStringLiteral("Geheim1");
            db = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
            ASSERT_FALSE(db.isEmpty());
            schaden.machen(db);
            schreibePref(QStringLiteral("7a"), db);
            if (!fall.kopie.isEmpty()) {
                ASSERT_TRUE(QDir().mkpath(ordner));
                ASSERT_TRUE(QFile::copy(db, QDir(ordner).filePath(fall.kopie)));
            }
            if (fall.schleife) {
                ASSERT_EQ(::symlink("Sicherungskopien", QFile::encodeName(ordner).constData()), 0);
            }
            globalsModule::reset();
            dialogs.log.clear();
            logik.eventOpen();
            EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), schaden.passwort, false), schaden.ergebnis);
            ASSERT_EQ(dialogs.log.size(), 1) << qPrintable(dialogs.texts().join('\n'));
            const QString gesagt = dialogs.log.first().text + '\n' + dialogs.log.first().explanation;
            EXPECT_TRUE(gesagt.contains(fall.erwartet)) << qPrintable(gesagt);
            EXPECT_EQ(gesagt.contains(genannt), !fall.kopie.isEmpty() && fall.erwartet == genannt)
                << qPrintable(gesagt);
            EXPECT_TRUE(gesagt.contains(QStringLiteral("dann noch einmal anmelden"))) << qPrintable(gesagt);
        }
    }
}

// ---- Nothing is written before the password is accepted

namespace {
enum class Einstellungen { PrefOrdner, AlterOrt, Keine };

struct OhneSchreibenFall {
    const char* name;
    QString klasse;
    Einstellungen einstellungen;
    bool andereDatei; // "neuer Pfad zur Datenbank" and 7b's file chosen
};

void PrintTo(const OhneSchreibenFall& f, std::ostream* os)
{
    *os << f.name;
}

// Every file and folder below dir with its bytes: what a try wrote shows.
QMap<QString, QByteArray> alles(const QString& dir)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        m.insert(p, QFileInfo(p).isDir() || !f.open(QIODevice::ReadOnly) ? QByteArray("<>") : f.readAll());
    }
    return m;
}
} // namespace

class OhneSchreiben : public KalvTest, public ::testing::WithParamInterface<OhneSchreibenFall> {};

// A wrong password leaves every file as it was: no settings file for a class
// name that has none, none moved from the program folder, the stored path
// kept when another class's file was chosen, no folder made, and no prompt
// for the page format. The message names the file whose password was
// checked. The right password then logs in and writes the settings.
TEST_P(OhneSchreiben, AWrongPasswordLeavesEverythingAsItWas)
{
    const OhneSchreibenFall& fall = GetParam();
    KlassenDbOptions o;
    o.passwort = QStringLiteral("Geheim1");
    const QString db = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
    o.klasse = QStringLiteral("7b");
    o.passwort = QStringLiteral("Anders1");
    const QString db7b = klassenDb(tempPath(QStringLiteral("Klasse 7b")), o);
    ASSERT_FALSE(db.isEmpty());
    ASSERT_FALSE(db7b.isEmpty());
    const QString altOrt = ProgramFolder::child(QStringLiteral("Kalv") + fall.klasse + QStringLiteral(".pref"));
    const QString prefOrdner = ProgramFolder::child(QStringLiteral("Pref-Ordner"));
    if (fall.einstellungen != Einstellungen::Keine)
        schreibePref(fall.klasse, db);
    if (fall.einstellungen == Einstellungen::AlterOrt) {
        ASSERT_TRUE(QFile::rename(QDir(prefOrdner).filePath(QStringLiteral("Kalv7a.pref")), altOrt));
        ASSERT_TRUE(QDir().rmdir(prefOrdner));
    }
    auto antworten = [&](const QString& datei) {
        if (fall.einstellungen == Einstellungen::Keine)
            dialogs.answer(QStringLiteral("Neue Datei")).answer(datei);
        else if (fall.andereDatei)
            dialogs.answer(datei);
    };
    const auto vorher = alles(tmp.path());

    PasswortLogik logik;
    logik.eventOpen();
    antworten(fall.andereDatei ? db7b : db);
    EXPECT_EQ(logik.Pruefe(fall.klasse, fall.andereDatei ? QStringLiteral("Geheim1") : QStringLiteral("falsch"),
                           fall.andereDatei),
              E::Falsch);
    EXPECT_EQ(alles(tmp.path()), vorher);
    const QStringList falsch = dialogs.texts().filter(QStringLiteral("Passwort nicht korrekt!"));
    ASSERT_EQ(falsch.size(), 1) << qPrintable(dialogs.texts().join('\n'));
    const QString geprueft = dialogs.log[dialogs.texts().indexOf(falsch.first())].explanation;
    EXPECT_TRUE(geprueft.contains(QDir::toNativeSeparators(fall.andereDatei ? db7b : db))) << qPrintable(geprueft);
    EXPECT_TRUE(geprueft.contains(QStringLiteral("neuer Pfad zur Datenbank"))) << qPrintable(geprueft);

    // Her right password, the stored path as it was.
    antworten(db);
    EXPECT_EQ(logik.Pruefe(fall.klasse, QStringLiteral("Geheim1"), false), E::Angenommen)
        << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(lesePref(fall.klasse).contains(QStringLiteral("#DB ") + db)) << qPrintable(lesePref(fall.klasse));
    EXPECT_FALSE(QFileInfo::exists(altOrt));
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Bitte Seitenformat"))) << qPrintable(dialogs.texts().join('\n'));
}

INSTANTIATE_TEST_SUITE_P(Faelle, OhneSchreiben,
                         ::testing::Values(OhneSchreibenFall{"andere_klassendatei_gewaehlt", QStringLiteral("7a"),
                                                             Einstellungen::PrefOrdner, true},
                                           OhneSchreibenFall{"klasse_ohne_einstellungen", QStringLiteral("7x"),
                                                             Einstellungen::Keine, false},
                                           OhneSchreibenFall{"einstellungen_am_alten_ort", QStringLiteral("7a"),
                                                             Einstellungen::AlterOrt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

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
        for (const QString& teil : {QStringLiteral("auf dem Computer \"") + QSysInfo::machineHostName() + '"',
                                    QStringLiteral("von \"") + QFileInfo(KlassenSperre::dateiFuer(db)).owner() + '"',
                                    QStringLiteral("seit ") + seit + QStringLiteral(" Uhr"),
                                    QStringLiteral("öffnet die nächste Anmeldung sie hier zum Schreiben")})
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

// Anything but a lock file in the lock file's place (a pipe, which would
// hold the login in open() for ever, a folder, a socket, a link to a device
// or to a file) is refused at "Start", named as every reader names it: the
// class does not open, nothing of it stays open, what stands there stays,
// and the window waits for another try, which works once it is gone. (A
// link to an endless device is met by a second process below, so that a
// login that reads it for ever fails there instead of holding this test.)
TEST_F(Sperre, SomethingElseInTheLockPlaceIsRefusedAtStart)
{
    const QString sperre = KlassenSperre::dateiFuer(db);
    struct Fall {
        const char* name;
        std::function<bool()> legen;
        QString steht;
    };
    const Fall faelle[] = {
        {"Pipe", [&] { return legeSonderdatei(sperre, Sonderart::Pipe); }, QStringLiteral("eine Pipe")},
        {"Ordner", [&] { return legeSonderdatei(sperre, Sonderart::Ordner); }, QStringLiteral("ein Ordner")},
        {"Socket", [&] { return legeSonderdatei(sperre, Sonderart::Socket); }, QStringLiteral("ein Socket")},
        {"Verknuepfung auf ein Geraet", [&] { return legeSonderdatei(sperre, Sonderart::Geraet); },
         QStringLiteral("eine Verknüpfung")},
        {"Verknuepfung auf eine Datei", [&] { return QFile::link(db, sperre); }, QStringLiteral("eine Verknüpfung")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_TRUE(fall.legen());
        const QFileInfo vorher(sperre);
        {
            // A login that waits in the pipe is let go, so that it fails here.
            const PipenWaechter waechter(sperre);
            dialogs.log.clear();
            EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Bleibt);
            EXPECT_FALSE(waechter.losgelassen()) << "the login waited in the pipe";
        }
        ASSERT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Die Klassen-Datenbank \"7a.rbd\" wird nicht geöffnet.")});
        const QString warum = dialogs.log.first().explanation;
        EXPECT_TRUE(warum.contains(QStringLiteral("An ihrer Stelle steht ") + fall.steht + '.')) << qPrintable(warum);
        EXPECT_TRUE(warum.contains(QDir::toNativeSeparators(sperre))) << qPrintable(warum);
        EXPECT_TRUE(warum.contains(QStringLiteral("noch einmal anmelden"))) << qPrintable(warum);
        EXPECT_FALSE(globalsModule::ok1);
        EXPECT_FALSE(globalsModule::ok_ende);
        EXPECT_FALSE(globalsModule::SekIDB.isOpen());
        EXPECT_TRUE(DateiverwaltungUa::DBPfad.isEmpty());
        EXPECT_TRUE(KlassenSperre::gesperrt().isEmpty());
        const QFileInfo nachher(sperre);
        EXPECT_EQ(nachher.isSymLink(), vorher.isSymLink());
        EXPECT_EQ(nachher.isDir(), vorher.isDir());
        EXPECT_TRUE(nachher.exists() || nachher.isSymLink());

        ASSERT_TRUE(QDir().rmdir(sperre) || QFile::remove(sperre));
        EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Angenommen);
        EXPECT_EQ(inhaber(), QCoreApplication::applicationPid());
        globalsModule::reset();
        logik.eventOpen();
    }
}

// A second name of another file at the name of the class's journal, log or
// index (a hard link, which SQLite would write through): the login names the
// file, opens nothing and keeps its window for another try, which works once
// the link is gone. The file it names stays as it is.
TEST_F(Sperre, AHardLinkBesideTheClassFileKeepsTheLoginWindow)
{
    const QString video = tempPath(QStringLiteral("Klassenfahrt.mp4"));
    {
        QFile f(video);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\0\0\0\x18"
                           "ftypmp42",
                           12) +
                QByteArray(8192, 'v'));
    }
    const QByteArray vorher = [&] {
        QFile f(video);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const char* neben : {"-journal", "-wal"}) {
        SCOPED_TRACE(neben);
        const QString link = db + QLatin1String(neben);
        ASSERT_EQ(::link(QFile::encodeName(video).constData(), QFile::encodeName(link).constData()), 0);
        dialogs.log.clear();
        EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Bleibt);
        ASSERT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Die Klassen-Datenbank \"7a.rbd\" wird nicht geöffnet.")});
        const QString warum = dialogs.log.first().explanation;
        EXPECT_TRUE(warum.contains(QStringLiteral("An der Stelle der Datei \"") + QDir::toNativeSeparators(link) +
                                   QStringLiteral("\" steht eine Verknüpfung")))
            << qPrintable(warum);
        EXPECT_FALSE(globalsModule::ok_ende);
        EXPECT_FALSE(globalsModule::SekIDB.isOpen());
        EXPECT_TRUE(KlassenSperre::gesperrt().isEmpty());
        QFile f(video);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), vorher);

        ASSERT_TRUE(QFile::remove(link));
        EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Angenommen);
        globalsModule::reset();
        logik.eventOpen();
    }
}

// Another run meets a pipe or a link to an endless device in the lock
// file's place at its login: it answers at once, told what stands there, in
// place of waiting in open() or reading for ever.
TEST_F(Sperre, AnotherRunIsNotHeldByWhatStandsInTheLockPlace)
{
    const QString sperre = KlassenSperre::dateiFuer(db);
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "Pipe" : "/dev/zero");
        ASSERT_TRUE(pipe ? legeSonderdatei(sperre, Sonderart::Pipe) : QFile::link(QStringLiteral("/dev/zero"), sperre));
        {
            const ZweiterLauf zweiter(db);
            EXPECT_EQ(zweiter.art(), KlassenSperre::Art::KeineDatei);
        }
        ASSERT_TRUE(QFile::remove(sperre));
    }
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

// The lock is taken at "Start" and kept only while the login goes on. While
// the window waits after a wrong password, another run (a process of its
// own) opens the class as if nobody had it; the next "Start" takes the lock
// again, or is told that the other run has the class now.
TEST_F(Sperre, WaitingAfterAWrongPasswordHoldsNoLock)
{
    // Already while "Passwort nicht korrekt!" is on screen.
    std::optional<KlassenSperre::Art> waehrendDerMeldung;
    dialogs.waehrenddessen = [&](const AskedDialog& d) {
        if (d.text != QLatin1String("Passwort nicht korrekt!") || waehrendDerMeldung)
            return;
        EXPECT_FALSE(globalsModule::SekIDB.isOpen());
        const ZweiterLauf zweiter(db);
        waehrendDerMeldung = zweiter.art();
    };
    EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("falsch"), false), E::Falsch);
    EXPECT_EQ(waehrendDerMeldung, KlassenSperre::Art::Gesperrt);
    dialogs.waehrenddessen = nullptr;
    {
        const ZweiterLauf zweiter(db);
        EXPECT_EQ(zweiter.art(), KlassenSperre::Art::Gesperrt);
    }
    EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Angenommen);
    EXPECT_FALSE(globalsModule::SekIDB.isReadOnly());
    {
        const ZweiterLauf zweiter(db);
        EXPECT_EQ(zweiter.art(), KlassenSperre::Art::Belegt);
    }

    // The other run took the class while this window waited.
    globalsModule::reset();
    PasswortLogik wartet;
    wartet.eventOpen();
    EXPECT_EQ(wartet.Pruefe(QStringLiteral("7a"), QStringLiteral("falsch"), false), E::Falsch);
    const ZweiterLauf zweiter(db);
    ASSERT_EQ(zweiter.art(), KlassenSperre::Art::Gesperrt);
    dialogs.log.clear();
    dialogs.answer(QStringLiteral("Nur zum Lesen öffnen"));
    EXPECT_EQ(wartet.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Angenommen);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("ist schon in einem anderen Programm geöffnet")))
        << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(globalsModule::SekIDB.isReadOnly());
}

// Every name of the class database file has its one lock: another run (a
// process of its own) that has the class open by one name keeps a login by
// another name out, and the other way round. The usual file keeps the lock
// file's name of earlier versions, so that their runs are seen as before.
TEST_F(Sperre, EveryNameOfTheFileHasTheOneLock)
{
    const QString ordner = QFileInfo(db).absolutePath();
    EXPECT_EQ(KlassenSperre::dateiFuer(db), db + QStringLiteral(" in Benutzung.lock"));
    {
        QLockFile aelterer(db + QStringLiteral(" in Benutzung.lock"));
        ASSERT_TRUE(aelterer.tryLock(0));
        EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Beenden);
        EXPECT_TRUE(dialogs.asked(QStringLiteral("ist schon in einem anderen Programm geöffnet")));
    }

    auto nativ = [](const QString& p) { return QFile::encodeName(p); };
    const QString zweite = ordner + QStringLiteral("/zweite.rbd");
    const QString ordnerLink = tempPath(QStringLiteral("Klasse 7a verknüpft"));
    struct Fall {
        const char* name;
        std::function<bool()> legen;
        QString anderer; // the other name
    };
    const Fall faelle[] = {
        {"Verknuepfung", [&] { return QFile::link(QStringLiteral("7a.rbd"), zweite); }, zweite},
        {"verknuepfter Ordner", [&] { return QFile::link(ordner, ordnerLink); },
         ordnerLink + QStringLiteral("/7a.rbd")},
        {"Punkte im Pfad", [] { return true; }, ordner + QStringLiteral("/../Klasse 7a/./7a.rbd")},
        {"harte Verknuepfung", [&] { return ::link(nativ(db).constData(), nativ(zweite).constData()) == 0; }, zweite},
        {"harte Verknuepfung mit kleinerem Namen",
         [&] { return ::link(nativ(db).constData(), nativ(ordner + QStringLiteral("/0.rbd")).constData()) == 0; },
         ordner + QStringLiteral("/0.rbd")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_TRUE(fall.legen());
        EXPECT_EQ(KlassenSperre::dateiFuer(fall.anderer), KlassenSperre::dateiFuer(db));
        schreibePref(QStringLiteral("7a"), fall.anderer);
        {
            const ZweiterLauf zweiter(db);
            ASSERT_EQ(zweiter.art(), KlassenSperre::Art::Gesperrt);
            dialogs.log.clear();
            globalsModule::reset();
            logik.eventOpen();
            EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Beenden);
            EXPECT_TRUE(dialogs.asked(QStringLiteral("ist schon in einem anderen Programm geöffnet")))
                << qPrintable(dialogs.texts().join('\n'));
        }
        globalsModule::reset();
        logik.eventOpen();
        EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Angenommen);
        EXPECT_FALSE(globalsModule::SekIDB.isReadOnly());
        for (const QString& name : {db, fall.anderer}) {
            const ZweiterLauf zweiter(name);
            EXPECT_EQ(zweiter.art(), KlassenSperre::Art::Belegt) << qPrintable(name);
        }
        globalsModule::reset();
        if (QFileInfo(fall.anderer).fileName() != QStringLiteral("7a.rbd")) {
            ASSERT_TRUE(QFile::remove(fall.anderer));
        }
        QFile::remove(ordnerLink);
        EXPECT_EQ(QDir(ordner).entryList(QDir::Files), QStringList{QStringLiteral("7a.rbd")});
    }
}

// Names made or removed while another run (a process of its own) holds the
// class still meet its lock: a hard link made beside the file or in another
// folder, a link, and the name that run came by removed. The question names
// who holds it where a lock file of a name of the file in its folder tells.
TEST_F(Sperre, NamesMadeOrRemovedWhileAnotherRunHoldsTheClassMeetItsLock)
{
    const QString ordner = QFileInfo(db).absolutePath();
    const QString anderswo = tempPath(QStringLiteral("anderer Ordner"));
    ASSERT_TRUE(QDir().mkpath(anderswo));
    auto hart = [](const QString& von, const QString& nach) {
        return ::link(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0;
    };
    const QString null = ordner + QStringLiteral("/0.rbd");
    struct Fall {
        const char* name;
        QString erster;               // the name the other run comes by
        std::function<bool()> vorher; // before it comes
        std::function<bool()> danach; // while it holds the class
        QString zweiter;              // the name of this login
        bool wer;                     // the question names who holds it
    };
    const Fall faelle[] = {
        {"harte Verknuepfung danach", db, [] { return true; }, [&] { return hart(db, null); }, null, true},
        {"harte Verknuepfung anderswo danach", db, [] { return true; },
         [&] { return hart(db, anderswo + QStringLiteral("/7b.rbd")); }, anderswo + QStringLiteral("/7b.rbd"), false},
        {"Verknuepfung danach", db, [] { return true; },
         [&] { return QFile::link(db, anderswo + QStringLiteral("/7a.rbd")); }, anderswo + QStringLiteral("/7a.rbd"),
         true},
        {"Name des anderen entfernt", null, [&] { return hart(db, null); }, [&] { return QFile::remove(null); }, db,
         false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_TRUE(fall.vorher());
        {
            const ZweiterLauf zweiter(fall.erster);
            ASSERT_EQ(zweiter.art(), KlassenSperre::Art::Gesperrt);
            ASSERT_TRUE(fall.danach());
            schreibePref(QStringLiteral("7a"), fall.zweiter);
            dialogs.log.clear();
            globalsModule::reset();
            logik.eventOpen();
            EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Beenden);
            const QStringList gefragt = dialogs.texts().filter(QStringLiteral("schon in einem anderen Programm"));
            ASSERT_EQ(gefragt.size(), 1) << qPrintable(dialogs.texts().join('\n'));
            const QString wer = dialogs.log[dialogs.texts().indexOf(gefragt.first())].explanation;
            EXPECT_EQ(wer.contains(QStringLiteral("auf dem Computer \"") + QSysInfo::machineHostName() + '"'), fall.wer)
                << qPrintable(wer);
            EXPECT_FALSE(globalsModule::SekIDB.isOpen());
        }
        // Once that run has ended, the class opens for writing by this name.
        globalsModule::reset();
        logik.eventOpen();
        EXPECT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Angenommen);
        EXPECT_FALSE(globalsModule::SekIDB.isReadOnly());
        globalsModule::reset();
        for (const QString& weg : {null, anderswo + QStringLiteral("/7b.rbd"), anderswo + QStringLiteral("/7a.rbd")})
            QFile::remove(weg);
        for (const QString& d : QDir(ordner).entryList({QStringLiteral("*.lock")}, QDir::Files))
            QFile::remove(ordner + '/' + d);
        EXPECT_EQ(QDir(ordner).entryList(QDir::Files), QStringList{QStringLiteral("7a.rbd")});
    }
}

// A refusal from opening the file ends the login attempt: while its message
// shows, the lock is released already and another run (a process of its
// own) takes the class, as while "Passwort nicht korrekt!" shows.
TEST_F(Sperre, ARefusalAtOpeningHoldsNoLockWhileItShows)
{
    struct Fall {
        const char* name;
        std::function<bool()> vorbereiten;
        QString meldung; // a part of the message's text
    };
    std::optional<SperrendesProgramm> anderes;
    const Fall faelle[] = {
        {"gesperrt",
         [&] {
             anderes.emplace(db);
             return anderes->gesperrt();
         },
         QStringLiteral("Datenbankfehler: 5")},
        {"erste Seite beschaedigt",
         [&] {
             QFile f(db);
             return f.open(QIODevice::ReadWrite) && f.seek(200) && f.write(QByteArray(300, 'x')) == 300;
         },
         QStringLiteral("Datenbankfehler")},
    };
    Database::setBusyTimeout(200);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_TRUE(fall.vorbereiten());
        std::optional<KlassenSperre::Art> waehrendDerMeldung;
        QString gezeigt;
        dialogs.log.clear();
        dialogs.waehrenddessen = [&](const AskedDialog& d) {
            if (waehrendDerMeldung)
                return;
            gezeigt = d.text + '\n' + d.explanation;
            const ZweiterLauf zweiter(db);
            waehrendDerMeldung = zweiter.art();
        };
        globalsModule::reset();
        logik.eventOpen();
        EXPECT_NE(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Angenommen);
        dialogs.waehrenddessen = nullptr;
        EXPECT_TRUE(gezeigt.contains(fall.meldung)) << qPrintable(gezeigt);
        EXPECT_EQ(waehrendDerMeldung, KlassenSperre::Art::Gesperrt);
        EXPECT_TRUE(KlassenSperre::gesperrt().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(KlassenSperre::dateiFuer(db)));
        anderes.reset();
    }
    Database::setBusyTimeout(3000);
}

// The lock released while the class stays open read-only (damage found in
// the session) keeps the class file's descriptor open: closing it would drop
// the locks SQLite holds on the file, and another program (a process of its
// own) could write into the middle of this run's transaction.
TEST_F(Sperre, ReleasedWhileOpenKeepsSQLitesLocks)
{
    ASSERT_EQ(logik.Pruefe(QStringLiteral("7a"), QStringLiteral("Geheim1"), false), E::Angenommen);
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("BEGIN IMMEDIATE")));
    KlassenSperre::loslassen();
    {
        const ZweiterLauf zweiter(db);
        EXPECT_EQ(zweiter.art(), KlassenSperre::Art::Gesperrt);
    }
    FremdesProgramm anderes;
    ASSERT_TRUE(anderes.starten(db, ClassDatabase::key()));
    ASSERT_EQ(anderes.sql(QStringLiteral("PRAGMA busy_timeout = 0")), QStringLiteral("ok"));
    EXPECT_EQ(anderes.sql(QStringLiteral("UPDATE Schueler SET Name = Name")), QStringLiteral("belegt"));
    EXPECT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("ROLLBACK")));
}

TEST_F(Sperre, FailedLoginReleasesTheLock)
{
    for (const char* falsch : {"a", "b", "c", "d"}) {
        logik.Pruefe(QStringLiteral("7a"), QLatin1String(falsch), false);
        EXPECT_FALSE(QFileInfo::exists(KlassenSperre::dateiFuer(db))) << falsch;
    }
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

#include "shell/PasswortLogik.h"

#include "shared/Backup.h"
#include "shared/ClassDatabase.h"
#include "shared/Clock.h"
#include "shared/Dateiabdruck.h"
#include "shared/Dateipruefung.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/FileTypes.h"
#include "shared/KlassenSperre.h"
#include "shared/Lesefehler.h"
#include "shared/NurLesen.h"
#include "shared/ProgramFolder.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "shell/App.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {
bool gleich(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// rs: the result of the table's "PRAGMA table_info(...)".
bool hatSpalte(const std::optional<ResultSet>& rs, const QString& column)
{
    for (int i = 0; rs && i < rs->size(); ++i)
        if (gleich(rs->row(i).text(QStringLiteral("name")), column))
            return true;
    return false;
}
} // namespace

namespace Anmeldung {
QString schuljahr(const QDate& d)
{
    const int y = d.year();
    return d.month() <= 7 ? QStringLiteral("%1/%2").arg(y - 1).arg(y) : QStringLiteral("%1/%2").arg(y).arg(y + 1);
}

QString findeDatenbank(bool pfadneu)
{
    QString pfad = DateiverwaltungUa::DBPfad;
    if (pfadneu)
        pfad.clear();
    if (!pfad.isEmpty()) {
        // A stored file renamed since to a name too long for its journal is
        // refused as when it is chosen, then the teacher chooses anew.
        if (QFileInfo(pfad).isFile() && DateiverwaltungUa::datenbanknameOk(pfad))
            return QFileInfo(pfad).absoluteFilePath();
        // A stored path whose file is gone: say so, then let the teacher choose.
        // One that cannot be looked at (a damaged disk, links in a loop) is
        // named as such, not reported missing.
        const Ergebnis da = DateiverwaltungUa::vorhanden(pfad);
        if (QFileInfo(pfad).isFile())
            DateiverwaltungUa::datenbankWaehlbar(pfad);
        else if (da.fehlgeschlagen())
            Dialogs::message(da.grund());
        else
            Dialogs::message(QStringLiteral("Datenbank nicht vorhanden."));
    }
    QDir oben(ProgramFolder::path());
    oben.cdUp();
    for (;;) {
        const QString gewaehlt =
            Dialogs::service().openFile(QStringLiteral("Wählen Sie die Klassendatenbank - Endung: .rbd"),
                                        fileTypeFilter(QStringLiteral("rbd")), oben.absolutePath());
        if (gewaehlt.isEmpty() || !QFileInfo(gewaehlt).isFile())
            return {};
        // The path goes into the settings, and SQLite writes its journal
        // beside the file: a file either cannot take is chosen anew.
        if (DateiverwaltungUa::datenbankWaehlbar(gewaehlt))
            return QFileInfo(gewaehlt).absoluteFilePath();
    }
}

bool schreibgeschuetzt(const QString& path)
{
    const QFileInfo ordner(QFileInfo(path).absolutePath());
    const auto schreibBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // SQLite writes its journal beside the file, so the folder counts too.
    return DateiverwaltungUa::istSchreibgeschuetzt(path) || !ordner.isWritable() ||
           !(ordner.permissions() & schreibBits);
}

void schreibschutzMelden(const QString& path)
{
    const QFileInfo datei(path);
    const QString was =
        DateiverwaltungUa::istSchreibgeschuetzt(path)
            ? QStringLiteral("Die Klassen-Datenbank \"") + datei.fileName() + QStringLiteral("\" ist schreibgeschützt.")
            : QStringLiteral("Der Ordner \"") + QDir::toNativeSeparators(datei.absolutePath()) +
                  QStringLiteral("\" mit der Klassen-Datenbank ist schreibgeschützt.");
    Dialogs::message(was,
                     QStringLiteral("Die Klasse wird nur zum Lesen geöffnet: Alles wird angezeigt, aber nichts "
                                    "gespeichert, weder in der Klassen-Datenbank noch in den Dateien der Klasse "
                                    "(Anmerkungen, Bausteine, Bemerkungstexte, Schülerbilder). Um in der Klasse zu "
                                    "arbeiten, den Schreibschutz aufheben und das Programm neu starten."));
}

Sicherungen sicherungen()
{
    Sicherungen s;
    const QDir ordner(QDir(globalsModule::OrdnKlasse).filePath(QStringLiteral("Sicherungskopien")));
    s.ordner = QDir::toNativeSeparators(ordner.absolutePath());
    // A folder that cannot be looked at is named so, not said to be missing.
    const Ergebnis da = DateiverwaltungUa::vorhanden(ordner.absolutePath());
    s.unpruefbar = da.fehlgeschlagen() ? da.grund() : QString();
    s.da = da.erledigt();
    // A copy of a damaged file is named so and replaces no good one.
    const QStringList kopien = s.da ? ordner.entryList({QStringLiteral("*.rbd")}, QDir::Files) : QStringList();
    for (const QString& k : kopien)
        s.gute = s.gute || !k.endsWith(QStringLiteral(" beschädigt.rbd"));
    return s;
}

QString keineGuteKopie(const Sicherungen& s)
{
    if (!s.unpruefbar.isEmpty())
        return s.unpruefbar;
    return s.da ? QStringLiteral("Im Ordner \"") + s.ordner + QStringLiteral("\" liegt keine gute Sicherungskopie.")
                : QStringLiteral("Neben der Klassen-Datenbank gibt es keinen Ordner \"Sicherungskopien\" (dort legt "
                                 "das Programm beim Beenden seine Sicherungskopien ab).");
}

QString sicherungskopieEinsetzen()
{
    const Sicherungen s = sicherungen();
    if (s.gute)
        return QStringLiteral("Bitte eine gute Sicherungskopie aus dem Ordner \"") + s.ordner +
               QStringLiteral("\" an die Stelle der Klassen-Datenbank kopieren und dann noch einmal anmelden.");
    return keineGuteKopie(s) + QStringLiteral(" Bitte die Klassen-Datenbank neu dort holen, wo sie angelegt wurde, "
                                              "oder eine Sicherungskopie von anderswo an ihre Stelle kopieren; dann "
                                              "noch einmal anmelden.");
}

bool oeffne(const QString& path, bool nurLesen, QString* schaden)
{
    using R = Database::OpenResult;
    using Z = Database::Zugriff;
    Database& db = globalsModule::SekIDB;
    globalsModule::DBbeschaedigt = false;
    // The attempt ends with the message: the file is closed and its lock
    // released first, so that another run is not told the class is open
    // while the message shows.
    auto aufgeben = [&db, &path](int code, const QString& text) {
        // A link at the name of a file SQLite keeps beside the class file is
        // no fault of the database: named, and the teacher may try again.
        const bool verknuepfung = db.verknuepfungGesehen();
        db.close();
        KlassenSperre::freigeben();
        if (verknuepfung)
            Dialogs::message(QStringLiteral("Die Klassen-Datenbank \"") + QFileInfo(path).fileName() +
                                 QStringLiteral("\" wird nicht geöffnet."),
                             text);
        else
            showDatabaseError(code, text);
    };
    const R r = db.open(path, ClassDatabase::key(), nurLesen ? Z::NurLesen : Z::Schreiben);
    if (r != R::Ok) {
        const int code = r == R::NotADatabase ? 26 : r == R::Missing ? 14 : db.lastErrorCode();
        QString text = db.lastError();
        // An enciphered file whose first page is damaged cannot be told from
        // one with another key: both fail at that page. The teacher learns
        // both, and where the backups are.
        if (r == R::NotADatabase)
            text += QStringLiteral("\n\nIst es die Klassen-Datenbank der Klasse, so ist sie beschädigt: Ihre erste "
                                   "Seite kann nicht gelesen werden. ") +
                    sicherungskopieEinsetzen();
        else if ((code & 0xff) == 11) // SQLITE_CORRUPT
            text += QStringLiteral("\n\n") + sicherungskopieEinsetzen();
        aufgeben(code, text);
        return false;
    }
    // A class database is made by another program and always holds Schueler
    // and Schule (with the password): an empty file (which SQLite would take
    // for an empty database) or any other SQLite file is refused before
    // anything could be written into it.
    auto tabellen = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    QStringList fehlend;
    for (const QString& noetig : {QStringLiteral("Schueler"), QStringLiteral("Schule")}) {
        bool da = false;
        for (int i = 0; tabellen && i < tabellen->size() && !da; ++i)
            da = gleich(tabellen->row(i).text(QStringLiteral("name")), noetig);
        if (!da)
            fehlend << noetig;
    }
    if (!tabellen || !fehlend.isEmpty()) {
        const int code = tabellen ? 26 : db.lastErrorCode();
        const QString text =
            tabellen
                ? QStringLiteral("Die Datei \"") + QFileInfo(path).fileName() +
                      (fehlend.size() == 1 ? QStringLiteral("\" ist keine Klassen-Datenbank (ihr fehlt die Tabelle ")
                                           : QStringLiteral("\" ist keine Klassen-Datenbank (ihr fehlen die "
                                                            "Tabellen ")) +
                      fehlend.join(QStringLiteral(" und ")) + QStringLiteral(").")
                : db.lastError();
        aufgeben(code, text);
        return false;
    }
    // A file as this program closed it last is not read whole here: its
    // check runs in the background once the start window shows.
    const bool abdruck = Dateiabdruck::unveraendert(path);
    const Ergebnis pruefung = abdruck ? Ergebnis::NichtsGefunden : db.quickCheck();
    using A = Dateipruefung::Anmeldung;
    if (pruefung.fehlgeschlagen()) {
        globalsModule::DBbeschaedigt = true;
        if (schaden)
            *schaden = pruefung.grund();
        if (!db.isReadOnly() && db.open(path, ClassDatabase::key(), Z::NurLesen) != R::Ok) {
            aufgeben(db.lastErrorCode(), db.lastError());
            return false;
        }
        Dateipruefung::anmeldung(A::Beschaedigt);
    } else {
        Dateipruefung::anmeldung(pruefung.erledigt() ? A::Geprueft : abdruck ? A::Abdruck : A::NichtGeprueft);
    }
    // Every refused write names why the class is read-only (the damage above
    // has said so already).
    if (db.isReadOnly() && !globalsModule::DBbeschaedigt)
        db.schreibenSperren(NurLesen::schreibsperre(NurLesen::grund()));
    return true;
}

namespace {
bool hatIdent(Database& db, const char* tableInfo)
{
    return hatSpalte(db.query(QLatin1String(tableInfo)), QStringLiteral("Ident"));
}

// Whether the upgrade has anything to add; reads only, so that an up-to-date
// file is not locked for writing at every login.
bool upgradeNoetig()
{
    Database& db = globalsModule::SekIDB;
    return !db.tableExists(QStringLiteral("ZBemerkung")) ||
           (db.tableExists(QStringLiteral("Schule")) && !hatIdent(db, "PRAGMA table_info(Schule)")) ||
           (db.tableExists(QStringLiteral("Jahrgaenge")) && !hatIdent(db, "PRAGMA table_info(Jahrgaenge)"));
}
} // namespace

Sperrung sperren(const QString& path, bool& nurLesen)
{
    const KlassenSperre::Versuch v = KlassenSperre::sperren(path);
    switch (v.art) {
    case KlassenSperre::Art::Belegt:
        nurLesen = KlassenSperre::nurLesenOeffnen(path, v.inhaber);
        return nurLesen ? Sperrung::Weiter : Sperrung::Beenden;
    case KlassenSperre::Art::KeineDatei:
        KlassenSperre::keineSperrdateiMelden(path, v);
        return Sperrung::Bleibt;
    default:
        return Sperrung::Weiter;
    }
}

namespace {
// The upgrade's statements inside the transaction t.
void upgradeIn(Transaction& t)
{
    if (!t.tableExists(QStringLiteral("ZBemerkung")) && t.ok())
        t.exec(QStringLiteral("CREATE TABLE ZBemerkung(SchNummer Integer, Stufe VarChar, BemNeig VarChar, "
                              "BemNoten VarChar, BemEntw VarChar)"));
    // A table the other program did not make gets no column here.
    // Table names cannot be bound, so each table has its own fixed statement.
    struct IdentSpalte {
        const char* table;
        const char* tableInfo;
        const char* alter;
    };
    static const IdentSpalte identSpalte[] = {
        {"Schule", "PRAGMA table_info(Schule)", "ALTER TABLE Schule ADD Column Ident VarChar"},
        {"Jahrgaenge", "PRAGMA table_info(Jahrgaenge)", "ALTER TABLE Jahrgaenge ADD Column Ident VarChar"},
    };
    for (const IdentSpalte& s : identSpalte) {
        if (t.ok() && t.tableExists(QLatin1String(s.table)) &&
            !hatSpalte(t.query(QLatin1String(s.tableInfo)), QStringLiteral("Ident")) && t.ok())
            t.exec(QLatin1String(s.alter));
    }
}
} // namespace

bool upgrade()
{
    if (!upgradeNoetig())
        return true;
    Transaction t(globalsModule::SekIDB);
    upgradeIn(t);
    return t.commit();
}

Ergebnis gespeichertesPasswort(QString& digest)
{
    digest.clear();
    Database& db = globalsModule::SekIDB;
    auto rs = db.query(QStringLiteral("SELECT rowid, * FROM Schule"));
    if (!rs)
        return Lesefehler::ausDatenbank(db);
    if (rs->isEmpty())
        return Ergebnis::NichtsGefunden;
    digest = rs->first().text(QStringLiteral("Ident"));
    return Ergebnis::Erledigt;
}

void passwortNichtGelesen(const Ergebnis& grund, bool beschaedigt, bool belegt)
{
    QString folge;
    if (beschaedigt)
        folge = QStringLiteral("Die Klasse wird nicht geöffnet, denn die Klassen-Datenbank ist beschädigt. ") +
                sicherungskopieEinsetzen();
    else if (belegt)
        folge = QStringLiteral("Die Klasse wird nicht geöffnet, solange ein anderes Programm die Klassen-Datenbank "
                               "sperrt. Bitte das andere Programm schließen und es dann noch einmal versuchen.");
    else
        folge = QStringLiteral("Die Klasse wird nicht geöffnet. Bitte es später noch einmal versuchen.");
    Dialogs::message(Lesefehler::text(QStringLiteral("Das Passwort der Klasse")),
                     grund.grund() + QStringLiteral("\n\n") + folge);
}

bool schreibePasswort(const QString& digest)
{
    // A class without a password may still have the old tables: they are
    // brought up to date with its first password, in the same transaction.
    const bool aufholen = upgradeNoetig();
    Transaction t(globalsModule::SekIDB);
    if (aufholen)
        upgradeIn(t);
    auto rs = t.query(QStringLiteral("SELECT rowid, * FROM Schule"));
    if (!rs)
        return false;
    if (rs->isEmpty()) {
        t.rollback();
        showDatabaseError(QStringLiteral("Die Tabelle Schule enthält keine Zeile."));
        return false;
    }
    t.exec(QStringLiteral("UPDATE Schule SET Ident = ? WHERE rowid = ?"), {digest, rs->first().rowid()});
    return t.commit();
}
} // namespace Anmeldung

void PasswortLogik::eventOpen()
{
    globalsModule::Schuljahr = Anmeldung::schuljahr(Clock::today());
    zaehler = 0;
    ausgang = !globalsModule::password.isEmpty();
    nurLesenFuer.clear();
    m_schaden.clear();
}

namespace {
// The class cannot be opened after all: nothing of it stays open, and nobody
// is kept out of it. A damage message a read queued is not shown either: the
// login says why it stops.
void klasseSchliessen()
{
    Dateipruefung::zuruecksetzen();
    globalsModule::SekIDB.close();
    KlassenSperre::freigeben();
    globalsModule::DBbeschaedigt = false;
    globalsModule::password.clear();
    globalsModule::ok1 = false;
    DateiverwaltungUa::DBPfad.clear();
}

// Why a class without a password cannot store the first one ("" when it
// can): a read-only class database, or a Schule table without a row.
QString keinPasswortSpeicherbar(bool schuleOhneZeile, const QString& schaden)
{
    const QString datei = DateiverwaltungUa::DBPfad;
    if (schuleOhneZeile) {
        const QString zeile = QStringLiteral("Die Tabelle \"Schule\" der Klassen-Datenbank enthält keine Zeile, in "
                                             "der es stehen könnte.\n\nBitte eine Klassen-Datenbank mit den Daten der "
                                             "Schule nehmen: ");
        const Anmeldung::Sicherungen s = Anmeldung::sicherungen();
        if (s.gute)
            return zeile + QStringLiteral("eine gute Sicherungskopie aus dem Ordner \"") + s.ordner +
                   QStringLiteral("\" an die Stelle der Klassen-Datenbank kopieren, oder die Klassen-Datenbank neu "
                                  "dort holen, wo sie angelegt wurde; dann noch einmal anmelden.");
        return zeile +
               QStringLiteral("die Klassen-Datenbank neu dort holen, wo sie angelegt wurde, und dann noch "
                              "einmal anmelden. ") +
               Anmeldung::keineGuteKopie(s);
    }
    if (!globalsModule::SekIDB.isReadOnly())
        return {};
    if (globalsModule::DBbeschaedigt)
        return QStringLiteral("Die Klassen-Datenbank ist beschädigt") +
               (schaden.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + schaden) + QStringLiteral("\n\n") +
               Anmeldung::sicherungskopieEinsetzen();
    switch (NurLesen::grund()) {
    case NurLesen::Grund::Schreibschutz:
        return (DateiverwaltungUa::istSchreibgeschuetzt(datei)
                    ? QStringLiteral("Die Klassen-Datenbank \"") + QFileInfo(datei).fileName() +
                          QStringLiteral("\" ist schreibgeschützt.")
                    : QStringLiteral("Der Ordner \"") + QDir::toNativeSeparators(QFileInfo(datei).absolutePath()) +
                          QStringLiteral("\" mit der Klassen-Datenbank ist schreibgeschützt.")) +
               QStringLiteral("\n\nBitte den Schreibschutz aufheben und dann noch einmal anmelden.");
    case NurLesen::Grund::AndererLauf:
        return QStringLiteral("Die Klassen-Datenbank ist in einem anderen Programm geöffnet und hier nur zum Lesen "
                              "geöffnet.\n\nBitte die Klasse dort schließen und dann noch einmal anmelden.");
    default:
        return QStringLiteral("Die Klassen-Datenbank ist nur zum Lesen geöffnet.\n\nBitte es später noch einmal "
                              "versuchen.");
    }
}
} // namespace

PasswortLogik::Ergebnis PasswortLogik::Pruefe(const QString& klass, const QString& passwort, bool pfadneu)
{
    // The class name names the settings file: a name with a folder in it
    // would read and write one elsewhere, one too long none at all.
    if (!DateiverwaltungUa::istKlassenname(klass)) {
        Dialogs::message(QStringLiteral("\"") + klass + QStringLiteral("\" ist kein Klassenname."),
                         QStringLiteral("Bitte die Klasse so eingeben, wie sie heißt, etwa \"7a\": ohne \"/\", "
                                        "\"\\\", \":\" und Steuerzeichen."));
        return Ergebnis::Bleibt;
    }
    if (DateiverwaltungUa::klassennameZuLang(klass)) {
        DateiverwaltungUa::klassennameZuLangMelden(klass);
        return Ergebnis::Bleibt;
    }
    globalsModule::Klasse = klass;
    DateiverwaltungUa::PrefKlasse = klass;
    m_schaden.clear();
    // Only read: written once the password is accepted, so that a wrong one
    // (or a class name that is none) leaves no settings behind.
    DateiverwaltungUa::loadPrefs(DateiverwaltungUa::NachDemLesen::Anmeldung);
    if (pfadneu)
        DateiverwaltungUa::DBPfad.clear();

    const QString datei = Anmeldung::findeDatenbank(pfadneu);
    if (datei.isEmpty()) {
        globalsModule::ok_ende = true;
        return Ergebnis::Beenden;
    }
    globalsModule::OrdnKlasse = QFileInfo(datei).absolutePath();
    DateiverwaltungUa::DBPfad = datei;
    // Opened read-only, so that nothing is written into it and later writes
    // report their own database errors. The teacher learns it once the
    // password is accepted.
    bool nurLesen = Anmeldung::schreibgeschuetzt(datei);
    NurLesen::setzen(NurLesen::Grund::Keiner);
    if (nurLesen) {
        NurLesen::setzen(NurLesen::Grund::Schreibschutz);
    } else if (nurLesenFuer == datei) {
        nurLesen = true; // chosen at an earlier try in this window
        NurLesen::setzen(NurLesen::Grund::AndererLauf);
    } else if (const Anmeldung::Sperrung s = Anmeldung::sperren(datei, nurLesen); s != Anmeldung::Sperrung::Weiter) {
        DateiverwaltungUa::DBPfad.clear();
        return s == Anmeldung::Sperrung::Bleibt ? Ergebnis::Bleibt : Ergebnis::Beenden;
    } else if (nurLesen) {
        nurLesenFuer = datei;
        NurLesen::setzen(NurLesen::Grund::AndererLauf);
    }

    if (!Anmeldung::oeffne(datei, nurLesen, &m_schaden)) {
        // Another program's lock may be gone at the next try: the window stays.
        // A link beside the file may be gone at the next try too.
        const bool bleibt = globalsModule::SekIDB.belegt() || globalsModule::SekIDB.verknuepfungGesehen();
        klasseSchliessen();
        return bleibt ? Ergebnis::Bleibt : Ergebnis::Beenden;
    }
    // A damaged file was opened read-only after all: it keeps nobody out.
    if (globalsModule::SekIDB.isReadOnly())
        KlassenSperre::loslassen();
    return pruefePasswort(passwort);
}

PasswortLogik::Ergebnis PasswortLogik::pruefePasswort(const QString& passwort)
{
    const QString admin = globalsModule::AdminPrefix + globalsModule::Klasse;
    // Nothing is written into the file before its password is accepted: a
    // file that only looks like a class database stays as it was.
    QString gespeichert;
    const ::Ergebnis gelesen = Anmeldung::gespeichertesPasswort(gespeichert);
    if (gelesen.fehlgeschlagen()) {
        // Taken for "no password yet", the initial password would open the class.
        const bool beschaedigt = globalsModule::SekIDB.schadenGesehen();
        const bool belegt = globalsModule::SekIDB.belegt();
        klasseSchliessen();
        Anmeldung::passwortNichtGelesen(gelesen, beschaedigt, belegt);
        return Ergebnis::Bleibt;
    }
    globalsModule::password = gespeichert;
    const QString digest = ClassDatabase::passwordDigest(passwort);
    if (globalsModule::password.isEmpty() && gleich(digest, ClassDatabase::initialPasswordDigest())) {
        // Said now, not after the new password was typed twice.
        const QString warum = keinPasswortSpeicherbar(gelesen.nichtsGefunden(), m_schaden);
        if (!warum.isEmpty()) {
            klasseSchliessen();
            Dialogs::message(QStringLiteral("Für die Klasse ist noch kein Passwort gespeichert, und es kann keines "
                                            "gespeichert werden."),
                             warum);
            return Ergebnis::Bleibt;
        }
        Dialogs::message(QStringLiteral("Bitte ein neues Passwort festlegen: es unter \"neues Passwort:\" und "
                                        "darunter noch einmal eingeben und \"neues Passwort speichern\" drücken.\n"
                                        "Dann öffnet sich die Klasse; bei jeder weiteren Anmeldung gilt das neue "
                                        "Passwort."));
        return Ergebnis::NeuesPasswort;
    }
    const bool richtig =
        (!globalsModule::password.isEmpty() && gleich(digest, globalsModule::password)) || gleich(passwort, admin);
    if (richtig) {
        if (!globalsModule::SekIDB.isReadOnly())
            Anmeldung::upgrade();
        DateiverwaltungUa::anmeldungSichern();
        globalsModule::ok1 = true;
        nurLesenMelden();
        return Ergebnis::Angenommen;
    }
    // Without a Schule row no password can be checked: the class's own
    // password would be refused as a wrong one until the program ends.
    if (gelesen.nichtsGefunden()) {
        const QString warum = keinPasswortSpeicherbar(true, m_schaden);
        klasseSchliessen();
        Dialogs::message(QStringLiteral("Das Passwort der Klasse kann nicht geprüft werden."), warum);
        return Ergebnis::Bleibt;
    }
    // While the window waits for another try, the class is not open here:
    // another run may open it meanwhile, and the next "Start" asks again.
    // The file is named: a stored path to another class's file is seen.
    const QString datei = QDir::toNativeSeparators(DateiverwaltungUa::DBPfad);
    klasseSchliessen();
    if (zaehler > 2)
        return Ergebnis::Beenden;
    ++zaehler;
    Dialogs::message(QStringLiteral("Passwort nicht korrekt!"),
                     QStringLiteral("Geprüft wurde das Passwort der Klassen-Datenbank \"") + datei +
                         QStringLiteral("\". Ist das nicht die Datei der Klasse, bitte \"neuer Pfad zur Datenbank\" "
                                        "ankreuzen und die richtige wählen."));
    return Ergebnis::Falsch;
}

void PasswortLogik::nurLesenMelden()
{
    if (NurLesen::grund() == NurLesen::Grund::Schreibschutz)
        Anmeldung::schreibschutzMelden(DateiverwaltungUa::DBPfad);
    if (!m_schaden.isEmpty())
        Dialogs::message(QStringLiteral("Die Klassen-Datenbank ist beschädigt."),
                         Dateipruefung::erklaerung(std::exchange(m_schaden, QString()), false));
}

PasswortLogik::Ergebnis PasswortLogik::neuesPasswort(const QString& klass, const QString& aktuell, const QString& neu,
                                                     const QString& bestaetigung, bool aenderung)
{
    // While a class is open the running class keeps its name; the class field
    // only names the class at the first login.
    if (!aenderung)
        globalsModule::Klasse = klass;
    const QString klasse = aenderung ? globalsModule::Klasse : klass;
    if (gleich(neu, klass) || gleich(neu, klasse)) {
        Dialogs::message(QStringLiteral("Das Passwort darf nicht der Klassenname sein."));
        return Ergebnis::Bleibt;
    }
    // An empty password would open the class to anyone, the initial one to
    // anyone who knows the program.
    if (neu.isEmpty()) {
        Dialogs::message(QStringLiteral("Das neue Passwort darf nicht leer sein."));
        return Ergebnis::Bleibt;
    }
    if (gleich(ClassDatabase::passwordDigest(neu), ClassDatabase::initialPasswordDigest())) {
        Dialogs::message(QStringLiteral("Das neue Passwort darf nicht das Anfangspasswort sein."));
        return Ergebnis::Bleibt;
    }
    const bool hattePasswort = !globalsModule::password.isEmpty();
    if (hattePasswort) {
        const bool bestaetigt = gleich(ClassDatabase::passwordDigest(aktuell), globalsModule::password) ||
                                gleich(aktuell, globalsModule::AdminPrefix + klasse);
        if (!bestaetigt) {
            Dialogs::message(QStringLiteral("Passwort nicht korrekt!"));
            return Ergebnis::Bleibt;
        }
    }
    const QString digest = ClassDatabase::passwordDigest(neu);
    if (!gleich(digest, ClassDatabase::passwordDigest(bestaetigung))) {
        Dialogs::message(QStringLiteral("Passwörter stimmen nicht überein."));
        return Ergebnis::Bleibt;
    }
    // Only a stored password counts: after a failed write (its message told
    // why) the old one stays, and a login without one does not go on.
    if (!Anmeldung::schreibePasswort(digest))
        return Ergebnis::Bleibt;
    globalsModule::password = digest;
    if (!hattePasswort) {
        // The login is accepted only now: its settings are written now.
        DateiverwaltungUa::anmeldungSichern();
        globalsModule::ok1 = true;
        return Ergebnis::Schliessen;
    }
    return ausgang ? Ergebnis::Schliessen : Ergebnis::Bleibt;
}

bool PasswortLogik::eventClose()
{
    if (globalsModule::ok1)
        return false;
    DateiverwaltungUa::DBPfad.clear();
    // No class was opened: another run may have it now.
    globalsModule::SekIDB.close();
    KlassenSperre::freigeben();
    return true;
}

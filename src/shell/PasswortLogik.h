#pragma once
#include "shared/Ergebnis.h"

#include <QDate>
#include <QString>

// The login check and the password setting of the login window, without the
// window: the window passes its fields in and acts on the outcome.
class PasswortLogik {
public:
    enum class Ergebnis {
        Angenommen,    // login accepted: the window closes
        Falsch,        // wrong password: the window stays for another try
        NeuesPasswort, // initial password: show the new-password fields
        Beenden,       // the program ends (no file chosen, no connection, fourth wrong password)
        Bleibt,        // nothing more happens; the window stays (a refusal said why)
        Schliessen,    // new password stored: the window closes
    };

    int zaehler = 0;      // wrong passwords typed in this window
    bool ausgang = false; // a password was stored when the window opened
    QString nurLesenFuer; // the file another run holds, opened read-only at a try in this window

    // The window's open event: school year, counters.
    void eventOpen();
    // "Start": finds and opens the class database and checks the password;
    // the database is upgraded only once the password is accepted.
    Ergebnis Pruefe(const QString& klass, const QString& passwort, bool pfadneu);
    // Its last step: the password against the class open in SekIDB (class
    // name in globalsModule::Klasse). A stored password that cannot be read
    // accepts none: the class is closed again and the window stays.
    Ergebnis pruefePasswort(const QString& passwort);
    // "neues Passwort speichern". In password-change mode (aenderung) the class
    // field does not rename the running class.
    Ergebnis neuesPasswort(const QString& klass, const QString& aktuell, const QString& neu,
                           const QString& bestaetigung, bool aenderung);
    // The window's close event; true when the program is to end. Without a
    // login the class database is closed and its lock released.
    static bool eventClose();

private:
    // Once the password is accepted: why the class opens read-only (its
    // file or folder write-protected, or damage the login's check found).
    // A login that is refused says only why.
    void nurLesenMelden();
    QString m_schaden; // the damage the login's check found ("" = none)
};

namespace Anmeldung {
// School year of a date: "2015/2016" up to 31 July 2016, "2016/2017" from 1 August.
QString schuljahr(const QDate& d);
// Finds the class database file: the stored path, else the chooser. "" = none.
QString findeDatenbank(bool pfadneu);
// The file cannot be written (its mode bits or its folder's, which the
// superuser would ignore): it is opened read-only.
bool schreibgeschuetzt(const QString& path);
// The one message for such a file: which is write-protected (the file or its
// folder), and that the class opens read-only and writes nothing.
void schreibschutzMelden(const QString& path);
// Opens the file into SekIDB (plain, else with the key; read-only when asked
// or when it proves damaged; a read-only class refuses every write with the
// reason NurLesen::grund() names); false after the message when it cannot be
// opened or is no class database (no table Schueler or Schule), and then
// SekIDB.belegt() tells whether another program's lock was the cause.
// Damage its whole-file check finds is not told here: it goes to *schaden.
// Writes nothing into the file.
bool oeffne(const QString& path, bool nurLesen = false, QString* schaden = nullptr);
// The backup folder beside the class database (OrdnKlasse), whether it
// exists, and whether it holds a copy not marked damaged.
struct Sicherungen {
    QString ordner;
    bool da = false;
    bool gute = false;
    QString unpruefbar; // why the folder cannot be looked at ("" when it can)
};
Sicherungen sicherungen();
// That there is no good copy: the folder holds none, or there is no folder.
QString keineGuteKopie(const Sicherungen& s);
// What to do for a good class database: "Bitte eine gute Sicherungskopie aus
// dem Ordner ... kopieren und dann noch einmal anmelden." when the folder
// holds one; else that it holds none (or is missing) and where else to get one.
QString sicherungskopieEinsetzen();
// What the class lock lets the login do.
enum class Sperrung {
    Weiter,  // locked, or no lock can be made (which keeps nobody from working)
    Beenden, // another run holds it and the teacher ends the login
    Bleibt,  // something else stands in the lock file's place: said why; the window stays
};
// Takes the lock of the file before it is opened for writing. When another
// run holds it, asks: "Nur zum Lesen öffnen" sets nurLesen and goes on.
Sperrung sperren(const QString& path, bool& nurLesen);
// Brings ZBemerkung and the Ident columns up to date in one transaction.
bool upgrade();
// The stored digest of the first Schule row: Erledigt with it ("" when the
// row holds none), NichtsGefunden without a row (no password either way),
// Fehler when it could not be read, which never means "no password".
Ergebnis gespeichertesPasswort(QString& digest);
// The message for a password that could not be read: why, and what to do
// (a damaged file: a backup copy; another program's lock: try again).
void passwortNichtGelesen(const Ergebnis& grund, bool beschaedigt, bool belegt);
// Writes the digest into the first Schule row, bringing the tables up to date
// in the same transaction; false after the message.
bool schreibePasswort(const QString& digest);
} // namespace Anmeldung

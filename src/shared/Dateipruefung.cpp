#include "shared/Dateipruefung.h"

#include "shared/ClassDatabase.h"
#include "shared/Dateiabdruck.h"
#include "shared/Dialogs.h"
#include "shared/KlassenSperre.h"
#include "shared/NurLesen.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QPointer>

#include <mutex>
#include <optional>
#include <thread>

namespace Dateipruefung {
namespace {
const char* const kTitel = "Die Klassen-Datenbank ist beschädigt.";

struct Lauf {
    std::thread thread;
    std::mutex mutex;
    std::optional<Ergebnis> ergebnis; // written by the thread, under the mutex
    QString pfad;
    int nummer = 0; // the run's check; a late delivery of an earlier one is ignored
    bool laeuft = false;

    ~Lauf()
    {
        if (thread.joinable())
            thread.join();
    }
};

Lauf& lauf()
{
    static Lauf l;
    return l;
}

// The state of this run, on the UI thread.
bool g_ganzGeprueft = false;
bool g_abdruck = false;
bool g_beschaedigt = false;
QString g_meldung; // the damage message still to show ("" = none)

void meldungZeigen()
{
    if (g_meldung.isEmpty())
        return;
    const QString erklaerung = std::exchange(g_meldung, QString());
    Dialogs::message(QString::fromUtf8(kTitel), erklaerung);
}

// On the UI thread: the result of check number, once.
void uebernehmen(int nummer)
{
    Lauf& l = lauf();
    std::optional<Ergebnis> e;
    {
        std::lock_guard<std::mutex> g(l.mutex);
        if (nummer != l.nummer || !l.laeuft || !l.ergebnis)
            return;
        e = std::exchange(l.ergebnis, std::nullopt);
        l.laeuft = false;
    }
    if (l.thread.joinable())
        l.thread.join();
    // The class was closed meanwhile: the result is of no file open now.
    if (!globalsModule::SekIDB.isOpen() || globalsModule::SekIDB.path() != l.pfad)
        return;
    if (e->erledigt())
        g_ganzGeprueft = !g_beschaedigt;
    else if (e->fehlgeschlagen())
        beschaedigt(e->grund());
}
} // namespace

QString erklaerung(const QString& grund, bool abJetzt)
{
    return grund +
           (abJetzt ? QStringLiteral("\n\nDamit der Schaden nicht größer wird, ist sie von jetzt an nur zum Lesen "
                                     "geöffnet: Eingaben können nicht mehr gespeichert werden. Bitte mit einer guten "
                                     "Sicherungskopie weiterarbeiten.")
                    : QStringLiteral("\n\nDamit der Schaden nicht größer wird, ist sie nur zum Lesen geöffnet: "
                                     "Eingaben können nicht gespeichert werden. Bitte mit einer guten "
                                     "Sicherungskopie weiterarbeiten.")) +
           QStringLiteral("\nEine Sicherungskopie dieser Datei wird als beschädigt benannt (\"... beschädigt.rbd\") "
                          "und darf keine gute Sicherungskopie ersetzen.");
}

void anmeldung(Anmeldung wie)
{
    Database& db = globalsModule::SekIDB;
    g_ganzGeprueft = wie == Anmeldung::Geprueft;
    g_abdruck = wie == Anmeldung::Abdruck;
    g_beschaedigt = wie == Anmeldung::Beschaedigt;
    g_meldung.clear();
    // A save then says why it writes nothing.
    if (g_beschaedigt)
        db.schreibenSperren(NurLesen::schreibsperre(NurLesen::Grund::Beschaedigt));
    db.setBeiSchaden([](const QString& grund) {
        beschaedigt(QStringLiteral("Beim Lesen oder Speichern meldete die Datenbank einen Schaden: ") + grund);
    });
}

Ergebnis pruefe(const QString& pfad, const QByteArray& key)
{
    Database d;
    const Database::OpenResult r = d.openWithKey(pfad, key, Database::Zugriff::NurLesen);
    if (r != Database::OpenResult::Ok) {
        const int code = d.lastErrorCode() & 0xff;
        // SQLITE_CORRUPT (11) and SQLITE_NOTADB (26): the file cannot even be opened.
        if (r == Database::OpenResult::NotADatabase || code == 11 || code == 26)
            return Ergebnis::fehler(d.lastError());
        return Ergebnis::NichtsGefunden;
    }
    return d.quickCheck();
}

void starten()
{
    Database& db = globalsModule::SekIDB;
    Lauf& l = lauf();
    if (!db.isOpen() || g_ganzGeprueft || g_beschaedigt || l.laeuft)
        return;
    if (l.thread.joinable())
        l.thread.join();
    const QString pfad = db.path();
    const QByteArray key = db.isEncrypted() ? ClassDatabase::key() : QByteArray();
    int nummer;
    {
        std::lock_guard<std::mutex> g(l.mutex);
        nummer = ++l.nummer;
        l.ergebnis.reset();
        l.pfad = pfad;
        l.laeuft = true;
    }
    QPointer<QCoreApplication> app = QCoreApplication::instance();
    l.thread = std::thread([pfad, key, nummer, app] {
        Ergebnis e = pruefe(pfad, key);
        Lauf& ziel = lauf();
        {
            std::lock_guard<std::mutex> g(ziel.mutex);
            ziel.ergebnis = std::move(e);
        }
        // Delivered to the UI thread; abwarten() takes it when it comes first.
        if (app)
            QMetaObject::invokeMethod(
                app, [nummer] { uebernehmen(nummer); }, Qt::QueuedConnection);
    });
}

bool laeuft()
{
    return lauf().laeuft;
}

void abwarten()
{
    Lauf& l = lauf();
    if (l.thread.joinable())
        l.thread.join();
    uebernehmen(l.nummer);
    meldungZeigen();
}

bool abdruckErlaubt()
{
    Database& db = globalsModule::SekIDB;
    if (g_beschaedigt || globalsModule::DBbeschaedigt || !db.isOpen())
        return false;
    if (!g_ganzGeprueft && !g_abdruck)
        return false;
    // A check earlier in the run saw the file before the run's last write:
    // the fingerprint describes the file as the check at its close finds it.
    // Read through the open connection, its cache left aside (a page damaged
    // after this run read it stays sound there): the file the run has open,
    // not whatever stands at its name by now.
    const Ergebnis e = db.quickCheckAusDatei();
    if (e.fehlgeschlagen()) {
        beschaedigt(e.grund());
        meldungZeigen();
        return false;
    }
    // Asked after the check: a commit of another program meanwhile counts too.
    return e.erledigt() && (g_ganzGeprueft || !db.fremdGeschrieben());
}

void beschaedigt(const QString& grund)
{
    using namespace globalsModule;
    if (g_beschaedigt)
        return;
    g_beschaedigt = true;
    g_ganzGeprueft = false;
    DBbeschaedigt = true;
    const bool warSchreibend = SekIDB.isOpen() && !SekIDB.isReadOnly();
    QString behalten;
    if (SekIDB.isOpen()) {
        SekIDB.schreibenSperren(NurLesen::schreibsperre(NurLesen::Grund::Beschaedigt));
        // Checked whole at its next login, whoever opens it.
        if (const Ergebnis r = Dateiabdruck::vergessen(SekIDB.path()); r.fehlgeschlagen())
            behalten = QStringLiteral("\n\n") + r.grund() +
                       QStringLiteral(" Darin merkt sich das Programm, welche Klassen-Datenbank es geprüft hat: Die "
                                      "nächste Anmeldung hält diese Datei deshalb zunächst für geprüft, und erst die "
                                      "Prüfung danach im Hintergrund findet die Beschädigung.");
    }
    // As after a login that found the damage: nobody is kept out of a file
    // this run no longer writes (the file stays open: its descriptor too).
    KlassenSperre::loslassen();
    g_meldung = erklaerung(grund, warSchreibend) + behalten;
    // Not in the middle of the read or write that met the damage.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &meldungZeigen, Qt::QueuedConnection);
}

void zuruecksetzen()
{
    Lauf& l = lauf();
    if (l.thread.joinable())
        l.thread.join();
    {
        std::lock_guard<std::mutex> g(l.mutex);
        ++l.nummer;
        l.ergebnis.reset();
        l.laeuft = false;
    }
    g_ganzGeprueft = false;
    g_abdruck = false;
    g_beschaedigt = false;
    g_meldung.clear();
}
} // namespace Dateipruefung

#include "shared/Backup.h"

#include "shared/Clock.h"
#include "shared/Dateiabdruck.h"
#include "shared/Dateipruefung.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/Dialogs.h"
#include "shared/KlassenSperre.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace globalsModule {
namespace {
bool kopierfehler(const QString& grund)
{
    Dialogs::message(QStringLiteral("Kopierfehler"), grund);
    return false;
}
} // namespace

QString sicherungsName(const QString& dbDateiname, const QDateTime& zeitpunkt, bool beschaedigt)
{
    const qsizetype punkt = dbDateiname.indexOf(QLatin1Char('.'));
    const QString basis = punkt < 0 ? dbDateiname : dbDateiname.left(punkt);
    return basis + QLatin1Char('(') + zeitpunkt.toString(QStringLiteral("dd.MM. HH.mm")) + QLatin1Char(')') +
           (beschaedigt ? QStringLiteral(" beschädigt") : QString()) + QStringLiteral(".rbd");
}

QString freierName(const QString& ordner, const QString& name)
{
    const QDir dir(ordner);
    if (!QFileInfo::exists(dir.filePath(name)))
        return name;
    const QString stamm = name.endsWith(QLatin1String(".rbd")) ? name.chopped(4) : name;
    for (int n = 2;; ++n) {
        const QString kandidat = stamm + QLatin1Char(' ') + QString::number(n) + QStringLiteral(".rbd");
        if (!QFileInfo::exists(dir.filePath(kandidat)))
            return kandidat;
    }
}

bool Sicherungskopie1()
{
    // A copy of a file the whole-file check finds damaged is named so.
    Dateipruefung::abwarten();
    const QDateTime jetzt = Clock::now(); // one moment for the whole name
    const QString dbPfad = DateiverwaltungUa::DBPfad;
    const QFileInfo db(dbPfad);
    if (dbPfad.isEmpty() || !db.isFile())
        return kopierfehler(QStringLiteral("Die Klassen-Datenbank wurde nicht gefunden: ") + dbPfad);
    const QString klassenordner = OrdnKlasse.isEmpty() ? db.absolutePath() : OrdnKlasse;
    const QString ordner = QDir(klassenordner).filePath(QStringLiteral("Sicherungskopien"));
    if (!QDir().mkpath(ordner))
        return kopierfehler(QStringLiteral("Der Ordner kann nicht angelegt werden: ") + ordner);
    // Never overwrite an earlier copy; the copy gets its final name at once.
    const QString ziel = QDir(ordner).filePath(freierName(ordner, sicherungsName(db.fileName(), jetzt, DBbeschaedigt)));
    QFile quelle(dbPfad);
    if (!quelle.open(QIODevice::ReadOnly))
        return kopierfehler(QStringLiteral("Die Klassen-Datenbank kann nicht gelesen werden (") + quelle.errorString() +
                            QStringLiteral(")."));
    const QByteArray bytes = quelle.readAll();
    if (quelle.error() != QFileDevice::NoError)
        return kopierfehler(QStringLiteral("Die Klassen-Datenbank kann nicht ganz gelesen werden (") +
                            quelle.errorString() + QStringLiteral(")."));
    // A full disk or a folder without rights gets its German reason, and no
    // half copy is left behind.
    const Ergebnis r = TextCodec::writeBytes(ziel, bytes);
    if (r.fehlgeschlagen())
        return kopierfehler(r.grund());
    return true;
}

void Sicherungskopie()
{
    // The whole-file check decides the fingerprint and the copy's name.
    Dateipruefung::abwarten();
    const bool sauber = SekIDB.isOpen() && !SekIDB.isReadOnly() && !DBbeschaedigt && !SekIDB.schadenGesehen() &&
                        Dateipruefung::abdruckErlaubt();
    const QString pfad = SekIDB.path();
    SekIDB.close();
    // Closed cleanly after writing: the next login need not read it whole.
    if (sauber)
        Dateiabdruck::merken(pfad);
    else
        Dateiabdruck::setzeOhneReparaturen(false);
    if (!ok_ende) {
        // Set first: whatever happens below, the question comes once per run.
        ok_ende = true;
        Question q;
        q.message = QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?");
        if (DBbeschaedigt)
            q.explanation = QStringLiteral("Die Klassen-Datenbank ist beschädigt: Die Kopie erhält den Zusatz "
                                           "\"beschädigt\" im Namen und darf keine gute Sicherungskopie ersetzen.");
        q.actionCaption = QStringLiteral("Speichern");
        q.cancelCaption = QStringLiteral("Ende");
        if (Dialogs::ask(q))
            Sicherungskopie1();
    }
    // After the copy: another run may write into the file from now on.
    KlassenSperre::freigeben();
}
} // namespace globalsModule

#include "shared/KlassenSperre.h"

#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>

#include <memory>

namespace KlassenSperre {
namespace {
struct Gehalten {
    QString dbPfad;
    std::unique_ptr<QLockFile> datei;
};

Gehalten& gehalten()
{
    static Gehalten g;
    return g;
}

Inhaber inhaberVon(const QLockFile& sperre, const QString& datei)
{
    Inhaber i;
    sperre.getLockInfo(&i.prozess, &i.rechner, &i.programm);
    const QFileInfo fi(datei);
    i.benutzer = fi.owner();
    i.seit = fi.lastModified();
    return i;
}

// "in \"kalvestra\" von \"anna\" auf dem Computer \"pc-12\" seit 10.12.2024, 16:56 Uhr"
QString werWannWo(const Inhaber& i)
{
    QStringList teile;
    if (!i.programm.isEmpty())
        teile << QStringLiteral("im Programm \"") + i.programm + QLatin1Char('"');
    if (!i.benutzer.isEmpty())
        teile << QStringLiteral("von \"") + i.benutzer + QLatin1Char('"');
    if (!i.rechner.isEmpty())
        teile << QStringLiteral("auf dem Computer \"") + i.rechner + QLatin1Char('"');
    if (i.seit.isValid())
        teile << QStringLiteral("seit ") +
                     QLocale(QLocale::German).toString(i.seit, QStringLiteral("dd.MM.yyyy, HH:mm")) +
                     QStringLiteral(" Uhr");
    if (teile.isEmpty())
        return QStringLiteral("Wer sie geöffnet hat, steht nicht in der Sperrdatei.");
    return QStringLiteral("Geöffnet ") + teile.join(QLatin1Char(' ')) + QLatin1Char('.');
}
} // namespace

QString dateiFuer(const QString& dbPfad)
{
    const QString zusatz = QStringLiteral(" in Benutzung.lock");
    const QFileInfo db(dbPfad);
    // QLockFile takes over a crashed run's lock through a second file, its
    // name with ".rmlock" behind: both must fit a file name.
    constexpr int hoechstens = DateiverwaltungUa::kNameHoechstens - 7;
    if ((db.fileName() + zusatz).toUtf8().size() <= hoechstens)
        return dbPfad + zusatz;
    // Cut, with a mark of the whole name, so that two long names alike at
    // their start keep locks of their own, and every run finds the same one.
    const QString merkmal =
        QLatin1Char('~') +
        QString::fromLatin1(QCryptographicHash::hash(db.fileName().toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const int rest = hoechstens - int((merkmal + zusatz).toUtf8().size());
    return QDir(db.path()).filePath(DateiverwaltungUa::gekuerzt(db.fileName(), rest) + merkmal + zusatz);
}

Versuch sperren(const QString& dbPfad)
{
    Gehalten& g = gehalten();
    const QString pfad = QFileInfo(dbPfad).absoluteFilePath();
    if (g.datei && g.dbPfad == pfad)
        return {Art::Gesperrt, {}};
    freigeben();
    auto datei = std::make_unique<QLockFile>(dateiFuer(pfad));
    // The lock lasts as long as the class is open, hours at a time: it is
    // never taken for stale by its age, only when its run has ended on this
    // computer.
    datei->setStaleLockTime(0);
    if (datei->tryLock(0)) {
        g.dbPfad = pfad;
        g.datei = std::move(datei);
        return {Art::Gesperrt, {}};
    }
    // A folder in the lock file's place is no other run's lock: no lock can be made.
    if (datei->error() == QLockFile::LockFailedError && !QFileInfo(dateiFuer(pfad)).isDir())
        return {Art::Belegt, inhaberVon(*datei, dateiFuer(pfad))};
    return {Art::Unmoeglich, {}};
}

void freigeben()
{
    Gehalten& g = gehalten();
    g.datei.reset(); // unlocks and removes the file
    g.dbPfad.clear();
}

QString gesperrt()
{
    return gehalten().dbPfad;
}

bool nurLesenOeffnen(const QString& dbPfad, const Inhaber& inhaber)
{
    Question q;
    q.message = QStringLiteral("Die Klassen-Datenbank \"") + QFileInfo(dbPfad).fileName() +
                QStringLiteral("\" ist schon in einem anderen Programm geöffnet.");
    q.explanation =
        werWannWo(inhaber) +
        QStringLiteral("\n\nWenn zwei Programme in dieselbe Klassen-Datenbank speichern, überschreiben sie einander "
                       "die Eingaben. Die Klasse kann hier nur zum Lesen geöffnet werden: Eingaben können dann nicht "
                       "gespeichert werden.\n\nLäuft dort kein Programm mehr (etwa nach einem Absturz auf einem "
                       "anderen Computer), kann die Datei \"") +
        QFileInfo(dateiFuer(dbPfad)).fileName() + QStringLiteral("\" neben der Klassen-Datenbank gelöscht werden.");
    q.actionCaption = QStringLiteral("Nur zum Lesen öffnen");
    q.cancelCaption = QStringLiteral("Beenden");
    return Dialogs::ask(q);
}
} // namespace KlassenSperre

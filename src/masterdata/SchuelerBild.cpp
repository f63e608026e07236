#include "masterdata/SchuelerBild.h"

#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"
#include "shared/FileTypes.h"
#include "shared/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace SchuelerBild {
namespace {
const char* const kTypen[] = {"image/jpeg", "image/gif", "image/pict", "image/png", "image/tiff", "image/x-bmp"};
const QString kOrdner = QStringLiteral("Bilder");

void fehler(const QString& grund)
{
    Dialogs::message(QStringLiteral("Das Bild konnte nicht gespeichert werden."), grund);
}
} // namespace

QStringList endungen()
{
    QStringList e;
    for (const char* t : kTypen)
        if (const FileType* ft = fileTypeByName(QLatin1String(t)))
            e << ft->endings();
    return e;
}

bool nimmtDatei(const QString& pfad)
{
    return endungen().contains(QFileInfo(pfad).suffix().toLower());
}

QImage ausDatei(const QString& pfad)
{
    QImageReader r(pfad);
    r.setAutoTransform(true);
    return globalsModule::GetThumbnail(r.read());
}

QString dateiName(const QString& name, const QString& vorname)
{
    QString n = name + vorname.left(2);
    n.replace(QLatin1Char('/'), QLatin1Char('-'));
    return n + QStringLiteral(".jpg");
}

QString pfad(const QString& name, const QString& vorname)
{
    return QDir(ProgramFolder::child(kOrdner)).filePath(dateiName(name, vorname));
}

Ergebnis speichere(const QImage& bild, const QString& name, const QString& vorname)
{
    if (bild.isNull())
        return Ergebnis::NichtsZuTun;
    if (name.trimmed().isEmpty()) {
        Dialogs::message(QStringLiteral("Das Bild kann erst gespeichert werden, wenn der Name des Schülers "
                                        "eingetragen ist."));
        return Ergebnis::NichtsZuTun;
    }
    const QString ordner = ProgramFolder::child(kOrdner);
    if (!QDir().mkpath(ordner)) {
        fehler(QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden.").arg(QDir::toNativeSeparators(ordner)));
        return Ergebnis::Fehler;
    }
    const QString ziel = pfad(name, vorname);
    QSaveFile f(ziel);
    if (!f.open(QIODevice::WriteOnly)) {
        fehler(QStringLiteral("Die Datei „%1“ kann nicht angelegt werden: %2")
                   .arg(QDir::toNativeSeparators(ziel), f.errorString()));
        return Ergebnis::Fehler;
    }
    QImageWriter w(&f, "jpeg");
    // JPEG has no transparency: the thumbnail's empty corners become white.
    QImage flach(bild.size(), QImage::Format_RGB32);
    flach.fill(Qt::white);
    {
        QPainter p(&flach);
        p.drawImage(0, 0, bild);
    }
    if (!w.write(flach)) {
        fehler(QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2")
                   .arg(QDir::toNativeSeparators(ziel), w.errorString()));
        return Ergebnis::Fehler;
    }
    if (!f.commit()) {
        fehler(QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2")
                   .arg(QDir::toNativeSeparators(ziel), f.errorString()));
        return Ergebnis::Fehler;
    }
    return Ergebnis::Gespeichert;
}
} // namespace SchuelerBild

#include "competence/RasterDatei.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/Dialogs.h"
#include "shared/ProgramFolder.h"
#include "shared/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace RasterDatei {
namespace {
QString imOrdner(const QString& ordner, const QString& name)
{
    if (ordner.isEmpty())
        return {};
    const QString pfad = QDir(ordner).absoluteFilePath(name);
    return QFileInfo(pfad).isFile() ? pfad : QString();
}
} // namespace

QString leseOrdner()
{
    return ProgramFolder::child(QStringLiteral("Kompetenzraster"));
}

QString finde(const QString& name)
{
    if (name.isEmpty())
        return {};
    QString pfad = imOrdner(leseOrdner(), name);
    if (pfad.isEmpty())
        pfad = imOrdner(DateiverwaltungUa::OrdnKompetenzen, name);
    if (pfad.isEmpty()) {
        const QString ordner =
            Dialogs::service().chooseFolder(QStringLiteral("Ordner 'Kompetenzraster'"), ProgramFolder::path(),
                                            QStringLiteral("Ordner 'Kompetenzraster'"));
        pfad = imOrdner(ordner, name);
    }
    return pfad;
}

bool KompetenzenLesen(const QString& name, KompetenzRaster& r)
{
    if (name.isEmpty())
        return false;
    const QString pfad = finde(name);
    if (pfad.isEmpty()) {
        Dialogs::message(QStringLiteral("Ordner 'Kompetenzraster' nicht gefunden."));
        return false;
    }
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        Dialogs::message(QStringLiteral("Die Rasterdatei \"%1\" kann nicht gelesen werden.").arg(name),
                         f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        Dialogs::message(QStringLiteral("Die Rasterdatei \"%1\" kann nicht gelesen werden.").arg(name),
                         f.errorString());
        return false;
    }
    KompetenzRasterLeser::lese(name, TextCodec::decodeImport(bytes), r);
    return true;
}
} // namespace RasterDatei

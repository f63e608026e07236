#include "competence/RasterDatei.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"
#include "shared/ProgramFolder.h"
#include "shared/TextCodec.h"

#include <QDir>
#include <QFile>

namespace RasterDatei {
namespace {
QString imOrdner(const QString& ordner, const QString& name)
{
    if (ordner.isEmpty())
        return {};
    // Whatever stands there by the name, or whatever the system cannot say
    // anything about, is the grid file: one that cannot be read is named, not
    // passed over for a folder the teacher is asked for.
    const QString pfad = QDir(ordner).absoluteFilePath(name);
    return DateiverwaltungUa::fehlt(pfad) ? QString() : pfad;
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
    QByteArray bytes;
    if (const Ergebnis gelesen = TextCodec::readBytes(pfad, bytes); !gelesen.erledigt()) {
        Dialogs::message(QStringLiteral("Die Rasterdatei \"%1\" kann nicht gelesen werden.").arg(name),
                         gelesen.fehlgeschlagen() ? gelesen.grund() : QStringLiteral("Sie ist nicht mehr vorhanden."));
        return false;
    }
    KompetenzRasterLeser::lese(name, TextCodec::decodeImport(bytes), r);
    return true;
}
} // namespace RasterDatei

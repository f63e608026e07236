#pragma once
#include "shared/Ergebnis.h"
#include "shared/SchuelerIdentitaet.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QMimeData;

// The pupil's picture: a dropped picture becomes a thumbnail, which is saved
// as a JPEG file in the class's folder of photos below "Bilder" in the
// program folder, and shown again for the pupil it was saved for.
namespace SchuelerBild {
// The endings of the picture files the well accepts (JPEG, GIF, PICT, PNG,
// TIFF, BMP), lower case without a point.
QStringList endungen();
bool nimmtDatei(const QString& pfad);
// The thumbnail of a picture file into daumen (null on failure), the picture
// read at the thumbnail's size: Fehler naming the file when it is missing,
// cannot be read (PICT) or is refused (DateiverwaltungUa::leseBilddatei,
// leseBild).
Ergebnis ausDatei(const QString& pfad, QImage& daumen);
// The same for a picture's bytes (a file's name for the message).
Ergebnis ausBytes(const QByteArray& bytes, const QString& name, QImage& daumen);
// The same for a picture dropped as picture data (DateiverwaltungUa::leseBild):
// NichtsGefunden when the data hold none.
Ergebnis ausDaten(const QMimeData* daten, QImage& daumen);

// The file name of the pupil's photo: surname + whole first name as his
// files are named (SchuelerDateien::bildnamen, "BrandtTimo.jpg"); "" when
// that name would leave its folder (globalsModule::DateinameImOrdner).
QString dateiName(const QString& name, const QString& vorname);
// The path the picture is saved under, in the class's folder of photos
// (SchuelerDateien::bildOrdner); "" for such a name or class name.
QString pfad(const QString& name, const QString& vorname);

// Writes the thumbnail as JPEG, replacing an earlier file only when the new
// one is whole. An empty well: NichtsGefunden; a class open read-only
// (NurLesen), an empty surname, a name that makes no file name (the message
// names the pupil), a name that another pupil's names give too (the photo
// would be both's), pupils that cannot be read and a failed write fail with
// the reason, and nothing is written.
Ergebnis speichere(const QImage& bild, const QString& name, const QString& vorname);

// The thumbnail of the pupil's photo (SchuelerDateien::bild): Erledigt;
// NichtsGefunden (daumen null) when he has none, hinweis then naming an old
// photo that several pupils of the class could claim (else ""); Fehler when
// the photo or the class's pupils cannot be read.
Ergebnis lade(const SchuelerIdentitaet::Schueler& schueler, QImage& daumen, QString& hinweis);
} // namespace SchuelerBild

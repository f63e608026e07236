/*
 * Turns picture files, raw bytes or dropped data into a thumbnail, writes it as a JPEG named after
 * the pupil and finds it again. A stored photo takes the same way as a dropped file: lade finds
 * its path, ausDatei reads the bytes and ausBytes decodes and shrinks them. speichere gets only
 * the finished thumbnail, never the original picture. Nothing is remembered between calls; the
 * folder and the class's pupils are asked for anew each time.
 */
#include "masterdata/SchuelerBild.h"

#include "shared/Bilddatei.h"
#include "shared/Dateianlage.h"
#include "shared/FileHelpers.h"
#include "shared/FileTypes.h"
#include "shared/NurLesen.h"
#include "shared/ProgramFolder.h"
#include "shared/SchuelerDateien.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

namespace SchuelerBild {
namespace {
const char* const kTypen[] = {"image/jpeg", "image/gif", "image/pict", "image/png", "image/tiff", "image/x-bmp"};
// The thumbnail's longer side (globalsModule::GetThumbnail): a picture is
// read no larger, scaled while it is read where its decoder can.
constexpr int kDaumenSeite = 96;

Ergebnis fehler(const QString& grund)
{
    return Ergebnis::fehler(QStringLiteral("Das Bild konnte nicht gespeichert werden. ") + grund);
}
} // namespace

QStringList endungen()
{
    QStringList e;
    // A type that fileTypeByName does not know adds no endings, so nimmtDatei refuses its files.
    for (const char* t : kTypen)
        if (const FileType* ft = fileTypeByName(QLatin1String(t)))
            e << ft->endings();
    return e;
}

bool nimmtDatei(const QString& pfad)
{
    // Only the last ending counts, in any case: "Timo.alt.JPG" is looked up as "jpg". The content
    // is not looked at here.
    return endungen().contains(QFileInfo(pfad).suffix().toLower());
}

Ergebnis ausDatei(const QString& pfad, QImage& daumen)
{
    // A file gone since it was dropped is said so, too.
    QByteArray bytes;
    if (const Ergebnis r = DateiverwaltungUa::leseBilddatei(pfad, bytes); !r.erledigt()) {
        // ausBytes is not reached on this path, so an earlier thumbnail has to be cleared here.
        daumen = QImage();
        return r;
    }
    return ausBytes(bytes, QFileInfo(pfad).fileName(), daumen);
}

Ergebnis ausBytes(const QByteArray& bytes, const QString& name, QImage& daumen)
{
    QImage bild;
    const Ergebnis r = DateiverwaltungUa::leseBild(bytes, name, bild, kDaumenSeite);
    // Set before r is looked at, so a failed read also replaces what daumen held.
    daumen = globalsModule::GetThumbnail(bild);
    return r;
}

Ergebnis ausDaten(const QMimeData* daten, QImage& daumen)
{
    QImage bild;
    const Ergebnis r = DateiverwaltungUa::leseBild(daten, QString(), bild, kDaumenSeite);
    daumen = globalsModule::GetThumbnail(bild);
    return r;
}

QString dateiName(const QString& name, const QString& vorname)
{
    const QString n = SchuelerDateien::bildnamen()({0, name, vorname}).eigen;
    return globalsModule::DateinameImOrdner(n) ? n : QString();
}

QString pfad(const QString& name, const QString& vorname)
{
    const QString n = dateiName(name, vorname);
    const QString ordner = SchuelerDateien::bildOrdner();
    // Both parts are checked before joining: an empty QDir path means the working directory, and
    // an empty file name would give the folder itself.
    return n.isEmpty() || ordner.isEmpty() ? QString() : QDir(ordner).filePath(n);
}

Ergebnis speichere(const QImage& bild, const QString& name, const QString& vorname)
{
    if (bild.isNull())
        return Ergebnis::NichtsGefunden;
    if (const Ergebnis r = NurLesen::pruefen(); r.fehlgeschlagen())
        return r;
    // A surname of blanks counts as empty, but name goes on untrimmed. An empty first name is not
    // refused here.
    if (name.trimmed().isEmpty())
        return Ergebnis::fehler(
            QStringLiteral("Das Bild kann erst gespeichert werden, wenn der Name des Schülers eingetragen ist."));
    const QString datei = dateiName(name, vorname);
    if (datei.isEmpty())
        return Ergebnis::fehler(globalsModule::DateinameAbgelehnt(name, vorname));
    const QString ordner = SchuelerDateien::bildOrdner();
    if (ordner.isEmpty())
        return fehler(QStringLiteral("Aus dem Klassennamen „%1“ entsteht kein zulässiger Ordnername.")
                          .arg(globalsModule::Klasse));
    // A photo under a name two pupils' names give would be shown for both.
    QList<SchuelerIdentitaet::Schueler> klasse;
    if (const Ergebnis r = SchuelerIdentitaet::klassenSchueler(klasse); !r.erledigt())
        return fehler(r.grund());
    if (const SchuelerIdentitaet::Zuordnung z =
            SchuelerIdentitaet::wessenDatei(datei, klasse, SchuelerDateien::bildnamen());
        z.strittig())
        return fehler(SchuelerIdentitaet::strittigeDatei(datei, z, SchuelerDateien::bildnamen()));
    // JPEG has no transparency: the thumbnail's empty corners become white.
    QImage flach(bild.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill must come before the drawing.
    flach.fill(Qt::white);
    {
        // The block ends the painter before the writer reads flach.
        QPainter p(&flach);
        p.drawImage(0, 0, bild);
    }
    QByteArray jpeg;
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter w(&puffer, "jpeg");
    if (!w.write(flach))
        return fehler(w.errorString());
    // The folder is made only once the JPEG is complete in memory, so a failed encoding leaves the
    // disk as it was.
    if (const Ergebnis r = Dateianlage::ordnerAnlegen(ordner); r.fehlgeschlagen())
        return fehler(r.grund());
    return TextCodec::writeBytes(QDir(ordner).filePath(datei), jpeg);
}

Ergebnis lade(const SchuelerIdentitaet::Schueler& schueler, QImage& daumen, QString& hinweis)
{
    // Cleared first, so an early return cannot leave the previous pupil's photo or hint.
    daumen = QImage();
    hinweis.clear();
    QList<SchuelerIdentitaet::Schueler> klasse;
    if (const Ergebnis r = SchuelerIdentitaet::klassenSchueler(klasse); !r.erledigt())
        return r;
    QString datei;
    if (const Ergebnis r = SchuelerDateien::bild(schueler, klasse, datei, hinweis); !r.erledigt())
        return r;
    return ausDatei(datei, daumen);
}
} // namespace SchuelerBild

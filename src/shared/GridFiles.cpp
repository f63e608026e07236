/*
 * Lists the competence folder, sorts the file names and keeps those that fit the class's grade as
 * the new KompFiles.
 */
#include "shared/GridFiles.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/FileHelpers.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace MenueListboxPopup {
namespace {
bool hatZiffer(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}
} // namespace

QStringList waehleRaster(const QStringList& namen, int klStufe)
{
    const QString stufe = QString::number(klStufe);
    QStringList gewaehlt;
    for (const QString& n : namen) {
        // Lets pending events such as repaints run during the loop; clicks and keys stay queued
        // until later.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!n.startsWith(QLatin1String("Komp"), Qt::CaseInsensitive))
            continue;
        // Put in front wherever it stands in the list, and tested first because it has no digit
        // and would otherwise be appended in its sorted place.
        if (n.compare(QLatin1String("KompetenzenFueb.txt"), Qt::CaseInsensitive) == 0)
            gewaehlt.prepend(n);
        else if (n.contains(stufe, Qt::CaseInsensitive) || !hatZiffer(n.left(n.size() - 4)))
            gewaehlt.append(n); // a grid without a number serves every grade
    }
    return gewaehlt;
}

Ergebnis HoleFiles()
{
    const QString& ordner = DateiverwaltungUa::OrdnKompetenzen;
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir())
        return Ergebnis::NichtsGefunden;
    // A folder that cannot be listed is no folder without grids.
    const DateiverwaltungUa::Ordnerinhalt inhalt(QFile::encodeName(ordner));
    if (inhalt.gelesen().fehlgeschlagen())
        return inhalt.gelesen();
    const QList<QByteArray> unterordner = inhalt.unterordner();
    QStringList namen;
    // Hidden entries and subfolders are left out, compared as raw bytes before the names are
    // decoded.
    for (const QByteArray& n : inhalt.namen())
        if (!n.startsWith('.') && !unterordner.contains(n))
            namen << QFile::decodeName(n);
    // The platform lists in no fixed order; sorted names give the same popup every time.
    std::sort(namen.begin(), namen.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that differ only in case are ordered by their characters, "Komp7.txt" before
        // "komp7.txt"; otherwise their order would be left open.
        return c != 0 ? c < 0 : a < b;
    });
    // Replaces the whole list; when no name fits it becomes empty and the result is still
    // Erledigt.
    DateiverwaltungUa::KompFiles = waehleRaster(namen, globalsModule::KlStufe);
    return Ergebnis::Erledigt;
}

} // namespace MenueListboxPopup

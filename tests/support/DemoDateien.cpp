/*
 * Copies demo files from the program folder into a test's folder, stopping with a test failure at
 * the first one that cannot be copied.
 */
#include "support/DemoDateien.h"

#include "competence/RasterDatei.h"
#include "shared/DateiverwaltungUa.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

bool kopiereProgrammDateien(const QString& ordner, const QString& ziel)
{
    const QDir quelle(QStringLiteral(KALV_PROGRAM_DIR "/") + ordner);
    if (!QDir().mkpath(ziel)) {
        ADD_FAILURE() << "Ordner nicht angelegt: " << ziel.toStdString();
        return false;
    }
    // Takes only the files directly in the folder. QFile::copy does not overwrite, so a second
    // call into the same ziel fails.
    for (const QString& n : quelle.entryList(QDir::Files))
        if (!QFile::copy(quelle.filePath(n), QDir(ziel).filePath(n))) {
            ADD_FAILURE() << "nicht kopiert: " << n.toStdString();
            return false;
        }
    return true;
}

bool demoRasterEinrichten()
{
    const QString ziel = RasterDatei::leseOrdner();
    DateiverwaltungUa::OrdnKompetenzen = ziel;
    return kopiereProgrammDateien(QStringLiteral("Kompetenzraster"), ziel);
}

// A grid's level label naming a picture file (the logo in the level columns
// of the assessment sheet), with any bytes in that file: the sheet draws it at
// most once per call, at the column's width (to the point), and never decodes
// a picture larger than the program's limit.
#include "Pruefe.h"
#include "competence/KompetenzBogen.h"
#include "competence/RasterDatei.h"
#include "printing/RecordingGraphics.h"
#include "shared/DruckState.h"
#include "shared/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir programm;
    static const bool eingerichtet = [] {
        ProgramFolder::setPath(programm.path());
        return QDir().mkpath(RasterDatei::leseOrdner());
    }();
    pruefe(eingerichtet);
    QFile f(QDir(RasterDatei::leseOrdner()).filePath(QStringLiteral("logo.png")));
    pruefe(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pruefe(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    f.close();

    Druck::RecordingGraphics rec;
    for (int faktor : {1, 2}) {
        Druck::factor = faktor;
        rec.aufrufe.clear();
        Stufenbilder bilder; // a new printout each time
        KompetenzBogen::Logo1(rec, 117, 389, QStringLiteral("logo.png"), 40, bilder);
        const auto bilder = rec.nur(QStringLiteral("DrawPicture"));
        pruefe(bilder.size() <= 1);
        for (const auto& b : bilder)
            pruefe(qAbs(b.x2 - 40 * faktor) <= 1 && b.y2 >= 0);
    }
    Druck::factor = 1;
    return 0;
}

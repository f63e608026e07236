// A grid's level label naming a picture file (the logo in the level columns
// of the assessment sheet), with any bytes in that file: the sheet draws it at
// most once per call, at the column's width (to the point), decodes it at most
// once for a printout, never decodes a picture larger than the program's
// limit, and says why it leaves out one that is there.
#include "Pruefe.h"
#include "competence/KompetenzBogen.h"
#include "competence/RasterDatei.h"
#include "printing/RecordingGraphics.h"
#include "shared/Bilddatei.h"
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
    // One printout: its preview and its print decode the picture once.
    Stufenbilder stufenbilder;
    const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
    for (int faktor : {1, 2}) {
        Druck::factor = faktor;
        rec.aufrufe.clear();
        KompetenzBogen::Logo1(rec, 117, 389, QStringLiteral("logo.png"), 40, stufenbilder);
        const auto bilder = rec.nur(QStringLiteral("DrawPicture"));
        pruefe(bilder.size() <= 1);
        for (const auto& b : bilder)
            pruefe(qAbs(b.x2 - 40 * faktor) <= 1 && b.y2 >= 0);
        // Drawn, or left out with the reason.
        pruefe(bilder.isEmpty() != stufenbilder.gruende().isEmpty());
    }
    pruefe(DateiverwaltungUa::dekodierteBilder() - vorher <= 1);
    Druck::factor = 1;
    return 0;
}

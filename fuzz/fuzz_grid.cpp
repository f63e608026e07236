// Feeds arbitrary bytes as a competence grid file through the grid reader:
// whatever the markers, their order or the encoding, reading must not crash,
// must keep the arrays' sizes and must give a sane number of levels.
#include "Pruefe.h"
#include "competence/KompetenzRaster.h"
#include "shared/TextCodec.h"

#include <cstdint>
#include <cstdlib>

namespace {
void lies(const QString& name, const QString& text, KompetenzRaster& r)
{
    KompetenzRasterLeser::lese(name, text, r);
    pruefe(r.kompetenz.size() == 34 && r.KompetenzTitel.size() == 6 && r.KompetenzAnrede.size() == 6 &&
           r.KompetenzSkala.size() == 7);
    if (text.isEmpty())
        return; // an empty file leaves name, levels and school line alone
    pruefe(r.SkalaAnz >= 1 && r.SkalaAnz <= 6);
    for (int k = 1; k <= 4; ++k) {
        for (int l = 1; l <= 8; ++l) {
            const QString& t = r.kompetenz[8 * (k - 1) + l];
            // An entry begins with its own marker and ends before the first "--".
            pruefe(t.isEmpty() || t.startsWith(QStringLiteral("%1.%2").arg(k).arg(l)));
            pruefe(!t.contains(QStringLiteral("--")));
        }
        pruefe(!r.KompetenzAnrede[k].contains(QLatin1Char(')')));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = TextCodec::decodeImport(bytes);
    KompetenzRaster r;
    lies(QStringLiteral("KompetenzenFueb.txt"), text, r);
    // A second read on the same grid (state that a read keeps), CR line ends.
    QString cr = text;
    cr.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    lies(QStringLiteral("Kompetenzen7.txt"), cr, r);
    // The first bytes as a file name.
    KompetenzRasterLeser::kompArt(QString::fromUtf8(bytes.left(40)));
    return 0;
}

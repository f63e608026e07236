// Pupil pictures from any bytes, through our reader around Qt's image formats:
// a picture is decoded only when its header states at most the program's
// number of picture points, a refusal always says why, and the thumbnail is
// at most 96 points on its longer side.
#include "masterdata/SchuelerBild.h"
#include "shared/FileHelpers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void pruefe(bool ok)
{
    if (!ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QImage bild;
    const Ergebnis r = DateiverwaltungUa::leseBild(bytes, QStringLiteral("foto.png"), bild);
    pruefe(r.erledigt() != bild.isNull());
    pruefe(r.erledigt() || r.grund().startsWith(QStringLiteral("Das Bild „foto.png“ ")));
    pruefe(bild.width() <= DateiverwaltungUa::kBildseiteHoechstens &&
           bild.height() <= DateiverwaltungUa::kBildseiteHoechstens);

    QImage daumen;
    const Ergebnis d = SchuelerBild::ausBytes(bytes, QStringLiteral("foto.png"), daumen);
    pruefe(d.art() == r.art());
    pruefe(qMax(daumen.width(), daumen.height()) <= 96);
    return 0;
}

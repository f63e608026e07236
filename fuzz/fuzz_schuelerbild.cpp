// Pictures from any bytes, through the one picture rule around Qt's image
// formats: a picture is handed to a decoder only when every size its bytes
// state is within the program's limit and what bytes of that number can hold,
// what its decoder held is within the limit and never more than the rule
// reckoned, a refusal always says why, a picture read for a small place is no
// larger, the picture data of a drop are checked as a file's, and the pupil's
// thumbnail is at most 96 points on its longer side.
#include "Pruefe.h"
#include "masterdata/SchuelerBild.h"
#include "shared/Bilddatei.h"

#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace DateiverwaltungUa;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Bildkopf kopf = leseBildkopf(bytes);
    const bool erlaubt = pruefeBild(bytes, QStringLiteral("foto.png")).erledigt();
    if (erlaubt) {
        pruefe(!kopf.format.isEmpty() && !kopf.groessen.isEmpty());
        for (const QSize& s : kopf.groessen)
            pruefe(!bildZuGross(s) &&
                   qint64(s.width()) * s.height() <= kBildpunkteOhneWeiteres + kBildpunkteJeByte * bytes.size());
    }

    QImage bild;
    const quint64 vorher = dekodierteBilder();
    const Ergebnis r = leseBild(bytes, QStringLiteral("foto.png"), bild);
    pruefe((dekodierteBilder() != vorher) == erlaubt);
    pruefe(r.erledigt() != bild.isNull());
    pruefe(r.erledigt() || r.grund().startsWith(QStringLiteral("Das Bild „foto.png“ ")));
    pruefe(!bildZuGross(bild.size()));
    // What the decoder held, measured on the image it made.
    const auto gehalten = [&](int laengsteSeite) {
        pruefe(zuletztGehalten() <= kDekodierspeicherHoechstens);
        pruefe(zuletztGehalten() <= dekodierspeicher(kopf, laengsteSeite));
    };
    if (dekodierteBilder() != vorher)
        gehalten(0);

    // Read for a small place: scaled down, never larger.
    QImage klein;
    const quint64 vorKlein = dekodierteBilder();
    const Ergebnis k = leseBild(bytes, QStringLiteral("foto.png"), klein, 64);
    pruefe((dekodierteBilder() != vorKlein) == pruefeBild(bytes, QStringLiteral("foto.png"), 64).erledigt());
    if (dekodierteBilder() != vorKlein)
        gehalten(64);
    pruefe(k.erledigt() != klein.isNull());
    pruefe(!k.erledigt() || qMax(klein.width(), klein.height()) <= 64);
    pruefe(!k.erledigt() || klein.size() == bild.size() || (klein.dotsPerMeterX() > 0 && klein.dotsPerMeterY() > 0));

    // The thumbnail is read at its size: refused as such a read is.
    QImage daumen;
    const Ergebnis d = SchuelerBild::ausBytes(bytes, QStringLiteral("foto.png"), daumen);
    if (const Ergebnis p = pruefeBild(bytes, QStringLiteral("foto.png"), 96); p.fehlgeschlagen())
        pruefe(d.grund() == p.grund());
    pruefe(d.erledigt() != daumen.isNull());
    pruefe(qMax(daumen.width(), daumen.height()) <= 96);

    // The same bytes dropped as picture data by another program.
    QMimeData gezogen;
    gezogen.setData(QStringLiteral("image/png"), bytes);
    QImage gelesen;
    const Ergebnis g = leseBild(&gezogen, QString(), gelesen);
    pruefe(bytes.isEmpty() ? g.nichtsGefunden() || g.fehlgeschlagen() : g.art() == r.art());
    return 0;
}

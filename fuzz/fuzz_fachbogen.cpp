// Feeds arbitrary bytes as a grid file, a subject list and stored competence
// strings through the per-subject sheet's layout on the recording surface:
// whatever they hold (many levels, long or empty texts, odd margins, many
// subjects), the layout must end, never split a competence's level rows over
// a page and keep every line above the page's foot.
#include "Pruefe.h"
#include "competence/FachBogen.h"
#include "competence/FachZeilen.h"
#include "competence/KompetenzBogen.h"
#include "competence/KompetenzRaster.h"
#include "competence/KompetenzStand.h"
#include "printing/RecordingGraphics.h"
#include "shared/DruckState.h"
#include "shared/TextCodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // Two bytes of margins, then grid text, subject list and strings split at 0x01.
    Druck::RaLi = data[0] % 200;
    Druck::RaOb = data[1] % 200;
    Druck::FontSize = 10;
    Druck::factor = 1;
    Druck::gPrintOkay = true;
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const QList<QByteArray> teile = rest.split('\x01');

    FachBogenDaten d;
    KompetenzRasterLeser::lese(QStringLiteral("KompetenzenFuzz.txt"), TextCodec::decodeImport(teile.value(0)),
                               d.raster);
    d.faecher = FachZeilen::faecher(QString::fromUtf8(teile.value(1))).mid(0, 40);
    const QStringList strings = QString::fromUtf8(teile.value(2)).split(QLatin1Char(';'));
    for (qsizetype s = 0; s < d.faecher.size(); ++s) {
        std::array<std::array<int, 9>, 5> st{};
        for (int a = 1; a <= 4; ++a)
            for (int c = 1; c <= 8; ++c)
                st[a][c] =
                    KompetenzString::ziffer(strings.value((s * 4 + a - 1) % qMax<qsizetype>(1, strings.size())), c);
        d.stufen << st;
    }
    d.geschl = QString::fromUtf8(teile.value(3));
    d.name = QStringLiteral("Eva Muster");
    d.datum = data[0] % 2 ? QStringLiteral("11.12.2026") : QString();

    auto* rec = new Druck::RecordingGraphics;
    // Lines as the text breaks them, never wrapped: a group always fits a page.
    rec->hoehe = [](const QString& t, int, float groesse) { return int((t.count(QLatin1Char('\n')) + 1) * groesse); };
    Druck::Surface g(rec);
    FachBogen::SchuelerKomp1(g, 595, 842, d);

    // Per page: one head rule, one rule per band and 1 + levels rules per
    // competence group, so a group split over two pages breaks the count.
    const int grenze = KompetenzBogen::untereGrenze(842);
    const int stufen = qMin(d.raster.SkalaAnz, 6);
    int seiten = 0, regeln = 0, baender = 0, gruppen = 0;
    auto seitenEnde = [&] {
        pruefe(regeln == 1 + baender + gruppen * (1 + stufen));
        ++seiten;
        regeln = baender = gruppen = 0;
    };
    for (const auto& a : rec->aufrufe) {
        if (a.art == QLatin1String("NextPage")) {
            seitenEnde();
            continue;
        }
        pruefe(qMax(a.y, a.y2) <= grenze);
        if (a.art == QLatin1String("DrawLine") && a.y == a.y2 && a.x != a.x2)
            ++regeln;
        // A group's text is the one wrapped text; a band's title the one bold
        // text kept to its width (made smaller where it is long) that starts
        // where the group texts start (the head's start further left).
        if (a.art == QLatin1String("DrawString") && a.wrapWidth > 0 && !a.condense)
            ++gruppen;
        else if (a.art == QLatin1String("DrawString") && a.bold && a.condense && a.x == Druck::RaLi + 34)
            ++baender;
    }
    seitenEnde();
    pruefe(seiten <= 1 + 4 + 32);
    return 0;
}

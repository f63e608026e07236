// Remark texts from any bytes: decoding as detected and in each chosen 8-bit
// encoding and splitting into sections must never fail or read out of range;
// every section (but one under a heading standing twice), and what goes into
// none, is a piece of the text, a section without its heading is empty, and
// the text view's split agrees with the rule of every remark text.
#include "Pruefe.h"
#include "remarks/BemerkungenText.h"
#include "shared/RemarkReader.h"
#include "shared/TextCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const char* code : {"", "Win", "mac"}) {
        const QString text = TextCodec::normalizeLineEnds(
            TextCodec::decodeImport(bytes, TextCodec::chosenEncoding(QLatin1String(code))));
        const globalsModule::BemZerlegung z = globalsModule::ZerlegeBemText(text);
        // A heading twice joins the texts under it (and is refused by every caller).
        for (const QString& teil : {z.abschnitt[0], z.abschnitt[1], z.abschnitt[2]})
            pruefe(z.doppelt >= 0 || text.contains(teil));
        pruefe(text.contains(z.davor) && text.contains(z.vermerke));
        const bool eine = z.gefunden[0] || z.gefunden[1] || z.gefunden[2];
        pruefe(eine || (z.abschnitt[0].isEmpty() && z.abschnitt[1].isEmpty() && z.abschnitt[2].isEmpty()));
        // A section without its heading is empty: the single import keeps
        // that field's text, and says so.
        for (int k = 0; k < 3; ++k)
            pruefe(z.gefunden[k] == (z.zeile[k] >= 0) && (!z.gefunden[k] || z.ende[k] > z.zeile[k]) &&
                   (z.gefunden[k] || z.abschnitt[k].isEmpty()));
        const QString teilweise = BemText::teilweiseUebernommen({z.gefunden[0], z.gefunden[1], z.gefunden[2]});
        pruefe(teilweise.isEmpty() == (z.gefunden[0] && z.gefunden[1] && z.gefunden[2]));
        QString s1, s2, s3;
        globalsModule::ZerlegeBem(text, s1, s2, s3);
        pruefe(s1 == z.abschnitt[0] && s2 == z.abschnitt[1] && s3 == z.abschnitt[2]);

        BemText::Abschnitte a{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
        const BemText::Aufteilung t = BemText::zerlege(text, a);
        if (t.ok && !text.trimmed().isEmpty())
            pruefe(a == (BemText::Abschnitte{s1, s2, s3}) && z.doppelt < 0 && z.gefunden[0] && z.gefunden[1] &&
                   z.gefunden[2]);
        if (!t.ok)
            pruefe(!t.grund.isEmpty() &&
                   a == (BemText::Abschnitte{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    }
    return 0;
}

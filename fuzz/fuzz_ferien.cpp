// Feeds arbitrary bytes as the holiday file "Ferien.txt" through the decoder of
// imported files, the period reader and the month marks: whatever the
// encoding, the fields or the dates, the text holds no NUL, every day found is
// a date in the short form, no period yields more than 61 days, and a month
// always has its 37 marks.
#include "Pruefe.h"
#include "controls/Kalender.h"
#include "shared/Datum.h"
#include "shared/TextCodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = TextCodec::decodeImport(bytes);
    pruefe(!text.contains(QChar(0)));
    const QStringList zeilen = TextCodec::splitLines(text);
    const QStringList tage = Datum::ferienTage(zeilen);
    pruefe(tage.size() <= zeilen.size() * 61);
    for (const QString& t : tage)
        pruefe(Datum::parseDate(t).has_value() && Datum::shortDate(*Datum::parseDate(t)) == t);
    const QStringList knoepfe = Kalender::tagKnoepfe(2024, 2);
    pruefe(Kalender::monatsMarken(2024, 2, knoepfe, tage).size() == knoepfe.size());
    return 0;
}

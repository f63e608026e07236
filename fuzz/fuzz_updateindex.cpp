// Feeds arbitrary bytes as the update index fetched from the server through
// the tag reader and the version check: a value is always a piece of the text
// between its tags, and only a readable date in <version41> counts as news.
#include "Pruefe.h"
#include "shared/Datum.h"
#include "shell/UpdateCheck.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The check reads the answer as UTF-8, as it came over the wire.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* key : {"version41", "name41", "description41", "url41", "url42"}) {
        const QString wert = cAutoUpdate::ParseKey(QLatin1String(key), text);
        pruefe(text.contains(wert));
        if (!wert.isEmpty()) {
            pruefe(text.contains(QLatin1Char('<') + QLatin1String(key) + QLatin1Char('>'), Qt::CaseInsensitive));
            pruefe(!wert.contains(QStringLiteral("</") + QLatin1String(key) + QLatin1Char('>'), Qt::CaseInsensitive));
        }
    }
    const auto ergebnis = cAutoUpdate::bewerte(text);
    const bool datum = Datum::parseDate(cAutoUpdate::ParseKey(QStringLiteral("version41"), text).trimmed()).has_value();
    pruefe((ergebnis == cAutoUpdate::Ergebnis::KeinZugriff) == !datum);
    return 0;
}

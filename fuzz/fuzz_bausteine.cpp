// Building-block category files from any bytes, in both encodings the setting
// can name: reading never fails, blocks carry no CR and no trailing blank, and
// there are never more blocks than colons.
#include "remarks/Bausteine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const char* code : {"", "Win"}) {
        const QStringList bloecke = Bausteine::bloecke(bytes, QLatin1String(code));
        if (bloecke.size() > bytes.count(':'))
            std::abort();
        for (const QString& b : bloecke)
            if (b.contains(QLatin1Char('\r')) || (!b.isEmpty() && b.back().isSpace()))
                std::abort();
    }
    return 0;
}

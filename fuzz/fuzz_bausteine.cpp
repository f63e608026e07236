// Building-block category files from any bytes, in both encodings the setting
// can name: reading never fails, blocks carry no trailing blank and nothing a
// paste would not (a CR, a tab, a control or direction character), there are
// never more blocks than colons, and composing them puts one blank between.
#include "Pruefe.h"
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
        QString text;
        for (const QString& b : bloecke) {
            pruefe(wieGetippt(b) && (b.isEmpty() || !b.back().isSpace()));
            const QString neu = Bausteine::angefuegt(text, b);
            const QString dazu = neu.mid(text.size());
            const bool leerDavor = text.isEmpty() || text.back().isSpace();
            pruefe(neu.startsWith(text) && !dazu.startsWith(QStringLiteral("  ")) &&
                   (dazu.isEmpty() || !leerDavor || !dazu.front().isSpace()));
            text = neu;
        }
    }
    return 0;
}

// Subject import files from any bytes, in the encoding they show: every
// subject read has trimmed fields without ";", NUL or line ends, and written
// back as a line it reads the same.
#include "masterdata/FachDaten.h"
#include "shared/TextCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = TextCodec::decodeImport(bytes);
    const QList<FachDaten::ImportFach> faecher = FachDaten::importZeilen(text);
    if (faecher.size() > TextCodec::splitLines(text).size())
        std::abort();
    QStringList zeilen;
    for (const FachDaten::ImportFach& f : faecher) {
        for (const QString& feld : {f.name, f.kuerzel, f.zusatz})
            if (feld.contains(QLatin1Char(';')) || feld.contains(QChar(0)) || feld.contains(QLatin1Char('\n')) ||
                feld.contains(QLatin1Char('\r')) || feld != feld.trimmed())
                std::abort();
        zeilen << f.name + QLatin1Char(';') + f.kuerzel + QLatin1Char(';') + f.zusatz;
    }
    if (FachDaten::importZeilen(zeilen.join(QStringLiteral("\r\n"))) != faecher)
        std::abort();
    return 0;
}

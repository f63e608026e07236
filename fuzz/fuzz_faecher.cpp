// Subject import files from any bytes, in the encoding they show: every
// subject read has trimmed fields without ";", NUL or line ends, and written
// back as a line it reads the same; its line number lies in the file, and a
// line that is taken has a name and a code the form would take.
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
    const qsizetype zeilenzahl = TextCodec::splitLines(text).size();
    if (faecher.size() > zeilenzahl)
        std::abort();
    QStringList zeilen;
    const auto ohneZeile = [](QList<FachDaten::ImportFach> l) {
        for (FachDaten::ImportFach& f : l)
            f.zeile = 0;
        return l;
    };
    for (const FachDaten::ImportFach& f : faecher) {
        if (f.zeile < 1 || f.zeile > zeilenzahl)
            std::abort();
        if (FachDaten::importFehler(f).isEmpty() &&
            (f.name.isEmpty() || !FachDaten::kuerzelFehler(f.kuerzel).isEmpty()))
            std::abort();
        for (const QString& feld : {f.name, f.kuerzel, f.zusatz})
            if (feld.contains(QLatin1Char(';')) || feld.contains(QChar(0)) || feld.contains(QLatin1Char('\n')) ||
                feld.contains(QLatin1Char('\r')) || feld != feld.trimmed())
                std::abort();
        zeilen << f.name + QLatin1Char(';') + f.kuerzel + QLatin1Char(';') + f.zusatz;
    }
    if (ohneZeile(FachDaten::importZeilen(zeilen.join(QStringLiteral("\r\n")))) != ohneZeile(faecher))
        std::abort();
    return 0;
}

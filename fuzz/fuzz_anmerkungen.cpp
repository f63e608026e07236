// Class notes files and plain course notes files from any bytes: reading them
// line by line as detected and in each chosen 8-bit encoding, appending a note and cutting the result into
// report entries must never fail or read out of range; every entry but a
// lone one and "usw." begins with its star, and an appended file begins on a
// line of its own.
#include "notes/AnmDruck.h"
#include "notes/AnmImport.h"
#include "notes/AnmerkungDatei.h"
#include "shared/Textwerkzeuge.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (std::optional<TextEncoding> enc : {std::optional<TextEncoding>(), std::optional(TextEncoding::WindowsLatin1),
                                            std::optional(TextEncoding::MacRoman)}) {
        const QString text = Anmerkungen::zeilenText(bytes, enc);
        if (!text.isEmpty() && !text.startsWith(QLatin1Char('\n')))
            std::abort();
        if (Anmerkungen::speicherText(Textwerkzeuge::markenEin(text)) != text.trimmed())
            std::abort();
        const QStringList eintraege = Ausdrucke::AnmZerlege(text);
        if (eintraege.isEmpty() || eintraege.size() > Ausdrucke::kMaxEintraege)
            std::abort();
        for (const QString& e : eintraege)
            if (eintraege.size() > 1 && e != QLatin1String("usw.") && !e.startsWith(QLatin1Char('*')))
                std::abort();
    }
    const QString notiz = AnmImport::plainText(bytes, QStringLiteral("UTF-8"));
    const QString neu = AnmImport::neuerText(AnmImport::plainText(bytes, QStringLiteral("Win")), QStringLiteral("Fach"),
                                             QStringLiteral("Ab"), notiz);
    if (!neu.endsWith(notiz))
        std::abort();
    for (bool marken : {false, true}) {
        const QString mitAnhang = Anmerkungen::angehaengt(notiz, notiz, marken);
        const QString davor = mitAnhang.chopped(marken ? Textwerkzeuge::markenEin(notiz).size() : notiz.size());
        if (!mitAnhang.startsWith(notiz) || (!davor.isEmpty() && !davor.endsWith(QLatin1Char('\n'))))
            std::abort();
    }
    return 0;
}

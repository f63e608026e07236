// Block library files from any bytes: reading must never fail, and what the
// writer makes of the entries must read back as the same entries. Read as the
// program reads them (as a paste), the blocks hold no control or direction
// characters.
#include "Pruefe.h"
#include "remarks/BibliothekFormat.h"
#include "shared/TextCodec.h"
#include "shared/Textwerkzeuge.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        TextCodec::decodeImport(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QList<BibliothekFormat::Eintrag> gelesen = BibliothekFormat::lies(text);
    QList<BibliothekFormat::Eintrag> erwartet;
    for (const auto& e : gelesen)
        if (!e.text.trimmed().isEmpty())
            erwartet << e;
    const QString geschrieben = BibliothekFormat::schreibe(gelesen);
    if (BibliothekFormat::lies(geschrieben) != erwartet)
        std::abort();
    // Written twice, the file does not change any more.
    if (BibliothekFormat::schreibe(BibliothekFormat::lies(geschrieben)) != geschrieben)
        std::abort();
    for (const auto& e : BibliothekFormat::lies(Textwerkzeuge::wieGetippt(text)))
        pruefe(wieGetippt(e.label) && wieGetippt(e.text));
    return 0;
}

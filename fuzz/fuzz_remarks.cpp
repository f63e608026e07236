// Remark texts from any bytes: decoding as detected and in each chosen 8-bit
// encoding and splitting into sections must never fail or read out of range.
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
        QString s1, s2, s3;
        globalsModule::ZerlegeBem(text, s1, s2, s3);
        // Every section is a piece of the text.
        if (!text.contains(s1) || !text.contains(s2) || !text.contains(s3))
            std::abort();
    }
    return 0;
}

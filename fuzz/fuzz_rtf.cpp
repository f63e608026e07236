// libFuzzer target: any bytes into the RTF reader must neither crash nor hang.
#include "Anwendung.h"
#include "richtext/RtfReader.h"

#include <QByteArray>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    richtext::RtfReader reader;
    reader.read(bytes, &doc);
    // The text form goes through the same parser after escaping.
    if (size < 4096)
        reader.read(QString::fromLatin1(bytes) + QChar(0x20AC), &doc);
    (void)reader.pageFormat().applyTo(QPageLayout());
    return 0;
}

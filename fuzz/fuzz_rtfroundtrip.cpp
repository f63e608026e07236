// libFuzzer target: what the RTF reader makes of any bytes, our writer writes
// so that the reader reads the same text back.
#include "Anwendung.h"
#include "richtext/Pagination.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QByteArray>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    richtext::RtfReader reader;
    if (!reader.read(bytes, &doc))
        return 0;
    const QPageLayout page = reader.pageFormat().applyTo(richtext::defaultPageLayout());
    const QByteArray written = richtext::RtfWriter().write(&doc, page);
    QTextDocument back;
    if (!richtext::RtfReader().read(written, &back) || back.toRawText() != doc.toRawText())
        __builtin_trap();
    return 0;
}

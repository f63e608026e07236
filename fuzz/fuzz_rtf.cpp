// libFuzzer target: any bytes into the RTF reader must neither crash nor hang;
// read from a file, a window at a time, they give the same text, also when
// the document is laid out into pages wherever it is looked at while read.
#include "Anwendung.h"
#include "Pruefe.h"
#include "richtext/Pagination.h"
#include "richtext/RtfReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    richtext::RtfReader reader;
    const bool ok = reader.read(bytes, &doc);
    {
        QByteArray kopie = bytes;
        QBuffer datei(&kopie);
        datei.open(QIODevice::ReadOnly);
        QTextDocument gestreut;
        richtext::RtfReader streamed;
        streamed.setLook(
            [&] {
                richtext::PagedDocument(&gestreut).pagesThrough(1);
                return false;
            },
            0);
        pruefe(streamed.read(&datei, &gestreut) == ok);
        pruefe(gestreut.toPlainText() == doc.toPlainText());
    }
    // The text form goes through the same parser after escaping.
    if (size < 4096)
        reader.read(QString::fromLatin1(bytes) + QChar(0x20AC), &doc);
    (void)reader.pageFormat().applyTo(QPageLayout());
    return 0;
}

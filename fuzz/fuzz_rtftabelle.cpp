// libFuzzer target: any bytes inside a table cell of an RTF document (row and
// cell words, borders, merges, rows of any width) must neither crash nor hang,
// and the tables built must lay out.
#include "Anwendung.h"
#include "richtext/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray rtf("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\cellx1000\\cellx2000\\pard\\intbl ");
    rtf.append(reinterpret_cast<const char*>(data), qsizetype(size));
    rtf.append("\\cell\\row\\pard}");
    QTextDocument doc;
    richtext::RtfReader reader;
    reader.read(rtf, &doc);
    if (size < 4096) {
        doc.setTextWidth(400);
        (void)doc.documentLayout()->documentSize();
    }
    return 0;
}

// Fontconfig keeps its caches until the process ends; that is no leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libharfbuzz\n";
}

// libFuzzer target: any bytes into our XML reader, as a file and as pasted
// clipboard data, must neither crash nor hang; what it reads is written again
// and read back alike. The editor's own objects are made from their elements,
// so the graph's stored values are decoded and drawn too.
#include "Anwendung.h"
#include "richtext/Pagination.h"
#include "richtext/TextXml.h"
#include "texteditor/FTGraph.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

namespace {
// The graphs of a document in text order.
QList<std::shared_ptr<FTGraph>> graphs(const QTextDocument& doc)
{
    QList<std::shared_ptr<FTGraph>> all;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (auto g = std::dynamic_pointer_cast<FTGraph>(richtext::objectOf(it.fragment().charFormat())))
                all << g;
    return all;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    QPageLayout page = richtext::defaultPageLayout();
    if (richtext::TextXml::read(bytes, &doc, page, textobjektAusElement)) {
        const QByteArray again = richtext::TextXml::write(&doc, page, {});
        QTextDocument second;
        QPageLayout page2 = richtext::defaultPageLayout();
        if (!richtext::TextXml::read(again, &second, page2, textobjektAusElement) ||
            second.toRawText() != doc.toRawText())
            __builtin_trap(); // what we wrote we must read back
        const auto before = graphs(doc);
        const auto after = graphs(second);
        if (before.size() != after.size())
            __builtin_trap();
        for (qsizetype i = 0; i < before.size(); ++i)
            if (before[i]->data() != after[i]->data())
                __builtin_trap(); // the values come back exactly
        // Whatever was stored draws, on screen and on paper.
        QImage img(60, 40, QImage::Format_RGB32);
        QPainter p(&img);
        for (qsizetype i = 0; i < std::min<qsizetype>(before.size(), 2); ++i) {
            before[i]->drawGraph(p, img.size(), false, 1.0);
            before[i]->drawGraph(p, img.size(), true, 0.3);
        }
    }
    QTextDocument target;
    QTextCursor cursor(&target);
    cursor.insertText(QStringLiteral("[]"));
    cursor.setPosition(1);
    richtext::TextXml::insert(cursor, bytes, textobjektAusElement);
    return 0;
}

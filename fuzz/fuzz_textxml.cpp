// libFuzzer target: any bytes into our XML reader, as a file and as pasted
// clipboard data, must neither crash nor hang; what it reads is written again.
#include "richtext/Pagination.h"
#include "richtext/TextXml.h"

#include <QByteArray>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QXmlStreamWriter>

#include <cstddef>
#include <cstdint>

namespace {
class Box : public richtext::TextObject {
public:
    QString elementName() const override { return QStringLiteral("FTGraph"); }
    QSizeF size() const override { return QSizeF(30, 20); }
    void draw(QPainter&, const QRectF&, const richtext::ObjectPaint&) override {}
    void writeAttributes(QXmlStreamWriter& xml) const override { xml.writeAttribute(QStringLiteral("data"), m_data); }
    richtext::TextObjectPtr clone() const override { return std::make_shared<Box>(*this); }
    QString m_data;
};

richtext::TextObjectPtr make(const QString& name, const QXmlStreamAttributes& a)
{
    if (name.compare(QLatin1String("FTGraph"), Qt::CaseInsensitive) != 0)
        return nullptr;
    auto box = std::make_shared<Box>();
    box->m_data = a.value(QStringLiteral("data")).toString();
    return box;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    QPageLayout page = richtext::defaultPageLayout();
    if (richtext::TextXml::read(bytes, &doc, page, make)) {
        const QByteArray again = richtext::TextXml::write(&doc, page, {});
        QTextDocument second;
        QPageLayout page2 = richtext::defaultPageLayout();
        if (!richtext::TextXml::read(again, &second, page2, make) || second.toRawText() != doc.toRawText())
            __builtin_trap(); // what we wrote we must read back
    }
    QTextDocument target;
    QTextCursor cursor(&target);
    cursor.insertText(QStringLiteral("[]"));
    cursor.setPosition(1);
    richtext::TextXml::insert(cursor, bytes, make);
    return 0;
}

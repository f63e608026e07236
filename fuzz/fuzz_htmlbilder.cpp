// libFuzzer target: pasted HTML and the pictures it brings as "data:"
// addresses, from any bytes. Nothing crashes or is fetched; every picture
// left in the text has its bytes or its copy (none is drawn as a
// missing-picture icon), and each one refused is named.
#include "Anwendung.h"
#include "Pruefe.h"
#include "richtext/TextEditing.h"
#include "richtext/TextObjects.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

#include <cstddef>
#include <cstdint>

namespace {
void einfuegen(const QString& html)
{
    QMimeData daten;
    daten.setHtml(html);
    richtext::PictureSafeDocument doc;
    QTextCursor c(&doc);
    QStringList abgelehnt;
    richtext::insertMimeData(c, &daten, nullptr, true, &abgelehnt);
    for (const QString& grund : abgelehnt)
        pruefe(!grund.isEmpty());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat()) {
                // Ours are kept as their bytes, the others as their copy.
                const QTextImageFormat bild = f.toImageFormat();
                if (richtext::isOwnPictureName(bild.name()))
                    pruefe(!richtext::pictureBytes(&doc, bild).isEmpty());
                else
                    pruefe(doc.resource(QTextDocument::ImageResource, QUrl(bild.name())).isValid());
            }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The bytes as a picture, base64 and percent-encoded, and as an address.
    einfuegen(QStringLiteral("<p>a</p><img src=\"data:image/png;base64,") + QString::fromLatin1(bytes.toBase64()) +
              QStringLiteral("\"><img src=\"data:,") + QString::fromLatin1(bytes.toPercentEncoding()) +
              QStringLiteral("\">"));
    if (size < 4096)
        einfuegen(QStringLiteral("<img src=\"data:") + QString::fromUtf8(bytes).toHtmlEscaped() +
                  QStringLiteral("\"><img src=\"") + QString::fromUtf8(bytes).toHtmlEscaped() + QStringLiteral("\">"));
    return 0;
}

// Plain text files into the editor, from any bytes, as ".txt" in each row of
// the encoding popup and as a file of another extension: the load never fails
// and leaves no NUL, and what the editor saves as text loads back as the same
// paragraphs (a line break inside a paragraph is saved as a line end).
#include "Pruefe.h"
#include "richtext/Pagination.h"
#include "texteditor/TextDateien.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// The paragraphs, a line break inside one (saved as a line end) as a paragraph of its own.
QString absaetze(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out.join(QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::pair<const char*, const char*> arten[] = {
        {"Brief.txt", "UTF-8"}, {"Brief.txt", "WindowsLatin1"}, {"Brief.txt", "MacRoman"}, {"liesmich", "UTF-8"}};
    for (const auto& [name, zeile] : arten) {
        QTextDocument doc;
        QPageLayout seite = richtext::defaultPageLayout();
        pruefe(TextDateien::lies(bytes, QLatin1String(name), QLatin1String(zeile), &doc, seite, nullptr));
        pruefe(!doc.toPlainText().contains(QChar(0)));
        QTextDocument wieder;
        pruefe(TextDateien::lies(TextDateien::alsText(&doc, TextEncoding::Utf8), QStringLiteral("Brief.txt"),
                                 QStringLiteral("UTF-8"), &wieder, seite, nullptr));
        pruefe(absaetze(wieder) == absaetze(doc));
    }
    return 0;
}

/*
 * Searches a document paragraph by paragraph, starting at a position.
 */
#include "richtext/TextSearch.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace richtext {

Fundstelle search(const QTextDocument* doc, const QString& text, int from)
{
    if (!doc || text.isEmpty())
        return {};
    from = std::max(from, 0);
    for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
        // Only the first paragraph can start before from: with from 12 and a paragraph at 10 the
        // offset is 2, later ones get 0.
        const int offset = std::max(0, from - b.position());
        const qsizetype at = b.text().indexOf(text, offset, Qt::CaseInsensitive);
        if (at >= 0)
            return {b.position() + int(at), b.position() + int(at + text.size())};
    }
    return {};
}

} // namespace richtext

/*
 * Keeps a document's named styles in a child object of the document, so that they are found
 * through the document alone and are destroyed with it. DocumentStyles::of creates that object on
 * demand, while the find overloads only look it up. Character and paragraph styles have separate
 * lists, so one name may stand in both; names are compared with case, and empty ones are refused.
 */
#include "richtext/DocumentStyles.h"

#include <QTextDocument>

namespace richtext {

namespace {
bool contains(const QList<TextStyle>& list, const QString& name)
{
    for (const TextStyle& s : list)
        if (s.name == name)
            return true;
    return false;
}
} // namespace

DocumentStyles::DocumentStyles(QTextDocument* doc) : QObject(doc)
{
    setObjectName(QStringLiteral("DocumentStyles"));
}

DocumentStyles& DocumentStyles::of(QTextDocument* doc)
{
    // Searched by type among direct children only, so the object's name plays no part.
    if (auto* s = doc->findChild<DocumentStyles*>(QString(), Qt::FindDirectChildrenOnly))
        return *s;
    // The document, as parent, owns the new object.
    return *new DocumentStyles(doc);
}

const DocumentStyles* DocumentStyles::find(const QTextDocument* doc)
{
    return doc ? doc->findChild<const DocumentStyles*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

DocumentStyles* DocumentStyles::find(QTextDocument* doc)
{
    return doc ? doc->findChild<DocumentStyles*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool DocumentStyles::hasCharacterStyle(const QString& name) const
{
    return contains(m_chars, name);
}

bool DocumentStyles::hasParagraphStyle(const QString& name) const
{
    return contains(m_paragraphs, name);
}

bool DocumentStyles::addCharacterStyle(const TextStyle& style)
{
    if (style.name.isEmpty() || hasCharacterStyle(style.name))
        return false;
    m_chars.append(style);
    return true;
}

bool DocumentStyles::addParagraphStyle(const TextStyle& style)
{
    if (style.name.isEmpty() || hasParagraphStyle(style.name))
        return false;
    m_paragraphs.append(style);
    return true;
}

void DocumentStyles::clear()
{
    m_chars.clear();
    m_paragraphs.clear();
}

} // namespace richtext

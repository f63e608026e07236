#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextDocument;

namespace richtext {

// A named style: only the attributes it sets are in its formats.
struct TextStyle {
    QString name;
    QTextCharFormat chars;
    QTextBlockFormat block; // paragraph styles only
};

// The named character and paragraph styles of a document, kept with it (a
// child of the document) and written to RTF and our XML. No text refers to
// them: they are offered, not applied.
class DocumentStyles : public QObject {
    Q_OBJECT
public:
    // The document's styles, made empty on first use.
    static DocumentStyles& of(QTextDocument* doc);
    // Nullptr when the document has none yet.
    static const DocumentStyles* find(const QTextDocument* doc);
    static DocumentStyles* find(QTextDocument* doc);

    bool hasCharacterStyle(const QString& name) const;
    bool hasParagraphStyle(const QString& name) const;
    // A style of a name the list has already replaces nothing: false.
    bool addCharacterStyle(const TextStyle& style);
    bool addParagraphStyle(const TextStyle& style);
    const QList<TextStyle>& characterStyles() const { return m_chars; }
    const QList<TextStyle>& paragraphStyles() const { return m_paragraphs; }
    void clear();

private:
    explicit DocumentStyles(QTextDocument* doc);
    QList<TextStyle> m_chars;
    QList<TextStyle> m_paragraphs;
};

} // namespace richtext

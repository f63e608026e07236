/*
 * Fills a document's style collection with the built-in character and paragraph styles. Both
 * loaders fetch the collection with DocumentStyles::of, test each name and build a style only
 * where it is absent, so a second call adds nothing new. The two kinds are looked up separately,
 * which lets "Title" exist once as a character style and once as a paragraph style.
 */
#include "texteditor/Dokumentstile.h"

#include "richtext/DocumentStyles.h"
#include "richtext/TextObjects.h"

#include <QColor>
#include <QTextDocument>

using richtext::DocumentStyles;
using richtext::TextStyle;

namespace {
constexpr double kPointsPerInch = 72.0;

// Gives a style that has only its name; the callers then set just the properties the style is
// meant to define. Names must stay within Latin-1.
TextStyle style(const char* name)
{
    TextStyle s;
    s.name = QString::fromLatin1(name);
    return s;
}
} // namespace

namespace Dokumentstile {

void loadCharacterStyles(QTextDocument* doc)
{
    // A null document is a silent no-op, here and in loadParagraphStyles.
    if (!doc)
        return;
    DocumentStyles& styles = DocumentStyles::of(doc);
    if (!styles.hasCharacterStyle(QStringLiteral("Title"))) {
        TextStyle s = style("Title");
        s.chars.setFontFamilies({QStringLiteral("Helvetica")});
        s.chars.setFontPointSize(18);
        s.chars.setFontWeight(QFont::Bold);
        styles.addCharacterStyle(s);
    }
    if (!styles.hasCharacterStyle(QStringLiteral("Emphasis"))) {
        TextStyle s = style("Emphasis");
        s.chars.setFontWeight(QFont::Bold);
        s.chars.setFontItalic(true);
        styles.addCharacterStyle(s);
    }
    if (!styles.hasCharacterStyle(QStringLiteral("Figure"))) {
        TextStyle s = style("Figure");
        s.chars.setFontFamilies({QStringLiteral("Helvetica")});
        s.chars.setFontPointSize(10);
        s.chars.setFontItalic(true);
        s.chars.setForeground(QColor(255, 0, 0));
        styles.addCharacterStyle(s);
    }
}

void loadParagraphStyles(QTextDocument* doc)
{
    if (!doc)
        return;
    DocumentStyles& styles = DocumentStyles::of(doc);
    if (!styles.hasParagraphStyle(QStringLiteral("Indented"))) {
        TextStyle s = style("Indented");
        // Inches become points here: 0.4 * 72 = 28.8 on the left and 0.3 * 72 = 21.6 on the right.
        s.block.setLeftMargin(0.4 * kPointsPerInch);
        s.block.setRightMargin(0.3 * kPointsPerInch);
        // Single spacing, stated.
        s.block.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
        styles.addParagraphStyle(s);
    }
    // Unlike the character style of the same name, this one sets no font family or size, just bold
    // and an alignment.
    if (!styles.hasParagraphStyle(QStringLiteral("Title"))) {
        TextStyle s = style("Title");
        s.chars.setFontWeight(QFont::Bold);
        s.block.setAlignment(richtext::alignmentOf(2));
        styles.addParagraphStyle(s);
    }
    if (!styles.hasParagraphStyle(QStringLiteral("Wild and Crazy"))) {
        TextStyle s = style("Wild and Crazy");
        s.chars.setFontFamilies({QStringLiteral("Helvetica")});
        s.chars.setFontPointSize(14);
        s.chars.setFontWeight(QFont::Bold);
        s.chars.setFontItalic(true);
        s.chars.setFontUnderline(true);
        s.chars.setForeground(QColor(255, 0, 0));
        s.block.setAlignment(richtext::alignmentOf(3));
        s.block.setLeftMargin(1.0 * kPointsPerInch);
        styles.addParagraphStyle(s);
    }
}

} // namespace Dokumentstile

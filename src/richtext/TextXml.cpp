/*
 * Turns a rich text document into XML and back. write and writeSelection share one path: a root
 * with the identity, then a body that writeParagraphs breaks into runs, pictures and objects;
 * write also puts page and styles before the body. read empties the target document and lets
 * Reader pull through the XML once, front to back, inserting at a single cursor. insert goes
 * through read into a scratch document first, so broken XML never touches the target. What the two
 * attribute writers put out is parsed by readCharFormat and readBlockFormat, so each pair must
 * change together.
 */
#include "richtext/TextXml.h"

#include "richtext/DocumentStyles.h"
#include "richtext/Pagination.h"

#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace richtext {
namespace TextXml {

namespace {

// Element names of the format.
const QString kPage = QStringLiteral("page");
const QString kStyles = QStringLiteral("styles");
const QString kCharStyle = QStringLiteral("characterStyle");
const QString kParStyle = QStringLiteral("paragraphStyle");
const QString kBody = QStringLiteral("body");
const QString kParagraph = QStringLiteral("p");
// Reader compares with these two names before it asks the object factory, so an object whose
// element were called "r" or "picture" would never reach the factory.
const QString kRun = QStringLiteral("r");
const QString kPicture = QStringLiteral("picture");

constexpr double kMaxLength = 1584; // 22 inches in points
// Paragraphs beyond this count are skipped by readBody without making the read fail.
constexpr int kMaxParagraphs = 2'000'000;

QString number(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Always "#rrggbb", the one form color() accepts; an alpha value is not kept.
QString colorText(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

// XML 1.0 holds no other control characters, no lone surrogate halves and not U+FFFE/U+FFFF.
QString xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // A proper surrogate pair is copied whole and i moves past its second half. A half that
        // gets beyond this test is a lone one and is dropped below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        // Tab is the one character below 0x20 that stays. Line feeds go as well, since insertText
        // would make new paragraphs of them when reading. The object replacement character stands
        // for a picture or object in a document's text and must not turn up as plain text.
        if ((u < 0x20 && u != '\t') || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF ||
            u == QChar::ObjectReplacementCharacter)
            continue;
        out += c;
    }
    return out;
}

// ---- Writing

void writeCharAttributes(QXmlStreamWriter& xml, const QTextCharFormat& f, bool onlySet)
{
    // Serves runs and styles. With onlySet (styles) a property is written when it is set, even if
    // it is off, so that "bold" 0 differs from no statement about bold. Without it (runs) only
    // what is switched on is written, and a missing attribute means off.
    if (!onlySet || f.hasProperty(QTextFormat::FontFamilies) || f.hasProperty(QTextFormat::FontFamily)) {
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            xml.writeAttribute(QStringLiteral("font"), xmlSafe(families.first()));
    }
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        xml.writeAttribute(QStringLiteral("size"), number(f.fontPointSize()));
    auto flag = [&](const QString& name, int property, bool value) {
        if (onlySet ? f.hasProperty(property) : value)
            xml.writeAttribute(name, value ? QStringLiteral("1") : QStringLiteral("0"));
    };
    // Anything heavier than Medium counts as bold, so DemiBold is written as 1 and comes back as
    // Bold.
    flag(QStringLiteral("bold"), QTextFormat::FontWeight, f.fontWeight() > QFont::Medium);
    flag(QStringLiteral("italic"), QTextFormat::FontItalic, f.fontItalic());
    // Underlining can be set under either of two properties, so the flag helper with its single
    // property does not fit here.
    const bool underlineSet =
        f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline);
    if (onlySet ? underlineSet : f.fontUnderline())
        xml.writeAttribute(QStringLiteral("underline"), f.fontUnderline() ? QStringLiteral("1") : QStringLiteral("0"));
    flag(QStringLiteral("strike"), QTextFormat::FontStrikeOut, f.fontStrikeOut());
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        xml.writeAttribute(QStringLiteral("valign"), QStringLiteral("super"));
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        xml.writeAttribute(QStringLiteral("valign"), QStringLiteral("sub"));
    // A brush without a style paints nothing; its colour would otherwise come back as a visible
    // one.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        xml.writeAttribute(QStringLiteral("color"), colorText(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        xml.writeAttribute(QStringLiteral("background"), colorText(f.background().color()));
    const QColor mark = markColor(f);
    if (mark.isValid())
        xml.writeAttribute(QStringLiteral("mark"), colorText(mark));
}

// onlySet means the same as in writeCharAttributes: styles state all they set, paragraphs leave
// out left alignment and zero lengths because these are the defaults when reading.
void writeBlockAttributes(QXmlStreamWriter& xml, const QTextBlockFormat& f, bool onlySet)
{
    if (f.hasProperty(QTextFormat::BlockAlignment) || !onlySet) {
        // Indexed by alignmentCode; readBlockFormat maps the words back to the same codes, 1 for
        // left to 4 for justify.
        static const char* const names[] = {"", "left", "center", "right", "justify"};
        const int code = alignmentCode(f.alignment());
        if (onlySet || code != 1)
            xml.writeAttribute(QStringLiteral("align"), QLatin1String(names[code]));
    }
    const struct {
        int property;
        const char* name;
    } lengths[] = {
        {QTextFormat::BlockLeftMargin, "left"},    {QTextFormat::BlockRightMargin, "right"},
        {QTextFormat::TextIndent, "indent"},       {QTextFormat::BlockTopMargin, "before"},
        {QTextFormat::BlockBottomMargin, "after"},
    };
    // A style with a left margin set to 0 writes left="0"; a paragraph with the same margin writes
    // nothing.
    for (const auto& l : lengths)
        if (f.hasProperty(l.property) && (onlySet || f.doubleProperty(l.property) != 0))
            xml.writeAttribute(QLatin1String(l.name), number(f.doubleProperty(l.property)));
    if (f.hasProperty(QTextFormat::LineHeight)) {
        static const char* const types[] = {"single", "proportional", "fixed", "minimum", "distance"};
        // The position in types is Qt's own number for the line height type, and the clamp keeps
        // an unknown number inside the table. The same list in the same order stands in
        // readBlockFormat.
        const int t = std::clamp(f.lineHeightType(), 0, 4);
        xml.writeAttribute(QStringLiteral("lineHeight"), number(f.lineHeight()));
        xml.writeAttribute(QStringLiteral("lineHeightType"), QLatin1String(types[t]));
    }
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        xml.writeAttribute(QStringLiteral("breakBefore"), QStringLiteral("1"));
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        xml.writeAttribute(QStringLiteral("breakAfter"), QStringLiteral("1"));
    QStringList tabs;
    for (const QTextOption::Tab& t : f.tabPositions())
        tabs << number(t.position);
    if (!tabs.isEmpty())
        xml.writeAttribute(QStringLiteral("tabs"), tabs.join(QLatin1Char(' ')));
}

// Writes the paragraphs touched by the document positions from (included) to to (excluded), with
// runs cut to that range. The paragraph attributes are written in full even when only a part of
// the paragraph is selected.
void writeParagraphs(QXmlStreamWriter& xml, const QTextDocument* doc, int from, int to)
{
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        // A selection ending at the very start of a paragraph takes nothing of it.
        if (block.position() == to && to > from && block.position() > from)
            break;
        xml.writeStartElement(kParagraph);
        writeBlockAttributes(xml, block.blockFormat(), false);
        // The length counts the paragraph's separator, so 1 means no text.
        if (block.length() <= 1) {
            // An empty paragraph keeps its character format (its height).
            xml.writeEmptyElement(kRun);
            // The attributes still belong to the empty run, because the writer closes its tag only
            // with the next thing written.
            writeCharAttributes(xml, block.charFormat(), false);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            // Cuts the fragment to the range: a fragment at 10 with 5 characters and a range of 12
            // to 20 gives start 12 and end 15, so the text below is mid(2, 3).
            const int start = std::max(frag.position(), from);
            const int end = std::min(frag.position() + frag.length(), to);
            if (start >= end)
                continue;
            const QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat()) {
                const QTextImageFormat img = f.toImageFormat();
                const QByteArray bytes = pictureBytes(doc, img);
                const QByteArray kind = pictureKind(bytes);
                // Bytes of no recognised kind leave no element behind; the rest of the paragraph
                // is still written.
                if (kind.isEmpty())
                    continue;
                // Neighbouring characters with equal formats share one fragment, so the same
                // picture twice in a row is one fragment of length 2. Each character needs its own
                // element or the copies would be lost.
                for (int i = start; i < end; ++i) {
                    xml.writeStartElement(kPicture);
                    xml.writeAttribute(QStringLiteral("format"), QString::fromLatin1(kind));
                    xml.writeAttribute(QStringLiteral("width"), number(img.width()));
                    xml.writeAttribute(QStringLiteral("height"), number(img.height()));
                    xml.writeCharacters(QString::fromLatin1(bytes.toBase64()));
                    xml.writeEndElement();
                }
                continue;
            }
            // One element for each character, for the same reason as with pictures. The object
            // names its element and writes its attributes itself; the factory given to the reader
            // has to understand both.
            if (const TextObjectPtr object = objectOf(f)) {
                for (int i = start; i < end; ++i) {
                    xml.writeStartElement(object->elementName());
                    object->writeAttributes(xml);
                    xml.writeEndElement();
                }
                continue;
            }
            // The text can be empty after xmlSafe. It is skipped then, because an empty run tells
            // the reader to set the paragraph's own character format.
            const QString text = xmlSafe(frag.text().mid(start - frag.position(), end - start));
            if (text.isEmpty())
                continue;
            xml.writeStartElement(kRun);
            writeCharAttributes(xml, f, false);
            xml.writeCharacters(text);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
}

// Leaves the root element open: the caller adds its content and has to close it.
void writeStart(QXmlStreamWriter& xml, const Identity& id)
{
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("document"));
    xml.writeAttribute(QStringLiteral("creator"), xmlSafe(id.creator));
    xml.writeAttribute(QStringLiteral("fileType"), xmlSafe(id.fileType));
    xml.writeAttribute(QStringLiteral("fileVersion"), xmlSafe(id.fileVersion));
    xml.writeAttribute(QStringLiteral("documentTag"), xmlSafe(id.documentTag));
}

// ---- Reading

double length(const QXmlStreamAttributes& a, const QString& name, double fallback, double lo = -kMaxLength)
{
    // A missing attribute gives the fallback as it is, without clamping it to the range.
    if (!a.hasAttribute(name))
        return fallback;
    bool ok = false;
    const double v = a.value(name).toDouble(&ok);
    // Text that is no number, infinity and NaN count as missing; a number out of range is moved to
    // the nearest limit. "2000" gives 1584, "-5" with a lower limit of 0 gives 0, and "abc" gives
    // the fallback.
    return ok && std::isfinite(v) ? std::clamp(v, lo, kMaxLength) : fallback;
}

// A missing attribute is false too; callers that must tell "off" from "not stated" ask
// hasAttribute first.
bool flag(const QXmlStreamAttributes& a, const QString& name)
{
    const auto v = a.value(name);
    return v == QLatin1String("1") || v == QLatin1String("true");
}

QColor color(const QXmlStreamAttributes& a, const QString& name)
{
    const QString v = a.value(name).toString().trimmed();
    // Any other form, a colour name or "#fff" for instance, gives an invalid colour, which callers
    // treat as not stated.
    if (v.size() != 7 || !v.startsWith(QLatin1Char('#')))
        return {};
    bool ok = false;
    const uint rgb = v.mid(1).toUInt(&ok, 16);
    return ok ? QColor(QRgb(rgb)) : QColor();
}

// Sets only the properties whose attributes are there, so one function serves runs and styles:
// what the XML does not state stays unset in the format.
QTextCharFormat readCharFormat(const QXmlStreamAttributes& a)
{
    QTextCharFormat f;
    if (a.hasAttribute(QStringLiteral("font"))) {
        const QString family = a.value(QStringLiteral("font")).toString().left(200);
        if (!family.isEmpty())
            f.setFontFamilies({family});
    }
    if (a.hasAttribute(QStringLiteral("size"))) {
        // 0 stands for missing or unreadable here and sets no size at all, while a small positive
        // size such as 0.5 is raised to 1 point.
        const double size = length(a, QStringLiteral("size"), 0, 0);
        if (size > 0)
            f.setFontPointSize(std::clamp(size, 1.0, 1638.0));
    }
    if (a.hasAttribute(QStringLiteral("bold")))
        f.setFontWeight(flag(a, QStringLiteral("bold")) ? QFont::Bold : QFont::Normal);
    if (a.hasAttribute(QStringLiteral("italic")))
        f.setFontItalic(flag(a, QStringLiteral("italic")));
    if (a.hasAttribute(QStringLiteral("underline")))
        f.setFontUnderline(flag(a, QStringLiteral("underline")));
    if (a.hasAttribute(QStringLiteral("strike")))
        f.setFontStrikeOut(flag(a, QStringLiteral("strike")));
    const auto valign = a.value(QStringLiteral("valign"));
    if (valign == QLatin1String("super"))
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (valign == QLatin1String("sub"))
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const QColor c = color(a, QStringLiteral("color")); c.isValid())
        f.setForeground(c);
    if (const QColor c = color(a, QStringLiteral("background")); c.isValid())
        f.setBackground(c);
    if (const QColor c = color(a, QStringLiteral("mark")); c.isValid())
        setMarkColor(f, c);
    return f;
}

QTextBlockFormat readBlockFormat(const QXmlStreamAttributes& a)
{
    QTextBlockFormat f;
    const auto align = a.value(QStringLiteral("align"));
    // A word that is not known gives left alignment; a missing or empty attribute leaves the
    // alignment unset.
    if (!align.isEmpty()) {
        int code = 1;
        if (align == QLatin1String("center"))
            code = 2;
        else if (align == QLatin1String("right"))
            code = 3;
        else if (align == QLatin1String("justify"))
            code = 4;
        f.setAlignment(alignmentOf(code));
    }
    // Margins and the first line's indent may be negative, as a hanging indent needs; the space
    // before and after a paragraph may not.
    const struct {
        int property;
        const char* name;
        double lo;
    } lengths[] = {
        {QTextFormat::BlockLeftMargin, "left", -kMaxLength}, {QTextFormat::BlockRightMargin, "right", -kMaxLength},
        {QTextFormat::TextIndent, "indent", -kMaxLength},    {QTextFormat::BlockTopMargin, "before", 0},
        {QTextFormat::BlockBottomMargin, "after", 0},
    };
    for (const auto& l : lengths)
        if (a.hasAttribute(QLatin1String(l.name)))
            f.setProperty(l.property, length(a, QLatin1String(l.name), 0, l.lo));
    if (a.hasAttribute(QStringLiteral("lineHeight"))) {
        static const char* const types[] = {"single", "proportional", "fixed", "minimum", "distance"};
        // Stays -1 when the type is missing or unknown. The height is dropped then, since a bare
        // number could be a percentage or points.
        int type = -1;
        for (int i = 0; i < 5; ++i)
            if (a.value(QStringLiteral("lineHeightType")) == QLatin1String(types[i]))
                type = i;
        const double h = length(a, QStringLiteral("lineHeight"), 0, 0);
        // Proportional heights are percentages and get their own range: 5 becomes 10 and 1200
        // becomes 1000. The other types keep the value as points.
        if (type >= 0 && h > 0)
            f.setLineHeight(type == QTextBlockFormat::ProportionalHeight ? std::clamp(h, 10.0, 1000.0) : h, type);
    }
    QTextFormat::PageBreakFlags breaks;
    if (flag(a, QStringLiteral("breakBefore")))
        breaks |= QTextFormat::PageBreak_AlwaysBefore;
    if (flag(a, QStringLiteral("breakAfter")))
        breaks |= QTextFormat::PageBreak_AlwaysAfter;
    // Without a break the policy stays unset, so a paragraph style does not state one.
    if (breaks)
        f.setPageBreakPolicy(breaks);
    const QString tabs = a.value(QStringLiteral("tabs")).toString();
    if (!tabs.isEmpty()) {
        QList<QTextOption::Tab> list;
        for (const QString& t : tabs.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const double v = t.toDouble(&ok);
            // A bad entry is dropped by itself: "36 abc 72" gives tabs at 36 and 72. After 64 tabs
            // the rest is ignored.
            if (ok && std::isfinite(v) && v >= 0 && v <= kMaxLength && list.size() < 64)
                list.append(QTextOption::Tab(v, QTextOption::LeftTab));
        }
        // The file may list the positions in any order; the format gets them ascending.
        std::sort(list.begin(), list.end(),
                  [](const QTextOption::Tab& x, const QTextOption::Tab& y) { return x.position < y.position; });
        f.setTabPositions(list);
    }
    return f;
}

// One pass over the XML into one document. The read methods share the stream and the cursor: each
// is entered on its element's start tag and must leave the stream on that element's end tag, or
// the caller's loop goes wrong. Serves for a single run.
class Reader {
public:
    Reader(const QByteArray& bytes, QTextDocument* doc, const ObjectFactory& objects)
        : m_xml(bytes), m_doc(doc), m_cursor(doc), m_objects(objects)
    {
    }
    bool run(QPageLayout& page);
    QString error() const { return m_xml.errorString(); }
    const QStringList& refusedPictures() const { return m_refusedPictures; }

private:
    void readPage(QPageLayout& page);
    void readStyles();
    void readBody();
    void readParagraph();

    QXmlStreamReader m_xml;
    QTextDocument* m_doc;
    QTextCursor m_cursor;
    // Kept by reference, so the factory must outlive the reader.
    const ObjectFactory& m_objects;
    // Also tells the first paragraph, which takes the block already there, from the later ones.
    int m_paragraphs = 0;
    QStringList m_refusedPictures;
    int m_pictures = 0; // pictures read, for their names in messages
};

// Takes page, styles and body in whatever order they come and passes over other elements.
bool Reader::run(QPageLayout& page)
{
    if (!m_xml.readNextStartElement())
        return false; // no root element
    // The root's name and its identification are the writer's; any will do.
    QPageLayout stated = page;
    // The loop ends in the same way at the root's end tag and at an XML error, so hasError has to
    // be asked afterwards.
    while (m_xml.readNextStartElement()) {
        const auto name = m_xml.name();
        if (name == kPage)
            readPage(stated);
        else if (name == kStyles)
            readStyles();
        else if (name == kBody)
            readBody();
        else
            m_xml.skipCurrentElement();
    }
    if (m_xml.hasError())
        return false;
    // Handed over only now, so a failed read leaves the caller's page as it was. The document has
    // been changed by then.
    page = stated;
    return true;
}

// What the element does not state is taken from the page passed in. Paper is at least 72 points,
// one inch, in each direction.
void Reader::readPage(QPageLayout& page)
{
    const QXmlStreamAttributes a = m_xml.attributes();
    const QSizeF size = paperPoints(page);
    const QMarginsF m = marginPoints(page);
    const QSizeF paper(length(a, QStringLiteral("width"), size.width(), 72),
                       length(a, QStringLiteral("height"), size.height(), 72));
    // On paper 612 wide, margins of 300 and 300 make 600, more than the 540 allowed; all four
    // margins then become 36, the upper and lower ones too.
    QMarginsF margins(length(a, QStringLiteral("left"), m.left(), 0), length(a, QStringLiteral("top"), m.top(), 0),
                      length(a, QStringLiteral("right"), m.right(), 0),
                      length(a, QStringLiteral("bottom"), m.bottom(), 0));
    // Margins that leave less than an inch for the text are no page.
    if (margins.left() + margins.right() > paper.width() - 72 || margins.top() + margins.bottom() > paper.height() - 72)
        margins = QMarginsF(36, 36, 36, 36);
    page = pointPageLayout(paper, margins);
    const double tab = length(a, QStringLiteral("tab"), 0, 0);
    // A missing, unreadable or smaller distance leaves the document's tab stops alone.
    if (tab >= 1) {
        QTextOption opt = m_doc->defaultTextOption();
        opt.setTabStopDistance(tab);
        m_doc->setDefaultTextOption(opt);
    }
    m_xml.skipCurrentElement();
}

void Reader::readStyles()
{
    DocumentStyles& styles = DocumentStyles::of(m_doc);
    while (m_xml.readNextStartElement()) {
        const QXmlStreamAttributes a = m_xml.attributes();
        TextStyle style;
        style.name = a.value(QStringLiteral("name")).toString().left(200);
        // Both kinds of style carry character attributes; paragraph styles add block attributes on
        // the same element.
        style.chars = readCharFormat(a);
        if (m_xml.name() == kCharStyle) {
            styles.addCharacterStyle(style);
        } else if (m_xml.name() == kParStyle) {
            style.block = readBlockFormat(a);
            styles.addParagraphStyle(style);
        }
        // Moves on to the style's end tag. Without it the next readNextStartElement would meet
        // that end tag, return false and end the loop after the first style.
        m_xml.skipCurrentElement();
    }
}

void Reader::readBody()
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == kParagraph && m_paragraphs < kMaxParagraphs)
            readParagraph();
        else
            m_xml.skipCurrentElement();
    }
}

void Reader::readParagraph()
{
    const QTextBlockFormat block = readBlockFormat(m_xml.attributes());
    // An emptied document still has one block. The first paragraph formats that block; inserting
    // one for it as well would leave an empty paragraph at the top.
    if (m_paragraphs++ == 0)
        m_cursor.setBlockFormat(block);
    else
        m_cursor.insertBlock(block, QTextCharFormat());
    while (m_xml.readNextStartElement()) {
        const QString name = m_xml.name().toString();
        const QXmlStreamAttributes a = m_xml.attributes();
        if (name == kRun) {
            const QTextCharFormat f = readCharFormat(a);
            // readElementText goes on to the run's end tag by itself, so no skipCurrentElement
            // follows here or after a picture. Text within child elements is left out.
            const QString text = xmlSafe(m_xml.readElementText(QXmlStreamReader::SkipChildElements));
            if (!text.isEmpty())
                m_cursor.insertText(text, f);
            else
                m_cursor.setBlockCharFormat(f);
        } else if (name == kPicture) {
            const QSizeF size(length(a, QStringLiteral("width"), 0, 0), length(a, QStringLiteral("height"), 0, 0));
            const QString data = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
            // Refused pictures are counted too, so the number is the picture's place among all
            // those in the body.
            const QString label = QStringLiteral("Nr. %1").arg(++m_pictures);
            if (const Ergebnis r = insertPicture(m_cursor, QByteArray::fromBase64(data.toLatin1()), size, label, true);
                r.fehlgeschlagen())
                m_refusedPictures << r.grund();
        } else {
            // The factory may be empty, and it may return null for a name it does not know; in
            // both cases the element is passed over. It gets the name and the attributes only, as
            // child elements are skipped.
            if (m_objects)
                if (TextObjectPtr object = m_objects(name, a))
                    insertObject(m_cursor, std::move(object));
            m_xml.skipCurrentElement();
        }
    }
}

} // namespace

// Without a document the result still has the page and an empty body.
QByteArray write(const QTextDocument* doc, const QPageLayout& page, const Identity& identity)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // The indentation lies between elements, where readNextStartElement passes over it, so it does
    // not become text when read.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    writeStart(xml, identity);
    const QSizeF size = paperPoints(page);
    const QMarginsF m = marginPoints(page);
    xml.writeStartElement(kPage);
    xml.writeAttribute(QStringLiteral("width"), number(size.width()));
    xml.writeAttribute(QStringLiteral("height"), number(size.height()));
    xml.writeAttribute(QStringLiteral("left"), number(m.left()));
    xml.writeAttribute(QStringLiteral("right"), number(m.right()));
    xml.writeAttribute(QStringLiteral("top"), number(m.top()));
    xml.writeAttribute(QStringLiteral("bottom"), number(m.bottom()));
    if (doc)
        xml.writeAttribute(QStringLiteral("tab"), number(doc->defaultTextOption().tabStopDistance()));
    xml.writeEndElement();
    if (const DocumentStyles* styles = DocumentStyles::find(doc)) {
        xml.writeStartElement(kStyles);
        for (const TextStyle& s : styles->characterStyles()) {
            xml.writeStartElement(kCharStyle);
            xml.writeAttribute(QStringLiteral("name"), xmlSafe(s.name));
            writeCharAttributes(xml, s.chars, true);
            xml.writeEndElement();
        }
        for (const TextStyle& s : styles->paragraphStyles()) {
            xml.writeStartElement(kParStyle);
            xml.writeAttribute(QStringLiteral("name"), xmlSafe(s.name));
            writeCharAttributes(xml, s.chars, true);
            writeBlockAttributes(xml, s.block, true);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeStartElement(kBody);
    // characterCount includes the last paragraph's separator, so the range reaches past the end of
    // the text and covers the last paragraph, even an empty one.
    if (doc)
        writeParagraphs(xml, doc, 0, doc->characterCount());
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Page and styles are left out, since insert would not take them. Without a selection the body is
// empty, which is still valid XML.
QByteArray writeSelection(const QTextCursor& selection, const Identity& identity)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    writeStart(xml, identity);
    xml.writeStartElement(kBody);
    if (selection.hasSelection())
        writeParagraphs(xml, selection.document(), selection.selectionStart(), selection.selectionEnd());
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

bool read(const QByteArray& xml, QTextDocument* doc, QPageLayout& page, const ObjectFactory& objects, QString* error,
          QStringList* refusedPictures)
{
    if (!doc)
        return false;
    const bool undo = doc->isUndoRedoEnabled();
    // Off before the first change, so that neither the emptying nor the loading is recorded as
    // undo steps.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    // The styles are emptied as well, so that old ones do not mix with those about to be read.
    if (DocumentStyles* styles = DocumentStyles::find(doc))
        styles->clear();
    Reader reader(xml, doc, objects);
    // Needs a name: an unnamed object would be gone before run starts.
    const PictureReading pictures(doc);
    const bool ok = reader.run(page);
    if (!ok && error)
        *error = reader.error();
    // Filled after a failed read too, with the pictures refused up to that point.
    if (refusedPictures)
        *refusedPictures = reader.refusedPictures();
    // Done whether the read worked or not: undo gets its earlier setting back, and the document
    // starts with no history and unmodified.
    doc->setUndoRedoEnabled(undo);
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    return ok;
}

bool insert(QTextCursor& cursor, const QByteArray& xml, const ObjectFactory& objects)
{
    QTextDocument* target = cursor.document();
    if (!target)
        return false;
    // Everything is read into this document first, so a failure returns before the target is
    // touched.
    QTextDocument scratch;
    scratch.setDefaultFont(target->defaultFont());
    // read needs a page to fill in; this one is thrown away.
    QPageLayout page = defaultPageLayout();
    if (!read(xml, &scratch, page, objects))
        return false;
    // The fragment's picture formats are looked up through the document they are in, so the data
    // goes over before the fragment does.
    copyPictureResources(&scratch, target);
    cursor.beginEditBlock();
    cursor.insertFragment(QTextDocumentFragment(&scratch));
    cursor.endEditBlock();
    return true;
}

} // namespace TextXml
} // namespace richtext

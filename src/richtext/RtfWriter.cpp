#include "richtext/RtfWriter.h"

#include "richtext/DocumentStyles.h"
#include "richtext/Pagination.h"
#include "richtext/TextObjects.h"
#include "shared/Bilddatei.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace richtext {

namespace {

// A turned photo written upright is a JPEG again; at this quality the
// compression adds nothing one sees on paper.
constexpr int kUprightQuality = 90;

int twips(double points)
{
    return int(std::lround(points * 20.0));
}

// Characters of code page 1252 above ASCII, as the codec maps its bytes.
const QHash<char16_t, uchar>& cp1252()
{
    static const QHash<char16_t, uchar> table = [] {
        QHash<char16_t, uchar> t;
        QStringDecoder dec("windows-1252");
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = char(b);
            const QString s = dec.isValid() ? dec.decode(QByteArray(&byte, 1)) : QString(QChar(b));
            dec.resetState();
            if (s.size() == 1 && s[0] != QChar::ReplacementCharacter)
                t.insert(s[0].unicode(), uchar(b));
        }
        return t;
    }();
    return table;
}

void appendHexByte(QByteArray& out, uchar b)
{
    static const char digits[] = "0123456789abcdef";
    out += digits[b >> 4];
    out += digits[b & 15];
}

// Text as RTF: ASCII as it is, code page 1252 as \'xx, the rest as \uN?.
void appendText(QByteArray& out, const QString& text)
{
    const auto& table = cp1252();
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator || c == '\n' || c == '\r') {
            out += "\\line ";
        } else if (c == 0x00A0) {
            out += "\\~";
        } else if (c == 0x00AD) {
            out += "\\-";
        } else if (c == 0x2011) {
            out += "\\_";
        } else if (c < 0x20 || c == QChar::ObjectReplacementCharacter || c == QChar::ParagraphSeparator) {
            // no text
        } else if (const auto it = table.constFind(c); it != table.constEnd()) {
            out += "\\'";
            appendHexByte(out, *it);
        } else {
            out += "\\u";
            out += QByteArray::number(int(qint16(c)));
            out += " ?"; // the blank ends the word, so that every reader skips the "?"
        }
    }
}

bool hasBrush(const QTextFormat& f, int property)
{
    return f.hasProperty(property) && f.brushProperty(property).style() != Qt::NoBrush;
}

QString familyOf(const QTextCharFormat& f)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return {};
}

// A photo whose file says it was taken turned (its EXIF orientation):
// other programs show its pixels as they are stored, on their side or upside
// down in the box it is shown in. Written as its pixels upright, at most as
// many as the editor prints it with at that size (its place at
// kPicturePrintDpi), decoded under the picture rule one at a time; a JPEG
// again. Empty for a picture stored upright, and for one that cannot be
// read (written as it came, as the editor does not show it either).
QByteArray uprightPicture(const QByteArray& bytes, QSizeF size)
{
    const DateiverwaltungUa::Bildkopf kopf = DateiverwaltungUa::leseBildkopf(bytes);
    if (kopf.format != "jpeg" || kopf.ausrichtung < 2 || kopf.groessen.isEmpty())
        return {};
    QImage image;
    if (!DateiverwaltungUa::leseBild(bytes, QString(), image, pictureReadSide(kopf.groessen.first(), size)).erledigt())
        return {};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kUprightQuality);
    if (!writer.write(image))
        return {};
    return jpeg;
}

class Writer {
public:
    Writer(const QTextDocument* doc, const QPageLayout& page) : m_doc(doc), m_page(page)
    {
        m_defaultFamily = doc->defaultFont().family();
        m_defaultSize = doc->defaultFont().pointSizeF() > 0 ? doc->defaultFont().pointSizeF() : 12;
        fontIndex(m_defaultFamily);
    }

    // Reckons the RTF's bytes, collecting the fonts and colours on the way;
    // then, with a sink, writes them to it as they are made.
    qint64 count();
    bool write(const RtfWriter::Sink& sink, const RtfWriter::Progress& progress);
    QByteArray write();

private:
    QByteArray header();
    void body(QByteArray& out);
    // Hands what out holds to the sink once it holds enough (or at once with
    // all), so that a document of photos is never held as RTF besides itself.
    void flush(QByteArray& out, bool all = false);

    int fontIndex(const QString& family);
    int colorIndex(const QColor& c);
    void charWords(QByteArray& out, const QTextCharFormat& f);
    void styleCharWords(QByteArray& out, const QTextCharFormat& f);
    void blockWords(QByteArray& out, const QTextBlockFormat& f, bool all);
    void writeBlock(QByteArray& out, const QTextBlock& block, bool inTable, bool pageBreak = false);
    void writeTable(QByteArray& out, QTextTable* table);
    void writePicture(QByteArray& out, const QByteArray& bytes, QSizeF size);
    void writeObject(QByteArray& out, const TextObjectPtr& object);
    QByteArray styleSheet();

    const QTextDocument* m_doc;
    QPageLayout m_page;
    QString m_defaultFamily;
    double m_defaultSize = 12;
    QStringList m_fonts;
    QList<QRgb> m_colors;
    QByteArray m_styles;
    // Counting: nothing is kept, pictures' digits are reckoned, not made.
    bool m_counting = false;
    qint64 m_count = 0;
    // Writing to a sink: what went out, the whole, and whether the sink failed.
    const RtfWriter::Sink* m_sink = nullptr;
    const RtfWriter::Progress* m_progress = nullptr;
    qint64 m_written = 0, m_total = 0;
    bool m_failed = false;
};

void Writer::flush(QByteArray& out, bool all)
{
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    if (!all && out.size() < kPiece)
        return;
    if (m_counting) {
        m_count += out.size();
    } else if (m_sink) {
        if (!m_failed && !out.isEmpty() && !(*m_sink)(out.constData(), out.size()))
            m_failed = true;
        m_written += out.size();
        if (m_progress && *m_progress)
            (*m_progress)(m_written, m_total);
    } else {
        return; // the whole RTF is kept
    }
    out.resize(0); // its room kept for the next piece
}

int Writer::fontIndex(const QString& family)
{
    const QString name = family.isEmpty() ? m_defaultFamily : family;
    int i = int(m_fonts.indexOf(name));
    if (i < 0) {
        m_fonts << name;
        i = int(m_fonts.size()) - 1;
    }
    return i;
}

int Writer::colorIndex(const QColor& c)
{
    const QRgb rgb = c.rgb() & 0xFFFFFF;
    int i = int(m_colors.indexOf(rgb));
    if (i < 0) {
        m_colors << rgb;
        i = int(m_colors.size()) - 1;
    }
    return i + 1; // 0 is the automatic colour
}

// The full character format of a run (after \plain).
void Writer::charWords(QByteArray& out, const QTextCharFormat& f)
{
    out += "\\f" + QByteArray::number(fontIndex(familyOf(f)));
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : m_defaultSize;
    out += "\\fs" + QByteArray::number(int(std::lround(size * 2)));
    if (f.fontWeight() > QFont::Medium)
        out += "\\b";
    if (f.fontItalic())
        out += "\\i";
    if (f.fontStrikeOut())
        out += "\\strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out += "\\sub";
    if (hasBrush(f, QTextFormat::ForegroundBrush))
        out += "\\cf" + QByteArray::number(colorIndex(f.foreground().color()));
    if (hasBrush(f, QTextFormat::BackgroundBrush)) {
        const QByteArray i = QByteArray::number(colorIndex(f.background().color()));
        out += "\\chcbpat" + i + "\\cb" + i; // shading for word processors, \cb for the rest
    }
    const QColor mark = markColor(f);
    if (mark.isValid()) {
        // Others show the mark as a thick coloured underline; we read \kvmark.
        const QByteArray i = QByteArray::number(colorIndex(mark));
        out += f.fontUnderline() ? QByteArray("\\ul") : "\\ulth\\ulc" + i;
        out += "\\kvmark" + i;
    } else if (f.fontUnderline()) {
        out += "\\ul";
    }
}

// Only the attributes a style states.
void Writer::styleCharWords(QByteArray& out, const QTextCharFormat& f)
{
    if (f.hasProperty(QTextFormat::FontFamilies) || f.hasProperty(QTextFormat::FontFamily))
        out += "\\f" + QByteArray::number(fontIndex(familyOf(f)));
    if (f.hasProperty(QTextFormat::FontPointSize))
        out += "\\fs" + QByteArray::number(int(std::lround(f.fontPointSize() * 2)));
    if (f.hasProperty(QTextFormat::FontWeight))
        out += f.fontWeight() > QFont::Medium ? "\\b" : "\\b0";
    if (f.hasProperty(QTextFormat::FontItalic))
        out += f.fontItalic() ? "\\i" : "\\i0";
    if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
        out += f.fontUnderline() ? "\\ul" : "\\ulnone";
    if (hasBrush(f, QTextFormat::ForegroundBrush))
        out += "\\cf" + QByteArray::number(colorIndex(f.foreground().color()));
}

// all: every paragraph attribute (a paragraph); else only those set (a style).
void Writer::blockWords(QByteArray& out, const QTextBlockFormat& f, bool all)
{
    if (all || f.hasProperty(QTextFormat::BlockAlignment)) {
        switch (alignmentCode(f.alignment())) {
        case 2:
            out += "\\qc";
            break;
        case 3:
            out += "\\qr";
            break;
        case 4:
            out += "\\qj";
            break;
        default:
            out += "\\ql";
            break;
        }
    }
    const struct {
        int property;
        const char* word;
    } lengths[] = {
        {QTextFormat::BlockLeftMargin, "\\li"},   {QTextFormat::BlockRightMargin, "\\ri"},
        {QTextFormat::TextIndent, "\\fi"},        {QTextFormat::BlockTopMargin, "\\sb"},
        {QTextFormat::BlockBottomMargin, "\\sa"},
    };
    for (const auto& l : lengths) {
        const double v = f.doubleProperty(l.property);
        if (f.hasProperty(l.property) && (v != 0 || !all))
            out += l.word + QByteArray::number(twips(v));
    }
    if (f.hasProperty(QTextFormat::LineHeight) && f.lineHeight() > 0) {
        switch (f.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            out += "\\sl" + QByteArray::number(int(std::lround(f.lineHeight() * 2.4))) + "\\slmult1";
            break;
        case QTextBlockFormat::MinimumHeight:
            out += "\\sl" + QByteArray::number(twips(f.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::FixedHeight:
            out += "\\sl-" + QByteArray::number(twips(f.lineHeight())) + "\\slmult0";
            break;
        default:
            break;
        }
    }
    if (all)
        for (const QTextOption::Tab& t : f.tabPositions())
            out += "\\tx" + QByteArray::number(twips(t.position));
}

void Writer::writePicture(QByteArray& out, const QByteArray& bytes, QSizeF size)
{
    const QByteArray kind = pictureKind(bytes);
    if (kind.isEmpty())
        return;
    // The size its header states: the picture need not be decoded for it.
    const QList<QSize> stated = DateiverwaltungUa::leseBildkopf(bytes).groessen;
    const QSize pixels = stated.isEmpty() ? QSize(0, 0) : stated.first();
    // Never without the size it is shown at: one a picture from elsewhere
    // lacks comes from its points at 96 dpi, in its proportions.
    size = sizeInProportion(size, QSizeF(std::max(pixels.width(), 1), std::max(pixels.height(), 1)) * 0.75);
    out += "{\\pict" + QByteArray(kind == "png" ? "\\pngblip" : "\\jpegblip");
    out += "\\picw" + QByteArray::number(pixels.width()) + "\\pich" + QByteArray::number(pixels.height());
    out += "\\picwgoal" + QByteArray::number(twips(size.width())) + "\\pichgoal" +
           QByteArray::number(twips(size.height())) + "\r\n";
    // A photo has megabytes: its hex digits go into the output in lines of 64
    // bytes, a piece at a time when it goes to a sink (a document of photos
    // is not copied again for each), else into room made once.
    const qsizetype lines = bytes.size() / 64;
    const qsizetype digits = bytes.size() * 2 + lines * 2;
    if (m_counting) {
        m_count += digits;
        out += "}";
        return;
    }
    if (!m_sink && out.size() + digits + 1 > out.capacity())
        out.reserve(std::max(out.size() + digits + 1, out.capacity() * 2));
    static const auto pairs = [] {
        std::array<char[2], 256> t{};
        const char* hex = "0123456789abcdef";
        for (int i = 0; i < 256; ++i) {
            t[i][0] = hex[i >> 4];
            t[i][1] = hex[i & 15];
        }
        return t;
    }();
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    constexpr qsizetype kStueck = qsizetype(64) << 12; // whole lines
    for (qsizetype from = 0; from < bytes.size() && !m_failed; from += kStueck) {
        const qsizetype to = std::min(bytes.size(), from + kStueck);
        const qsizetype at = out.size();
        out.resize(at + (to - from) * 2 + ((to - from) / 64 + 1) * 2);
        char* o = out.data() + at;
        for (qsizetype i = from; i < to; ++i) {
            std::memcpy(o, pairs[b[i]], 2);
            o += 2;
            if ((i & 63) == 63) {
                *o++ = '\r';
                *o++ = '\n';
            }
        }
        out.resize(o - out.constData());
        flush(out);
    }
    out += "}";
}

// An object goes out as its picture, so that every reader shows it.
void Writer::writeObject(QByteArray& out, const TextObjectPtr& object)
{
    const QSizeF size = object->size();
    if (!(size.width() > 0) || !(size.height() > 0) || size.width() > 5000 || size.height() > 5000)
        return;
    constexpr double kScale = 2;
    QImage image(QSize(int(std::ceil(size.width() * kScale)), int(std::ceil(size.height() * kScale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(kScale, kScale);
        ObjectPaint paint;
        paint.printing = true;
        paint.scale = kScale;
        object->draw(p, QRectF(QPointF(0, 0), size), paint);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    writePicture(out, png, size);
}

void Writer::writeBlock(QByteArray& out, const QTextBlock& block, bool inTable, bool pageBreak)
{
    out += "\\pard";
    if (inTable)
        out += "\\intbl";
    // A paragraph that starts a page: as a paragraph property, so that no
    // reader sees an empty paragraph or a break inside one.
    if (pageBreak)
        out += "\\pagebb";
    blockWords(out, block.blockFormat(), true);
    out += "\\plain";
    charWords(out, block.charFormat());
    out += ' ';
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid())
            continue;
        const QTextCharFormat f = frag.charFormat();
        if (f.isImageFormat()) {
            const QTextImageFormat img = f.toImageFormat();
            const QSizeF size(img.width(), img.height());
            QByteArray bytes = pictureBytes(m_doc, img);
            // Reckoned by the bytes it came with: about what it takes upright.
            if (!m_counting)
                if (QByteArray upright = uprightPicture(bytes, size); !upright.isEmpty())
                    bytes = std::move(upright);
            for (qsizetype i = 0; i < frag.length(); ++i)
                writePicture(out, bytes, size);
            continue;
        }
        if (const TextObjectPtr object = objectOf(f)) {
            for (qsizetype i = 0; i < frag.length(); ++i)
                writeObject(out, object);
            continue;
        }
        out += "{\\plain";
        charWords(out, f);
        out += ' ';
        appendText(out, frag.text());
        out += '}';
    }
}

// A table of plain rows: one paragraph group per cell. Merged cells cannot be
// told in this simple form; their text is still written, cell by cell.
void Writer::writeTable(QByteArray& out, QTextTable* table)
{
    const int rows = table->rows(), columns = table->columns();
    if (columns <= 0)
        return;
    // The text width, but within 22 inches: readers take no cell edge beyond.
    const double width = std::clamp(
        paperPoints(m_page).width() - marginPoints(m_page).left() - marginPoints(m_page).right(), 72.0, 1584.0);
    const int cellWidth = std::max(1, twips(width / columns));
    for (int r = 0; r < rows; ++r) {
        out += "\\trowd\\trgaph108";
        for (int c = 0; c < columns; ++c)
            out += "\\cellx" + QByteArray::number(cellWidth * (c + 1));
        out += "\r\n";
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A cell merged into another is written empty.
            if (cell.isValid() && cell.row() == r && cell.column() == c) {
                int blocks = 0;
                bool lastEmpty = false;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    const QTextBlock b = it.currentBlock();
                    if (!b.isValid())
                        continue; // a table inside a cell: its blocks follow as cell paragraphs
                    if (blocks++ > 0)
                        out += "\\par\r\n";
                    writeBlock(out, b, true);
                    lastEmpty = b.length() <= 1;
                }
                // As at the document's end, a last empty paragraph needs its own end.
                if (blocks > 1 && lastEmpty)
                    out += "\\par";
            } else {
                out += "\\pard\\intbl";
            }
            out += "\\cell\r\n";
        }
        out += "\\row\r\n";
    }
}

QByteArray Writer::styleSheet()
{
    const DocumentStyles* styles = DocumentStyles::find(m_doc);
    if (!styles || (styles->characterStyles().isEmpty() && styles->paragraphStyles().isEmpty()))
        return {};
    QByteArray out = "{\\stylesheet";
    int number = 1;
    for (const TextStyle& s : styles->paragraphStyles()) {
        out += "{\\s" + QByteArray::number(number++);
        blockWords(out, s.block, false);
        styleCharWords(out, s.chars);
        out += ' ';
        appendText(out, s.name);
        out += ";}";
    }
    for (const TextStyle& s : styles->characterStyles()) {
        out += "{\\*\\cs" + QByteArray::number(number++) + "\\additive";
        styleCharWords(out, s.chars);
        out += ' ';
        appendText(out, s.name);
        out += ";}";
    }
    return out + "}\r\n";
}

void Writer::body(QByteArray& out)
{
    struct Item {
        QTextBlock block;
        QTextTable* table = nullptr;
    };
    QList<Item> items;
    QTextFrame* root = m_doc->rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                items.append({QTextBlock(), table});
            } else {
                for (auto inner = child->begin(); !inner.atEnd(); ++inner)
                    if (inner.currentBlock().isValid())
                        items.append({inner.currentBlock(), nullptr});
            }
        } else {
            items.append({it.currentBlock(), nullptr});
        }
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (i > 0 && !items[i - 1].table)
            out += "\\par\r\n";
        if (item.table) {
            writeTable(out, item.table);
            flush(out);
            continue;
        }
        // A break after the paragraph before is one before this one.
        const bool pageBreak =
            (item.block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ||
            (i > 0 && !items[i - 1].table &&
             (items[i - 1].block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter));
        writeBlock(out, item.block, false, pageBreak);
        flush(out);
    }
    // A last empty paragraph needs its own end to be read back.
    if (items.size() > 1 && !items.last().table && items.last().block.length() <= 1)
        out += "\\par";
}

// The fonts, colours, styles and page: known once the body was gone through.
QByteArray Writer::header()
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        appendText(out, m_fonts[i]);
        out += ";}";
    }
    out += "}\r\n{\\colortbl;";
    for (QRgb c : m_colors)
        out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
               QByteArray::number(qBlue(c)) + ';';
    out += "}\r\n";
    out += m_styles;
    const QSizeF paper = paperPoints(m_page);
    const QMarginsF m = marginPoints(m_page);
    out += "\\paperw" + QByteArray::number(twips(paper.width())) + "\\paperh" +
           QByteArray::number(twips(paper.height())) + "\\margl" + QByteArray::number(twips(m.left())) + "\\margr" +
           QByteArray::number(twips(m.right())) + "\\margt" + QByteArray::number(twips(m.top())) + "\\margb" +
           QByteArray::number(twips(m.bottom()));
    if (paper.width() > paper.height())
        out += "\\landscape";
    const double tab = m_doc->defaultTextOption().tabStopDistance();
    if (tab > 0)
        out += "\\deftab" + QByteArray::number(twips(tab));
    out += "\r\n";
    return out;
}

qint64 Writer::count()
{
    m_counting = true;
    m_count = 0;
    // The style sheet first: its fonts come before those of the text.
    m_styles = styleSheet();
    QByteArray out;
    body(out);
    out += "}\r\n";
    flush(out, true);
    m_counting = false;
    return m_count + header().size();
}

bool Writer::write(const RtfWriter::Sink& sink, const RtfWriter::Progress& progress)
{
    m_total = count();
    m_sink = &sink;
    m_progress = &progress;
    QByteArray out = header();
    body(out);
    out += "}\r\n";
    flush(out, true);
    m_sink = nullptr;
    m_progress = nullptr;
    return !m_failed;
}

QByteArray Writer::write()
{
    m_styles = styleSheet();
    QByteArray text;
    body(text);
    return header() + text + "}\r\n";
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument* doc, const QPageLayout& page)
{
    if (!doc)
        return "{\\rtf1\\ansi }";
    Writer w(doc, page);
    return w.write();
}

qint64 RtfWriter::size(const QTextDocument* doc, const QPageLayout& page)
{
    if (!doc)
        return RtfWriter().write(doc, page).size();
    return Writer(doc, page).count();
}

bool RtfWriter::write(const QTextDocument* doc, const QPageLayout& page, const Sink& sink, const Progress& progress)
{
    if (!doc) {
        const QByteArray leer = RtfWriter().write(doc, page);
        return sink(leer.constData(), leer.size());
    }
    return Writer(doc, page).write(sink, progress);
}

} // namespace richtext

/*
 * Tests how RtfReader turns RTF bytes, a QString or a QIODevice into a QTextDocument. Small RTF
 * snippets in a table are read whole, then compared by text and by the formats at chosen words.
 * The same snippets, plus one large generated document, are then read from a device that hands out
 * a few bytes at a time, and the result must equal the whole reading. Further tests cover broken
 * or oversized input, picture sizes, page formats and tables. Helpers flatten a document into
 * strings, so that a comparison covers content and layout in one step.
 */
#include "richtext/Pagination.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/TextObjects.h"
#include "support/Riesenbild.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using richtext::RtfReader;

namespace {
// Paragraphs joined by LF, every other character as stored (no-break space, line separator).
QString textOf(const QTextDocument& doc)
{
    // QTextDocument::toPlainText would turn no-break spaces into blanks and line separators into
    // LF, so the blocks are joined by hand. Blocks inside table cells are visited as well.
    QStringList parts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        parts << b.text();
    return parts.join(QLatin1Char('\n'));
}

// The format of the first character of a piece of text.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& piece)
{
    // Positions in the raw text equal cursor positions, which makes the index usable below. Only
    // the first match counts, so a piece must not occur earlier in the document than the place
    // meant.
    const int pos = doc.toRawText().indexOf(piece);
    EXPECT_GE(pos, 0) << piece.toStdString();
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    // QTextCursor::charFormat describes the character before the cursor, hence the + 1: a piece
    // found at 0 needs the cursor at 1. When the piece is missing, the failure is already recorded
    // and max keeps the position from going negative.
    c.setPosition(std::max(pos, 0) + 1);
    return c.charFormat();
}

// One row of the table test: the RTF, the text it must give in the form textOf returns, and an
// optional look at the formats. Rows without a check leave the function empty, which the test asks
// about before calling it.
struct Case {
    const char* name;
    QByteArray rtf;
    QString text;
    std::function<void(const QTextDocument&)> check = {};
};

class RtfReaderTable : public ::testing::TestWithParam<Case> {};

// Has to stay above kCases, whose initialiser uses it: globals of one source file are initialised
// in the order they are written.
const QString kLineSep = QString(QChar::LineSeparator);

// Two levels of escaping meet here: "\\'fc" is an RTF escape for the reader, while "\xe4" is a raw
// byte in the input. Some expected texts are split into several literals because a C++ hex escape
// swallows every hex digit after it, so "\xbd" followed by "b" must be closed first. Where two
// blanks follow a control word, the first only ends the word and the second is text.
const Case kCases[] = {
    {"Styles", "{\\rtf1\\ansi {\\b fett} {\\i kursiv} \\ul unter\\ulnone  {\\strike weg} normal\\b\\b0  aus}",
     "fett kursiv unter weg normal aus",
     [](const QTextDocument& d) {
         EXPECT_EQ(formatOf(d, "fett").fontWeight(), QFont::Bold);
         EXPECT_FALSE(formatOf(d, "fett").fontItalic());
         EXPECT_TRUE(formatOf(d, "kursiv").fontItalic());
         EXPECT_EQ(formatOf(d, "kursiv").fontWeight(), QFont::Normal);
         EXPECT_TRUE(formatOf(d, "unter").fontUnderline());
         EXPECT_TRUE(formatOf(d, "weg").fontStrikeOut());
         const QTextCharFormat n = formatOf(d, "normal");
         EXPECT_FALSE(n.fontUnderline());
         EXPECT_EQ(n.fontWeight(), QFont::Normal);
         // Bold is switched on and off again with no text in between, so nothing of it may reach
         // this word.
         EXPECT_EQ(formatOf(d, "aus").fontWeight(), QFont::Normal);
     }},
    {"FontTableAndSizes",
     "{\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman{\\*\\panose 02020603050405020304}Times New "
     "Roman;}}Std \\f1\\fs36 Gross\\plain  Klein}",
     "Std Gross Klein",
     [](const QTextDocument& d) {
         // No \f comes before this word, so the font is the one \deff0 names.
         EXPECT_EQ(formatOf(d, "Std").fontFamilies().toStringList(), QStringList{"Arial"});
         EXPECT_EQ(formatOf(d, "Std").fontPointSize(), 12.0);
         // The name ends at the semicolon, and the digits of the nested \panose group must not get
         // into it.
         EXPECT_EQ(formatOf(d, "Gross").fontFamilies().toStringList(), QStringList{"Times New Roman"});
         // \fs counts half points: 36 gives 18.
         EXPECT_EQ(formatOf(d, "Gross").fontPointSize(), 18.0);
         // \plain goes back to the default font and 12 points.
         EXPECT_EQ(formatOf(d, "Klein").fontFamilies().toStringList(), QStringList{"Arial"});
         EXPECT_EQ(formatOf(d, "Klein").fontPointSize(), 12.0);
     }},
    {"ColourTable",
     "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\\cf1 rot\\cf2\\cb1  blau\\cf0\\cb0  "
     "auto\\cf99  unbekannt}",
     "rot blau auto unbekannt",
     [](const QTextDocument& d) {
         // The entry before the first semicolon is empty and has index 0, the automatic colour, so
         // red is 1 and dark blue is 2.
         EXPECT_EQ(formatOf(d, "rot").foreground().color(), QColor(255, 0, 0));
         EXPECT_EQ(formatOf(d, "blau").foreground().color(), QColor(0, 0, 128));
         EXPECT_EQ(formatOf(d, "blau").background().color(), QColor(255, 0, 0));
         // Index 0 and an index past the table both leave the property unset instead of setting
         // some colour; a text colour stated as black would be a different result.
         EXPECT_FALSE(formatOf(d, "auto").hasProperty(QTextFormat::ForegroundBrush));
         EXPECT_FALSE(formatOf(d, "unbekannt").hasProperty(QTextFormat::ForegroundBrush));
     }},
    {"CodePage1252Umlauts", "{\\rtf1\\ansi\\ansicpg1252 Gr\\'fc\\'dfe \\'80 \\'C4rger \xe4}",
     QString::fromUtf8("Grüße € Ärger ä")},
    {"DefaultCodePageIs1252", "{\\rtf1 \\'84Zitat\\'93}", QString::fromUtf8("„Zitat“")},
    {"MacRoman", "{\\rtf1\\mac \\'8a\\'9a\\'a7}", QString::fromUtf8("äöß")},
    {"CodePage1251", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", QString::fromUtf8("Аб")},
    {"FontCharsetChoosesCodePage",
     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}\\f1\\'b9\\f0\\'b9}", QString::fromUtf8("ą¹")},
    {"UnicodeWithFallback", "{\\rtf1\\uc1\\u8364?\\u252\\'fc Ende}", QString::fromUtf8("€ü Ende")},
    {"UnicodeFallbackOfTwo", "{\\rtf1\\uc2\\u8364??x{\\uc0\\u8211 y}\\u8212??z}", QString::fromUtf8("€x–y—z")},
    // U+FFFC (-4) stands for an object in a document: as text it is the replacement character.
    {"UnicodeNegativeAndSurrogates", "{\\rtf1\\u-10179?\\u-8704?\\u-4?}", QString::fromUtf8("😀\xef\xbf\xbd")},
    {"LoneSurrogateIsReplaced", "{\\rtf1 a\\u55357?b}",
     QString::fromUtf8("a\xef\xbf\xbd"
                       "b")},
    {"LastParagraphKeepsItsFormat", "{\\rtf1\\pard\\qc\\li720\\pagebb Mitte}", "Mitte",
     [](const QTextDocument& d) {
         // No \par ends this paragraph, so its format must be applied when the document ends. 720
         // twips are 36 points, at 20 twips to the point.
         const QTextBlockFormat f = d.begin().blockFormat();
         EXPECT_EQ(f.alignment(), Qt::AlignHCenter);
         EXPECT_EQ(f.leftMargin(), 36);
         EXPECT_TRUE(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
     }},
    {"NestedGroups", "{\\rtf1 a{\\b b{\\i c}d}e}", "abcde",
     [](const QTextDocument& d) {
         // An inner group starts with the formats of the outer one and adds its own; each closing
         // brace restores what held before the group. So "c" is bold and italic, "d" only bold,
         // and "e" neither.
         const QTextCharFormat c = formatOf(d, "c");
         EXPECT_EQ(c.fontWeight(), QFont::Bold);
         EXPECT_TRUE(c.fontItalic());
         EXPECT_FALSE(formatOf(d, "d").fontItalic());
         EXPECT_EQ(formatOf(d, "d").fontWeight(), QFont::Bold);
         EXPECT_EQ(formatOf(d, "e").fontWeight(), QFont::Normal);
     }},
    {"SkippedDestinations",
     "{\\rtf1{\\*\\generator Writer 1.0;}{\\info{\\title Titel}{\\author Jemand}}{\\stylesheet{\\s0 Normal;}}"
     "{\\header Kopf}{\\pict\\pngblip 89504e47}{\\*\\unbekannt x{y}z}Text{\\field{\\*\\fldinst HYPERLINK "
     "\"http://x\"}{\\fldrslt Link}}{\\listtext\\'95\\tab}Punkt}",
     "TextLink\xe2\x80\xa2\tPunkt"},
    {"HiddenText", "{\\rtf1 sicht{\\v bar}\\v  weg\\v0  da}", "sicht da"},
    {"BinaryDataWithBraces", "{\\rtf1 a{\\pict\\bin4 }{}\\}b}", "ab"},
    {"ControlSymbols", "{\\rtf1 \\{x\\} \\\\ a\\~b c\\_d e\\-f}",
     QString::fromUtf8("{x} \\ a\xc2\xa0"
                       "b c\xe2\x80\x91"
                       "d e\xc2\xad"
                       "f")},
    {"Paragraphs", "{\\rtf1\\pard\\qc Mitte\\par\\pard\\qr Rechts\\line zwei\\tab t\\par\\par\\pard Links}",
     "Mitte\nRechts" + kLineSep + "zwei\tt\n\nLinks",
     [](const QTextDocument& d) {
         // The empty paragraph between the two \par words counts, while \line stays inside its
         // paragraph as a line separator. That makes "Mitte", "Rechts…", an empty one and "Links".
         ASSERT_EQ(d.blockCount(), 4);
         EXPECT_EQ(d.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
         EXPECT_EQ(d.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignRight);
         // \pard clears the right alignment that the paragraphs before it had.
         EXPECT_EQ(d.findBlockByNumber(3).blockFormat().alignment(), Qt::AlignLeft);
     }},
    {"TrailingParEndsTheLastParagraph", "{\\rtf1\\qj a\\par b\\par}", "a\nb",
     [](const QTextDocument& d) { EXPECT_EQ(d.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignJustify); }},
    {"IndentsAndSpacing", "{\\rtf1\\li720\\ri360\\fi-360\\sb240\\sa120\\tx1440 x\\par}", "x",
     [](const QTextDocument& d) {
         // All measures are twips divided by 20: \li720 gives 36, \fi-360 gives -18 and \tx1440
         // gives 72. A negative first-line indent must keep its sign, since it makes a hanging
         // indent.
         const QTextBlockFormat f = d.begin().blockFormat();
         EXPECT_EQ(f.leftMargin(), 36.0);
         EXPECT_EQ(f.rightMargin(), 18.0);
         EXPECT_EQ(f.textIndent(), -18.0);
         EXPECT_EQ(f.topMargin(), 12.0);
         EXPECT_EQ(f.bottomMargin(), 6.0);
         ASSERT_EQ(f.tabPositions().size(), 1);
         EXPECT_EQ(f.tabPositions()[0].position, 72.0);
     }},
    {"RawLineBreaksAreNoText", "{\\rtf1 ab\r\ncd\r\n\\\r\nef}", "abcd\nef"},
    {"TextAfterTheDocumentIsIgnored", "{\\rtf1 ende}nachher {\\b x}", "ende"},
    {"LeadingBomAndBlanks", "\xEF\xBB\xBF \r\n{\\rtf1 ok}", "ok"},
};

TEST_P(RtfReaderTable, TextAndFormats)
{
    const Case& c = GetParam();
    QTextDocument doc;
    RtfReader reader;
    // An assertion and not an expectation, because the comparisons below say nothing about a
    // document that was not read.
    ASSERT_TRUE(reader.read(c.rtf, &doc));
    EXPECT_EQ(textOf(doc), c.text);
    // Every row closes its outer group, so none may be reported as cut off, not even those with
    // \bin data or text after the last brace.
    EXPECT_FALSE(reader.truncated());
    if (c.check)
        c.check(doc);
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Documents, RtfReaderTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace

namespace {
// A source that gives a few bytes at each read, as a slow share may, or
// fails after so many bytes.
class Rinnsal : public QIODevice {
public:
    // Opens itself, so it can be handed to a reader at once. The default of -1 for fehlerAb means
    // that reading never fails.
    explicit Rinnsal(QByteArray bytes, qint64 fehlerAb = -1) : m_bytes(std::move(bytes)), m_fehlerAb(fehlerAb)
    {
        open(QIODevice::ReadOnly);
    }
    // A sequential device offers no seeking and no total size, so the reader has to manage with
    // what each read returns.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxlen) override
    {
        // Checked before the copy, so the read that crosses the mark still succeeds and the next
        // one fails.
        if (m_fehlerAb >= 0 && m_pos >= m_fehlerAb)
            return -1;
        // Gives 1 to 13 bytes depending on the position: 1 at position 0, 2 at 1, 4 at 3, 8 at 7,
        // then 3 at 15. The uneven steps move the cuts through the input. The minimum also holds
        // the copy to the caller's buffer and to the bytes left, and is 0 at the end.
        const qint64 n = std::min({maxlen, qint64(m_bytes.size()) - m_pos, qint64(1 + m_pos % 13)});
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_fehlerAb;
    qint64 m_pos = 0;
};

// The document's text, formats and pictures' bytes, to compare two readings.
QString allesVon(const QTextDocument& doc)
{
    // The HTML holds text and formats but only the names of pictures, so their bytes are appended
    // below as hex. Without them, two readings with differently damaged pictures would compare
    // equal.
    QString alles = doc.toHtml();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat())
                alles += QString::fromLatin1(richtext::pictureBytes(&doc, f.toImageFormat()).toHex());
    // Pictures are named by a counter that differs between readings.
    static const QRegularExpression name(QStringLiteral("kalvbild:\\d+"));
    return alles.replace(name, QStringLiteral("kalvbild"));
}
} // namespace

// Read from a source a window at a time, every document reads as it does
// whole: a word, number, escape, picture or binary block may lie across the
// end of any window.
TEST(RtfReader, ASourceReadInWindowsGivesTheSameDocument)
{
    const QByteArray png = pngRauschen(61, 47, 3);
    ASSERT_FALSE(png.isEmpty());
    // Each of the 40 rounds adds a formatted paragraph, a picture as hex digits and the same
    // picture as binary data. Font size and picture width change with i, so a paragraph that is
    // lost or swapped shows up in the comparison.
    QByteArray gross = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
    for (int i = 0; i < 40; ++i) {
        gross += "\\f0\\fs" + QByteArray::number(20 + i % 9) + " Absatz " + QByteArray::number(i) +
                 " mit Umlauten \\'e4\\'f6\\'fc und {\\b fett}\\par ";
        // toHex gives lower-case digits; every even round uses upper case, so both spellings are
        // read.
        gross += "{\\pict\\pngblip\\picwgoal" + QByteArray::number(600 + i) + "\\pichgoal400 " +
                 (i % 2 ? png.toHex() : png.toHex().toUpper()) + "}";
        // \bin states the number of raw bytes that follow its single blank. They may contain
        // braces and backslashes, so the reader must count them and not parse them.
        gross += "{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png + "}\\par ";
        // Rounds 0, 10, 20 and 30 add a control word of 5000 letters and a number of 5000 digits.
        // At no more than 13 bytes a read, each is spread over hundreds of reads.
        if (i % 10 == 0)
            gross += "\\" + QByteArray(5000, 'x') + "42 \\fs" + QByteArray(5000, '1') + " Wort\\par ";
    }
    gross += "}";
    // The large document must stay first in the list: it is replaced through first() further down.
    QList<QByteArray> dokumente{gross};
    for (const Case& c : kCases)
        dokumente << c.rtf;
    for (const QByteArray& rtf : std::as_const(dokumente)) {
        QTextDocument ganz, gestreut;
        RtfReader a, b;
        const bool ok = a.read(rtf, &ganz);
        Rinnsal quelle(rtf);
        // Compared with the result of the whole reading instead of with true, so both ways must
        // agree on success as well as on content.
        EXPECT_EQ(b.read(&quelle, &gestreut), ok) << rtf.left(60).toStdString();
        EXPECT_EQ(allesVon(gestreut), allesVon(ganz)) << rtf.left(60).toStdString();
        EXPECT_EQ(b.truncated(), a.truncated());
        EXPECT_EQ(b.refusedPictures(), a.refusedPictures());
    }

    // A source that fails to read gives no document, not a part of one.
    QTextDocument doc;
    // Half the input arrives intact before the failure, so the reader has already had text to
    // insert by then.
    Rinnsal kaputt(gross, gross.size() / 2);
    EXPECT_FALSE(RtfReader().read(&kaputt, &doc));
    EXPECT_TRUE(doc.isEmpty());

    // Looked at while it is read, laid out into pages each time: the text
    // so far stands whole (a table with all its cells), and the document
    // read is the same.
    const auto tabellen = [](const QTextDocument& d) {
        // Writes each top-level table as one string of its size and its cells, for instance
        // "1x2|a|b". A table seen with a row or a cell still lacking gives another string than the
        // finished one.
        QStringList alle;
        for (QTextFrame* f : d.rootFrame()->childFrames())
            if (auto* t = qobject_cast<QTextTable*>(f)) {
                QString zellen = QString::number(t->rows()) + "x" + QString::number(t->columns());
                for (int r = 0; r < t->rows(); ++r)
                    for (int c = 0; c < t->columns(); ++c) {
                        const QTextTableCell z = t->cellAt(r, c);
                        QTextCursor a = z.firstCursorPosition();
                        a.setPosition(z.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                        zellen += "|" + a.selectedText();
                    }
                alle << zellen;
            }
        return alle;
    };
    // Finds the first "\par " after a third of the document; the + 5 is its length, so the cut
    // lies right behind a finished paragraph. A table goes in there whose first cell holds a
    // picture, so the source delivers many small pieces while the row is still open.
    const qsizetype schnitt = gross.indexOf("\\par ", gross.size() / 3) + 5;
    dokumente.first() = gross.left(schnitt) + "\\par\\trowd\\cellx2000\\cellx4000 {\\pict\\pngblip " + png.toHex() +
                        "}\\cell B\\cell\\row\\pard " + gross.mid(schnitt);
    for (const QByteArray& rtf : std::as_const(dokumente)) {
        QTextDocument ganz, angesehen;
        RtfReader().read(rtf, &ganz);
        const QStringList alleTabellen = tabellen(ganz);
        QStringList gesehen;
        Rinnsal quelle(rtf);
        RtfReader leser;
        leser.setLook(
            [&] {
                const QStringList bisher = tabellen(angesehen);
                // The tables seen so far must be the first ones of the finished document, in order
                // and complete. An empty list passes, as no table need have been reached yet.
                EXPECT_EQ(bisher, alleTabellen.mid(0, bisher.size()));
                richtext::PagedDocument(&angesehen).pagesThrough(1);
                gesehen << textOf(angesehen);
                // False asks for further looks, so the document is examined again and again while
                // it grows; true would end them.
                return false;
            },
            0);
        EXPECT_TRUE(leser.read(&quelle, &angesehen));
        EXPECT_EQ(allesVon(angesehen), allesVon(ganz)) << rtf.left(60).toStdString();
        // Each earlier state must be the beginning of the final text: nothing shown in a look may
        // be changed or taken back later.
        for (const QString& damals : std::as_const(gesehen))
            EXPECT_TRUE(textOf(ganz).startsWith(damals)) << damals.right(40).toStdString();
        // The loop above passes without checking anything if no look ever came. This makes sure
        // that the large document was really looked at; the short ones need not give that many
        // looks.
        if (rtf.size() > 100000) {
            EXPECT_GT(gesehen.size(), 100);
        }
    }

    // A look that has shown what it wanted is not called again; before the
    // source has given that much, it is not called at all.
    for (const qint64 ab : {qint64(0), qint64(gross.size() / 2), qint64(gross.size()) + 1}) {
        QTextDocument angesehen;
        QBuffer quelle(&gross);
        quelle.open(QIODevice::ReadOnly);
        RtfReader leser;
        int blicke = 0;
        leser.setLook(
            [&] {
                ++blicke;
                return true;
            },
            ab);
        EXPECT_TRUE(leser.read(&quelle, &angesehen));
        EXPECT_EQ(blicke, ab > gross.size() ? 0 : 1) << ab;
    }

    // Once page 1 was laid out for its look, the rest goes in without a
    // layout: with one, each piece read would be laid out as it comes.
    {
        QTextDocument angesehen;
        QBuffer quelle(&gross);
        quelle.open(QIODevice::ReadOnly);
        RtfReader leser;
        leser.setLook(
            [&] {
                richtext::PagedDocument(&angesehen).pagesThrough(1);
                return true;
            },
            0);
        EXPECT_TRUE(leser.read(&quelle, &angesehen));
        // The layout is a direct child of the document. It is searched for and not fetched with
        // documentLayout(), because that call would create one and spoil the test.
        EXPECT_EQ(angesehen.findChild<QAbstractTextDocumentLayout*>(QString(), Qt::FindDirectChildrenOnly), nullptr);
    }
}

TEST(RtfReader, TruncatedFileReadsAsFarAsItGoes)
{
    // Both groups are left open. The cuts end the input after the whole escape \'fc, after \'f,
    // and after the lone backslash.
    const QByteArray full = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Anfang\\par {\\b fett \\'fc";
    for (int cut : {int(full.size()), int(full.size()) - 1, int(full.size()) - 3}) {
        QTextDocument doc;
        RtfReader reader;
        EXPECT_TRUE(reader.read(full.left(cut), &doc));
        EXPECT_TRUE(reader.truncated());
        // Only the start is compared, since the cuts differ in what is left of the last escape.
        EXPECT_TRUE(textOf(doc).startsWith("Anfang\nfett")) << textOf(doc).toStdString();
    }
    QTextDocument doc;
    RtfReader reader;
    reader.read(full, &doc);
    EXPECT_EQ(textOf(doc), QString::fromUtf8("Anfang\nfett ü"));
    EXPECT_EQ(formatOf(doc, "fett").fontWeight(), QFont::Bold);
}

// Other writers state a photo as its 72-dpi size and a scale: the scale is
// applied first, a size beyond 22 inches is held to them in its proportions,
// and the picture is saved as it is shown.
TEST(RtfReader, PicturesAreScaledBeforeTheirSizeIsHeldInProportion)
{
    const QByteArray hex = pngRauschen(8, 6, 1).toHex();
    // 22 inches are 1584 points. Row one: 60480 twips at 15 % are 9072, or 453.6 points; holding
    // the size before scaling would give a smaller picture. Row two: 3024 by 2268 points shrink by
    // 1584/3024 to 1584 by 1188. Row three: half of the stated size is 1134 by 2268 points, and
    // here the height is the limit, which leaves 792 by 1584. Row four scales the width alone,
    // from 100 to 200 points.
    const struct {
        const char* worte;
        double breite, hoehe; // points
    } faelle[] = {
        {"\\picscalex15\\picscaley15\\picwgoal60480\\pichgoal45360", 453.6, 340.2},
        {"\\picwgoal60480\\pichgoal45360", 1584, 1188},
        {"\\picwgoal45360\\pichgoal90720\\picscalex50\\picscaley50", 792, 1584},
        {"\\picwgoal2000\\pichgoal1000\\picscalex200", 200, 50},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.worte);
        QTextDocument doc;
        ASSERT_TRUE(RtfReader().read("{\\rtf1{\\pict" + QByteArray(f.worte) + "\\pngblip " + hex + "}}", &doc));
        const QTextImageFormat bild = doc.begin().begin().fragment().charFormat().toImageFormat();
        EXPECT_NEAR(bild.width(), f.breite, 0.01);
        EXPECT_NEAR(bild.height(), f.hoehe, 0.01);
        // The writer must state the final size in twips, points times 20, with the scale already
        // worked in: the first row comes out as \picwgoal9072\pichgoal6804.
        EXPECT_TRUE(richtext::RtfWriter()
                        .write(&doc, richtext::defaultPageLayout())
                        .contains("\\picwgoal" + QByteArray::number(qRound(f.breite * 20)) + "\\pichgoal" +
                                  QByteArray::number(qRound(f.hoehe * 20))));
    }
}

// A text longer than a document may hold stops the reading there, from bytes
// or from a source, paragraphs counted too; the document is left empty.
TEST(RtfReader, TextBeyondTheLimitStopsTheReading)
{
    // Two paragraphs of 600 letters exceed the limit of 1000 but not the 2000 used afterwards.
    const QByteArray lang = "{\\rtf1 " + QByteArray(600, 'a') + "\\par " + QByteArray(600, 'b') + "}";
    // The 700 letters alone would stay below 1000; only with the paragraph ends counted do they
    // pass it, at about 1400.
    const QByteArray absaetze = "{\\rtf1 " + QByteArray("x\\par ").repeated(700) + "}";
    for (const QByteArray& rtf : {lang, absaetze}) {
        for (const bool quelle : {false, true}) {
            QTextDocument doc;
            RtfReader leser;
            leser.setTextLimit(1000);
            // QBuffer takes a pointer to a modifiable array, which the const loop variable cannot
            // give.
            QByteArray kopie = rtf;
            QBuffer puffer(&kopie);
            puffer.open(QIODevice::ReadOnly);
            EXPECT_FALSE(quelle ? leser.read(&puffer, &doc) : leser.read(rtf, &doc));
            EXPECT_TRUE(leser.tooMuchText());
            EXPECT_TRUE(doc.isEmpty());
            // The same reader is used again, so this also shows that the flag from the stopped
            // reading is reset and that the new limit counts.
            leser.setTextLimit(2000);
            EXPECT_TRUE(leser.read(rtf, &doc));
            EXPECT_FALSE(leser.tooMuchText());
        }
    }
}

TEST(RtfReader, NoRtfLeavesAnEmptyDocument)
{
    // The last entry states its length because the constructor would otherwise stop at the first
    // NUL and give an empty array.
    for (const QByteArray& bad : {QByteArray("Kein RTF"), QByteArray(), QByteArray("{\\rt"),
                                  QByteArray("<html><body>404</body></html>"), QByteArray("\0\0\0", 3)}) {
        QTextDocument doc;
        // The old text makes the check below mean something: a refused input must still clear the
        // document.
        doc.setPlainText("alt");
        RtfReader reader;
        EXPECT_FALSE(reader.read(bad, &doc));
        EXPECT_TRUE(doc.isEmpty());
    }
}

TEST(RtfReader, GarbageAndBrokenEscapesDoNotStopTheReader)
{
    QByteArray garbage = "{\\rtf1 a\\'zz\\'4 \\u\\uc99999999999\\fs-5\\fs999999999999 \\li-99999999 \\bin-3 "
                         "\\bin99999 b";
    for (int i = 0; i < 256; ++i)
        garbage.append(char(i));
    for (const QByteArray& rtf : {garbage, QByteArray("{\\rtf1\\"), QByteArray("{\\rtf1\\'"),
                                  QByteArray("{\\rtf1}}}}}"), QByteArray("{\\rtf1{\\*}x}")}) {
        QTextDocument doc;
        RtfReader reader;
        // What text comes out is left open; the reader only has to reach the end and report
        // success.
        EXPECT_TRUE(reader.read(rtf, &doc));
    }
}

TEST(RtfReader, DeepNestingIsBounded)
{
    const int depth = 100000;
    QByteArray rtf = "{\\rtf1 ";
    // Bold is set in the innermost group and must be gone once the groups are closed. The reader
    // also has to keep count of all 100000 braces: if it lost some, the outer group would end too
    // early and drop " flach", or stay open and be reported as truncated.
    rtf += QByteArray(depth, '{') + "\\b tief" + QByteArray(depth, '}') + " flach}";
    QTextDocument doc;
    RtfReader reader;
    ASSERT_TRUE(reader.read(rtf, &doc));
    EXPECT_EQ(textOf(doc), "tief flach");
    EXPECT_FALSE(reader.truncated());
    EXPECT_EQ(formatOf(doc, "flach").fontWeight(), QFont::Normal);
}

TEST(RtfReader, ReplacesTheDocumentWithEmptyUndoHistory)
{
    QTextDocument doc;
    // Inserting through a cursor leaves an undo step, unlike setPlainText, which resets the
    // history; the assertion below confirms this starting point.
    QTextCursor(&doc).insertText("alter Text");
    ASSERT_TRUE(doc.isUndoAvailable());
    RtfReader reader;
    ASSERT_TRUE(reader.read(QByteArray("{\\rtf1 neu}"), &doc));
    EXPECT_EQ(doc.toPlainText(), "neu");
    EXPECT_FALSE(doc.isUndoAvailable());
    // The history is empty, but undo must still be switched on for later edits.
    EXPECT_TRUE(doc.isUndoRedoEnabled());
}

TEST(RtfReader, PageFormat)
{
    QTextDocument doc;
    RtfReader reader;
    ASSERT_TRUE(reader.read(QByteArray("{\\rtf1\\paperw11906\\paperh16838\\margl1134\\margr567\\margt1440\\margb720"
                                       "\\deftab708 x}"),
                            &doc));
    // Refers to data inside the reader, which must therefore live as long as f is used. The -1
    // stands in for a value that was not stated, so such a case fails the comparison.
    const richtext::RtfPageFormat& f = reader.pageFormat();
    EXPECT_EQ(f.paperWidth.value_or(-1), 11906);
    EXPECT_EQ(f.marginRight.value_or(-1), 567);
    EXPECT_EQ(f.defaultTab.value_or(-1), 708);
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(72, 72, 72, 72),
                             QPageLayout::Point);
    // The file's twips become points: 11906 gives 595.3 and 1134 gives 56.7. The tolerance of 0.5
    // allows for the rounding.
    const QPageLayout a4 = f.applyTo(letter); // page layouts keep whole points
    EXPECT_NEAR(a4.fullRectPoints().width(), 595.3, 0.5);
    EXPECT_NEAR(a4.fullRectPoints().height(), 841.9, 0.5);
    EXPECT_NEAR(a4.marginsPoints().left(), 56.7, 0.5);
    EXPECT_NEAR(a4.marginsPoints().right(), 28.35, 0.5);
    EXPECT_NEAR(a4.marginsPoints().bottom(), 36, 0.5);

    // Nothing stated: the base stays; margins wider than the paper are not taken.
    RtfReader plain;
    // Each margin is about 5000 points, against a Letter width of 612.
    plain.read(QByteArray("{\\rtf1\\margl99999\\margr99999 x}"), &doc);
    const QPageLayout kept = plain.pageFormat().applyTo(letter);
    EXPECT_EQ(kept.fullRectPoints().size(), letter.fullRectPoints().size());
    EXPECT_EQ(kept.marginsPoints(), letter.marginsPoints());

    RtfReader wide;
    wide.read(QByteArray("{\\rtf1\\paperw16838\\paperh11906\\landscape x}"), &doc);
    const QPageLayout land = wide.pageFormat().applyTo(letter);
    EXPECT_EQ(land.orientation(), QPageLayout::Landscape);
    // The stated width is already the long side. Turning the page once more for \landscape would
    // give 595.3.
    EXPECT_NEAR(land.fullRectPoints().width(), 841.9, 0.5);
}

TEST(RtfReader, TextFormKeepsBytesAndEscapesOtherCharacters)
{
    QTextDocument doc;
    RtfReader reader;
    // An RTF text decoded by someone else: bytes below 256 stay bytes, the rest stays itself.
    ASSERT_TRUE(reader.read(QString::fromUtf8("{\\rtf1 \\'e4 € \\uc1\\u8364? 😀}"), &doc));
    EXPECT_EQ(textOf(doc), QString::fromUtf8("ä € € 😀"));
}

namespace {
using Grid = QList<QStringList>;

QList<QTextTable*> tablesOf(const QTextDocument& doc)
{
    // Looks only at direct children of the root frame, so a table nested in a cell would not be
    // listed. The pointers belong to the document and end with it.
    QList<QTextTable*> tables;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            tables << t;
    return tables;
}

// Each cell's text, row by row; the paragraphs of a cell joined by LF.
Grid gridOf(QTextTable* t)
{
    Grid g;
    for (int r = 0; r < t->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            QTextCursor cur = cell.firstCursorPosition();
            // Selects from the first to the last position of the cell. Qt puts U+2029 between the
            // paragraphs of a selection, which is replaced by LF to keep the expected texts
            // readable.
            cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            row << cur.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        }
        g << row;
    }
    return g;
}

// The paragraphs outside any table.
QStringList outside(const QTextDocument& doc)
{
    QStringList r;
    // Empty paragraphs are left out because a Qt document keeps a block before and after a table
    // even if the file has no text there.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (!QTextCursor(b).currentTable() && !b.text().isEmpty())
            r << b.text();
    return r;
}

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(KALV_SOURCE_DIR "/tests/data/richtext/") + QLatin1String(name));
    // If the file cannot be opened, the result is empty, and the caller's read then fails too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}
} // namespace

// Cell texts readable in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// One table written by two other programs comes back with the same text in each
// cell, the paragraphs around it outside it, and the borders the file states.
TEST(RtfTables, TableMadeByOtherProgramsReadsBackCellByCell)
{
    const Grid kopf = {
        {"Fach", "Note", "Bemerkung"}, {"Deutsch", "2", "Aufsatz über Ärger"}, {"Mathe", "3", "Brüche, Größen"}};
    const struct {
        const char* file;
        Grid grid;
    } cases[] = {
        {"tabelle-pandoc.rtf", kopf},
        // The merged first two cells of the last row stay plain cells.
        {"tabelle-libreoffice.rtf", Grid(kopf) << QStringList{"Zusammen", "", "Zeile eins\nZeile zwei"}},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        RtfReader reader;
        ASSERT_TRUE(reader.read(fixture(c.file), &doc)) << c.file;
        const QList<QTextTable*> tables = tablesOf(doc);
        ASSERT_EQ(tables.size(), 1) << c.file;
        EXPECT_EQ(gridOf(tables[0]), c.grid) << c.file;
        EXPECT_EQ(outside(doc), (QStringList{"Änderungen in dieser Fassung:", "Ende der Liste."})) << c.file;
        // Both files frame the heading row from below.
        EXPECT_GT(tables[0]->cellAt(0, 1).format().toTableCellFormat().bottomBorder(), 0) << c.file;
    }
    QTextDocument doc;
    RtfReader().read(fixture("tabelle-pandoc.rtf"), &doc);
    // value(0) gives a null pointer for an empty list, where indexing would not be allowed; the
    // assertion then ends the test.
    const QTextTable* t = tablesOf(doc).value(0);
    ASSERT_TRUE(t);
    // Body rows carry no border; columns keep the file's widths (2880 twips = 144 pt).
    EXPECT_EQ(t->cellAt(1, 1).format().toTableCellFormat().bottomBorder(), 0);
    EXPECT_EQ(t->cellAt(1, 1).format().toTableCellFormat().leftBorder(), 0);
    ASSERT_EQ(t->format().columnWidthConstraints().size(), 3);
    EXPECT_DOUBLE_EQ(t->format().columnWidthConstraints()[0].rawValue(), 144);
}

TEST(RtfTables, HandWrittenTables)
{
    // Each row gives the expected tables cell by cell and the non-empty paragraphs around them.
    // Merged cells keep their place as empty strings, and a row shorter than the widest is filled
    // up the same way. Outside a table, \cell becomes a tab and \row ends the paragraph. A nested
    // cell likewise ends in a tab inside the outer cell, and neither \nesttableprops nor
    // \nonesttables leaves any text.
    const struct {
        const char* name;
        QByteArray rtf;
        QList<Grid> tables;
        QStringList outside;
    } cases[] = {
        {"cells with formatting and a table at the start",
         R"({\rtf1 \trowd\cellx1000\cellx2000\pard\intbl {\b fett}\cell zwei\par drei\cell\row\pard danach\par})",
         {{{"fett", "zwei\ndrei"}}},
         {"danach"}},
        {"a row defined again before its end, as some writers do",
         R"({\rtf1 vorher\par\trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell{\trowd\cellx1000\cellx2000\row})"
         R"(\trowd\cellx1000\cellx2000\pard\intbl c\cell d\cell\row\pard nachher})",
         {{{"a", "b"}, {"c", "d"}}},
         {"vorher", "nachher"}},
        {"horizontally and vertically merged cells stay plain cells",
         R"({\rtf1\trowd\clmgf\cellx1000\clmrg\cellx2000\clvmgf\cellx3000\pard\intbl a\cell\cell x\cell\row)"
         R"(\trowd\cellx1000\cellx2000\clvmrg\cellx3000\pard\intbl b\cell c\cell\cell\row})",
         {{{"a", "", "x"}, {"b", "c", ""}}},
         {}},
        {"a row with more cells than the first widens the table",
         R"({\rtf1\trowd\cellx1000\pard\intbl a\cell\row\trowd\cellx1000\cellx2000\pard\intbl b\cell c\cell\row})",
         {{{"a", ""}, {"b", "c"}}},
         {}},
        {"two tables apart",
         R"({\rtf1\trowd\cellx1000\pard\intbl a\cell\row\pard mitte\par\trowd\cellx1000\pard\intbl b\cell\row})",
         {{{"a"}}, {{"b"}}},
         {"mitte"}},
        {"a row the file does not end keeps its cells",
         R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl a\cell b)",
         {{{"a", "b"}}},
         {}},
        {"cell and row words outside a table", R"({\rtf1 a\cell b\row c})", {}, {"a\tb", "c"}},
        {"nested table cells stay text of the outer cell",
         R"({\rtf1\trowd\cellx2000\pard\intbl\itap2 x\nestcell y\nestcell{\*\nesttableprops\trowd\cellx500\cellx1000\nestrow})"
         R"({\nonesttables x y}\itap1 \cell\row})",
         {{{"x\ty\t"}}},
         {}},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(RtfReader().read(QByteArray(c.rtf), &doc)) << c.name;
        QList<Grid> grids;
        for (QTextTable* t : tablesOf(doc))
            grids << gridOf(t);
        EXPECT_EQ(grids, c.tables) << c.name;
        EXPECT_EQ(outside(doc), c.outside) << c.name;
    }
    // Formats inside a cell are kept.
    QTextDocument doc;
    // Relies on the row with the bold first cell staying at the top of the array.
    RtfReader().read(QByteArray(cases[0].rtf), &doc);
    EXPECT_TRUE(formatOf(doc, "ett").font().bold());
    EXPECT_FALSE(formatOf(doc, "wei").font().bold());
}

// A table's frame follows \clbrdr: widths, styles and colours per side.
TEST(RtfTables, CellBorders)
{
    // Border words describe the side named last and belong to the cell whose \cellx comes next, so
    // the first three sides go to cell a and the right one to cell b.
    const QByteArray rtf = R"({\rtf1{\colortbl;\red255\green0\blue0;})"
                           R"(\trowd\clbrdrt\brdrs\brdrw40\brdrcf1\clbrdrl\brdrdot\clbrdrb\brdrnone\cellx1000)"
                           R"(\clbrdrr\brdrhair\brdrw1\cellx2000\pard\intbl a\cell b\cell\row})";
    QTextDocument doc;
    RtfReader().read(rtf, &doc);
    const QTextTable* t = tablesOf(doc).value(0);
    ASSERT_TRUE(t);
    const QTextTableCellFormat a = t->cellAt(0, 0).format().toTableCellFormat();
    // \brdrw40 is in twips, which makes 2 points.
    EXPECT_DOUBLE_EQ(a.topBorder(), 2);
    EXPECT_EQ(a.topBorderBrush().color(), QColor(255, 0, 0));
    EXPECT_EQ(a.leftBorderStyle(), QTextFrameFormat::BorderStyle_Dotted);
    EXPECT_DOUBLE_EQ(a.leftBorder(), 0.75); // the default width, made visible
    // The bottom side is stated as none and the right side is not mentioned; both must give no
    // line.
    EXPECT_EQ(a.bottomBorder(), 0);
    EXPECT_EQ(a.rightBorder(), 0);
    const QTextTableCellFormat b = t->cellAt(0, 1).format().toTableCellFormat();
    EXPECT_GT(b.rightBorder(), 0); // a hairline stays visible
    // The top border of the first cell must not carry over to the second.
    EXPECT_EQ(b.topBorder(), 0);
    // A Qt table format starts with a border of its own, which would draw lines the file does not
    // state.
    EXPECT_EQ(t->format().border(), 0);
}

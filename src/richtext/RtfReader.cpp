/*
 * Turns RTF into a QTextDocument in one pass over the bytes, either from memory or through a
 * sliding window on a device. Parser::run() splits the input into braces, control words and text;
 * each group has a destination that decides where its bytes go. Shown text is collected as
 * undecoded bytes, then as a run of one format, and only then inserted, so each change of format,
 * block or cell must flush these stages in that order. Paragraph, cell and style formats are
 * applied when their element ends. RtfReader prepares the document, runs the parser and empties
 * the document on failure.
 */
#include "richtext/RtfReader.h"

#include "richtext/DocumentStyles.h"
#include "richtext/Pagination.h"
#include "richtext/TextObjects.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace richtext {

// Asks whether a value was stated, not whether it is zero: a margin of 0 in the file makes the
// format non-empty. The default tab distance is not counted.
bool RtfPageFormat::isEmpty() const
{
    return !paperWidth && !paperHeight && !marginLeft && !marginRight && !marginTop && !marginBottom && !landscape;
}

// Whatever the file leaves out comes from base. A width of 11906 twips becomes 595.3 points.
QPageLayout RtfPageFormat::applyTo(const QPageLayout& base) const
{
    constexpr double kTwipsPerPoint = 20.0;
    const QSizeF baseSize = paperPoints(base);
    QSizeF size(paperWidth ? *paperWidth / kTwipsPerPoint : baseSize.width(),
                paperHeight ? *paperHeight / kTwipsPerPoint : baseSize.height());
    // Files may state the sides already swapped along with the landscape word, so they are
    // exchanged only while the page is still upright.
    if (landscape && size.width() < size.height())
        size.transpose();
    QMarginsF m = marginPoints(base);
    if (marginLeft)
        m.setLeft(*marginLeft / kTwipsPerPoint);
    if (marginRight)
        m.setRight(*marginRight / kTwipsPerPoint);
    if (marginTop)
        m.setTop(*marginTop / kTwipsPerPoint);
    if (marginBottom)
        m.setBottom(*marginBottom / kTwipsPerPoint);
    // Margins that leave less than an inch for the text are the document's fault.
    if (m.left() + m.right() > size.width() - 72 || m.top() + m.bottom() > size.height() - 72)
        m = marginPoints(base);
    // The margins of base can also be too wide for the document's own paper; half an inch on each
    // side is then the last resort. 72 points are one inch.
    if (m.left() + m.right() > size.width() - 72 || m.top() + m.bottom() > size.height() - 72)
        m = QMarginsF(36, 36, 36, 36);
    return pointPageLayout(size, m);
}

namespace {

// Where the bytes of the current group go. A group inherits it from the group around it, so
// everything nested in a skipped group is skipped as well.
enum class Dest { Text, FontTable, ColorTable, Skip, StyleSheet, Picture };

// The defaults are what \plain restores. Two states are compared as a whole to tell whether text
// can join the waiting run, so a new attribute belongs in here to split runs correctly.
struct CharState {
    bool bold = false, italic = false, underline = false, strike = false;
    bool hidden = false; // \v: text that is not shown
    int vertical = 0;    // 1 superscript, -1 subscript
    int font = -1;       // -1: the document's default font
    int halfPoints = 24;
    int color = 0, background = 0; // colour table indexes, 0 = automatic
    int mark = 0;                  // colour table index of the selection mark, 0 = none
    bool thick = false;            // \ulth: with a mark it only stands in for the mark
    bool operator==(const CharState&) const = default;
};

// The defaults are what \pard restores. The values reach the document only when the paragraph
// ends, so the words may stand anywhere in it.
struct ParState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0; // twips
    int lineSpacing = 0; // \sl: 0 single, > 0 at least, < 0 exactly (twips); with \slmult a multiple of 240
    bool lineMultiple = false;
    bool pageBreakBefore = false; // \pagebb
    QList<int> tabs;
    bool inTable = false; // \intbl: the paragraph belongs to a table cell
};

// One side of a cell's frame as the row definition states it.
struct Border {
    bool on = false;
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_Solid;
    int twips = 10;
    int color = 0; // colour table index, 0 = black
};

// A cell of the row definition (\clbrdr..., \cellx).
struct CellDef {
    Border sides[4]; // top, left, bottom, right
    int right = 0;   // \cellx: right edge in twips
};

// The table being read: the row definition in force and where the next cell text goes.
struct TableState {
    QTextTable* table = nullptr;
    QList<int> bounds;       // right edges (twips) of the table's columns, from its first row
    QList<CellDef> defs;     // row definition in force
    CellDef pending;         // the cell being defined (before its \cellx)
    int side = -1;           // border side the \brdr words describe, -1 none
    int left = 0;            // \trleft
    int gap = -1;            // \trgaph, -1 not stated
    bool rowOpen = false;    // a \trowd came and its \row not yet
    bool rowDone = false;    // the last row ended; the next cell text starts a new one
    bool moveToCell = false; // a \cell ended the current cell
    int row = 0, column = 0;
    // Entry i belongs to defs[i], which lets applyCellBorders() find the cell of each definition
    // even where a wide cell skipped columns.
    QList<int> rowColumns; // the column of each cell of the current row
};

// What an opening brace saves and the matching closing brace brings back.
struct GroupState {
    CharState chr;
    ParState par;
    Dest dest = Dest::Text;
    int uc = 1;
};

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's code page
};

enum class Word {
    Unknown,
    // styles, pictures, line spacing and the mark
    StyleSheet,
    StyleS,
    StyleCs,
    StyleOther,
    Sl,
    SlMult,
    Pict,
    ShpPict,
    PngBlip,
    JpegBlip,
    PictOther,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    UlThick,
    Mark,
    PageBb,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    PaperW,
    PaperH,
    MargL,
    MargR,
    MargT,
    MargB,
    Landscape,
    DefTab,
    // destinations
    FontTbl,
    ColorTbl,
    SkipDest,
    // font table / colour table
    FCharset,
    Cpg,
    Red,
    Green,
    Blue,
    // character
    Plain,
    B,
    I,
    V,
    Ul,
    UlNone,
    Strike,
    Super,
    Sub,
    NoSuperSub,
    F,
    Fs,
    Cf,
    Cb,
    // paragraph
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Tx,
    // text
    Par,
    Line,
    Tab,
    Page,
    Cell,
    Row,
    Trowd,
    Trleft,
    Trgaph,
    Cellx,
    Intbl,
    Itap,
    ClBorder,
    BorderStyle,
    BorderNone,
    BorderWidth,
    BorderColor,
    U,
    Bin,
    Char
};

struct WordInfo {
    Word word;
    char16_t ch = 0; // for Word::Char; the side or style for the border words
};

// Style sheet, pictures, line spacing and our selection mark.
void addEditorWords(std::unordered_map<std::string_view, WordInfo>& t)
{
    const std::pair<const char*, Word> words[] = {
        {"stylesheet", Word::StyleSheet},
        {"s", Word::StyleS},
        {"cs", Word::StyleCs},
        {"ds", Word::StyleOther},
        {"ts", Word::StyleOther},
        {"sl", Word::Sl},
        {"slmult", Word::SlMult},
        {"pict", Word::Pict},
        {"shppict", Word::ShpPict},
        {"pngblip", Word::PngBlip},
        {"jpegblip", Word::JpegBlip},
        {"wmetafile", Word::PictOther},
        {"emfblip", Word::PictOther},
        {"macpict", Word::PictOther},
        {"pmmetafile", Word::PictOther},
        {"dibitmap", Word::PictOther},
        {"wbitmap", Word::PictOther},
        {"picw", Word::PicW},
        {"pich", Word::PicH},
        {"picwgoal", Word::PicWGoal},
        {"pichgoal", Word::PicHGoal},
        {"picscalex", Word::PicScaleX},
        {"picscaley", Word::PicScaleY},
        {"kvmark", Word::Mark},
        {"pagebb", Word::PageBb},
    };
    // Entered after the general words, so an entry of this list wins over one of the same name.
    for (const auto& [name, word] : words)
        t.insert_or_assign(name, WordInfo{word});
}

const std::unordered_map<std::string_view, WordInfo>& wordTable()
{
    // Built at the first use. The keys are views of string literals, which last as long as the
    // program, so no text is copied.
    static const std::unordered_map<std::string_view, WordInfo> table = [] {
        std::unordered_map<std::string_view, WordInfo> t = {
            {"ansi", {Word::Ansi}},
            {"mac", {Word::Mac}},
            {"pc", {Word::Pc}},
            {"pca", {Word::Pca}},
            {"ansicpg", {Word::AnsiCpg}},
            {"deff", {Word::Deff}},
            {"uc", {Word::Uc}},
            {"paperw", {Word::PaperW}},
            {"paperh", {Word::PaperH}},
            {"margl", {Word::MargL}},
            {"margr", {Word::MargR}},
            {"margt", {Word::MargT}},
            {"margb", {Word::MargB}},
            {"landscape", {Word::Landscape}},
            {"deftab", {Word::DefTab}},
            {"fonttbl", {Word::FontTbl}},
            {"colortbl", {Word::ColorTbl}},
            {"fcharset", {Word::FCharset}},
            {"cpg", {Word::Cpg}},
            {"red", {Word::Red}},
            {"green", {Word::Green}},
            {"blue", {Word::Blue}},
            {"plain", {Word::Plain}},
            {"b", {Word::B}},
            {"i", {Word::I}},
            {"v", {Word::V}},
            {"ul", {Word::Ul}},
            {"uld", {Word::Ul}},
            {"uldb", {Word::Ul}},
            {"ulw", {Word::Ul}},
            {"ulwave", {Word::Ul}},
            {"uldash", {Word::Ul}},
            {"ulth", {Word::UlThick}},
            {"ulnone", {Word::UlNone}},
            {"strike", {Word::Strike}},
            {"super", {Word::Super}},
            {"sub", {Word::Sub}},
            {"nosupersub", {Word::NoSuperSub}},
            {"f", {Word::F}},
            {"fs", {Word::Fs}},
            {"cf", {Word::Cf}},
            {"cb", {Word::Cb}},
            {"highlight", {Word::Cb}},
            {"pard", {Word::Pard}},
            {"ql", {Word::Ql}},
            {"qc", {Word::Qc}},
            {"qr", {Word::Qr}},
            {"qj", {Word::Qj}},
            {"li", {Word::Li}},
            {"ri", {Word::Ri}},
            {"fi", {Word::Fi}},
            {"sb", {Word::Sb}},
            {"sa", {Word::Sa}},
            {"tx", {Word::Tx}},
            {"par", {Word::Par}},
            {"sect", {Word::Par}},
            {"row", {Word::Row}},
            {"trowd", {Word::Trowd}},
            {"trleft", {Word::Trleft}},
            {"trgaph", {Word::Trgaph}},
            {"cellx", {Word::Cellx}},
            {"intbl", {Word::Intbl}},
            {"itap", {Word::Itap}},
            {"clbrdrt", {Word::ClBorder, 0}},
            {"clbrdrl", {Word::ClBorder, 1}},
            {"clbrdrb", {Word::ClBorder, 2}},
            {"clbrdrr", {Word::ClBorder, 3}},
            {"brdrs", {Word::BorderStyle, QTextFrameFormat::BorderStyle_Solid}},
            {"brdrth", {Word::BorderStyle, QTextFrameFormat::BorderStyle_Solid}},
            {"brdrsh", {Word::BorderStyle, QTextFrameFormat::BorderStyle_Solid}},
            {"brdrhair", {Word::BorderStyle, QTextFrameFormat::BorderStyle_Solid}},
            {"brdrdb", {Word::BorderStyle, QTextFrameFormat::BorderStyle_Double}},
            {"brdrdot", {Word::BorderStyle, QTextFrameFormat::BorderStyle_Dotted}},
            {"brdrdash", {Word::BorderStyle, QTextFrameFormat::BorderStyle_Dashed}},
            {"brdrdashsm", {Word::BorderStyle, QTextFrameFormat::BorderStyle_Dashed}},
            {"brdrdashd", {Word::BorderStyle, QTextFrameFormat::BorderStyle_DotDash}},
            {"brdrdashdd", {Word::BorderStyle, QTextFrameFormat::BorderStyle_DotDotDash}},
            {"brdrinset", {Word::BorderStyle, QTextFrameFormat::BorderStyle_Inset}},
            {"brdroutset", {Word::BorderStyle, QTextFrameFormat::BorderStyle_Outset}},
            {"brdrridge", {Word::BorderStyle, QTextFrameFormat::BorderStyle_Ridge}},
            {"brdrengrave", {Word::BorderStyle, QTextFrameFormat::BorderStyle_Groove}},
            {"brdrnone", {Word::BorderNone}},
            {"brdrnil", {Word::BorderNone}},
            {"brdrw", {Word::BorderWidth}},
            {"brdrcf", {Word::BorderColor}},
            {"line", {Word::Line}},
            {"tab", {Word::Tab}},
            {"page", {Word::Page}},
            {"cell", {Word::Cell}},
            // Nested tables stay text inside their cell.
            {"nestcell", {Word::Tab}},
            {"nestrow", {Word::Line}},
            {"u", {Word::U}},
            {"bin", {Word::Bin}},
            {"emdash", {Word::Char, u'\u2014'}},
            {"endash", {Word::Char, u'\u2013'}},
            {"bullet", {Word::Char, u'\u2022'}},
            {"lquote", {Word::Char, u'\u2018'}},
            {"rquote", {Word::Char, u'\u2019'}},
            {"ldblquote", {Word::Char, u'\u201C'}},
            {"rdblquote", {Word::Char, u'\u201D'}},
            {"emspace", {Word::Char, u'\u2003'}},
            {"enspace", {Word::Char, u'\u2002'}},
            {"qmspace", {Word::Char, u'\u2005'}},
            {"zwj", {Word::Char, u'\u200D'}},
            {"zwnj", {Word::Char, u'\u200C'}},
            {"ltrmark", {Word::Char, u'\u200E'}},
            {"rtlmark", {Word::Char, u'\u200F'}},
        };
        // Destinations whose content is not shown text.
        for (const char* d : {"info",
                              "object",
                              "header",
                              "headerl",
                              "headerr",
                              "headerf",
                              "footer",
                              "footerl",
                              "footerr",
                              "footerf",
                              "footnote",
                              "annotation",
                              "atnid",
                              "atnauthor",
                              "fldinst",
                              "xe",
                              "tc",
                              "txe",
                              "rxe",
                              "bkmkstart",
                              "bkmkend",
                              "themedata",
                              "colorschememapping",
                              "latentstyles",
                              "datastore",
                              "xmlnstbl",
                              "listtable",
                              "listoverridetable",
                              "rsidtbl",
                              "generator",
                              "pgdsctbl",
                              "nonesttables",
                              "revtbl",
                              "filetbl",
                              "pn",
                              "pntxta",
                              "pntxtb",
                              "nonshppict",
                              "shpinst",
                              "template",
                              "private",
                              "userprops",
                              "docvar",
                              "comment",
                              "author",
                              "title",
                              "subject",
                              "operator",
                              "keywords",
                              "doccomm",
                              "company",
                              "buptim",
                              "creatim",
                              "revtim",
                              "printim",
                              "mmathPr",
                              "wgrffmtfilter",
                              "fchars",
                              "lchars",
                              "ftnsep",
                              "ftnsepc",
                              "ftncn",
                              "aftnsep",
                              "aftnsepc",
                              "aftncn",
                              "protusertbl",
                              "objdata",
                              "objclass",
                              "do",
                              "sp",
                              "sn",
                              "sv",
                              "falt",
                              "panose",
                              "fname"})
            t.emplace(d, WordInfo{Word::SkipDest});
        addEditorWords(t);
        return t;
    }();
    return table;
}

// Unlisted code pages are read as windows-1252. When Qt has no decoder for a name, decoder() falls
// back to Latin 1.
const char* codecName(int codePage)
{
    switch (codePage) {
    case 65001:
        return "UTF-8";
    case 10000:
        return "macintosh";
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    default:
        return "windows-1252";
    }
}

// \fcharset of the font table to a code page; 0 = the document's.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 0;
    }
}

constexpr int kMaxTwips = 31680; // 22 inches: anything beyond is a broken value
constexpr int kMaxTabs = 64;
constexpr int kMaxColumns = 63; // more cells of a row share the last column

// Indents may be negative, so the lower bound is the mirrored upper one; callers pass 0 for
// spacing, tab stops and gaps.
int clampTwips(int v, int lo = -kMaxTwips)
{
    return std::clamp(v, lo, kMaxTwips);
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The value of a hex digit, -1 for any other byte: a table, since a photo
// comes as megabytes of them.
int hexValue(char c)
{
    static const auto table = [] {
        std::array<signed char, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 10; ++i)
            t['0' + i] = static_cast<signed char>(i);
        for (int i = 0; i < 6; ++i) {
            t['a' + i] = static_cast<signed char>(10 + i);
            t['A' + i] = static_cast<signed char>(10 + i);
        }
        return t;
    }();
    // The cast matters where char is signed: a byte above 127 would otherwise give a negative
    // index.
    return table[static_cast<unsigned char>(c)];
}

// Holds the whole state of one reading, so an object serves for a single run(). Text passes
// through m_bytes, m_run and m_cursor in that order. m_st is the state of the innermost group,
// m_stack those around it.
class Parser {
public:
    Parser(const QByteArray& in, QTextDocument* doc, RtfPageFormat& page, QStringList& refusedPictures)
        : m_p(in.constData()), m_end(in.constData() + in.size()), m_cursor(doc), m_page(page),
          m_refusedPictures(refusedPictures)
    {
    }
    // Reads from the source a window at a time: a document of photos is
    // hundreds of megabytes of hex digits, never held whole.
    Parser(QIODevice* source, QTextDocument* doc, RtfPageFormat& page, QStringList& refusedPictures)
        : m_p(nullptr), m_end(nullptr), m_source(source), m_sourceEnd(false), m_cursor(doc), m_page(page),
          m_refusedPictures(refusedPictures)
    {
    }

    // False when the input does not start as RTF.
    bool run(bool& truncated);
    // Read from a source: look is called where the text read so far stands
    // whole (a paragraph or picture just ended, outside tables) once the
    // source has given after bytes, and again each time it has given as many
    // more, until it returns true.
    void setLook(qint64 after, std::function<bool()> look)
    {
        m_lookAt = m_lookEvery = after;
        m_look = std::move(look);
    }
    // Whether the source could not be read to its end.
    bool readFailed() const { return m_readFailed; }
    // The document's text is read up to this many characters; beyond, the
    // reading stops and says so.
    void setTextLimit(qint64 characters) { m_textLimit = characters; }
    bool tooMuchText() const { return m_tooMuchText; }

private:
    void openGroup();
    void closeGroup();
    void controlWord(std::string_view name, bool hasParam, int param);
    void controlSymbol(char c);
    void addByte(char b);
    void addPlainBytes();
    void addChar(QChar c);
    void addUnicode(int value);
    void flushBytes();
    void appendText(QString text);
    void flushRun();
    void endParagraph(bool pageBreak);
    void startBlockIfNeeded();
    void applyBlockFormat();
    void finishFontEntry();
    void finishLastParagraph();
    void editorWord(Word word, bool hasParam, int param);
    void styleSheetWord(Word word, bool hasParam, int param);
    void finishStyleEntry();
    void pictureWord(Word word, int param);
    void addPictureByte(char b);
    // Reads the hex digits of a picture from s up to the next brace or
    // backslash; returns where it stopped.
    const char* addPictureHex(const char* s, const char* e);
    // What the source holds beyond the window; 0 when it cannot tell.
    qsizetype sourceLeft() const;
    void finishPicture();
    void lookIfDue();
    // Tables: the cursor follows the cell structure before text or a cell end.
    bool tableContext() const;
    void syncTable();
    void enterTable();
    void leaveTable();
    void endCell();
    void endRow();
    void finishCurrentBlock();
    void applyCellBorders();
    void tableWord(Word word, int side, bool hasParam, int param);
    QTextCharFormat charFormat(const CharState& s) const;
    QStringDecoder& decoder(int codePage);
    int currentCodePage() const;

    // At least that many bytes from m_p on, unless the source ends: a word,
    // escape or number fits in them.
    static constexpr qsizetype kLookahead = 4096;
    static constexpr qsizetype kWindow = qsizetype(4) << 20;
    void fill(qsizetype need);
    // Bytes at m_p again after the window's end; false at the source's end.
    bool refill()
    {
        fill(kLookahead);
        return m_p < m_end;
    }

    const char* m_p;
    const char* m_end;
    QIODevice* m_source = nullptr;
    // True from the start for input in memory, so that fill() leaves the pointers alone.
    bool m_sourceEnd = true;
    bool m_readFailed = false;
    qint64 m_textLimit = 0; // 0: none
    bool m_tooMuchText = false;
    void checkTextLimit()
    {
        // Setting m_done ends the main loop after the current token. run() itself still reports
        // success; readInto() asks tooMuchText() and discards the document.
        if (m_textLimit > 0 && m_cursor.document()->characterCount() > m_textLimit) {
            m_tooMuchText = true;
            m_done = true;
        }
    }
    QByteArray m_window;
    qint64 m_sourceRead = 0; // bytes the source has given
    std::function<bool()> m_look;
    qint64 m_lookAt = 0, m_lookEvery = 0;
    QTextCursor m_cursor;
    RtfPageFormat& m_page;
    QStringList& m_refusedPictures;

    std::vector<GroupState> m_stack;
    GroupState m_st;
    int m_overflow = 0; // groups opened beyond the depth limit
    bool m_done = false;

    int m_codePage = 1252;
    int m_defaultFont = -1;
    int m_ucSkip = 0; // fallback characters still to skip after \u
    char16_t m_highSurrogate = 0;

    // Bytes waiting to be decoded (one code page), then text waiting for the cursor (one format).
    QByteArray m_bytes;
    int m_bytesCodePage = 0;
    QString m_run;
    CharState m_runState;

    // The block is made only when more content comes, so a \par at the very end leaves no empty
    // paragraph behind.
    bool m_needBlock = false;    // a \par ended the block; the next text starts a new one
    bool m_breakBefore = false;  // the current block starts after \page
    bool m_pendingBreak = false; // the next block starts after \page

    std::unordered_map<int, std::unique_ptr<QStringDecoder>> m_decoders;
    QHash<int, FontEntry> m_fonts;
    int m_fontEntry = -1;
    int m_fontCodePage = 0;
    QByteArray m_fontName;
    QList<std::optional<QColor>> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    bool m_colorTableSeen = false;

    bool m_optional = false; // after \*: the next word names an optional destination
    // The last paragraph is finished when the document's group closes, and run() asks for it again
    // at the end; the flag lets only the first call work.
    bool m_lastFinished = false;

    // The style sheet entry being read; attributes it does not state stay empty.
    struct StyleEntry {
        enum Kind { None, Paragraph, Character, Other } kind = None;
        std::optional<bool> bold, italic, underline;
        std::optional<int> font, halfPoints, color, align, left, right, first, before, after, lineSpacing;
        bool lineMultiple = false;
        QByteArray name;
    };
    StyleEntry m_style;
    // The size of the stack when \stylesheet came; a group one level deeper is one entry of the
    // sheet.
    int m_styleDepth = -1;

    // The picture being read (hex or \bin data).
    struct Picture {
        QByteArray kind; // "png", "jpeg", "other"
        QByteArray data;
        // The first digit of a pair while the second is still to come, -1 between pairs. It
        // outlasts line ends and window borders.
        int nibble = -1;
        int wGoal = 0, hGoal = 0, scaleX = 100, scaleY = 100;
    };
    Picture m_pict;
    int m_pictDepth = -1;
    int m_pictures = 0; // PNG and JPEG pictures read, for their names in messages

    TableState m_tab;
};

constexpr qsizetype kMaxPictureBytes = 64 * 1024 * 1024;

// \sl and \slmult as the paragraph's line height.
void applyLineSpacing(QTextBlockFormat& f, int sl, bool multiple)
{
    if (sl == 0)
        return;
    // With \slmult, 360 stands for 1.5 lines, as 240 is one line. A negative multiple is left out.
    if (multiple) {
        if (sl > 0)
            setLineSpacing(f, std::clamp(sl / 240.0, 0.1, 10.0));
    } else if (sl > 0) {
        // Without \slmult the number is a height: 480 means at least 24 points, -240 exactly 12
        // points.
        f.setLineHeight(sl / 20.0, QTextBlockFormat::MinimumHeight);
    } else {
        f.setLineHeight(-sl / 20.0, QTextBlockFormat::FixedHeight);
    }
}

void Parser::fill(qsizetype need)
{
    // Cheap to call before each token: it returns at once while enough bytes are left.
    if (!m_source || m_sourceEnd || m_end - m_p >= need)
        return;
    const qsizetype kept = m_end - m_p;
    if (m_window.size() < kWindow)
        m_window.resize(kWindow);
    // The unread rest moves to the front of the window, where old and new place may overlap, hence
    // memmove. Pointers into the old window are worthless afterwards, so callers keep none across
    // a fill().
    if (kept > 0)
        std::memmove(m_window.data(), m_p, size_t(kept));
    qsizetype have = kept;
    // A device may give less than asked for, so reading goes on until the need is met. Zero bytes
    // end the source; a negative result also counts as a failure, for which readInto() drops the
    // document.
    while (have < need) {
        const qint64 n = m_source->read(m_window.data() + have, kWindow - have);
        if (n <= 0) {
            m_readFailed = n < 0;
            m_sourceEnd = true;
            break;
        }
        have += qsizetype(n);
        m_sourceRead += n;
    }
    m_p = m_window.constData();
    m_end = m_p + have;
}

qsizetype Parser::sourceLeft() const
{
    // A sequential device does not know its length, so the picture reader then reserves by what
    // the window shows.
    if (!m_source || m_sourceEnd || m_source->isSequential())
        return 0;
    return qsizetype(std::max<qint64>(0, m_source->size() - m_source->pos()));
}

// The main loop: each turn takes one brace, control word, escape, line end or stretch of text.
// Returns false only when the start is not "{\rtf"; truncated is set when the input ends before
// the document's own group is closed.
bool Parser::run(bool& truncated)
{
    fill(kLookahead);
    // A byte-order mark or blanks before the group are tolerated.
    if (m_end - m_p >= 3 && std::string_view(m_p, 3) == "\xEF\xBB\xBF")
        m_p += 3;
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n'))
        ++m_p;
    if (m_end - m_p < 5 || std::string_view(m_p, 5) != "{\\rtf")
        return false;

    while (!m_done) {
        fill(kLookahead);
        if (m_p >= m_end)
            break;
        const char c = *m_p;
        if (c == '{') {
            ++m_p;
            openGroup();
        } else if (c == '}') {
            ++m_p;
            closeGroup();
        } else if (c == '\\') {
            ++m_p;
            if (m_p >= m_end)
                break;
            const char d = *m_p;
            if (isAlpha(d)) {
                const char* start = m_p;
                while (m_p < m_end && isAlpha(*m_p))
                    ++m_p;
                // The name is copied out because a refill moves the window under it. Cutting at 32
                // letters loses nothing: the table's names are all shorter, so a longer word stays
                // unknown either way.
                char letters[32];
                const size_t length = size_t(std::min<std::ptrdiff_t>(m_p - start, 32));
                std::memcpy(letters, start, length);
                const std::string_view name(letters, length);
                // A word longer than the window: the rest of its letters are passed over.
                while (m_p == m_end && refill())
                    while (m_p < m_end && isAlpha(*m_p))
                        ++m_p;
                bool negative = false, hasParam = false;
                long long value = 0;
                // The minus sign and the digit behind it are looked at together. "\li-360" gives
                // -360, while a hyphen without a digit after it ends the word and remains text.
                fill(2);
                if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && *(m_p + 1) >= '0' && *(m_p + 1) <= '9') {
                    negative = true;
                    ++m_p;
                }
                do {
                    while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
                        hasParam = true;
                        // Further digits are still consumed but no longer counted, so a number of
                        // arbitrary length cannot overflow; the clamp below brings the value into
                        // the range of int.
                        if (value < 100000000000LL)
                            value = value * 10 + (*m_p - '0');
                        ++m_p;
                    }
                } while (m_p == m_end && refill());
                // One blank after a control word belongs to the word; a second one is text.
                if (m_p < m_end && *m_p == ' ')
                    ++m_p;
                value = std::clamp(negative ? -value : value, -2147483647LL, 2147483647LL);
                controlWord(name, hasParam, int(value));
            } else if (d == '\'') {
                ++m_p;
                if (m_end - m_p < 2) {
                    m_p = m_end;
                    break;
                }
                // "\'e4" gives 14 and 4, so the byte 228, which is "ä" in windows-1252. The byte
                // is decoded later, with the code page of its font.
                const int hi = hexValue(m_p[0]), lo = hexValue(m_p[1]);
                if (hi < 0 || lo < 0) {
                    // Not a hex escape after all; drop the escape and read on.
                    continue;
                }
                m_p += 2;
                m_optional = false;
                if (m_ucSkip > 0) {
                    --m_ucSkip;
                    continue;
                }
                addByte(char(hi * 16 + lo));
            } else {
                ++m_p;
                controlSymbol(d);
            }
        } else if (c == '\r' || c == '\n') {
            // Line ends in the file only break up the source; paragraphs come from control words.
            ++m_p;
        } else {
            addPlainBytes();
        }
    }

    finishLastParagraph(); // a truncated document
    truncated = !m_done;
    return true;
}

// The last paragraph, ended by the document's closing brace, keeps the
// formats stated inside the document.
void Parser::finishLastParagraph()
{
    if (m_lastFinished)
        return;
    m_lastFinished = true;
    flushBytes();
    // The empty text settles a half surrogate still waiting, which becomes U+FFFD in this
    // paragraph.
    if (m_st.dest == Dest::Text)
        appendText(QString());
    flushRun();
    // After a final \par the block already has its format and no new one was begun, so there is
    // nothing to format.
    if (!m_needBlock)
        applyBlockFormat();
    if (m_tab.table && !m_tab.rowDone)
        applyCellBorders(); // a row the file did not end
}

void Parser::openGroup()
{
    // Words inside the new group may change font or destination, so the bytes before it are
    // decoded while the old state holds.
    flushBytes();
    m_ucSkip = 0;
    m_optional = false;
    if (int(m_stack.size()) >= RtfReader::kMaxGroupDepth) {
        // Beyond the depth limit groups are only counted, so that their closing braces still pair
        // up; their words act on the innermost group that was stored.
        ++m_overflow;
        return;
    }
    // In "{\rtf1{\stylesheet{\s1 Name;}}}" the stack holds 2 states when \stylesheet comes, so
    // m_styleDepth is 2, and the third brace brings it to 3: a new entry.
    m_stack.push_back(m_st);
    if (m_st.dest == Dest::StyleSheet && int(m_stack.size()) == m_styleDepth + 1)
        m_style = StyleEntry(); // one entry of the style sheet
}

// Everything that depends on the group's own state is finished first; only then does the outer
// state come back.
void Parser::closeGroup()
{
    flushBytes();
    m_ucSkip = 0;
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    m_optional = false;
    if (m_st.dest == Dest::FontTable)
        finishFontEntry();
    if (m_st.dest == Dest::StyleSheet && int(m_stack.size()) == m_styleDepth + 1)
        finishStyleEntry(); // an entry without its closing ";"
    // Groups nested in a picture share its destination but lie deeper, so only the brace of the
    // picture's own group completes it.
    if (m_st.dest == Dest::Picture && int(m_stack.size()) == m_pictDepth)
        finishPicture();
    if (m_stack.empty()) {
        m_done = true;
        return;
    }
    // One stored state means the document's own group is closing. Its last paragraph must be
    // finished before the pop, which would bring back the bare defaults.
    if (m_stack.size() == 1)
        finishLastParagraph();
    m_st = m_stack.back();
    m_stack.pop_back();
    if (m_stack.empty())
        m_done = true; // the document's own group is closed; anything after it is no RTF
}

// The order of the tests matters. Binary data is passed over first, in skipped groups too, then
// fallback characters are counted and skipped or optional groups settled; only a word that
// survives all this reaches the handler of its destination.
void Parser::controlWord(std::string_view name, bool hasParam, int param)
{
    const auto& table = wordTable();
    const auto it = table.find(name);
    const WordInfo info = it == table.end() ? WordInfo{Word::Unknown} : it->second;

    if (info.word == Word::Bin) {
        // Raw binary data follows; it may hold any byte, braces included.
        for (qint64 left = hasParam ? param : 0; left > 0;) {
            const std::ptrdiff_t n = std::min<std::ptrdiff_t>(left, m_end - m_p);
            if (m_st.dest == Dest::Picture && m_pict.data.size() + n <= kMaxPictureBytes)
                m_pict.data.append(m_p, n);
            m_p += n;
            left -= n;
            if (left > 0 && !refill())
                break;
        }
        return;
    }
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    if (m_st.dest == Dest::Skip)
        return;
    if (m_optional) {
        // Of the optional destinations we read pictures and character styles.
        m_optional = false;
        // "{\*\shppict" is entered, and the \pict inside it is read; "{\*\generator" and unknown
        // words turn the whole group into a skipped one.
        if (info.word != Word::ShpPict && !(info.word == Word::StyleCs && m_st.dest == Dest::StyleSheet)) {
            flushBytes();
            m_st.dest = Dest::Skip;
            return;
        }
    }
    if (info.word != Word::U)
        flushBytes();

    // A toggle without a number switches on, one with 0 switches off.
    const int on = hasParam ? param : 1; // toggles: \b = on, \b0 = off
    // Words that mean the same in every destination.
    if (info.word == Word::Uc) {
        m_st.uc = std::clamp(param, 0, 16);
        return;
    }
    if (info.word == Word::SkipDest) {
        m_st.dest = Dest::Skip;
        return;
    }
    if (m_st.dest == Dest::FontTable) {
        switch (info.word) {
        case Word::F:
            // Closes an entry that had no semicolon before the next number is taken.
            finishFontEntry();
            m_fontEntry = param;
            m_fontCodePage = 0;
            break;
        case Word::FCharset:
            m_fontCodePage = codePageOfCharset(param);
            break;
        case Word::Cpg:
            m_fontCodePage = param;
            break;
        case Word::U:
            m_ucSkip = m_st.uc;
            break;
        default:
            break;
        }
        return;
    }
    if (m_st.dest == Dest::ColorTable) {
        // The three parts are only gathered here; the semicolon that addByte() sees makes the
        // colour.
        switch (info.word) {
        case Word::Red:
            m_red = std::clamp(param, 0, 255);
            m_colorSet = true;
            break;
        case Word::Green:
            m_green = std::clamp(param, 0, 255);
            m_colorSet = true;
            break;
        case Word::Blue:
            m_blue = std::clamp(param, 0, 255);
            m_colorSet = true;
            break;
        default:
            break;
        }
        return;
    }
    if (m_st.dest == Dest::StyleSheet) {
        styleSheetWord(info.word, hasParam, param);
        return;
    }
    if (m_st.dest == Dest::Picture) {
        pictureWord(info.word, param);
        return;
    }

    ParState& par = m_st.par;
    CharState& chr = m_st.chr;
    switch (info.word) {
    case Word::Unknown:
    case Word::Uc: // handled above
    case Word::SkipDest:
    case Word::Red:
    case Word::Green:
    case Word::Blue:
    case Word::FCharset:
    case Word::Cpg:
        break;
    case Word::Ansi:
        m_codePage = 1252;
        break;
    case Word::Mac:
        m_codePage = 10000;
        break;
    case Word::Pc:
        m_codePage = 437;
        break;
    case Word::Pca:
        m_codePage = 850;
        break;
    case Word::AnsiCpg:
        if (hasParam && param > 0)
            m_codePage = param;
        break;
    case Word::Deff:
        m_defaultFont = param;
        break;
    case Word::PaperW:
        // Held between 1 and 50 inches; a size of zero or less is ignored and the base layout's
        // size stays.
        if (param > 0)
            m_page.paperWidth = std::clamp(param, 1440, 1440 * 50);
        break;
    case Word::PaperH:
        if (param > 0)
            m_page.paperHeight = std::clamp(param, 1440, 1440 * 50);
        break;
    case Word::MargL:
        m_page.marginLeft = std::clamp(param, 0, kMaxTwips);
        break;
    case Word::MargR:
        m_page.marginRight = std::clamp(param, 0, kMaxTwips);
        break;
    case Word::MargT:
        m_page.marginTop = std::clamp(param, 0, kMaxTwips);
        break;
    case Word::MargB:
        m_page.marginBottom = std::clamp(param, 0, kMaxTwips);
        break;
    case Word::Landscape:
        m_page.landscape = true;
        break;
    case Word::DefTab:
        if (param > 0)
            m_page.defaultTab = std::clamp(param, 20, kMaxTwips);
        break;
    case Word::FontTbl:
        m_st.dest = Dest::FontTable;
        m_fontEntry = -1;
        m_fontName.clear();
        break;
    case Word::ColorTbl:
        // Only the first colour table counts; a second one would shift the indexes.
        m_st.dest = m_colorTableSeen ? Dest::Skip : Dest::ColorTable;
        m_colorTableSeen = true;
        break;
    case Word::Plain:
        chr = CharState();
        break;
    case Word::B:
        chr.bold = on != 0;
        break;
    case Word::I:
        chr.italic = on != 0;
        break;
    case Word::V:
        chr.hidden = on != 0;
        break;
    case Word::Ul:
        // An ordinary underline clears the thick flag, so that charFormat() keeps it even under a
        // mark.
        chr.underline = on != 0;
        chr.thick = false;
        break;
    case Word::UlNone:
        chr.underline = false;
        chr.thick = false;
        break;
    case Word::Strike:
        chr.strike = on != 0;
        break;
    case Word::Super:
        chr.vertical = 1;
        break;
    case Word::Sub:
        chr.vertical = -1;
        break;
    case Word::NoSuperSub:
        chr.vertical = 0;
        break;
    case Word::F:
        chr.font = param;
        break;
    case Word::Fs:
        // Half points: 24 is 12 points, also when the number is missing. The upper limit of 3276
        // is 1638 points.
        chr.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
        break;
    case Word::Cf:
        chr.color = std::max(param, 0);
        break;
    case Word::Cb:
        chr.background = std::max(param, 0);
        break;
    case Word::Pard:
        par = ParState();
        break;
    case Word::Ql:
        par.align = Qt::AlignLeft;
        break;
    case Word::Qc:
        par.align = Qt::AlignHCenter;
        break;
    case Word::Qr:
        par.align = Qt::AlignRight;
        break;
    case Word::Qj:
        par.align = Qt::AlignJustify;
        break;
    case Word::Li:
        par.left = clampTwips(param);
        break;
    case Word::Ri:
        par.right = clampTwips(param);
        break;
    case Word::Fi:
        par.first = clampTwips(param);
        break;
    case Word::Sb:
        par.before = clampTwips(param, 0);
        break;
    case Word::Sa:
        par.after = clampTwips(param, 0);
        break;
    case Word::Tx:
        // Tab stops beyond the limit are dropped; their order does not matter here, as
        // applyBlockFormat() sorts them.
        if (par.tabs.size() < kMaxTabs)
            par.tabs.append(clampTwips(param, 0));
        break;
    case Word::Par:
        endParagraph(false);
        break;
    case Word::Page:
        endParagraph(true);
        break;
    case Word::Line:
        addChar(QChar::LineSeparator);
        break;
    case Word::Tab:
        addChar(QLatin1Char('\t'));
        break;
    case Word::Cell:
        // An open table counts as well as the paragraph's own state, because \pard may have taken
        // \intbl back before the \cell.
        if (tableContext() || m_tab.table)
            endCell();
        else
            addChar(QLatin1Char('\t')); // a cell end outside any table
        break;
    case Word::Row:
        if (m_tab.table || tableContext())
            endRow();
        else
            endParagraph(false);
        break;
    case Word::Intbl:
        par.inTable = true;
        break;
    case Word::Itap:
        par.inTable = param > 0;
        break;
    case Word::Trowd:
    case Word::Trleft:
    case Word::Trgaph:
    case Word::Cellx:
    case Word::ClBorder:
    case Word::BorderStyle:
    case Word::BorderNone:
    case Word::BorderWidth:
    case Word::BorderColor:
        tableWord(info.word, info.ch, hasParam, param);
        break;
    case Word::Char:
        addChar(QChar(info.ch));
        break;
    case Word::U:
        addUnicode(param);
        m_ucSkip = m_st.uc;
        break;
    case Word::StyleSheet:
    case Word::StyleS:
    case Word::StyleCs:
    case Word::StyleOther:
    case Word::Sl:
    case Word::SlMult:
    case Word::Pict:
    case Word::ShpPict:
    case Word::PngBlip:
    case Word::JpegBlip:
    case Word::PictOther:
    case Word::PicW:
    case Word::PicH:
    case Word::PicWGoal:
    case Word::PicHGoal:
    case Word::PicScaleX:
    case Word::PicScaleY:
    case Word::UlThick:
    case Word::Mark:
    case Word::PageBb:
        editorWord(info.word, hasParam, param);
        break;
    case Word::Bin:
        break;
    }
}

// Words of the text destination for styles, pictures, line spacing and the mark.
void Parser::editorWord(Word word, bool hasParam, int param)
{
    const int on = hasParam ? param : 1;
    switch (word) {
    case Word::StyleSheet:
        m_st.dest = Dest::StyleSheet;
        // Remembered so that openGroup() and closeGroup() can tell the entries of the sheet from
        // groups nested inside them.
        m_styleDepth = int(m_stack.size());
        m_style = StyleEntry();
        break;
    case Word::Pict:
        m_st.dest = Dest::Picture;
        // Remembered so that closeGroup() knows which brace ends the picture. A fresh Picture
        // drops what an unfinished one left.
        m_pictDepth = int(m_stack.size());
        m_pict = Picture();
        break;
    case Word::Sl:
        m_st.par.lineSpacing = hasParam ? clampTwips(param) : 0;
        break;
    case Word::SlMult:
        m_st.par.lineMultiple = on != 0;
        break;
    case Word::UlThick:
        // Without a mark colour this shows as an ordinary underline; with one charFormat() takes
        // the line away again.
        m_st.chr.underline = on != 0;
        m_st.chr.thick = on != 0;
        break;
    case Word::Mark:
        m_st.chr.mark = std::max(param, 0);
        break;
    case Word::PageBb:
        m_st.par.pageBreakBefore = on != 0;
        break;
    default: // paragraph style numbers and picture words outside a picture: nothing to do
        break;
    }
}

// Fills only the fields whose words occur, so a style later sets just what the sheet states and
// leaves the rest open.
void Parser::styleSheetWord(Word word, bool hasParam, int param)
{
    const int on = hasParam ? param : 1;
    StyleEntry& e = m_style;
    switch (word) {
    case Word::StyleS:
        e.kind = StyleEntry::Paragraph;
        break;
    case Word::StyleCs:
        e.kind = StyleEntry::Character;
        break;
    case Word::StyleOther:
        e.kind = StyleEntry::Other;
        break;
    case Word::Plain:
        // Takes back the character attributes stated so far in this entry; paragraph attributes
        // stay.
        e.bold = e.italic = e.underline = std::nullopt;
        e.font = e.halfPoints = e.color = std::nullopt;
        break;
    case Word::B:
        e.bold = on != 0;
        break;
    case Word::I:
        e.italic = on != 0;
        break;
    case Word::Ul:
    case Word::UlThick:
        e.underline = on != 0;
        break;
    case Word::UlNone:
        e.underline = false;
        break;
    case Word::F:
        e.font = param;
        break;
    case Word::Fs:
        e.halfPoints = std::clamp(param, 2, 3276);
        break;
    case Word::Cf:
        e.color = std::max(param, 0);
        break;
    case Word::Ql:
        e.align = 1;
        break;
    case Word::Qc:
        e.align = 2;
        break;
    case Word::Qr:
        e.align = 3;
        break;
    case Word::Qj:
        e.align = 4;
        break;
    case Word::Li:
        e.left = clampTwips(param);
        break;
    case Word::Ri:
        e.right = clampTwips(param);
        break;
    case Word::Fi:
        e.first = clampTwips(param);
        break;
    case Word::Sb:
        e.before = clampTwips(param, 0);
        break;
    case Word::Sa:
        e.after = clampTwips(param, 0);
        break;
    case Word::Sl:
        e.lineSpacing = clampTwips(param);
        break;
    case Word::SlMult:
        e.lineMultiple = on != 0;
        break;
    default:
        break;
    }
}

// Runs at the semicolon and again when the entry's group closes; the second call finds an empty
// name and returns.
void Parser::finishStyleEntry()
{
    StyleEntry e = std::move(m_style);
    m_style = StyleEntry();
    // An entry without a number is style 0, a paragraph style.
    if (e.kind == StyleEntry::Other)
        return;
    QStringDecoder& dec = decoder(m_codePage);
    const QString name = QString(dec.decode(e.name)).trimmed();
    // The decoder is shared with the text, so an incomplete character at the end of a name must
    // not reach the next use.
    dec.resetState();
    if (name.isEmpty())
        return;
    constexpr double kPointsPerTwip = 1.0 / 20.0;
    TextStyle style;
    style.name = name;
    if (e.font) {
        // The font is looked up at once, so only fonts of a table that came before the style sheet
        // give the style a family.
        const auto it = m_fonts.constFind(*e.font);
        if (it != m_fonts.constEnd() && !it->name.isEmpty())
            style.chars.setFontFamilies({it->name});
    }
    if (e.halfPoints)
        style.chars.setFontPointSize(*e.halfPoints / 2.0);
    if (e.bold)
        style.chars.setFontWeight(*e.bold ? QFont::Bold : QFont::Normal);
    if (e.italic)
        style.chars.setFontItalic(*e.italic);
    if (e.underline)
        style.chars.setFontUnderline(*e.underline);
    // Index 0 is the automatic colour and sets nothing, as does an index outside the table or an
    // entry without a colour.
    if (e.color && *e.color > 0 && *e.color < m_colors.size() && m_colors[*e.color])
        style.chars.setForeground(*m_colors[*e.color]);
    DocumentStyles& styles = DocumentStyles::of(m_cursor.document());
    if (e.kind == StyleEntry::Character) {
        styles.addCharacterStyle(style);
        return;
    }
    if (e.align)
        style.block.setAlignment(alignmentOf(*e.align));
    if (e.left)
        style.block.setLeftMargin(*e.left * kPointsPerTwip);
    if (e.right)
        style.block.setRightMargin(*e.right * kPointsPerTwip);
    if (e.first)
        style.block.setTextIndent(*e.first * kPointsPerTwip);
    if (e.before)
        style.block.setTopMargin(*e.before * kPointsPerTwip);
    if (e.after)
        style.block.setBottomMargin(*e.after * kPointsPerTwip);
    if (e.lineSpacing) {
        // A stated single spacing is written as 100 percent.
        if (*e.lineSpacing == 240 && e.lineMultiple)
            style.block.setLineHeight(100, QTextBlockFormat::ProportionalHeight); // stated single spacing
        else
            applyLineSpacing(style.block, *e.lineSpacing, e.lineMultiple);
    }
    styles.addParagraphStyle(style);
}

// The plain width and height words fall through to the default: the shown size comes from the goal
// sizes and scales alone.
void Parser::pictureWord(Word word, int param)
{
    switch (word) {
    case Word::PngBlip:
        m_pict.kind = "png";
        break;
    case Word::JpegBlip:
        m_pict.kind = "jpeg";
        break;
    case Word::PictOther:
        m_pict.kind = "other";
        break;
    case Word::PicWGoal:
        m_pict.wGoal = std::max(param, 0);
        break;
    case Word::PicHGoal:
        m_pict.hGoal = std::max(param, 0);
        break;
    case Word::PicScaleX:
        m_pict.scaleX = std::clamp(param, 1, 1000);
        break;
    case Word::PicScaleY:
        m_pict.scaleY = std::clamp(param, 1, 1000);
        break;
    default:
        break;
    }
}

// The slow way, for bytes that arrive singly; it shares the waiting digit with addPictureHex(), so
// the two can alternate in one picture.
void Parser::addPictureByte(char b)
{
    const int v = hexValue(b);
    if (v < 0 || m_pict.data.size() >= kMaxPictureBytes)
        return;
    if (m_pict.nibble < 0) {
        m_pict.nibble = v;
    } else {
        m_pict.data.append(char(m_pict.nibble * 16 + v));
        m_pict.nibble = -1;
    }
}

namespace {
// Sixteen hex digits at p as eight bytes at out; false (nothing written) when
// any of them is no hex digit. A photo comes as megabytes of them.
bool hexSixteen(const char* p, char* out)
{
#ifdef __SSE2__
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // After subtracting '0' in wrapping bytes, just the digits lie in 0 to 9. SSE2 has no unsigned
    // comparison, so min(d, 9) == d does that test.
    const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d);
    // 'A'-'F' and 'a'-'f' alike, as 0-5.
    const __m128i l = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(l, _mm_set1_epi8(5)), l);
    // One bit for each of the sixteen bytes: all must be set, otherwise the caller goes on digit
    // by digit.
    if (_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) != 0xFFFF)
        return false;
    const __m128i value =
        _mm_or_si128(_mm_and_si128(isDigit, d), _mm_and_si128(isLetter, _mm_add_epi8(l, _mm_set1_epi8(10))));
    // The first digit of a pair is the low byte of its 16-bit lane.
    const __m128i high = _mm_slli_epi16(_mm_and_si128(value, _mm_set1_epi16(0x00FF)), 4);
    const __m128i pairs = _mm_or_si128(high, _mm_srli_epi16(value, 8));
    // Eight lanes shrink to eight bytes; each value is at most 255, so the saturating pack changes
    // none.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairs, pairs));
    return true;
#else
    // All sixteen are tested before the first byte is written, so a refusal leaves the output as
    // it was.
    for (int i = 0; i < 16; ++i)
        if (hexValue(p[i]) < 0)
            return false;
    for (int i = 0; i < 8; ++i)
        out[i] = char(hexValue(p[2 * i]) * 16 + hexValue(p[2 * i + 1]));
    return true;
#endif
}
} // namespace

// Works in stretches: the array grows by the most bytes the digits could give, the digits fill it,
// and it is cut back to what was really written. Size and waiting digit live in locals meanwhile
// and are stored back at the end.
const char* Parser::addPictureHex(const char* s, const char* e)
{
    QByteArray& data = m_pict.data;
    qsizetype n = data.size();
    int nibble = m_pict.nibble;
    if (n == 0) {
        // Its digits end at the picture's closing brace at the latest, and
        // with the source in any case: room for them at once, rather than
        // copied as the array grows. Room never written to takes no memory,
        // and what is left over is given back when the picture ends.
        const void* end = std::memchr(s, '}', size_t(e - s));
        // Two digits make one byte: 1000 digits before the brace reserve 501 bytes. Without a
        // brace in the window the rest of the source counts too, if its length is known.
        const qsizetype digits = end ? static_cast<const char*>(end) - s : e - s + sourceLeft();
        data.reserve(std::min<qsizetype>(digits / 2 + 1, kMaxPictureBytes));
    }
    bool stop = false;
    while (s < e && !stop) {
        // Room for the next stretch, within the room reserved while there is
        // some; beyond it the array grows by doubling.
        qsizetype stretch = std::min<qsizetype>({(e - s + 1) / 2, kMaxPictureBytes - n, qsizetype(1) << 16});
        // Staying within the reserved room keeps resize() from moving megabytes. At least one
        // digit is left here, so the stretch can reach 0 only at the size limit.
        if (data.capacity() > n)
            stretch = std::min(stretch, data.capacity() - n);
        if (stretch <= 0) {
            // Beyond the largest picture: the rest of its digits are passed over.
            while (s < e && *s != '{' && *s != '}' && *s != '\\')
                ++s;
            break;
        }
        const qsizetype limit = n + stretch;
        data.resize(limit);
        char* out = data.data();
        while (s < e && n < limit) {
            // The quick way needs a pair border, sixteen digits in the window and room for eight
            // bytes. After a line end within a pair the slow way runs until the pair is complete.
            if (nibble < 0 && e - s >= 16 && limit - n >= 8 && hexSixteen(s, out + n)) {
                s += 16;
                n += 8;
                continue;
            }
            const char c = *s;
            // The byte is not consumed: run() must see the brace or backslash itself.
            if (c == '{' || c == '}' || c == '\\') {
                stop = true;
                break;
            }
            // A line end, a blank or an odd digit: one at a time.
            ++s;
            const int v = hexValue(c);
            if (v < 0)
                continue;
            if (nibble < 0) {
                nibble = v;
            } else {
                out[n++] = char(nibble * 16 + v);
                nibble = -1;
            }
        }
        // Line ends and the like took source bytes without giving data, so the unused end of the
        // stretch is cut off.
        data.resize(n);
    }
    m_pict.nibble = nibble;
    return s;
}

void Parser::finishPicture()
{
    // Moved out first, so the parser holds no picture data while this one is inserted.
    Picture pict = std::move(m_pict);
    m_pict = Picture();
    pict.data.squeeze();
    // Other kinds, empty data and pictures in hidden text leave no trace and get no number.
    if ((pict.kind != "png" && pict.kind != "jpeg") || pict.data.isEmpty() || m_st.chr.hidden)
        return;
    QSizeF size;
    if (pict.wGoal > 0 && pict.hGoal > 0) {
        // Scaled first: other writers state a photo as its 72-dpi size and a
        // small scale. Only then is a broken size held to 22 inches, both
        // sides alike, so that the picture keeps its proportions.
        const double w = double(pict.wGoal) * pict.scaleX / 100.0, h = double(pict.hGoal) * pict.scaleY / 100.0;
        const double passt = std::min(1.0, kMaxTwips / std::max(w, h));
        size = QSizeF(w * passt / 20.0, h * passt / 20.0);
    }
    // The order keeps the picture in place: text before it is decoded, the cursor goes to the
    // right cell and block, and the waiting run is inserted before the picture.
    flushBytes();
    syncTable(); // a picture in a table cell goes into the cell
    startBlockIfNeeded();
    flushRun();
    // Named by its place in the text; one that cannot be shown stays in it
    // and is saved again.
    const QString name = QStringLiteral("Nr. %1").arg(++m_pictures);
    // A refused picture does not stop the reading; its reason is collected for the caller.
    if (const Ergebnis r = insertPicture(m_cursor, pict.data, size, name, true); r.fehlgeschlagen())
        m_refusedPictures << r.grund();
    lookIfDue();
}

void Parser::lookIfDue()
{
    // Inside a table the row may still be incomplete, so the call waits for the next paragraph or
    // picture outside.
    if (!m_look || m_sourceRead < m_lookAt || tableContext())
        return;
    // A true result ends the calls for good. Otherwise the next one is counted from the bytes read
    // by now, not from the mark that was passed.
    if (m_look())
        m_look = nullptr;
    else
        m_lookAt = m_sourceRead + m_lookEvery;
}

// Escapes of a single character. The star only sets a flag that the next control word uses up; any
// other symbol clears it.
void Parser::controlSymbol(char c)
{
    if (c == '*') {
        // An optional destination: the next word says whether we read it.
        if (m_st.dest != Dest::Skip)
            m_optional = true;
        return;
    }
    m_optional = false;
    // An escaped symbol counts as one fallback character, like a control word.
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // An escaped brace or backslash is ordinary text and takes the way of the other bytes,
        // also in names of fonts and styles.
        addByte(c);
        break;
    case '~':
        addChar(QChar(0x00A0));
        break;
    case '-':
        addChar(QChar(0x00AD));
        break;
    case '_':
        addChar(QChar(0x2011));
        break;
    case '\r':
    case '\n':
        // A backslash before a line end means the same as \par; in names and other destinations it
        // has no effect.
        if (m_st.dest == Dest::Text) {
            flushBytes();
            endParagraph(false);
        }
        break;
    default:
        break;
    }
}

// The font's own code page comes first, then the document's. Text can thus change its encoding
// with a mere change of font.
int Parser::currentCodePage() const
{
    const int index = m_st.chr.font >= 0 ? m_st.chr.font : m_defaultFont;
    const auto it = m_fonts.constFind(index);
    if (it != m_fonts.constEnd() && it->codePage > 0)
        return it->codePage;
    return m_codePage;
}

void Parser::addByte(char b)
{
    switch (m_st.dest) {
    case Dest::Text: {
        // Bytes wait until something else comes, because a character may need two of them: in
        // Shift_JIS "\'82\'a0" is a single letter. Bytes of different code pages must not mix, so
        // a change flushes.
        const int cp = currentCodePage();
        if (!m_bytes.isEmpty() && cp != m_bytesCodePage)
            flushBytes();
        m_bytesCodePage = cp;
        m_bytes.append(b);
        break;
    }
    case Dest::FontTable:
        if (b == ';')
            finishFontEntry();
        else if (m_fontName.size() < 256)
            m_fontName.append(b);
        break;
    case Dest::ColorTable:
        // The position in the table is the index. In "{\colortbl;\red255\green0\blue0;}" the first
        // semicolon adds an entry without a colour at 0, the automatic one, and the second adds
        // red at 1.
        if (b == ';') {
            if (m_colors.size() < 65536)
                m_colors.append(m_colorSet ? std::optional<QColor>(QColor(m_red, m_green, m_blue)) : std::nullopt);
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        break;
    case Dest::StyleSheet:
        if (b == ';')
            finishStyleEntry();
        else if (m_style.name.size() < 256)
            m_style.name.append(b);
        break;
    case Dest::Picture:
        addPictureByte(b);
        break;
    case Dest::Skip:
        break;
    }
}

// A stretch of plain text bytes up to the next brace, backslash or line end.
void Parser::addPlainBytes()
{
    m_optional = false;
    // Picture digits take the fast way in bulk. While fallback characters are due, the bytes go
    // singly through the code below.
    if (m_st.dest == Dest::Picture && m_ucSkip == 0) {
        m_p = addPictureHex(m_p, m_end);
        return;
    }
    const char* start = m_p;
    while (m_p < m_end) {
        const char c = *m_p;
        if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n')
            break;
        ++m_p;
    }
    const char* s = start;
    // Each byte counts as one fallback character; what remains after them is text.
    while (m_ucSkip > 0 && s < m_p) {
        ++s;
        --m_ucSkip;
    }
    if (m_st.dest == Dest::Text) {
        // The font cannot change within such a stretch, so one look at the code page serves for
        // all its bytes.
        const int cp = currentCodePage();
        if (!m_bytes.isEmpty() && cp != m_bytesCodePage)
            flushBytes();
        m_bytesCodePage = cp;
        m_bytes.append(s, m_p - s);
    } else {
        for (; s < m_p; ++s)
            addByte(*s);
    }
}

// One decoder for each code page, kept for the whole reading. It remembers incomplete characters,
// so its users reset it after each piece.
QStringDecoder& Parser::decoder(int codePage)
{
    auto& d = m_decoders[codePage];
    if (!d) {
        d = std::make_unique<QStringDecoder>(codecName(codePage));
        if (!d->isValid())
            d = std::make_unique<QStringDecoder>(QStringDecoder::Latin1);
    }
    return *d;
}

void Parser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    QStringDecoder& dec = decoder(m_bytesCodePage);
    QString text = dec.decode(m_bytes);
    // Half a character at the end of these bytes must not join the first byte of a later piece.
    dec.resetState();
    m_bytes.clear();
    // Control characters other than tab are no text; U+FFFC stands for an object only.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
    text.replace(QChar(QChar::ObjectReplacementCharacter), QChar(QChar::ReplacementCharacter));
    appendText(text);
}

// The one entrance for shown text. Called with an empty text it only settles a waiting half
// surrogate, which other methods use before they end a paragraph, cell or row.
void Parser::appendText(QString text)
{
    if (m_highSurrogate) {
        // A first half of a surrogate pair that no second half followed.
        m_highSurrogate = 0;
        text.prepend(QChar(QChar::ReplacementCharacter));
    }
    // Hidden text stops here, before it can open a table, a row or a paragraph.
    if (text.isEmpty() || m_st.chr.hidden)
        return;
    // First the right cell, then a block if one is due: entering a cell clears m_needBlock, since
    // the cell already has its block.
    syncTable();
    startBlockIfNeeded();
    // Pieces of the same format join into one run, so that text broken up by escapes goes into the
    // document with a single insertion.
    if (!m_run.isEmpty() && !(m_runState == m_st.chr))
        flushRun();
    m_runState = m_st.chr;
    m_run += text;
}

void Parser::addChar(QChar c)
{
    if (m_st.dest != Dest::Text)
        return;
    flushBytes();
    appendText(QString(c));
}

void Parser::addUnicode(int value)
{
    if (m_st.dest != Dest::Text)
        return;
    flushBytes();
    // RTF writes code units above 32767 as negative numbers: -3913 is 61623.
    if (value < 0)
        value += 65536;
    if (value < 0 || value > 0x10FFFF || value == QChar::ObjectReplacementCharacter)
        value = QChar::ReplacementCharacter;
    // A number beyond 16 bits is taken as a whole character and becomes a surrogate pair.
    if (value > 0xFFFF) {
        const char32_t ucs4 = char32_t(value);
        appendText(QString::fromUcs4(&ucs4, 1));
        return;
    }
    const QChar c{char16_t(value)};
    if (c.isHighSurrogate()) {
        appendText(QString()); // an earlier lone half becomes U+FFFD
        // Kept until its second half comes: -10179 is the half 0xD83D, and -8704 after it is
        // 0xDE00, together U+1F600.
        m_highSurrogate = c.unicode();
        return;
    }
    if (c.isLowSurrogate()) {
        if (m_highSurrogate) {
            const QChar pair[2] = {QChar(m_highSurrogate), c};
            // Cleared before the pair is appended, otherwise appendText() would put a replacement
            // character in front of it.
            m_highSurrogate = 0;
            appendText(QString(pair, 2));
        } else {
            appendText(QString(QChar(QChar::ReplacementCharacter)));
        }
        return;
    }
    // Control characters other than tab give no text, as in flushBytes().
    if (value < 0x20 && value != '\t') {
        appendText(QString());
        return;
    }
    appendText(QString(c));
}

QTextCharFormat Parser::charFormat(const CharState& s) const
{
    QTextCharFormat f;
    const int index = s.font >= 0 ? s.font : m_defaultFont;
    const auto it = m_fonts.constFind(index);
    // Without a matching font entry the family stays unset and the document's default font shows.
    if (it != m_fonts.constEnd() && !it->name.isEmpty())
        f.setFontFamilies({it->name});
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    if (s.vertical != 0)
        f.setVerticalAlignment(s.vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    // Gives a colour only for an index inside the table whose entry has one; index 0 is the
    // automatic colour.
    auto color = [this](int i) -> std::optional<QColor> {
        return i > 0 && i < m_colors.size() ? m_colors[i] : std::nullopt;
    };
    if (const auto c = color(s.color))
        f.setForeground(*c);
    if (const auto c = color(s.background))
        f.setBackground(*c);
    if (const auto c = color(s.mark)) {
        setMarkColor(f, *c);
        if (s.thick)
            f.setFontUnderline(false); // the thick line only stood in for the mark
    }
    return f;
}

// The run is inserted with the state it was collected in, which may differ from the current one.
void Parser::flushRun()
{
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, charFormat(m_runState));
    m_run.clear();
    checkTextLimit();
}

void Parser::startBlockIfNeeded()
{
    if (!m_needBlock)
        return;
    flushRun();
    // The block starts with a bare format; applyBlockFormat() replaces it when the paragraph ends.
    m_cursor.insertBlock(QTextBlockFormat(), charFormat(m_st.chr));
    checkTextLimit();
    m_needBlock = false;
    // The break asked for by \page moves on to the block now begun, so it takes effect on this
    // paragraph only.
    m_breakBefore = m_pendingBreak;
    m_pendingBreak = false;
}

void Parser::applyBlockFormat()
{
    // 20 twips make one point.
    constexpr double kPointsPerTwip = 1.0 / 20.0;
    const ParState& par = m_st.par;
    QTextBlockFormat f;
    f.setAlignment(par.align);
    f.setLeftMargin(par.left * kPointsPerTwip);
    f.setRightMargin(par.right * kPointsPerTwip);
    f.setTextIndent(par.first * kPointsPerTwip);
    f.setTopMargin(par.before * kPointsPerTwip);
    f.setBottomMargin(par.after * kPointsPerTwip);
    if (!par.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        QList<int> sorted = par.tabs;
        // The file may name its tab stops in any order; here they are put in rising order.
        std::sort(sorted.begin(), sorted.end());
        for (int t : sorted)
            tabs.append(QTextOption::Tab(t * kPointsPerTwip, QTextOption::LeftTab));
        f.setTabPositions(tabs);
    }
    if (m_breakBefore || par.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    applyLineSpacing(f, par.lineSpacing, par.lineMultiple);
    m_cursor.setBlockFormat(f);
}

// Decodes and inserts what is waiting, then formats the block with the state at its end. The next
// block is only noted as needed.
void Parser::endParagraph(bool pageBreak)
{
    if (m_st.dest != Dest::Text)
        return;
    flushBytes();
    appendText(QString()); // a pending half surrogate stays in its paragraph
    syncTable();
    startBlockIfNeeded(); // "\par\par": the empty paragraph between
    flushRun();
    applyBlockFormat();
    m_needBlock = true;
    // Set after this paragraph is formatted, so the break falls before the next one.
    if (pageBreak)
        m_pendingBreak = true;
    lookIfDue();
}

bool Parser::tableContext() const
{
    // An open row definition counts too, because some files put cell text there without \intbl.
    return m_st.par.inTable || m_tab.rowOpen;
}

void Parser::tableWord(Word word, int side, bool hasParam, int param)
{
    TableState& t = m_tab;
    // The border words act on the side named last. Before the first such word and after each
    // \cellx there is none, and they are ignored.
    Border* b = t.side >= 0 ? &t.pending.sides[t.side] : nullptr;
    switch (word) {
    case Word::Trowd:
        // A new row definition; a table's later rows may repeat it before \row.
        t.defs.clear();
        t.pending = CellDef();
        t.side = -1;
        t.left = 0;
        t.gap = -1;
        t.rowOpen = true;
        break;
    case Word::Trleft:
        t.left = clampTwips(param);
        break;
    case Word::Trgaph:
        t.gap = clampTwips(param, 0);
        break;
    case Word::Cellx:
        // \cellx completes the cell gathered since the last one. More definitions than table
        // columns are kept, since cells beyond the limit share the last column.
        if (t.defs.size() < kMaxColumns * 4) {
            t.pending.right = clampTwips(param);
            t.defs.append(t.pending);
        }
        t.pending = CellDef();
        t.side = -1;
        break;
    case Word::ClBorder:
        t.side = side;
        // Naming a side resets it and switches it on with the default line; \brdrnone after it
        // switches it off again.
        t.pending.sides[side] = Border();
        t.pending.sides[side].on = true;
        break;
    case Word::BorderStyle:
        if (b) {
            b->on = true;
            b->style = QTextFrameFormat::BorderStyle(side);
        }
        break;
    case Word::BorderNone:
        if (b)
            b->on = false;
        break;
    case Word::BorderWidth:
        // 15 twips are 0.75 points; the limit of 150 is 7.5 points.
        if (b && hasParam)
            b->twips = std::clamp(param, 0, 150);
        break;
    case Word::BorderColor:
        if (b)
            b->color = std::max(param, 0);
        break;
    default:
        break;
    }
}

// Must run before the cursor leaves a block, because format and text go to wherever the cursor
// stands.
void Parser::finishCurrentBlock()
{
    flushRun();
    if (!m_needBlock)
        applyBlockFormat();
}

// Brings the cursor to where the next text belongs: out of a finished table, into a new one, into
// the next cell or into a new row. It acts only when content or a cell end needs the place, so a
// \row at the end of a table adds no empty row.
void Parser::syncTable()
{
    TableState& t = m_tab;
    const bool want = tableContext();
    if (!want) {
        if (t.table)
            leaveTable();
        return;
    }
    if (!t.table) {
        enterTable();
        return;
    }
    // The cursor already stands in the right cell.
    if (!t.rowDone && !t.moveToCell)
        return;
    finishCurrentBlock();
    if (t.rowDone) {
        t.table->appendRows(1);
        t.row = t.table->rows() - 1;
        t.column = 0;
        t.rowColumns.clear();
        t.rowDone = false;
    }
    // A row with more cells than the first widens the table: column 3 in a table of three adds
    // one. At 63 columns the further cells go into the last one.
    if (t.column >= t.table->columns()) {
        if (t.table->columns() < kMaxColumns)
            t.table->appendColumns(std::min(t.column, kMaxColumns - 1) - t.table->columns() + 1);
        t.column = std::min(t.column, t.table->columns() - 1);
    }
    t.rowColumns.append(t.column);
    m_cursor = t.table->cellAt(t.row, t.column).firstCursorPosition();
    t.moveToCell = false;
    // A cell comes with an empty block of its own, which takes the first paragraph.
    m_needBlock = false;
}

void Parser::enterTable()
{
    TableState& t = m_tab;
    finishCurrentBlock();
    // The table's columns follow its first row's cell edges.
    t.bounds.clear();
    QList<QTextLength> widths;
    // The right edge of the cell before, or the row's left edge at the start. Edges at 2000 and
    // 5000 twips from 0 give widths of 100 and 150 points.
    int links = t.left;
    for (const CellDef& d : std::as_const(t.defs)) {
        if (t.bounds.size() >= kMaxColumns)
            break;
        // An edge that does not lie to the right of the one before still gives a column one twip
        // wide.
        const int rechts = std::max(d.right, links + 1);
        t.bounds.append(rechts);
        widths.append(QTextLength(QTextLength::FixedLength, (rechts - links) / 20.0));
        links = rechts;
    }
    QTextTableFormat f;
    f.setBorder(0);
    f.setBorderCollapse(true);
    f.setCellSpacing(0);
    // Without a stated gap the padding is 3 points; a stated one is held to 36.
    f.setCellPadding(t.gap >= 0 ? std::min(t.gap / 20.0, 36.0) : 3.0);
    if (!widths.isEmpty())
        f.setColumnWidthConstraints(widths);
    // The table goes below the paragraph before it (Qt puts a table between blocks).
    m_needBlock = false;
    // A row without any \cellx still gets one column for its text.
    t.table = m_cursor.insertTable(1, std::max<int>(1, int(t.bounds.size())), f);
    t.row = 0;
    t.column = 0;
    t.rowColumns = {0};
    t.rowDone = false;
    t.moveToCell = false;
    m_cursor = t.table->cellAt(0, 0).firstCursorPosition();
    // A page break before the current block has been applied by finishCurrentBlock() and must not
    // pass to the first cell.
    m_breakBefore = false;
}

void Parser::leaveTable()
{
    TableState& t = m_tab;
    finishCurrentBlock();
    // A row that \row ended has its borders already; this is for one left open.
    if (!t.rowDone)
        applyCellBorders();
    // Qt keeps a block behind each table, and it starts right after the table's last position.
    m_cursor.setPosition(t.table->lastPosition() + 1);
    t.table = nullptr;
    t.rowDone = false;
    t.moveToCell = false;
    m_needBlock = false; // the block after the table takes the next paragraph
}

void Parser::endCell()
{
    flushBytes();
    appendText(QString());
    TableState& t = m_tab;
    // A cell without text has not called syncTable() yet, so its row and column are made now.
    if (!t.table || t.rowDone || t.moveToCell)
        syncTable(); // an empty cell: its place first
    if (!t.table)
        return;
    finishCurrentBlock();
    // The next cell starts at the column after this cell's right edge, so a
    // wider (merged) cell leaves the columns it covers empty.
    const int index = int(t.rowColumns.size()) - 1;
    int span = 1;
    // With column edges at 2000, 4000 and 6000 a first cell ending at 4000 also covers the second
    // column, so the next one starts at column 2. The 20 twips allow for edges that differ by up
    // to a point.
    if (index >= 0 && index < t.defs.size()) {
        const int rechts = t.defs[index].right;
        while (t.column + span < t.bounds.size() && t.bounds[t.column + span] <= rechts + 20)
            ++span;
    }
    t.column += span;
    t.moveToCell = true;
}

void Parser::endRow()
{
    flushBytes();
    appendText(QString());
    TableState& t = m_tab;
    if (!t.table)
        syncTable();
    if (!t.table)
        return;
    // A second \row in succession finds the row done and changes nothing in it.
    if (!t.rowDone) {
        finishCurrentBlock();
        applyCellBorders();
    }
    // The new row is left to syncTable(). With rowOpen off, a following paragraph without \intbl
    // leaves the table.
    t.rowDone = true;
    t.moveToCell = false;
    t.rowOpen = false;
    m_needBlock = false;
}

// Runs at the end of a row, with the definition then in force, since a file may repeat it before
// \row.
void Parser::applyCellBorders()
{
    TableState& t = m_tab;
    for (qsizetype i = 0; i < t.rowColumns.size() && i < t.defs.size(); ++i) {
        QTextTableCell cell = t.table->cellAt(t.row, t.rowColumns[i]);
        if (!cell.isValid())
            continue;
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        const Border* s = t.defs[i].sides;
        // A side that is on is at least 0.75 points wide: the default of 10 twips would be 0.5.
        auto breite = [](const Border& b) { return b.on ? std::max(b.twips / 20.0, 0.75) : 0.0; };
        auto farbe = [this](const Border& b) {
            return QBrush(b.color > 0 && b.color < m_colors.size() && m_colors[b.color] ? *m_colors[b.color]
                                                                                        : QColor(Qt::black));
        };
        f.setTopBorder(breite(s[0]));
        f.setLeftBorder(breite(s[1]));
        f.setBottomBorder(breite(s[2]));
        f.setRightBorder(breite(s[3]));
        f.setTopBorderStyle(s[0].style);
        f.setLeftBorderStyle(s[1].style);
        f.setBottomBorderStyle(s[2].style);
        f.setRightBorderStyle(s[3].style);
        f.setTopBorderBrush(farbe(s[0]));
        f.setLeftBorderBrush(farbe(s[1]));
        f.setBottomBorderBrush(farbe(s[2]));
        f.setRightBorderBrush(farbe(s[3]));
        cell.setFormat(f);
    }
}

// Runs at the semicolon, at the next \f and at the end of the group. Only the first of these finds
// an entry; the others meet the -1 set at its end.
void Parser::finishFontEntry()
{
    if (m_fontEntry >= 0 && !m_fontName.isEmpty()) {
        // The name is decoded by the font's own code page. A font without one is stored with 0, so
        // its text follows the document's.
        const int cp = m_fontCodePage > 0 ? m_fontCodePage : m_codePage;
        QStringDecoder& dec = decoder(cp);
        QString name = QString(dec.decode(m_fontName)).trimmed();
        dec.resetState();
        // A full table takes no new numbers, but an existing number can still be given another
        // name.
        if (m_fonts.size() < 4096 || m_fonts.contains(m_fontEntry))
            m_fonts.insert(m_fontEntry, FontEntry{name, m_fontCodePage});
    }
    m_fontName.clear();
    m_fontEntry = -1;
    m_fontCodePage = 0;
}

} // namespace

namespace {
// Empties the document for a reading; whether it kept an undo history.
bool beginReading(QTextDocument* doc)
{
    // The history is off while reading, so that the insertions are not recorded; readInto() puts
    // the old setting back.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    if (DocumentStyles* styles = DocumentStyles::find(doc))
        styles->clear();
    return undo;
}

bool readInto(Parser& parser, QTextDocument* doc, bool undo, bool& truncated, const std::function<bool()>& look = {},
              qint64 lookAfter = 0)
{
    const PictureReading pictures(doc);
    bool ok = false;
    {
        QTextCursor batch(doc);
        // The whole reading is one edit block, so the document reports and lays out its changes
        // once at the end, not at each insertion.
        batch.beginEditBlock();
        if (look)
            parser.setLook(lookAfter, [&] {
                // What was read so far goes to the layout first.
                batch.endEditBlock();
                // Tells whether the document had no layout before the call, as look() may create
                // one by showing the text.
                const bool unlaid =
                    !doc->findChild<QAbstractTextDocumentLayout*>(QString(), Qt::FindDirectChildrenOnly);
                const bool shown = look();
                // The rest is read into a document without a layout, as
                // before: with one, it would be laid out whole as it goes in.
                if (unlaid)
                    doc->setDocumentLayout(nullptr);
                // A new edit block for the rest. The one after run() closes it, so each begin has
                // its end.
                batch.beginEditBlock();
                return shown;
            });
        // A truncated file still counts as read and keeps its text. Only a wrong start, a failed
        // source or too much text makes the reading fail.
        ok = parser.run(truncated) && !parser.readFailed() && !parser.tooMuchText();
        batch.endEditBlock();
    }
    if (!ok)
        doc->clear();
    doc->setUndoRedoEnabled(undo);
    // The freshly read content is the starting point: nothing to undo and nothing changed.
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    return ok;
}
} // namespace

bool RtfReader::read(const QByteArray& rtf, QTextDocument* doc)
{
    // The results of an earlier reading go first, so that a refused call does not show another
    // document's page format or pictures.
    m_page = RtfPageFormat();
    m_truncated = false;
    m_refusedPictures.clear();
    if (!doc)
        return false;
    m_tooMuchText = false;
    const bool undo = beginReading(doc);
    Parser parser(rtf, doc, m_page, m_refusedPictures);
    parser.setTextLimit(m_textLimit);
    const bool ok = readInto(parser, doc, undo, m_truncated);
    m_tooMuchText = parser.tooMuchText();
    return ok;
}

bool RtfReader::read(QIODevice* source, QTextDocument* doc)
{
    m_page = RtfPageFormat();
    m_truncated = false;
    m_refusedPictures.clear();
    if (!doc || !source)
        return false;
    m_tooMuchText = false;
    const bool undo = beginReading(doc);
    Parser parser(source, doc, m_page, m_refusedPictures);
    parser.setTextLimit(m_textLimit);
    // Only a source has the look callback; bytes in memory are read in one go.
    const bool ok = readInto(parser, doc, undo, m_truncated, m_look, m_lookAfter);
    m_tooMuchText = parser.tooMuchText();
    return ok;
}

QByteArray RtfReader::bytesOf(const QString& rtf)
{
    QByteArray bytes;
    bytes.reserve(rtf.size());
    for (QChar c : rtf) {
        // Characters up to U+00FF stand for one byte each, as in RTF that was held in a string.
        if (c.unicode() <= 0xFF) {
            bytes.append(char(c.unicode()));
        } else {
            // \uc0 in its own group: no fallback character to skip.
            bytes.append("{\\uc0\\u");
            // Written as a signed 16-bit number: U+2013 gives 8211, U+F0B7 gives -3913. A
            // character beyond 16 bits comes as two such groups, whose halves addUnicode() joins
            // again.
            bytes.append(QByteArray::number(qint16(c.unicode())));
            bytes.append(" }");
        }
    }
    return bytes;
}

bool RtfReader::read(const QString& rtf, QTextDocument* doc)
{
    return read(bytesOf(rtf), doc);
}

QString rtfToPlainText(const QByteArray& rtf)
{
    QTextDocument doc;
    RtfReader reader;
    // The result needs no test: after a failed reading the document is empty, and so is the text.
    reader.read(rtf, &doc);
    return doc.toPlainText();
}

} // namespace richtext

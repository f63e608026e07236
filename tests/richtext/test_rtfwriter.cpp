// The RTF writer: what the editor makes comes back through our reader, and
// other readers (pandoc) read its text.
#include "richtext/DocumentStyles.h"
#include "richtext/Pagination.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/TextObjects.h"
#include "support/Fixtures.h"

#include "support/Riesenbild.h"
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <functional>

using namespace richtext;

namespace {

// Finds the first occurrence of piece in the plain text and uses its index as a document position.
// That works because a block end and an embedded object each take one character in both. The
// document is only read here; the const_cast is there because QTextCursor takes a non-const
// pointer.
QTextCharFormat formatAt(const QTextDocument& doc, const QString& piece)
{
    const int pos = doc.toPlainText().indexOf(piece);
    // Non-fatal on purpose: ASSERT_* needs a void function, and this one returns a value. A
    // missing piece gives -1, which is reported here and then clamped to 0 below, so the cursor
    // gets no negative position.
    EXPECT_GE(pos, 0) << piece.toStdString();
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    // A cursor's charFormat() is that of the character before it, hence the + 1: for "Wort" at
    // index 4 the cursor goes to 5 and reports the format of the W.
    c.setPosition(std::max(pos, 0) + 1);
    return c.charFormat();
}

// Written and read back; the page read lands in page.
void roundTrip(const QTextDocument& in, QTextDocument& out, QPageLayout& page)
{
    // page is both input and output: its old value is what gets written, and below it is replaced
    // by the default layout with the values read laid over it. A caller that wants to compare must
    // therefore keep its own copy, as a4 does in the paragraph test.
    const QByteArray rtf = RtfWriter().write(&in, page);
    RtfReader reader;
    // A fatal failure leaves this helper only, not the test that called it. The caller then goes
    // on with page unchanged and whatever out holds, so its own checks may fail as well.
    ASSERT_TRUE(reader.read(rtf, &out)) << rtf.constData();
    EXPECT_FALSE(reader.truncated());
    page = reader.pageFormat().applyTo(defaultPageLayout());
}

// A one-colour picture as encoded PNG bytes. PNG is what the picture tests need, since they
// compare the embedded bytes exactly and the writer takes the file's bytes, not a QImage.
QByteArray png(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer b(&bytes);
    // The buffer has to be open for writing before save(), which otherwise has nowhere to put its
    // output; it writes straight into bytes.
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

// One row of the attribute table: set changes an empty format before the text is written, and
// check looks at the format that came back. The name becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
struct CharCase {
    const char* name;
    std::function<void(QTextCharFormat&)> set;
    std::function<void(const QTextCharFormat&)> check;
};

// A new attribute needs just another row here; the parameterised test supplies the document, the
// neighbouring words and the checks that nothing spills over. RTF counts font sizes in half
// points, so 10.5 goes out as 21 and is the finest step that can come back exactly.
const CharCase kCharCases[] = {
    {"Bold", [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); },
     [](const QTextCharFormat& f) { EXPECT_EQ(f.fontWeight(), QFont::Bold); }},
    {"Italic", [](QTextCharFormat& f) { f.setFontItalic(true); },
     [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontItalic()); }},
    {"Underline", [](QTextCharFormat& f) { f.setFontUnderline(true); },
     [](const QTextCharFormat& f) {
         EXPECT_TRUE(f.fontUnderline());
         // An underline and a mark must stay distinct in both directions: here a plain underline
         // must not be read as a mark, and the Mark case checks the reverse.
         EXPECT_FALSE(markColor(f).isValid());
     }},
    {"StrikeOut", [](QTextCharFormat& f) { f.setFontStrikeOut(true); },
     [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontStrikeOut()); }},
    {"Superscript", [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); },
     [](const QTextCharFormat& f) { EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignSuperScript); }},
    {"Subscript", [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); },
     [](const QTextCharFormat& f) { EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignSubScript); }},
    {"FontAndSize",
     [](QTextCharFormat& f) {
         f.setFontFamilies({QStringLiteral("Times New Roman")});
         f.setFontPointSize(72);
     },
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.fontFamilies().toStringList().value(0), "Times New Roman");
         EXPECT_EQ(f.fontPointSize(), 72);
     }},
    {"HalfPointSize", [](QTextCharFormat& f) { f.setFontPointSize(10.5); },
     [](const QTextCharFormat& f) { EXPECT_EQ(f.fontPointSize(), 10.5); }},
    {"Colours",
     [](QTextCharFormat& f) {
         // Three different components in each colour, so that swapped channels or a mix-up of text
         // and background colour would show.
         f.setForeground(QColor(1, 2, 3));
         f.setBackground(QColor(250, 240, 10));
     },
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.foreground().color(), QColor(1, 2, 3));
         EXPECT_EQ(f.background().color(), QColor(250, 240, 10));
     }},
    {"Mark", [](QTextCharFormat& f) { setMarkColor(f, QColor(210, 6, 11)); },
     [](const QTextCharFormat& f) {
         EXPECT_EQ(markColor(f), QColor(210, 6, 11));
         EXPECT_FALSE(f.fontUnderline()) << "the mark is no underline";
     }},
    {"MarkAndUnderline",
     [](QTextCharFormat& f) {
         // Both on the same word: neither may replace the other on the way out or back.
         setMarkColor(f, QColor(0, 128, 0));
         f.setFontUnderline(true);
     },
     [](const QTextCharFormat& f) {
         EXPECT_EQ(markColor(f), QColor(0, 128, 0));
         EXPECT_TRUE(f.fontUnderline());
     }},
};

// Needs no state of its own; each case builds its documents afresh in the test body.
class RtfCharRoundTrip : public ::testing::TestWithParam<CharCase> {};

// Puts the formatted word between two plain ones, so that one document shows both that the
// attribute arrives and that it ends where the word ends.
TEST_P(RtfCharRoundTrip, AttributeComesBackOnItsWordOnly)
{
    QTextDocument doc;
    // The document that is read into gets no such font, so the Arial and 12 points checked at the
    // end have to come through the RTF and the reader.
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("vor "));
    QTextCharFormat f;
    GetParam().set(f);
    c.insertText(QStringLiteral("Wort"), f);
    // The empty format is passed explicitly: insertText() without one would go on with the
    // cursor's current format, that of "Wort", and the attribute would run on into this word.
    c.insertText(QStringLiteral(" nach"), QTextCharFormat());

    QTextDocument back;
    QPageLayout page = defaultPageLayout();
    roundTrip(doc, back, page);
    EXPECT_EQ(back.toPlainText(), "vor Wort nach");
    GetParam().check(formatAt(back, "Wort"));
    const QTextCharFormat after = formatAt(back, "nach");
    // The word after is checked for the attributes most likely to leak. The size and family checks
    // need the reader to set both on the text, since a format without these properties reports
    // size 0 and no family.
    EXPECT_EQ(after.fontWeight(), QFont::Normal);
    EXPECT_FALSE(after.fontUnderline());
    EXPECT_FALSE(markColor(after).isValid());
    EXPECT_EQ(after.fontPointSize(), 12);
    EXPECT_EQ(after.fontFamilies().toStringList().value(0), "Arial");
}

// Names each instance after its row, such as
// Attributes/RtfCharRoundTrip.AttributeComesBackOnItsWordOnly/Bold, so that a failure shows the
// attribute and not just an index.
INSTANTIATE_TEST_SUITE_P(Attributes, RtfCharRoundTrip, ::testing::ValuesIn(kCharCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One paragraph for each group of settings, so that a setting leaking from one paragraph into the
// next shows up in the comparisons below.
TEST(RtfWriter, ParagraphFormatsPageBreakAndPage)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    setLineSpacing(centred, 1.5);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Mitte"));
    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignRight);
    indented.setLeftMargin(36);
    indented.setRightMargin(18);
    // A hanging indent: with the left margin of 36, the first line starts at 36 - 18 = 18 points.
    // The negative sign has to survive the trip.
    indented.setTextIndent(-18);
    indented.setTopMargin(6);
    indented.setBottomMargin(12);
    indented.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab)});
    c.insertBlock(indented);
    c.insertText(QStringLiteral("Rechts\tTab"));
    QTextBlockFormat fixed;
    fixed.setAlignment(Qt::AlignJustify);
    fixed.setLineHeight(20, QTextBlockFormat::FixedHeight);
    // The break belongs to the third paragraph; the checks below also make sure that the second
    // one did not receive it.
    fixed.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(fixed);
    // QChar::LineSeparator is a line break inside the paragraph. It must come back as the same
    // character and not split the block in two.
    c.insertText(QStringLiteral("Neue Seite") + QChar(QChar::LineSeparator) + QStringLiteral("Zeile"));
    QTextBlockFormat atLeast;
    atLeast.setLineHeight(30, QTextBlockFormat::MinimumHeight);
    c.insertBlock(atLeast);
    c.insertBlock(QTextBlockFormat()); // two empty paragraphs at the end

    // Margins are given as left, top, right, bottom, all four different, so that swapped sides
    // would be noticed. These sizes are whole twips, a twentieth of a point: 595.3 × 20 = 11906
    // and 70.9 × 20 = 1418.
    const QPageLayout a4 = pointPageLayout(QSizeF(595.3, 841.9), QMarginsF(70.9, 56.7, 42.5, 85));
    QTextDocument back;
    QPageLayout page = a4;
    roundTrip(doc, back, page);
    // Three paragraphs with text and two empty ones. A lost trailing paragraph gives 4, one made
    // up from the final paragraph end gives 6. Fatal, because the blocks are walked with next()
    // below.
    ASSERT_EQ(back.blockCount(), 5);
    const QTextBlock b0 = back.begin(), b1 = b0.next(), b2 = b1.next(), b3 = b2.next();
    EXPECT_EQ(b0.text(), "Mitte");
    // As used in these tests, the codes are 2 for centred, 3 for right and 4 for justified.
    EXPECT_EQ(alignmentCode(b0.blockFormat().alignment()), 2);
    EXPECT_EQ(lineSpacing(b0.blockFormat()), 1.5);
    EXPECT_EQ(b1.text(), "Rechts\tTab");
    const QTextBlockFormat f1 = b1.blockFormat();
    EXPECT_EQ(alignmentCode(f1.alignment()), 3);
    EXPECT_EQ(f1.leftMargin(), 36);
    EXPECT_EQ(f1.rightMargin(), 18);
    EXPECT_EQ(f1.textIndent(), -18);
    EXPECT_EQ(f1.topMargin(), 6);
    EXPECT_EQ(f1.bottomMargin(), 12);
    ASSERT_EQ(f1.tabPositions().size(), 1);
    EXPECT_EQ(f1.tabPositions()[0].position, 100);
    EXPECT_EQ(b2.text(), QStringLiteral("Neue Seite") + QChar(QChar::LineSeparator) + QStringLiteral("Zeile"));
    // The policy is a set of flags, so the bit is tested instead of comparing the whole value.
    EXPECT_TRUE(b2.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_FALSE(b1.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(alignmentCode(b2.blockFormat().alignment()), 4);
    EXPECT_EQ(b2.blockFormat().lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_EQ(b2.blockFormat().lineHeight(), 20);
    EXPECT_EQ(b3.blockFormat().lineHeightType(), QTextBlockFormat::MinimumHeight);
    EXPECT_EQ(b3.blockFormat().lineHeight(), 30);
    // Paper and margins to the twip.
    EXPECT_NEAR(paperPoints(page).width(), 595.3, 0.05);
    // The tolerance of 0.05 points is one twip, the unit in which RTF states paper and margins.
    EXPECT_NEAR(paperPoints(page).height(), 841.9, 0.05);
    EXPECT_NEAR(marginPoints(page).left(), 70.9, 0.05);
    EXPECT_NEAR(marginPoints(page).top(), 56.7, 0.05);
    EXPECT_NEAR(marginPoints(page).right(), 42.5, 0.05);
    EXPECT_NEAR(marginPoints(page).bottom(), 85, 0.05);
}

TEST(RtfWriter, CharactersBeyondAsciiAndTheRtfSpecials)
{
    // Each part takes another way through the writer: letters and signs of code page 1252, the
    // braces and backslash that RTF reserves, a letter outside the code page, a character beyond
    // U+FFFF that needs a surrogate pair, and a no-break space.
    const QString text = QStringLiteral("Grüße, 5 € – „Zitat“ {\\} Ωmega ") + QString::fromUtf8("\xF0\x9F\x98\x80") +
                         QChar(0x00A0) + QStringLiteral("Ende");
    QTextDocument doc;
    QTextCursor(&doc).insertText(text);
    const QByteArray rtf = RtfWriter().write(&doc, defaultPageLayout());
    // Only ASCII goes out: code page 1252 as \'xx, the rest as \uN.
    for (char ch : rtf)
        ASSERT_TRUE(uchar(ch) < 0x80) << rtf.constData();
    // In code page 1252 the euro sign is byte 0x80, hence \'80.
    EXPECT_TRUE(rtf.contains("\\'80")) << "the euro sign is in code page 1252";
    EXPECT_TRUE(rtf.contains("\\u937 ?")) << "omega is not";
    QTextDocument back;
    ASSERT_TRUE(RtfReader().read(rtf, &back));
    // toRawText() and not toPlainText(), which would turn the no-break space into an ordinary one
    // and hide its loss. Comparing as UTF-32 puts the surrogate pair against one code point.
    EXPECT_EQ(back.toRawText().toStdU32String(), text.toStdU32String()) << rtf.constData();
    // U+FFFC stands for an object: as text it becomes the replacement character.
    EXPECT_EQ(rtfToPlainText("{\\rtf1 a\\u-4 ?b}"), QStringLiteral("a") + QChar(QChar::ReplacementCharacter) + "b");
}

TEST(RtfWriter, PicturesKeepTheirBytesAndObjectsBecomePictures)
{
    // 40 × 20 pixels shown at 80 × 40 points: the two sizes differ, so the checks below tell
    // whether the shown size came back and not the pixel count.
    const QByteArray picture = png(40, 20, Qt::red);
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Bild: "));
    ASSERT_TRUE(insertPicture(c, picture, QSizeF(80, 40)).erledigt());
    c.insertText(QStringLiteral(" Ende"));

    QTextDocument back;
    QPageLayout page = defaultPageLayout();
    roundTrip(doc, back, page);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Bild: ") + QChar(QChar::ObjectReplacementCharacter) + " Ende");
    const QTextCharFormat f = formatAt(back, QString(QChar(QChar::ObjectReplacementCharacter)));
    ASSERT_TRUE(f.isImageFormat());
    EXPECT_EQ(f.toImageFormat().width(), 80);
    EXPECT_EQ(f.toImageFormat().height(), 40);
    // Byte for byte: the picture is embedded as it was given, not decoded and encoded again.
    EXPECT_EQ(pictureBytes(&back, f.toImageFormat()), picture);

    // A JPEG in a word processor's two forms: the PNG alternative is read, the metafile skipped.
    const QByteArray word = "{\\rtf1\\ansi A{\\*\\shppict{\\pict\\pngblip\\picw1\\pich1\\picwgoal300\\pichgoal150 " +
                            picture.toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}B}";
    QTextDocument fromWord;
    RtfReader reader;
    ASSERT_TRUE(reader.read(word, &fromWord));
    // Exactly one object between A and B: reading both alternatives would give two, skipping both
    // none.
    EXPECT_EQ(fromWord.toPlainText(), QStringLiteral("A") + QChar(QChar::ObjectReplacementCharacter) + "B");
    const QTextCharFormat w = formatAt(fromWord, QString(QChar(QChar::ObjectReplacementCharacter)));
    // The goal sizes are in twips, so 300 / 20 = 15 points. The width comes from \picwgoal,
    // neither from \picw1 nor from the 40 pixels of the PNG.
    EXPECT_EQ(w.toImageFormat().width(), 15);
    // Broken picture data gives no picture and no crash.
    EXPECT_EQ(rtfToPlainText("{\\rtf1 A{\\pict\\pngblip 89504e47zz}B}"), "AB");
}

// A picture's digits are read however a writer spells them: upper or lower
// case, in lines of any length (a pair split by a line end), with blanks;
// ours go out in lines of 64 bytes.
TEST(RtfWriter, PictureDigitsAreReadHoweverSpeltAndWrittenInLinesOf64Bytes)
{
    const QByteArray picture = pngRauschen(37, 23, 7);
    ASSERT_FALSE(picture.isEmpty());
    // More than 1000 bytes means more than 2000 digits, so every way of cutting below yields many
    // lines and the writer's own output has several.
    ASSERT_GT(picture.size(), 1000);
    const QByteArray hex = picture.toHex();
    // Cuts the digits into pieces of laenge and puts ende after each, the last one included; mid()
    // returns what is left when fewer remain. With 17, an odd number, every first line holds eight
    // pairs and half of the ninth.
    const auto zeilen = [&](const QByteArray& digits, int laenge, const QByteArray& ende) {
        QByteArray r;
        for (qsizetype i = 0; i < digits.size(); i += laenge)
            r += digits.mid(i, laenge) + ende;
        return r;
    };
    QByteArray gemischt = hex;
    // Steps of three hit the high and the low digit of a pair in turn (index 0 is high, 3 is low),
    // so both positions see upper case. Decimal digits stay as they are.
    for (qsizetype i = 0; i < gemischt.size(); i += 3)
        gemischt[i] = char(QChar::toUpper(uchar(gemischt[i])));
    const struct {
        const char* was;
        QByteArray digits;
    } faelle[] = {
        {"lower case in one line", hex},
        {"upper case", hex.toUpper()},
        {"mixed case", gemischt},
        {"lines of 128 digits", zeilen(hex, 128, "\r\n")},
        {"lines of 17 digits, pairs split", zeilen(hex, 17, "\n")},
        {"blanks every 5 digits", zeilen(hex, 5, " ")},
    };
    // All spellings must give the same bytes and leave the text around the picture alone; was
    // names the case in a failure message.
    for (const auto& fall : faelle) {
        QTextDocument doc;
        ASSERT_TRUE(RtfReader().read("{\\rtf1 A{\\pict\\pngblip " + fall.digits + "}B}", &doc)) << fall.was;
        const QTextCharFormat f = formatAt(doc, QString(QChar(QChar::ObjectReplacementCharacter)));
        ASSERT_TRUE(f.isImageFormat()) << fall.was;
        EXPECT_EQ(pictureBytes(&doc, f.toImageFormat()), picture) << fall.was;
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("A") + QChar(QChar::ObjectReplacementCharacter) + "B") << fall.was;
    }

    QTextDocument doc;
    QTextCursor c(&doc);
    ASSERT_TRUE(insertPicture(c, picture, QSizeF(74, 46)).erledigt());
    QByteArray erwartet;
    // 64 bytes make a line of 128 digits. The line end follows full lines only: with 130 bytes,
    // two lines end in CRLF and the last 2 bytes stand directly before the closing brace, while
    // with 128 bytes the second line has its CRLF too.
    for (qsizetype i = 0; i < picture.size(); i += 64)
        erwartet += picture.mid(i, 64).toHex() + (i + 64 <= picture.size() ? "\r\n" : "");
    // The height of 46 points is 46 × 20 = 920 twips. Starting the search at \pichgoal pins down
    // the line end after the header as well as the digits.
    EXPECT_TRUE(RtfWriter().write(&doc, defaultPageLayout()).contains("\\pichgoal920\r\n" + erwartet + "}"));
}

// Written to a sink, a document of photos goes out as it is made, a piece of
// about a megabyte at a time, never held whole as its digits: the same bytes
// as at once, as many as reckoned before, and a sink that fails gets nothing
// more.
TEST(RtfWriter, ADocumentOfPhotosGoesToTheSinkAsItIsMade)
{
    const QByteArray foto = pngRauschen(700, 500, 11);
    // Above 1 MiB of data means above 2 MiB of digits, more than the largest piece allowed below.
    // A single photo therefore has to be split; cutting between pictures would not do.
    ASSERT_GT(foto.size(), 1 << 20);
    QTextDocument doc;
    QTextCursor c(&doc);
    for (int i = 1; i <= 4; ++i) {
        c.insertText(QStringLiteral("Foto %1 äöü \u20ac").arg(i));
        // The third picture is a different one, so the document mixes repeated and new data; the
        // non-ASCII text makes the size reckoning deal with escapes too.
        ASSERT_TRUE(insertPicture(c, i == 3 ? pngRauschen(300, 200, 5) : foto, QSizeF(300, 214)).erledigt());
        c.insertBlock();
    }
    const QPageLayout seite = defaultPageLayout();
    const QByteArray ganz = RtfWriter().write(&doc, seite);
    // The size worked out beforehand must match exactly, escapes, headers and line ends included;
    // any change to the output needs the same change there.
    EXPECT_EQ(RtfWriter::size(&doc, seite), ganz.size());

    QByteArray gesammelt;
    qint64 groessterTeil = 0, zuletzt = 0, ganzGemeldet = 0;
    int teile = 0;
    // The first callback takes the pieces and returns whether to go on; the second is told how
    // much has been written and the total.
    EXPECT_TRUE(RtfWriter::write(
        &doc, seite,
        [&](const char* d, qint64 n) {
            gesammelt.append(d, n);
            groessterTeil = std::max(groessterTeil, n);
            ++teile;
            return true;
        },
        [&](qint64 geschrieben, qint64 total) {
            // Progress may repeat a value but must not go back.
            EXPECT_GE(geschrieben, zuletzt);
            zuletzt = geschrieben;
            ganzGemeldet = total;
        }));
    EXPECT_EQ(gesammelt, ganz);
    // Follows from the sizes: three copies of foto make more than 6 MiB of digits, and pieces of
    // at most 1.5 MiB need at least five for that.
    EXPECT_GT(teile, 4);
    // 3 << 19 is 1572864 bytes, 1.5 MiB: room for a piece of about a megabyte to run over a
    // little.
    EXPECT_LE(groessterTeil, qint64(3) << 19) << "a piece, not the document";
    EXPECT_EQ(zuletzt, ganz.size());
    EXPECT_EQ(ganzGemeldet, ganz.size());

    int nachFehler = 0;
    bool fehlgeschlagen = false;
    EXPECT_FALSE(RtfWriter::write(&doc, seite, [&](const char*, qint64) {
        // Counts calls after the first refusal: the first call adds 0 and sets the flag, any
        // further one would add 1. The writer must also return false itself.
        nachFehler += fehlgeschlagen;
        fehlgeschlagen = true;
        return false;
    }));
    EXPECT_EQ(nachFehler, 0);
}

// A photo its EXIF data turn goes out with its pixels upright, at most as
// many as the editor prints it with: a reader that ignores the orientation,
// as other word processors do, shows it as the editor does. Read back, it
// shows as before; a photo stored upright keeps its bytes.
TEST(RtfWriter, TurnedPhotosAreWrittenUpright)
{
    // Upright 400 × 800, its top-left quarter red, the rest white.
    QImage aufrecht(400, 800, QImage::Format_RGB32);
    aufrecht.fill(Qt::white);
    // One coloured quarter makes the four possible turns distinguishable. The temporary painter
    // ends with the statement, so the image is free again before it is transformed and saved.
    QPainter(&aufrecht).fillRect(0, 0, 200, 400, Qt::red);
    const auto jpeg = [](const QImage& bild) {
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(bild.save(&puffer, "JPEG", 95));
        return bytes;
    };
    // Each stored picture is turned against its orientation value, so that applying the value
    // gives the upright one: 6 calls for a quarter turn clockwise, hence stored at -90. Shown at
    // 300 points wide, printing at 300 dpi would take 300 / 72 × 300 = 1250 pixels; the photo has
    // 400, so all are kept and none invented.
    const struct {
        const char* fall;
        QByteArray bytes;
        QSizeF ort;        // shown at, in points
        QSize geschrieben; // the written picture's points; empty: its bytes as they came
    } faelle[] = {
        {"6: taken upright",
         mitDrehung(jpeg(aufrecht.transformed(QTransform().rotate(-90))), 6),
         {300, 600},
         {400, 800}},
        {"8, little-endian",
         mitDrehung(jpeg(aufrecht.transformed(QTransform().rotate(90))), 8, true),
         {300, 600},
         {400, 800}},
        // Shown small: 24 × 48 points are 100 × 200 printed at 300 dpi.
        {"3: upside down, shown small",
         mitDrehung(jpeg(aufrecht.transformed(QTransform().rotate(180))), 3),
         {24, 48},
         {100, 200}},
        {"1: upright as stored", mitDrehung(jpeg(aufrecht), 1), {300, 600}, {}},
        {"no orientation", jpeg(aufrecht), {300, 600}, {}},
    };
    // Captures pixel width and height, goal width and height in twips, and the digits. The digit
    // class takes lower case and line ends only, so the match also fixes how the writer spells
    // them.
    const QRegularExpression bild(QStringLiteral("\\{\\\\pict\\\\jpegblip\\\\picw(\\d+)\\\\pich(\\d+)\\\\picwgoal(\\d+)"
                                                 "\\\\pichgoal(\\d+)\r\n([0-9a-f\r\n]+)\\}"));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        QTextDocument doc;
        QTextCursor c(&doc);
        ASSERT_TRUE(insertPicture(c, f.bytes, f.ort).erledigt());
        const QByteArray rtf = RtfWriter().write(&doc, defaultPageLayout());
        const QRegularExpressionMatch m = bild.match(QString::fromLatin1(rtf));
        ASSERT_TRUE(m.hasMatch());
        // The goal is the box the user sees, in twips, whatever was done to the pixels: 300 points
        // give 6000.
        EXPECT_EQ(m.captured(3).toInt(), qRound(f.ort.width() * 20));
        EXPECT_EQ(m.captured(4).toInt(), qRound(f.ort.height() * 20));
        // fromHex() skips characters that are not hexadecimal, so the line ends need no removal.
        const QByteArray geschrieben = QByteArray::fromHex(m.captured(5).toLatin1());
        // A default QSize is -1 × -1 and counts as empty; such cases expect the original file
        // unchanged, and the checks on re-encoded pixels do not apply to them.
        if (f.geschrieben.isEmpty()) {
            EXPECT_EQ(geschrieben, f.bytes);
            continue;
        }
        EXPECT_EQ(m.captured(1).toInt(), f.geschrieben.width());
        EXPECT_EQ(m.captured(2).toInt(), f.geschrieben.height());
        // As a reader sees it that knows nothing of the orientation.
        QBuffer puffer;
        puffer.setData(geschrieben);
        QImageReader leser(&puffer, "jpeg");
        // With the transform on, Qt would apply any orientation value itself and hide pixels that
        // were written still turned.
        leser.setAutoTransform(false);
        const QImage gelesen = leser.read();
        ASSERT_EQ(gelesen.size(), f.geschrieben);
        // JPEG is lossy and these pixels have been encoded twice, so the colours are judged by
        // wide limits and not by equality.
        const auto rot = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
        const auto weiss = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };
        const int w = gelesen.width(), h = gelesen.height();
        // Samples the middle of the quarters, away from the red edge where JPEG blurs: for 100 ×
        // 200 these are (25, 50), (75, 50) and (25, 150).
        EXPECT_TRUE(rot(gelesen.pixel(w / 4, h / 4))) << "top left";
        EXPECT_TRUE(weiss(gelesen.pixel(3 * w / 4, h / 4))) << "top right";
        EXPECT_TRUE(weiss(gelesen.pixel(w / 4, 3 * h / 4))) << "bottom left";

        // Read back: the same box, the same picture upright.
        QTextDocument zurueck;
        ASSERT_TRUE(RtfReader().read(rtf, &zurueck));
        const QTextCharFormat b = formatAt(zurueck, QString(QChar(QChar::ObjectReplacementCharacter)));
        ASSERT_TRUE(b.isImageFormat());
        // Exact equality is fair here because the sizes are whole twips, 24 points being 480.
        EXPECT_DOUBLE_EQ(b.toImageFormat().width(), f.ort.width());
        EXPECT_DOUBLE_EQ(b.toImageFormat().height(), f.ort.height());
        EXPECT_EQ(pictureBytes(&zurueck, b.toImageFormat()), geschrieben);
    }
}

// The text uses none of the styles; they must be written all the same, with just the attributes
// each one sets.
TEST(RtfWriter, NamedStylesGoThroughTheStyleSheet)
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("Text"));
    DocumentStyles& styles = DocumentStyles::of(&doc);
    TextStyle figure{QStringLiteral("Figure"), {}, {}};
    figure.chars.setFontFamilies({QStringLiteral("Helvetica")});
    figure.chars.setFontPointSize(10);
    figure.chars.setFontItalic(true);
    figure.chars.setForeground(QColor(255, 0, 0));
    styles.addCharacterStyle(figure);
    TextStyle indented{QStringLiteral("Indented"), {}, {}};
    indented.block.setLeftMargin(28.8);
    indented.block.setRightMargin(21.6);
    // 100 percent looks like no setting at all, yet it was set explicitly and must come back as a
    // proportional line height.
    indented.block.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
    styles.addParagraphStyle(indented);
    TextStyle title{QStringLiteral("Wild and Crazy"), {}, {}};
    title.chars.setFontWeight(QFont::Bold);
    title.chars.setFontUnderline(true);
    title.block.setAlignment(Qt::AlignRight);
    styles.addParagraphStyle(title);

    QTextDocument back;
    QPageLayout page = defaultPageLayout();
    roundTrip(doc, back, page);
    EXPECT_EQ(back.toPlainText(), "Text") << "style names are no text";
    const DocumentStyles* read = DocumentStyles::find(&back);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->characterStyles().size(), 1);
    const TextStyle& f = read->characterStyles()[0];
    EXPECT_EQ(f.name, "Figure");
    EXPECT_EQ(f.chars.fontFamilies().toStringList().value(0), "Helvetica");
    EXPECT_EQ(f.chars.fontPointSize(), 10);
    EXPECT_TRUE(f.chars.fontItalic());
    EXPECT_FALSE(f.chars.hasProperty(QTextFormat::FontWeight)) << "unset attributes stay unset";
    EXPECT_EQ(f.chars.foreground().color(), QColor(255, 0, 0));
    ASSERT_EQ(read->paragraphStyles().size(), 2);
    // The lists keep the order in which the styles were added, so the checks go by index.
    const TextStyle& i = read->paragraphStyles()[0];
    EXPECT_EQ(i.name, "Indented");
    EXPECT_NEAR(i.block.leftMargin(), 28.8, 0.05);
    EXPECT_NEAR(i.block.rightMargin(), 21.6, 0.05);
    EXPECT_EQ(i.block.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    EXPECT_EQ(i.block.lineHeight(), 100);
    const TextStyle& w = read->paragraphStyles()[1];
    EXPECT_EQ(w.name, "Wild and Crazy");
    EXPECT_EQ(w.chars.fontWeight(), QFont::Bold);
    EXPECT_TRUE(w.chars.fontUnderline());
    EXPECT_EQ(alignmentCode(w.block.alignment()), 3);

    // A second read of another document starts without the first one's styles.
    RtfReader reader;
    // Read into the same document on purpose, as it still holds the styles of the round trip.
    ASSERT_TRUE(reader.read(QByteArray("{\\rtf1 x}"), &back));
    EXPECT_TRUE(DocumentStyles::find(&back)->characterStyles().isEmpty());
}

TEST(RtfWriter, ForeignStyleSheetAndLineSpacing)
{
    // As a word processor writes it: numbered entries, a table style that is skipped,
    // a character style behind \*, and a paragraph with one-and-a-half spacing.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red0\\green0\\blue255;}"
        "{\\stylesheet{\\ql \\li0\\widctlpar \\f0\\fs24 \\snext0 Normal;}"
        "{\\s1\\qc\\sb240 \\b\\f1\\fs32\\cf1 \\sbasedon0 \\snext0 heading 1;}"
        "{\\*\\cs10 \\additive Default Paragraph Font;}"
        "{\\*\\ts11\\tsrowd Normal Table;}}"
        "\\pard\\s1\\sl360\\slmult1 Titel\\par}";
    QTextDocument doc;
    RtfReader reader;
    ASSERT_TRUE(reader.read(rtf, &doc));
    EXPECT_EQ(doc.toPlainText(), "Titel");
    EXPECT_EQ(lineSpacing(doc.begin().blockFormat()), 1.5);
    const DocumentStyles* styles = DocumentStyles::find(&doc);
    ASSERT_TRUE(styles);
    // "Normal" has no \s number and still counts as a paragraph style; together with \s1 that
    // makes two. \ts11 must not become a third.
    ASSERT_EQ(styles->paragraphStyles().size(), 2);
    EXPECT_EQ(styles->paragraphStyles()[0].name, "Normal");
    const TextStyle& h = styles->paragraphStyles()[1];
    EXPECT_EQ(h.name, "heading 1");
    EXPECT_EQ(alignmentCode(h.block.alignment()), 2);
    // \sb240 is 240 / 20 = 12 points, while \fs32 counts half points and gives 16.
    EXPECT_EQ(h.block.topMargin(), 12);
    EXPECT_EQ(h.chars.fontFamilies().toStringList().value(0), "Courier New");
    EXPECT_EQ(h.chars.fontPointSize(), 16);
    // \cf1 is blue because the colour table starts with an empty entry, number 0, for the
    // automatic colour.
    EXPECT_EQ(h.chars.foreground().color(), QColor(0, 0, 255));
    ASSERT_EQ(styles->characterStyles().size(), 1);
    EXPECT_EQ(styles->characterStyles()[0].name, "Default Paragraph Font");
}

TEST(RtfWriter, SimpleTablesGoOutAsRows)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Vor"));
    QTextTable* table = c.insertTable(2, 2);
    const char* cells[] = {"A1", "B1", "A2", "B2"};
    for (int i = 0; i < 4; ++i) {
        // Row by row: i = 2 gives row 1, column 0, the cell for "A2".
        QTextCursor cc = table->cellAt(i / 2, i % 2).firstCursorPosition();
        cc.insertText(QString::fromLatin1(cells[i]));
    }
    const QByteArray rtf = RtfWriter().write(&doc, defaultPageLayout());
    EXPECT_EQ(rtf.count("\\trowd"), 2);
    EXPECT_EQ(rtf.count("\\cellx"), 4);
    // Searched with its line end, because "\cell" alone would also match the four "\cellx".
    EXPECT_EQ(rtf.count("\\cell\r\n"), 4);
    EXPECT_EQ(rtf.count("\\row"), 2);
    // Our reader makes the table again.
    QTextDocument back;
    ASSERT_TRUE(RtfReader().read(rtf, &back));
    QTextTable* read = nullptr;
    // Takes the first child frame that is a table; qobject_cast gives null for other frames.
    for (QTextFrame* f : back.rootFrame()->childFrames())
        read = read ? read : qobject_cast<QTextTable*>(f);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->rows(), 2);
    ASSERT_EQ(read->columns(), 2);
    for (int i = 0; i < 4; ++i) {
        const QTextTableCell cell = read->cellAt(i / 2, i % 2);
        // Selects the cell's whole content, so extra text or an extra paragraph in it would make
        // the comparison fail.
        QTextCursor c = cell.firstCursorPosition();
        c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        EXPECT_EQ(c.selectedText(), QString::fromLatin1(cells[i]));
    }
    EXPECT_TRUE(back.toPlainText().startsWith(QStringLiteral("Vor")));
}

// Checks the output with a reader that shares no code with ours, since a mistake made alike in
// writer and reader would pass the round trips. Without pandoc installed the test is skipped, not
// failed.
TEST(RtfWriter, PandocReadsTheText)
{
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (pandoc.isEmpty())
        GTEST_SKIP() << "pandoc missing";
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Zeugnisbemerkung für Jürgen"), bold);
    QTextCharFormat marked;
    setMarkColor(marked, QColor(210, 6, 11));
    c.insertBlock();
    c.insertText(QStringLiteral("Größe: 5 € – Ωmega"), marked);
    ASSERT_TRUE(insertPicture(c, png(8, 8, Qt::blue)).erledigt());
    c.insertBlock();
    c.insertText(QStringLiteral("Letzte Zeile"));
    const QByteArray rtf = RtfWriter().write(&doc, defaultPageLayout());

    QProcess p;
    p.start(pandoc, {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"), QStringLiteral("plain")});
    ASSERT_TRUE(p.waitForStarted());
    p.write(rtf);
    // pandoc reads its input to the end before it converts; with the channel left open it would
    // wait and the test would run into the timeout.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Looks for the pieces of text and not for the whole output, which leaves pandoc free in its
    // blank lines and in how it shows the picture.
    EXPECT_TRUE(out.contains(QStringLiteral("Zeugnisbemerkung für Jürgen"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Größe: 5 € – Ωmega"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Letzte Zeile"))) << out.toStdString();
}

} // namespace

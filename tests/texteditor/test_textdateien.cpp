// The editor's documents apart from the window: reading by extension and
// encoding, plain text, HTML and the named styles.
#include "richtext/DocumentStyles.h"
#include "richtext/Pagination.h"
#include "richtext/RtfWriter.h"
#include "richtext/TextObjects.h"
#include "support/Fixtures.h"
#include "support/Kodierungen.h"
#include "support/Riesenbild.h"
#include "texteditor/Dokumentstile.h"
#include "texteditor/HTMLIterator.h"
#include "texteditor/TextDateien.h"
#include "ui/Speicherziel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/stat.h>

using namespace TextDateien;
using richtext::DocumentStyles;

namespace {

// Joins the block texts with a bar, so paragraph borders show up in a plain string comparison. An
// empty paragraph leaves two bars in a row, or a bar at the end when it is the last one.
QString paragraphs(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out.join(QLatin1Char('|'));
}

// Feeds input to an external tool and returns its standard output followed by its error output, so
// a warning spoils a comparison just as wrong data does. If the tool can't be started, the result
// is empty and exitCode is left untouched; callers therefore set it to -1 first.
QByteArray runTool(const QString& tool, const QStringList& args, const QByteArray& input, int* exitCode = nullptr)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForStarted())
        return {};
    p.write(input);
    // The tools read standard input to its end. With the channel left open they would wait for
    // more, and the call would run into the 30 second timeout.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitCode();
    return p.readAllStandardOutput() + p.readAllStandardError();
}

struct NameCase {
    const char* name;
    Art art;
    const char* getName;
};

TEST(TextDateien, KindAndProposedNameFollowTheLastExtension)
{
    // The ending counts whatever its case, and a missing or unknown one means plain text. The
    // proposed name drops the directory and the last ending but keeps earlier dots:
    // "/tmp/x.rtf.txt" is Text and is called "x.rtf".
    const NameCase cases[] = {
        {"/tmp/Brief.TXT", Art::Text, "Brief"},
        {"/tmp/Brief.Rtf", Art::Rtf, "Brief"},
        {"/tmp/a.b.txt", Art::Text, "a.b"},
        {"/tmp/Daten.XML", Art::Xml, "Daten"},
        {"/tmp/ohne", Art::Text, "ohne"},
        {"/tmp/x.rtf.txt", Art::Text, "x.rtf"},
        {"/tmp/Mappe.d/Bild.png", Art::Text, "Bild"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(artVon(QString::fromUtf8(c.name)), c.art) << c.name;
        EXPECT_EQ(getName(QString::fromUtf8(c.name)), QString::fromUtf8(c.getName)) << c.name;
    }
    EXPECT_EQ(getName(QString()), "Untitled");
}

// A save names its file so that "Text laden" lists it and reads it as its kind.
TEST(TextDateien, ASavedNameGetsTheEndingOfItsKind)
{
    // A path that already has an ending from its list stays as it is; otherwise the first one in
    // the list is appended. So "Seite.htm" is kept, while "Seite" becomes "Seite.html".
    const QStringList rtf{QStringLiteral("rtf")}, html{QStringLiteral("html"), QStringLiteral("htm")};
    // A foreign ending is kept and added to, never replaced: "Brief.txt" becomes "Brief.txt.rtf",
    // and the ".2026" of a title is treated the same way. "/tmp/.rtf" has nothing before its dot,
    // so it counts as a name without an ending. An empty path stays empty.
    const struct {
        const char* pfad;
        QStringList endungen;
        const char* erwartet;
    } faelle[] = {
        {"/tmp/Brief", rtf, "/tmp/Brief.rtf"},
        {"/tmp/Brief.rtf", rtf, "/tmp/Brief.rtf"},
        {"/tmp/Brief.RTF", rtf, "/tmp/Brief.RTF"},
        {"/tmp/Brief.txt", rtf, "/tmp/Brief.txt.rtf"},
        {"/tmp/Zeugnis 7a.2026", rtf, "/tmp/Zeugnis 7a.2026.rtf"},
        {"/tmp/.rtf", rtf, "/tmp/.rtf.rtf"},
        {"/tmp/Seite.htm", html, "/tmp/Seite.htm"},
        {"/tmp/Seite", html, "/tmp/Seite.html"},
        {"", rtf, ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Speicherziel::mitEndung(QString::fromUtf8(f.pfad), f.endungen), QString::fromUtf8(f.erwartet))
            << f.pfad;
}

TEST(TextDateien, TextFilesAreDecodedByTheChosenRowAndSplitAtEveryLineEnd)
{
    const QString text = QStringLiteral("Jürgen ärgert Öko-Süß 5 €");
    const QByteArray latin1 = TextCodec::encode(text, TextEncoding::WindowsLatin1);
    // If the encoder dropped a character or wrote one as several bytes, the rows below would test
    // the wrong input. The euro sign matters here: UTF-8 needs three bytes for it, Windows Latin 1
    // one.
    ASSERT_EQ(latin1.size(), text.size()) << "one byte per character";
    // The first row mixes all three line ends: "\r\n" must count as one break, not two, and a lone
    // "\r" or "\n" as one each. In the second row "\n\n" gives an empty paragraph, and the final
    // "\r\n" leaves another, hence the bar at the end of the expected text.
    struct Case {
        const char* row;
        QByteArray bytes;
        const char* expected;
    } cases[] = {
        {"WindowsLatin1", latin1 + "\r\nZwei\rDrei\nVier", "Jürgen ärgert Öko-Süß 5 €|Zwei|Drei|Vier"},
        {"UTF-8", text.toUtf8() + "\n\nEnde\r\n", "Jürgen ärgert Öko-Süß 5 €||Ende|"},
        {"MacRoman", TextCodec::encode(text, TextEncoding::MacRoman), "Jürgen ärgert Öko-Süß 5 €"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        QPageLayout page = richtext::defaultPageLayout();
        ASSERT_TRUE(lies(c.bytes, QStringLiteral("Brief.TXT"), QString::fromLatin1(c.row), &doc, page, nullptr));
        EXPECT_EQ(paragraphs(doc), QString::fromUtf8(c.expected)) << c.row;
    }
    // The same Windows file read as UTF-8 is not right.
    QTextDocument wrong;
    QPageLayout page = richtext::defaultPageLayout();
    // The result of the call is not checked, so the test doesn't fix whether such bytes are
    // refused or replaced. It asks just that the original text does not come out: the single byte
    // for "ü" is not valid UTF-8.
    lies(latin1, QStringLiteral("b.txt"), QStringLiteral("UTF-8"), &wrong, page, nullptr);
    EXPECT_NE(wrong.toPlainText(), text);
    // A byte-order mark says UTF-8 whatever the row.
    lies("\xEF\xBB\xBF" + text.toUtf8(), QStringLiteral("b.txt"), QStringLiteral("WindowsLatin1"), &wrong, page,
         nullptr);
    // Equality also shows that the mark itself is not in the text, and that the load replaced what
    // the document held before.
    EXPECT_EQ(wrong.toPlainText(), text);
    // A file of another extension is plain text in the encoding its bytes show.
    for (const Fassung& f : fassungen({kSatz, QStringLiteral("Übung")})) {
        SCOPED_TRACE(f.name);
        QTextDocument doc;
        // "liesmich" has no extension, so the row named here must not decide: the same "UTF-8" is
        // passed for every version of the bytes. The closing bar in the expected text is the empty
        // paragraph after the last line end.
        ASSERT_TRUE(lies(f.bytes, QStringLiteral("liesmich"), QStringLiteral("UTF-8"), &doc, page, nullptr));
        EXPECT_EQ(paragraphs(doc), kSatz + QStringLiteral("|Übung|"));
    }
}

TEST(TextDateien, UnreadableRtfAndXmlFail)
{
    QTextDocument doc;
    QPageLayout page = richtext::defaultPageLayout();
    EXPECT_FALSE(lies("kein rtf", QStringLiteral("a.rtf"), QStringLiteral("UTF-8"), &doc, page, nullptr));
    EXPECT_FALSE(lies("<offen>", QStringLiteral("a.xml"), QStringLiteral("UTF-8"), &doc, page, nullptr));
    // An RTF file needs no row, so the empty encoding name does no harm, and the upper-case ending
    // is recognised.
    EXPECT_TRUE(lies("{\\rtf1\\paperw11906\\paperh16838 A4}", QStringLiteral("a.RTF"), QString(), &doc, page, nullptr));
    EXPECT_EQ(doc.toPlainText(), "A4");
    // The page layout is an output of the load. RTF gives paper sizes in twentieths of a point:
    // 11906 / 20 = 595.3.
    EXPECT_NEAR(richtext::paperPoints(page).width(), 595.3, 0.05);
}

// Fixture for the tests that work on real files; they get their paths from tempPath().
class TextDateiDatei : public KalvTest {};

// A file cut off (an interrupted copy) is named with where it ends, and a
// pipe chosen in place of a file gets the reason the opening knows; neither
// gives a document.
TEST_F(TextDateiDatei, ACutRtfFileAndAPipeAreNamedAndGiveNoDocument)
{
    const QByteArray foto = pngRauschen(300, 200, 3);
    // Three groups of nearly equal length, each mostly the hex digits of one picture. A cut at
    // three quarters therefore falls past the second group (two thirds) and inside the third
    // picture, with its group and the document group still open.
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 1; i <= 3; ++i)
        rtf += "Foto " + QByteArray::number(i) + "\\par {\\pict\\pngblip " + foto.toHex() + "}\\par ";
    rtf += "}";
    const QString ganz = tempPath(QStringLiteral("ganz.rtf")), geschnitten = tempPath(QStringLiteral("cut.rtf"));
    for (const auto& [pfad, bytes] : {std::pair{ganz, rtf}, std::pair{geschnitten, rtf.left(rtf.size() * 3 / 4)}}) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QPageLayout seite = richtext::defaultPageLayout();
    QTextDocument doc;
    // The whole file is the counter-check: it must load, with one object replacement character per
    // picture, so the failure below comes from the cut and not from the way the RTF is built.
    EXPECT_TRUE(liesDatei(ganz, QStringLiteral("UTF-8"), &doc, seite, nullptr).erledigt());
    EXPECT_EQ(doc.toRawText().count(QChar(QChar::ObjectReplacementCharacter)), 3);

    const Ergebnis cut = liesDatei(geschnitten, QStringLiteral("UTF-8"), &doc, seite, nullptr);
    ASSERT_TRUE(cut.fehlgeschlagen());
    EXPECT_TRUE(cut.grund().startsWith("Die Datei \"cut.rtf\" wird nicht geladen: Sie ist unvollständig, ihr "
                                       "Dokument bricht nach "))
        << qPrintable(cut.grund());
    // The document still held the three pictures of the whole file before this load, so a failed
    // load must empty it and not leave the old or half-read content.
    EXPECT_TRUE(doc.isEmpty());

    // Both endings are tried because the kind follows from the name, and a pipe has to be refused
    // for RTF as well as for text.
    for (const QString& name : {QStringLiteral("Rohr.rtf"), QStringLiteral("Rohr.txt")}) {
        const QString pfad = tempPath(name);
        // Nobody opens the other end of this pipe. An ordinary blocking open for reading would
        // wait for a writer, so a loader that tried it would hang the test instead of failing it.
        ASSERT_EQ(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
        const Ergebnis r = liesDatei(pfad, QStringLiteral("UTF-8"), &doc, seite, nullptr);
        ASSERT_TRUE(r.fehlgeschlagen()) << qPrintable(name);
        EXPECT_TRUE(r.grund().startsWith("Die Datei \"" + name + "\"")) << qPrintable(r.grund());
    }
}

// One limit for what the editor saves as RTF and what it loads: a document
// whose RTF would pass it is refused with the reason before a byte is
// written (its pictures reckoned, not written out), the file there stays.
TEST_F(TextDateiDatei, ADocumentTooLargeToLoadAgainIsNotSaved)
{
    // One picture's bytes many times: kept once, written once for each place.
    const QByteArray foto = aufgefuellt(pngRauschen(40, 30, 2), qsizetype(8) << 20);
    QTextDocument doc;
    QTextCursor c(&doc);
    // RTF writes a picture byte as two hex digits, so limit / 2 / size is the number of pictures
    // that fills the limit. The divisions round down; adding 2 makes up for that and puts the
    // total safely past it.
    const qint64 mal = kRtfHoechstens / 2 / foto.size() + 2;
    for (qint64 i = 0; i < mal; ++i)
        ASSERT_TRUE(richtext::insertPicture(c, foto, QSizeF(40, 30)).erledigt());
    const QPageLayout seite = richtext::defaultPageLayout();
    const QString pfad = tempPath(QStringLiteral("Fotos.rtf"));
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Known content under the target name, to show later that a refused save leaves the
        // existing file alone.
        f.write("{\\rtf1 vorher}");
    }
    const Ergebnis sicherbar = rtfSicherbar(&doc, seite);
    ASSERT_TRUE(sicherbar.fehlgeschlagen());
    EXPECT_TRUE(sicherbar.grund().startsWith("Das Dokument wird nicht gesichert: Als RTF-Text wäre es 2,05 GB groß, "
                                             "\"Text laden\" lädt höchstens 2 GB."))
        << qPrintable(sicherbar.grund());
    // Counts the progress calls. It must stay 0: the refusal comes before the writing starts, and
    // with the same reason that rtfSicherbar gave.
    int geschrieben = 0;
    const Ergebnis r = speichereRtf(pfad, &doc, seite, [&](qint64, qint64) { ++geschrieben; });
    EXPECT_EQ(r.grund(), sicherbar.grund());
    EXPECT_EQ(geschrieben, 0);
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "{\\rtf1 vorher}");
    // Hidden files are listed too, since a temporary file may have a name that begins with a dot.
    // The one entry is the file written above.
    EXPECT_EQ(QDir(tempPath(QString())).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file";

    // One picture fewer than the limit's worth: saved, and read back whole.
    QTextDocument klein;
    QTextCursor k(&klein);
    k.insertText(QStringLiteral("Klassenfahrt"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(richtext::insertPicture(k, foto, QSizeF(40, 30)).erledigt());
    ASSERT_TRUE(rtfSicherbar(&klein, seite).erledigt());
    ASSERT_TRUE(speichereRtf(pfad, &klein, seite).erledigt());
    // The reckoned size must match the written file to the byte; a limit checked against the
    // reckoning holds for the file only as long as this is so.
    EXPECT_EQ(QFileInfo(pfad).size(), richtext::RtfWriter::size(&klein, seite));
    QTextDocument wieder;
    // The load takes the layout as an output, so it gets a copy and the constant one stays as it
    // was.
    QPageLayout s2 = seite;
    ASSERT_TRUE(liesDatei(pfad, QString(), &wieder, s2, nullptr).erledigt());
    EXPECT_EQ(wieder.toRawText().count(QChar(QChar::ObjectReplacementCharacter)), 3);
}

TEST(TextDateien, TextSaveIsCrSeparatedWithoutMarkAndMatchesIconv)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    // Each of these characters exists in MacRoman and in Windows 1252 as well, so both conversions
    // below can succeed without a substitute.
    c.insertText(QStringLiteral("Größe ä ö ü ß € „gut“"));
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    ASSERT_TRUE(richtext::insertPicture(c, png).erledigt()); // a picture gives nothing
    // A line separator breaks the line inside a paragraph, insertBlock starts a new one. In the
    // saved text both become a single "\r".
    c.insertText(QStringLiteral("Ende") + QChar(QChar::LineSeparator) + QStringLiteral("Umbruch"));
    c.insertBlock();
    c.insertText(QStringLiteral("zweiter Absatz"));
    const QString expected = QStringLiteral("Größe ä ö ü ß € „gut“Ende\rUmbruch\rzweiter Absatz");

    EXPECT_EQ(alsText(&doc, TextEncoding::Utf8), expected.toUtf8()) << "no byte-order mark, no line end at the end";
    const QByteArray mac = alsText(&doc, TextEncoding::MacRoman);
    EXPECT_FALSE(mac.contains('\n'));
    const QString iconv = QStandardPaths::findExecutable(QStringLiteral("iconv"));
    // The skip leaves the test at this point, so the checks that need no tool stand before it.
    if (iconv.isEmpty())
        GTEST_SKIP() << "iconv missing";
    int rc = -1;
    EXPECT_EQ(
        mac, runTool(iconv,
                     {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("MACINTOSH")},
                     expected.toUtf8(), &rc));
    EXPECT_EQ(rc, 0);
    // The counterpart is WINDOWS-1252 and not ISO 8859-1, which has neither the euro sign nor the
    // German quotation marks.
    EXPECT_EQ(
        alsText(&doc, TextEncoding::WindowsLatin1),
        runTool(iconv,
                {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("WINDOWS-1252")},
                expected.toUtf8()));
}

// The document of the HTML example: a centred bold "A", then a plain "B" and an italic "C".
void abc(QTextDocument& doc)
{
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("A"), bold);
    // Both formats are given explicitly. A plain insertBlock() would carry the centring and the
    // bold over into the second paragraph.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(QStringLiteral("B"), QTextCharFormat());
    QTextCharFormat italic;
    italic.setFontItalic(true);
    c.insertText(QStringLiteral("C"), italic);
}

// Compared character for character, including the missing line breaks. The charset named here has
// to agree with the bytes alsHtml gives, which are checked below to be UTF-8.
const QString kHead = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html>"
                                     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");

TEST(HtmlExport, ThePiecesJoinedOnOneLine)
{
    QTextDocument doc;
    abc(doc);
    EXPECT_EQ(htmlExport(&doc), kHead + "<p align=\"CENTER\"><b>A</b></p><p>B<i>C</i></p></html>");

    QTextDocument empty;
    // An empty QTextDocument still has one block, so one empty paragraph is written.
    EXPECT_EQ(htmlExport(&empty), kHead + "<p></p></html>");

    // Escaped text, tags in the order b, i, u; tabs and pictures give nothing; right and justified.
    QTextDocument doc2;
    QTextCursor c(&doc2);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.setBlockFormat(right);
    c.insertText(QStringLiteral("a<b & c \"d\""));
    QTextCharFormat all;
    all.setFontWeight(QFont::Bold);
    all.setFontItalic(true);
    all.setFontUnderline(true);
    c.insertText(QStringLiteral("x\ty"), all);
    QTextCharFormat marked;
    richtext::setMarkColor(marked, Qt::red); // the mark is no underline
    c.insertText(QStringLiteral("m"), marked);
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    richtext::insertPicture(c, png);
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    c.insertBlock(justified, QTextCharFormat());
    c.insertText(QStringLiteral("Ä"));
    const QString html = htmlExport(&doc2);
    // Less-than and ampersand are escaped, double quotes in text are not. The tab vanishes, so
    // "x\ty" becomes "xy", the marked "m" gets no tag, and the justified paragraph has no align
    // attribute.
    EXPECT_EQ(html, kHead + "<p align=\"RIGHT\">a&lt;b &amp; c \"d\"<b><i><u>xy</u></i></b>m</p><p>Ä</p></html>");
    EXPECT_EQ(alsHtml(&doc2), html.toUtf8());

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint missing";
    int rc = -1;
    // With --noout the tool prints no document, so whatever runTool returns is a complaint about
    // the markup.
    const QByteArray out = runTool(xmllint, {QStringLiteral("--html"), QStringLiteral("--noout"), QStringLiteral("-")},
                                   alsHtml(&doc2), &rc);
    EXPECT_EQ(rc, 0) << out.constData();
    EXPECT_TRUE(out.isEmpty()) << out.constData();
}

TEST(Dokumentstile, ALoadAddsTheSixMissingStylesWithTheirValues)
{
    QTextDocument doc;
    // The document brings its own "Figure".
    richtext::TextStyle own{QStringLiteral("Figure"), {}, {}};
    own.chars.setFontPointSize(30);
    // Added before the load, because a style name that is already there decides that the standard
    // style of that name is left out.
    DocumentStyles::of(&doc).addCharacterStyle(own);

    Dokumentstile::loadCharacterStyles(&doc);
    Dokumentstile::loadParagraphStyles(&doc);
    const DocumentStyles& s = DocumentStyles::of(&doc);
    // Three and not four character styles: the document's "Figure" takes the place of the standard
    // one and stays first, and the missing two follow it.
    ASSERT_EQ(s.characterStyles().size(), 3);
    ASSERT_EQ(s.paragraphStyles().size(), 3);
    const auto& chars = s.characterStyles();
    EXPECT_EQ(chars[0].name, "Figure");
    EXPECT_EQ(chars[0].chars.fontPointSize(), 30) << "the document's own style stays";
    // The existing style isn't filled up with further properties either; it still says nothing
    // about a colour.
    EXPECT_FALSE(chars[0].chars.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(chars[1].name, "Title");
    EXPECT_EQ(chars[1].chars.fontFamilies().toStringList(), QStringList{"Helvetica"});
    EXPECT_EQ(chars[1].chars.fontPointSize(), 18);
    EXPECT_EQ(chars[1].chars.fontWeight(), QFont::Bold);
    // Asks for the property and not for its value, since fontItalic() is false both for "not
    // italic" and for "not set". A style that leaves it unset doesn't switch off italics when
    // merged into text.
    EXPECT_FALSE(chars[1].chars.hasProperty(QTextFormat::FontItalic));
    EXPECT_EQ(chars[2].name, "Emphasis");
    EXPECT_EQ(chars[2].chars.fontWeight(), QFont::Bold);
    EXPECT_TRUE(chars[2].chars.fontItalic());
    EXPECT_FALSE(chars[2].chars.hasProperty(QTextFormat::FontPointSize));

    const auto& pars = s.paragraphStyles();
    EXPECT_EQ(pars[0].name, "Indented");
    // Margins are kept in points, 72 to the inch: 0.4 inch is 28.8 and 0.3 inch is 21.6. The
    // tolerance takes up the rounding of these fractions.
    EXPECT_NEAR(pars[0].block.leftMargin(), 0.4 * 72, 1e-9);
    EXPECT_NEAR(pars[0].block.rightMargin(), 0.3 * 72, 1e-9);
    EXPECT_EQ(richtext::lineSpacing(pars[0].block), 1.0);
    EXPECT_EQ(pars[1].name, "Title");
    EXPECT_EQ(pars[1].chars.fontWeight(), QFont::Bold);
    EXPECT_EQ(richtext::alignmentCode(pars[1].block.alignment()), 2);
    EXPECT_EQ(pars[2].name, "Wild and Crazy");
    const QTextCharFormat& w = pars[2].chars;
    EXPECT_EQ(w.fontFamilies().toStringList(), QStringList{"Helvetica"});
    EXPECT_EQ(w.fontPointSize(), 14);
    EXPECT_TRUE(w.fontWeight() == QFont::Bold && w.fontItalic() && w.fontUnderline());
    EXPECT_EQ(w.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(richtext::alignmentCode(pars[2].block.alignment()), 3);
    EXPECT_EQ(pars[2].block.leftMargin(), 72);

    // A second call adds nothing.
    Dokumentstile::loadCharacterStyles(&doc);
    Dokumentstile::loadParagraphStyles(&doc);
    // What the first call added counts as present for the second, just as the document's own
    // "Figure" did for the first.
    EXPECT_EQ(s.characterStyles().size(), 3);
    EXPECT_EQ(s.paragraphStyles().size(), 3);
}

} // namespace

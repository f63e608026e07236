// Our XML document format and the clipboard that carries it.
#include "richtext/DocumentStyles.h"
#include "richtext/Pagination.h"
#include "richtext/TextEditing.h"
#include "richtext/TextXml.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QXmlStreamWriter>

using namespace richtext;

namespace {

// An object of the tests: a box that keeps one number.
class Kasten : public TextObject {
public:
    explicit Kasten(QString wert) : m_wert(std::move(wert)) {}
    QString elementName() const override { return QStringLiteral("TestKasten"); }
    QSizeF size() const override { return QSizeF(30, 20); }
    void draw(QPainter& p, const QRectF& r, const ObjectPaint&) override { p.fillRect(r, Qt::green); }
    void writeAttributes(QXmlStreamWriter& xml) const override { xml.writeAttribute(QStringLiteral("wert"), m_wert); }
    TextObjectPtr clone() const override { return std::make_shared<Kasten>(m_wert); }
    QString m_wert;
};

TextObjectPtr kastenFactory(const QString& name, const QXmlStreamAttributes& a)
{
    if (name.compare(QLatin1String("TestKasten"), Qt::CaseInsensitive) != 0)
        return nullptr;
    return std::make_shared<Kasten>(a.value(QStringLiteral("wert")).toString());
}

const TextXml::Identity kKennung{QStringLiteral("FTC Demo"), QStringLiteral("Demo FTC Document"), QStringLiteral("1.0"),
                                 QStringLiteral("Nothing")};

QByteArray png()
{
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(Qt::yellow);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

QTextCharFormat formatAt(QTextDocument& doc, int pos)
{
    QTextCursor c(&doc);
    c.setPosition(pos + 1);
    return c.charFormat();
}

QList<TextObjectPtr> objectsOf(QTextDocument& doc)
{
    QList<TextObjectPtr> out;
    const QString raw = doc.toRawText();
    for (int i = 0; i < raw.size(); ++i)
        if (TextObjectPtr o = objectOf(formatAt(doc, i)))
            out << o;
    return out;
}

// A document with most of what the editor makes.
void fill(QTextDocument& doc)
{
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    setLineSpacing(centred, 2);
    c.setBlockFormat(centred);
    QTextCharFormat big;
    big.setFontFamilies({QStringLiteral("Arial")});
    big.setFontPointSize(18);
    big.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Titel <&> \"Ä\""), big);
    QTextBlockFormat second;
    second.setLeftMargin(20);
    second.setTextIndent(-10);
    second.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    second.setTabPositions({QTextOption::Tab(50, QTextOption::LeftTab)});
    c.insertBlock(second, QTextCharFormat());
    QTextCharFormat marked;
    setMarkColor(marked, QColor(210, 6, 11));
    marked.setBackground(QColor(200, 255, 200));
    marked.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("markiert\t"), marked);
    c.insertText(QStringLiteral("  zwei Leerzeichen") + QChar(QChar::LineSeparator) + QStringLiteral("Zeile"),
                 QTextCharFormat());
    insertPicture(c, png(), QSizeF(12, 8));
    insertObject(c, std::make_shared<Kasten>(QStringLiteral("42")));
    QTextCharFormat small;
    small.setFontPointSize(8);
    c.insertBlock(QTextBlockFormat(), small); // empty, with its own size
}

TEST(TextXml, RoundTripKeepsTextFormatsPicturesObjectsStylesAndPage)
{
    QTextDocument doc;
    fill(doc);
    // A break after the last paragraph, beside the break before the second.
    QTextBlockFormat danach = doc.lastBlock().blockFormat();
    danach.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    QTextCursor(doc.lastBlock()).setBlockFormat(danach);
    TextStyle figure{QStringLiteral("Figure"), {}, {}};
    figure.chars.setFontItalic(true);
    DocumentStyles::of(&doc).addCharacterStyle(figure);
    TextStyle indented{QStringLiteral("Indented"), {}, {}};
    indented.block.setLeftMargin(28.8);
    DocumentStyles::of(&doc).addParagraphStyle(indented);
    const QPageLayout a4 = pointPageLayout(QSizeF(595.3, 841.9), QMarginsF(108, 72, 50.5, 72));

    const QByteArray xml = TextXml::write(&doc, a4, kKennung);
    EXPECT_TRUE(xml.contains("creator=\"FTC Demo\"")) << xml.constData();
    EXPECT_TRUE(xml.contains("Demo FTC Document"));
    EXPECT_TRUE(xml.contains("<TestKasten wert=\"42\"/>")) << "objects are elements of their own name";

    QTextDocument back;
    QPageLayout page = defaultPageLayout();
    ASSERT_TRUE(TextXml::read(xml, &back, page, kastenFactory));
    EXPECT_EQ(back.toRawText(), doc.toRawText());
    EXPECT_NEAR(paperPoints(page).width(), 595.3, 0.05);
    EXPECT_NEAR(marginPoints(page).right(), 50.5, 0.05);

    const QTextBlock b0 = back.begin(), b1 = b0.next(), b2 = b1.next();
    EXPECT_EQ(alignmentCode(b0.blockFormat().alignment()), 2);
    EXPECT_EQ(lineSpacing(b0.blockFormat()), 2);
    const QTextCharFormat title = formatAt(back, 0);
    EXPECT_EQ(title.fontPointSize(), 18);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(b1.blockFormat().leftMargin(), 20);
    EXPECT_EQ(b1.blockFormat().textIndent(), -10);
    EXPECT_EQ(b0.blockFormat().pageBreakPolicy().toInt(), QTextFormat::PageBreak_Auto);
    EXPECT_EQ(b1.blockFormat().pageBreakPolicy().toInt(), QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(b2.blockFormat().pageBreakPolicy().toInt(), QTextFormat::PageBreak_AlwaysAfter);
    EXPECT_EQ(b1.blockFormat().tabPositions().value(0).position, 50);
    const QTextCharFormat mark = formatAt(back, b1.position());
    EXPECT_EQ(markColor(mark), QColor(210, 6, 11));
    EXPECT_EQ(mark.background().color(), QColor(200, 255, 200));
    EXPECT_EQ(mark.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_FALSE(markColor(formatAt(back, b1.position() + 10)).isValid());
    EXPECT_EQ(b2.text(), "");
    EXPECT_EQ(b2.charFormat().fontPointSize(), 8) << "an empty paragraph keeps its size";

    const int pic = int(back.toRawText().indexOf(QChar(QChar::ObjectReplacementCharacter)));
    const QTextCharFormat picture = formatAt(back, pic);
    ASSERT_TRUE(picture.isImageFormat());
    EXPECT_EQ(pictureBytes(&back, picture.toImageFormat()), png());
    EXPECT_EQ(picture.toImageFormat().width(), 12);
    const QList<TextObjectPtr> objects = objectsOf(back);
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(static_cast<Kasten*>(objects[0].get())->m_wert, "42");

    const DocumentStyles* styles = DocumentStyles::find(&back);
    ASSERT_TRUE(styles);
    EXPECT_TRUE(styles->hasCharacterStyle(QStringLiteral("Figure")));
    EXPECT_TRUE(styles->characterStyles()[0].chars.fontItalic());
    EXPECT_FALSE(styles->characterStyles()[0].chars.hasProperty(QTextFormat::FontWeight));
    EXPECT_NEAR(styles->paragraphStyles()[0].block.leftMargin(), 28.8, 1e-9);
}

TEST(TextXml, ReadingIgnoresTheIdentificationAndUnknownElements)
{
    const QByteArray xml =
        "<?xml version=\"1.0\"?><irgendwas creator=\"wer auch immer\">"
        "<fremd><p><r>nicht im Text</r></p></fremd>"
        "<body><p><r bold=\"1\">A</r><FTGraph data=\"x\"/><TESTKASTEN wert=\"7\"/><r>B</r></p></body>"
        "</irgendwas>";
    QTextDocument doc;
    QPageLayout page = defaultPageLayout();
    ASSERT_TRUE(TextXml::read(xml, &doc, page, kastenFactory));
    // "FTGraph" is no object this factory knows: it yields nothing. The name is matched case-blind.
    EXPECT_EQ(doc.toRawText(), QStringLiteral("A") + QChar(QChar::ObjectReplacementCharacter) + "B");
    EXPECT_EQ(objectsOf(doc).size(), 1);
    EXPECT_EQ(paperPoints(page), paperPoints(defaultPageLayout()));

    // Without a factory no object at all.
    ASSERT_TRUE(TextXml::read(xml, &doc, page, nullptr));
    EXPECT_EQ(doc.toRawText(), "AB");
}

TEST(TextXml, APictureLargerThanTheLimitIsKeptUnshownAndTheTextRead)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("vor "));
    insertPicture(c, png(), QSizeF(12, 8));
    c.insertText(QStringLiteral(" nach"));
    QByteArray xml = TextXml::write(&doc, defaultPageLayout(), kKennung);
    ASSERT_TRUE(xml.contains(png().toBase64()));
    // 8001 points, but one side longer than the limit.
    QImage duenn(8001, 1, QImage::Format_RGB32);
    duenn.fill(Qt::red);
    QByteArray duennPng;
    QBuffer b(&duennPng);
    b.open(QIODevice::WriteOnly);
    duenn.save(&b, "PNG");
    xml.replace(png().toBase64(), duennPng.toBase64());

    QTextDocument gelesen;
    QPageLayout page = defaultPageLayout();
    QStringList abgelehnt;
    ASSERT_TRUE(TextXml::read(xml, &gelesen, page, nullptr, nullptr, &abgelehnt));
    EXPECT_EQ(gelesen.toRawText(), QStringLiteral("vor \uFFFC nach"));
    EXPECT_EQ(abgelehnt.size(), 1);
    EXPECT_TRUE(TextXml::write(&gelesen, page, kKennung).contains(duennPng.toBase64())) << "saved as it came";
}

TEST(TextXml, BrokenXmlIsRefused)
{
    const QByteArray cases[] = {
        "",
        "kein xml",
        "<document><body><p><r>offen</r></body></document>",
        "<document><body><p><r>A&unbekannt;</r>",
    };
    for (const QByteArray& xml : cases) {
        QTextDocument doc;
        QPageLayout page = defaultPageLayout();
        QString error;
        EXPECT_FALSE(TextXml::read(xml, &doc, page, kastenFactory, &error)) << xml.constData();
    }
}

TEST(TextXml, WrittenXmlIsWellFormedEvenWithControlCharacters)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint missing";
    QTextDocument doc;
    fill(doc);
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    // Characters XML cannot hold: a control character and a lone surrogate half.
    c.insertText(QStringLiteral("a") + QChar(0x0B) + QChar(0xD800) + QStringLiteral("b ]]> </r>"));
    const QByteArray xml = TextXml::write(&doc, defaultPageLayout(), kKennung);
    QProcess p;
    p.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForStarted());
    p.write(xml);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    QTextDocument back;
    QPageLayout page = defaultPageLayout();
    ASSERT_TRUE(TextXml::read(xml, &back, page, kastenFactory));
    EXPECT_TRUE(back.toPlainText().endsWith(QStringLiteral("ab ]]> </r>")));
}

class ClipboardXmlTest : public KalvTest {};

TEST_F(ClipboardXmlTest, CopyPutsXmlBesideHtmlAndTextAndPasteTakesItWithObjects)
{
    QTextDocument doc;
    fill(doc);
    QTextCursor sel(&doc);
    // From "markiert" in the second paragraph to the end of the third.
    sel.setPosition(doc.begin().next().position());
    sel.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    const ClipboardXml xml{kKennung, kastenFactory};
    std::unique_ptr<QMimeData> data(selectionMimeData(sel, &xml));
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(TextXml::kMimeType)));
    EXPECT_TRUE(data->hasHtml());
    EXPECT_FALSE(data->text().contains(QChar(QChar::ObjectReplacementCharacter)));
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("markiert\t  zwei")));

    QTextDocument target;
    QTextCursor at(&target);
    at.insertText(QStringLiteral("[]"));
    at.setPosition(1);
    ASSERT_TRUE(insertMimeData(at, data.get(), &xml));
    const QString raw = target.toRawText();
    EXPECT_TRUE(raw.startsWith(QStringLiteral("[markiert\t"))) << raw.toStdString();
    EXPECT_TRUE(raw.endsWith(QStringLiteral("]")));
    EXPECT_EQ(objectsOf(target).size(), 1) << "the object survives the clipboard";
    EXPECT_EQ(markColor(formatAt(target, 1)), QColor(210, 6, 11)) << "so does the mark";
    const int pic = int(raw.indexOf(QChar(QChar::ObjectReplacementCharacter)));
    const QTextCharFormat picture = formatAt(target, pic);
    ASSERT_TRUE(picture.isImageFormat());
    EXPECT_EQ(pictureBytes(&target, picture.toImageFormat()), png()) << "the picture reaches the other document";
    {
        // The paste is one step of the history.
        QTextDocument copy;
        copy.setPlainText(QStringLiteral("[]"));
        QTextCursor c(&copy);
        c.setPosition(1);
        ASSERT_TRUE(insertMimeData(c, data.get(), &xml));
        copy.undo();
        EXPECT_EQ(copy.toPlainText(), "[]");
    }

    // Without our XML the rich text is taken; an unreadable XML falls back to it too.
    QMimeData broken;
    broken.setData(QString::fromLatin1(TextXml::kMimeType), "<kaputt");
    broken.setText(QStringLiteral("nur Text"));
    QTextCursor end(&target);
    end.movePosition(QTextCursor::End);
    ASSERT_TRUE(insertMimeData(end, &broken, &xml));
    EXPECT_TRUE(target.toPlainText().endsWith(QStringLiteral("]nur Text")));
}

} // namespace

/*
 * Draws a link as one line of blue underlined text, reads and writes it as XML attributes and
 * opens its address on a click. Measuring and drawing share linkFont() and shownText(), so the
 * room reserved fits what is painted. Reading and cloning both go through the constructor's
 * clean-up of the words.
 */
#include "richtext/TextLink.h"

#include <QDesktopServices>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>

namespace richtext {

namespace {
const QString kElement = QStringLiteral("FTCustomHyperlink");
constexpr int kMaxText = 500; // a link is a few words, not a page

QFont linkFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12); // points, as the layout draws
    f.setUnderline(true);
    return f;
}
} // namespace

TextLink::TextLink(QString text, QUrl url) : m_text(std::move(text)), m_url(std::move(url))
{
    // Line breaks become spaces too, since the link is drawn on a single line.
    m_text = m_text.simplified().left(kMaxText);
}

std::shared_ptr<TextLink> TextLink::fromXml(const QXmlStreamAttributes& a)
{
    return std::make_shared<TextLink>(a.value(QStringLiteral("text")).toString(),
                                      QUrl(a.value(QStringLiteral("url")).toString()));
}

QString TextLink::shownText() const
{
    if (!m_text.isEmpty())
        return m_text;
    // Only the display is cut; a click still opens the whole address.
    return m_url.toString().left(kMaxText);
}

QString TextLink::elementName() const
{
    return kElement;
}

QSizeF TextLink::size() const
{
    const QFontMetricsF fm(linkFont());
    // At least 4 wide, so that a link with neither words nor address still takes up room.
    return {std::max<qreal>(fm.horizontalAdvance(shownText()), 4), fm.height()};
}

void TextLink::draw(QPainter& painter, const QRectF& rect, const ObjectPaint&)
{
    painter.save();
    painter.setFont(linkFont());
    painter.setPen(QColor(0x00, 0x00, 0xEE));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
    painter.restore();
}

void TextLink::writeAttributes(QXmlStreamWriter& xml) const
{
    // The stored words, not shownText(): a link without words stays without them when read back.
    xml.writeAttribute(QStringLiteral("text"), m_text);
    xml.writeAttribute(QStringLiteral("url"), m_url.toString());
}

TextObjectPtr TextLink::clone() const
{
    return std::make_shared<TextLink>(m_text, m_url);
}

void TextLink::pointerPressed(QPoint)
{
    const QString scheme = m_url.scheme().toLower();
    if (m_url.isValid() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")))
        QDesktopServices::openUrl(m_url);
}

Qt::CursorShape TextLink::cursorShape(bool) const
{
    return Qt::PointingHandCursor;
}

} // namespace richtext

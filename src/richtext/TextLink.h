#pragma once
#include "richtext/TextObjects.h"

#include <QString>
#include <QUrl>

// A link in the text: its words, blue and underlined, standing for an
// address that a click opens. In our XML it is the element
// "FTCustomHyperlink" with the attributes "text" and "url".
namespace richtext {

class TextLink : public TextObject {
public:
    TextLink(QString text, QUrl url);
    static std::shared_ptr<TextLink> fromXml(const QXmlStreamAttributes& attributes);

    QString text() const { return m_text; }
    QUrl url() const { return m_url; }
    // What is shown: the words, else the address.
    QString shownText() const;

    QString elementName() const override;
    QSizeF size() const override;
    void draw(QPainter& painter, const QRectF& rect, const ObjectPaint& paint) override;
    void writeAttributes(QXmlStreamWriter& xml) const override;
    TextObjectPtr clone() const override;
    // A click opens web and mail addresses only.
    void pointerPressed(QPoint at) override;
    Qt::CursorShape cursorShape(bool readOnly) const override;

private:
    QString m_text;
    QUrl m_url;
};

} // namespace richtext

#include "richtext/TextObjects.h"

#include "shared/Bilddatei.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace richtext {

// ---- Character and paragraph properties

QColor markColor(const QTextCharFormat& f)
{
    const QVariant v = f.property(kMarkColorProperty);
    return v.canConvert<QColor>() ? v.value<QColor>() : QColor();
}

void setMarkColor(QTextCharFormat& f, const QColor& c)
{
    if (c.isValid())
        f.setProperty(kMarkColorProperty, QColor(c.rgb()));
    else
        f.clearProperty(kMarkColorProperty);
}

double lineSpacing(const QTextBlockFormat& f)
{
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() > 0)
        return f.lineHeight() / 100.0;
    return 1.0;
}

void setLineSpacing(QTextBlockFormat& f, double factor)
{
    if (!(factor > 0) || std::abs(factor - 1.0) < 1e-9) {
        f.clearProperty(QTextFormat::LineHeight);
        f.clearProperty(QTextFormat::LineHeightType);
        return;
    }
    f.setLineHeight(factor * 100.0, QTextBlockFormat::ProportionalHeight);
}

int alignmentCode(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return 2;
    if (a & Qt::AlignRight)
        return 3;
    if (a & Qt::AlignJustify)
        return 4;
    return 1;
}

Qt::Alignment alignmentOf(int code)
{
    switch (code) {
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignRight;
    case 4:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

// ---- Objects

TextObject::~TextObject() = default;

TextObjectPtr objectOf(const QTextFormat& f)
{
    if (f.objectType() != kTextObjectType)
        return nullptr;
    return f.property(kTextObjectProperty).value<TextObjectPtr>();
}

void insertObject(QTextCursor& cursor, TextObjectPtr object)
{
    if (!object)
        return;
    QTextCharFormat f = cursor.charFormat();
    f.setObjectType(kTextObjectType);
    f.setProperty(kTextObjectProperty, QVariant::fromValue(object));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), f);
}

namespace {
ObjectPaint& currentPaint()
{
    static ObjectPaint p;
    return p;
}

const TextObject*& underPointer()
{
    static const TextObject* o = nullptr;
    return o;
}

class ObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override
    {
        const TextObjectPtr o = objectOf(format);
        return o ? o->size() : QSizeF(0, 0);
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override
    {
        const TextObjectPtr o = objectOf(format);
        if (!o)
            return;
        ObjectPaint paint = currentPaint();
        paint.pointerInside = !paint.printing && o.get() == underPointer();
        painter->save();
        o->draw(*painter, rect, paint);
        painter->restore();
    }
};
} // namespace

void installObjectHandler(QTextDocument* doc)
{
    QAbstractTextDocumentLayout* layout = doc ? doc->documentLayout() : nullptr;
    if (!layout || layout->handlerForObject(kTextObjectType))
        return;
    layout->registerHandler(kTextObjectType, new ObjectHandler(layout));
}

ObjectPaintScope::ObjectPaintScope(const ObjectPaint& paint) : m_previous(currentPaint())
{
    currentPaint() = paint;
}

ObjectPaintScope::~ObjectPaintScope()
{
    currentPaint() = m_previous;
}

void setObjectUnderPointer(const TextObject* object)
{
    underPointer() = object;
}

// ---- Pictures

namespace {
const QString kPictureScheme = QStringLiteral("kalvbild");
const QString kBytesScheme = QStringLiteral("kalvbilddaten");
} // namespace

QByteArray pictureKind(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    return {};
}

Ergebnis insertPicture(QTextCursor& cursor, const QByteArray& bytes, QSizeF size, const QString& name)
{
    QTextDocument* doc = cursor.document();
    if (!doc)
        return Ergebnis::NichtsGefunden;
    if (const Ergebnis r = DateiverwaltungUa::pruefeBild(bytes, name); r.fehlgeschlagen())
        return r;
    // Saving writes the bytes as they came: only the kinds RTF and our XML hold.
    if (pictureKind(bytes).isEmpty())
        return Ergebnis::fehler((name.isEmpty() ? QStringLiteral("Das Bild ")
                                                : QStringLiteral("Das Bild „") + name + QStringLiteral("“ ")) +
                                QStringLiteral("kann nicht in den Text übernommen werden: Es können nur PNG- und "
                                               "JPEG-Bilder eingefügt werden."));
    QImage image;
    if (const Ergebnis r = DateiverwaltungUa::leseBild(bytes, name, image); r.fehlgeschlagen())
        return r;
    if (!(size.width() > 0) || !(size.height() > 0)) {
        // The picture's own resolution; 96 dpi when it states none.
        const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96;
        const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96;
        size = QSizeF(image.width() * 72.0 / dpiX, image.height() * 72.0 / dpiY);
    }
    size = QSizeF(std::clamp(size.width(), 1.0, 5000.0), std::clamp(size.height(), 1.0, 5000.0));

    static std::atomic<int> counter{0};
    const QString id = QString::number(++counter);
    const QUrl pictureUrl(kPictureScheme + QLatin1Char(':') + id);
    doc->addResource(QTextDocument::ImageResource, pictureUrl, image);
    doc->addResource(QTextDocument::UserResource, QUrl(kBytesScheme + QLatin1Char(':') + id), bytes);

    QTextImageFormat f;
    f.setName(pictureUrl.toString());
    f.setWidth(size.width());
    f.setHeight(size.height());
    cursor.insertImage(f);
    return Ergebnis::Erledigt;
}

QByteArray pictureBytes(const QTextDocument* doc, const QTextImageFormat& f)
{
    if (!doc)
        return {};
    const QString name = f.name();
    if (name.startsWith(kPictureScheme + QLatin1Char(':'))) {
        const QString id = name.mid(kPictureScheme.size() + 1);
        const QVariant v = doc->resource(QTextDocument::UserResource, QUrl(kBytesScheme + QLatin1Char(':') + id));
        if (v.typeId() == QMetaType::QByteArray)
            return v.toByteArray();
    }
    // A picture from elsewhere (HTML paste): written as PNG.
    const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(name));
    QImage image;
    if (v.typeId() == QMetaType::QImage)
        image = v.value<QImage>();
    else if (v.typeId() == QMetaType::QPixmap)
        image = v.value<QPixmap>().toImage();
    else if (v.typeId() == QMetaType::QByteArray)
        DateiverwaltungUa::leseBild(v.toByteArray(), name, image); // too large or unreadable: none
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return png;
}

QVariant PictureSafeDocument::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return QTextDocument::loadResource(type, name);
    // Looked up at every layout and paint: each file is read once.
    if (m_refused.contains(name))
        return {};
    const QUrl url = name.isRelative() ? baseUrl().resolved(name) : name;
    QImage image;
    if (!url.isLocalFile() || !DateiverwaltungUa::leseBild(url.toLocalFile(), image).erledigt()) {
        m_refused.insert(name);
        return {};
    }
    addResource(type, name, image);
    return image;
}

void copyPictureResources(const QTextDocument* from, QTextDocument* to)
{
    if (!from || !to || from == to)
        return;
    for (QTextBlock b = from->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QString name = f.toImageFormat().name();
            const QUrl url(name);
            to->addResource(QTextDocument::ImageResource, url, from->resource(QTextDocument::ImageResource, url));
            if (name.startsWith(kPictureScheme + QLatin1Char(':'))) {
                const QUrl bytes(kBytesScheme + QLatin1Char(':') + name.mid(kPictureScheme.size() + 1));
                to->addResource(QTextDocument::UserResource, bytes, from->resource(QTextDocument::UserResource, bytes));
            }
        }
    }
}

} // namespace richtext

#include "TextObjects.moc"

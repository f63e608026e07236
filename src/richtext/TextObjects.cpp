#include "richtext/TextObjects.h"

#include "richtext/Pagination.h"
#include "shared/Bilddatei.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCache>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextObjectInterface>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

// Lays pictures out within the room the page has for them and draws them
// from the copy the document keeps, on screen from a copy of the size shown
// (by picture name and pixel size; beyond a bound the least recently drawn
// are dropped).
class PictureHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // qt: the layout's own handler, for pictures that have no image to draw.
    PictureHandler(QObject* parent, QTextObjectInterface* qt) : QObject(parent), m_qt(qt) {}

    QSizeF intrinsicSize(QTextDocument* doc, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int position,
                    const QTextFormat& format) override;

    // Drops the screen copies of all pictures but these.
    void keepOnly(const QSet<QString>& names);
    qint64 memory() const;

private:
    static constexpr int kCacheKiB = 96 * 1024;
    QTextObjectInterface* m_qt;
    QCache<QString, QPixmap> m_shown{kCacheKiB};
};
} // namespace

void installObjectHandler(QTextDocument* doc)
{
    QAbstractTextDocumentLayout* layout = doc ? doc->documentLayout() : nullptr;
    if (!layout)
        return;
    if (!layout->handlerForObject(kTextObjectType))
        layout->registerHandler(kTextObjectType, new ObjectHandler(layout));
    QTextObjectInterface* images = layout->handlerForObject(QTextFormat::ImageObject);
    if (!dynamic_cast<PictureHandler*>(images))
        layout->registerHandler(QTextFormat::ImageObject, new PictureHandler(layout, images));
}

ObjectPaintScope::ObjectPaintScope(const ObjectPaint& paint) : m_previous(currentPaint())
{
    currentPaint() = paint;
}

ObjectPaintScope::~ObjectPaintScope()
{
    currentPaint() = m_previous;
}

namespace {
QRectF& drawnPage()
{
    static QRectF page;
    return page;
}
} // namespace

DrawnPageScope::DrawnPageScope(const QRectF& page) : m_previous(drawnPage())
{
    drawnPage() = page;
}

DrawnPageScope::~DrawnPageScope()
{
    drawnPage() = m_previous;
}

bool onDrawnPage(const QRectF& rect)
{
    const QRectF page = drawnPage();
    if (page.isEmpty())
        return true;
    const qreal top = std::max(rect.top(), page.top()), bottom = std::min(rect.bottom(), page.bottom());
    return bottom - top >= 1;
}

void setObjectUnderPointer(const TextObject* object)
{
    underPointer() = object;
}

// ---- Pictures

namespace {
const QString kPictureScheme = QStringLiteral("kalvbild");
const QString kBytesScheme = QStringLiteral("kalvbilddaten");
// The names of the pictures whose copies the document holds among its
// resources, and the page's text height.
const char* const kPictureNames = "kalvBilder";
const char* const kPageTextHeight = "kalvTexthoehe";
// What a picture is called in the frame drawn for it when it cannot be shown.
constexpr int kPictureLabelProperty = QTextFormat::UserProperty + 3;

bool isOwnPicture(const QString& name)
{
    return name.startsWith(kPictureScheme + QLatin1Char(':'));
}

QUrl bytesUrl(const QString& pictureName)
{
    return QUrl(kBytesScheme + QLatin1Char(':') + pictureName.mid(kPictureScheme.size() + 1));
}

QString newPictureName()
{
    static std::atomic<int> counter{0};
    return kPictureScheme + QLatin1Char(':') + QString::number(++counter);
}

void notePicture(QTextDocument* doc, const QString& name)
{
    QStringList names = doc->property(kPictureNames).toStringList();
    if (names.contains(name))
        return;
    names << name;
    doc->setProperty(kPictureNames, names);
}

// The copy of a picture the document holds; null when it holds none.
QImage keptImage(const QTextDocument* doc, const QString& name)
{
    const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(name));
    if (v.typeId() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.typeId() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    return {};
}

QByteArray heldBytes(const QTextDocument* doc, const QString& name)
{
    if (!isOwnPicture(name))
        return {};
    return doc->resource(QTextDocument::UserResource, bytesUrl(name)).toByteArray();
}

// The size scaled down, in its proportions, to fit the room.
QSizeF fitInto(QSizeF size, QSizeF room)
{
    if (!(size.width() > 0) || !(size.height() > 0))
        return size;
    return size * std::min({1.0, room.width() / size.width(), room.height() / size.height()});
}

// Kept at four bytes a point at most (a PNG of 16 bits a value comes at eight).
QImage atMost32Bits(QImage image)
{
    if (image.depth() <= 32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

QString pictureName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Das Bild ") : QStringLiteral("Das Bild „") + name + QStringLiteral("“ ");
}

// The most a copy kept for the room can take: no more points than the
// picture read at longest, nor than the room at print resolution, whichever
// way the picture turns; four bytes a point.
qint64 keptBound(const QSize& stored, int longest, QSizeF room)
{
    QSize s = stored;
    if (const int most = std::max(s.width(), s.height()); longest > 0 && most > longest) {
        const double f = double(longest) / most;
        s = QSize(int(std::ceil(s.width() * f)), int(std::ceil(s.height() * f)));
    }
    const QSize raum(int(std::ceil(room.width() * kPicturePrintDpi / 72)),
                     int(std::ceil(room.height() * kPicturePrintDpi / 72)));
    qint64 bound = 0;
    for (const QSize& o : {s, s.transposed()})
        bound = std::max(bound, qint64(std::min(o.width(), raum.width())) * std::min(o.height(), raum.height()));
    return bound * 4;
}

// Whether a picture decoded now that keeps that much more fits into the
// document's budget: checked before it is decoded.
Ergebnis withinBudget(const QTextDocument* doc, qint64 more, const QString& name)
{
    if (keptPictureMemory(doc) + more <= kPictureBudget)
        return Ergebnis::Erledigt;
    return Ergebnis::fehler(pictureName(name) +
                            QStringLiteral("wird weggelassen: Die Bilder eines Textes belegen zusammen höchstens %1 MB "
                                           "Speicher, mit diesem wären es mehr.")
                                .arg(kPictureBudget >> 20));
}

// A picture's size in picture points as shown, turned as its file says.
QSize shownPixels(const DateiverwaltungUa::Bildkopf& kopf)
{
    const QSize s = kopf.groessen.value(0);
    return kopf.vierteldrehung ? s.transposed() : s;
}

// What tells pictures' bytes apart at a glance: their size, beginning and
// end (a photo's megabytes are compared only with a picture that shares them).
size_t bytesKey(const QByteArray& bytes)
{
    constexpr qsizetype kEnde = 4096;
    if (bytes.size() <= 2 * kEnde)
        return qHash(bytes);
    return qHashMulti(0, bytes.size(), QByteArrayView(bytes).first(kEnde), QByteArrayView(bytes).last(kEnde));
}

// What a document knows of its pictures besides its resources: which
// pictures hold the same bytes (kept once, decoded once for all their
// places), the largest side each is to be read at, which of them could not
// be read and why, and which were drawn last (the others' copies go first
// when the budget is reached). A document that got its pictures otherwise
// (copied, cloned for print) learns them as it draws them.
class PictureStore : public QObject {
public:
    using QObject::QObject;
    struct Same {
        QByteArray bytes;
        QStringList names;
        QSize shown;      // its size in points as shown (turned as its file says)
        int side = 0;     // the longer side its copy is read at for all its places
        QString label;    // its name in messages
        QString refusal;  // why it is not shown; "" when it is
        quint64 used = 0; // when it was last drawn
    };
    QHash<int, Same> same;          // by number
    QHash<QString, int> numberOf;   // picture name -> its bytes' number
    QMultiHash<size_t, int> byHash; // bytesKey -> their number
    int next = 0;
    quint64 clock = 0;
    int readings = 0;
    qint64 work = 0;
    int reading = 0; // which reading it is, counted from the first

    // The bytes' number, added when new.
    int numberFor(const QByteArray& bytes)
    {
        const size_t hash = bytesKey(bytes);
        for (auto it = byHash.constFind(hash); it != byHash.constEnd() && it.key() == hash; ++it)
            if (same[it.value()].bytes == bytes)
                return it.value();
        const int n = ++next;
        Same s;
        s.bytes = bytes;
        const DateiverwaltungUa::Bildkopf kopf = DateiverwaltungUa::leseBildkopf(bytes);
        s.shown = shownPixels(kopf);
        same.insert(n, s);
        byHash.insert(hash, n);
        return n;
    }
};

PictureStore* storeOf(QTextDocument* doc)
{
    static const QString name = QStringLiteral("kalvBildspeicher");
    auto* store = doc->findChild<PictureStore*>(name, Qt::FindDirectChildrenOnly);
    if (!store) {
        store = new PictureStore(doc);
        store->setObjectName(name);
    }
    return store;
}

// A copy made for printing: its pictures are the original's, looked up
// there, decoded there and kept there, within the original's budget, so that
// printing holds no second set of them.
class PictureCopy : public QTextDocument {
public:
    explicit PictureCopy(const QTextDocument* original) : m_original(original) {}
    QTextDocument* original() const { return const_cast<QTextDocument*>(m_original.data()); }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (!m_original)
            return {};
        // The original's checks decide; a decoded copy stays the original's
        // alone, so that its budget can let go of it.
        const QVariant v = m_original->resource(type, name);
        if (v.isValid() && type != QTextDocument::ImageResource)
            addResource(type, name, v);
        return v;
    }

private:
    QPointer<const QTextDocument> m_original;
};

// The document whose pictures a document draws: the original of a print copy.
QTextDocument* pictureOwner(QTextDocument* doc)
{
    if (const auto* copy = dynamic_cast<const PictureCopy*>(doc); copy && copy->original())
        return copy->original();
    return doc;
}

// The longest side a picture is read at for all its places; 0: whole.
int sideFor(QSize shown, QSizeF place, int roomSide)
{
    int side = pictureReadSide(shown, place);
    if (side == 0)
        side = std::max(shown.width(), shown.height());
    return roomSide > 0 ? std::min(side, roomSide) : side;
}

// The entry of a picture of ours with its bytes; nullptr for any other. One
// the document has not seen (a copy, a print clone) is learnt here, for its
// place.
PictureStore::Same* sameOf(QTextDocument* doc, const QString& name, QSizeF place)
{
    PictureStore* store = storeOf(doc);
    if (const auto it = store->numberOf.constFind(name); it != store->numberOf.constEnd())
        return &store->same[*it];
    const QByteArray bytes = heldBytes(doc, name);
    if (bytes.isEmpty())
        return nullptr;
    const int n = store->numberFor(bytes);
    store->numberOf.insert(name, n);
    PictureStore::Same& s = store->same[n];
    s.names << name;
    s.side = std::max(s.side, sideFor(s.shown, place, 0));
    return &s;
}

// Whether decoding a picture fits into the work of the reading going on
// (none going on: it does); counted when it does.
Ergebnis withinWork(QTextDocument* doc, const QByteArray& bytes, const QString& name)
{
    PictureStore* store = storeOf(doc);
    if (store->readings == 0)
        return Ergebnis::Erledigt;
    const qint64 work = pictureWork(bytes);
    if (store->work + work > kPictureWork)
        return Ergebnis::fehler(pictureName(name) +
                                QStringLiteral("wird weggelassen: Beim Laden oder Einfügen eines Textes werden "
                                               "zusammen höchstens %1 Millionen Bildpunkte gelesen (einige "
                                               "Sekunden), mit diesem wären es mehr.")
                                    .arg(kPictureWork / 1000000));
    store->work += work;
    return Ergebnis::Erledigt;
}

// A picture's size on paper by its own resolution (dots per metre); 96 dpi
// when it states none.
QSizeF onPaper(QSize pixels, int dpmX, int dpmY)
{
    const double dpiX = dpmX > 0 ? dpmX * 0.0254 : 96;
    const double dpiY = dpmY > 0 ? dpmY * 0.0254 : 96;
    return QSizeF(std::clamp(pixels.width() * 72.0 / dpiX, 1.0, 5000.0),
                  std::clamp(pixels.height() * 72.0 / dpiY, 1.0, 5000.0));
}

// Its size on paper from what the file states, turned as the file says:
// where it states no resolution, the one its decoder gives it.
QSizeF ownSizeOf(const DateiverwaltungUa::Bildkopf& kopf)
{
    QSize dpm = kopf.punkteJeMeter;
    if (dpm.isEmpty()) {
        const QImage probe(1, 1, QImage::Format_RGB32);
        dpm = QSize(probe.dotsPerMeterX(), probe.dotsPerMeterY());
    } else if (kopf.vierteldrehung) {
        dpm.transpose();
    }
    return onPaper(shownPixels(kopf), dpm.width(), dpm.height());
}

bool isScreen(const QPaintDevice* device)
{
    const int type = device ? device->devType() : QInternal::UnknownDevice;
    return type == QInternal::Widget || type == QInternal::Pixmap || type == QInternal::Image;
}

// Lets go of the copies of the pictures drawn longest ago until one of that
// many bytes more fits into the budget (the one about to be drawn excepted).
void makeRoom(QTextDocument* doc, qint64 more, int except)
{
    PictureStore* store = storeOf(doc);
    qint64 held = keptPictureMemory(doc);
    while (held + more > kPictureBudget) {
        int oldest = 0;
        quint64 when = 0;
        for (auto it = store->same.constBegin(); it != store->same.constEnd(); ++it)
            if (it.key() != except && !it->names.isEmpty() && (oldest == 0 || it->used < when) &&
                !keptImage(doc, it->names.first()).isNull()) {
                oldest = it.key();
                when = it->used;
            }
        if (oldest == 0)
            return;
        const PictureStore::Same& s = store->same[oldest];
        held -= keptImage(doc, s.names.first()).sizeInBytes();
        for (const QString& name : s.names)
            doc->addResource(QTextDocument::ImageResource, QUrl(name), QVariant());
    }
}

// The copy a picture of ours is drawn from at that place, decoded from its
// bytes when none is held or the one held is too small: once for all its
// places, at the largest. Null when it cannot be shown (its reason noted).
QImage drawableCopy(QTextDocument* doc, const QString& name, QSizeF place)
{
    PictureStore::Same* s = sameOf(doc, name, place);
    if (!s)
        return keptImage(doc, name);
    PictureStore* store = storeOf(doc);
    s->used = ++store->clock;
    const int side = std::max(s->side, sideFor(s->shown, place, 0));
    QImage kept = keptImage(doc, name);
    const int longest = std::max(kept.width(), kept.height());
    const bool whole = kept.size() == s->shown;
    if (!kept.isNull() && (whole || longest + 1 >= side))
        return kept;
    if (!s->refusal.isEmpty())
        return {};
    // Read at no more than the picture holds.
    const int read = std::min(side, std::max(s->shown.width(), s->shown.height()));
    if (const Ergebnis r = DateiverwaltungUa::pruefeBild(s->bytes, s->label, read); r.fehlgeschlagen()) {
        s->refusal = r.grund();
        return {};
    }
    const int number = store->numberOf.value(name);
    const double f = double(read) / std::max({s->shown.width(), s->shown.height(), 1});
    makeRoom(doc, qint64(std::ceil(s->shown.width() * f)) * qint64(std::ceil(s->shown.height() * f)) * 4, number);
    QImage image;
    if (const Ergebnis r = DateiverwaltungUa::leseBild(s->bytes, s->label, image, read); r.fehlgeschlagen()) {
        s->refusal = r.grund();
        return {};
    }
    image = atMost32Bits(std::move(image));
    s->side = side;
    for (const QString& n : std::as_const(s->names))
        doc->addResource(QTextDocument::ImageResource, QUrl(n), image);
    return image;
}

// A picture that cannot be shown: a frame that names it and says why.
void drawUnshown(QPainter& painter, const QRectF& rect, const QString& why)
{
    painter.save();
    painter.setPen(QPen(Qt::darkGray, 0));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawRect(rect);
    QFont font = painter.font();
    font.setPointSizeF(std::clamp(rect.height() / 8, 4.0, 10.0));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(rect.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, why);
    painter.restore();
}
} // namespace

QSizeF PictureHandler::intrinsicSize(QTextDocument* doc, int position, const QTextFormat& format)
{
    const QTextImageFormat f = format.toImageFormat();
    QSizeF size(f.hasProperty(QTextFormat::ImageWidth) ? f.width() : 0,
                f.hasProperty(QTextFormat::ImageHeight) ? f.height() : 0);
    // Our pictures state points; those of HTML, pixels of 96 dpi.
    if (!isOwnPicture(f.name()))
        size *= 72.0 / 96;
    if (!(size.width() > 0) || !(size.height() > 0)) {
        const QImage image = keptImage(pictureOwner(doc), f.name());
        if (image.isNull())
            return m_qt ? m_qt->intrinsicSize(doc, position, format) : QSizeF();
        // Without its size: its own pixels, a side given keeps the proportions.
        size = sizeInProportion(size, QSizeF(image.size()) * (72.0 / 96));
    }
    return fitInto(size, pictureRoom(doc, position));
}

void PictureHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int position,
                                const QTextFormat& format)
{
    if (!onDrawnPage(rect))
        return;
    const QString name = format.toImageFormat().name();
    QTextDocument* owner = pictureOwner(doc);
    const QImage kept = drawableCopy(owner, name, rect.size());
    if (kept.isNull()) {
        if (const PictureStore::Same* s = sameOf(owner, name, rect.size())) {
            QString why = s->refusal;
            if (why.isEmpty())
                why = pictureName(format.stringProperty(kPictureLabelProperty)) + QStringLiteral("wird nicht gezeigt.");
            drawUnshown(*painter, rect, why);
        } else if (m_qt) {
            m_qt->drawObject(painter, rect, doc, position, format);
        }
        return;
    }
    const QTransform t = painter->combinedTransform();
    const QSize pixels(int(std::ceil(rect.width() * std::hypot(t.m11(), t.m12()) - 1e-6)),
                       int(std::ceil(rect.height() * std::hypot(t.m21(), t.m22()) - 1e-6)));
    const qint64 kib = qint64(pixels.width()) * pixels.height() * 4 / 1024 + 1;
    // Printing takes the copy kept for it; so does a screen that shows the
    // picture at least as large.
    if (currentPaint().printing || !isScreen(painter->device()) || pixels.isEmpty() || pixels.width() >= kept.width() ||
        pixels.height() >= kept.height() || kib > kCacheKiB) {
        painter->drawImage(rect, kept);
        return;
    }
    const QString key =
        name + QLatin1Char('|') + QString::number(pixels.width()) + QLatin1Char('x') + QString::number(pixels.height());
    QPixmap shown;
    if (const QPixmap* made = m_shown.object(key)) {
        shown = *made;
    } else {
        shown = QPixmap::fromImage(kept.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_shown.insert(key, new QPixmap(shown), kib);
    }
    painter->drawPixmap(rect, shown, QRectF(shown.rect()));
}

void PictureHandler::keepOnly(const QSet<QString>& names)
{
    const QList<QString> keys = m_shown.keys();
    for (const QString& key : keys)
        if (!names.contains(key.section(QLatin1Char('|'), 0, 0)))
            m_shown.remove(key);
}

qint64 PictureHandler::memory() const
{
    qint64 sum = 0;
    const QList<QString> keys = m_shown.keys();
    for (const QString& key : keys)
        if (const QPixmap* p = m_shown.object(key))
            sum += qint64(p->width()) * p->height() * p->depth() / 8;
    return sum;
}

QSizeF sizeInProportion(QSizeF size, QSizeF own)
{
    const bool breit = size.width() > 0, hoch = size.height() > 0;
    if ((breit && hoch) || !(own.width() > 0) || !(own.height() > 0))
        return size;
    if (breit)
        return {size.width(), size.width() * own.height() / own.width()};
    if (hoch)
        return {size.height() * own.width() / own.height(), size.height()};
    return own;
}

QByteArray pictureKind(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    return {};
}

int pictureReadSide(const QTextDocument* doc, int position)
{
    const QSizeF room = pictureRoom(doc, position);
    return int(std::ceil(std::max(room.width(), room.height()) * kPicturePrintDpi / 72));
}

int pictureReadSide(QSize stored, QSizeF place)
{
    if (stored.isEmpty() || !(place.width() > 0) || !(place.height() > 0))
        return 0;
    // Shown turned when the place lies the other way.
    if ((stored.width() > stored.height()) != (place.width() > place.height()) && stored.width() != stored.height() &&
        place.width() != place.height())
        stored.transpose();
    const QSizeF need = place * (kPicturePrintDpi / 72);
    const double f = std::max(need.width() / stored.width(), need.height() / stored.height());
    const int longest = std::max(stored.width(), stored.height());
    return f >= 1 ? 0 : std::min(longest, int(std::ceil(longest * f - 1e-9)));
}

qint64 pictureWork(const QByteArray& bytes)
{
    const DateiverwaltungUa::Bildkopf kopf = DateiverwaltungUa::leseBildkopf(bytes);
    // The decoders go through every point the file holds, also when they
    // scale while they read; a GIF's screen may be larger than its first image.
    qint64 points = 0;
    for (int i = 0; i < std::min<qsizetype>(kopf.groessen.size(), kopf.format == "gif" ? 2 : 1); ++i)
        points = std::max(points, qint64(kopf.groessen[i].width()) * kopf.groessen[i].height());
    return kopf.format == "jpeg" && !kopf.progressiv ? points / 4 : points;
}

namespace {
std::function<void(QTextDocument*)>& readingWatch()
{
    static std::function<void(QTextDocument*)> watch;
    return watch;
}
} // namespace

void watchPictureReadings(std::function<void(QTextDocument*)> watch)
{
    readingWatch() = std::move(watch);
}

PictureReading::PictureReading(QTextDocument* doc) : m_doc(doc)
{
    if (!m_doc)
        return;
    PictureStore* store = storeOf(m_doc);
    if (store->readings++ == 0) {
        store->work = 0;
        ++store->reading;
        if (readingWatch())
            readingWatch()(m_doc);
    }
}

PictureReading::~PictureReading()
{
    if (m_doc)
        --storeOf(m_doc)->readings;
}

QSizeF pictureRoom(const QTextDocument* doc, int position)
{
    const QPageLayout page = defaultPageLayout();
    const QSizeF paper = paperPoints(page);
    const QMarginsF m = marginPoints(page);
    QSizeF room(paper.width() - m.left() - m.right(), paper.height() - m.top() - m.bottom());
    if (!doc)
        return room;
    if (doc->textWidth() > 0)
        room.setWidth(doc->textWidth());
    if (const QVariant height = doc->property(kPageTextHeight); height.isValid())
        room.setHeight(height.toReal());
    const QTextBlock block = doc->findBlock(std::max(0, position));
    if (block.isValid()) {
        const QTextBlockFormat f = block.blockFormat();
        qreal indent =
            f.leftMargin() + f.rightMargin() + std::max<qreal>(f.textIndent(), 0) + f.indent() * doc->indentWidth();
        if (const QTextList* list = block.textList())
            indent += list->format().indent() * doc->indentWidth();
        room.rwidth() -= indent;
        // The picture's line holds the paragraph's text too, and its spacing.
        const qreal line = QFontMetricsF(block.charFormat().font().resolve(doc->defaultFont())).height();
        room.setHeight((room.height() - line - f.topMargin() - f.bottomMargin()) / std::max(1.0, lineSpacing(f)));
    }
    return QSizeF(std::max<qreal>(room.width(), 1), std::max<qreal>(room.height(), 1));
}

void setPageTextHeight(QTextDocument* doc, qreal height)
{
    if (!doc)
        return;
    if (const QVariant old = doc->property(kPageTextHeight); old.isValid() && old.toReal() == height)
        return;
    doc->setProperty(kPageTextHeight, height);
    // The pictures are fitted to it.
    if (!doc->property(kPictureNames).toStringList().isEmpty())
        doc->markContentsDirty(0, doc->characterCount());
}

Ergebnis insertPicture(QTextCursor& cursor, const QByteArray& bytes, QSizeF size, const QString& name, bool keepUnshown)
{
    QTextDocument* doc = cursor.document();
    if (!doc)
        return Ergebnis::NichtsGefunden;
    const QSizeF room = pictureRoom(doc, cursor.selectionStart());
    const bool stated = size.width() > 0 && size.height() > 0;
    if (stated)
        size = QSizeF(std::clamp(size.width(), 1.0, 5000.0), std::clamp(size.height(), 1.0, 5000.0));
    PictureStore* store = storeOf(doc);
    const int number = store->numberFor(bytes);
    PictureStore::Same& same = store->same[number];

    // Read no larger than its place needs, whatever its proportions and
    // resolution: the size given, else its own, fitted to the room.
    const DateiverwaltungUa::Bildkopf kopf = DateiverwaltungUa::leseBildkopf(bytes);
    if (!stated)
        size = kopf.groessen.isEmpty() ? QSizeF(72, 72) : fitInto(ownSizeOf(kopf), room);
    const QSizeF place = fitInto(size, room);
    const int side = sideFor(same.shown, place, pictureReadSide(doc, cursor.selectionStart()));
    Ergebnis r = DateiverwaltungUa::pruefeBild(bytes, name, side);
    // Saving writes the bytes as they came: only the kinds RTF and our XML hold.
    if (pictureKind(bytes).isEmpty()) {
        if (same.names.isEmpty()) {
            store->same.remove(number);
            store->byHash.remove(bytesKey(bytes), number);
        }
        return r.fehlgeschlagen()
                   ? r
                   : Ergebnis::fehler(pictureName(name) +
                                      QStringLiteral("kann nicht in den Text übernommen werden: Es können "
                                                     "nur PNG- und JPEG-Bilder eingefügt werden."));
    }
    if (r.erledigt() && !same.refusal.isEmpty())
        r = Ergebnis::fehler(same.refusal);
    if (r.fehlgeschlagen() && !keepUnshown) {
        if (same.names.isEmpty()) {
            store->same.remove(number);
            store->byHash.remove(bytesKey(bytes), number);
        }
        return r;
    }
    if (r.fehlgeschlagen())
        same.refusal = r.grund();
    if (same.names.isEmpty())
        same.label = name;
    // One copy for all its places: read at the largest.
    same.side = std::max(same.side, side);

    const QString id = newPictureName();
    doc->addResource(QTextDocument::UserResource, bytesUrl(id), same.bytes);
    // A copy held already serves this place when large enough; else all are
    // read again, at the larger side, when next drawn.
    if (!same.names.isEmpty())
        if (const QImage kept = keptImage(doc, same.names.first()); !kept.isNull())
            doc->addResource(QTextDocument::ImageResource, QUrl(id), kept);
    same.names << id;
    store->numberOf.insert(id, number);
    notePicture(doc, id);

    QTextImageFormat f;
    f.setName(id);
    f.setWidth(size.width());
    f.setHeight(size.height());
    if (!name.isEmpty())
        f.setProperty(kPictureLabelProperty, name);
    cursor.insertImage(f);
    return r;
}

QString unshownPicture(QTextDocument* doc, const QTextImageFormat& f)
{
    if (!doc)
        return {};
    const PictureStore::Same* s = sameOf(doc, f.name(), QSizeF(f.width(), f.height()));
    return s ? s->refusal : QString();
}

QByteArray pictureBytes(const QTextDocument* doc, const QTextImageFormat& f)
{
    if (!doc)
        return {};
    const QString name = f.name();
    if (isOwnPicture(name)) {
        const QVariant v = doc->resource(QTextDocument::UserResource, bytesUrl(name));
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

namespace {
// Bytes HTML brings along in its "data:" address ("data:image/png;base64,…").
bool decodeDataUrl(const QUrl& url, QByteArray& bytes)
{
    const QByteArray all = url.toEncoded(QUrl::RemoveFragment);
    const qsizetype comma = all.indexOf(',');
    if (comma < 0)
        return false;
    const QByteArray header = all.mid(5, comma - 5).toLower(); // after "data:"
    const QByteArray payload = QByteArray::fromPercentEncoding(all.mid(comma + 1));
    if (!header.endsWith(";base64")) {
        bytes = payload;
        return true;
    }
    auto decoded = QByteArray::fromBase64Encoding(payload);
    if (!decoded)
        return false;
    bytes = std::move(*decoded);
    return true;
}

// The local file an address names, "" for none: "file://localhost/…" is
// the file as "file:///…" is.
QString localPathOf(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0 &&
        url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return url.path();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}
} // namespace

bool pictureDataOf(const QUrl& url, QByteArray& bytes, QString* shown)
{
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
        return false;
    // Named by its kind: the address is the picture itself.
    if (shown)
        *shown = QStringLiteral("data:") +
                 url.path().section(QLatin1Char(';'), 0, 0).section(QLatin1Char(','), 0, 0).left(40);
    return decodeDataUrl(url, bytes);
}

bool isOwnPictureName(const QString& name)
{
    return isOwnPicture(name);
}

QString pictureFileOf(const QTextDocument* doc, const QUrl& name)
{
    const QUrl url = name.isRelative() && doc ? doc->baseUrl().resolved(name) : name;
    const QString path = localPathOf(url);
    if (path.isEmpty())
        return {};
    // The file itself, however its path is spelt ("./", "//", a link to it).
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString PictureSafeDocument::fileOf(const QUrl& name) const
{
    if (QString file = pictureFileOf(this, name); !file.isEmpty())
        return file;
    // Data, or a picture not fetched: known by its address.
    return (name.isRelative() ? baseUrl().resolved(name) : name).toString();
}

QString PictureSafeDocument::refusal(const QUrl& name) const
{
    return m_refused.value(fileOf(name));
}

Ergebnis PictureSafeDocument::bytesOf(const QUrl& name, const QString& file, QString& shown, QByteArray& bytes) const
{
    const QUrl url = name.isRelative() ? baseUrl().resolved(name) : name;
    if (!localPathOf(url).isEmpty()) {
        shown = QFileInfo(file).fileName();
        return DateiverwaltungUa::leseBilddatei(file, bytes);
    }
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        if (!pictureDataOf(url, bytes, &shown))
            return Ergebnis::fehler(pictureName(shown) +
                                    QStringLiteral("kann nicht gelesen werden (die Bilddaten sind beschädigt)."));
        if (bytes.size() > DateiverwaltungUa::kBilddateiHoechstens)
            return Ergebnis::fehler(pictureName(shown) +
                                    QStringLiteral("kann nicht gelesen werden (die Bilddaten sind größer als %1 MB).")
                                        .arg(DateiverwaltungUa::kBilddateiHoechstens >> 20));
        return Ergebnis::Erledigt;
    }
    // Nothing is fetched from the internet or elsewhere while text is pasted.
    shown = url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (shown.size() > 80)
        shown = shown.left(38) + QStringLiteral("…") + shown.right(38);
    return Ergebnis::fehler(pictureName(shown) +
                            QStringLiteral("wird weggelassen: Bilder aus dem Internet oder von anderswo als aus einer "
                                           "Datei dieses Rechners werden nicht geladen."));
}

QVariant PictureSafeDocument::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return QTextDocument::loadResource(type, name);
    // Ours are drawn from their bytes. While one picture is read, the budget
    // asks for the others' copies: one no longer held (the text cleared) is
    // not read for that.
    if (m_loading || isOwnPicture(name.toString()))
        return {};
    const QScopedValueRollback loading(m_loading, true);
    // Looked up at every layout and paint: each file is read once, also when
    // its names differ in a query ("x.png?1", "x.png?2") or a fragment.
    const QString file = fileOf(name);
    // Refused for the work of a reading: tried again in another.
    if (const auto in = m_refusedInReading.constFind(file);
        in != m_refusedInReading.constEnd() && *in != storeOf(this)->reading) {
        m_refused.remove(file);
        m_refusedInReading.remove(file);
        m_firstName.remove(file);
    }
    if (file.isEmpty() || m_refused.contains(file))
        return {};
    if (const auto first = m_firstName.constFind(file); first != m_firstName.constEnd() && *first != name) {
        if (const QVariant kept = resource(type, *first); kept.isValid()) {
            addResource(type, name, kept);
            notePicture(this, name.toString());
            return kept;
        }
    }
    m_firstName.insert(file, name);
    // Its place is not known yet: kept for a whole page at most, and read no
    // larger than that.
    const QSizeF room = pictureRoom(this, 0);
    const int longest = pictureReadSide(this, 0);
    QString shown;
    QByteArray bytes;
    QImage image;
    Ergebnis r = bytesOf(name, file, shown, bytes);
    if (r.erledigt())
        r = DateiverwaltungUa::pruefeBild(bytes, shown, longest);
    if (r.erledigt())
        r = withinBudget(this, keptBound(DateiverwaltungUa::leseBildkopf(bytes).groessen.value(0), longest, room),
                         shown);
    if (r.erledigt()) {
        r = withinWork(this, bytes, shown);
        if (r.fehlgeschlagen())
            m_refusedInReading.insert(file, storeOf(this)->reading);
    }
    if (r.erledigt())
        r = DateiverwaltungUa::leseBild(bytes, shown, image, longest);
    if (!r.erledigt()) {
        m_refused.insert(file, r.grund());
        return {};
    }
    const QSizeF pixels = room * (kPicturePrintDpi / 72);
    if (image.width() > pixels.width() || image.height() > pixels.height())
        image = image.scaled(pixels.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = atMost32Bits(std::move(image));
    addResource(type, name, image);
    notePicture(this, name.toString());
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
            const QTextImageFormat img = f.toImageFormat();
            const QString name = img.name();
            const QUrl url(name);
            if (const QVariant copy = from->resource(QTextDocument::ImageResource, url); copy.isValid())
                to->addResource(QTextDocument::ImageResource, url, copy);
            if (isOwnPicture(name)) {
                to->addResource(QTextDocument::UserResource, bytesUrl(name),
                                from->resource(QTextDocument::UserResource, bytesUrl(name)));
                // Known with its place, so that one reading serves all.
                sameOf(to, name, fitInto(QSizeF(img.width(), img.height()), pictureRoom(to, 0)));
            }
            notePicture(to, name);
        }
    }
}

std::unique_ptr<QTextDocument> pictureSafeCopy(const QTextDocument* doc)
{
    auto copy = std::make_unique<PictureCopy>(doc);
    if (!doc)
        return copy;
    // What QTextDocument::clone takes over, but the resources: those come
    // from the original when asked for.
    QTextCursor cursor(copy.get());
    if (doc->isEmpty()) {
        const QTextCursor own(const_cast<QTextDocument*>(doc));
        cursor.setBlockFormat(own.blockFormat());
        cursor.setBlockCharFormat(own.blockCharFormat());
    } else {
        cursor.insertFragment(QTextDocumentFragment(doc));
    }
    copy->rootFrame()->setFrameFormat(doc->rootFrame()->frameFormat());
    copy->setMetaInformation(QTextDocument::DocumentTitle, doc->metaInformation(QTextDocument::DocumentTitle));
    copy->setMetaInformation(QTextDocument::DocumentUrl, doc->metaInformation(QTextDocument::DocumentUrl));
    copy->setBaseUrl(doc->baseUrl());
    copy->setPageSize(doc->pageSize());
    copy->setIndentWidth(doc->indentWidth());
    copy->setDefaultTextOption(doc->defaultTextOption());
    copy->setDefaultFont(doc->defaultFont());
    copy->setDefaultStyleSheet(doc->defaultStyleSheet());
    copy->setDefaultCursorMoveStyle(doc->defaultCursorMoveStyle());
    return copy;
}

namespace {
// The names of the pictures in the text.
QSet<QString> picturesInText(const QTextDocument* doc)
{
    QSet<QString> names;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat())
                names.insert(f.toImageFormat().name());
    return names;
}
} // namespace

qint64 keptPictureMemory(const QTextDocument* doc)
{
    if (!doc)
        return 0;
    qint64 sum = 0;
    QSet<qint64> counted;
    const QStringList names = doc->property(kPictureNames).toStringList();
    for (const QString& name : names)
        if (const QImage kept = keptImage(doc, name); !kept.isNull() && !counted.contains(kept.cacheKey())) {
            counted.insert(kept.cacheKey());
            sum += kept.sizeInBytes();
        }
    return sum;
}

qint64 pictureBytesMemory(const QTextDocument* doc)
{
    if (!doc)
        return 0;
    qint64 sum = 0;
    QSet<const char*> counted;
    const QStringList names = doc->property(kPictureNames).toStringList();
    for (const QString& name : names)
        if (const QByteArray bytes = heldBytes(doc, name); !bytes.isEmpty() && !counted.contains(bytes.constData())) {
            counted.insert(bytes.constData());
            sum += bytes.size();
        }
    return sum;
}

qint64 pictureMemory(const QTextDocument* doc)
{
    if (!doc)
        return 0;
    qint64 sum = keptPictureMemory(doc) + pictureBytesMemory(doc);
    for (const PictureHandler* h : doc->findChildren<PictureHandler*>())
        sum += h->memory();
    return sum;
}

QStringList mergedRefusals(const QStringList& refused)
{
    // "Das Bild „a.png“ …" and "Das Bild „b.png“ …" give one reason, "Das Bild …".
    struct Reason {
        QString first; // the message of its first picture
        QString text;  // without the name
        QStringList names;
        int count = 0;
    };
    const QString named = QStringLiteral("Das Bild „");
    QList<Reason> reasons;
    QHash<QString, qsizetype> index;
    for (const QString& r : refused) {
        QString text = r, name;
        if (const qsizetype end = r.indexOf(QStringLiteral("“ "), named.size()); r.startsWith(named) && end > 0) {
            name = r.mid(named.size(), end - named.size());
            text = QStringLiteral("Das Bild ") + r.mid(end + 2);
        }
        auto at = index.constFind(text);
        if (at == index.constEnd()) {
            at = index.insert(text, reasons.size());
            reasons.append({r, text, {}, 0});
        }
        Reason& reason = reasons[*at];
        ++reason.count;
        if (!name.isEmpty())
            reason.names << name;
    }
    QStringList merged;
    int rest = 0;
    for (const Reason& r : reasons) {
        if (merged.size() == kRefusalLines - 1 && reasons.size() > kRefusalLines) {
            rest += r.count;
            continue;
        }
        if (r.count == 1) {
            merged << r.first;
            continue;
        }
        QString line = r.text + QStringLiteral(" (%1 Bilder").arg(r.count);
        if (!r.names.isEmpty()) {
            QStringList shown;
            for (const QString& n : r.names.mid(0, 3))
                shown << QStringLiteral("„") + n + QStringLiteral("“");
            line += QStringLiteral(": ") + shown.join(QStringLiteral(", "));
            if (r.count > shown.size())
                line += QStringLiteral(" und %1 weitere").arg(r.count - shown.size());
        }
        merged << line + QLatin1Char(')');
    }
    if (rest > 0)
        merged << QStringLiteral("Dazu %1 weitere Bilder aus anderen Gründen.").arg(rest);
    return merged;
}

void releaseUnusedPictures(QTextDocument* doc)
{
    if (!doc)
        return;
    const QSet<QString> used = picturesInText(doc);
    QStringList kept;
    const QStringList names = doc->property(kPictureNames).toStringList();
    PictureStore* store = storeOf(doc);
    for (const QString& name : names) {
        if (used.contains(name)) {
            kept << name;
            continue;
        }
        // A resource cannot be taken out of a document, only emptied.
        doc->addResource(QTextDocument::ImageResource, QUrl(name), QVariant());
        if (!isOwnPicture(name))
            continue;
        doc->addResource(QTextDocument::UserResource, bytesUrl(name), QVariant());
        if (const auto it = store->numberOf.constFind(name); it != store->numberOf.constEnd()) {
            const int number = *it;
            store->numberOf.erase(it);
            PictureStore::Same& s = store->same[number];
            s.names.removeAll(name);
            if (s.names.isEmpty()) {
                store->byHash.remove(bytesKey(s.bytes), number);
                store->same.remove(number);
            }
        }
    }
    doc->setProperty(kPictureNames, kept);
    for (PictureHandler* h : doc->findChildren<PictureHandler*>())
        h->keepOnly(used);
    if (kept.size() < names.size())
        returnFreedMemory();
}

void returnFreedMemory()
{
#ifdef __GLIBC__
    // Freed copies of a few megabytes each stay with the process otherwise.
    malloc_trim(0);
#endif
}

void releasePictureCopies(QTextDocument* doc)
{
    if (!doc)
        return;
    // Ours are read again from their bytes when drawn; those from elsewhere
    // from their files.
    const QStringList names = doc->property(kPictureNames).toStringList();
    for (const QString& name : names)
        doc->addResource(QTextDocument::ImageResource, QUrl(name), QVariant());
    for (PictureHandler* h : doc->findChildren<PictureHandler*>())
        h->keepOnly({});
    returnFreedMemory();
}

} // namespace richtext

#include "TextObjects.moc"

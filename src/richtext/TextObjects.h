#pragma once
#include "shared/Ergebnis.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QMetaType>
#include <QPoint>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QUrl>
#include <QXmlStreamAttributes>

#include <functional>
#include <memory>

class QMenu;
class QPainter;
class QTextCursor;
class QTextDocument;
class QXmlStreamWriter;

namespace richtext {

// ---- Character properties of our own

// The selection mark: a coloured line under the text, apart from underlining.
constexpr int kMarkColorProperty = QTextFormat::UserProperty + 1;
QColor markColor(const QTextCharFormat& f);             // invalid when unmarked
void setMarkColor(QTextCharFormat& f, const QColor& c); // invalid colour: no mark

// Line spacing of a paragraph as a factor of single spacing (1 = single).
double lineSpacing(const QTextBlockFormat& f);
void setLineSpacing(QTextBlockFormat& f, double factor);

// Paragraph alignment as a code: 1 left, 2 centred, 3 right, 4 justified.
int alignmentCode(Qt::Alignment a);
Qt::Alignment alignmentOf(int code);

// ---- Objects in the text that draw themselves

// What an object needs to know when it draws itself.
struct ObjectPaint {
    bool printing = false;
    double scale = 1;        // device pixels per point
    double displayScale = 1; // the view's zoom (1 when printing)
    bool pointerInside = false;
};

// The text of the page being drawn, in document coordinates, while the scope
// lives (else none: all is drawn). The layout draws a floating picture on
// every page; it belongs to those it lies on.
class DrawnPageScope {
public:
    explicit DrawnPageScope(const QRectF& page);
    ~DrawnPageScope();
    DrawnPageScope(const DrawnPageScope&) = delete;
    DrawnPageScope& operator=(const DrawnPageScope&) = delete;

private:
    QRectF m_previous;
};
// Whether an object drawn in rect shows on the page being drawn by more than
// a hairline.
bool onDrawnPage(const QRectF& rect);

// An object placed in the text as one character (the graph, a link). It is
// stored in its element of our XML under its own element name.
class TextObject {
public:
    virtual ~TextObject();
    virtual QString elementName() const = 0;
    // Size in points.
    virtual QSizeF size() const = 0;
    // Draws into rect (points of the painter).
    virtual void draw(QPainter& painter, const QRectF& rect, const ObjectPaint& paint) = 0;
    // Its own attributes of its element; the element is already started.
    virtual void writeAttributes(QXmlStreamWriter& xml) const = 0;
    // An independent copy (its own values).
    virtual std::shared_ptr<TextObject> clone() const = 0;

    // Pointer events; positions in display units (points times the zoom) from
    // the object's top-left.
    virtual void pointerEntered() {}
    virtual void pointerLeft() {}
    virtual void pointerMoved(QPoint) {}
    virtual void pointerPressed(QPoint) {}
    // Adds the object's rows to a context menu; false when it adds none.
    virtual bool addContextMenu(QMenu&, bool /*readOnly*/) { return false; }
    // The pointer shape over the object; Qt::IBeamCursor keeps the text's.
    virtual Qt::CursorShape cursorShape(bool /*readOnly*/) const { return Qt::IBeamCursor; }
};

using TextObjectPtr = std::shared_ptr<TextObject>;

// Makes an object for an element of our XML, or none for a name it does not know.
using ObjectFactory = std::function<TextObjectPtr(const QString& elementName, const QXmlStreamAttributes& attributes)>;

// Object characters.
constexpr int kTextObjectType = QTextFormat::UserObject + 1;
constexpr int kTextObjectProperty = QTextFormat::UserProperty + 2;
TextObjectPtr objectOf(const QTextFormat& f);
// Inserts an object at the cursor (replacing the selection) with the cursor's format.
void insertObject(QTextCursor& cursor, TextObjectPtr object);

// Makes the document's layout draw our objects (done by the paged layout).
void installObjectHandler(QTextDocument* doc);
// The draw settings the next object drawing of the layout uses.
class ObjectPaintScope {
public:
    explicit ObjectPaintScope(const ObjectPaint& paint);
    ~ObjectPaintScope();
    ObjectPaintScope(const ObjectPaintScope&) = delete;
    ObjectPaintScope& operator=(const ObjectPaintScope&) = delete;

private:
    ObjectPaint m_previous;
};
// The object under the pointer, to report pointerInside when drawing.
void setObjectUnderPointer(const TextObject* object);

// ---- Pictures

// A picture is kept as its file's bytes and shown within the room it has on
// the page, scaled down to it when it states a larger size. It is decoded when
// it is first drawn (shown or printed), into a copy for its place at this
// resolution (dots per inch), and the screen draws from one at the pixels it
// is shown with. A page-wide picture costs some megabytes, whatever size its
// file states.
constexpr double kPicturePrintDpi = 300;
// What the decoded copies of one document's pictures take together at most,
// in bytes (a view's copies for the screen come on top, at most 96 MB, and the
// files' bytes, each kept once). 256 MB hold about twenty photos as wide as
// the page at 300 dpi: the copies of the pictures drawn longest ago are let go
// to make room, and made again when they are drawn again, so that a document
// holds any number of pictures.
constexpr qint64 kPictureBudget = qint64(256) << 20;

// What decoding the pictures a reading decodes at once (those an HTML paste
// names) may take together, in picture points the decoders go through: two
// pictures of 8000 × 8000 points, a second or two. A picture that would take a
// reading beyond it is left out, and said so, before it is decoded; a picture
// already in the document costs nothing.
constexpr qint64 kPictureWork = qint64(2) * 8000 * 8000;

// One reading of pictures into a document: while one is open, the pictures
// decoded for the document keep to kPictureWork together (nested ones count
// as the outermost).
class PictureReading {
public:
    explicit PictureReading(QTextDocument* doc);
    ~PictureReading();
    PictureReading(const PictureReading&) = delete;
    PictureReading& operator=(const PictureReading&) = delete;

private:
    QTextDocument* m_doc;
};
// For tests: called with the document as a reading of pictures into it begins.
void watchPictureReadings(std::function<void(QTextDocument*)> watch);

// What decoding the picture takes out of kPictureWork: the points it holds;
// a JPEG read in one scan counts a quarter (its decoder scales as it reads,
// leaving out most of the work).
qint64 pictureWork(const QByteArray& bytes);

// A picture's size with what it lacks: a side not given comes from the other
// in the proportions of own, both from own; both given stay.
QSizeF sizeInProportion(QSizeF size, QSizeF own);
// "png" or "jpeg" for bytes of those kinds, else empty.
QByteArray pictureKind(const QByteArray& bytes);
// Inserts a PNG or JPEG picture at the cursor, size in points (empty: from the
// picture's own resolution, turned as its file says, made to fit the room at
// the cursor). The bytes are kept as they are, so saving writes them
// unchanged; they are decoded when the picture is drawn, at the size it is
// shown. The picture passes the program's picture rule first
// (DateiverwaltungUa::pruefeBild, read for its place): Fehler with the
// message, nothing inserted, for a picture that rule refuses or any other
// kind of picture; name is the picture's name in it. keepUnshown (a document
// being read): a PNG or JPEG the rule refuses goes in all the same, kept and
// saved as it came, and drawn as a frame that names it and says why (Fehler
// with the reason). Bytes the document holds already are kept once, and
// decoded once for all their places.
Ergebnis insertPicture(QTextCursor& cursor, const QByteArray& bytes, QSizeF size = {}, const QString& name = {},
                       bool keepUnshown = false);
// Why the picture is not shown ("" when it is, or not known yet).
QString unshownPicture(QTextDocument* doc, const QTextImageFormat& f);
// The room of a picture at a document position, in points: the text width
// less the paragraph's indents, and the page's text height less a line of
// the paragraph. A document not laid out on a page counts on the default page.
QSizeF pictureRoom(const QTextDocument* doc, int position);
// The longest side a picture is read at for the room at that position: the
// room at kPicturePrintDpi.
int pictureReadSide(const QTextDocument* doc, int position);
// The longest side a picture stored at that size is read at to be shown at
// place (points): the place at kPicturePrintDpi, in the picture's
// proportions (turned when the place is turned against it); 0: whole.
int pictureReadSide(QSize stored, QSizeF place);
// The page's text height the room is taken from (the paged layout sets it).
void setPageTextHeight(QTextDocument* doc, qreal height);
// The memory the document's pictures take: the decoded copies, their file
// bytes and the copies made for the screen.
qint64 pictureMemory(const QTextDocument* doc);
// What kPictureBudget counts: the decoded copies (one shared by several
// pictures counted once).
qint64 keptPictureMemory(const QTextDocument* doc);
// The files' bytes the pictures keep (each once).
qint64 pictureBytesMemory(const QTextDocument* doc);
// The messages of refused pictures for one message: each reason once, with
// the number of pictures it stands for and the first of their names when more
// than one; at most kRefusalLines lines, the rest counted in the last.
constexpr int kRefusalLines = 12;
QStringList mergedRefusals(const QStringList& refused);
// Frees what is kept of the pictures no longer in the text: for when nothing
// that could bring them back is left to undo.
void releaseUnusedPictures(QTextDocument* doc);
// Lets go of the decoded copies of all the document's pictures, their bytes
// kept: for a document about to be replaced, so that two documents' pictures
// are never held decoded at once. Drawn again, they are decoded again.
void releasePictureCopies(QTextDocument* doc);
// Hands memory freed (a document's pictures deleted) back to the system.
void returnFreedMemory();
// The bytes of a picture character's resource (empty when none).
QByteArray pictureBytes(const QTextDocument* doc, const QTextImageFormat& f);
// Makes the pictures of one document drawable in another (text moved over).
void copyPictureResources(const QTextDocument* from, QTextDocument* to);
// A copy of the document as QTextDocument::clone makes it, whose pictures are
// looked up in the document (while it lives): it draws the pictures the
// document shows and decodes none by itself, where a clone would read any
// "data:" or file address past the picture rule. For printing.
std::unique_ptr<QTextDocument> pictureSafeCopy(const QTextDocument* doc);
// The bytes a "data:" address carries, and its name in messages
// ("data:image/png"); false for another address or damaged data.
bool pictureDataOf(const QUrl& url, QByteArray& bytes, QString* shown = nullptr);
// Whether the name is one of our pictures (kept as its bytes, not loaded by name).
bool isOwnPictureName(const QString& name);
// The local file a picture's name stands for, however its path is spelt
// ("./", "//", a link to it; a query or fragment left out); "" for none.
QString pictureFileOf(const QTextDocument* doc, const QUrl& name);

// A document whose pictures named by HTML (rich text pasted or dropped in,
// "<img src=...>") pass the picture rule, the budget and the work of the
// reading: a local file is read once, however it is named (a query, a
// fragment, "./", "//", "file://localhost", a link to it), at the size a page
// holds, and so are the bytes of a "data:" address; a picture from anywhere
// else (the internet) is never fetched but refused. A refused picture is
// drawn as an empty box, without a message while the text is laid out (a
// paste reads them at once and leaves the refused ones out).
class PictureSafeDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;
    // Why the picture of that name was left out; "" when it was not.
    QString refusal(const QUrl& name) const;

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    // What a picture is told apart by: its file, else its address.
    QString fileOf(const QUrl& name) const;
    // The picture's bytes and its name in messages; a picture not fetched is refused.
    Ergebnis bytesOf(const QUrl& name, const QString& file, QString& shown, QByteArray& bytes) const;
    QHash<QString, QString> m_refused;      // file -> why
    QHash<QString, int> m_refusedInReading; // file -> the reading whose work it would have gone beyond
    QHash<QString, QUrl> m_firstName;       // file -> the name it was read for
    bool m_loading = false;                 // a picture being read (the budget looks at the others)
};

} // namespace richtext

Q_DECLARE_METATYPE(richtext::TextObjectPtr)

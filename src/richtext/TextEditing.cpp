/*
 * Links a text laid out in pages with the pointer, the keyboard, the clipboard and drag and drop.
 * Points on a page are turned into document positions and back by way of the page's slice of the
 * document and the margins, so these functions need the layout and the page list to describe the
 * same text. Keys either change the cursor here or come back as an EditKey for the caller to carry
 * out. Copying offers a selection in up to three forms; pasting tries them from the richest to the
 * plainest and sends pictures through the picture rule. Each reason for a refusal goes to the
 * caller's list, if one is given.
 */
#include "richtext/TextEditing.h"

#include "shared/Bilddatei.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>

namespace richtext {

namespace {
// Top-left of a block's line coordinates in the document.
QPointF layoutOrigin(QTextDocument* doc, const QTextBlock& block)
{
    // The box starts at the layout's position; its lines' x already hold the
    // paragraph's indents, so the box's left is the origin as it stands.
    const QRectF box = doc->documentLayout()->blockBoundingRect(block);
    // Line positions count from the layout's own zero, which need not be the top of the box. With
    // the box at 100 and the lines' rectangle starting at 12, the origin is 88, and the first line
    // at 88 + 12 lies at 100 again.
    const QRectF own = block.layout()->boundingRect();
    return QPointF(box.left(), box.top() - own.top());
}

// Needs the slices in ascending order. The search runs from the last page back, so a y on a border
// belongs to the later page: with tops 0 and 700, 700 gives page 1 and 699.5 page 0. A y above the
// first slice counts as page 0.
int pageOfY(const QList<PageSlice>& all, qreal y)
{
    for (int i = int(all.size()) - 1; i >= 0; --i)
        if (y >= all[i].top)
            return i;
    return 0;
}

// The modifiers must match exactly, so Ctrl+Alt with the same key is no command and can still
// become text in applyKey. Others, such as the keypad's, are masked out and do not disturb the
// match.
bool isCtrl(const QKeyEvent& e, Qt::Key key, bool shift = false)
{
    const Qt::KeyboardModifiers mods = e.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    return e.key() == key && mods == (shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
}
} // namespace

// Takes a point in page coordinates, margins included, and finds the nearest cursor position. A
// page number out of range is moved to the nearest page there is; without a document the answer is
// 0.
int positionAtPagePoint(PagedDocument& pages, int page, QPointF point)
{
    QTextDocument* doc = pages.document();
    if (!doc)
        return 0;
    const QList<PageSlice>& all = pages.pagesThrough(std::max(page, 0));
    page = std::clamp(page, 0, int(all.size()) - 1);
    const PageSlice slice = all[page];
    const QMarginsF m = pages.margins();
    // Points in the margins count as the nearest text of this page.
    const qreal lastY = std::max(slice.top, slice.bottom - 0.5);
    // For a slice from 700 to 1400 and a top margin of 50, a point at y 30 would come to 680 and
    // is held at 700; one at y 800 would come to 1450 and is held at 1399.5. The half point keeps
    // the hit off the border where the next page may begin.
    const QPointF inDoc(point.x() - m.left(), std::clamp(slice.top + point.y() - m.top(), slice.top, lastY));
    const int pos = doc->documentLayout()->hitTest(inDoc, Qt::FuzzyHit);
    if (pos >= 0)
        return pos;
    // hitTest gives -1 when it finds nothing. The character count includes the final paragraph's
    // end, so the last place a cursor can stand is one less.
    return inDoc.y() <= slice.top ? 0 : doc->characterCount() - 1;
}

// The inverse of positionAtPagePoint: the caret's page and its rectangle on that page, margins
// included. Where the position has no block or no laid out line, the place comes back as it was
// constructed.
CaretPlace caretPlace(PagedDocument& pages, int position)
{
    CaretPlace place;
    QTextDocument* doc = pages.document();
    if (!doc)
        return place;
    const QList<PageSlice>& all = pages.pagesThroughPosition(position);
    const QTextBlock block = doc->findBlock(position);
    if (!block.isValid() || !block.layout())
        return place;
    const QTextLayout* layout = block.layout();
    const int inBlock = position - block.position();
    // No line may claim the position, for example when it lies behind the laid out text; the
    // block's last line then stands in. A block with no lines at all has no place for a caret.
    QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid() && layout->lineCount() > 0)
        line = layout->lineAt(layout->lineCount() - 1);
    if (!line.isValid())
        return place;
    const QPointF origin = layoutOrigin(doc, block);
    // The line's top decides the page, and the same value is then made relative to that page: a
    // line at 1450 on a page whose slice starts at 1400 stands at 50 plus the top margin.
    const qreal top = origin.y() + line.y();
    place.page = pageOfY(all, top);
    const QMarginsF m = pages.margins();
    place.rect =
        QRectF(m.left() + origin.x() + line.cursorToX(inBlock), m.top() + top - all[place.page].top, 1, line.height());
    return place;
}

// Moves and typing are applied to the cursor here. Copy, Cut, Paste, Undo and Redo are only
// reported, and the caller must carry them out. Ignored means that the cursor was left alone, so
// the key can be passed on.
EditKey applyKey(QTextCursor& cursor, const QKeyEvent& e, bool readOnly, bool acceptTabs)
{
    // The platform's own shortcuts are asked first, then the fixed Ctrl combinations, which thus
    // work where the platform binds other keys.
    if (e.matches(QKeySequence::Copy) || isCtrl(e, Qt::Key_C) || isCtrl(e, Qt::Key_Insert))
        return EditKey::Copy;
    if (e.matches(QKeySequence::SelectAll) || isCtrl(e, Qt::Key_A)) {
        cursor.select(QTextCursor::Document);
        return EditKey::Moved;
    }
    // Copying and selecting all stand above this line because they change no text. Everything
    // below, the cursor moves included, is left to the caller when the text is read-only.
    if (readOnly)
        return EditKey::Ignored;
    if (e.matches(QKeySequence::Cut) || isCtrl(e, Qt::Key_X))
        return EditKey::Cut;
    if (e.matches(QKeySequence::Paste) || isCtrl(e, Qt::Key_V))
        return EditKey::Paste;
    // The last argument asks for Shift: Ctrl+Shift+Z is a redo, while Ctrl+Z without Shift does
    // not match here and goes on to the undo below.
    if (e.matches(QKeySequence::Redo) || isCtrl(e, Qt::Key_Y) || isCtrl(e, Qt::Key_Z, true))
        return EditKey::Redo;
    if (e.matches(QKeySequence::Undo) || isCtrl(e, Qt::Key_Z))
        return EditKey::Undo;

    struct Move {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation op;
        QTextCursor::MoveMode mode;
    };
    // MoveAnchor takes the anchor along and so drops the selection; KeepAnchor leaves it in place
    // and so extends the selection. A new movement key needs only a row here, with its selecting
    // twin if it has one.
    static const Move moves[] = {
        {QKeySequence::MoveToNextChar, QTextCursor::Right, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousChar, QTextCursor::Left, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToNextWord, QTextCursor::WordRight, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToNextLine, QTextCursor::Down, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousLine, QTextCursor::Up, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfDocument, QTextCursor::End, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextChar, QTextCursor::Right, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousChar, QTextCursor::Left, QTextCursor::KeepAnchor},
        {QKeySequence::SelectNextWord, QTextCursor::WordRight, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, QTextCursor::KeepAnchor},
        {QKeySequence::SelectNextLine, QTextCursor::Down, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousLine, QTextCursor::Up, QTextCursor::KeepAnchor},
        {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, QTextCursor::KeepAnchor},
        {QKeySequence::SelectStartOfDocument, QTextCursor::Start, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfDocument, QTextCursor::End, QTextCursor::KeepAnchor},
    };
    for (const Move& m : moves) {
        // The key counts as used even when the cursor cannot move further, as with Left at the
        // start of the text.
        if (e.matches(m.key)) {
            cursor.movePosition(m.op, m.mode);
            return EditKey::Moved;
        }
    }
    switch (e.key()) {
    case Qt::Key_Tab:
        // With a modifier, or where tabs are not accepted, the key stays free for the caller, for
        // instance to change the focus.
        if (!acceptTabs || (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)))
            return EditKey::Ignored;
        cursor.insertText(QStringLiteral("\t"));
        return EditKey::Edited;
    // Edited is the answer even where there is nothing to delete, as at the very start of the
    // text; it tells that the key was handled, not that the text changed.
    case Qt::Key_Backspace:
        if (cursor.hasSelection())
            cursor.removeSelectedText();
        else
            cursor.deletePreviousChar();
        return EditKey::Edited;
    case Qt::Key_Delete:
        if (cursor.hasSelection())
            cursor.removeSelectedText();
        else
            cursor.deleteChar();
        return EditKey::Edited;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A line separator breaks the line inside the paragraph, which stays one block with one
        // format; RtfWriter puts it out as \line. Without Shift a new block begins.
        if (e.modifiers() & Qt::ShiftModifier)
            cursor.insertText(QString(QChar::LineSeparator));
        else
            cursor.insertBlock();
        return EditKey::Edited;
    default:
        break;
    }
    // Ctrl or Alt alone makes a command, not text (AltGr may report both).
    const bool ctrl = e.modifiers() & Qt::ControlModifier;
    const bool alt = e.modifiers() & Qt::AltModifier;
    const QString text = e.text();
    // The two flags are compared with each other: Ctrl alone or Alt alone differ and are ignored,
    // while neither (plain typing) or both (AltGr) are equal and pass as text.
    if (text.isEmpty() || ctrl != alt)
        return EditKey::Ignored;
    // Keys such as Escape bring a control character as their text. One such character refuses the
    // whole input, before anything is inserted.
    for (QChar ch : text)
        if (ch.category() == QChar::Other_Control)
            return EditKey::Ignored;
    cursor.insertText(text);
    return EditKey::Edited;
}

// The caller owns the returned object. It is not null without a selection either, but then holds
// no format.
QMimeData* selectionMimeData(const QTextCursor& cursor, const ClipboardXml* xml)
{
    auto* data = new QMimeData;
    if (!cursor.hasSelection())
        return data;
    // Our own format is added only when the caller passes an identity for it; insertMimeData
    // prefers it to the HTML and the plain text that go along for other programs.
    if (xml)
        data->setData(QString::fromLatin1(TextXml::kMimeType), TextXml::writeSelection(cursor, xml->identity));
    const QTextDocumentFragment fragment = cursor.selection();
    data->setHtml(fragment.toHtml());
    // Paragraph and line separators become plain line ends; objects are no text.
    QString plain = fragment.toPlainText();
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    plain.remove(QChar::ObjectReplacementCharacter);
    data->setText(plain);
    return data;
}

// Without a selection the clipboard keeps what it held, rather than being overwritten with empty
// data. Otherwise it takes over the ownership of the new object.
void copySelection(const QTextCursor& cursor, const ClipboardXml* xml)
{
    if (!cursor.hasSelection())
        return;
    QGuiApplication::clipboard()->setMimeData(selectionMimeData(cursor, xml));
}

bool pasteClipboard(QTextCursor& cursor, const ClipboardXml* xml)
{
    return insertMimeData(cursor, QGuiApplication::clipboard()->mimeData(), xml);
}

namespace {
// The local files among dragged-in file names that are named as PNG or JPEG pictures.
QStringList pictureFileNames(const QMimeData* data)
{
    QStringList out;
    if (!data->hasUrls())
        return out;
    for (const QUrl& url : data->urls()) {
        // Only the name is judged here, in lower case, so "Foto.JPG" counts; what the file holds
        // is looked at when it is read. An address that is not local gives an empty path and falls
        // out.
        const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
        if (url.isLocalFile() &&
            (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")))
            out << url.toLocalFile();
    }
    return out;
}

// A dropped picture file at the cursor, after the picture rule.
Ergebnis insertPictureFile(QTextCursor& cursor, const QString& path)
{
    QByteArray bytes;
    if (const Ergebnis r = DateiverwaltungUa::leseBilddatei(path, bytes); !r.erledigt())
        return r;
    // The empty size leaves the choice to insertPicture, which fits the picture to its room.
    return insertPicture(cursor, bytes, {}, QFileInfo(path).fileName());
}

// The local files HTML brought in between from and to, and the pictures it
// carries as data ("data:"), become pictures of ours, kept as their bytes
// (each file read once, however it is named) at the size the HTML gives them;
// a refused one is named once and left out.
void takeLocalHtmlPictures(QTextCursor& cursor, int from, int to, QStringList* refused)
{
    QTextDocument* doc = cursor.document();
    struct Found {
        int position;
        QTextImageFormat format;
        QString file;
    };
    // The places are gathered first and changed afterwards, since an edit during the walk would
    // upset the iterators and the positions still to come.
    QList<Found> found;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments that merely touch the range are out: for 10 to 20, one covering 8 to 10 is
            // skipped, one covering 9 to 11 is taken.
            if (f.position() + f.length() <= from || f.position() >= to || !f.charFormat().isImageFormat())
                continue;
            const QTextImageFormat img = f.charFormat().toImageFormat();
            const QUrl url(img.name());
            QString file = pictureFileOf(doc, url);
            // A data address serves as its own key, in the place of a file path. Other addresses
            // leave the key empty and are passed over; readHtmlPictures deals with them later.
            if (file.isEmpty() && url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
                file = url.toString();
            if (file.isEmpty())
                continue;
            // Neighbouring pictures of the same format share one fragment, one character each, so
            // every character gets its own entry.
            for (int i = 0; i < f.length(); ++i)
                found.append({f.position() + i, img, file});
        }
    // A file that cannot be read, or holds another kind of picture, is left
    // to the HTML's own reading.
    QHash<QString, QByteArray> bytesOf;
    QHash<QString, QString> nameOf;
    // A key in here also marks a picture already refused, so that its further places are cleared
    // without trying it again.
    QHash<QString, QString> why;
    QTextCursor c(doc);
    // From the end on, so that the positions before stay.
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        const Found& p = *it;
        if (!bytesOf.contains(p.file)) {
            QString name = QFileInfo(p.file).fileName();
            QByteArray bytes;
            const bool read = pictureDataOf(QUrl(p.file), bytes, &name)
                                  ? bytes.size() <= DateiverwaltungUa::kBilddateiHoechstens
                                  : DateiverwaltungUa::leseBilddatei(p.file, bytes).erledigt();
            // A failure is kept as empty bytes: the file is not read a second time, and its places
            // are skipped below with the HTML's picture still in them.
            if (!read || pictureKind(bytes).isEmpty())
                bytes.clear();
            bytesOf.insert(p.file, bytes);
            nameOf.insert(p.file, name);
        }
        if (bytesOf.value(p.file).isEmpty())
            continue;
        c.setPosition(p.position);
        c.setPosition(p.position + 1, QTextCursor::KeepAnchor);
        if (!why.contains(p.file)) {
            // The size HTML gives, in pixels of 96 dpi; one side keeps the
            // picture's proportions.
            const QByteArray& bytes = bytesOf[p.file];
            // A pixel at 96 dpi is 0.75 points, so a width of 200 becomes 150. A side the HTML
            // does not give stays 0.
            QSizeF size(p.format.hasProperty(QTextFormat::ImageWidth) ? p.format.width() * 0.75 : 0,
                        p.format.hasProperty(QTextFormat::ImageHeight) ? p.format.height() * 0.75 : 0);
            const DateiverwaltungUa::Bildkopf kopf = DateiverwaltungUa::leseBildkopf(bytes);
            // The header states the size as stored. For a photo taken a quarter turned the sides
            // are swapped, so 4000 by 3000 counts as 3000 by 4000, and a given width of 150 goes
            // with a height of 200.
            QSizeF own = kopf.groessen.isEmpty() ? QSizeF() : QSizeF(kopf.groessen.first());
            if (kopf.vierteldrehung)
                own.transpose();
            // None given: insertPicture sizes it for its room.
            if (size.width() > 0 || size.height() > 0)
                size = sizeInProportion(size, own);
            const Ergebnis r = insertPicture(c, bytes, size, nameOf.value(p.file));
            if (r.erledigt())
                continue;
            why.insert(p.file, r.grund());
        }
        // Reached only for a refused picture: the one character selected above is taken out, so
        // that no empty box stays behind.
        c.removeSelectedText();
    }
    // Runs forward through the places, unlike the replacing, so that the messages come in the
    // order of the text.
    if (refused)
        for (const Found& p : std::as_const(found))
            if (const QString w = why.value(p.file); !w.isEmpty() && !refused->contains(w))
                *refused << w;
}

// The pictures HTML brought in between from and to are read now, within the
// work of the paste, so that one refused is named at once and left out
// rather than drawn as an empty box; each reason once.
void readHtmlPictures(QTextCursor& cursor, int from, int to, QStringList* refused)
{
    QTextDocument* doc = cursor.document();
    // Only this kind of document can tell why it refused a picture; in any other the pictures stay
    // as the HTML brought them.
    const auto* safe = dynamic_cast<const PictureSafeDocument*>(doc);
    if (!safe)
        return;
    QStringList reasons;
    QList<int> leftOut;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= from || f.position() >= to || !f.charFormat().isImageFormat())
                continue;
            const QTextImageFormat img = f.charFormat().toImageFormat();
            const QUrl name(img.name());
            QString why;
            if (isOwnPictureName(name.toString())) {
                // Ours only with its bytes here (not another text's).
                if (!pictureBytes(doc, img).isEmpty())
                    continue;
            } else {
                // Asking for the resource makes a QTextDocument load it if it does not hold it
                // yet, so the refusal is looked up only after that attempt.
                const bool held = doc->resource(QTextDocument::ImageResource, name).isValid();
                why = safe->refusal(name);
                if (why.isEmpty() && held)
                    continue;
            }
            // Nothing to show (no address, another text's picture): no icon either.
            if (why.isEmpty())
                why = QStringLiteral("Das Bild „%1“ kann nicht gelesen werden.").arg(name.toString().left(80));
            if (!reasons.contains(why))
                reasons << why;
            // The walk goes forward, so this list is ascending; the removal below relies on that
            // when it runs through it backwards.
            for (int i = 0; i < f.length(); ++i)
                leftOut << f.position() + i;
        }
    // From the end on, so that the positions before stay.
    QTextCursor c(doc);
    for (auto it = leftOut.crbegin(); it != leftOut.crend(); ++it) {
        c.setPosition(*it);
        c.setPosition(*it + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    if (refused)
        *refused << reasons;
}

// Dragged files: only their pictures are taken, never their names as text.
bool onlyFiles(const QMimeData* data)
{
    // text/plain is asked for by its format because hasText() is also true for mere addresses,
    // which would make dragged files look like text.
    return data->hasUrls() && !data->hasFormat(QStringLiteral("text/plain")) && !data->hasHtml();
}
} // namespace

// A quick check for drag and paste that reads no picture. True is therefore no promise:
// insertMimeData may still refuse the picture once it has its bytes.
bool canInsertMimeData(const QMimeData* data, bool allowPictures)
{
    if (!data)
        return false;
    // Must come before the test for mere files, which would otherwise turn away a dragged PNG.
    if (allowPictures && (DateiverwaltungUa::hatBild(data) || !pictureFileNames(data).isEmpty()))
        return true;
    if (onlyFiles(data))
        return false;
    return data->hasFormat(QString::fromLatin1(TextXml::kMimeType)) || data->hasHtml() || data->hasText();
}

// Tries our own format, then picture files, then picture data, then HTML and last plain text. The
// first that applies usually settles the result; true means that something was put in, though
// single pictures may have been refused.
bool insertMimeData(QTextCursor& cursor, const QMimeData* data, const ClipboardXml* xml, bool allowPictures,
                    QStringList* refused)
{
    if (!data)
        return false;
    const PictureReading pictures(cursor.document());
    const QString xmlType = QString::fromLatin1(TextXml::kMimeType);
    // When our own format cannot be inserted, the other forms of the same data still get their
    // turn.
    if (xml && data->hasFormat(xmlType) && TextXml::insert(cursor, data->data(xmlType), xml->objects))
        return true;
    if (allowPictures) {
        // Picture files: those the picture rule takes go in; a refused one
        // leaves the text as it was, its file name included.
        const QStringList files = pictureFileNames(data);
        if (!files.isEmpty()) {
            // One edit block around all the files, so that a single undo takes back the whole
            // drop.
            cursor.beginEditBlock();
            bool any = false;
            for (const QString& path : files) {
                const Ergebnis r = insertPictureFile(cursor, path);
                any = r.erledigt() || any;
                if (r.fehlgeschlagen() && refused)
                    *refused << r.grund();
            }
            cursor.endEditBlock();
            return any;
        }
        // Data that also brings HTML is left to the branch below, so that the text around a
        // picture is not lost.
        if (DateiverwaltungUa::hatBild(data) && !data->hasHtml()) {
            // PNG and JPEG data go in as they came; other kinds as PNG.
            QByteArray bytes;
            // Stops at the first image format that yields bytes. They may be of a kind other than
            // PNG or JPEG; the picture is then decoded from the data instead.
            for (const QString& typ : data->formats())
                if (typ.startsWith(QLatin1String("image/")) && !(bytes = data->data(typ)).isEmpty())
                    break;
            QImage image;
            Ergebnis r = pictureKind(bytes).isEmpty()
                             ? DateiverwaltungUa::leseBild(data, QString(), image,
                                                           pictureReadSide(cursor.document(), cursor.selectionStart()))
                             : insertPicture(cursor, bytes);
            // An image that is not null was decoded and still has to go in, as PNG. After the
            // direct way it is null, as the bytes are already in the text.
            if (r.erledigt() && !image.isNull()) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                r = image.save(&buffer, "PNG") ? insertPicture(cursor, png) : Ergebnis::NichtsGefunden;
            }
            if (r.fehlgeschlagen() && refused)
                *refused << r.grund();
            // Success and refusal both end here; only when no picture was found does the data's
            // text get its chance.
            if (!r.nichtsGefunden())
                return r.erledigt();
        }
    }
    if (onlyFiles(data) || (!data->hasHtml() && !data->hasText()))
        return false;
    cursor.beginEditBlock();
    // The insertion replaces the selection, so the new text begins at the selection's start,
    // wherever the cursor itself stood. The start is noted now because the selection is gone
    // afterwards.
    const int from = cursor.selectionStart();
    if (data->hasHtml()) {
        // Its local pictures are taken as their files' bytes first, in a
        // document not laid out, so that none is decoded before it is drawn.
        QTextDocument* target = cursor.document();
        // The scratch document takes over the base address, the font and the width, so that
        // relative addresses and picture sizes come out as they would in the target.
        PictureSafeDocument scratch;
        scratch.setBaseUrl(target->baseUrl());
        scratch.setDefaultFont(target->defaultFont());
        if (target->textWidth() > 0)
            scratch.setTextWidth(target->textWidth());
        QTextCursor in(&scratch);
        in.insertFragment(QTextDocumentFragment::fromHtml(data->html(), &scratch));
        takeLocalHtmlPictures(in, 0, scratch.characterCount(), refused);
        // The pictures' bytes must be in the target before readHtmlPictures runs, which takes out
        // pictures of ours whose bytes it does not find there.
        copyPictureResources(&scratch, target);
        cursor.insertFragment(QTextDocumentFragment(&scratch));
        readHtmlPictures(cursor, from, cursor.position(), refused); // the others by our rule
    } else {
        cursor.insertText(data->text());
    }
    cursor.endEditBlock();
    return true;
}

// The object under a point, with its rectangle in page coordinates and its position. A page that
// does not exist gives an empty hit; it is not moved to the nearest one as in positionAtPagePoint.
ObjectHit objectAtPagePoint(PagedDocument& pages, int page, QPointF point)
{
    ObjectHit hit;
    QTextDocument* doc = pages.document();
    if (!doc)
        return hit;
    if (page < 0)
        return hit;
    const QList<PageSlice>& all = pages.pagesThrough(page);
    if (page >= all.size())
        return hit;
    const int pos = positionAtPagePoint(pages, page, point);
    const QMarginsF m = pages.margins();
    // The hit test gives a place between characters. For an object at 7, a point on its right half
    // may give 8, so the character before is tried as well.
    for (int c : {pos, pos - 1}) {
        if (c < 0)
            continue;
        const QTextBlock block = doc->findBlock(c);
        if (!block.isValid() || !block.layout())
            continue;
        TextObjectPtr object;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (c >= frag.position() && c < frag.position() + frag.length()) {
                object = objectOf(frag.charFormat());
                break;
            }
        }
        if (!object)
            continue;
        const QTextLayout* layout = block.layout();
        const QTextLine line = layout->lineForTextPosition(c - block.position());
        if (!line.isValid())
            continue;
        const QPointF origin = layoutOrigin(doc, block);
        const QSizeF size = object->size();
        // Objects stand on the baseline: with the origin at 700, the line at 40, an ascent of 30,
        // the page's top at 700 and a margin of 50 it lies at 120, and an object 20 high reaches
        // from 100 to 120.
        const qreal baseline = origin.y() + line.y() + line.ascent() - all[page].top + m.top();
        const QRectF rect(m.left() + origin.x() + line.cursorToX(c - block.position()), baseline - size.height(),
                          size.width(), size.height());
        // The fuzzy hit also answers for points beside an object, so the rectangle has the last
        // word.
        if (rect.contains(point)) {
            hit.object = object;
            hit.rect = rect;
            hit.position = c;
            return hit;
        }
    }
    return hit;
}

// The floor follows m_limit steps behind the count: with a limit of 100, step 100 asks for a floor
// of 0 and step 101 for 1. The maximum keeps a floor once reached from sinking here when the count
// is lower than before.
void UndoFloor::stepAdded()
{
    ++m_steps;
    m_floor = std::max(m_floor, m_steps - m_limit);
}

} // namespace richtext

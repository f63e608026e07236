#pragma once
#include "richtext/TextObjects.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QTextCursor;
class QTextDocument;

namespace richtext {

// Our own document format in XML: page, named styles, paragraphs with their
// runs, pictures and objects. An object is the element of its own name
// (such as "FTGraph"); reading asks a factory for it, and an element no
// factory knows yields nothing. Lengths are points.
namespace TextXml {

// What the root element says about who wrote it; reading ignores it.
struct Identity {
    QString creator;
    QString fileType;
    QString fileVersion;
    QString documentTag;
};

// The clipboard type of a selection in this format.
inline const char* kMimeType = "application/x-kalvestra-text+xml";

QByteArray write(const QTextDocument* doc, const QPageLayout& page, const Identity& identity);
// The selected part of a document (the clipboard).
QByteArray writeSelection(const QTextCursor& selection, const Identity& identity);

// Replaces the document by the XML's content and gives the page it states
// (else page stays). False for text that is no such XML (the document is
// then in an undefined state: read into a fresh one). error: the reader's
// message; refusedPictures: the messages for the pictures the picture rule
// refused (kept, shown as a frame that says why).
bool read(const QByteArray& xml, QTextDocument* doc, QPageLayout& page, const ObjectFactory& objects,
          QString* error = nullptr, QStringList* refusedPictures = nullptr);
// Inserts the paragraphs of the XML at the cursor (replacing its selection)
// as one undo step; the page and styles it names are not taken. False when
// it is no such XML; nothing is inserted then.
bool insert(QTextCursor& cursor, const QByteArray& xml, const ObjectFactory& objects);

} // namespace TextXml

} // namespace richtext

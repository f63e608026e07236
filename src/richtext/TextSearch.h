#pragma once
#include <QString>

class QTextDocument;

namespace richtext {

// Where a search found its text: document positions, end behind the last character.
struct Fundstelle {
    int start = -1;
    int end = -1;
    bool gefunden() const { return start >= 0; }
};

// The first occurrence of text from position `from` on (to the end, no
// wrapping): letter case ignored, the text as plain characters, within one
// paragraph (never across a paragraph's end). Nothing for an empty text.
Fundstelle search(const QTextDocument* doc, const QString& text, int from);

} // namespace richtext

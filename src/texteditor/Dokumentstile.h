#pragma once

class QTextDocument;

// The editor's named styles, added to a document after every load: three
// character styles ("Title", "Emphasis", "Figure") and three paragraph styles
// ("Indented", "Title", "Wild and Crazy"). A style the document already has
// under that name stays as it is.
namespace Dokumentstile {
void loadCharacterStyles(QTextDocument* doc);
void loadParagraphStyles(QTextDocument* doc);
} // namespace Dokumentstile

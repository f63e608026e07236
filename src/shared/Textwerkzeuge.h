#pragma once
#include <QChar>
#include <QString>
#include <QStringList>

// Editing tools of the windows that show a plain text with line-end marks,
// replace-all and an encoding popup (remarks and notes windows).
namespace Textwerkzeuge {

// The paragraph mark shown in front of every line end.
inline const QChar kMarke = QChar(0x00B6);
QString markenEin(const QString& text);
// Removes every mark directly in front of a line end; other marks stay.
QString markenAus(const QString& text);

// Every occurrence of such (letter case ignored, left to right, without
// overlaps) replaced by ersatz as typed. An empty search text changes nothing.
// ersatz comes from a one-line field that a paste fills with anything; it
// goes in as typing would have made it (wieGetippt).
QString ersetzeAlle(const QString& text, const QString& such, const QString& ersatz);

// Text pasted or dropped into a report text, or read from a file into one,
// as typing would have made it: Tab moves on there, so a tab becomes a blank;
// the other control characters cannot be typed and are dropped, and so are
// the bidirectional embedding, override and isolate marks (U+202A to U+202E,
// U+2066 to U+2069), which would turn a printed line round. Line ends stay
// (CR LF and CR as LF), and the line and paragraph separators (U+2028,
// U+2029) become one.
QString wieGetippt(const QString& text);

// Encoding code of a "Codierung" popup row for the file readers: "Win" for
// "WindowsLatin1", "mac" for "MacRoman", "" for the rest ("UTF-8", "ANSI").
QString codeAusPopup(const QString& popupText);

// A list in a sentence: "A", "A und B", "A, B und C" (or with "oder"); ""
// for none.
QString aufzaehlung(const QStringList& teile, const QString& bindewort = QStringLiteral("und"));

// A name or text in German quotation marks: „text“.
QString inAnfuehrung(const QString& text);

} // namespace Textwerkzeuge

#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The texts of the remarks window: the one-text view and its split back into
// three sections, and the composed texts of the previous half-year's view and
// of the print.
namespace BemText {

struct Abschnitte {
    QString s1, s2, s3;
    bool operator==(const Abschnitte&) const = default;
    QString& operator[](int i) { return i == 0 ? s1 : i == 1 ? s2 : s3; }
    const QString& operator[](int i) const { return i == 0 ? s1 : i == 1 ? s2 : s3; }
};

// The three section headings (globalsModule::t1, elements 1 to 3; the fixed
// texts while those are not set).
QStringList ueberschriften();
// The fixed heading texts "Bemerkungen (z.B. Neigungskurse):", ...
QStringList festeUeberschriften();

// The text view: heading 1, its section, an empty line, heading 2, ...
QString zusammensetzen(const Abschnitte& a);

// Splits the text view at the lines that are exactly the three headings, in
// this order (letter case and surrounding blanks ignored); each section is the
// text between its heading line and the next, trimmed. False when a heading
// line is missing or text stands above the first one: the sections are then
// untouched. A text of nothing but blanks gives three empty sections.
bool zerlege(const QString& text, Abschnitte& a);

// Start and length of the first occurrence of each heading that occurs
// (letter case ignored), for colouring.
QList<QPair<int, int>> ueberschriftStellen(const QString& text);

// The previous half-year's view: fixed headings, one line end between parts.
QString vorjahrText(const Abschnitte& a);
// The printed block: fixed headings, an empty line between the parts.
QString druckText(const Abschnitte& a);

} // namespace BemText

#pragma once
#include "shared/RemarkReader.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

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

// The text view: heading 1 (globalsModule::BemUeberschriften), its section,
// an empty line, heading 2, ...
QString zusammensetzen(const Abschnitte& a);

// The text view cut into its sections.
struct Aufteilung {
    bool ok = false;
    QString grund;   // why not, when not ok
    QString hinweis; // what went into no section (globalsModule::BemWeggelassen), "" when all did
    globalsModule::BemZerlegung zerlegung;
};
// Splits the text view by the rule of every remark text
// (globalsModule::ZerlegeBemText: each section under its own heading, in any
// order). The view always shows the three headings, so a missing one (its
// text would land in the section above) and one standing twice refuse the
// split: a stays untouched. A text of nothing but blanks gives three empty
// sections.
Aufteilung zerlege(const QString& text, Abschnitte& a);

// After a single file was read into the fields: which sections it gave and
// which fields kept their text because the file lacks their heading; "" when
// it held all three.
QString teilweiseUebernommen(const std::array<bool, 3>& gefunden);

// Start and length of each heading where it begins its line (the first time),
// for colouring.
QList<QPair<int, int>> ueberschriftStellen(const QString& text);

// The previous half-year's view: fixed headings, one line end between parts.
QString vorjahrText(const Abschnitte& a);
// The printed block: fixed headings, an empty line between the parts.
QString druckText(const Abschnitte& a);

} // namespace BemText

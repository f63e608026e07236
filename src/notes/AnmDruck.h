#pragma once
#include "notes/AnmerkungDatei.h"
#include "printing/Druck.h"

#include <QDate>
#include <QList>
#include <QStringList>

// The printed notes report "Bericht zu den Fächern": per pupil a heading with
// the date and the name, then the notes cut into entries at every "*" that
// begins a line, after blanks or none (one per course teacher's contribution,
// as the notes import writes its heading lines), each followed by a rule.
namespace Ausdrucke {
constexpr int kMaxEintraege = 20;
constexpr int kUmbruchY = 760; // an entry starting below this goes to a new page
constexpr int kUnten = 40;     // a line's base line stays this far above the page's lower edge

// Whether the "*" at i begins an entry: it is the first character of its
// line but blanks (" * Mathematik (Herr X) :"); a "*" inside a line
// ("Mitschüler*innen") is text.
bool beginntEintrag(const QString& text, qsizetype i);
// The entries of a notes text: each from a "*" that begins an entry up to the
// line of the next such "*" (the blanks in front of that "*" belong to
// neither). Text in front of the first entry is left out; a text without such
// a "*" is one entry. With more than 20 entries the 20th is "usw.".
QStringList AnmZerlege(const QString& text);

// One pupil's report from the top of a fresh page (SeiteEinrichten). A pupil
// without notes gets nothing drawn; printed tells which. An entry longer than
// the rest of the page goes on on the next page under a repeated heading.
// The notes are read at ort (the notes window's folder and half-year).
void DruckAnmerkungen(Druck::Surface& g, int w, int h, int schNummer, bool& printed, const QDate& heute,
                      const Anmerkungen::Ort& ort = Anmerkungen::Ort::jetzt());
} // namespace Ausdrucke

namespace AnmDruck {
// The window's print command: with vorschau the first selected pupil is
// previewed (its print button prints all of them), else all selected pupils
// are printed; each pupil with notes starts on a new page, pupils without
// notes take none. Pupils whose names make no file name, and pupils whose
// notes file cannot be read, are passed over (the preview shows the first
// selected of the others) and named in one message at the end. False when
// nothing went to the printer. Read at ort: the window's folder and half-year.
bool drucke(const QList<int>& ausgewaehlt, bool vorschau, const Anmerkungen::Ort& ort = Anmerkungen::Ort::jetzt());
} // namespace AnmDruck

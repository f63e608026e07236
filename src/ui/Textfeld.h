#pragma once
#include <QList>
#include <QString>

class QLineEdit;

// Single-line fields that save a text column. A line edit holds at most
// 32767 characters and cuts a longer text it is given, so a longer stored
// text would be written back shortened by a save that changed nothing. The
// save therefore takes the stored text while the field still shows it, and a
// length check tells about every value longer than its field allows: typed
// text stops the save, stored text is written back whole.
namespace ui::Textfeld {
// The longest text a save takes from typing: names (surname, first name,
// class and subject names) and short codes (class, sex, teacher codes).
inline constexpr int kName = 100;
inline constexpr int kKuerzel = 20;

// Whether the field still shows what it was given for a stored text (cut to
// the field's length, when that was longer).
bool unveraendert(const QLineEdit* feld, const QString& angezeigt);
// What a save writes for the field: the stored text while the field shows it
// unchanged, else the text in the field.
QString wert(const QLineEdit* feld, const QString& gespeichert);

struct Pruefung {
    QString bezeichnung; // the field's caption: "Name"
    QString wert;        // what the save would write
    bool gespeichert;    // wert is the stored text, unchanged
    int hoechstens;
};
// Before a save: one message for every value longer than its maximum. True
// when the save may go on (no such value, or only stored ones, which are
// written back as they are); false when a typed one is too long: nothing may
// be saved, and the input stays.
bool laengenPruefen(const QList<Pruefung>& felder);
} // namespace ui::Textfeld

#pragma once
#include "remarks/BibliothekFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

// One block library of the remarks window ("Neigung.txt" for section 1,
// "Leistung.txt" for section 2): its slots, the rows of its combo box and its
// slot count, kept in step so that row r of the box is slot r.
class Bausteinliste {
public:
    struct Slot {
        QString label; // "4:Sport"; empty for a free slot added by reading
        QString text;  // the block; empty = free slot
    };

    QList<Slot> zeilen; // rows 0..4 at creation
    QStringList box;    // rows of the combo box
    int boxIndex = -1;  // selected row of the combo box
    int anzahl = 0;     // highest row the listing and the writer cover

    Bausteinliste();

    // The three default slots "1:", "2:", "3:", "1:" selected, count 3.
    void standard();
    // The zeilen of a file's entries, then three free zeilen; the first free one
    // is selected.
    void uebernehme(const QList<BibliothekFormat::Eintrag>& eintraege);
    // The entries the writer puts into the file (rows 0..anzahl).
    QList<BibliothekFormat::Eintrag> eintraege() const;

    // The row a store with this combo box text goes to: the picked row when its
    // number matches, else the row showing that number, else that number's row
    // or the first free slot when those are free. kKeiner for an empty text
    // (nothing to do), kUngueltig when the text names no slot.
    static constexpr int kKeiner = -1;
    static constexpr int kUngueltig = -2;
    int zielZeile(const QString& boxText, int gewaehlt) const;
    // Puts label and cleaned text into the row.
    void setzeBlock(int zeile, const QString& label, const QString& text);

    // Empty line, label, block for every row 0..anzahl.
    QString auflistung() const;

    // Leading number of a slot label ("12:Chor" -> 12), -1 without one.
    static int nummer(const QString& label);

private:
    void groesse(int anzahlZeilen);
};

namespace BemBibliothek {
// Reads the library file into the list; a missing file (or no folder) leaves
// the list as it is and returns false. An unreadable file is reported. The
// blocks are taken as a paste would be (Textwerkzeuge::wieGetippt).
bool lesen(const QString& ordner, const QString& name, Bausteinliste& liste);
// Writes rows 0..anzahl; false without a folder, in a class open read-only
// (said, NurLesen) or when the file cannot be written (reported).
bool speichern(const QString& ordner, const QString& name, const Bausteinliste& liste);
// Whether storing text with label into the row may go on: a row that holds
// a block other than that asks first, naming the block and the file name
// ("Abbrechen" on Enter and Esc); a free row or the same block asks nothing.
bool ersetzenErlaubt(const Bausteinliste& liste, int zeile, const QString& label, const QString& text,
                     const QString& name);
// The help text of the library in "Neigung.txt" (section 1) or "Leistung.txt".
QString hilfetext(bool abschnitt1);
} // namespace BemBibliothek

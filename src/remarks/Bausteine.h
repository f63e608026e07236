#pragma once
#include "shared/Ergebnis.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

// The building-block category files of the text-block window: one file per
// category in the folder "Verhalten" of the building-block folder, written by
// hand. Block n of a file starts with its marker "B<n>:" (also "B<n> :",
// "B <n>:", "B <n> :", any letter case) and runs to the marker of block n + 1;
// numbering stops at the first number without a marker.
namespace Bausteine {
// The blocks of a file's text: each from its marker's colon (the blank after it
// kept) to the earliest marker of the next number, trailing blanks and line
// ends dropped; line ends inside a block become "\n". Text before the first
// marker belongs to no block.
QStringList bloecke(const QString& text);
// The blocks of a file's bytes in the encoding of the code ("Win..." =
// Windows Latin 1, "Mac..." = MacRoman), else in the one the bytes show
// (TextCodec::decodeImport), taken as a paste would be (Textwerkzeuge::wieGetippt).
QStringList bloecke(const QByteArray& bytes, const QString& code);

// Whether a folder item is a category: its name holds none of "Store",
// "-Texte" and "_" (any letter case).
bool istKategorie(const QString& name);
// The category names among the names, in German name order.
QStringList kategorien(const QStringList& namen);
// The category items (files and sub-folders) of a folder, in German name order.
QStringList kategorienIn(const QString& ordner);

// Reads the category file name in the folder into bloecke: NichtsGefunden
// when there is no such item; Fehler, naming it, when it is a folder or cannot
// be read (bloecke untouched then).
Ergebnis lesen(const QString& ordner, const QString& name, const QString& code, QStringList& bloecke);

// ---- The text-block window

// The composed text with a block appended: the block without the blanks and
// line ends in front of it, after one blank (none at the start of the text or
// after a blank or line end that ends it); a block of blanks adds nothing.
QString angefuegt(const QString& text, const QString& block);
// The caption of a category button: the item's name without ".txt" (any case).
QString beschriftung(const QString& kategorie);

// The window holds thirty category buttons.
constexpr int kKnoepfe = 30;
// Place of category button i (0..29): three rows of eight from the left, then
// two columns of three from the bottom row upwards.
QRect knopfPlatz(int i);
// Fill of a row of the block list: even rows that are not selected #FFEBE8,
// the others white.
QColor zeilenFarbe(int zeile, bool gewaehlt);
} // namespace Bausteine

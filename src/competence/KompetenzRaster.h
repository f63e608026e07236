#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// What a competence grid file says: name, level labels, school line, heading,
// four areas with title, salutation and up to eight competences each.
// Arrays keep the window's indexes: kompetenz 0..33 (area k, competence l at
// 8 * (k - 1) + l), KompetenzTitel and KompetenzAnrede 0..5 (1..4 used),
// KompetenzSkala 0..6 (1..SkalaAnz used).
struct KompetenzRaster {
    QStringList kompetenz = QStringList(34);
    QString KompArt;
    QString Kompetenzname;
    QStringList KompetenzTitel = QStringList(6);
    QStringList KompetenzAnrede = QStringList(6);
    QStringList KompetenzSkala = QStringList(7);
    int SkalaAnz = 0;
    QString Schule;
    QString Kompueberschrift;
};

namespace KompetenzRasterLeser {
// Grid kind of a grid file name: "Fueb" when the name contains
// "KompetenzenFueb" (any case), else the name from its 9th character up to the
// first "." of that rest ("KompetenzIVK.txt" gives "zIVK"); "" for short names.
QString kompArt(const QString& dateiname);

// Splits text at sep into fields[1..]; count = number of fields, at most
// fields.size() - 1 (further fields are dropped), one less when the last
// stored field is empty. Entry 0 and entries above count are not touched.
int zerlege1(const QString& text, const QString& sep, QStringList& fields);

// Reads a grid text into r for the file name dateiname: the grid kind, then
// clears competences, titles, salutations and the heading; an empty text ends
// there (name, levels and school line stay those of the grid read before).
// Markers are found by their first occurrence, letters compared ignoring case.
void lese(const QString& dateiname, const QString& text, KompetenzRaster& r);
} // namespace KompetenzRasterLeser

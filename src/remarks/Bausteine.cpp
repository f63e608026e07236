/*
 * Cuts hand-written text files into numbered blocks and supplies the small rules a window needs to
 * offer them: file names, captions, button places and row colours. lesen fetches the bytes of one
 * file and hands them to the byte form of bloecke, which decodes them and passes the text to the
 * string form, where the cutting is done. kategorienIn lists a folder and leaves filter and order
 * to kategorien. No result is kept between calls, so the functions can be called in any order.
 */
#include "remarks/Bausteine.h"

#include "shared/GermanSort.h"
#include "shared/TextCodec.h"
#include "shared/Textwerkzeuge.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace Bausteine {
namespace {
struct Marke {
    qsizetype start; // position of the "B"
    qsizetype ende;  // position after the colon
    // Points into the searched text, so that string must stay alive and unchanged as long as the
    // markers are used.
    QStringView nummer;
};

// Every marker of the text in order. A marker holds one "B" only, at its
// start, so markers never overlap and one pass finds them all.
QList<Marke> marken(const QString& text)
{
    static const QRegularExpression muster(QStringLiteral("B ?([0-9]+) ?:"), QRegularExpression::CaseInsensitiveOption);
    QList<Marke> m;
    auto it = muster.globalMatch(text);
    while (it.hasNext()) {
        const auto treffer = it.next();
        m << Marke{treffer.capturedStart(), treffer.capturedEnd(), treffer.capturedView(1)};
    }
    return m;
}

// Numbers are written without leading zeros: "B01:" marks no block.
bool istNummer(const Marke& m, int n)
{
    // Compared as text, so a digit run too long for an int simply matches no block instead of
    // overflowing.
    return m.nummer == QString::number(n);
}

void abschneiden(QString& block)
{
    qsizetype n = block.size();
    while (n > 0 && block.at(n - 1).isSpace())
        --n;
    block.truncate(n);
}
} // namespace

QStringList bloecke(const QString& rohtext)
{
    const QString text = TextCodec::normalizeLineEnds(rohtext);
    const QList<Marke> m = marken(text);
    QStringList ergebnis;
    qsizetype i = 0;
    while (i < m.size() && !istNummer(m[i], 1))
        ++i;
    if (i == m.size())
        return ergebnis;
    // Markers with an unexpected number are passed over and stay in the block: "B1: a B3: b B2: c"
    // gives " a B3: b" and " c". An empty block is kept too, so entry n - 1 is block n.
    for (int n = 1;; ++n) {
        const qsizetype von = m[i].ende;
        qsizetype k = i + 1;
        while (k < m.size() && !istNummer(m[k], n + 1))
            ++k;
        QString block = text.mid(von, (k < m.size() ? m[k].start : text.size()) - von);
        abschneiden(block);
        ergebnis << block;
        if (k == m.size())
            break;
        i = k;
    }
    return ergebnis;
}

QStringList bloecke(const QByteArray& bytes, const QString& code)
{
    // Into a report text as a paste would go.
    return bloecke(Textwerkzeuge::wieGetippt(TextCodec::decodeImport(bytes, TextCodec::chosenEncoding(code))));
}

bool istKategorie(const QString& name)
{
    for (const char* teil : {"Store", "-Texte", "_"})
        if (name.contains(QLatin1String(teil), Qt::CaseInsensitive))
            return false;
    return true;
}

QStringList kategorien(const QStringList& namen)
{
    QStringList gewaehlt;
    for (const QString& n : namen)
        if (istKategorie(n))
            gewaehlt << n;
    QStringList schluessel = gewaehlt;
    QList<int> index(gewaehlt.size());
    std::iota(index.begin(), index.end(), 0);
    GermanSort::sortiere(schluessel, index);
    QStringList sortiert;
    // Read back from the untouched names, as schluessel is a copy given away for sorting.
    for (int k : index)
        sortiert << gewaehlt[k];
    return sortiert;
}

QStringList kategorienIn(const QString& ordner)
{
    // Hidden items are no categories a teacher made.
    return kategorien(QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
}

Ergebnis lesen(const QString& ordner, const QString& name, const QString& code, QStringList& bloecke)
{
    const QString pfad = QDir(ordner).filePath(name);
    if (QFileInfo(pfad).isDir())
        return Ergebnis::fehler(QLatin1Char('"') + name + QStringLiteral("\" ist ein Ordner, keine Bausteindatei."));
    QByteArray bytes;
    const Ergebnis r = TextCodec::readBytes(pfad, bytes);
    // The qualified name is needed because the parameter bloecke hides the functions.
    if (r.erledigt())
        bloecke = Bausteine::bloecke(bytes, code);
    return r;
}

QString angefuegt(const QString& text, const QString& block)
{
    qsizetype von = 0;
    while (von < block.size() && block.at(von).isSpace())
        ++von;
    const QString rest = block.mid(von);
    if (rest.isEmpty())
        return text;
    if (text.isEmpty() || text.back().isSpace())
        return text + rest;
    return text + QLatin1Char(' ') + rest;
}

QString beschriftung(const QString& kategorie)
{
    const QLatin1String endung(".txt");
    // A bare ".txt" keeps its name, as the button would otherwise have no caption.
    if (kategorie.size() > endung.size() && kategorie.endsWith(endung, Qt::CaseInsensitive))
        return kategorie.chopped(endung.size());
    return kategorie;
}

QRect knopfPlatz(int i)
{
    constexpr int breite = 95, hoehe = 22;
    constexpr int zeilen[3] = {12, 37, 62};
    if (i >= 0 && i < 24)
        return QRect(18 + 96 * (i % 8), zeilen[i / 8], breite, hoehe);
    // Button 24 gets x 787 in the bottom row (y 62), button 28 x 883 in the middle one (y 37).
    if (i >= 24 && i < kKnoepfe) {
        const int spalte = (i - 24) / 3;
        return QRect(spalte == 0 ? 787 : 883, zeilen[2 - (i - 24) % 3], breite, hoehe);
    }
    return {};
}

QColor zeilenFarbe(int zeile, bool gewaehlt)
{
    return !gewaehlt && zeile % 2 == 0 ? QColor(0xFF, 0xEB, 0xE8) : QColor(Qt::white);
}
} // namespace Bausteine

// Feeds arbitrary bytes as a pupil's absence file: written to disk, found by
// its name and read back as the imports read it, then split into the four
// totals and their values. Whatever line 1 holds (no line, thousands of
// fields, huge numbers, odd encodings), nothing may index out of range, the
// file must read as its bytes do, and a field is taken only when it is a
// count a half-year can hold, as the digits say; the imports' reader takes a
// line only with a ";", the pupil's name and class in fields 1 and 2, a count
// at all and no more unexcused than absent, and names the rest. Half of the
// inputs (first byte odd) get the pupil's own name and class put before
// them, so that the counts behind are reached as often as a stranger's line.
#include "Pruefe.h"
#include "absences/FehlzeitenDaten.h"
#include "absences/FehlzeitenDruck.h"
#include "absences/FehlzeitenImport.h"
#include "shared/FileHelpers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// One folder per run, removed at exit.
const std::string& ordner()
{
    static const std::string* o = [] {
        std::string vorlage = (std::filesystem::temp_directory_path() / "fuzz_fehlzeiten-XXXXXX").string();
        if (!::mkdtemp(vorlage.data()))
            std::abort();
        auto* pfad = new std::string(vorlage);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ordner(), ec);
        });
        return pfad;
    }();
    return *o;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size > 0 && (data[0] & 1))
        bytes = QByteArrayLiteral("M\xC3\xBCller, Anna Lena;7a;") + bytes.mid(1);
    size = size_t(bytes.size());
    const QString name = FehlzeitenImport::dateiname(QStringLiteral("Müller"), QStringLiteral("Anna Lena"));
    const DateiFund ziel = DateiverwaltungUa::PruefeFileNativ(QByteArray::fromStdString(ordner()), name);
    std::FILE* f = std::fopen(ziel.nativ.constData(), "wb");
    pruefe(f != nullptr);
    pruefe(std::fwrite(bytes.constData(), 1, size, f) == size);
    std::fclose(f);

    QString zeile, ausDatei;
    const bool hatZeile = DateiverwaltungUa::ersteZeile(bytes, zeile);
    const auto fund = DateiverwaltungUa::leseErsteZeile(
        DateiverwaltungUa::PruefeFile(QString::fromStdString(ordner()), name), ausDatei);
    pruefe(fund.art() == (hatZeile ? Ergebnis::Erledigt : Ergebnis::NichtsGefunden) || size > 64 * 1024);
    // The one reader of both imports, on the folder's listing.
    Fehlzeiten::Summen gelesen;
    const FehlzeitenImport::Fuer fuer{QStringLiteral("Müller"), QStringLiteral("Anna Lena"), QStringLiteral("7a"),
                                      QStringLiteral("Müller, Anna Lena")};
    const Ergebnis imp = FehlzeitenImport::lies(DateiverwaltungUa::Ordnerinhalt(QByteArray::fromStdString(ordner())),
                                                name, fuer, gelesen);
    if (!hatZeile) {
        pruefe(bytes.isEmpty());
        pruefe(imp.nichtsGefunden());
        return 0;
    }
    if (size <= 64 * 1024)
        pruefe(ausDatei == zeile);
    pruefe(!zeile.contains(QLatin1Char('\n')) && !zeile.contains(QLatin1Char('\r')));

    const Fehlzeiten::Summen s = FehlzeitenImport::felder(zeile);
    std::array<int, 4> werte{};
    bool alleZahlen = true;
    for (int k = 0; k < 4; ++k) {
        pruefe(!s[k].contains(QLatin1Char(';')));
        pruefe(s[k] == s[k].trimmed());
        // A field is a count exactly when it is empty (0) or digits only
        // within what a half-year holds; nothing else is read as a number.
        const auto w = Fehlzeiten::wert(s[k], k);
        bool ziffern = true;
        for (const QChar c : s[k])
            ziffern = ziffern && c >= u'0' && c <= u'9';
        // The digits' value without leading zeros; -1 when it is too long to matter.
        QString ohneNullen = s[k];
        while (ohneNullen.startsWith(QLatin1Char('0')))
            ohneNullen.remove(0, 1);
        const qint64 soll = !ziffern ? -1 : ohneNullen.size() > 9 ? -1 : ohneNullen.toLongLong();
        pruefe(w.has_value() == (s[k].isEmpty() || (soll >= 0 && soll <= Fehlzeiten::hoechstens(k))));
        if (!w) {
            alleZahlen = false;
            continue;
        }
        pruefe(*w >= 0 && *w <= Fehlzeiten::hoechstens(k));
        pruefe(*w == (s[k].isEmpty() ? 0 : soll));
        werte[k] = *w;
        // A stored value shows as a cell that stores the same value again.
        pruefe(Fehlzeiten::wert(Fehlzeiten::zelle(*w), k) == *w);
    }
    // The row is taken whole or named: never part of it.
    const auto zeilenwerte = Fehlzeiten::werte(s);
    pruefe(zeilenwerte.has_value() == alleZahlen);
    pruefe(Fehlzeiten::keineAnzahlen(s).isEmpty() == alleZahlen);
    // The line names him when it begins with his name and class as the
    // absence program writes them (any further field aside).
    const QString fremd = FehlzeitenImport::fremd(zeile, fuer);
    if (zeile.startsWith(QStringLiteral("Müller, Anna Lena;7a;")) || zeile == QStringLiteral("Müller, Anna Lena;7a"))
        pruefe(fremd.isEmpty());
    // Taken exactly when line 1 has a ";", names him, holds a count at all,
    // its totals are counts and no more is unexcused than absent; anything
    // else is named, never passed over.
    const bool leer = s[0].isEmpty() && s[1].isEmpty() && s[2].isEmpty() && s[3].isEmpty();
    const bool genommen = zeile.contains(QLatin1Char(';')) && fremd.isEmpty() && !leer && zeilenwerte &&
                          (*zeilenwerte)[1] <= (*zeilenwerte)[0] && (*zeilenwerte)[3] <= (*zeilenwerte)[2];
    if (size <= 64 * 1024) {
        pruefe(imp.erledigt() == genommen);
        pruefe(imp.erledigt() || (imp.fehlgeschlagen() && imp.grund().contains(QStringLiteral("Müller, Anna Lena"))));
        if (genommen)
            pruefe(gelesen == s);
    }
    if (zeilenwerte)
        pruefe(Fehlzeiten::mehrUnentschuldigt(*zeilenwerte).isEmpty() ==
               ((*zeilenwerte)[1] <= (*zeilenwerte)[0] && (*zeilenwerte)[3] <= (*zeilenwerte)[2]));
    if (!zeilenwerte)
        return 0;
    pruefe(*zeilenwerte == werte);
    const auto zellen = FehlzeitenDruck::zellen(werte);
    for (int k = 0; k < 4; ++k)
        pruefe(zellen[k].isEmpty() || zellen[k].toInt() == werte[k]);
    return 0;
}

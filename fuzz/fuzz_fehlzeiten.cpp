// Feeds arbitrary bytes as a pupil's absence file: written to disk, found by
// its name and read back as the imports read it, then split into the four
// totals and their values. Whatever line 1 holds (no line, thousands of
// fields, huge numbers, odd encodings), nothing may index out of range, the
// file must read as its bytes do, and every value must be what a cell of the
// list would store.
#include "absences/FehlzeitenDaten.h"
#include "absences/FehlzeitenDruck.h"
#include "absences/FehlzeitenImport.h"
#include "shared/FileHelpers.h"
#include "shared/Zahlen.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
void pruefe(bool ok)
{
    if (!ok)
        std::abort();
}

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
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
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
    if (!hatZeile) {
        pruefe(bytes.isEmpty());
        return 0;
    }
    if (size <= 64 * 1024)
        pruefe(ausDatei == zeile);
    pruefe(!zeile.contains(QLatin1Char('\n')) && !zeile.contains(QLatin1Char('\r')));

    const Fehlzeiten::Summen s = FehlzeitenImport::felder(zeile);
    std::array<int, 4> werte{};
    for (int k = 0; k < 4; ++k) {
        pruefe(!s[k].contains(QLatin1Char(';')));
        pruefe(s[k] == s[k].trimmed());
        werte[k] = Fehlzeiten::wert(s[k]);
        const qint64 n = fuehrendeZahl(s[k]);
        pruefe(n >= INT32_MIN && n <= INT32_MAX ? werte[k] == n : (werte[k] == INT32_MIN || werte[k] == INT32_MAX));
        // A stored value shows as a cell that stores the same value again.
        pruefe(Fehlzeiten::wert(Fehlzeiten::zelle(werte[k])) == werte[k]);
    }
    const auto zellen = FehlzeitenDruck::zellen(werte);
    for (int k = 0; k < 4; ++k)
        pruefe(zellen[k].isEmpty() || zellen[k].toInt() == werte[k]);
    return 0;
}

// Feeds arbitrary bytes as a course teacher's competence file through the line
// parser and both means: whatever line 1 holds (short lines, many fields,
// digits out of range, odd encodings), nothing may index out of range and
// every area string must be nine digits 0 to 5.
#include "Pruefe.h"
#include "competence/KompetenzImport.h"
#include "shared/FileHelpers.h"

#include <cstdint>
#include <cstdlib>

namespace {
void pruefeString(const QString& s)
{
    pruefe(s.size() == 9);
    for (QChar c : s)
        pruefe(c >= QLatin1Char('0') && c <= QLatin1Char('5'));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString zeile;
    if (!DateiverwaltungUa::ersteZeile(bytes, zeile)) {
        pruefe(bytes.isEmpty());
        return 0;
    }
    pruefe(!zeile.contains(QLatin1Char('\n')) && !zeile.contains(QLatin1Char('\r')));
    const auto felder = KompetenzImport::felder(zeile);
    for (const QString& f : felder) {
        pruefe(!f.contains(QLatin1Char(';')));
        pruefe(f == f.trimmed());
    }
    KompetenzImport::Zaehlung t;
    KompetenzImport::zaehle(t, felder);
    KompetenzImport::zaehle(t, felder);
    const auto mittel = KompetenzImport::MittelwertEintrag3(t);
    for (int a = 0; a < 3; ++a)
        pruefeString(mittel[a]);
    pruefe(mittel[3].isEmpty());
    // The same fields as stored subject rows, all four areas counted.
    KompetenzImport::Zaehlung u;
    KompetenzImport::zaehle(u, felder, 4);
    for (const QString& s : KompetenzImport::fachMittel(u))
        pruefeString(s);
    return 0;
}

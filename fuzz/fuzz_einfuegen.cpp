// Course remark files and text files for the insertion into many pupils'
// remarks, from any bytes: a course text is never blank; a text file is read
// in each popup encoding (only "UTF-8" may refuse, and says why); no text
// holds what a paste would not (a NUL, a CR, a tab, a direction mark), and
// every "XYZ" (then "XXX") becomes the first name.
#include "Pruefe.h"
#include "remarks/BemEinfuegen.h"
#include "shared/Textwerkzeuge.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void pruefeText(const QString& text)
{
    pruefe(wieGetippt(text));
    // A first name without x, y or z cannot make a new placeholder.
    const QString vorname = QStringLiteral("Lea");
    const QString fuer = Textwerkzeuge::ersetzeAlle(text, QStringLiteral("XYZ"), vorname);
    pruefe(fuer.size() == text.size() + text.count(QStringLiteral("XYZ"), Qt::CaseInsensitive) * (vorname.size() - 3));
    const QString block = BemEinfuegen::mitVorname(text, vorname);
    pruefe(!block.contains(QStringLiteral("XYZ"), Qt::CaseInsensitive) &&
           !block.contains(QStringLiteral("XXX"), Qt::CaseInsensitive));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto kurs = BemEinfuegen::kursText(bytes)) {
        pruefe(!kurs->trimmed().isEmpty());
        pruefeText(*kurs);
    }
    for (const char* codierung : {"UTF-8", "WindowsLatin1", "MacRoman"}) {
        QString text;
        const Ergebnis r =
            BemEinfuegen::textAusBytes(bytes, QLatin1String(codierung), QStringLiteral("Text.txt"), text);
        if (!r.erledigt()) {
            pruefe(codierung[0] == 'U' && r.grund().contains(QStringLiteral("nicht in UTF-8 gespeichert")));
            continue;
        }
        pruefeText(text);
    }
    return 0;
}

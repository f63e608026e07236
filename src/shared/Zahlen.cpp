#include "shared/Zahlen.h"

#include <limits>

qint64 fuehrendeZahl(QStringView text)
{
    qsizetype i = 0;
    bool negativ = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negativ = text[i] == u'-';
        ++i;
    }
    constexpr qint64 grenze = std::numeric_limits<qint64>::max() / 10 - 9;
    qint64 n = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        if (n < grenze)
            n = n * 10 + (c - u'0');
    }
    return negativ ? -n : n;
}

std::optional<int> anzahl(QStringView text, int hoechstens)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
        // Past the bound a longer text stays past it: no overflow.
        if (n > hoechstens)
            return std::nullopt;
    }
    return int(n);
}

bool imBereich(double wert, double kleinste, double groesste)
{
    return wert >= kleinste && wert <= groesste;
}

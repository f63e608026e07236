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
    // The largest value, and for a minus sign the smallest, which lies one further.
    const quint64 grenze = quint64(std::numeric_limits<qint64>::max()) + (negativ ? 1 : 0);
    quint64 n = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        const quint64 ziffer = c - u'0';
        n = n > (grenze - ziffer) / 10 ? grenze : n * 10 + ziffer;
    }
    // Two's complement: the negated bound is the smallest value, not an overflow.
    return negativ ? qint64(0 - n) : qint64(n);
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

#include "shared/Zahlen.h"

#include <cmath>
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

std::optional<qint64> schuelerNummer(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18)
            return qint64(d);
        return std::nullopt;
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        if (ok && QString::number(n) == v.toString())
            return n;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

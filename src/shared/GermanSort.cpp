#include "shared/GermanSort.h"

#include <algorithm>
#include <numeric>

namespace GermanSort {
QString vergleichsform(const QString& key)
{
    static const std::pair<const char16_t*, const char*> steps[] = {
        {u"Ä", "Ae"}, {u"Ö", "Oe"}, {u"Ü", "Ue"}, {u"ä", "ae"}, {u"ö", "oe"}, {u"ü", "ue"}, {u"ß", "ss"},
    };
    QString k = key;
    for (const auto& [find, repl] : steps) {
        const QString f = QString::fromUtf16(find);
        const qsizetype pos = k.indexOf(f, 0, Qt::CaseInsensitive);
        if (pos >= 0)
            k.replace(pos, f.size(), QLatin1String(repl));
    }
    return k;
}

QString foldAll(const QString& key)
{
    QString k;
    k.reserve(key.size() + 4);
    for (const QChar c : key) {
        switch (c.unicode()) {
        case u'Ä':
            k += QLatin1String("Ae");
            break;
        case u'Ö':
            k += QLatin1String("Oe");
            break;
        case u'Ü':
            k += QLatin1String("Ue");
            break;
        case u'ä':
            k += QLatin1String("ae");
            break;
        case u'ö':
            k += QLatin1String("oe");
            break;
        case u'ü':
            k += QLatin1String("ue");
            break;
        case u'ß':
            k += QLatin1String("ss");
            break;
        default:
            k += c;
        }
    }
    return k;
}

bool less(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

bool beginntMit(const QString& key, const QString& zeichen)
{
    const QString z = vergleichsform(zeichen.left(1));
    return !z.isEmpty() && QString::compare(key.left(1), z.left(1), Qt::CaseInsensitive) == 0;
}

void sortiere(QStringList& keys, QList<int>& numbers)
{
    for (QString& k : keys)
        k = vergleichsform(k);
    QList<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return less(keys[x], keys[y]); });
    QStringList k2;
    QList<int> n2;
    for (int i : order) {
        k2 << keys[i];
        n2 << (i < numbers.size() ? numbers[i] : 0);
    }
    keys = k2;
    numbers = n2;
}
} // namespace GermanSort

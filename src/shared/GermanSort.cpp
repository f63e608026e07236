#include "shared/GermanSort.h"

#include <algorithm>
#include <numeric>

namespace GermanSort {
namespace {
bool istZeichenMarke(QChar c)
{
    const auto art = c.category();
    return art == QChar::Mark_NonSpacing || art == QChar::Mark_SpacingCombining || art == QChar::Mark_Enclosing;
}

// Latin letters with a stroke have no decomposition that names their base.
QChar strichBasis(QChar c)
{
    switch (c.unicode()) {
    case u'Ø':
        return u'O';
    case u'ø':
        return u'o';
    case u'Ł':
        return u'L';
    case u'ł':
        return u'l';
    case u'Đ':
        return u'D';
    case u'đ':
        return u'd';
    case u'Ħ':
        return u'H';
    case u'ħ':
        return u'h';
    case u'ı':
        return u'i';
    default:
        return {};
    }
}

// Every accented Latin letter as its base letter ("Şahin" as "Sahin", "Łukasz"
// as "Lukasz"): names from every language sort among the German ones.
QString grundbuchstaben(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (istZeichenMarke(c)) {
            // An accent written after its letter goes with the letter.
            if (!out.isEmpty() && out.back().script() == QChar::Script_Latin)
                continue;
            out += c;
        } else if (c.unicode() < 0x80 || c.script() != QChar::Script_Latin) {
            out += c;
        } else if (c.decompositionTag() == QChar::Canonical) {
            for (const QChar d : QString(c).normalized(QString::NormalizationForm_D))
                if (!istZeichenMarke(d))
                    out += d;
        } else if (const QChar basis = strichBasis(c); !basis.isNull()) {
            out += basis;
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

QString vergleichsform(const QString& key)
{
    QString k;
    k.reserve(key.size() + 4);
    // "ü" typed on a Mac (u and a combining diaeresis) is the same letter.
    for (const QChar c : key.normalized(QString::NormalizationForm_C)) {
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
    return grundbuchstaben(k);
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

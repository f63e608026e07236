#pragma once
// What every benchmark prints its runs with: the median, the spread of the
// runs and the stream the lines go to.
#include <QList>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace Messwerte {
inline QTextStream out(stdout);

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// "(min-max)" of the runs with that many decimals.
inline QString spanne(const QList<double>& v, int stellen = 1, const QString& bis = QStringLiteral("-"))
{
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return QStringLiteral("(%1%2%3)").arg(*lo, 0, 'f', stellen).arg(bis).arg(*hi, 0, 'f', stellen);
}
} // namespace Messwerte

#pragma once
// What every benchmark measures and prints its runs with: the sides taken in
// turn run by run, the median, the per-run ratios, the spread of the runs and
// the stream the lines go to.
#include <QList>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace Messwerte {
inline QTextStream out(stdout);

inline double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// "(min-max)" of the runs with that many decimals.
inline QString spanne(const QList<double>& v, int stellen = 1, const QString& bis = QStringLiteral("-"))
{
    if (v.isEmpty())
        return QStringLiteral("()");
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return QStringLiteral("(%1%2%3)").arg(*lo, 0, 'f', stellen).arg(bis).arg(*hi, 0, 'f', stellen);
}

// The sides of a run, each a step that measures and stores what it measured
// (false: the run failed, the runs end). Even runs take them in the given
// order, odd runs in the reverse one: a side and the anchor given beside it
// take turns at going first (A B, B A, A B ...), so that neither always finds
// the machine (caches, clock, other load) as the other left it, and a drift
// of the machine's load lands on both sides of each run alike.
inline bool imWechsel(int laeufe, const QList<std::function<bool()>>& seiten)
{
    for (int r = 0; r < laeufe; ++r)
        for (qsizetype i = 0; i < seiten.size(); ++i)
            if (!seiten[r % 2 ? seiten.size() - 1 - i : i]())
                return false;
    return true;
}

// Ours and the anchor in turn, each timed by its function (a negative
// time: the run failed).
struct Paar {
    QList<double> unsere, anker;
};
inline bool imWechsel(int laeufe, Paar& p, const std::function<double()>& unser, const std::function<double()>& anker)
{
    return imWechsel(laeufe, {[&] {
                                  p.unsere << unser();
                                  return p.unsere.last() >= 0;
                              },
                              [&] {
                                  p.anker << anker();
                                  return p.anker.last() >= 0;
                              }});
}

// Ours over the anchor in each run: both sides of a run met the same load.
inline QList<double> verhaeltnisse(const QList<double>& unsere, const QList<double>& anker)
{
    QList<double> q;
    for (qsizetype i = 0; i < unsere.size() && i < anker.size(); ++i)
        q << unsere[i] / anker[i];
    return q;
}

// How a line shows its times: the unit and the decimals.
struct Einheit {
    QString name = QStringLiteral("ms");
    int stellen = 1;
};

// A line judged by the median of the per-run ratios against its target:
//   <was>: ours 12.3 ms (11.9-13.0)   anchor (<anker>) 10.1 ms (9.8-10.6)
//   ratio (per run) 1.22x (1.12-1.31)   target <= 1.5x  (met)
// True when the target is met.
inline bool zeile(const QString& was, const QList<double>& unsere, const QString& anker,
                  const QList<double>& ankerWerte, double ziel, const Einheit& e = {})
{
    const QList<double> q = verhaeltnisse(unsere, ankerWerte);
    const double r = median(q);
    const bool erreicht = !q.isEmpty() && r <= ziel;
    out << was << ": ours " << QString::number(median(unsere), 'f', e.stellen) << ' ' << e.name << ' '
        << spanne(unsere, e.stellen) << "   anchor (" << anker << ") "
        << QString::number(median(ankerWerte), 'f', e.stellen) << ' ' << e.name << ' ' << spanne(ankerWerte, e.stellen)
        << "   ratio (per run) " << QString::number(r, 'f', 2) << "x " << spanne(q, 2)
        << "   target <= " << QString::number(ziel, 'g', 3) << "x" << (erreicht ? "  (met)" : "  (missed)") << Qt::endl;
    return erreicht;
}
} // namespace Messwerte

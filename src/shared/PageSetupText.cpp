/*
 * Converts a page layout to one line of key=value pairs and back, with lengths in points. Reading
 * first splits the line into a map, then checks the paper size, then the margins, whose limit
 * depends on that size. An unusable size rejects the whole text; an unusable margin only becomes
 * 0.
 */
#include "shared/PageSetupText.h"

#include "shared/Zahlen.h"

#include <QHash>
#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QStringList>

namespace PageSetupText {
QString toText(const QPageLayout& layout)
{
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    const QMarginsF m = layout.margins(QPageLayout::Point);
    auto num = [](double v) { return QString::number(v, 'g', 10); };
    return QStringLiteral("PaperName=%1;Width=%2;Height=%3;Orientation=%4;MarginLeft=%5;MarginTop=%6;"
                          "MarginRight=%7;MarginBottom=%8")
        .arg(layout.pageSize().key(), num(size.width()), num(size.height()),
             layout.orientation() == QPageLayout::Landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"),
             num(m.left()), num(m.top()), num(m.right()), num(m.bottom()));
}

QPageLayout fromText(const QString& text, bool* ok)
{
    const QPageLayout fallback(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                               QPageLayout::Point);
    // Set before the first check, so that the early return already reports failure.
    if (ok)
        *ok = false;
    QHash<QString, QString> v;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // Drops parts without a key or "=". Keys are lowercased, so their case does not matter,
        // and a repeated key keeps its last value.
        if (eq > 0)
            v.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1).trimmed());
    }
    bool okW = false, okH = false;
    const double w = v.value(QStringLiteral("width")).toDouble(&okW);
    const double h = v.value(QStringLiteral("height")).toDouble(&okH);
    if (!okW || !okH || !imBereich(w, kKleinsteSeite, kGroessteSeite) || !imBereich(h, kKleinsteSeite, kGroessteSeite))
        return fallback;
    // A point of paper at least stays between opposite margins.
    auto margin = [&](const char* key) {
        const double m = v.value(QString::fromLatin1(key).toLower()).toDouble();
        // For 595 x 842 the limit is (595 - 1) / 2 = 297, so two opposite margins leave 1 point
        // even across the shorter side. A larger value becomes 0 and is not cut to the limit.
        return imBereich(m, 0, (qMin(w, h) - 1) / 2) ? m : 0.0;
    };
    // The paper is found again by its measurements, with some tolerance; the stored PaperName is
    // not used.
    QPageSize size(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    const auto orientation =
        v.value(QStringLiteral("orientation")).compare(QLatin1String("Landscape"), Qt::CaseInsensitive) == 0
            ? QPageLayout::Landscape
            : QPageLayout::Portrait;
    QPageLayout layout(
        size, orientation,
        QMarginsF(margin("MarginLeft"), margin("MarginTop"), margin("MarginRight"), margin("MarginBottom")),
        QPageLayout::Point, QMarginsF(0, 0, 0, 0));
    if (ok)
        *ok = true;
    return layout;
}
} // namespace PageSetupText

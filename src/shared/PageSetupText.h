#pragma once
#include <QPageLayout>
#include <QString>

// The stored page format ("#Seitenformat"): our own text form of a page layout,
// "Key=Value" pairs joined by ";" (sizes in points), so that it round-trips.
namespace PageSetupText {
// The sides a stored page may have, in points: from an inch, less than any
// paper a printer takes, to well beyond the largest.
inline constexpr double kKleinsteSeite = 72;
inline constexpr double kGroessteSeite = 20000;

QString toText(const QPageLayout& layout);
// An empty or unreadable text gives A4 portrait with no margins; ok tells
// which. A side that is no finite number within the limits above makes the
// text unreadable; a margin that is none, or leaves no paper between the
// margins, counts as 0.
QPageLayout fromText(const QString& text, bool* ok = nullptr);
} // namespace PageSetupText

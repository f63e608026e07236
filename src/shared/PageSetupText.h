#pragma once
#include <QPageLayout>
#include <QString>

// The stored page format ("#Seitenformat"): our own text form of a page layout,
// "Key=Value" pairs joined by ";" (sizes in points), so that it round-trips.
namespace PageSetupText {
QString toText(const QPageLayout& layout);
// An empty or unreadable text gives A4 portrait with no margins; ok tells which.
QPageLayout fromText(const QString& text, bool* ok = nullptr);
} // namespace PageSetupText

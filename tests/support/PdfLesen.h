#pragma once
#include <QString>
#include <QStringList>

// Reading printed PDFs back with poppler's tools.
namespace PdfLesen {
// Text of the pages from..to (0 = from the first / to the last page);
// `layout` keeps the physical layout (pdftotext -layout).
QString text(const QString& pdf, int von = 0, int bis = 0, bool layout = true);
// Words with their boxes as pdftotext -bbox gives them (XHTML).
QString boxen(const QString& pdf);
// Number of pages, 0 when the file cannot be read.
int seiten(const QString& pdf);
} // namespace PdfLesen

#pragma once
#include <QList>
#include <QRectF>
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

// A word on a page and its box in points from the page's top left corner.
struct Wort {
    QString text;
    QRectF box;
};
// The words of page seite (from 1), in pdftotext's reading order.
QList<Wort> woerter(const QString& pdf, int seite);
// The words that share a line with the first word anker on the page (their
// middles within its height), from left to right; empty without anker.
QList<Wort> zeileMit(const QList<Wort>& woerter, const QString& anker);
// Whether two words of the list cover the same paper.
bool ueberlappen(const QList<Wort>& woerter);
// The words' texts joined by blanks.
QString zusammen(const QList<Wort>& woerter);
// The horizontal rules of page seite (from 1): the y, in points from the
// page's top, of every row of the page's picture that is inked along at least
// mindestens points without a gap (no line of text is); empty when the page
// cannot be drawn.
QList<double> waagerechteLinien(const QString& pdf, int seite, double mindestens);

// A picture placed on a page: its pixels and the resolution it is printed at.
struct Bild {
    int seite = 0;
    int breite = 0, hoehe = 0;
    int ppiX = 0, ppiY = 0;
};
// The pictures of the PDF as pdfimages -list gives them (masks left out).
QList<Bild> bilder(const QString& pdf);
} // namespace PdfLesen

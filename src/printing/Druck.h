#pragma once
#include "printing/Graphics.h"
#include "shared/DruckState.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The printing layer: page protocol, scaled drawing and the print command run.
// Reports are laid out in logical units (points from the paper's corner);
// `factor` turns them into pixels of the current surface: 2 on preview
// pages, 1 on the printer.
namespace Druck {

using Surface = std::unique_ptr<Graphics>;
using PrinterSetup = std::optional<QPageLayout>;

extern double factor;
extern bool gPrintOkay;        // True: the target is the printer / the preview chose print
extern QList<Vorschauseite> p; // preview pages; a null page ends the list
extern int bild;               // page being drawn, or shown in the preview
extern int Seitenzahl;         // pages of the current preview run

// Program-start values of the above (the settings have their own reset).
void resetPrinting();

// ---- Settings and page protocol

// The page setup of one print command from the stored page format, asking for
// one first when none is stored. False (after a beep) when there is still none:
// the command has no page size and must end.
bool DruckerSetup(PrinterSetup& setup);
// The page-setup dialog on the stored format; a confirmed one is stored with
// the margin edits. True when confirmed.
bool PageSetup();
// True when a page format is stored, else the message asking for one.
bool printerOk();
// Replaces the first "MarginLeft=2500" and the first "MarginTop=2500" (case
// ignored) by the given value: "10" after a page-setup dialog, "0" before the
// format is written to the settings file.
QString randKorrektur(const QString& format, const QString& wert);

// Page size handed to report routines, in whole points.
int PageWidth(const QPageLayout& setup);
int PageHeight(const QPageLayout& setup);

// A report's first page: in a preview run a fresh page list with page 1 as g;
// in a printer run nothing changes. The page gets its foot (Druckauftrag).
void SeiteEinrichten(Surface& g, int w, int h);
// Next page: NextPage on the printer, else a new page picture as g with the
// base text settings. The page gets its foot (Druckauftrag).
void neueSeite(Surface& g, int w, int h);
// Base text settings: print font, black, print size at the current scale, pen 0.
void Texteigenschaft(Graphics& g);

// ---- Scaled drawing in logical units

void drawstring1(Graphics& g, const QString& s, int x, int y);
void drawstring2(Graphics& g, const QString& s, int x, int y, int width, bool condense);
void CntrPrinting1(Graphics& g, int left, int right, int y, const QString& s);
// Right-aligned at right; returns the text's left edge.
int RightPrinting1(Graphics& g, int right, int y, const QString& s);
// The paper a heading keeps to a text beside it on its line (the date, the
// class, the school year): a heading that would come closer is printed
// smaller with SpacePrinting1, whatever the print size.
inline constexpr int kKopfAbstand = 8;
// One line in width, shrunk by one point at a time down to 7 points, then
// elided; the text size is the print size afterwards.
void SpacePrinting1(Graphics& g, int x, int y, int width, const QString& s);
// A column label centred between left and right, made smaller a point at a
// time down to bodenPunkte until it fits inside the column with a point of
// paper to each rule, else elided; no font makes it touch the column's rules.
// The text size is restored afterwards.
void CntrSpacePrinting1(Graphics& g, int left, int right, int y, const QString& s, int bodenPunkte = 5);
// A wrapped block from (x, y); y is moved below it.
void Wraptext1(Graphics& g, const QString& text, int x, int& y, int width);
// Where Wraptext1 leaves y for that block, nothing drawn: a layout measures a
// row before it decides on which page the row goes.
int Wrapende(Graphics& g, const QString& text, int y, int width);
void druckeZusatz(Graphics& g, const QString& text, int y, int width);
void drawline1(Graphics& g, int x1, int y1, int x2, int y2);
void drawpicture1(Graphics& g, const QImage& pic, double scale, int x, int y);
// The lines of a text wrapped at a width in the surface's pixels: at line
// ends, at blanks, and inside a word longer than the width.
QStringList umbrechen(Graphics& g, const QString& text, double breite);
// Line ends made uniform, then trimmed.
void reinerText(QString& text);

// ---- One print command

// How a window prints: optionally previews, then draws the same units on the
// printer after one printer dialog.
struct Druckauftrag {
    bool vorschau = true;      // preview first (else print at once)
    bool mitPruefung = false;  // ask printerOk() first
    int vorschauEinheiten = 1; // units previewed, one preview window each
    int druckEinheiten = 1;    // units drawn on the printer, a new page before each but the first
    bool flagLoeschen = true;  // clear gPrintOkay after the printer run
    // Draws one unit (a pupil, the whole class) from SeiteEinrichten on.
    std::function<void(Surface& g, int einheit, int w, int h)> zeichne;
    // The foot of page `seite` (from 1) of a unit that runs over `seiten` > 1
    // pages, drawn as the page begins; none: no page foot. The pages are
    // counted first by drawing the unit onto a surface that shows nothing.
    // The surface's text settings are restored afterwards.
    std::function<void(Graphics& g, int seite, int seiten, int w, int h)> seitenFuss;
};

// The words of a page foot: "Seite 2 von 3".
QString seiteVon(int seite, int seiten);
// Whose sheet it is: "Klasse: 7a, Halbjahr 7/1" ("Klasse: 7a" without a half-year).
QString klassenZeile(const QString& klasse, const QString& halbjahr);

// Runs the print protocol; true when pages went to the printer.
bool drucke(const Druckauftrag& auftrag);

// Shows the preview of the drawn pages and returns when it has closed. The
// program installs its preview window at start (PrintPreview::zeigeModal,
// which lies above this library); tests install a scripted one. Without one
// nothing is previewed, and so nothing printed.
void setVorschauAnzeige(std::function<void()> anzeige);
void zeigeVorschau();

} // namespace Druck

#pragma once
#include <QString>

#include <functional>

class QComboBox;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The shared list controls: the pupil list and the grid-file popup.
namespace MenueListboxPopup {
// A new pupil list as every work window has it: hidden number column, "Name"
// 90 wide and "Vorname", fixed columns, several rows selectable, rows as high as
// the font's umlauts need.
QTreeWidget* schuelerListe(QWidget* parent);
// Widens the surname column of a pupil list (90 at least) so that every
// surname in it shows whole, as long as the first names keep their room; what
// still does not fit is shortened at its end. The list of schuelerListe does
// this by itself whenever rows come in or change, measuring only those rows.
void namensSpalteEinpassen(QTreeWidget* list);
// Calls nochmal with the row when the teacher clicks the one selected row of
// the list again (left button, no modifier key). The selection does not change
// then, so no itemSelectionChanged comes; a window whose read of that row
// failed reads it again here. Space and Enter pick the row with the focus
// ring as a click on it does (and call nochmal on the one selected row).
void beiErneuterWahl(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> nochmal);
// A list whose change of row asks first and may be answered "Zurück":
// called right after the list is made, before any other filter goes on it
// (schuelerListe does it for its lists).
void rueckfragend(QTreeWidget* list);
// "Zurück" from inside the list's selection signal: the list shows zeile
// (none: nothing) as its current and only chosen row again, without a signal.
// A key of the list (an arrow, Home, End) goes on changing the row after the
// signal came back; what it changes then is undone when it is done and
// reported to nobody, so that one move asks one question.
void zurueckAuf(QTreeWidget* list, QTreeWidgetItem* zeile);
// Refills the list (>= 3 columns) with the pupils of the year group
// globalsModule::Jhrg; count receives the number of rows added. A read error
// is told, not shown as an empty list; so is a pupil whose number is no whole
// number (MenueListboxPopup::SortiereSchueler1).
void ListFuellSch(QTreeWidget* list, int& count);
// The letter strip beside a pupil list: "A" to "M" in row 0, "N" to "Z" in
// row 1, centred; buchstabe gives the letter of a cell.
void fuelleAlphabet(QTableWidget* strip);
QString buchstabe(int zeile, int spalte);
// The letter search of a pupil list, for a key typed into it or a letter of
// the strip beside it: sets the surname cell bold in the rows listed under
// the character's letter by the German sort rule (the key ListFuellSch sorted
// the row by: "Özdemir" under "O", "v.Bülow" under "B"; a row without one by
// its surname cell) and scrolls the first of them to the third visible row.
// A text that is no search letter (none, a blank, a control character: Space
// and Enter pick the row with the focus ring) changes nothing and gives
// false, so the key keeps its usual meaning.
bool LocateSchueler(QTreeWidget* list, const QString& zeichen);
// Refills the popup from DateiverwaltungUa::KompFiles (rebuilt by HoleFiles)
// and selects the first row; says so when the grid folder is missing.
void Kompetenzraster(QComboBox* popup);
} // namespace MenueListboxPopup

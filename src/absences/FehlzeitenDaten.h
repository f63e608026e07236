#pragma once
#include "shared/Database.h"
#include "shared/Ergebnis.h"
#include "shared/Fremdaenderung.h"
#include "shared/SchuelerIdentitaet.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The absence totals of table FehlzSch: one row per pupil and stage code with
// the days absent, of these unexcused, the hours absent, of these unexcused.
// Readers and writers use the first row of a pupil and stage code.
namespace Fehlzeiten {
// The four totals as the list's cells 3 to 6 show them: decimal digits, or
// nothing for 0.
using Summen = std::array<QString, 4>;
// The four totals as numbers.
using Werte = std::array<int, 4>;

struct Zeile {
    int schNummer = 0;
    QString name;                          // surname, ", ", first name
    SchuelerIdentitaet::Schueler schueler; // as stored when loaded: a save writes only while the number names him
    Summen summen;
    std::optional<Werte> werte; // as stored (nullopt without a row): what a save compares with
};

// Total k (0 days, 1 unexcused days, 2 hours, 3 unexcused hours) as a
// message names it, and the most it can be in a half-year.
QString spaltenname(int k);
int hoechstens(int k);
// The value of total k written as a cell's text or a file's field: 0 for the
// empty text, else a count in decimal digits up to hoechstens(k); nullopt
// for anything else ("-5", "3.5", "12abc", "1e300", "99999999999").
std::optional<int> wert(const QString& text, int k);
// The four values; nullopt when one of them is no count.
std::optional<Werte> werte(const Summen& s);
// The totals of s that are no count, each with what it could be:
// "Tage „-5“ (möglich: 0 bis 184)"; "" when all are counts.
QString keineAnzahlen(const Summen& s);
// Where unexcused absence is more than all absence: "Tage 2, davon
// unentschuldigt 5" (hours alike, both joined by ", "); "" when neither is.
QString mehrUnentschuldigt(const Werte& w);
// A stored total as a cell shows it: "" for 0 (and for no value).
QString zelle(qint64 wert);

// The short names of the year group's classes, sorted. Fehler
// ("Datenbankfehler: ...") when the select failed.
Ergebnis klassen(Database& db, const QString& jhrg, QStringList& namen);

// The class's pupils of the year group in the order of the pupil lists, with
// their stored totals under stufe (empty cells without a row; a stored value
// that is no whole number shown as it stands, so that no save takes it for
// another). Runs on the
// class database globalsModule::SekIDB, as the shared pupil lists do; Fehler
// (zeilen empty) when the pupils or a pupil's totals could not be read.
Ergebnis lade(const QString& jhrg, const QString& klasse, const QString& stufe, QList<Zeile>& zeilen);

// Writes the four totals of every listed pupil under stufe in one
// transaction: the pupil's first row is edited, or a row is inserted (Versp
// left unset) for a pupil with a total. A pupil without a row (nullopt in
// geladen) whose totals are all 0 gets none: no row then means nobody
// entered his absences, an empty one that they were taken away. Cells are
// written as they stand, an empty one as 0; when a
// cell holds no count (wert), or a pupil's unexcused days or hours are more
// than the days or hours (mehrUnentschuldigt), nothing is written and
// Fehler names each such pupil. The first failing statement rolls everything back: Fehler
// ("Datenbankfehler: ...").
// geladen holds each listed pupil's totals as loaded or last saved (nullopt:
// no row): when stored totals differ from them and from the new ones, the
// teacher is asked before anything is written. After a save geladen holds
// the cells' values of every row written. The rows (indices) in auslassen are
// neither checked nor written, and keep their geladen (their number names
// another child now).
Fremdaenderung::Ausgang speichere(Database& db, const QString& stufe, const QList<int>& schnu,
                                  const QList<Summen>& zellen, QList<std::optional<Werte>>& geladen,
                                  const QSet<int>& auslassen = {});

// The stored totals of a pupil under stufe; NichtsGefunden (zeros) without a
// row, Fehler when the select failed.
Ergebnis gespeichert(Database& db, int schNummer, const QString& stufe, Werte& werte);
// The same as the list's cells show them (a value that is no count as it
// stands); nullopt without a row. Fehler when the select failed.
Ergebnis gespeicherteSummen(Database& db, int schNummer, const QString& stufe, std::optional<Summen>& summen);

// The select of a pupil's rows under a stage code, shared by the imports.
QString selectZeile();
// Writes the four values into the pupil's first row under stufe, or inserts
// one, within the transaction; false when a statement failed.
bool schreibe(Transaction& t, int schNummer, const QString& stufe, const std::array<int, 4>& werte);
} // namespace Fehlzeiten

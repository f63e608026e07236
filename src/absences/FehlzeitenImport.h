#pragma once
#include "absences/FehlzeitenDaten.h"
#include "shared/Database.h"
#include "shared/Ergebnis.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The absence files of the separate absence-entry program: one file per pupil,
// "Vers " + the pupil's file name, whose line 1 holds the totals in fields 3
// to 6 (";"-separated): days, unexcused days, hours, unexcused hours.
namespace FehlzeitenImport {
// Fields 3 to 6 of line 1, trimmed; a field the line lacks is "". Any number
// of fields is fine.
Fehlzeiten::Summen felder(const QString& zeile1);
// The file name of a pupil: "Vers " + surname and first name without blanks
// and full stops + ".txt"; "" when the stored names would leave the folder.
QString dateiname(const QString& name, const QString& vorname);

// One class from one folder into the list.
struct EinKlasse {
    // Per listed pupil, in list order: the four fields of the pupil's file, or
    // nothing (no file, an empty file, an unreadable one, one whose fields
    // are not all counts).
    QList<std::optional<Fehlzeiten::Summen>> zeilen;
    QStringList unlesbar;  // why each file that could not be read or used was skipped
    QStringList abgelehnt; // pupils whose names make no file name (their row stays empty)
    Ergebnis ergebnis;     // Fehler when a pupil's select failed
};
EinKlasse einKlasse(Database& db, const QString& ordner, const QList<int>& schnu);

// Every class of the year group from its folder "Vers " + class + "-" + hj at
// any depth below wurzel (all found in one walk of the tree), straight into
// FehlzSch under stufe, in one transaction. Pupils are those whose Klasse is the class, whatever their year
// group; a file whose line 1 is empty or whose fields 3 to 6 are all empty is
// skipped, otherwise all four totals are written (empty = 0). A file with a
// field that is no count (Fehlzeiten::wert) is named and skipped: the pupil's
// stored totals stay. Missing folders and files are skipped silently.
struct AlleKlassen {
    Ergebnis ergebnis;           // NichtsGefunden: no class; Fehler: "Datenbankfehler: ...", all rolled back
    QStringList ordner;          // the class folders looked for
    int klassen = 0;             // class folders found
    int klassenMitSchuelern = 0; // classes of which a pupil's totals were written
    int schueler = 0;            // pupils written
    QStringList unlesbar;        // why each file that could not be read or used was skipped
    QStringList abgelehnt;       // pupils whose names make no file name, with their class
};
AlleKlassen alleKlassen(Database& db, const QString& wurzel, const QString& jhrg, int hj, const QString& stufe);
// The one message that ends the run: how many pupils of how many classes got
// totals, then each file or pupil passed over and why.
QString abschluss(const AlleKlassen& a);

// The one message about the files that could not be read; "" when there are none.
QString unlesbarMeldung(const QStringList& gruende);
} // namespace FehlzeitenImport

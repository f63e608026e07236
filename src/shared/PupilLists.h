#pragma once
#include "shared/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTreeWidget;

// The shared pupil lists: the class's pupils in German order.
namespace MenueListboxPopup {
// One row of a pupil list: number, surname part of the full form, first name.
struct SchuelerZeile {
    int nummer = 0;
    QString name;
    QString vorname;
    bool operator==(const SchuelerZeile&) const = default;
};

// Splits a pupil's full form ("v.d.Heide, Anna") at its first ",".
SchuelerZeile zerlegeVollform(int nummer, const QString& vollform);
// The rows for pupil numbers already in sorted order (one name query each).
QList<SchuelerZeile> schuelerZeilen(const QList<int>& nummern);

// Refills the list (>= 3 columns) with the pupils of the year group
// globalsModule::Jhrg; count receives the number of rows added. A read error
// is told, not shown as an empty list.
void ListFuellSch(QTreeWidget* list, int& count);
// Empties both arrays, fills them from the rows' SchNummer and sorts them.
void SortiereSchueler1(const ResultSet& rows, QStringList& keys, QList<int>& numbers);
// Runs the query (rows with SchNummer) and appends its pupils to the arrays,
// then sorts them; leaves the arrays alone when the query gives no row.
void SortiereSchueler(const QString& sql, const SqlParams& params, QStringList& keys, QList<int>& numbers);
// German sorting: keys turned into their comparison form, numbers moved along.
void Sortiere(QStringList& keys, QList<int>& numbers);
// Sets the surname cell bold in the rows whose surname begins with the
// character and scrolls the first of them to the third visible row.
void LocateSchueler(QTreeWidget* list, const QString& zeichen);
} // namespace MenueListboxPopup

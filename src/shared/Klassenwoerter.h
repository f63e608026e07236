#pragma once
#include <QString>
#include <QStringList>

class Database;

// The names a class database knows, which the spell checker takes as correct:
// first names and surnames of the year group's pupils, the subject names and
// the teachers' names. As stored (a name may hold several words); a table
// that is missing or cannot be read adds nothing.
namespace Klassenwoerter {
QStringList lesen(Database& db, const QString& jahrgang);
} // namespace Klassenwoerter

#pragma once
#include <QString>
#include <QStringList>

class Database;

// The names a class database knows, which the spell checker takes as correct:
// first names and surnames of the year group's pupils, the subjects' names and
// codes (the subject list of the competence window holds codes), the teachers'
// names and codes. As stored (a name may hold several words); a table that is
// missing or cannot be read adds nothing.
namespace Klassenwoerter {
QStringList lesen(Database& db, const QString& jahrgang);
} // namespace Klassenwoerter

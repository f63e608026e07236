#pragma once
#include <QString>

// A stored competence string: nine characters, one level per competence,
// the area's overall level last.
namespace KompetenzString {
// Level of character i (1-based) of a stored string: 0 for a missing or
// non-digit character and for a digit above 5, which names no level.
int ziffer(const QString& s, int i);
} // namespace KompetenzString

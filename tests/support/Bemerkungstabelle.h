#pragma once
#include <QStringList>

// The remarks table ZBemerkung of the open class as the file holds it, for
// comparisons before and after a run and its taking back.
namespace Bemerkungstabelle {
// Every row, "rowid|pupil|stage code|a|b|c" with each section quoted (NULL
// apart from ''), by pupil, stage code and rowid.
QStringList zeilen();
// The rows without their rowids: a row made again is the same row.
QStringList ohneRowid(QStringList zeilen);
} // namespace Bemerkungstabelle

#pragma once
#include "shared/Ergebnis.h"

#include <QByteArray>
#include <QString>

class Database;

// Fixed facts of the class database file that stored data relies on.
namespace ClassDatabase {
// The fixed key of every class database: five lowercase ASCII letters.
inline QByteArray key()
{
    return QByteArrayLiteral("quarz");
}
// The digest of the password a teacher types while no class password is
// stored yet; the program holds only the digest.
inline QString initialPasswordDigest()
{
    return QStringLiteral("JnZChqh2aYRV89VtSEJUNQ==");
}
// Stored form of a password: Base64 of the MD5 of its UTF-8 bytes (24 characters).
QString passwordDigest(const QString& password);

// The indexes this program adds to a class database open for writing, so that
// a pupil's rows of a half-year, and his name, are found without reading the
// whole table, however many half-years and pupils it holds: on (SchNummer,
// Stufe) of ZBemerkung, Kompetenzen, KompetenzenFach and FehlzSch, each where
// the table has both columns, and on SchNummer of Schueler. Other programs reading or writing the file go on as before.
// Erledigt when they are there (made now or before); Fehler with
// "Datenbankfehler: ..." when they could not be made (none is then made).
Ergebnis indizesAnlegen(Database& db);
} // namespace ClassDatabase

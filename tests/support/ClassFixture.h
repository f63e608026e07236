#pragma once
#include "KlassenDb.h"

#include <QString>

// Class databases for tests, written by the demo database writer.
//
//   QString db = makeClassDb(tmp.path());   // encrypted demo class 7a
//   ASSERT_TRUE(openClassDb(db));           // SekIDB open, half-year 071
//
// The demo pupils are KlassenDb::schueler(); the 28 listed ones are
// KlassenDb::klassenSchueler().

// Writes the class database "<klasse>.rbd" into DIR and returns its path;
// "" (and a test failure) when it cannot be written.
QString makeClassDb(const QString& dir, const KlassenDbOptions& options = {});

// Opens FILE into globalsModule::SekIDB (with the class key when encrypted)
// and sets what the start-up sets: Klasse and Jhrg from the first pupil row,
// KlStufe from the class name, Hj, stufe and Kls. False (and a test failure)
// when the file cannot be opened.
bool openClassDb(const QString& path, int hj = 1);

// Both: a fresh demo database in DIR, opened (grade 7 "7a" in 071 by default).
bool useClassDb(const QString& dir, const KlassenDbOptions& options = {}, int hj = 1);

// The class's working state beside an open class database in dir, as the
// login leaves it: subjects "Deu, Eng, Mat", the class folder dir, the
// remark headings, and (empty) folders for text templates, text blocks
// ("Bausteine/Verhalten") and the notes ("Anm 7a-1") inside dir.
void arbeitsordnerEinrichten(const QString& dir);

#pragma once
#include "shared/Ergebnis.h"

#include <QList>
#include <QString>
#include <QStringList>

// Writes a class database with every table of the schema and demo rows.
struct KlassenDbOptions {
    QString klasse = QStringLiteral("7a");
    QString jahrgang;       // "" = derived from the class ("2020" style year group)
    int jahrgangsstufe = 7; // grade of the class
    bool plain = false;     // no encryption
    bool alt = false;       // older schema: no ZBemerkung, no Ident columns, no KompetenzenFach
    QString passwort;       // "" = no class password stored (first login)
    bool update = false;    // newer data of the same class: a pupil more, other remarks and absences
    // A year group of this many pupils (0 = the demo class alone): the demo's
    // pupils and more, numbered from 100, each with remarks, competence rows
    // and absences in the four half-years up to the current grade's second.
    int schuelerzahl = 0;
};

namespace KlassenDb {
// Creates FILE, replacing it in one step; on failure (Fehler with a German
// reason) an existing file is left as it was.
Ergebnis schreibe(const QString& path, const KlassenDbOptions& options);

// Whether the program can open FILE as a class database (with today's key),
// read-only: Fehler with the reason when not.
Ergebnis pruefe(const QString& path);

// The year group written for these options: the given one, else the year the
// class started grade 5 (school years change on 1 August).
QString jahrgang(const KlassenDbOptions& options);

// Stage code of a grade and half-year: stufe(7, 1) = "071".
QString stufe(int jahrgangsstufe, int hj);

// One pupil row of the demo class.
struct Schueler {
    int schNummer;
    const char* name;
    const char* vorname;
    const char* geschl;
    const char* status;
    const char* gebtag; // "" = unknown (the start-up repairs it)
    bool archiviert;    // Jahrgang + "(A)": in no pupil list
};
// Every pupil row as written, in insert order. Numbers run from 1 with a gap.
const QList<Schueler>& schueler();
// The pupils that pupil lists show (archived ones left out), in insert order.
QList<int> klassenSchueler();
} // namespace KlassenDb

#pragma once
#include "shared/Ergebnis.h"

#include <QList>
#include <QString>

#include <optional>

// Table Faecher: the subject list, the subject form's checks and save, and the
// subject import file. Everything runs on globalsModule::SekIDB.
namespace FachDaten {
struct Fach {
    qint64 rowid = 0;
    int nummer = 0;
    QString kuerzel, name;
    bool operator==(const Fach&) const = default;
};

// The list's order: names with every umlaut and ß spelled out, compared
// without regard to case ("Förderkurs" before "Folklore"); 1 when a comes
// after b, otherwise -1 (equal names too).
int vergleiche(const QString& a, const QString& b);
// Every subject, in that order (equal names keep the table's order); Fehler
// ("Datenbankfehler: ...", faecher empty) when they cannot be read.
Ergebnis liste(QList<Fach>& faecher);
// The subject of that row: Erledigt; NichtsGefunden when it has gone; Fehler
// when it cannot be read.
Ergebnis lade(qint64 rowid, Fach& f);

// The form's code check, on the code as typed (not trimmed, characters counted
// as they are seen): the message, or "" when the code may be saved.
QString kuerzelFehler(const QString& kuerzel);

// Saves the form in one transaction: rowid 0 inserts a subject numbered 1 +
// the largest number, otherwise that row gets code and name and keeps its
// number; gespeichert then holds the saved subject. A refused code, a subject
// gone meanwhile or a database error fail, and nothing is written.
Ergebnis speichere(qint64 rowid, const QString& kuerzel, const QString& name, Fach& gespeichert);

// One subject of an import file.
struct ImportFach {
    QString name, kuerzel, zusatz;
    int zeile = 0; // the line of the file, from 1
    bool operator==(const ImportFach&) const = default;
};
// The subjects of an import file's text: a line split at ";" into trimmed
// fields (name, code, addition; fields after the third ignored); an empty last
// field is not counted; a line without any field is skipped.
QList<ImportFach> importZeilen(const QString& text);
// Why a line is no subject, naming its line and name ("Zeile 3
// (Gesellschaftslehre): Das Fachkürzel GL ist ungültig; es muss 3-stellig
// sein."): an empty name or code, or a code the form refuses (kuerzelFehler);
// "" for a line that is imported.
QString importFehler(const ImportFach& f);
// Inserts the subjects in one transaction, numbered from 1 + the largest
// number. Fehler and nothing written when they do not all fit below the
// largest number a subject can have (the rule of a single new subject).
Ergebnis importiere(const QList<ImportFach>& faecher);
// What the import tells when it refused lines: how many subjects it took and
// the lines it refused (importFehler).
QString importBericht(int uebernommen, const QStringList& abgelehnt);
// The import with its question and file chooser; the file is read in the
// encoding its bytes show (Windows Latin 1 as a rule, also UTF-8 with or
// without byte-order mark, or MacRoman). Lines importFehler refuses are not
// taken and are named in one message (importBericht); the others are. NichtsGefunden
// when the question or the chooser was cancelled.
Ergebnis Fachimport();
} // namespace FachDaten

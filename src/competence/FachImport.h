#pragma once
#include "competence/KompetenzImport.h"
#include "shared/Database.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The per-subject window's import of the course teachers' competence files:
// one common folder is asked for per run; each course folder directly inside
// it that holds "Komp" + grid kind + " " + a chosen pupil's file name gives one
// KompetenzenFach row for the course's subject.
namespace FachImport {
struct Schueler {
    int nummer = 0;
    QString name; // surname as the pupil list shows it (for messages; files go by the stored row)
    QString vorname;
};

// The course file of a pupil for a grid kind ("KompzIVK MusterEvaMaria.txt")
// from the stored names; "" when they would leave the folder.
QString dateiName(const QString& kompArt, const QString& name, const QString& vorname);

// Imports the files of the pupils, in their order, under the stage code and
// grid kind, all from the one folder asked for (cancelled: nothing is
// written); the files go by the pupils' stored names. Everything is read
// first: stored subject rows that the files change are named in one question
// (KompetenzImport::importFragen, Enter keeps them), ungesichert the marks
// the window shows unsaved, compared in place of their stored row. Then
// vorDemSchreiben (the window's own question about those marks; false
// writes nothing) and one transaction per pupil. An empty grid kind writes
// nothing and says so; files that exist but cannot be read, files another
// pupil's names give too (the one file rule, KompetenzImport::seineDateien),
// and pupils whose names make no file name, are skipped and named in one
// message each; a last message says for how many pupils marks were stored and
// names those without a file. A pupil or folder that cannot be read stops the
// run before anything is written; a database error stops it with one message
// (the pupils before stay stored). Returns the number of rows written.
int importiere(Database& db, const QString& stufe, const QString& kompArt, const QList<Schueler>& auswahl,
               const std::optional<KompetenzImport::Ungesichert>& ungesichert = std::nullopt,
               const std::function<bool()>& vorDemSchreiben = {}, const QString& fenster = {});
} // namespace FachImport

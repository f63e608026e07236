#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A settings line "#key value" as read.
struct directiveClass {
    QString name; // key without "#", lower-cased
    QString text;
};

// Paths, folders, encoding and grid-file list of the per-class settings.
// Folders are absolute paths; "" means none.
namespace DateiverwaltungUa {
// The class name typed at the login. It names the settings file for the whole
// run, also when the class database calls its class otherwise (a class
// renamed or copied from another year): the login reads the database's path
// from this file before the database is open.
extern QString PrefKlasse;
extern QString DBPfad;
extern QString DownloadPfad;
// A "#PfadAnm" line that no "#StufeAnm" line follows (an older settings
// file): it counts for the half-year its standard name says, any other
// folder for both.
extern QString AnmOrdnerPfad;
// The class notes folder of the half-year the start window has chosen.
extern QString AnmOrdner;
// The notes folder chosen or made in each half-year, by stage code: each
// half-year keeps its own ("#PfadAnm" followed by "#StufeAnm").
extern QMap<QString, QString> AnmOrdnerJeStufe;
extern QString OrdnBausteinePfad;
extern QString OrdnBausteine;
extern QString OrdnKompPfad;
extern QString OrdnKompetenzen;
extern QString OrdnVorlagenPfad;
extern QString OrdnVorlagen;
extern QString Codierung;
extern QList<directiveClass> gDirectives; // index 0 is an empty slot
extern QStringList KompFiles;

void reset();
} // namespace DateiverwaltungUa

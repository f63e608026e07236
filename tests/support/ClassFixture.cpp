/*
 * Writes a class database with KlassenDb, opens it into the shared SekIDB and fills the globals
 * that depend on the open class. useClassDb chains both steps and skips the opening when
 * makeClassDb returned an empty path. arbeitsordnerEinrichten reads SekIDB.path(), so a database
 * has to be open before it runs.
 */
#include "support/ClassFixture.h"

#include "shared/ClassDatabase.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/RemarkReader.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

QString makeClassDb(const QString& dir, const KlassenDbOptions& options)
{
    const QString path = QDir(dir).absoluteFilePath(options.klasse + QStringLiteral(".rbd"));
    const Ergebnis r = KlassenDb::schreibe(path, options);
    if (!r.erledigt()) {
        ADD_FAILURE() << "klassendb: " << r.grund().toStdString();
        return {};
    }
    return path;
}

bool openClassDb(const QString& path, int hj)
{
    using namespace globalsModule;
    if (SekIDB.open(path, ClassDatabase::key()) != Database::OpenResult::Ok) {
        ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << SekIDB.lastError().toStdString();
        return false;
    }
    // The first row supplies the class name and year, so a file without pupils counts as a failure
    // and leaves the globals below untouched.
    auto rs = SekIDB.query(QStringLiteral("SELECT rowid, Klasse, Jahrgang FROM Schueler"));
    if (!rs || rs->isEmpty()) {
        ADD_FAILURE() << "no pupils in " << path.toStdString();
        return false;
    }
    Klasse = rs->first().text(QStringLiteral("Klasse"));
    // As if the teacher had typed the class's name at the login.
    DateiverwaltungUa::PrefKlasse = Klasse;
    Jhrg = rs->first().text(QStringLiteral("Jahrgang"));
    // The leading digits are the grade: "7a" gives 7, "10b" gives 10, and a name without them
    // gives 0.
    KlStufe = QRegularExpression(QStringLiteral("^\\d+")).match(Klasse).captured(0).toInt();
    Hj = hj;
    // Needs KlStufe and Hj, so both are set first.
    stufe = KlassenDb::stufe(KlStufe, Hj);
    Jahresfolge();
    return true;
}

bool useClassDb(const QString& dir, const KlassenDbOptions& options, int hj)
{
    const QString path = makeClassDb(dir, options);
    return !path.isEmpty() && openClassDb(path, hj);
}

void arbeitsordnerEinrichten(const QString& dir)
{
    globalsModule::faecherliste = QStringLiteral("Deu, Eng, Mat");
    DateiverwaltungUa::DBPfad = globalsModule::SekIDB.path();
    globalsModule::OrdnKlasse = dir;
    // The empty first entry moves the headings to index 1 onwards.
    globalsModule::t1 =
        QStringList{QString()} + globalsModule::BemFesteUeberschriften() + QStringList{QString(), QString()};
    DateiverwaltungUa::OrdnVorlagen = QDir(dir).filePath(QStringLiteral("Textvorlagen"));
    DateiverwaltungUa::OrdnBausteine = QDir(dir).filePath(QStringLiteral("Bausteine"));
    for (const QString& o : {DateiverwaltungUa::OrdnVorlagen, DateiverwaltungUa::OrdnBausteine + "/Verhalten",
                             QDir(dir).filePath(QStringLiteral("Anm 7a-1"))})
        QDir().mkpath(o);
}

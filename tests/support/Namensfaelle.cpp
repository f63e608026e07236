/*
 * Supplies a table of pupils with awkward names, adds to the class database those numbered 40 and
 * up, and helps to check where files landed. The insertion reads the same table that tests loop
 * over, so the stored rows match the expected ones. koeder() and dateienUnter() work on the disk
 * alone: one plants a file, the other lists a folder.
 */
#include "support/Namensfaelle.h"

#include "shared/globalsModule.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

QString NamensFall::anzeige() const
{
    return globalsModule::namensFormen(name, vorname, {}).voll;
}

QList<NamensFall> namensFaelle()
{
    return {
        {24, QStringLiteral("von Bülow"), QStringLiteral("Charlotte"), QStringLiteral("vonBülowCharlotte.txt")},
        {8, QStringLiteral("von der Heide"), QStringLiteral("Anna-Lena"), QStringLiteral("vonderHeideAnna-Lena.txt")},
        {4, QStringLiteral("D'Angelo"), QStringLiteral("Marco"), QStringLiteral("D'AngeloMarco.txt")},
        {40, QStringLiteral("Müller-Lüdenscheidt"), QStringLiteral("Jan Ole"),
         QStringLiteral("Müller-LüdenscheidtJanOle.txt")},
        {41, QStringLiteral("../../../geheim/x"), QStringLiteral("Eva"), QString()},
    };
}

bool namensSchuelerEinfuegen()
{
    using globalsModule::SekIDB;
    // Pupil 1 lends class and year group to the new rows, so the class database must be open and
    // hold that pupil.
    const auto rs = SekIDB.query(QStringLiteral("SELECT rowid, Klasse, Jahrgang FROM Schueler WHERE SchNummer = 1"));
    if (!rs || rs->isEmpty()) {
        ADD_FAILURE() << "no pupil 1 in the class database";
        return false;
    }
    const QString klasse = rs->first().text(QStringLiteral("Klasse"));
    const QString jahrgang = rs->first().text(QStringLiteral("Jahrgang"));
    for (const NamensFall& f : namensFaelle()) {
        // The number decides: 24, 8 and 4 are skipped, 40 and 41 inserted. A further case that has
        // to be added needs a number from 40 up.
        if (f.nummer < 40)
            continue; // the demo's own
        if (!SekIDB.exec(QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang, "
                                        "Status) VALUES (?, ?, ?, 'W', ?, ?, '')"),
                         {f.nummer, f.name, f.vorname, klasse, jahrgang})) {
            // ADD_FAILURE with a return, because GoogleTest's ASSERT macros work only in functions
            // returning void.
            ADD_FAILURE() << SekIDB.lastError().toStdString();
            return false;
        }
    }
    return true;
}

QString koeder(const QString& pfad)
{
    // Resolves ".." in the text alone, so a/b/../../geheim/x becomes geheim/x and a and b need not
    // exist. Callers get this cleaned path back.
    const QString sauber = QDir::cleanPath(pfad);
    QDir().mkpath(QFileInfo(sauber).path());
    QFile f(sauber);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << sauber.toStdString();
    f.write("GEHEIM\n");
    return sauber;
}

QStringList dateienUnter(const QString& ordner)
{
    QStringList r;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(ordner).relativeFilePath(it.next());
    // QDirIterator promises no order; sorting makes two listings comparable.
    r.sort();
    return r;
}

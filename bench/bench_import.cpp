// Import of the course teachers' competence files: 35 pupils, 20 course
// folders, 700 files, each pupil's files read, stored per subject and averaged
// into the cross-subject row in one transaction per pupil, on a keyed class
// database. Run by hand: bench_import [runs]. Target: under 0.5 s.
#include "KlassenDb.h"

#include "competence/KompetenzImport.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {
QTextStream out(stdout);

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QString ziffern(int nr, int kurs, int bereich)
{
    QString s;
    for (int c = 0; c < 8; ++c)
        s += QString::number((nr * 7 + kurs * 3 + bereich * 5 + c) % 6);
    return s + QString::number(1 + (nr + kurs) % 5);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QTemporaryDir tmp;
    const QString db = tmp.filePath("7a.rbd");
    if (const Ergebnis r = KlassenDb::schreibe(db, KlassenDbOptions{}); !r.erledigt()) {
        out << r.grund() << Qt::endl;
        return 1;
    }
    if (globalsModule::SekIDB.openWithKey(db, ClassDatabase::key()) != Database::OpenResult::Ok) {
        out << "Datenbank nicht geöffnet" << Qt::endl;
        return 1;
    }
    const QString stufe = KlassenDb::stufe(7, 1);

    // 35 pupils: the demo class topped up with further names.
    QList<QPair<int, QString>> schueler;
    for (const KlassenDb::Schueler& s : KlassenDb::schueler())
        if (!s.archiviert)
            schueler << qMakePair(
                s.schNummer, globalsModule::NameFuerSchDat(QString::fromUtf8(s.name), QString::fromUtf8(s.vorname)));
    for (int i = 0; schueler.size() < 35; ++i)
        schueler << qMakePair(100 + i, globalsModule::NameFuerSchDat(QStringLiteral("Groß%1").arg(i), "Zoë"));

    const QString wurzel = tmp.filePath("Kurse");
    static const char* faecher[] = {"Deu", "Eng", "Mat", "Bio", "Phy", "Che", "Ges", "Geo", "Pol", "Kun",
                                    "Mus", "Spo", "Rel", "Phi", "Fra", "Spa", "Lat", "Inf", "Tec", "Wir"};
    int dateien = 0;
    for (int k = 0; k < 20; ++k) {
        const QString kurs = wurzel + QStringLiteral("/Kurs %1 7").arg(faecher[k]);
        QDir().mkpath(kurs);
        for (const auto& [nr, name] : schueler) {
            QFile f(kurs + "/KompFueb " + name);
            if (!f.open(QIODevice::WriteOnly))
                return 1;
            f.write((QStringList{ziffern(nr, k, 1), ziffern(nr, k, 2), ziffern(nr, k, 3), ziffern(nr, k, 4)}.join(';') +
                     "\r\n")
                        .toLatin1());
            ++dateien;
        }
    }

    // Reading and counting alone, then the whole import with its writes (one
    // transaction per pupil: on a disk with slow syncs the commits dominate).
    QList<double> lesen, zeiten;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        for (const auto& [nr, name] : schueler)
            if (KompetenzImport::lies(wurzel, "KompFueb " + name).dateien != 20)
                return 1;
        lesen << t.nsecsElapsed() / 1e6;
        t.restart();
        for (const auto& [nr, name] : schueler) {
            const auto funde = KompetenzImport::lies(wurzel, "KompFueb " + name);
            if (funde.dateien != 20 || !KompetenzImport::schreibe(globalsModule::SekIDB, nr, stufe, funde).erledigt()) {
                out << "Fehler bei " << name << Qt::endl;
                return 1;
            }
        }
        zeiten << t.nsecsElapsed() / 1e6;
    }
    out << "Import " << schueler.size() << " Schüler, " << dateien << " Dateien, Median über " << runs
        << " Läufe: lesen und zählen " << median(lesen) << " ms, mit Datenbank " << median(zeiten)
        << " ms (Ziel < 500 ms)" << Qt::endl;
    return median(zeiten) < 500 ? 0 : 2;
}

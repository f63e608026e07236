// The course teachers' competence files imported as the competence window
// does it: the common folder and its course folders listed once per run, then
// per pupil line 1 of each file found, then one transaction writing a subject
// row per file and the cross-subject means; the stage's rows are read once per
// run. Fixture: 35 or 350 pupils in 20 course folders (700 or 7,000 files),
// on a keyed class database whose tables hold nothing else, or ten earlier
// half-years of every pupil; and a sparse tree, where each pupil has a file in
// 5 of the 20 course folders (175 or 1,750 files).
// Run by hand: bench_import [runs]. Targets: the reading at most 2.0x
// "head -q -n1" over the same files (line 1 of each, what the import reads),
// for the sparse tree "find" (the walk) and "head" (head's and find's own
// starts, the medians of their runs on /dev/null and an empty folder, taken
// off, as ours starts no process; judged by the ratio of the medians, since a
// start's noise is as large as the work; a small tree's reading is repeated
// within a run on both sides, about 3,500 files a run, and given per time);
// 350 pupils at most 12x the time of
// 35; ten stored half-years at most 1.2x the time without them. The variants
// alternate within each run (in a turning order), since the disk's syncs
// drift; those lines are judged by the median of their per-run ratios (both
// sides from the same run), printed with the medians of both sides and the
// spreads (min-max).
// The per-subject window's import (FachImport: the folder asked once, per
// pupil the stored names read, the files found and one transaction writing
// a subject row per file) of the same 35 pupils' files into a year group of
// 350 or 3,500 pupils, with ten earlier half-years of every pupil or none; the
// files first, then again. Targets: ten stored half-years at most 1.5x the
// time without them at 350 pupils, 2x at 3,500. Every class database has the
// indexes the program's set-up gives a file open for writing.
#include "KlassenDb.h"
#include "Messwerte.h"

#include "competence/FachImport.h"
#include "competence/KompetenzBestand.h"
#include "competence/KompetenzImport.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/Dialogs.h"
#include "shared/globalsModule.h"
#include "ui/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {
using Messwerte::median;
using Messwerte::out;
using Messwerte::spanne;

const char* const kFaecher[] = {"Deu", "Eng", "Mat", "Bio", "Phy", "Che", "Ges", "Geo", "Pol", "Kun",
                                "Mus", "Spo", "Rel", "Phi", "Fra", "Spa", "Lat", "Inf", "Tec", "Wir"};

QString ziffern(int nr, int kurs, int bereich)
{
    QString s;
    for (int c = 0; c < 8; ++c)
        s += QString::number((nr * 7 + kurs * 3 + bereich * 5 + c) % 6);
    return s + QString::number(1 + (nr + kurs) % 5);
}

struct Schueler {
    int nr;
    QString datei;
};

QList<Schueler> klasse(int anzahl)
{
    QList<Schueler> r;
    for (int i = 0; i < anzahl; ++i)
        r << Schueler{100 + i, "KompFueb " + globalsModule::NameFuerSchDat(QStringLiteral("Groß%1").arg(i), "Zoë")};
    return r;
}

// Whether the pupil in place i has a file in course k: in the dense tree
// every pupil in every course, in the sparse one in 5 of the 20.
bool belegt(bool duenn, int i, int k)
{
    return !duenn || k % 4 == i % 4;
}

// The course folders: one file per pupil and course taken.
QStringList schreibeKurse(const QString& wurzel, const QList<Schueler>& schueler, bool duenn = false)
{
    QStringList dateien;
    for (int k = 0; k < 20; ++k) {
        const QString kurs = wurzel + QStringLiteral("/Kurs %1 10").arg(kFaecher[k]);
        QDir().mkpath(kurs);
        for (int i = 0; i < schueler.size(); ++i) {
            if (!belegt(duenn, i, k))
                continue;
            const Schueler& s = schueler[i];
            QFile f(kurs + "/" + s.datei);
            if (!f.open(QIODevice::WriteOnly))
                return {};
            f.write(
                (QStringList{ziffern(s.nr, k, 1), ziffern(s.nr, k, 2), ziffern(s.nr, k, 3), ziffern(s.nr, k, 4)}.join(
                     ';') +
                 "\r\n")
                    .toLatin1());
        }
    }
    // In the order the import reads them: per pupil, course by course.
    for (int i = 0; i < schueler.size(); ++i)
        for (int k = 0; k < 20; ++k)
            if (belegt(duenn, i, k))
                dateien << wurzel + QStringLiteral("/Kurs %1 10/").arg(kFaecher[k]) + schueler[i].datei;
    return dateien;
}

// A class database with empty competence tables, or with ten earlier
// half-years (051 to 092) of every pupil: twenty subject rows and the
// cross-subject row each. mitNamen: the pupils are the class's pupils (the
// demo's taken out), with the names their files are named after. With the
// program's indexes.
bool schreibeVorlage(const QString& basis, const QString& pfad, const QList<Schueler>& schueler, bool geschichte,
                     bool mitNamen = false)
{
    QFile::remove(pfad);
    if (!QFile::copy(basis, pfad))
        return false;
    Database db;
    if (db.openWithKey(pfad, ClassDatabase::key()) != Database::OpenResult::Ok)
        return false;
    bool ok = db.exec("BEGIN") && db.exec("DELETE FROM KompetenzenFach") && db.exec("DELETE FROM Kompetenzen");
    if (mitNamen) {
        ok = ok && db.exec("DELETE FROM Schueler");
        for (int i = 0; i < schueler.size(); ++i)
            ok = ok && db.exec("INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, Jahrgang, Geschl) "
                               "VALUES (?, ?, 'Zoë', '10a', '2020', 'W')",
                               {schueler[i].nr, QStringLiteral("Groß%1").arg(i)});
    }
    if (geschichte)
        for (int stufe = 5; stufe <= 9; ++stufe)
            for (int hj = 1; hj <= 2; ++hj) {
                const QString st = KlassenDb::stufe(stufe, hj);
                for (const Schueler& s : schueler) {
                    // A pupil's twenty subjects in one statement.
                    QString werte;
                    SqlParams p;
                    for (int k = 0; k < 20; ++k) {
                        werte += QLatin1String(k ? ", (?, ?, ?, 'Fueb', ?, ?, ?, ?)" : "(?, ?, ?, 'Fueb', ?, ?, ?, ?)");
                        p << s.nr << st << kFaecher[k] << ziffern(s.nr, k + hj, 1) << ziffern(s.nr, k, 2)
                          << ziffern(s.nr, k, 3) << ziffern(s.nr, k, 4);
                    }
                    ok = ok && db.exec("INSERT INTO KompetenzenFach (SchNummer, Stufe, Fach, KompArt, Komp1, Komp2, "
                                       "Komp3, Komp4) VALUES " +
                                           werte,
                                       p);
                    ok = ok && db.exec("INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, "
                                       "Komp4, Zusatz) VALUES (?, ?, 'Fueb', ?, ?, ?, ?, '')",
                                       {s.nr, st, ziffern(s.nr, 1, 1), ziffern(s.nr, 2, 2), ziffern(s.nr, 3, 3),
                                        ziffern(s.nr, 4, 4)});
                }
            }
    ok = ok && db.exec("COMMIT");
    // As the program's set-up leaves every class database it opens for writing.
    if (const Ergebnis r = ClassDatabase::indizesAnlegen(db); ok && !r.erledigt()) {
        out << r.grund() << Qt::endl;
        return false;
    }
    if (!ok)
        out << "Datenbankfehler: " << db.lastError() << Qt::endl;
    return ok;
}

// How often a reading line repeats its work within one run, so that a small
// tree's work is not lost in the noise of the anchor's process start: about
// 3,500 files a run.
int wiederholungen(qsizetype dateien)
{
    return int(std::max<qsizetype>(1, 3500 / dateien));
}

// Reading as the import does: the folders listed once, then line 1 of every
// pupil's files; mal runs, each listing afresh. Milliseconds for one.
double lesen(const QString& wurzel, const QList<Schueler>& schueler, int jeSchueler = 20, int mal = 1)
{
    QElapsedTimer t;
    t.start();
    for (int m = 0; m < mal; ++m) {
        const KompetenzImport::Kursordner ordner(wurzel);
        for (const Schueler& s : schueler)
            if (KompetenzImport::lies(ordner, s.datei).dateien != jeSchueler)
                return -1;
    }
    return t.nsecsElapsed() / 1e6 / mal;
}

// head over the files, mal times over in one process.
double head(const QStringList& dateien, int mal = 1)
{
    QStringList argumente{"-q", "-n1"};
    for (int m = 0; m < mal; ++m)
        argumente += dateien;
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("head"), argumente);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e6;
}

// The walk over the tree (every file's name), mal times over in one process,
// as the anchor's half of the listing; its output is read as it comes.
double find(const QString& wurzel, int mal = 1)
{
    QStringList argumente;
    for (int m = 0; m < mal; ++m)
        argumente << wurzel;
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("find"), argumente + QStringList{"-type", "f"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    p.readAllStandardOutput();
    return t.nsecsElapsed() / 1e6;
}

// One import of every pupil into the stage 101, as the window runs it.
double importieren(const QString& wurzel, const QList<Schueler>& schueler)
{
    QElapsedTimer t;
    t.start();
    KompetenzBestand bestand(globalsModule::SekIDB, KlassenDb::stufe(10, 1));
    const KompetenzImport::Kursordner ordner(wurzel);
    for (const Schueler& s : schueler) {
        const auto funde = KompetenzImport::lies(ordner, s.datei);
        if (funde.dateien != 20 || !KompetenzImport::schreibe(bestand, s.nr, funde).erledigt()) {
            out << "Fehler bei " << s.datei << Qt::endl;
            return -1;
        }
    }
    return t.nsecsElapsed() / 1e6;
}

// The per-subject window's import of the pupils into the stage 101, the
// folder chosen as the teacher does. -1 unless every file gave its row.
double fachImportieren(ScriptedDialogs& dialoge, const QString& wurzel, const QList<FachImport::Schueler>& auswahl)
{
    dialoge.answer(wurzel);
    QElapsedTimer t;
    t.start();
    const int zeilen = FachImport::importiere(globalsModule::SekIDB, KlassenDb::stufe(10, 1), "Fueb", auswahl);
    const double ms = t.nsecsElapsed() / 1e6;
    dialoge.answers.clear();
    if (zeilen != 20 * auswahl.size()) {
        out << "Fehler: " << dialoge.texts().join('\n') << Qt::endl;
        return -1;
    }
    return ms;
}

struct Zeiten {
    QList<double> erst, erneut;
};

// Judged by the median of the per-run ratios, or (proLauf false: an anchor
// whose runs carry the noise of a process start taken off) by the ratio of
// the medians.
void zeile(const QString& was, const QList<double>& unsere, const QString& anker, const QList<double>& anchors,
           double ziel, bool proLauf = true)
{
    QList<double> paare;
    for (qsizetype i = 0; i < unsere.size() && i < anchors.size(); ++i)
        paare << unsere[i] / anchors[i];
    const double ours = median(unsere), anchor = median(anchors), q = proLauf ? median(paare) : ours / anchor;
    out << qSetRealNumberPrecision(1) << Qt::fixed << was << ": ours " << ours << " ms " << spanne(unsere)
        << "   anchor (" << anker << ") " << anchor << " ms " << spanne(anchors)
        << (proLauf ? "   ratio (per run) " : "   ratio (of the medians) ") << qSetRealNumberPrecision(2) << q << "x ";
    if (proLauf)
        out << spanne(paare, 2) << " ";
    out << "  target <= " << qSetRealNumberPrecision(1) << ziel << "x" << (q <= ziel ? "  (met)" : "  (missed)")
        << Qt::endl;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 11;
    QTemporaryDir tmp;
    const QString basis = tmp.filePath("basis.rbd");
    if (const Ergebnis r = KlassenDb::schreibe(basis, KlassenDbOptions{}); !r.erledigt()) {
        out << r.grund() << Qt::endl;
        return 1;
    }

    QMap<QString, Zeiten> zeiten; // "35/0", "35/10", "350/0", "350/10"
    QMap<int, QList<double>> gelesen, geheadet, headLeer;
    // The sparse tree: its reading, find and head over its files, find's start.
    QMap<int, QList<double>> duennGelesen, duennAnker, findLeer;
    struct Variante {
        int anzahl;
        bool geschichte;
        QString vorlage;
    };
    QList<Variante> varianten;
    QMap<int, QList<Schueler>> klassen;
    QMap<int, QString> wurzeln;
    QMap<int, QStringList> dateien, duenneDateien;
    QMap<int, QString> duenneWurzeln;
    const QString leer = tmp.filePath("leer");
    QDir().mkpath(leer);
    for (int anzahl : {35, 350}) {
        klassen[anzahl] = klasse(anzahl);
        wurzeln[anzahl] = tmp.filePath(QStringLiteral("Kurse%1").arg(anzahl));
        dateien[anzahl] = schreibeKurse(wurzeln[anzahl], klassen[anzahl]);
        if (dateien[anzahl].isEmpty())
            return 1;
        lesen(wurzeln[anzahl], klassen[anzahl]); // the files into the cache
        duenneWurzeln[anzahl] = tmp.filePath(QStringLiteral("Duenn%1").arg(anzahl));
        duenneDateien[anzahl] = schreibeKurse(duenneWurzeln[anzahl], klassen[anzahl], true);
        if (duenneDateien[anzahl].size() != 5 * anzahl)
            return 1;
        lesen(duenneWurzeln[anzahl], klassen[anzahl], 5);
        for (bool geschichte : {false, true}) {
            const QString vorlage = tmp.filePath(QStringLiteral("vorlage%1-%2.rbd").arg(anzahl).arg(geschichte));
            if (!schreibeVorlage(basis, vorlage, klassen[anzahl], geschichte))
                return 1;
            varianten << Variante{anzahl, geschichte, vorlage};
        }
    }
    // The per-subject import: the 35 pupils' files into year groups of 350 and
    // 3,500 pupils whose first 35 they are.
    ScriptedDialogs dialoge;
    Dialogs::setService(&dialoge);
    QList<FachImport::Schueler> auswahl;
    for (const Schueler& s : klassen[35])
        auswahl << FachImport::Schueler{s.nr, QStringLiteral("Groß%1").arg(s.nr - 100), QStringLiteral("Zoë")};
    QList<Variante> fachVarianten;
    for (int anzahl : {350, 3500})
        for (bool geschichte : {false, true}) {
            const QString vorlage = tmp.filePath(QStringLiteral("fach%1-%2.rbd").arg(anzahl).arg(geschichte));
            if (!schreibeVorlage(basis, vorlage, klasse(anzahl), geschichte, true))
                return 1;
            fachVarianten << Variante{anzahl, geschichte, vorlage};
        }
    QMap<QString, Zeiten> fachZeiten; // "350/0", "350/10", "3500/0", "3500/10"

    for (int r = 0; r < runs; ++r) {
        for (int i = 0; i < fachVarianten.size(); ++i) {
            const Variante& v = fachVarianten[(i + r) % fachVarianten.size()];
            Zeiten& z = fachZeiten[QStringLiteral("%1/%2").arg(v.anzahl).arg(v.geschichte ? 10 : 0)];
            const QString lauf = tmp.filePath("lauf.rbd");
            QFile::remove(lauf);
            if (!QFile::copy(v.vorlage, lauf) ||
                globalsModule::SekIDB.openWithKey(lauf, ClassDatabase::key()) != Database::OpenResult::Ok)
                return 1;
            z.erst << fachImportieren(dialoge, wurzeln[35], auswahl);   // inserts
            z.erneut << fachImportieren(dialoge, wurzeln[35], auswahl); // edits
            globalsModule::SekIDB.close();
        }
        for (int anzahl : {35, 350}) {
            // In turn first.
            const int mal = wiederholungen(dateien[anzahl].size()), duennMal = wiederholungen(5 * anzahl);
            if (r % 2 == 0)
                gelesen[anzahl] << lesen(wurzeln[anzahl], klassen[anzahl], 20, mal);
            geheadet[anzahl] << head(dateien[anzahl], mal) / mal;
            headLeer[anzahl] << head({QStringLiteral("/dev/null")});
            if (r % 2 != 0)
                gelesen[anzahl] << lesen(wurzeln[anzahl], klassen[anzahl], 20, mal);
            if (r % 2 == 0)
                duennGelesen[anzahl] << lesen(duenneWurzeln[anzahl], klassen[anzahl], 5, duennMal);
            const double f = find(duenneWurzeln[anzahl], duennMal), h = head(duenneDateien[anzahl], duennMal);
            duennAnker[anzahl] << (f < 0 || h < 0 ? -1 : (f + h) / duennMal);
            findLeer[anzahl] << find(leer);
            if (r % 2 != 0)
                duennGelesen[anzahl] << lesen(duenneWurzeln[anzahl], klassen[anzahl], 5, duennMal);
        }
        for (int i = 0; i < varianten.size(); ++i) {
            const Variante& v = varianten[(i + r) % varianten.size()];
            Zeiten& z = zeiten[QStringLiteral("%1/%2").arg(v.anzahl).arg(v.geschichte ? 10 : 0)];
            const QString lauf = tmp.filePath("lauf.rbd");
            QFile::remove(lauf);
            if (!QFile::copy(v.vorlage, lauf) ||
                globalsModule::SekIDB.openWithKey(lauf, ClassDatabase::key()) != Database::OpenResult::Ok)
                return 1;
            z.erst << importieren(wurzeln[v.anzahl], klassen[v.anzahl]);   // the half-year's first import: inserts
            z.erneut << importieren(wurzeln[v.anzahl], klassen[v.anzahl]); // again: edits
            globalsModule::SekIDB.close();
        }
    }
    for (const auto& l :
         {gelesen[35], gelesen[350], geheadet[35], geheadet[350], headLeer[35], headLeer[350], duennGelesen[35],
          duennGelesen[350], duennAnker[35], duennAnker[350], findLeer[35], findLeer[350]})
        if (l.contains(-1)) {
            out << "Ein Lauf ist fehlgeschlagen." << Qt::endl;
            return 1;
        }
    for (const Zeiten& z : zeiten)
        if (z.erst.contains(-1) || z.erneut.contains(-1))
            return 1;
    for (const Zeiten& z : fachZeiten)
        if (z.erst.contains(-1) || z.erneut.contains(-1))
            return 1;
    Dialogs::setService(nullptr);

    out << "runs: " << runs << ", variants interleaved, medians (min-max)" << Qt::endl;
    for (int n : {35, 350}) {
        // head's own start (the median of its runs on /dev/null) taken off each run.
        // Per repetition: the one start shared by the repetitions of a run.
        const double start = median(headLeer[n]) / wiederholungen(dateien[n].size());
        QList<double> anker;
        for (double ms : geheadet[n])
            anker << std::max(0.01, ms - start);
        zeile(
            QStringLiteral("read %1 pupils (%2 files, walk and line 1, %3 times a run)")
                .arg(n)
                .arg(20 * n)
                .arg(wiederholungen(dateien[n].size())),
            gelesen[n],
            QStringLiteral("head -q -n1 over the same files, its start (%1 ms a time) taken off").arg(start, 0, 'f', 1),
            anker, 2.0, false);
    }
    for (int n : {35, 350}) {
        // Both starts (find on an empty folder, head on /dev/null) taken off each run.
        const double start = (median(findLeer[n]) + median(headLeer[n])) / wiederholungen(5 * n);
        QList<double> anker;
        for (double ms : duennAnker[n])
            anker << std::max(0.01, ms - start);
        zeile(
            QStringLiteral("read %1 pupils, sparse tree (%2 files in 20 folders, listing and line 1, %3 times a run)")
                .arg(n)
                .arg(5 * n)
                .arg(wiederholungen(5 * n)),
            duennGelesen[n],
            QStringLiteral("find over the tree, then head -q -n1 over its files, their starts (%1 ms a time) taken off")
                .arg(start, 0, 'f', 1),
            anker, 2.0, false);
    }
    zeile(QStringLiteral("read, sparse tree, 350 pupils against 35"), duennGelesen[350],
          QStringLiteral("the same reading of 35 pupils"), duennGelesen[35], 12.0);
    for (const auto& [art, name] : {std::pair{&Zeiten::erst, QStringLiteral("first import")},
                                    std::pair{&Zeiten::erneut, QStringLiteral("again")}}) {
        auto m = [&](const char* k) { return zeiten[QLatin1String(k)].*art; };
        zeile(name + ", 350 pupils against 35", m("350/0"), "the same import of 35 pupils", m("35/0"), 12.0);
        zeile(name + ", 35 pupils, ten stored half-years against none", m("35/10"),
              "the same import without stored half-years", m("35/0"), 1.2);
        zeile(name + ", 350 pupils, ten stored half-years against none", m("350/10"),
              "the same import without stored half-years", m("350/0"), 1.2);
    }
    for (const auto& [art, name] : {std::pair{&Zeiten::erst, QStringLiteral("per-subject import, first")},
                                    std::pair{&Zeiten::erneut, QStringLiteral("per-subject import, again")}}) {
        auto m = [&](const char* k) { return fachZeiten[QLatin1String(k)].*art; };
        zeile(name + ", 35 pupils of 350, ten stored half-years against none", m("350/10"),
              "the same import without stored half-years", m("350/0"), 1.5);
        zeile(name + ", 35 pupils of 3,500, ten stored half-years against none", m("3500/10"),
              "the same import without stored half-years", m("3500/0"), 2.0);
    }
    return 0;
}

// All-classes import of the absence files: six classes of 30 pupils, their
// folders "Vers <class>-1" spread through a tree of just under 5,000 folders
// and 20,000 files, on a keyed class database. Prints the folder search, the
// reading of the files and the writes apart, then the whole import against
// the anchor, six runs of "find ROOT -type d" over the same tree (the search
// walks the tree once per class). Run by hand: bench_fehlzeiten [runs].
// Target: the whole import at most twice the anchor.
#include "KlassenDb.h"

#include "absences/FehlzeitenDaten.h"
#include "absences/FehlzeitenImport.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/FileHelpers.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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

bool datei(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

struct Schueler {
    int nr;
    QString name, vorname;
};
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
    Database& sek = globalsModule::SekIDB;
    if (sek.openWithKey(db, ClassDatabase::key()) != Database::OpenResult::Ok) {
        out << "Datenbank nicht geöffnet" << Qt::endl;
        return 1;
    }
    const QString jhrg = KlassenDb::jahrgang(KlassenDbOptions{});
    const QString stufe = KlassenDb::stufe(7, 1);

    // Six classes of the year group with 30 pupils each (7a keeps its own 28
    // and gets two more; 7b and the others are filled up).
    const QStringList klassen{"7a", "7b", "7c", "7d", "7e", "7f"};
    for (int k = 2; k < klassen.size(); ++k)
        sek.exec("INSERT INTO Klassen (KlasseID, KlasseKurz, Jahrgang) VALUES (?, ?, ?)", {k + 1, klassen[k], jhrg});
    QMap<QString, QList<Schueler>> schueler;
    int nr = 1000;
    for (const QString& k : klassen) {
        const auto rs = sek.query("SELECT rowid, SchNummer, Name, Vorname FROM Schueler WHERE Klasse = ?", {k});
        for (int i = 0; rs && i < rs->size(); ++i)
            schueler[k] << Schueler{int(rs->row(i).integer("SchNummer")), rs->row(i).text("Name"),
                                    rs->row(i).text("Vorname")};
        while (schueler[k].size() < 30) {
            const Schueler s{++nr, QStringLiteral("Groß-Schüler%1").arg(nr), QStringLiteral("Zoë Anna")};
            sek.exec("INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, Jahrgang) VALUES (?, ?, ?, ?, ?)",
                     {s.nr, s.name, s.vorname, k, jhrg});
            schueler[k] << s;
        }
    }

    // The tree: 10 x 20 x 23 folders with four files each; the class folders
    // lie at the bottom of six different branches, the last one at the end.
    const QString wurzel = tmp.filePath("Zeugnisse");
    int ordner = 0, dateien = 0;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 20; ++b)
            for (int c = 0; c < 23; ++c) {
                const QString o = QStringLiteral("%1/Jahrgang %2/Klasse %3/Fach %4").arg(wurzel).arg(a).arg(b).arg(c);
                QDir().mkpath(o);
                for (int d = 0; d < 4; ++d)
                    if (!datei(QStringLiteral("%1/Note %2.txt").arg(o).arg(d), "1;2;3\r\n"))
                        return 1;
                dateien += 4;
            }
    ordner = 10 + 10 * 20 + 10 * 20 * 23;
    for (int k = 0; k < klassen.size(); ++k) {
        const int a = k < 5 ? k * 2 : 9;
        const QString o =
            QStringLiteral("%1/Jahrgang %2/Klasse 19/Fach 22/Vers %3-1").arg(wurzel).arg(a).arg(klassen[k]);
        QDir().mkpath(o);
        ++ordner;
        for (const Schueler& s : schueler[klassen[k]]) {
            const QByteArray zeile = QStringLiteral("%1, %2;%3;%4;%5;%6;%7\r\n")
                                         .arg(s.name, s.vorname, klassen[k])
                                         .arg(s.nr % 7)
                                         .arg(s.nr % 2)
                                         .arg(s.nr % 13)
                                         .arg(s.nr % 3)
                                         .toUtf8();
            if (!datei(o + "/" + FehlzeitenImport::dateiname(s.name, s.vorname), zeile))
                return 1;
            ++dateien;
        }
    }

    QList<double> suche, lesen, schreiben, ganz, anker;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        QList<QByteArray> gefunden;
        for (const QString& k : klassen) {
            QString name = "Vers " + k + "-1";
            bool ok = false;
            QByteArray nativ;
            DateiverwaltungUa::RecurseFolder(wurzel, name, ok, &nativ);
            if (!ok)
                return 1;
            gefunden << nativ;
        }
        suche << t.nsecsElapsed() / 1e6;

        t.restart();
        QList<std::pair<int, std::array<int, 4>>> werte;
        for (int k = 0; k < klassen.size(); ++k)
            for (const Schueler& s : schueler[klassen[k]]) {
                QString zeile;
                const auto f = DateiverwaltungUa::leseErsteZeile(
                    DateiverwaltungUa::PruefeFileNativ(gefunden[k], FehlzeitenImport::dateiname(s.name, s.vorname)),
                    zeile);
                if (!f.erledigt())
                    return 1;
                const auto z = FehlzeitenImport::felder(zeile);
                werte.push_back(
                    {s.nr,
                     {Fehlzeiten::wert(z[0]), Fehlzeiten::wert(z[1]), Fehlzeiten::wert(z[2]), Fehlzeiten::wert(z[3])}});
            }
        lesen << t.nsecsElapsed() / 1e6;

        t.restart();
        {
            Transaction tr(sek);
            for (const auto& [n, w] : werte)
                if (!Fehlzeiten::schreibe(tr, n, stufe, w))
                    return 1;
            if (!tr.commit())
                return 1;
        }
        schreiben << t.nsecsElapsed() / 1e6;

        t.restart();
        const auto a = FehlzeitenImport::alleKlassen(sek, wurzel, jhrg, 1, stufe);
        ganz << t.nsecsElapsed() / 1e6;
        if (!a.ergebnis.erledigt() || a.klassen != 6 || a.schueler != 180) {
            out << "Import unvollständig: " << a.klassen << " Klassen, " << a.schueler << " Schüler" << Qt::endl;
            return 1;
        }

        t.restart();
        for (int i = 0; i < klassen.size(); ++i) {
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            p.start("find", {wurzel, "-type", "d"});
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                return 1;
        }
        anker << t.nsecsElapsed() / 1e6;
    }
    const double w = median(ganz), a = median(anker);
    out << qSetRealNumberPrecision(3) << Qt::fixed;
    out << "All-classes import, 6 classes of 30 pupils, " << ordner << " folders, " << dateien << " files, median of "
        << runs << " runs: search " << median(suche) << " ms, reading " << median(lesen) << " ms, writing "
        << median(schreiben) << " ms" << Qt::endl;
    out << "ours " << w << " ms   anchor (6x find -type d) " << a << " ms   ratio " << w / a << "   target <= 2"
        << (w <= 2 * a ? "  (met)" : "  (missed)") << Qt::endl;
    return w <= 2 * a ? 0 : 2;
}

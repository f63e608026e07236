// All-classes import of the absence files: six classes of 30 pupils, their
// folders "Vers <class>-1" spread through a tree of just under 5,000 folders
// and 20,000 files, on a keyed class database. Prints the folder search, the
// reading of the files and the writes apart, then the whole import against
// an outside pipeline doing the same work: one "find" walk for the six
// folder names, "cat" of the pupils' files, and the sqlcipher shell making
// the same reads and writes in one transaction. The import runs in this
// process on the open database; each tool's own start (a run of it on
// nothing: an empty folder, /dev/null, the keyed file read without work) is
// taken off the pipeline, so neither side pays a process start. The file
// carries a raw key, so that neither side derives one. Ours and the anchor
// alternate which goes first; medians with their spread (min-max), the line
// judged by the median of the per-run ratios.
// Run by hand: bench_fehlzeiten [runs]. Target: the whole import at most
// 0.8x the pipeline.
#include "KlassenDb.h"
#include "Messwerte.h"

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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {
using Messwerte::median;
using Messwerte::out;
using Messwerte::spanne;

// A tool as a whole process, its output thrown away; -1 when it failed.
double werkzeug(const QString& programm, const QStringList& args, const QString& eingabe = QString())
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    if (!eingabe.isEmpty())
        p.setStandardInputFile(eingabe);
    p.start(programm, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e6;
}

bool datei(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

struct Schueler {
    int nr;
    QString name, vorname;
    // Totals a half-year can hold, none more unexcused than absent, never
    // all four empty: every file is taken.
    std::array<int, 4> summen() const { return {nr % 7 + 1, nr % 2, nr % 13 + 3, nr % 3}; }
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 11;
    QTemporaryDir tmp;
    const QString db = tmp.filePath("7a.rbd");
    if (const Ergebnis r = KlassenDb::schreibe(db, KlassenDbOptions{}); !r.erledigt()) {
        out << r.grund() << Qt::endl;
        return 1;
    }
    const QString sqlcipher = QStandardPaths::findExecutable("sqlcipher");
    if (sqlcipher.isEmpty()) {
        out << "sqlcipher ist nicht installiert (scripts/install-deps)." << Qt::endl;
        return 1;
    }
    // A raw key (no derivation when the file is opened), set once.
    const QByteArray schluessel = "x'" + QByteArray(32, '\x5a').toHex() + "'";
    {
        Database d;
        if (d.openWithKey(db, ClassDatabase::key()) != Database::OpenResult::Ok ||
            !d.exec("PRAGMA rekey = \"" + QString::fromLatin1(schluessel) + "\"")) {
            out << "Datenbank nicht umgeschlüsselt" << Qt::endl;
            return 1;
        }
    }
    Database& sek = globalsModule::SekIDB;
    if (sek.openWithKey(db, schluessel) != Database::OpenResult::Ok) {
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
            const auto w = s.summen();
            const QByteArray zeile = QStringLiteral("%1, %2;%3;%4;%5;%6;%7\r\n")
                                         .arg(s.name, s.vorname, klassen[k])
                                         .arg(w[0])
                                         .arg(w[1])
                                         .arg(w[2])
                                         .arg(w[3])
                                         .toUtf8();
            if (!datei(o + "/" + FehlzeitenImport::dateiname(s.name, s.vorname), zeile))
                return 1;
            ++dateien;
        }
    }

    // The pipeline's input: the six names for one find, the pupils' files for
    // one cat, and the sqlcipher shell's script: the import's selects and, per
    // pupil, its row looked up and written, in one transaction.
    QStringList findArgs{wurzel, "-type", "d", "("};
    QStringList katzenfutter;
    QByteArray skript = "PRAGMA key = \"" + schluessel +
                        "\";\nBEGIN;\nSELECT rowid, * FROM Klassen WHERE Jahrgang = '" + jhrg.toUtf8() + "';\n";
    for (int k = 0; k < klassen.size(); ++k) {
        const QString name = "Vers " + klassen[k] + "-1";
        if (k > 0)
            findArgs << "-o";
        findArgs << "-iname" << name;
        const int a = k < 5 ? k * 2 : 9;
        const QString o = QStringLiteral("%1/Jahrgang %2/Klasse 19/Fach 22/").arg(wurzel).arg(a) + name;
        skript +=
            "SELECT rowid, SchNummer, Name, Vorname FROM Schueler WHERE Klasse = '" + klassen[k].toUtf8() + "';\n";
        for (const Schueler& s : schueler[klassen[k]]) {
            katzenfutter << o + "/" + FehlzeitenImport::dateiname(s.name, s.vorname);
            const QByteArray wo =
                "WHERE SchNummer = " + QByteArray::number(s.nr) + " AND Stufe = '" + stufe.toUtf8() + "'";
            const auto w = s.summen();
            skript += "SELECT rowid, * FROM FehlzSch " + wo +
                      ";\nUPDATE FehlzSch SET Tage = " + QByteArray::number(w[0]) +
                      ", Tageu = " + QByteArray::number(w[1]) + ", Stunden = " + QByteArray::number(w[2]) +
                      ", StundenU = " + QByteArray::number(w[3]) + " " + wo + ";\n";
        }
    }
    findArgs << ")";
    skript += "COMMIT;\n";
    const QString skriptDatei = tmp.filePath("import.sql"), leerSkript = tmp.filePath("leer.sql");
    const QString leerOrdner = tmp.filePath("leer");
    QDir().mkpath(leerOrdner);
    if (!datei(skriptDatei, skript) ||
        !datei(leerSkript, "PRAGMA key = \"" + schluessel + "\";\nSELECT count(*) FROM sqlite_master;\n"))
        return 1;

    // The rows exist from here on: every timed run of either side updates them.
    if (const auto a = FehlzeitenImport::alleKlassen(sek, wurzel, jhrg, 1, stufe);
        !a.ergebnis.erledigt() || a.schueler != 180) {
        out << FehlzeitenImport::abschluss(a) << Qt::endl;
        return 1;
    }

    QList<double> suche, lesen, schreiben, ganz, anker, pipeline, starts, ankerFind, ankerCat, ankerSql;
    const QStringList namen = [&] {
        QStringList n;
        for (const QString& k : klassen)
            n << "Vers " + k + "-1";
        return n;
    }();
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const DateiverwaltungUa::Ordnerfunde funde = DateiverwaltungUa::RecurseFolders(wurzel, namen);
        suche << t.nsecsElapsed() / 1e6;
        for (int k = 0; k < klassen.size(); ++k)
            if (funde.einziger(k).isEmpty()) {
                out << "Ordner nicht gefunden: " << namen[k] << Qt::endl;
                return 1;
            }

        // Each class folder listed once, each pupil's file read as the import reads it.
        t.restart();
        QList<std::pair<int, std::array<int, 4>>> werte;
        for (int k = 0; k < klassen.size(); ++k) {
            const DateiverwaltungUa::Ordnerinhalt inhalt(funde.einziger(k));
            for (const Schueler& s : schueler[klassen[k]]) {
                Fehlzeiten::Summen felder;
                const QString anzeige = s.name + ", " + s.vorname;
                const Ergebnis f = FehlzeitenImport::lies(inhalt, FehlzeitenImport::dateiname(s.name, s.vorname),
                                                          {s.name, s.vorname, klassen[k], anzeige}, felder);
                const auto w = Fehlzeiten::werte(felder);
                if (!f.erledigt() || !w) {
                    out << "Datei nicht gelesen: " << (f.fehlgeschlagen() ? f.grund() : anzeige) << Qt::endl;
                    return 1;
                }
                werte.push_back({s.nr, *w});
            }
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

        // Ours and the pipeline, in turn first.
        auto unser = [&] {
            QElapsedTimer u;
            u.start();
            const auto a = FehlzeitenImport::alleKlassen(sek, wurzel, jhrg, 1, stufe);
            ganz << u.nsecsElapsed() / 1e6;
            if (!a.ergebnis.erledigt() || a.klassen != 6 || a.schueler != 180) {
                out << "Import unvollständig: " << a.klassen << " Klassen, " << a.schueler << " Schüler" << Qt::endl;
                return false;
            }
            return true;
        };
        auto fremd = [&] {
            const double f = werkzeug("find", findArgs), f0 = werkzeug("find", {leerOrdner, "-type", "d"});
            const double c = werkzeug("cat", katzenfutter), c0 = werkzeug("cat", {"/dev/null"});
            const double q = werkzeug(sqlcipher, {db}, skriptDatei), q0 = werkzeug(sqlcipher, {db}, leerSkript);
            if (f < 0 || f0 < 0 || c < 0 || c0 < 0 || q < 0 || q0 < 0) {
                out << "Ein Werkzeug der Gegenprobe ist fehlgeschlagen." << Qt::endl;
                return false;
            }
            anker << (f - f0) + (c - c0) + (q - q0);
            ankerFind << f - f0;
            ankerCat << c - c0;
            ankerSql << q - q0;
            pipeline << f + c + q;
            starts << f0 + c0 + q0;
            return true;
        };
        if (r % 2 == 0 ? !(unser() && fremd()) : !(fremd() && unser()))
            return 1;
    }
    const double w = median(ganz), p = median(pipeline);
    out << qSetRealNumberPrecision(1) << Qt::fixed;
    out << "All-classes import, 6 classes of 30 pupils, " << ordner << " folders, " << dateien << " files, " << runs
        << " runs, medians (min-max): search (one walk) " << median(suche) << " ms " << spanne(suche) << ", reading "
        << median(lesen) << " ms " << spanne(lesen) << ", writing " << median(schreiben) << " ms " << spanne(schreiben)
        << Qt::endl;
    const bool erreicht = Messwerte::zeile(
        QStringLiteral("whole import"), ganz,
        QStringLiteral("find + cat + sqlcipher, the same walk, files and writes; the tools' starts taken off"), anker,
        0.8);
    out << qSetRealNumberPrecision(1) << "  (the anchor's parts: find " << median(ankerFind) << " ms, cat "
        << median(ankerCat) << " ms, sqlcipher " << median(ankerSql) << " ms; the pipeline with its three starts " << p
        << " ms " << spanne(pipeline) << ", the starts alone " << median(starts) << " ms " << spanne(starts)
        << "; ratio " << qSetRealNumberPrecision(2) << w / p << "x, no target)" << Qt::endl;
    return erreicht ? 0 : 2;
}

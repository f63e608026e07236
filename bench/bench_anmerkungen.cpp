// Import of the course teachers' notes files: 8 courses of 35 pupils, half of
// the 280 files enciphered, below a tree of 500 folders that is searched
// afresh for each course; every note is appended to the pupil's class notes
// file. Timed is what the button does (AnmImport::ausfuehren: the backup copy
// of the class database, the folder chosen, the import). Anchor: the same
// work in plain Qt calls in this process: the same backup copy; for each
// course a QDirIterator walk of the tree to its folder, each pupil's file
// read (the enciphered ones deciphered with the same cipher), the class
// notes file read, the note appended and the file written through
// QSaveFile (a new file synced and renamed over the old, as ours does). The two take turns at
// going first run by run; the line is judged by the median of the per-run
// ratios, with the spreads (min-max). Run by hand: bench_anmerkungen [runs].
// Target: at most 1.5x the anchor. A run that cannot be measured ends the
// bench with a line on stderr that says why, and status 1.
#include "KlassenDb.h"
#include "Messwerte.h"

#include "notes/AnmImport.h"
#include "notes/Blowfish.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/Dialogs.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"
#include "ui/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {
using Messwerte::out;
QTextStream fehler(stderr);

// The reason a run could not be measured, on stderr; -1 for the run's time.
double gescheitert(const QString& warum)
{
    fehler << "bench_anmerkungen: " << warum << Qt::endl;
    return -1;
}

// The anchor's writes: plain Qt calls, a new file synced and renamed over the
// old one, as the program's writes are. The program's own writer would refuse
// the backup folder beside the class file, which only the program's backup
// may write.
QString schreibGesichert(const QString& pfad, const QByteArray& bytes)
{
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return pfad + QStringLiteral(": ") + f.errorString();
    return {};
}

bool schreib(const QString& pfad, const QByteArray& bytes)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString notiz(int nr, int kurs)
{
    return QStringLiteral("Beteiligt sich rege am Unterricht (%1/%2).\nHausaufgaben meist vollständig; "
                          "schriftliche Arbeiten befriedigend bis gut.\nGespräch mit den Eltern geführt.")
        .arg(nr)
        .arg(kurs);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    ScopedScriptedDialogs dialoge;
    QTemporaryDir tmp;
    const QString db = tmp.filePath("7a.rbd");
    KlassenDbOptions optionen;
    if (const Ergebnis r = KlassenDb::schreibe(db, optionen); !r.erledigt()) {
        fehler << r.grund() << Qt::endl;
        return 1;
    }
    Database& sek = globalsModule::SekIDB;
    if (sek.openWithKey(db, ClassDatabase::key()) != Database::OpenResult::Ok) {
        fehler << "Datenbank nicht geöffnet" << Qt::endl;
        return 1;
    }
    globalsModule::Jhrg = KlassenDb::jahrgang(optionen);
    globalsModule::stufe = KlassenDb::stufe(7, 1);
    globalsModule::Klasse = QStringLiteral("7a");

    // 35 pupils and 8 courses of the half-year.
    auto anzahl = sek.query(QStringLiteral("SELECT count(*) AS n FROM Schueler"));
    const int vorhanden = anzahl ? int(anzahl->first().integer(QStringLiteral("n"))) : 0;
    for (int i = vorhanden; i < 35; ++i)
        sek.exec(QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, Jahrgang) VALUES (?, ?, ?, "
                                "'7a', ?)"),
                 {100 + i, QStringLiteral("Groß%1").arg(i), QStringLiteral("Zoë"), globalsModule::Jhrg});
    static const char* const neueKurse[][2] = {{"Spa", "OEZ"}, {"Bio", "WEB"}, {"Phy", "HUB"}, {"Ges", "MAR"}};
    for (const auto& k : neueKurse)
        sek.exec(QStringLiteral("INSERT INTO Kurse VALUES (?, ?, ?, ?)"),
                 {globalsModule::Jhrg, globalsModule::stufe, QString::fromLatin1(k[0]), QString::fromLatin1(k[1])});
    auto schueler = sek.query(QStringLiteral("SELECT Name, Vorname FROM Schueler"));
    auto kurse = sek.query(QStringLiteral("SELECT FachKuerzel, LehrerKuerzel FROM Kurse WHERE stufe = ?"),
                           {globalsModule::stufe});
    if (!schueler || !kurse || kurse->size() != 8) {
        fehler << "Kurse fehlen" << Qt::endl;
        return 1;
    }
    QStringList dateinamen;
    for (int i = 0; i < schueler->size(); ++i)
        dateinamen << globalsModule::NameFuerSchDat(schueler->row(i).text("Name"), schueler->row(i).text("Vorname"));

    // 500 folders: 41 groups of 11 sub-folders plus the 8 course folders at
    // different depths; 35 files in each course folder, every second one enciphered.
    const QString wurzel = tmp.filePath("Kurse");
    int ordner = 0;
    for (int g = 0; g < 41; ++g)
        for (int s = 0; s < 11; ++s) {
            QDir().mkpath(wurzel + QStringLiteral("/Gruppe %1/Ordner %2").arg(g).arg(s));
            ordner += s == 0 ? 2 : 1;
        }
    Blowfish bf;
    bf.Key(kAnmerkungsSchluessel);
    int dateien = 0;
    for (int k = 0; k < kurse->size(); ++k) {
        const QString fach = kurse->row(k).text("FachKuerzel");
        const QString kursOrdner =
            wurzel + QStringLiteral("/Gruppe %1/Ordner %2/").arg(k * 5).arg(k % 11) +
            AnmImport::ordnerName(globalsModule::stufe, fach, kurse->row(k).text("LehrerKuerzel"));
        QDir().mkpath(kursOrdner);
        ++ordner;
        for (int p = 0; p < dateinamen.size(); ++p) {
            const QString plain = kursOrdner + QStringLiteral("/Anm") + fach + QLatin1Char(' ') + dateinamen[p];
            QByteArray text = notiz(p, k).toUtf8();
            const QString datei = p % 2 ? plain.left(plain.size() - 4) + QStringLiteral(".bin") : plain;
            if (p % 2)
                bf.Encrypt(text);
            if (!schreib(datei, text)) {
                fehler << "Kursdatei nicht geschrieben: " << datei << Qt::endl;
                return 1;
            }
            ++dateien;
        }
    }

    struct Kurs {
        QString fach, lehrer, ordner;
    };
    QList<Kurs> ankerKurse;
    for (int k = 0; k < kurse->size(); ++k) {
        const QString fach = kurse->row(k).text("FachKuerzel"), lehrer = kurse->row(k).text("LehrerKuerzel");
        ankerKurse << Kurs{fach, lehrer, AnmImport::ordnerName(globalsModule::stufe, fach, lehrer)};
    }
    const QString anm = tmp.filePath("Anm 7a-1");
    DateiverwaltungUa::AnmOrdner = anm;
    DateiverwaltungUa::DBPfad = db;
    globalsModule::OrdnKlasse = tmp.path();
    const QString sicherungen = tmp.filePath("Sicherungskopien");
    auto leeren = [&] {
        QDir(anm).removeRecursively();
        QDir().mkpath(anm);
        QDir(sicherungen).removeRecursively();
    };
    auto unsere = [&]() -> double {
        leeren();
        dialoge.log.clear();
        dialoge.answer(wurzel); // the folder chooser
        QElapsedTimer t;
        t.start();
        AnmImport::Bilanz e;
        const bool lief = AnmImport().ausfuehren(&e);
        const double ms = t.nsecsElapsed() / 1e6;
        // Asked are the folder chooser and the closing summary, nothing else.
        const QStringList gefragt = dialoge.texts();
        if (!lief || e.eintraege != dateien || !e.uebersprungen.isEmpty() || gefragt.size() != 2 ||
            gefragt.first() != QStringLiteral("Verzeichnis mit den Anmerkungen wählen") ||
            QDir(sicherungen).isEmpty()) {
            return gescheitert(
                QStringLiteral("Import unvollständig: %1 von %2 Einträgen, Sicherungskopie %3; gefragt: %4")
                    .arg(e.eintraege)
                    .arg(dateien)
                    .arg(QDir(sicherungen).isEmpty() ? QStringLiteral("fehlt") : QStringLiteral("da"))
                    .arg(dialoge.texts().join(QLatin1Char('|'))));
        }
        return ms;
    };
    auto ankerLauf = [&]() -> double {
        leeren();
        QElapsedTimer t;
        t.start();
        QFile quelle(db);
        if (!quelle.open(QIODevice::ReadOnly))
            return gescheitert(QStringLiteral("Anker: ") + db + QStringLiteral(": ") + quelle.errorString());
        if (!QDir().mkpath(sicherungen))
            return gescheitert(QStringLiteral("Anker: Ordner nicht angelegt: ") + sicherungen);
        if (const QString f = schreibGesichert(QDir(sicherungen).filePath("7a(Kopie).rbd"), quelle.readAll());
            !f.isEmpty())
            return gescheitert(QStringLiteral("Anker: Sicherungskopie nicht geschrieben: ") + f);
        int eintraege = 0;
        for (const Kurs& k : ankerKurse) {
            QString ordner;
            QDirIterator suche(wurzel, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (ordner.isEmpty() && suche.hasNext())
                if (suche.next(), suche.fileName() == k.ordner)
                    ordner = suche.filePath();
            const QString fachname = globalsModule::Fachname(k.fach);
            for (const QString& name : dateinamen) {
                const QString plain = ordner + QStringLiteral("/Anm") + k.fach + QLatin1Char(' ') + name;
                QFile f(plain);
                QString notiz;
                if (f.open(QIODevice::ReadOnly)) {
                    notiz = QString::fromUtf8(f.readAll());
                } else {
                    f.setFileName(plain.left(plain.size() - 4) + QStringLiteral(".bin"));
                    if (!f.open(QIODevice::ReadOnly))
                        return gescheitert(QStringLiteral("Anker: weder ") + plain + QStringLiteral(" noch ") +
                                           f.fileName() + QStringLiteral(" zu lesen"));
                    QByteArray bytes = f.readAll();
                    bf.Decrypt(bytes);
                    notiz = QString::fromUtf8(bytes);
                }
                QFile alt(QDir(anm).filePath(name));
                const QString vorher = alt.open(QIODevice::ReadOnly) ? QString::fromUtf8(alt.readAll()) : QString();
                alt.close();
                if (const QString f = schreibGesichert(
                        alt.fileName(),
                        TextCodec::encode(AnmImport::neuerText(vorher, fachname, k.lehrer, notiz), TextEncoding::Utf8));
                    !f.isEmpty())
                    return gescheitert(QStringLiteral("Anker: ") + f);
                ++eintraege;
            }
        }
        return eintraege == dateien
                   ? t.nsecsElapsed() / 1e6
                   : gescheitert(QStringLiteral("Anker: %1 von %2 Einträgen").arg(eintraege).arg(dateien));
    };
    Messwerte::Paar p;
    if (!Messwerte::imWechsel(runs, p, unsere, ankerLauf)) {
        fehler << "bench_anmerkungen: nicht gemessen, ein Lauf ist fehlgeschlagen (Grund darüber)." << Qt::endl;
        return 1;
    }
    const bool erreicht = Messwerte::zeile(
        QStringLiteral("notes import button, %1 courses x %2 pupils (%3 files, half .bin), %4 folders, %5 runs")
            .arg(kurse->size())
            .arg(dateinamen.size())
            .arg(dateien)
            .arg(ordner)
            .arg(runs),
        p.unsere,
        QStringLiteral("plain Qt calls: the same backup copy, one QDirIterator walk per course, the files read and "
                       "deciphered, the %1 class notes files appended and written")
            .arg(dateien),
        p.anker, 1.5);
    return erreicht ? 0 : 2;
}

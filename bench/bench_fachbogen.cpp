// The per-subject sheets of 35 pupils (a full grid of 4 areas with 8
// competences each, five subjects) printed into one PDF through the window's
// print command, rows read from a keyed class database; against the dense
// text pages of bench_printing printed into a PDF through the same print
// protocol, the two taking turns run by run. Compared is the time per page,
// by the median of the per-run ratios.
// Run by hand: bench_fachbogen [runs] [pdf to keep] (5 runs by default).
// Target: a sheet's page at most 1.5x the time of a dense page of text.
#include "DichteSeiten.h"
#include "KlassenDb.h"
#include "Messwerte.h"

#include "competence/FachBogen.h"
#include "competence/FachZeilen.h"
#include "competence/RasterDatei.h"
#include "printing/Druck.h"
#include "shared/ClassDatabase.h"
#include "shared/PageSetupText.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>

#include <functional>

#include <algorithm>
#include <cstdio>

namespace {
using Messwerte::median;
const int kAnkerSeiten = 30;

QString rasterText()
{
    QString t = QStringLiteral("Überfachliche Kompetenzen\nRaster: 5\nTexte: sehr schwach, schwach, mittel, stark, "
                               "sehr stark\nSchule: Gesamtschule am Lindenhof\n\n");
    for (int k = 1; k <= 4; ++k) {
        t += QStringLiteral("%1.0 Kompetenzbereich %1\n").arg(k);
        for (int i = 1; i <= 8; ++i)
            t += QStringLiteral("%1.%2 - arbeitet in Aufgabe %2 sorgfältig, ausdauernd und mit eigenen Ideen mit\n"
                                "er / sie bleibt bei der Sache\n--\n")
                     .arg(k)
                     .arg(i);
    }
    return t;
}

QString ziffern(int nr, int fach, int bereich)
{
    QString s;
    for (int c = 0; c < 8; ++c)
        s += QString::number(1 + (nr * 7 + fach * 3 + bereich * 5 + c) % 5);
    return s + QLatin1Char('0');
}

// Seconds of one PDF print run; -1 when nothing was printed.
double pdfLauf(ScriptedDialogs& dialogs, const QString& pdf, const std::function<bool()>& drucke)
{
    QFile::remove(pdf);
    dialogs.printAnswers << true;
    dialogs.printOutputFile = pdf;
    QElapsedTimer t;
    t.start();
    if (!drucke()) {
        std::printf("printing failed\n");
        return -1;
    }
    return t.nsecsElapsed() / 1e9;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    const QString behalten = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    ScopedScriptedDialogs dialogs;
    QTemporaryDir tmp;
    ProgramFolder::setPath(tmp.path());
    QDir().mkpath(RasterDatei::leseOrdner());
    QFile raster(QDir(RasterDatei::leseOrdner()).filePath(QStringLiteral("KompetenzenVoll.txt")));
    if (!raster.open(QIODevice::WriteOnly) || raster.write(rasterText().toUtf8()) < 0)
        return 1;
    raster.close();

    const QString db = tmp.filePath(QStringLiteral("7a.rbd"));
    if (const Ergebnis r = KlassenDb::schreibe(db, KlassenDbOptions{}); !r.erledigt()) {
        std::printf("%s\n", qPrintable(r.grund()));
        return 1;
    }
    if (globalsModule::SekIDB.openWithKey(db, ClassDatabase::key()) != Database::OpenResult::Ok) {
        std::printf("class database not opened\n");
        return 1;
    }
    globalsModule::stufe = KlassenDb::stufe(7, 1);

    // 35 pupils: the demo class topped up with further ones, each with a row
    // in each of the five subjects.
    QList<int> schueler;
    for (const KlassenDb::Schueler& s : KlassenDb::schueler())
        if (!s.archiviert)
            schueler << s.schNummer;
    for (int i = 0; schueler.size() < 35; ++i) {
        globalsModule::SekIDB.exec(
            QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Klasse) VALUES (?, ?, ?, ?, ?)"),
            {100 + i, QStringLiteral("Groß%1").arg(i), QStringLiteral("Zoë"), QStringLiteral("W"),
             QStringLiteral("7a")});
        schueler << 100 + i;
    }
    const QStringList faecher = FachZeilen::faecher(QStringLiteral("Deu, Eng, Mat, Bio, Mus"));
    const QString kompArt = KompetenzRasterLeser::kompArt(QStringLiteral("KompetenzenVoll.txt"));
    {
        Transaction t(globalsModule::SekIDB);
        for (int nr : schueler)
            for (int f = 0; f < faecher.size(); ++f)
                FachZeilen::schreibe(t, {nr, globalsModule::stufe, kompArt, FachZeilen::fachCode(faecher[f])},
                                     {ziffern(nr, f, 1), ziffern(nr, f, 2), ziffern(nr, f, 3), ziffern(nr, f, 4)});
        if (!t.commit())
            return 1;
    }

    Druck::FontName = QStringLiteral("Arial");
    Druck::FontSize = 10;
    Druck::gThePrintSettings =
        PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));

    FachBogen::Auftrag a;
    a.vorschau = false;
    a.kompetenzListe = QStringLiteral("KompetenzenVoll.txt");
    a.faecher = faecher;
    a.raOben = 20;
    a.raLinks = 20;
    a.schueler = schueler;
    a.stufe = globalsModule::stufe;

    const QString pdf = tmp.filePath(QStringLiteral("bench.pdf"));
    Druck::Druckauftrag anc;
    anc.vorschau = false;
    anc.zeichne = [](Druck::Surface& g, int, int w, int h) { DichteSeiten::zeichne(g, w, h, kAnkerSeiten); };
    Messwerte::Paar p;
    if (!Messwerte::imWechsel(
            runs, p, [&] { return pdfLauf(dialogs, pdf, [&] { return FachBogen::drucke(a); }); },
            [&] {
                return pdfLauf(dialogs, tmp.filePath(QStringLiteral("anker.pdf")), [&] { return Druck::drucke(anc); });
            }))
        return 1;
    int seitenUnsere = 0;
    if (!behalten.isEmpty()) {
        QFile::remove(behalten);
        QFile::copy(pdf, behalten);
    }

    // Our page count: the sheets drawn once more into preview pages.
    {
        KompetenzRaster r;
        RasterDatei::KompetenzenLesen(a.kompetenzListe, r);
        Druck::factor = 1;
        for (int nr : schueler) {
            auto d = FachBogen::lade(globalsModule::SekIDB, nr, globalsModule::stufe, r, faecher);
            if (!d)
                continue;
            Druck::Surface g;
            FachBogen::SchuelerKomp1(g, 595, 842, *d);
            seitenUnsere += Druck::Seitenzahl;
        }
    }

    // Seconds per page on both sides: ours prints the sheets, the anchor as
    // many dense pages of text.
    auto proSeite = [](QList<double> v, int seiten) {
        for (double& s : v)
            s = s * 1000 / seiten;
        return v;
    };
    Messwerte::zeile(QStringLiteral("per-subject sheets, %1 pupils, %2 pages, %3 runs, time per page")
                         .arg(schueler.size())
                         .arg(seitenUnsere)
                         .arg(runs),
                     proSeite(p.unsere, seitenUnsere),
                     QStringLiteral("our printing of %1 pages of dense text").arg(kAnkerSeiten),
                     proSeite(p.anker, kAnkerSeiten), 1.5, {QStringLiteral("ms"), 2});
    return 0;
}

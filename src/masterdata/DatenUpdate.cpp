#include "masterdata/DatenUpdate.h"

#include "masterdata/DatenUpdateKennung.h"
#include "masterdata/SchuelerTabelle.h"
#include "masterdata/UpdateFrage.h"
#include "masterdata/UpdateSchreiben.h"
#include "shared/Backup.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/Dialogs.h"
#include "shared/ProgramFolder.h"
#include "shared/SchuelerDateien.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#include <sys/stat.h>

namespace DatenUpdate {
namespace {
using Textwerkzeuge::inAnfuehrung;

bool gewaehlt(const Auswahl& a, int g)
{
    const bool an[kGruppen] = {a.schuelerdaten, a.bemerkungen, a.versaeumnisse, a.kompetenzen};
    return an[g];
}

// Device and inode of a file, following links; tests put in another reader.
std::optional<Dateikennung> statKennung(const QString& pfad)
{
    struct stat st;
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return std::nullopt;
    return Dateikennung{quint64(st.st_dev), quint64(st.st_ino)};
}
Kennungsleser& kennungsleser()
{
    static Kennungsleser leser = statKennung;
    return leser;
}

// One file by any of its names: a link, a hard link in any folder. An inode
// number is unique on one device only.
bool gleicheDatei(const QString& a, const QString& b)
{
    const auto ka = kennungsleser()(a), kb = kennungsleser()(b);
    return ka && kb && *ka == *kb;
}
// What became of the pupils here: who left, who was renamed or renumbered.
void wechselNennen(const Plan& plan, Bericht& bericht)
{
    for (const Fall& f : plan) {
        if (!f.hier)
            continue;
        const QString wer = inAnfuehrung(f.hier->text());
        const QString neuerName = f.umbenannt() ? inAnfuehrung(f.seinName->text()) : QString();
        if (f.schicksal == Schicksal::Entfernt)
            bericht.entfernt << wer;
        else if (f.schicksal == Schicksal::Umnummeriert)
            bericht.gewechselt << wer + (neuerName.isEmpty() ? QStringLiteral(" hat jetzt die Nr. %1.")
                                                             : QStringLiteral(" heißt jetzt ") + neuerName +
                                                                   QStringLiteral(" und hat die Nr. %1."))
                                            .arg(*f.dortNr);
        else if (f.schicksal == Schicksal::Umbenannt)
            bericht.gewechselt << wer + QStringLiteral(" heißt jetzt ") + neuerName + QLatin1Char('.');
    }
}
} // namespace

QStringList halbjahre(const QStringList& kls)
{
    QStringList zeilen;
    for (int i = 1; i <= 4; ++i)
        zeilen << globalsModule::StufeHj(kls.value(i));
    return zeilen;
}

int vorwahl(int klStufe, int hj)
{
    return (klStufe > 5 ? 2 : 0) + (hj == 1 ? 0 : 1);
}

QString stufeAusZeile(const QString& zeile)
{
    const qsizetype p = zeile.indexOf(QLatin1Char('/'));
    const int h = zeile.right(1).toInt();
    QString code = zeile.left(p < 0 ? 0 : p) + QString::number(h);
    if (code.size() == 2)
        code.prepend(QLatin1Char('0'));
    return code;
}

Bericht uebernehme(Database& quelle, Database& ziel, const Auswahl& a, const QString& stufe, const Vorher& vorher)
{
    Bericht bericht;
    QString unlesbar[kGruppen];
    bericht.ergebnis = quellePruefen(quelle, a, unlesbar);
    if (bericht.ergebnis.fehlgeschlagen())
        return bericht;
    // Everything is read first: a group whose source fails half way writes nothing.
    Gelesen g;
    g.liste = lies(quelle, QStringLiteral("SELECT rowid, * FROM Schueler"), {}, g.listeGrund);
    if (g.liste)
        g.namen = namenNachNummer(*g.liste);
    Ergebnis stand[kGruppen];
    bool genommen[kGruppen] = {};
    for (int i = 0; i < kGruppen; ++i)
        if (gewaehlt(a, i)) {
            stand[i] = unlesbar[i].isEmpty() ? lese(i, quelle, stufe, g) : Ergebnis::fehler(unlesbar[i]);
            genommen[i] = stand[i].erledigt();
        }

    // Two pupils of one name could not be told apart here (their files least of all).
    if (genommen[GSchueler])
        if (const QString doppelt = gleichnamige(g.namen); !doppelt.isEmpty()) {
            bericht.ergebnis = Ergebnis::fehler(doppelt);
            return bericht;
        }

    // The plan first: what becomes of every row under every number. Before
    // anything is taken, no pupil is removed, and no child's rows are
    // deleted, replaced by another's, go to another child or are left
    // without one, unless the teacher says so. The question comes before the
    // windows are asked to give up their input (which an answer "Nichts
    // übernehmen" would lose for nothing); what they save may change the
    // plan, so it is made again after them and asked again when its
    // question changed.
    Zielstand z;
    Plan plan;
    QList<SchuelerIdentitaet::Schueler> vorherHier;
    const bool etwas = std::find(std::begin(genommen), std::end(genommen), true) != std::end(genommen);
    QSet<int> bemerkt;
    for (const Bemerkung& b : g.bemerkungen)
        bemerkt.insert(b.schueler.toInt());
    // Plans the run; false when the teacher says no or the open database
    // cannot be read (bericht says which).
    const auto planUndFrage = [&](const QStringList* gefragt, QStringList& zeilen) {
        z = {};
        if (const Ergebnis r = zielLesen(ziel, genommen, bemerkt, stufe, z); r.fehlgeschlagen()) {
            bericht.ergebnis = Ergebnis::fehler(r.grund() + QStringLiteral("\n\nEs wurde nichts übernommen."));
            return false;
        }
        plan = planen(g, z, genommen, stufe);
        vorherHier = schuelerHier(z.namen);
        QHash<int, QStringList> umbenannt;
        for (const Umbenennung& u : umbenennungen(plan))
            umbenannt.insert(u.vorher, SchuelerDateien::umzubenennen({u.alt.name, u.alt.vorname},
                                                                     {u.neu.name, u.neu.vorname}, u.klasse, u.vorher));
        const Frage f = frage(plan, stufe, umbenannt, SchuelerDateien::beiseiteZuLegen(abgaenge(plan), vorherHier));
        zeilen = f.warnt ? f.zeilen : QStringList();
        if (f.warnt && (!gefragt || *gefragt != zeilen) && !trotzdemUebernehmen(f)) {
            bericht.ergebnis = Ergebnis::NichtsGefunden;
            return false;
        }
        return true;
    };
    QStringList gefragt;
    if (etwas && !planUndFrage(nullptr, gefragt))
        return bericht;
    if (vorher) {
        QStringList tabellen;
        for (int i = 0; i < kGruppen; ++i)
            if (genommen[i])
                tabellen << kTabelle[i];
        if (!vorher(tabellen)) {
            bericht.ergebnis = Ergebnis::NichtsGefunden;
            return bericht;
        }
        QStringList jetzt;
        if (etwas && !planUndFrage(&gefragt, jetzt))
            return bericht;
    }

    // The plan carried out; the first failing statement rolls the run back
    // and the groups after it are skipped.
    Transaction t(ziel, Transaction::Meldung::Still);
    // A pupil the run removes keeps his number from the next new pupil.
    if (t.ok() && genommen[GSchueler])
        SchuelerTabelle::nummernBehalten(t);
    if (t.ok() && genommen[GSchueler])
        schuelerdaten(g.schueler, plan, t);
    if (t.ok() && genommen[GSchueler])
        mitnehmen(plan, t);
    if (t.ok() && genommen[GBemerkungen])
        bemerkungen(g.bemerkungen, plan, t, stufe);
    if (t.ok() && genommen[GVersaeumnisse])
        versaeumnisse(g.fehlzeiten, plan, t, stufe);
    if (t.ok() && genommen[GKompetenzen])
        kompetenzen(g.kompetenzen, plan, t, stufe);
    bericht.ergebnis = t.abschliessen();
    if (bericht.ergebnis.fehlgeschlagen()) {
        bericht.ergebnis =
            Ergebnis::fehler(bericht.ergebnis.grund() + QStringLiteral("\n\nEs wurde nichts übernommen."));
        return bericht;
    }
    if (genommen[GBemerkungen] || genommen[GVersaeumnisse] || genommen[GKompetenzen])
        bericht.halbjahr = globalsModule::StufeHj(stufe);
    // A pupil renamed by the run takes his files along, as a rename in the
    // pupil window does; one who leaves has them set aside.
    for (const Umbenennung& u : umbenennungen(plan))
        if (const QString r = SchuelerDateien::umbenennen({u.alt.name, u.alt.vorname}, {u.neu.name, u.neu.vorname},
                                                          u.klasse, u.nachher);
            !r.isEmpty())
            bericht.dateien << r;
    if (const QList<SchuelerDateien::Abgang> gehen = abgaenge(plan); !gehen.isEmpty())
        if (const QString r = SchuelerDateien::beiseitelegen(gehen, vorherHier); !r.isEmpty())
            bericht.dateien << r;
    for (const Fall& f : plan)
        if (f.dazu)
            bericht.dazu << Bericht::Neu{inAnfuehrung(f.dazu->name + QStringLiteral(", ") + f.dazu->vorname),
                                         SchuelerDateien::beiseiteGelegt(*f.dazu, f.klasseDort)};
    wechselNennen(plan, bericht);
    const int anzahl[kGruppen] = {schuelerZahl(g.schueler), int(g.bemerkungen.size()), schuelerZahl(g.fehlzeiten),
                                  schuelerZahl(g.kompetenzen)};
    for (int i = 0; i < kGruppen; ++i) {
        if (!gewaehlt(a, i))
            continue;
        if (stand[i].erledigt())
            bericht.uebernommen << kGruppenname[i] + QStringLiteral(" (%1 Schüler)").arg(anzahl[i]);
        else if (stand[i].nichtsGefunden())
            bericht.ohneDaten << kGruppenname[i];
        else
            bericht.nichtGelesen << Bericht::Unlesbar{kGruppenname[i], stand[i].grund()};
    }
    return bericht;
}

QString Bericht::meldung() const
{
    if (ergebnis.nichtsGefunden())
        return {};
    if (ergebnis.fehlgeschlagen())
        return ergebnis.grund();
    QStringList absaetze, namen;
    for (const Unlesbar& u : nichtGelesen) {
        absaetze << QStringLiteral("Die ") + u.gruppe +
                        QStringLiteral(" konnten aus der gewählten Datenbank nicht gelesen werden und wurden nicht "
                                       "übernommen. ") +
                        u.grund;
        namen << u.gruppe;
    }
    QString zeile = uebernommen.isEmpty()
                        ? QStringLiteral("Es wurde nichts übernommen.")
                        : QStringLiteral("Übernommen") +
                              (halbjahr.isEmpty() ? QString() : QStringLiteral(" für ") + halbjahr) +
                              QStringLiteral(": ") + uebernommen.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!ohneDaten.isEmpty())
        zeile += QStringLiteral(" Nicht in der gewählten Datenbank, daher unverändert: ") +
                 ohneDaten.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!namen.isEmpty())
        zeile +=
            QStringLiteral(" Nicht lesbar, daher unverändert: ") + namen.join(QStringLiteral(", ")) + QLatin1Char('.');
    absaetze << zeile;
    if (!dazu.isEmpty()) {
        QStringList namen, beiseite;
        for (const Neu& n : dazu) {
            namen << n.name;
            if (!n.beiseite.isEmpty())
                beiseite << n.name + QStringLiteral(": ") + n.beiseite.join(QStringLiteral(", "));
        }
        QString t = QStringLiteral("Neu in der Klasse: ") + Textwerkzeuge::aufzaehlung(namen) + QLatin1Char('.');
        if (!beiseite.isEmpty())
            t += QStringLiteral("\nVon ihnen liegen Dateien beiseitegelegt, in denen das Programm nicht sucht; "
                                "gehören sie zu ihnen, legen Sie sie bitte zurück:\n") +
                 beiseite.join(QLatin1Char('\n'));
        absaetze << t;
    }
    if (!entfernt.isEmpty())
        absaetze << QStringLiteral("Nicht mehr in der Klasse: ") + Textwerkzeuge::aufzaehlung(entfernt) +
                        QLatin1Char('.');
    if (!gewechselt.isEmpty())
        absaetze << gewechselt.join(QLatin1Char('\n'));
    absaetze << dateien;
    return absaetze.join(QStringLiteral("\n\n"));
}

QString nichtsGewaehlt()
{
    return QStringLiteral("Was soll übernommen werden?");
}

Bericht ausfuehren(const Auswahl& auswahl, const QString& halbjahrZeile, const Vorher& vorher)
{
    Bericht bericht;
    if (auswahl.leer()) {
        bericht.ergebnis = Ergebnis::fehler(nichtsGewaehlt());
        return bericht;
    }
    const QString stufe = stufeAusZeile(halbjahrZeile);
    const QString pfad =
        Dialogs::service().openFile(QStringLiteral("Wählen Sie Datenbank der Klasse mit den zu importierenden Daten"),
                                    QString(), ProgramFolder::path());
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile()) {
        bericht.ergebnis = Ergebnis::NichtsGefunden;
        return bericht;
    }
    Database& ziel = globalsModule::SekIDB;
    if (gleicheDatei(pfad, ziel.path())) {
        bericht.ergebnis = Ergebnis::fehler(QStringLiteral("Die gewählte Datei ist die geöffnete Klassen-Datenbank. "
                                                           "Bitte wählen Sie die Datenbank mit den neueren Daten."));
        return bericht;
    }

    // Only read, and nothing written beside it.
    Database quelle;
    if (quelle.open(pfad, ClassDatabase::key(), Database::Zugriff::Quelle) != Database::OpenResult::Ok) {
        QString grund = QStringLiteral("Konnte Datenbank nicht öffnen.");
        // Another program's lock passes; the teacher is told to close it.
        if (quelle.belegt())
            grund += QStringLiteral("\n\n") + quellgrund(quelle) + QStringLiteral(" Es wurde nichts übernommen.");
        // A link beside it is named.
        if (quelle.verknuepfungGesehen())
            grund = quelle.lastError() + QStringLiteral(" Es wurde nichts übernommen.");
        bericht.ergebnis = Ergebnis::fehler(grund);
        return bericht;
    }
    // The windows close (saving what the teacher keeps) before the backup,
    // so that it holds what they saved.
    const Vorher davor = [&vorher](const QStringList& tabellen) {
        if (vorher && !vorher(tabellen))
            return false;
        Question backup;
        backup.message = QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?");
        backup.actionCaption = QStringLiteral("Speichern");
        backup.cancelCaption = QStringLiteral("Ende");
        if (Dialogs::ask(backup))
            globalsModule::Sicherungskopie1();
        return true;
    };
    return uebernehme(quelle, ziel, auswahl, stufe, davor);
}
void setzeKennungsleser(Kennungsleser leser)
{
    kennungsleser() = leser ? leser : statKennung;
}
} // namespace DatenUpdate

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

namespace {
// What the run read from the source: the groups ticked, each whole, and
// whether it was taken.
struct Gelesenes {
    Gelesen g;
    Ergebnis stand[kGruppen];
    bool genommen[kGruppen] = {};
    bool etwas() const { return std::find(std::begin(genommen), std::end(genommen), true) != std::end(genommen); }
};

// Everything is read first: a group whose source fails half way writes
// nothing. Fehler when the source is refused as a whole.
Ergebnis lesen(Database& quelle, const Auswahl& a, const QString& stufe, Gelesenes& l)
{
    QString unlesbar[kGruppen];
    if (const Ergebnis r = quellePruefen(quelle, a, unlesbar); r.fehlgeschlagen())
        return r;
    l.g.liste = lies(quelle, QStringLiteral("SELECT rowid, * FROM Schueler"), {}, l.g.listeGrund);
    if (l.g.liste)
        l.g.namen = namenNachNummer(*l.g.liste);
    for (int i = 0; i < kGruppen; ++i)
        if (gewaehlt(a, i)) {
            l.stand[i] = unlesbar[i].isEmpty() ? lese(i, quelle, stufe, l.g) : Ergebnis::fehler(unlesbar[i]);
            l.genommen[i] = l.stand[i].erledigt();
        }
    // Two pupils of one name could not be told apart here (their files least of all).
    if (l.genommen[GSchueler])
        if (const QString doppelt = gleichnamige(l.g.namen); !doppelt.isEmpty())
            return Ergebnis::fehler(doppelt);
    return Ergebnis::Erledigt;
}

// The plan of the run and what the teacher was asked about it.
struct Geplant {
    Plan plan;
    QList<SchuelerIdentitaet::Schueler> vorherHier; // the class before the run, for the file rule
    QStringList gefragt;                            // the question's lines; none when nothing was asked
};

// Reads the open database and makes the plan; asks when it takes something
// from a child, unless the same was asked already (schon). NichtsGefunden
// when the teacher says no, Fehler when the open database cannot be read.
Ergebnis planenUndFragen(Database& ziel, const Gelesenes& l, const QString& stufe, const QStringList* schon, Geplant& p)
{
    QSet<int> bemerkt;
    for (const Bemerkung& b : l.g.bemerkungen)
        bemerkt.insert(b.schueler.toInt());
    Zielstand z;
    if (const Ergebnis r = zielLesen(ziel, l.genommen, bemerkt, stufe, z); r.fehlgeschlagen())
        return Ergebnis::fehler(r.grund() + QStringLiteral("\n\nEs wurde nichts übernommen."));
    p.plan = planen(l.g, z, l.genommen, stufe);
    p.vorherHier = schuelerHier(z.namen);
    QHash<int, QStringList> umbenannt;
    for (const Umbenennung& u : umbenennungen(p.plan))
        umbenannt.insert(u.vorher, SchuelerDateien::umzubenennen({u.alt.name, u.alt.vorname},
                                                                 {u.neu.name, u.neu.vorname}, u.klasse, u.vorher));
    const Frage f = frage(p.plan, stufe, umbenannt, SchuelerDateien::beiseiteZuLegen(abgaenge(p.plan), p.vorherHier));
    p.gefragt = f.warnt ? f.zeilen : QStringList();
    if (f.warnt && (!schon || *schon != p.gefragt) && !trotzdemUebernehmen(f))
        return Ergebnis::NichtsGefunden;
    return Ergebnis::Erledigt;
}

// The plan carried out in one transaction; the first failing statement
// rolls the run back and the groups after it are skipped.
Ergebnis schreiben(Database& ziel, const Gelesenes& l, const Plan& plan, const QString& stufe)
{
    Transaction t(ziel, Transaction::Meldung::Still);
    if (l.genommen[GSchueler]) {
        // A pupil the run removes keeps his number from the next new pupil.
        if (t.ok())
            SchuelerTabelle::nummernBehalten(t);
        if (t.ok())
            schuelerdaten(l.g.schueler, plan, t);
        if (t.ok())
            mitnehmen(plan, t);
    }
    if (t.ok() && l.genommen[GBemerkungen])
        bemerkungen(l.g.bemerkungen, plan, t, stufe);
    if (t.ok() && l.genommen[GVersaeumnisse])
        versaeumnisse(l.g.fehlzeiten, plan, t, stufe);
    if (t.ok() && l.genommen[GKompetenzen])
        kompetenzen(l.g.kompetenzen, plan, t, stufe);
    const Ergebnis r = t.abschliessen();
    return r.fehlgeschlagen() ? Ergebnis::fehler(r.grund() + QStringLiteral("\n\nEs wurde nichts übernommen.")) : r;
}

// A pupil renamed by the run takes his files along, as a rename in the
// pupil window does; one who leaves has them set aside.
void dateienNachziehen(const Geplant& p, Bericht& bericht)
{
    for (const Umbenennung& u : umbenennungen(p.plan))
        if (const QString r = SchuelerDateien::umbenennen({u.alt.name, u.alt.vorname}, {u.neu.name, u.neu.vorname},
                                                          u.klasse, u.nachher);
            !r.isEmpty())
            bericht.dateien << r;
    if (const QList<SchuelerDateien::Abgang> gehen = abgaenge(p.plan); !gehen.isEmpty())
        if (const QString r = SchuelerDateien::beiseitelegen(gehen, p.vorherHier); !r.isEmpty())
            bericht.dateien << r;
}

// What the run took, per group, and who came, left or changed.
void berichten(const Auswahl& a, const Gelesenes& l, const Plan& plan, const QString& stufe, Bericht& bericht)
{
    if (l.genommen[GBemerkungen] || l.genommen[GVersaeumnisse] || l.genommen[GKompetenzen])
        bericht.halbjahr = globalsModule::StufeHj(stufe);
    for (const Fall& f : plan)
        if (f.dazu)
            bericht.dazu << Bericht::Neu{inAnfuehrung(f.dazu->name + QStringLiteral(", ") + f.dazu->vorname),
                                         SchuelerDateien::beiseiteGelegt(*f.dazu, f.klasseDort)};
    wechselNennen(plan, bericht);
    const int anzahl[kGruppen] = {schuelerZahl(l.g.schueler), int(l.g.bemerkungen.size()), schuelerZahl(l.g.fehlzeiten),
                                  schuelerZahl(l.g.kompetenzen)};
    for (int i = 0; i < kGruppen; ++i) {
        if (!gewaehlt(a, i))
            continue;
        if (l.stand[i].erledigt())
            bericht.uebernommen << kGruppenname[i] + QStringLiteral(" (%1 Schüler)").arg(anzahl[i]);
        else if (l.stand[i].nichtsGefunden())
            bericht.ohneDaten << kGruppenname[i];
        else
            bericht.nichtGelesen << Bericht::Unlesbar{kGruppenname[i], l.stand[i].grund()};
    }
}

// The tables the groups taken change, for the windows to give up their input.
QStringList tabellenDer(const Gelesenes& l)
{
    QStringList tabellen;
    for (int i = 0; i < kGruppen; ++i)
        if (l.genommen[i])
            tabellen << kTabelle[i];
    return tabellen;
}
} // namespace

Bericht uebernehme(Database& quelle, Database& ziel, const Auswahl& a, const QString& stufe, const Vorher& vorher)
{
    Bericht bericht;
    Gelesenes l;
    if (bericht.ergebnis = lesen(quelle, a, stufe, l); bericht.ergebnis.fehlgeschlagen())
        return bericht;
    // The plan first, and its question before the windows are asked to give
    // up their input (which "Nichts übernehmen" would lose for nothing); what
    // they save may change the plan, so it is made again after them and
    // asked again when its question changed.
    Geplant p;
    if (l.etwas())
        if (bericht.ergebnis = planenUndFragen(ziel, l, stufe, nullptr, p); !bericht.ergebnis.erledigt())
            return bericht;
    if (vorher) {
        if (!vorher(tabellenDer(l))) {
            bericht.ergebnis = Ergebnis::NichtsGefunden;
            return bericht;
        }
        const QStringList gefragt = p.gefragt;
        if (l.etwas())
            if (bericht.ergebnis = planenUndFragen(ziel, l, stufe, &gefragt, p); !bericht.ergebnis.erledigt())
                return bericht;
    }
    if (bericht.ergebnis = schreiben(ziel, l, p.plan, stufe); bericht.ergebnis.fehlgeschlagen())
        return bericht;
    dateienNachziehen(p, bericht);
    berichten(a, l, p.plan, stufe, bericht);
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

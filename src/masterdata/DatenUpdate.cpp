#include "masterdata/DatenUpdate.h"

#include "masterdata/DatenUpdateKennung.h"
#include "masterdata/SchuelerTabelle.h"
#include "masterdata/UpdateFrage.h"
#include "masterdata/UpdateSchreiben.h"
#include "shared/Backup.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"
#include "shared/ProgramFolder.h"
#include "shared/SchuelerDateien.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

#include <QDir>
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
    for (const Fall& f : plan.faelle) {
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
    bool an[kGruppen];
    for (int i = 0; i < kGruppen; ++i)
        an[i] = gewaehlt(a, i);
    auswerten(quelleLesen(quelle, an, unlesbar, stufe), an, stufe, l.g, l.stand);
    for (int i = 0; i < kGruppen; ++i) {
        if (an[i] && !unlesbar[i].isEmpty())
            l.stand[i] = Ergebnis::fehler(unlesbar[i]);
        l.genommen[i] = an[i] && l.stand[i].erledigt();
    }
    // Two pupils of one name could not be told apart here (their files least of all).
    if (l.genommen[GSchueler])
        if (const QString doppelt = gleichnamige(l.g.namen); !doppelt.isEmpty())
            return Ergebnis::fehler(doppelt);
    return Ergebnis::Erledigt;
}

// The plan of the run, what it was made of here and what the teacher was
// asked about it.
struct Geplant {
    Zielstand z;
    Plan plan;
    QStringList gefragt; // the question's lines; none when nothing was asked
};

// The pairs the rule cannot tell apart, answered by the teacher: Erledigt
// when none is left, NichtsGefunden when he takes nothing. Answers that
// make one child the same as two are named and asked again.
Ergebnis klaeren(const Zielstand& z, const Gelesen& g, Antworten& antworten)
{
    for (;;) {
        const Zuordnung zu = zuordnung(z.namen, g.namen, antworten);
        if (zu.zweifel.isEmpty())
            return Ergebnis::Erledigt;
        const auto neu = entscheiden(zu.zweifel, z.namen, g.namen);
        if (!neu)
            return Ergebnis::NichtsGefunden;
        if (const QString w = widerspruch(antworten + *neu, z.namen, g.namen); !w.isEmpty()) {
            Dialogs::message(w + QStringLiteral(" Bitte entscheiden Sie noch einmal."));
            continue;
        }
        antworten += *neu;
    }
}

// Reads the open database, has the teacher decide what the rule cannot, and
// makes the plan with its file operations; asks when it takes something from
// a child or follows his answers, unless the same was asked already (schon).
// NichtsGefunden when the teacher says no, Fehler when the open database
// cannot be read.
Ergebnis planenUndFragen(Database& ziel, const Gelesenes& l, const QString& stufe, Antworten& antworten,
                         const QStringList* schon, Geplant& p)
{
    p = Geplant{};
    if (const Ergebnis r = zielLesen(ziel, l.genommen, stufe, p.z); r.fehlgeschlagen())
        return Ergebnis::fehler(r.grund() + QStringLiteral("\n\nEs wurde nichts übernommen."));
    if (const Ergebnis r = klaeren(p.z, l.g, antworten); !r.erledigt())
        return r;
    p.plan = planen(l.g, p.z, l.genommen, stufe, antworten);
    p.plan.dateien = SchuelerDateien::planen(wechsel(p.plan), abgaenge(p.plan), schuelerHier(p.z),
                                             schuelerDanach(p.plan, p.z, l.g.namen));
    const Frage f = frage(p.plan);
    p.gefragt = f.warnt ? f.zeilen : QStringList();
    if (f.warnt && (!schon || *schon != p.gefragt) && !trotzdemUebernehmen(f))
        return Ergebnis::NichtsGefunden;
    return Ergebnis::Erledigt;
}

// Whether the plan changes anything at all.
bool aendert(const Plan& plan)
{
    if (!plan.zeilen.isEmpty() || !plan.dateien.abgaenge.isEmpty())
        return true;
    return std::any_of(plan.dateien.umbenennungen.cbegin(), plan.dateien.umbenennungen.cend(),
                       [](const SchuelerDateien::Dateiplan::Umbenennung& u) { return !u.schritte.isEmpty(); });
}

// The plan's rows in one transaction; the first failing statement rolls the
// run back.
Ergebnis schreiben(Database& ziel, const Plan& plan)
{
    Transaction t(ziel, Transaction::Meldung::Still);
    DatenUpdate::schreiben(plan, t);
    const Ergebnis r = t.abschliessen();
    return r.fehlgeschlagen() ? Ergebnis::fehler(r.grund() + QStringLiteral("\n\nEs wurde nichts übernommen.")) : r;
}

// What the run took, per group, and who came, left or changed.
void berichten(const Auswahl& a, const Gelesenes& l, const Plan& plan, const QString& stufe, Bericht& bericht)
{
    if (l.genommen[GBemerkungen] || l.genommen[GVersaeumnisse] || l.genommen[GKompetenzen])
        bericht.halbjahr = globalsModule::StufeHj(stufe);
    for (const Fall& f : plan.faelle)
        if (f.dazu)
            bericht.dazu << Bericht::Neu{inAnfuehrung(f.dazu->name + QStringLiteral(", ") + f.dazu->vorname),
                                         SchuelerDateien::beiseiteGelegt(*f.dazu, f.klasseDort)};
    wechselNennen(plan, bericht);
    bericht.antworten = antwortSaetze(plan);
    bericht.nichtGenommen = nichtGenommenSaetze(plan);
    for (int i = 0; i < kGruppen; ++i) {
        if (!gewaehlt(a, i))
            continue;
        if (l.stand[i].erledigt())
            bericht.uebernommen << kGruppenname[i] + QStringLiteral(" (%1 Schüler)").arg(plan.anzahl[i]);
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
    // The plan first, and its questions before the windows are asked to give
    // up their input (which "Nichts übernehmen" would lose for nothing); what
    // they save may change the plan, so it is made again after them and
    // asked again when its question changed. A run that finds nothing to
    // take asks no window and offers no backup.
    Geplant p;
    Antworten antworten;
    if (l.etwas()) {
        if (bericht.ergebnis = planenUndFragen(ziel, l, stufe, antworten, nullptr, p); !bericht.ergebnis.erledigt())
            return bericht;
        if (vorher && aendert(p.plan)) {
            if (!vorher(tabellenDer(l))) {
                bericht.ergebnis = Ergebnis::NichtsGefunden;
                return bericht;
            }
            const QStringList gefragt = p.gefragt;
            if (bericht.ergebnis = planenUndFragen(ziel, l, stufe, antworten, &gefragt, p);
                !bericht.ergebnis.erledigt())
                return bericht;
        }
        if (aendert(p.plan)) {
            if (bericht.ergebnis = schreiben(ziel, p.plan); bericht.ergebnis.fehlgeschlagen())
                return bericht;
            bericht.plan = std::make_shared<const Plan>(p.plan);
        }
        // Files are moved once the rows are written: as planned, and no others.
        bericht.dateien = SchuelerDateien::ausfuehren(p.plan.dateien);
    }
    bericht.ergebnis = Ergebnis::Erledigt;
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
    if (!nichtGenommen.isEmpty())
        absaetze << nichtGenommen.join(QLatin1Char('\n'));
    if (!antworten.isEmpty())
        absaetze << antworten.join(QLatin1Char('\n'));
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
    if (pfad.isEmpty()) {
        bericht.ergebnis = Ergebnis::NichtsGefunden;
        return bericht;
    }
    // Gone or replaced by a folder since it was chosen: said, not taken for a cancel.
    if (const QFileInfo datei(pfad); !datei.isFile()) {
        const QString gezeigt = Textwerkzeuge::inAnfuehrung(QDir::toNativeSeparators(pfad));
        // Only what the system says is missing is gone; a place it cannot
        // look at is named with its reason.
        const Ergebnis da = DateiverwaltungUa::vorhanden(QFile::encodeName(pfad), QDir::toNativeSeparators(pfad));
        const QString was = da.fehlgeschlagen()   ? da.grund()
                            : da.nichtsGefunden() ? QStringLiteral("Die gewählte Datei ") + gezeigt +
                                                        QStringLiteral(" gibt es nicht (mehr).")
                                                  : gezeigt + QStringLiteral(" ist keine Datei.");
        bericht.ergebnis = Ergebnis::fehler(was + QStringLiteral(" Es wurde nichts übernommen."));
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

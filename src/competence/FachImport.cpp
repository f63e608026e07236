/*
 * Takes the marks of the selected pupils from files in one folder into the database. The run has
 * three stages: read everything, ask once about what would be replaced, then write pupil by pupil.
 * Up to the writing stage each exit returns 0 with nothing stored; after that the result counts
 * the course entries of the pupils already committed.
 */
#include "competence/FachImport.h"

#include "competence/KompetenzBestand.h"
#include "competence/KompetenzImport.h"
#include "shared/Dialogs.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QStringList>

#include <optional>

namespace FachImport {

namespace {
// Shared by dateiName and importiere, so the file name given out and the prefix handed to the
// reader change together; "A" gives "KompA " with its closing space.
QString praefix(const QString& kompArt)
{
    return QStringLiteral("Komp") + kompArt + QLatin1Char(' ');
}
} // namespace

QString dateiName(const QString& kompArt, const QString& name, const QString& vorname)
{
    return globalsModule::SchuelerDateiname(praefix(kompArt), name, vorname);
}

int importiere(Database& db, const QString& stufe, const QString& kompArt, const QList<Schueler>& auswahl,
               const std::optional<KompetenzImport::Ungesichert>& ungesichert,
               const std::function<bool()>& vorDemSchreiben, const QString& fenster)
{
    using Art = KompetenzImport::Lauf::Art;
    if (auswahl.isEmpty())
        return 0;
    if (kompArt.isEmpty()) {
        // Rows without a grid kind would never be shown again.
        Dialogs::message(QStringLiteral("Es ist kein Kompetenzraster gewählt: es wurde nichts gesichert."));
        return 0;
    }
    // One folder for the whole run: cancelled, nothing is read or written.
    const QString ordner = KompetenzImport::ordnerWaehlen();
    if (ordner.isEmpty())
        return 0;
    QList<KompetenzImport::Auswahl> wer;
    for (const Schueler& s : auswahl)
        wer << KompetenzImport::Auswahl{s.nummer, s.vorname + QLatin1Char(' ') + s.name};
    // Everything is read first: the question names whose marks change.
    const KompetenzImport::Lauf g = KompetenzImport::leseAlle(db, ordner, praefix(kompArt), wer, false);
    if (g.ergebnis.fehlgeschlagen()) {
        Dialogs::message(g.ergebnis.grund());
        return 0;
    }
    // With no pupil to write, the question and vorDemSchreiben are both skipped, and the loop
    // below only counts before the closing reports.
    if (!g.namen(Art::Schreiben).isEmpty()) {
        KompetenzBestand bestand(db, stufe, kompArt);
        if (const Ergebnis r = bestand.aktualisieren(); r.fehlgeschlagen()) {
            Dialogs::message(r.grund(), QStringLiteral("Es wurden keine Kompetenzen übernommen."));
            return 0;
        }
        QList<Ersetzfrage::Ersetzt> ersetzt;
        for (const KompetenzImport::Lauf::Schueler& s : g.schueler)
            if (s.art == Art::Schreiben)
                if (const QStringList was =
                        KompetenzImport::faecherErsetzt(bestand, s.auswahl.nummer, s.funde.kurse, ungesichert);
                    !was.isEmpty())
                    ersetzt << Ersetzfrage::Ersetzt{s.auswahl.anzeige, was};
        // The order matters: vorDemSchreiben runs only once the question is agreed to, and its
        // false still stops the run before the first write. An empty function counts as consent.
        if (!KompetenzImport::importFragen(ersetzt, stufe, fenster, true) || (vorDemSchreiben && !vorDemSchreiben()))
            return 0;
    }
    int zeilen = 0;
    int fertig = 0;
    int mitDaten = 0;
    for (const KompetenzImport::Lauf::Schueler& s : g.schueler) {
        if (s.art == Art::Schreiben) {
            // Each pupil gets a transaction of their own, and the counts grow only after it has
            // closed without failure, so a failed pupil's entries are not in the result.
            Transaction t(db, Transaction::Meldung::Still);
            KompetenzImport::schreibeKurse(t, s.auswahl.nummer, stufe, kompArt, s.funde.kurse);
            if (const Ergebnis r = t.abschliessen(); r.fehlgeschlagen()) {
                // The run stops here: one message, the pupils before stay stored.
                KompetenzImport::abbruchMelden(r, fertig, int(auswahl.size()), s.auswahl.anzeige,
                                               g.namen(Art::OhneDaten, fertig));
                KompetenzImport::uebergangenMelden(g);
                return zeilen;
            }
            zeilen += int(s.funde.kurse.size());
            ++mitDaten;
        }
        // Counts pupils without data too, unlike mitDaten: if the second of five has none and the
        // fourth fails, fertig is 3 and mitDaten 2.
        ++fertig;
        QCoreApplication::processEvents();
    }
    KompetenzImport::uebergangenMelden(g);
    KompetenzImport::ergebnisMelden(mitDaten, int(auswahl.size()), g.namen(Art::OhneDaten));
    return zeilen;
}
} // namespace FachImport

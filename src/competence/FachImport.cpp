#include "competence/FachImport.h"

#include "competence/KompetenzImport.h"
#include "shared/Dialogs.h"
#include "shared/Lesefehler.h"
#include "shared/PupilLists.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QStringList>

#include <optional>

namespace FachImport {

QString dateiName(const QString& kompArt, const QString& name, const QString& vorname)
{
    return globalsModule::SchuelerDateiname(QStringLiteral("Komp") + kompArt + QLatin1Char(' '), name, vorname);
}

int importiere(Database& db, const QString& stufe, const QString& kompArt, const QList<Schueler>& auswahl)
{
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
    int zeilen = 0;
    int fertig = 0;
    int mitDaten = 0;
    QStringList ohneDaten;
    QStringList unlesbar;
    QStringList abgelehnt;
    std::optional<KompetenzImport::Kursordner> kursordner;
    auto amEndeMelden = [&unlesbar, &abgelehnt] {
        KompetenzImport::unlesbarMelden(unlesbar);
        if (!abgelehnt.isEmpty())
            Dialogs::message(globalsModule::DateinamenAbgelehnt(abgelehnt));
    };
    for (const Schueler& s : auswahl) {
        const QString anzeige = s.vorname + QLatin1Char(' ') + s.name;
        // The file is named after the stored names, not the list's short form.
        bool gelesen = true;
        const auto namen = MenueListboxPopup::gespeicherteNamen(db, s.nummer, &gelesen);
        if (!gelesen) {
            // A pupil whose row could not be read is no pupil without files: the run stops.
            KompetenzImport::abbruchMelden(Lesefehler::ausDatenbank(db), fertig, int(auswahl.size()), anzeige,
                                           ohneDaten);
            amEndeMelden();
            return zeilen;
        }
        const QString datei = namen ? dateiName(kompArt, namen->name, namen->vorname) : QString();
        if (datei.isEmpty()) {
            if (namen)
                abgelehnt << anzeige;
            else
                ohneDaten << anzeige;
            ++fertig;
            continue;
        }
        // Only the course folders count here; a file in the common folder
        // itself is no course's.
        // The folders are listed once for the whole run.
        if (!kursordner) {
            kursordner.emplace(ordner);
            // A folder not listed holds files nobody can tell: nothing is taken.
            if (kursordner->gelesen().fehlgeschlagen()) {
                Dialogs::message(kursordner->gelesen().grund());
                return zeilen;
            }
        }
        const KompetenzImport::Funde f = KompetenzImport::lies(*kursordner, datei);
        unlesbar << f.unlesbar;
        if (!f.kurse.isEmpty()) {
            Transaction t(db, Transaction::Meldung::Still);
            KompetenzImport::schreibeKurse(t, s.nummer, stufe, kompArt, f.kurse);
            if (const Ergebnis r = t.abschliessen(); r.fehlgeschlagen()) {
                // The run stops here: one message, the pupils before stay stored.
                KompetenzImport::abbruchMelden(r, fertig, int(auswahl.size()), anzeige, ohneDaten);
                amEndeMelden();
                return zeilen;
            }
            zeilen += int(f.kurse.size());
            ++mitDaten;
        } else if (f.unlesbar.isEmpty()) {
            ohneDaten << anzeige;
        }
        ++fertig;
        QCoreApplication::processEvents();
    }
    amEndeMelden();
    KompetenzImport::ergebnisMelden(mitDaten, int(auswahl.size()), ohneDaten);
    return zeilen;
}
} // namespace FachImport

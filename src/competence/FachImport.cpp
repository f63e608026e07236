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

namespace {
QString praefix(const QString& kompArt)
{
    return QStringLiteral("Komp") + kompArt + QLatin1Char(' ');
}
} // namespace

QString dateiName(const QString& kompArt, const QString& name, const QString& vorname)
{
    return globalsModule::SchuelerDateiname(praefix(kompArt), name, vorname);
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
    QStringList strittig;
    std::optional<KompetenzImport::Kursordner> kursordner;
    auto amEndeMelden = [&unlesbar, &abgelehnt, &strittig] {
        KompetenzImport::strittigMelden(strittig);
        KompetenzImport::unlesbarMelden(unlesbar);
        if (!abgelehnt.isEmpty())
            Dialogs::message(globalsModule::DateinamenAbgelehnt(abgelehnt));
    };
    // Whose a file is, is asked of every pupil of the class, read once.
    std::optional<QList<SchuelerIdentitaet::Schueler>> klasse;
    for (const Schueler& s : auswahl) {
        const QString anzeige = s.vorname + QLatin1Char(' ') + s.name;
        // The file is named after the stored names, not the list's short form.
        bool gelesen = true;
        const auto namen = MenueListboxPopup::gespeicherteNamen(db, s.nummer, &gelesen);
        Ergebnis klasseGelesen = Ergebnis::Erledigt;
        if (gelesen && !klasse)
            klasseGelesen = SchuelerIdentitaet::klassenSchueler(db, klasse.emplace());
        if (!gelesen || !klasseGelesen.erledigt()) {
            // A pupil whose row could not be read is no pupil without files: the run stops.
            KompetenzImport::abbruchMelden(gelesen ? klasseGelesen : Lesefehler::ausDatenbank(db), fertig,
                                           int(auswahl.size()), anzeige, ohneDaten);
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
        if (!KompetenzImport::seineDateien(f, datei, praefix(kompArt), {s.nummer, namen->name, namen->vorname}, *klasse,
                                           strittig)) {
            if (f.keine())
                ohneDaten << anzeige;
            ++fertig;
            continue;
        }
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

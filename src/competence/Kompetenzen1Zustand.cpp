#include "competence/Kompetenzen1Zustand.h"

#include "competence/RasterDatei.h"
#include "shared/Dialogs.h"
#include "shared/Lesefehler.h"
#include "shared/Schuelerwahl.h"
#include "shared/globalsModule.h"

void Kompetenzen1Zustand::laden(const std::array<QString, 4>& komp)
{
    stand.unmarkieren();
    stand.laden(komp);
    // This window has no overall levels: a stored ninth digit shows nothing
    // and is written back as "0".
    stand.kugel = {};
}

std::array<QString, 4> Kompetenzen1Zustand::KompAuswerten() const
{
    std::array<QString, 4> s = stand.auswerten(raster.kompetenz);
    for (QString& k : s)
        k[8] = QLatin1Char('0');
    return s;
}

void Kompetenzen1Zustand::KompetenzEintrag()
{
    stand.listenVorbereiten();
    stand.kugel = {};
    geladenFuer.reset();
    geladeneKomp.reset();
    lesefehler = false;
    changedat = false;
}

bool Kompetenzen1Zustand::rasterWaehlen(const QString& name, const QString& fachAnzeige)
{
    if (name.isEmpty())
        return false;
    // Read first: a grid that cannot be read changes nothing, asks nothing.
    KompetenzRaster neu = raster;
    if (!RasterDatei::KompetenzenLesen(name, neu))
        return false;
    // The question saves under the old grid, with its competence texts.
    if (!gesichert(fachAnzeige))
        return false;
    raster = neu;
    KompetenzListe = name;
    KompetenzEintrag();
    if (!fachAnzeige.isEmpty()) {
        Fach = fachAnzeige;
        if (SchNumber > 0)
            KompDaten(Fach);
    }
    return true;
}

void Kompetenzen1Zustand::KompDaten(const QString& fach)
{
    globalsModule::FuebZusatz = true;
    if (SchNumber < 1 || raster.KompArt.isEmpty())
        return;
    SchuelerIdentitaet::lies(globalsModule::SekIDB, SchNumber, schueler);
    const FachSchluessel k{SchNumber, globalsModule::stufe, raster.KompArt, FachZeilen::fachCode(fach)};
    stand.unmarkieren();
    std::array<QString, 4> komp;
    const Ergebnis r = FachZeilen::lesen(globalsModule::SekIDB, k, komp);
    if (r.erledigt())
        laden(komp);
    geladenFuer = k;
    // Marks that could not be read are no "none stored": nothing is saved over them.
    lesefehler = r.fehlgeschlagen();
    geladeneKomp = lesefehler ? std::nullopt : std::optional(komp);
    changedat = false;
    if (lesefehler)
        Lesefehler::melden(was(k), r);
}

QString Kompetenzen1Zustand::was(const FachSchluessel& k) const
{
    return QStringLiteral("Die Kompetenzeinschätzung im Fach ") + k.fach + QStringLiteral(" von ") +
           (SchName.isEmpty() ? QString::number(k.schNummer) : SchName);
}

bool Kompetenzen1Zustand::klick(int bereich, int zeile, int spalte)
{
    if (lesefehler || !stand.listenBereit || bereich < 1 || bereich > 4 || zeile < 1 || zeile > 8 || spalte < 1 ||
        spalte > 5)
        return false;
    stand.klick(bereich, zeile, spalte, false);
    changedat = true;
    return true;
}

bool Kompetenzen1Zustand::schuelerWaehlen(int nummer, const QString& fachAnzeige, const QString& name)
{
    // The shown pupil stays (a row added to or taken from the selection): his
    // marks stay as they are, saved or not.
    const bool derselbe = Schuelerwahl::bleibt(nummer, SchNumber);
    if (derselbe && (fachAnzeige.isEmpty() ||
                     (geladenFuer && *geladenFuer == FachSchluessel{SchNumber, globalsModule::stufe, raster.KompArt,
                                                                    FachZeilen::fachCode(fachAnzeige)})))
        return true;
    if (!gesichert(fachAnzeige))
        return false;
    if (nummer > 0) {
        SchNumber = nummer;
        SchName = name;
    }
    if (!fachAnzeige.isEmpty())
        KompDaten(fachAnzeige);
    return true;
}

bool Kompetenzen1Zustand::nochmalGewaehlt(int nummer, const QString& fachAnzeige)
{
    if (!lesefehler || nummer != SchNumber || fachAnzeige.isEmpty())
        return false;
    KompDaten(fachAnzeige);
    return true;
}

bool Kompetenzen1Zustand::fachWaehlen(const QString& fachAnzeige)
{
    const bool laedt = !fachAnzeige.isEmpty() && SchNumber > 0 && !raster.KompArt.isEmpty();
    // Nothing is replaced when nothing is loaded: no question then.
    if (laedt && !gesichert(fachAnzeige))
        return false;
    Fach = fachAnzeige;
    if (laedt)
        KompDaten(Fach);
    return true;
}

std::optional<FachSchluessel> Kompetenzen1Zustand::sicherungsZiel(const QString& fachAnzeige) const
{
    if (geladenFuer)
        return geladenFuer;
    if (SchNumber < 1 || fachAnzeige.isEmpty())
        return std::nullopt;
    return FachSchluessel{SchNumber, globalsModule::stufe, raster.KompArt, FachZeilen::fachCode(fachAnzeige)};
}

bool Kompetenzen1Zustand::KompSpeichern(const FachSchluessel& ziel)
{
    if (ziel.kompArt.isEmpty()) {
        // Rows without a grid kind are never loaded again (and removed at start-up).
        Dialogs::message(QStringLiteral("Es ist kein Kompetenzraster gewählt: es wurde nichts gesichert."));
        return false;
    }
    if (lesefehler && geladenFuer == ziel) {
        Dialogs::message(Lesefehler::text(was(ziel)),
                         QStringLiteral("Es wurde nichts gespeichert. Bitte wählen Sie den Schüler oder das Fach "
                                        "noch einmal aus, sobald die Klassen-Datenbank wieder gelesen werden kann."));
        return false;
    }
    // Only while the number still names the pupil they were loaded for (a
    // key never loaded is the shown pupil's, chosen now).
    if (schueler.nummer != ziel.schNummer)
        SchuelerIdentitaet::lies(globalsModule::SekIDB, ziel.schNummer, schueler);
    if (const Ergebnis r = SchuelerIdentitaet::nochDerselbe(globalsModule::SekIDB, schueler); r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return false;
    }
    std::optional<FachZeilen::Komp> geladen = geladenFuer == ziel ? geladeneKomp : std::nullopt;
    const Fremdaenderung::Ausgang e = FachZeilen::speichern(globalsModule::SekIDB, ziel, KompAuswerten(), geladen);
    // Rolled back or cancelled: the marks stay unsaved on screen.
    if (e.ergebnis.fehlgeschlagen())
        Dialogs::message(e.ergebnis.grund());
    if (!e.gespeichert())
        return false;
    geladenFuer = ziel;
    geladeneKomp = geladen;
    changedat = false;
    return true;
}

bool Kompetenzen1Zustand::sichern(const QString& fachAnzeige)
{
    if (SchNumber < 1 || fachAnzeige.isEmpty())
        return true;
    const auto ziel = sicherungsZiel(fachAnzeige);
    return ziel && KompSpeichern(*ziel);
}

bool Kompetenzen1Zustand::gesichert(const QString& fachAnzeige)
{
    if (!schliessen(fachAnzeige))
        return false;
    changedat = false;
    return true;
}

bool Kompetenzen1Zustand::schliessen(const QString& fachAnzeige)
{
    if (!changedat || lesefehler)
        return true;
    // No pupil or subject the marks could be stored for: nothing to ask.
    const auto ziel = sicherungsZiel(fachAnzeige);
    if (!ziel)
        return true;
    return KompetenzFrage::abschliessen([&] { return KompSpeichern(*ziel); });
}

#include "competence/FachBogen.h"

#include "competence/FachZeilen.h"
#include "competence/KompetenzBogen.h"
#include "competence/KompetenzStand.h"
#include "competence/RasterDatei.h"
#include "shared/Datum.h"
#include "shared/Dialogs.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>

namespace FachBogen {
namespace {
const QString kKopfzeile = QStringLiteral("Einschätzung durch die Lehrerinnen / Lehrer");

void groesse(Druck::Graphics& g, int punkte)
{
    g.setTextSize(float(punkte * Druck::factor));
}

int ersteZeile(const FachBogenDaten& d)
{
    return Druck::RaOb + (d.datum.isEmpty() ? 73 : 83);
}

// The columns of an area table for the subject list.
struct Spalten {
    int L;
    int anzahl;
    double w;
    int teiler() const { return int(L + 260 + w); }
    // Left edge of subject column j (j = anzahl: the right frame line).
    int fach(int j) const { return int(L + 260 + (j + 1) * w); }
    // The competence text's wrap width; its right edge stays at 264 + w from
    // the paper's edge. A very wide left margin still leaves it some room.
    int textBreite() const { return qMax(50, int(230 - L + w)); }
};

// Height a competence group takes from the base line it starts on to its last rule.
int gruppenHoehe(Druck::Graphics& g, const Spalten& s, const QString& zeile, int skalaAnz)
{
    groesse(g, 7);
    const QString t = zeile.trimmed();
    const int h = int(g.StringHeight(t, int(double(s.textBreite()) * Druck::factor)) / Druck::factor);
    return 12 + h - 6 + 10 * skalaAnz + 2;
}

// The area's title band from base line y; y is left on the band's line.
void band(Druck::Graphics& g, const Spalten& s, const QString& titel, int& y)
{
    y += 2;
    groesse(g, Druck::FontSize);
    g.setBold(true);
    // Each keeps to its side of the divider, whatever the print size.
    Druck::SpacePrinting1(g, s.L + 34, y, s.teiler() - 4 - (s.L + 34), titel);
    g.setBold(false);
    Druck::CntrSpacePrinting1(g, s.teiler(), s.L + 540, y, kKopfzeile, 7);
    Druck::drawline1(g, s.L + 30, y + 2, s.L + 540, y + 2);
}

// The vertical lines of a table part: frame, divider and column lines from
// its top t (column lines from the band's rule b) down to its last rule.
void rahmen(Druck::Graphics& g, const Spalten& s, int t, int b, int unten)
{
    Druck::drawline1(g, s.L + 30, t, s.L + 30, unten);
    for (int j = 2; j <= s.anzahl && unten > b; ++j)
        Druck::drawline1(g, int(s.L + 260 + j * s.w), b, int(s.L + 260 + j * s.w), unten);
    Druck::drawline1(g, s.teiler(), t, s.teiler(), unten);
    Druck::drawline1(g, s.L + 540, t, s.L + 540, unten);
}

// A new page under the sheet's head; y is the first area line below it.
void neueSeite(Druck::Surface& g, int pw, int ph, const FachBogenDaten& d, int& y)
{
    Druck::neueSeite(g, pw, ph);
    Druck::Texteigenschaft(*g);
    KompTitel(*g, d);
    y = ersteZeile(d);
}

void zeichneGruppe(Druck::Graphics& g, const Spalten& s, const FachBogenDaten& d, int k, int i, const QString& zeile,
                   int& y)
{
    y += 12;
    groesse(g, 7);
    for (int j = 0; j < s.anzahl; ++j)
        Druck::CntrPrinting1(g, s.fach(j), s.fach(j + 1), y, FachZeilen::fachCode(d.faecher.at(j)));
    Druck::Wraptext1(g, zeile, s.L + 34, y, s.textBreite());
    y -= 6;
    Druck::drawline1(g, s.L + 30, y + 2, s.L + 540, y + 2);
    const int skalaAnz = qMin(d.raster.SkalaAnz, int(d.raster.KompetenzSkala.size()) - 1);
    for (int m = skalaAnz; m >= 1; --m) {
        y += 10;
        Druck::RightPrinting1(g, int(s.L + 255 + s.w), y, d.raster.KompetenzSkala.at(m));
        for (int j = 0; j < s.anzahl && j < d.stufen.size(); ++j)
            if (d.stufen.at(j)[k][i] == m)
                Druck::CntrPrinting1(g, s.fach(j), s.fach(j + 1), y, QStringLiteral("x"));
        Druck::drawline1(g, s.L + 30, y + 2, s.L + 540, y + 2);
    }
}
} // namespace

double spaltenBreite(int faecher)
{
    return 280.0 / (qMax(0, faecher) + 1);
}

QString kompetenzZeile(const QString& kompetenz, const QString& geschl)
{
    const QString erste = globalsModule::zerlege(kompetenz, QStringLiteral("\r")).value(0);
    const QString text = erste.mid(5).trimmed();
    const bool sie = geschl.compare(QLatin1String("W"), Qt::CaseInsensitive) == 0;
    return (sie ? QStringLiteral("Sie ") : QStringLiteral("Er ")) + text;
}

void KompTitel(Druck::Graphics& g, const FachBogenDaten& d)
{
    KompetenzBogen::kopf(g, {d.raster.Schule, d.titel, d.datum, d.name, d.klasse, 69, d.halbjahr});
}

void KompKategorie1(Druck::Surface& gs, int k, const FachBogenDaten& d, int& y, int pw, int ph)
{
    const QString titel = d.raster.KompetenzTitel.value(k);
    if (!gs || k < 1 || k > 4 || titel.isEmpty()) {
        y += 16;
        return;
    }
    const Spalten s{Druck::RaLi, int(d.faecher.size()), spaltenBreite(int(d.faecher.size()))};
    const int grenze = KompetenzBogen::untereGrenze(ph);
    const int skalaAnz = qMin(d.raster.SkalaAnz, int(d.raster.KompetenzSkala.size()) - 1);

    QList<int> kompetenzen;
    QStringList zeilen;
    for (int i = 1; i <= 8; ++i) {
        const QString text = d.raster.kompetenz.value((k - 1) * 8 + i);
        if (text.isEmpty())
            continue;
        kompetenzen << i;
        zeilen << kompetenzZeile(text, d.geschl);
    }

    // The band goes to the next page when not even its first group fits below
    // it; a band without groups when its own rule does not fit.
    const int bedarf = kompetenzen.isEmpty() ? 4 : 2 + gruppenHoehe(*gs, s, zeilen.first(), skalaAnz);
    if (y > ersteZeile(d) && y + bedarf > grenze)
        neueSeite(gs, pw, ph, d, y);

    int t = y - 14;
    band(*gs, s, titel, y);
    int b = y + 2;
    int gruppenAufSeite = 0;
    for (qsizetype n = 0; n < kompetenzen.size(); ++n) {
        if (gruppenAufSeite > 0 && y + gruppenHoehe(*gs, s, zeilen.at(n), skalaAnz) > grenze) {
            // Closed here, continued under the head and the band on the next page.
            rahmen(*gs, s, t, b, y + 2);
            neueSeite(gs, pw, ph, d, y);
            t = y - 14;
            band(*gs, s, titel, y);
            b = y + 2;
            gruppenAufSeite = 0;
        }
        zeichneGruppe(*gs, s, d, k, kompetenzen.at(n), zeilen.at(n), y);
        ++gruppenAufSeite;
    }
    rahmen(*gs, s, t, b, y + 2);
    y += 16;
}

void SchuelerKomp1(Druck::Surface& g, int pw, int ph, const FachBogenDaten& d)
{
    Druck::SeiteEinrichten(g, pw, ph);
    if (!g)
        return;
    Druck::Texteigenschaft(*g);
    KompTitel(*g, d);
    int y = ersteZeile(d);
    for (int k = 1; k <= 4; ++k)
        KompKategorie1(g, k, d, y, pw, ph);
}

std::optional<FachBogenDaten> lade(Database& db, int schNummer, const QString& stufe, const KompetenzRaster& raster,
                                   const QStringList& faecher)
{
    SchuelerIdentitaet::Schueler s;
    SchuelerIdentitaet::Angaben a;
    const Ergebnis r = SchuelerIdentitaet::lies(db, schNummer, s, &a);
    if (r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return std::nullopt;
    }
    if (!r.erledigt())
        return std::nullopt;
    FachBogenDaten d;
    d.name = s.vorname + QLatin1Char(' ') + s.name;
    d.klasse = a.klasse;
    d.halbjahr = globalsModule::StufeHj(stufe);
    d.geschl = a.geschl;
    d.raster = raster;
    d.faecher = faecher;
    for (const QString& f : faecher) {
        std::array<std::array<int, 9>, 5> st{};
        std::array<QString, 4> komp;
        // A subject whose row cannot be read stays an empty column.
        if (FachZeilen::lesen(db, {schNummer, stufe, raster.KompArt, FachZeilen::fachCode(f)}, komp).erledigt())
            for (int a = 1; a <= 4; ++a)
                for (int c = 1; c <= 8; ++c)
                    st[a][c] = KompetenzString::ziffer(komp[a - 1], c);
        d.stufen << st;
    }
    return d;
}

bool drucke(const Auftrag& a)
{
    Druck::RaOb = a.raOben;
    Druck::RaLi = a.raLinks;
    Druck::factor = a.vorschau ? 2 : 1;
    if (!Druck::printerOk())
        return false;
    QString datum;
    if (a.anlage) {
        const auto d = Datum::parseDate(a.ausgabe);
        if (!d) {
            Dialogs::message(QStringLiteral("Zeugnisdatum nicht korrekt"));
            return false;
        }
        datum = Datum::shortDate(*d);
    }
    // The grid once for the run (a missing file would ask for its folder once
    // per pupil otherwise).
    KompetenzRaster raster;
    if (!RasterDatei::KompetenzenLesen(a.kompetenzListe, raster))
        return false;
    if (!a.titel.isEmpty())
        globalsModule::ueberschrift = a.titel;
    const QString titel = a.titel.isEmpty() ? raster.Kompetenzname : a.titel;

    QList<FachBogenDaten> boegen;
    for (int nummer : a.schueler) {
        auto d = lade(globalsModule::SekIDB, nummer, a.stufe, raster, a.faecher);
        if (d) {
            d->datum = datum;
            d->titel = titel;
            boegen << *d;
        }
        QCoreApplication::processEvents();
    }
    Druck::Druckauftrag auftrag;
    auftrag.vorschau = a.vorschau;
    auftrag.vorschauEinheiten = int(boegen.size());
    auftrag.druckEinheiten = int(boegen.size());
    auftrag.zeichne = [&boegen](Druck::Surface& g, int i, int w, int h) { SchuelerKomp1(g, w, h, boegen.at(i)); };
    auftrag.seitenFuss = [](Druck::Graphics& g, int seite, int seiten, int, int h) {
        KompetenzBogen::seitenFuss(g, seite, seiten, h);
    };
    return Druck::drucke(auftrag);
}
} // namespace FachBogen

#include "competence/KompetenzBogen.h"

#include "competence/KompetenzZeilen.h"
#include "competence/RasterDatei.h"
#include "shared/Bilddatei.h"
#include "shared/Clock.h"
#include "shared/Datum.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace KompetenzBogen {
namespace {
void groesse(Druck::Graphics& g, int punkte)
{
    g.setTextSize(float(punkte * Druck::factor));
}

// Level of character i (1-based) of a competence string: 0 for a missing
// character or one that is no digit.
int stufe(const QString& s, int i)
{
    if (i < 1 || i > s.size())
        return 0;
    const QChar c = s.at(i - 1);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

// Geometry of the level columns: boundary k at L + 388 + k * w.
struct Spalten {
    int L;
    int anzahl;
    double w;
    int col(int k) const { return int(L + 388 + k * w); }
};

// "X" in the column of level d; a level the grid does not have marks nothing
// (it would land right of the table).
void kreuz(Druck::Graphics& g, const Spalten& s, int d, int y)
{
    if (d >= 1 && d <= s.anzahl)
        Druck::CntrPrinting1(g, s.col(d - 1), s.col(d), y, QStringLiteral("X"));
}

// The level labels on row r in size 7, each kept inside its column; labels
// naming a picture file as pictures.
void stufenTexte(Druck::Graphics& g, const KompetenzRaster& r, const Spalten& s, int zeile, bool fortsetzung,
                 Stufenbilder& bilder)
{
    groesse(g, 7);
    for (int j = 1; j <= s.anzahl; ++j) {
        const QString label = r.KompetenzSkala.value(j);
        if (label.contains(QLatin1Char('.'))) {
            const int o = j == 1 ? -3 : (j == s.anzahl ? 2 : 0);
            const int x = int(s.L + 389 + (j - 1) * s.w + o);
            if (fortsetzung)
                Logo1(g, zeile + 17, x, label, s.w, bilder);
            else
                Logo2(g, zeile + 17, x, label, s.w, bilder);
        } else if (label.contains(QLatin1Char(' '))) {
            const qsizetype i = label.indexOf(QLatin1Char(' '));
            Druck::CntrSpacePrinting1(g, s.col(j - 1), s.col(j), zeile + 10, label.left(i));
            Druck::CntrSpacePrinting1(g, s.col(j - 1), s.col(j), zeile + 17, label.mid(i + 1));
        } else {
            Druck::CntrSpacePrinting1(g, s.col(j - 1), s.col(j), zeile + 17, label);
        }
    }
}

void hrule(Druck::Graphics& g, int y)
{
    Druck::drawline1(g, Druck::RaLi + 30, y, Druck::RaLi + 540, y);
}

// The vertical rules of a table from its top (separators from trennStart) down
// to b, the last row's rule.
void schliessen(Druck::Graphics& g, const Spalten& s, int z, int trennStart, int b)
{
    const int L = s.L;
    for (int x : {L + 30, L + 385, L + 540})
        Druck::drawline1(g, x, z, x, b);
    for (int k = 1; k < s.anzahl; ++k)
        Druck::drawline1(g, s.col(k), trennStart, s.col(k), b);
}

// A new page with the header; y and z where the content starts below it.
void neueSeiteMitKopf(Druck::Surface& g, int pw, int ph, const BogenDaten& d, Lauf& lauf)
{
    Druck::neueSeite(g, pw, ph);
    Druck::Texteigenschaft(*g);
    KompTitel(*g, d);
    const bool mitDatum = !d.datum.isEmpty();
    lauf.z = Druck::RaOb + (mitDatum ? 70 : 60);
    lauf.y = Druck::RaOb + (mitDatum ? 83 : 73);
}

// The lines of a competence text: trimmed, split at any line end, an empty
// last line not counted.
QStringList zeilen(const QString& text)
{
    QStringList z;
    for (const QString& l : TextCodec::splitLines(text))
        z << l.trimmed();
    while (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

void zeichneLogo(Druck::Graphics& g, int y, int x, const QString& datei, double breite, Stufenbilder& bilder)
{
    const QImage bild = bilder.bild(datei);
    // Missing, unreadable or too large: nothing in its place.
    if (bild.width() < 1)
        return;
    Druck::drawpicture1(g, bild, breite / bild.width() * Druck::factor, x, y - 17);
}

// Replaces the first occurrence of was (case ignored) by durch.
void ersetzeErstes(QString& zeile, const QString& was, const QString& durch)
{
    const qsizetype i = zeile.indexOf(was, 0, Qt::CaseInsensitive);
    if (i >= 0)
        zeile.replace(i, was.size(), durch);
}
} // namespace

QString titelText(const QString& titelFeld, const QString& kompetenzname)
{
    if (!titelFeld.isEmpty())
        return titelFeld;
    const QString name = kompetenzname.trimmed();
    if (name.left(4).compare(QStringLiteral("Über"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Einschätzungsbogen für ü") + name.mid(1);
    return kompetenzname;
}

void anredenAnpassen(QStringList& anrede, const QString& geschl)
{
    const bool w = geschl.toUpper() == QLatin1String("W");
    for (int k = 1; k <= 5 && k < anrede.size(); ++k) {
        QString& a = anrede[k];
        if (a.isEmpty())
            continue;
        if (!a.endsWith(QLatin1String("...")))
            a += QStringLiteral(" ...");
        else
            a = w ? QStringLiteral("Die Schülerin ...") : QStringLiteral("Der Schüler ...");
    }
}

QString geschlechtsformen(QString zeile, bool weiblich)
{
    ersetzeErstes(zeile, QStringLiteral("er / sie"), weiblich ? QStringLiteral("sie") : QStringLiteral("er"));
    ersetzeErstes(zeile, QStringLiteral("seine / ihre"), weiblich ? QStringLiteral("ihre") : QStringLiteral("seine"));
    ersetzeErstes(zeile, QStringLiteral("guten Schüler / gute Schülerin"),
                  weiblich ? QStringLiteral("gute Schülerin") : QStringLiteral("guten Schüler"));
    return zeile;
}

void kopf(Druck::Graphics& g, const Kopf& k)
{
    const int L = Druck::RaLi;
    const int T0 = Druck::RaOb;
    const bool mitDatum = !k.datum.isEmpty();
    const int T = mitDatum ? 20 : 10;
    // A line: the right text first, then the left one, in the size of the
    // print size + 2, made smaller where it would run into the right one.
    auto zeile = [&](int y, const QString& links, bool fett, const QString& rechts, int rechtsPunkte) {
        groesse(g, rechtsPunkte);
        g.setBold(false);
        const int bis = Druck::RightPrinting1(g, L + 540, y, rechts) - Druck::kKopfAbstand;
        groesse(g, Druck::FontSize + 2);
        g.setBold(fett);
        Druck::SpacePrinting1(g, L + 30, y, bis - (L + 30), links);
        g.setBold(false);
    };
    if (mitDatum)
        zeile(T0 + 20, k.schule, false, QStringLiteral("Anlage zum Zeugnis"), Druck::FontSize + 2);
    zeile(T0 + 20 + T, k.titel, true,
          mitDatum ? QStringLiteral("Datum: ") + k.datum : QStringLiteral("Stand: ") + Datum::shortDate(Clock::today()),
          Druck::FontSize);
    zeile(T0 + 40 + T, QStringLiteral("für ") + k.name, true, Druck::klassenZeile(k.klasse, k.halbjahr),
          Druck::FontSize);
    groesse(g, Druck::FontSize);
    g.setPenWidth(0);
    const int R = T0 + (mitDatum ? k.regelMitDatum : k.regelMitDatum - 10);
    Druck::drawline1(g, L + 30, R, L + 540, R);
}

void KompTitel(Druck::Graphics& g, const BogenDaten& d)
{
    kopf(g, {d.raster.Schule, titelText(d.titel, d.raster.Kompetenzname), d.datum, d.name, d.klasse, 70, d.halbjahr});
}

void Logo1(Druck::Graphics& g, int y, int x, const QString& datei, double breite, Stufenbilder& bilder)
{
    zeichneLogo(g, y, x, datei, breite, bilder);
}

void Logo2(Druck::Graphics& g, int y, int x, const QString& datei, double breite, Stufenbilder& bilder)
{
    zeichneLogo(g, y, x, datei, breite, bilder);
}

void KompKategorie(Druck::Surface& gs, int bereich, int h, int pw, int ph, const BogenDaten& d, Lauf& s)
{
    const KompetenzRaster& r = d.raster;
    if (!gs || bereich < 1 || bereich > 4)
        return;
    const QString titel = r.KompetenzTitel.value(bereich);
    const QString anrede = r.KompetenzAnrede.value(bereich);
    const int basis = (bereich - 1) * 8;
    if ((titel.isEmpty() && anrede.isEmpty()) || r.kompetenz.value(basis + 1).trimmed().isEmpty())
        return;
    // Without levels there are no columns to mark.
    if (r.SkalaAnz < 1)
        return;
    const int L = Druck::RaLi;
    const Spalten sp{L, r.SkalaAnz, 150.0 / r.SkalaAnz};
    const QString komp = d.komp[bereich - 1];
    const bool mitKopf = !titel.isEmpty() || bereich == 1;
    const bool nummern = !r.KompetenzTitel.value(1).isEmpty();
    const bool mitAnrede = !anrede.trimmed().isEmpty();

    // Area start: below the previous table, or on a new page.
    if (s.y + s.n * h <= 650) {
        s.z = s.y + (s.n - 1) * h;
        s.y = s.y + s.n * h;
    } else {
        neueSeiteMitKopf(gs, pw, ph, d, s);
        s.n = 0;
    }
    int trennStart = mitKopf ? s.z + 22 : s.z + 4;

    if (mitKopf) {
        Druck::Graphics& g = *gs;
        groesse(g, Druck::FontSize);
        g.setBold(false);
        Druck::CntrSpacePrinting1(g, L + 386, L + 534, s.y, r.Kompueberschrift, 7);
        s.y += 4;
        stufenTexte(g, r, sp, s.y, false, *d.stufenbilder);
        hrule(g, s.y + 19);
        groesse(g, Druck::FontSize + 2);
        g.setBold(true);
        if (!titel.isEmpty()) {
            Druck::drawstring1(g, QString::number(bereich) + QLatin1Char('.'), L + 33, s.y + 33);
            // Left of the level columns, where its mark goes.
            Druck::SpacePrinting1(g, L + 58, s.y + 33, 385 - 4 - 58, titel);
        }
        g.setBold(false);
    } else {
        s.y -= 30;
    }

    groesse(*gs, Druck::FontSize);
    if (!titel.isEmpty()) {
        kreuz(*gs, sp, stufe(komp, 9), s.y + 33);
        hrule(*gs, s.y + 35);
    }

    if (mitKopf) {
        if (mitAnrede) {
            s.y = s.y + 35 + h;
            gs->setBold(d.fett);
            Druck::drawstring1(*gs, anrede, L + 50, s.y + 4);
            hrule(*gs, s.y + 8);
            gs->setBold(false);
            s.n = 2;
        } else {
            s.n = 4;
        }
    } else {
        s.n = 3;
    }

    const int grenze = d.kurz ? 800 : 750;
    const int breite = 312 - L;
    const bool weiblich = d.geschlecht.endsWith(QLatin1String("in"), Qt::CaseInsensitive);
    for (int k = 1; k <= 8; ++k) {
        const QString text = r.kompetenz.value(basis + k);
        if (text.trimmed().isEmpty())
            continue;
        const QStringList z = zeilen(text);
        const QString erste = z.value(0);
        const int e = d.kurz ? 3 : 0;
        // The line room the row leaves below it: one line after a text of one line.
        const int nDanach = !d.kurz && z.size() == 1 ? 1 : 0;
        // Where the rule under the row lies when its first line stands at y.
        auto regel = [&](int y) {
            gs->setBold(d.fett);
            y = Druck::Wrapende(*gs, erste.mid(5).trimmed(), y, breite);
            gs->setBold(false);
            if (!d.kurz)
                for (qsizetype i = 1; i < z.size(); ++i)
                    if (!z.at(i).isEmpty())
                        y = Druck::Wrapende(*gs, geschlechtsformen(z.at(i), weiblich), y + 3, breite);
            return y + 6 + (nDanach - 1) * h + 2;
        };
        groesse(*gs, Druck::FontSize);
        // A row that would reach the page's foot goes to the next page, where
        // it fits (at a large print size a row takes several lines).
        const int unten = untereGrenze(ph);
        const int obenAufNeuerSeite = Druck::RaOb + (d.datum.isEmpty() ? 73 : 83) + 3 * h + e;
        const bool zuTief = regel(s.y + s.n * h + e) > unten && regel(obenAufNeuerSeite) <= unten;
        if (s.y + s.n * h > grenze || zuTief) {
            // Continued on a new page under the header and the level heading.
            schliessen(*gs, sp, s.z, trennStart, s.y + (s.n - 1) * h + 2);
            neueSeiteMitKopf(gs, pw, ph, d, s);
            s.n = 3;
            Druck::Graphics& g = *gs;
            groesse(g, Druck::FontSize);
            g.setBold(false);
            Druck::CntrSpacePrinting1(g, L + 386, L + 534, s.y - 3, r.Kompueberschrift, 7);
            stufenTexte(g, r, sp, s.y, true, *d.stufenbilder);
            groesse(g, Druck::FontSize);
            g.setBold(d.fett);
            Druck::drawstring1(g, anrede, L + 50, s.y + 17);
            g.setBold(false);
            hrule(g, s.y + 21);
            trennStart = s.z + 22;
        }
        Druck::Graphics& g = *gs;
        g.setBold(false);
        // The number, and the "..." after it, printed smaller where a large
        // print size would run them into what stands right of them.
        if (nummern)
            Druck::SpacePrinting1(g, L + 33, s.y + s.n * h + e, (mitAnrede ? 50 : 62) - 33 - 1, erste.left(3));
        g.setBold(d.fett);
        kreuz(g, sp, stufe(komp, k), s.y + s.n * h + 1 + e);
        s.y = s.y + s.n * h + e;
        if (mitAnrede)
            Druck::SpacePrinting1(g, L + 50, s.y, 62 - 50 - 1, QStringLiteral("..."));
        s.n = 0;
        Druck::Wraptext1(g, erste.mid(5).trimmed(), L + 62, s.y, breite);
        g.setBold(false);
        if (!d.kurz) {
            s.n = nDanach;
            for (qsizetype i = 1; i < z.size(); ++i) {
                if (z.at(i).isEmpty())
                    continue;
                s.y += 3;
                Druck::Wraptext1(g, geschlechtsformen(z.at(i), weiblich), L + 62, s.y, breite);
            }
        }
        s.y += 6;
        hrule(g, s.y + (s.n - 1) * h + 2);
    }
    schliessen(*gs, sp, s.z, trennStart, s.y + (s.n - 1) * h + 2);
    groesse(*gs, Druck::FontSize);
    gs->setBold(false);
}

int untereGrenze(int seitenHoehe)
{
    return seitenHoehe - 42;
}

void seitenFuss(Druck::Graphics& g, int seite, int seiten, int seitenHoehe)
{
    Druck::Texteigenschaft(g);
    g.setBold(false);
    g.setItalic(false);
    Druck::RightPrinting1(g, Druck::RaLi + 540, untereGrenze(seitenHoehe) + 18, Druck::seiteVon(seite, seiten));
}

void Anmerkungen(Druck::Surface& gs, int lh, int pw, int ph, const BogenDaten& d, Lauf& s)
{
    QString text = d.zusatz;
    Druck::reinerText(text);
    if (!gs || text.isEmpty())
        return;
    const int L = Druck::RaLi;
    const int oben = Druck::RaOb + 77;
    auto seite = [&] {
        Druck::neueSeite(gs, pw, ph);
        Druck::Texteigenschaft(*gs);
        KompTitel(*gs, d);
        groesse(*gs, Druck::FontSize);
    };
    groesse(*gs, Druck::FontSize);
    gs->setBold(false);
    if (s.y + s.n * lh > 750) {
        seite();
        s.y = oben;
        s.n = 2;
    } else {
        s.n += 1;
    }
    Druck::drawstring1(*gs, QStringLiteral("Anmerkungen:"), L + 30, s.y + s.n * lh);
    s.n += 1;
    s.y += s.n * lh;
    s.n = 0;

    // The text in paragraphs; a paragraph that does not fit is split between
    // words where the page ends and goes on on the next page.
    const int x = L + 47;
    const int breite = 490;
    const int grenze = untereGrenze(ph);
    const int fortsetzung = oben + 2 * lh;
    auto hoehe = [&](const QString& t) {
        return int(gs->StringHeight(t, int(breite * Druck::factor)) / Druck::factor);
    };
    const int zeile = qMax(1, hoehe(QStringLiteral("Ag")));
    auto passt = [&](const QString& t) { return s.y + hoehe(t) - zeile <= grenze; };
    for (const QString& absatz : TextCodec::splitLines(text)) {
        QStringList woerter = absatz.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (woerter.isEmpty()) {
            s.y += zeile;
            continue;
        }
        while (!woerter.isEmpty()) {
            if (s.y > grenze) {
                seite();
                s.y = fortsetzung;
            }
            if (passt(woerter.join(QLatin1Char(' ')))) {
                Druck::Wraptext1(*gs, woerter.join(QLatin1Char(' ')), x, s.y, breite);
                break;
            }
            qsizetype lo = 0, hi = woerter.size();
            while (lo < hi) {
                const qsizetype mitte = (lo + hi + 1) / 2;
                if (passt(woerter.mid(0, mitte).join(QLatin1Char(' '))))
                    lo = mitte;
                else
                    hi = mitte - 1;
            }
            // A word taller than the free page goes on the page anyway.
            if (lo == 0 && s.y <= fortsetzung)
                lo = 1;
            if (lo > 0) {
                Druck::Wraptext1(*gs, woerter.mid(0, lo).join(QLatin1Char(' ')), x, s.y, breite);
                woerter = woerter.mid(lo);
            }
            if (!woerter.isEmpty()) {
                seite();
                s.y = fortsetzung;
            }
        }
    }
}

void SchuelerKomp(Druck::Surface& g, int pw, int ph, const BogenDaten& d)
{
    Druck::SeiteEinrichten(g, pw, ph);
    if (!g)
        return;
    Druck::Texteigenschaft(*g);
    const int lh = Druck::FontSize + 2;
    KompTitel(*g, d);
    const bool mitDatum = !d.datum.isEmpty();
    Lauf s;
    s.y = Druck::RaOb + (mitDatum ? 83 : 73);
    s.z = Druck::RaOb + (mitDatum ? 70 : 60);
    s.n = 0;
    for (int b = 1; b <= 4; ++b)
        KompKategorie(g, b, lh, pw, ph, d, s);
    Anmerkungen(g, lh, pw, ph, d, s);
}

std::optional<BogenDaten> lade(Database& db, int schNummer, const QString& stufe, const KompetenzRaster& raster)
{
    const auto zeile = KompetenzZeilen::lesen(db, schNummer, stufe, raster.KompArt);
    if (!zeile) {
        showDatabaseError(db.lastError());
        return std::nullopt;
    }
    SchuelerIdentitaet::Schueler s;
    SchuelerIdentitaet::Angaben a;
    const Ergebnis r = SchuelerIdentitaet::lies(db, schNummer, s, &a);
    if (r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return std::nullopt;
    }
    BogenDaten d;
    d.raster = raster;
    d.komp = zeile->komp;
    d.zusatz = zeile->zusatz;
    d.halbjahr = globalsModule::StufeHj(stufe);
    if (r.erledigt()) {
        d.name = s.vorname + QLatin1Char(' ') + s.name;
        d.klasse = a.klasse;
    }
    anredenAnpassen(d.raster.KompetenzAnrede, a.geschl);
    d.geschlecht = a.geschl.toUpper() == QLatin1String("W") ? QStringLiteral("in") : QString();
    return d;
}
} // namespace KompetenzBogen

namespace {
// A level column is at most 150 points wide (one level): a picture is read
// with its shorter side at no more than those points at 300 dpi.
constexpr int kLogoPunkte = 150 * 300 / 72;

} // namespace

QImage Stufenbilder::bild(const QString& datei)
{
    if (const auto it = m_bilder.constFind(datei); it != m_bilder.constEnd())
        return *it;
    QImage bild;
    const QString pfad = QDir(RasterDatei::leseOrdner()).filePath(datei);
    // Only a file the system says is missing is none.
    if (datei.isEmpty() || datei.contains(QLatin1Char('/')) ||
        (DateiverwaltungUa::fehlt(pfad) && !QFileInfo(pfad).isSymLink())) {
        m_bilder.insert(datei, bild);
        return bild;
    }
    QByteArray bytes;
    Ergebnis r = DateiverwaltungUa::leseBilddatei(pfad, bytes);
    if (r.erledigt()) {
        const QSize s = DateiverwaltungUa::leseBildkopf(bytes).groessen.value(0);
        const int kurz = std::min(s.width(), s.height()), lang = std::max(s.width(), s.height());
        const int laengste =
            kurz > kLogoPunkte ? int(std::min<qint64>(lang, (qint64(lang) * kLogoPunkte + kurz - 1) / kurz)) : 0;
        r = DateiverwaltungUa::leseBild(bytes, datei, bild, laengste);
    }
    if (r.fehlgeschlagen())
        m_gruende << r.grund();
    m_bilder.insert(datei, bild);
    return bild;
}

void Stufenbilder::lies(const KompetenzRaster& raster)
{
    for (int j = 1; j <= raster.SkalaAnz; ++j)
        if (const QString label = raster.KompetenzSkala.value(j); label.contains(QLatin1Char('.')))
            bild(label);
}

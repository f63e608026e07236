/*
 * Gathers a class's stored ratings into a Tabelle and draws it over as many pages as the rows
 * need. lade does the reading, so drawing works from a finished copy and needs no database. drucke
 * passes zeichne to the print job as a callback. zeichne puts title and legend on the first page
 * only; each page gets its column headings, then its rows and last the vertical rules, whose
 * length depends on the rows the page took. The margins and font size shared through Druck are
 * read only after SeiteEinrichten and Texteigenschaft have run.
 */
#include "competence/KompetnzDruck.h"

#include "shared/Clock.h"
#include "shared/Datum.h"
#include "shared/PupilLists.h"
#include "shared/globalsModule.h"

#include <algorithm>

namespace KompetnzDruck {
namespace {
// Distance of the lowest column rule from the paper's lower edge.
constexpr int kUnten = 40;
constexpr int kLegendeGroesse = 7;

// The lines are broken by hand for blocks 125 points wide, and kopf counts on three areas of six
// lines. At 8 points a line the last one stands at T + 110, above the column headings at T + 125.
const char* const kLegende[3][6] = {
    {"Selbstkompetenz", "d.h. die Fähigkeit, den eigenen Fähig-", "keiten zu vertrauen, aber auch selbst-",
     "kritisch zu sein, eigene Meinungen zu", "vertreten sowie sich eigene Ziele zu", "setzen und zu verfolgen"},
    {"Sozial-kommunikative Kompetenz", "d.h. die Fähigkeit, mit anderen ange-", "messen umzugehen, zu kommunizie-",
     "ren, zu kooperieren, Rücksicht zu", "nehmen, Hilfe zu leisten sowie sich in",
     "Konflikten angemessen zu verhalten"},
    {"Lernmethodische Kompetenz", "d.h. die Fähigkeit zum systematischen,", "zielgerichteten Lernen sowie die",
     "Nutzung von Strategien und Medien", "zur Beschaffung und Darstellung von", "Informationen"},
};
const char* const kSpaltenKopf[5] = {"- -", "-", "o", "+", "++"};

void groesse(Druck::Graphics& g, int punkte)
{
    g.setTextSize(float(punkte * Druck::factor));
}

// Left edge of column k (1..5) of block b (1..3).
int spaltenLinks(int b, int k)
{
    // Has to agree with the edges in spaltenLinien: block 2, column 3 gives 40 + 250 + 50 = 340
    // from the margin, the same as edge m = 7 there (165 + 175).
    return Druck::RaLi + 40 + 125 * b + 25 * (k - 1);
}

// Title, teacher line and legend of the first page.
void kopf(Druck::Graphics& g, const Tabelle& t)
{
    const int T = Druck::RaOb, L = Druck::RaLi, F = Druck::FontSize;
    groesse(g, F + 4);
    g.setBold(false);
    // The right-hand text is drawn first, because the position it returns limits the width left
    // for the title. The teacher line and the date below follow the same order.
    const int schuljahr =
        Druck::RightPrinting1(g, L + 540, T + 25, QStringLiteral("Schuljahr ") + t.schuljahr) - Druck::kKopfAbstand;
    groesse(g, F + 4);
    g.setBold(true);
    Druck::SpacePrinting1(g, L + 30, T + 25, schuljahr - (L + 30),
                          QStringLiteral("Fachübergreifende Kompetenzen ") + t.klasse);
    g.setBold(false);
    g.setPenWidth(0);
    groesse(g, F);
    // The date keeps its place whatever the left margin.
    const int stand = Druck::RightPrinting1(g, 540, T + 55, QStringLiteral("Stand: ") + t.stand) - Druck::kKopfAbstand;
    if (!t.tutoren.isEmpty())
        Druck::SpacePrinting1(g, L + 30, T + 55, stand - (L + 30), t.tutoren);

    groesse(g, kLegendeGroesse);
    for (int b = 0; b < 3; ++b)
        for (int z = 0; z < 6; ++z)
            Druck::drawstring1(g, QString::fromUtf8(kLegende[b][z]), L + 169 + 125 * b, T + 70 + 8 * z);
    groesse(g, F);
}

// The column headings on the base line y, with the rule under them.
void spaltenKoepfe(Druck::Graphics& g, int y)
{
    const int L = Druck::RaLi;
    groesse(g, Druck::FontSize);
    Druck::drawstring1(g, QStringLiteral("Name "), L + 30, y);
    for (int b = 1; b <= 3; ++b)
        for (int k = 1; k <= 5; ++k)
            Druck::CntrPrinting1(g, spaltenLinks(b, k), spaltenLinks(b, k) + 25, y, QLatin1String(kSpaltenKopf[k - 1]));
    g.setPenWidth(0);
    Druck::drawline1(g, L + 20, y + 4, L + 540, y + 4);
}

// The sixteen column edges: the four block edges bold from blockOben, the
// others from oben, all down to unten.
void spaltenLinien(Druck::Graphics& g, int blockOben, int oben, int unten)
{
    // Fifteen columns have sixteen edges. m = 0, 5, 10 and 15 are the block edges at 165, 290, 415
    // and 540 from the margin, the last one meeting the right end of the horizontal rules.
    for (int m = 0; m <= 15; ++m) {
        const bool block = m % 5 == 0;
        const int x = Druck::RaLi + 165 + 25 * m;
        g.setPenWidth(block ? 2 : 0);
        Druck::drawline1(g, x, block ? blockOben : oben, x, unten);
    }
    g.setPenWidth(0);
}
} // namespace

QString tutorZeile(const QString& name1, const QString& name2, const QString& name3)
{
    QStringList namen;
    for (const QString& n : {name1, name2, name3})
        if (!n.isEmpty())
            namen << n;
    if (namen.isEmpty())
        return {};
    return (name2.isEmpty() ? QStringLiteral("Tutor: ") : QStringLiteral("Tutoren: ")) +
           namen.join(QStringLiteral(", "));
}

void zeichne(Druck::Surface& g, int seitenBreite, int seitenHoehe, const Tabelle& t)
{
    Druck::SeiteEinrichten(g, seitenBreite, seitenHoehe);
    // Without graphics behind g nothing can be drawn, and the dereferences below would be invalid.
    if (!g)
        return;
    Druck::Texteigenschaft(*g);
    const int T = Druck::RaOb, L = Druck::RaLi, F = Druck::FontSize;
    const int lh = F + 5;
    kopf(*g, t);
    int koepfe = T + 125;   // base line of the column headings on this page
    int blockOben = T + 65; // the block rules part the legend too
    spaltenKoepfe(*g, koepfe);
    int aufSeite = 0; // rows on this page
    // Captures by reference and so uses the page's current values: it has to run before koepfe,
    // blockOben and aufSeite are set for the next page. The rules end two row heights below the
    // last row's base line; a page without rows gets none.
    auto seitenEnde = [&] {
        if (aufSeite > 0)
            spaltenLinien(*g, blockOben, koepfe - 10, koepfe + 20 + (aufSeite + 1) * lh);
    };
    // The test asks where the rules would end with one more row, hence aufSeite + 2. With koepfe
    // 165, lh 15 and a page height of 842, the 40th row ends them at 800, within the limit of 802;
    // a 41st would need 815 and starts a new page.
    for (qsizetype j = 0; j < t.zeilen.size(); ++j) {
        // A page holds at least one row, however large the margins.
        if (aufSeite > 0 && koepfe + 20 + (aufSeite + 2) * lh > seitenHoehe - kUnten) {
            seitenEnde();
            Druck::neueSeite(g, seitenBreite, seitenHoehe);
            Druck::Texteigenschaft(*g);
            koepfe = T + 25;
            blockOben = koepfe - 10;
            spaltenKoepfe(*g, koepfe);
            aufSeite = 0;
        }
        const int y = koepfe + 20 + aufSeite * lh;
        ++aufSeite;
        groesse(*g, F - 2);
        // Counted by j, not aufSeite, so the numbers run on across pages. The number ends just
        // left of the name, which has 135 points up to the first column edge at L + 165.
        Druck::RightPrinting1(*g, L + 29, y, QString::number(j + 1) + QLatin1Char('.'));
        // Starts at F - 2 and is made smaller when it is too wide; size F afterwards.
        Druck::SpacePrinting1(*g, L + 30, y, 135, t.zeilen[j].name);
        groesse(*g, F);
        for (int b = 1; b <= 3; ++b) {
            const int n = t.zeilen[j].noten[b - 1];
            // A missing rating leaves the row blank; column 0 would put the "X" 25 points left of
            // the block, for area 1 among the names.
            if (n >= 1 && n <= 5)
                Druck::drawstring1(*g, QStringLiteral("X"), spaltenLinks(b, n) + 5, y);
        }
        g->setPenWidth(0);
        Druck::drawline1(*g, L + 20, y + 2, L + 540, y + 2);
    }
    seitenEnde();
}

Ergebnis lade(Database& db, const QString& jhrg, const QString& klasse, const QString& stufe, Tabelle& t)
{
    // Drops the rows of an earlier call, as the loop at the end only appends. After a failed
    // select t holds the heading data at most, and no rows.
    t = Tabelle{};
    t.klasse = klasse;
    t.schuljahr = globalsModule::Schuljahr;
    t.stand = Datum::shortDate(Clock::today());
    const auto k =
        db.query(QStringLiteral("SELECT rowid, * FROM Klassen WHERE Jahrgang = ? AND KlasseKurz = ?"), {jhrg, klasse});
    if (!k)
        return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + db.lastError());
    if (!k->isEmpty()) {
        const auto r = k->first();
        // The name from the table replaces the given one, for the title and for the pupil select
        // below.
        t.klasse = r.text(QStringLiteral("KlasseKurz"));
        t.tutoren = tutorZeile(globalsModule::lehrername(r.text(QStringLiteral("Tutor1"))),
                               globalsModule::lehrername(r.text(QStringLiteral("Tutor2"))),
                               globalsModule::lehrername(r.text(QStringLiteral("Tutor3"))));
    }
    QList<int> nummern;
    if (Ergebnis e = KompetnzDaten::schueler(db, jhrg, t.klasse, nummern); e.fehlgeschlagen())
        return e;
    QList<std::optional<KompetnzDaten::Noten>> werte;
    if (Ergebnis e = KompetnzDaten::noten(db, nummern, stufe, werte); e.fehlgeschlagen())
        return e;
    // noten gave one entry per number, so index i fits both lists. A pupil without a row is still
    // printed, with his name and no "X".
    for (qsizetype i = 0; i < nummern.size(); ++i)
        t.zeilen << Zeile{globalsModule::SchuelerName3(nummern[i]), werte[i].value_or(KompetnzDaten::Noten{})};
    return Ergebnis::Erledigt;
}

bool drucke(const Tabelle& t, bool vorschau)
{
    Druck::Druckauftrag a;
    a.vorschau = vorschau;
    // t is captured by reference and has to outlive the job's use of this callback. The unnamed
    // int is ignored, since zeichne draws the whole table in one call and starts further pages
    // itself.
    a.zeichne = [&t](Druck::Surface& g, int, int w, int h) { zeichne(g, w, h, t); };
    return Druck::drucke(a);
}
} // namespace KompetnzDruck

/*
 * Lays out a class's absence totals as a ruled table over as many pages as the rows need, and
 * loads those totals beforehand. lade fills the rows from the database; drucke hands zeichne to a
 * print job as a callback, and zeichne draws title, heads, rows and rules. The rule under a row is
 * drawn with the row, while the vertical rules wait until the number of rows on the page is known.
 * Heads, rows, rules and the page-break test share the offset T + 81 and have to be moved
 * together.
 */
#include "absences/FehlzeitenDruck.h"

#include "absences/FehlzeitenDaten.h"
#include "shared/globalsModule.h"

namespace FehlzeitenDruck {
namespace {
// Edges of the four number columns: cell k is centred between entries k and k + 1. kopf and
// Endlinien repeat these numbers as literals, so a moved column must be moved there too.
constexpr int kSpalten[5] = {200, 250, 300, 350, 400};
constexpr int kRechts = 500;
// Distance of the last rule from the paper's lower edge.
constexpr int kUnten = 40;

void kopf(Druck::Graphics& g, int seitenBreite, const Uebersicht& u)
{
    const int T = Druck::RaOb, M = Druck::RaLi;
    g.setTextSize(float((Druck::FontSize + 2) * Druck::factor));
    // Drawn before the class title, because the result less kKopfAbstand is the right bound up to
    // which that title may run.
    const int halbjahr =
        Druck::RightPrinting1(g, seitenBreite - 63, T + 35,
                              QString::number(u.hj) + QStringLiteral(". Halbjahr - Schuljahr ") + u.schuljahr) -
        Druck::kKopfAbstand;
    g.setTextSize(float((Druck::FontSize + 2) * Druck::factor));
    Druck::SpacePrinting1(g, M + 20, T + 35, halbjahr - (M + 20),
                          QStringLiteral("Versäumnisübersicht - Klasse ") + u.klasse);
    g.setTextSize(float(Druck::FontSize * Druck::factor));
    Druck::drawstring1(g, QStringLiteral("Name"), M + 28, T + 65);
    const QString davon = QStringLiteral("davon"), unentsch = QStringLiteral("unentsch.");
    Druck::CntrPrinting1(g, 200, 250, T + 65, QStringLiteral("Tage"));
    Druck::CntrPrinting1(g, 250, 300, T + 65, davon);
    Druck::CntrPrinting1(g, 250, 300, T + 79, unentsch);
    Druck::CntrPrinting1(g, 300, 350, T + 65, QStringLiteral("Stunden"));
    Druck::CntrPrinting1(g, 350, 400, T + 65, davon);
    Druck::CntrPrinting1(g, 350, 400, T + 79, unentsch);
    Druck::drawline1(g, M + 15, T + 81, kRechts, T + 81);
}

void name(Druck::Graphics& g, const QString& text, int x, int y)
{
    // A long name is set closer rather than run into the day column.
    const int platz = kSpalten[0] - 4 - x;
    // The measured width is divided by factor to be comparable with platz. For x = 70 the room is
    // 200 - 4 - 70 = 126.
    if (g.StringWidth(text) / Druck::factor > platz)
        Druck::SpacePrinting1(g, x, y, platz, text);
    else
        Druck::drawstring1(g, text, x, y);
}
} // namespace

int zeilenhoehe(int fontSize)
{
    if (fontSize == 10)
        return 14;
    if (fontSize == 9)
        return 12;
    return 16;
}

int untereGrenze(int seitenHoehe)
{
    return seitenHoehe - kUnten;
}

std::array<QString, 4> zellen(const std::array<int, 4>& s)
{
    std::array<QString, 4> z;
    if (s[0] > 0) {
        z[0] = QString::number(s[0]);
        if (s[1] > 0)
            z[1] = QString::number(s[1]);
    }
    if (s[2] > 0) {
        z[2] = QString::number(s[2]);
        if (s[3] > 0)
            z[3] = QString::number(s[3]);
    }
    return z;
}

void Endlinien(Druck::Graphics& g, int top, int y, int lh, int count)
{
    // With y = 121, lh = 14 and count = 3 the rules end at 121 + 42 + 2 = 165, where zeichne draws
    // the rule under the third row.
    const int unten = y + count * lh + 2;
    for (int x : {200, 250, 300, 302, 350, 400})
        Druck::drawline1(g, x, top, x, unten);
}

void zeichne(Druck::Surface& g, int seitenBreite, int seitenHoehe, const Uebersicht& u)
{
    Druck::SeiteEinrichten(g, seitenBreite, seitenHoehe);
    if (!g)
        return;
    Druck::Texteigenschaft(*g);
    const int T = Druck::RaOb, M = Druck::RaLi;
    const int H = zeilenhoehe(Druck::FontSize);
    kopf(*g, seitenBreite, u);
    int aufSeite = 0; // rows on the current page
    for (qsizetype i = 0; i < u.zeilen.size(); ++i) {
        // A page holds at least one row, however large the margins are.
        if (aufSeite > 0 && T + 81 + (aufSeite + 1) * H + 2 > untereGrenze(seitenHoehe)) {
            // For T = 40, H = 14 and a height of 842 the limit is 802: row 48 ends at 795, row 49
            // would end at 809 and opens a new page. The vertical rules must come before
            // neueSeite, while g still draws on the full page.
            Endlinien(*g, T + 51, T + 81, H, aufSeite);
            Druck::neueSeite(g, seitenBreite, seitenHoehe);
            Druck::Texteigenschaft(*g);
            kopf(*g, seitenBreite, u);
            aufSeite = 0;
        }
        ++aufSeite;
        const int y = T + 81 + aufSeite * H;
        name(*g, QString::number(i + 1) + QStringLiteral(". ") + u.zeilen[i].name, M + 20, y);
        const auto z = zellen(u.zeilen[i].summen);
        for (int k = 0; k < 4; ++k)
            if (!z[k].isEmpty())
                Druck::CntrPrinting1(*g, kSpalten[k], kSpalten[k + 1], y, z[k]);
        Druck::drawline1(*g, M + 15, y + 2, kRechts, y + 2);
    }
    // Closes the last page. Without rows the count is 0 and the rules end just below the heads.
    Endlinien(*g, T + 51, T + 81, H, aufSeite);
}

Ergebnis lade(Database& db, const QList<int>& schnu, const QString& stufe, QList<Zeile>& zeilen)
{
    zeilen.clear();
    for (int n : schnu) {
        Zeile z{globalsModule::SchuelerName3(n), {}};
        // One failed read empties the list, so the caller gets the whole class or nothing.
        if (const Ergebnis e = Fehlzeiten::gespeichert(db, n, stufe, z.summen); e.fehlgeschlagen()) {
            zeilen.clear();
            return e;
        }
        zeilen << z;
    }
    return Ergebnis::Erledigt;
}

bool drucke(const Uebersicht& u, bool vorschau)
{
    Druck::Druckauftrag a;
    a.vorschau = vorschau;
    // u is captured by reference, so the job may call this only while the caller's overview lives.
    a.zeichne = [&u](Druck::Surface& g, int, int w, int h) { zeichne(g, w, h, u); };
    return Druck::drucke(a);
}
} // namespace FehlzeitenDruck

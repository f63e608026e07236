#include "notes/AnmDruck.h"

#include "notes/AnmerkungDatei.h"
#include "shared/Clock.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/Datum.h"
#include "shared/Dialogs.h"
#include "shared/DruckState.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/globalsModule.h"

#include <algorithm>
#include <cmath>

namespace Ausdrucke {

namespace {
// The start of the line that holds i, or the first character in front of i on
// that line that is no blank.
qsizetype nachBlanks(const QString& text, qsizetype i)
{
    while (i > 0 && text[i - 1] != QLatin1Char('\n') && text[i - 1] != QLatin1Char('\r') && text[i - 1].isSpace())
        --i;
    return i;
}
} // namespace

bool beginntEintrag(const QString& text, qsizetype i)
{
    if (i < 0 || i >= text.size() || text[i] != QLatin1Char('*'))
        return false;
    const qsizetype anfang = nachBlanks(text, i);
    return anfang == 0 || text[anfang - 1] == QLatin1Char('\n') || text[anfang - 1] == QLatin1Char('\r');
}

namespace {
// The next "*" at or after von that begins an entry; -1 when there is none.
qsizetype sternAmZeilenanfang(const QString& text, qsizetype von)
{
    for (qsizetype i = text.indexOf(QLatin1Char('*'), von); i >= 0; i = text.indexOf(QLatin1Char('*'), i + 1))
        if (beginntEintrag(text, i))
            return i;
    return -1;
}
} // namespace

QStringList AnmZerlege(const QString& text)
{
    QStringList eintraege;
    qsizetype stern = sternAmZeilenanfang(text, 0);
    if (stern < 0)
        return {text};
    while (stern >= 0) {
        const qsizetype naechster = sternAmZeilenanfang(text, stern + 1);
        if (naechster < 0) {
            eintraege << text.mid(stern);
            break;
        }
        if (eintraege.size() == kMaxEintraege - 1) {
            eintraege << QStringLiteral("usw.");
            break;
        }
        // The blanks in front of the next heading belong to neither entry.
        eintraege << text.mid(stern, nachBlanks(text, naechster) - stern);
        stern = naechster;
    }
    return eintraege;
}

namespace {
struct Kopf {
    QString datum;
    QString name;
    int zeilenhoehe;
    int oben;
};

void zeichneKopf(Druck::Graphics& g, const Kopf& k)
{
    const int L = Druck::RaLi;
    g.setTextSize(float(12 * Druck::factor));
    g.setBold(true);
    Druck::drawstring1(g, QStringLiteral("Bericht zu den Fächern"), L + 20, k.oben);
    Druck::RightPrinting1(g, 550, k.oben, QStringLiteral("Stand: ") + k.datum);
    Druck::CntrPrinting1(g, L + 20, L + 540, k.oben + 2 * k.zeilenhoehe, k.name);
    Druck::drawline1(g, L + 20, k.oben + 3 * k.zeilenhoehe, L + 550, k.oben + 3 * k.zeilenhoehe);
    g.setBold(false);
    g.setTextSize(float(Druck::FontSize * Druck::factor));
}
} // namespace

void DruckAnmerkungen(Druck::Surface& g, int w, int h, int schNummer, bool& printed, const QDate& heute,
                      const Anmerkungen::Ort& ort)
{
    Druck::SeiteEinrichten(g, w, h);
    printed = false;
    if (!g)
        return;
    Druck::Texteigenschaft(*g);
    Kopf kopf{Datum::shortDate(heute), QString(), Druck::FontSize + 4, Druck::RaOb + 25};

    SchuelerIdentitaet::Schueler s;
    SchuelerIdentitaet::Angaben a;
    if (SchuelerIdentitaet::lies(globalsModule::SekIDB, schNummer, s, &a).erledigt())
        kopf.name = QStringLiteral("für  ") + s.vorname + QLatin1Char(' ') + s.name + QStringLiteral("  (") +
                    Druck::klassenZeile(a.klasse, globalsModule::StufeHj(ort.stufe)) + QLatin1Char(')');
    const QString notizen = DateiverwaltungUa::AnmerkungLesen(schNummer, QStringLiteral("UTF-8"), ort);
    if (notizen.isEmpty())
        return;
    printed = true;
    zeichneKopf(*g, kopf);

    const double f = Druck::factor;
    const int zeile = std::max(1, int(std::ceil(g->StringHeight(QStringLiteral("Ag"), 0) / f)));
    const int x = Druck::RaLi + 30;
    const int anfang = kopf.oben + 5 * kopf.zeilenhoehe;
    int y = anfang;
    auto neueSeite = [&] {
        Druck::neueSeite(g, w, h);
        zeichneKopf(*g, kopf);
        y = anfang;
    };
    for (const QString& eintrag : AnmZerlege(notizen)) {
        if (y > kUmbruchY)
            neueSeite();
        QString t = eintrag;
        Druck::reinerText(t);
        const QStringList zeilen = Druck::umbrechen(*g, t, 510 * f);
        for (int i = 0; i < zeilen.size(); ++i) {
            // A long entry goes on under the heading of the next page.
            if (i > 0 && y > h - kUnten)
                neueSeite();
            if (!zeilen[i].isEmpty())
                Druck::drawstring1(*g, zeilen[i], x, y);
            y += zeile;
        }
        Druck::drawline1(*g, Druck::RaLi + 20, y, Druck::RaLi + 550, y);
        y += kopf.zeilenhoehe;
    }
}
} // namespace Ausdrucke

namespace AnmDruck {

bool drucke(const QList<int>& ausgewaehlt, bool vorschau, const Anmerkungen::Ort& ort)
{
    if (ausgewaehlt.isEmpty()) {
        Dialogs::message(QStringLiteral("Es ist kein Schüler ausgewählt."));
        return false;
    }
    if (!Druck::printerOk())
        return false;
    if (!Anmerkungen::ordnerDa(ort.ordner)) {
        Dialogs::message(QStringLiteral("Anmerkungsordner existiert nicht"));
        return false;
    }
    // Pupils whose names make no file name have no notes file, and pupils
    // whose file cannot be read have no notes to print: both are passed over
    // and named once at the end, not one message each while the run collects.
    // Only pupils with notes take pages on the printer.
    QList<int> lesbar, mitNotizen;
    QStringList abgelehnt, unlesbar;
    for (int nr : ausgewaehlt) {
        if (const QString wer = Anmerkungen::abgelehnterName(nr); !wer.isEmpty()) {
            abgelehnt << wer;
            continue;
        }
        QString notizen;
        if (const Ergebnis r = Anmerkungen::lade(nr, QStringLiteral("UTF-8"), notizen, ort); r.fehlgeschlagen()) {
            unlesbar << globalsModule::SchuelerName3(nr) + QStringLiteral(": ") + r.grund();
            continue;
        }
        // A file another pupil's names give too is read for neither: named, not printed as no notes.
        QString datei;
        if (const Ergebnis d = Anmerkungen::dateiname(nr, datei); d.fehlgeschlagen()) {
            unlesbar << globalsModule::SchuelerName3(nr) + QStringLiteral(": ") + d.grund();
            continue;
        }
        lesbar << nr;
        if (!notizen.isEmpty())
            mitNotizen << nr;
    }
    const QDate heute = Clock::today();

    Druck::Druckauftrag auftrag;
    auftrag.vorschau = vorschau;
    auftrag.vorschauEinheiten = lesbar.isEmpty() ? 0 : 1;
    auftrag.druckEinheiten = int(mitNotizen.size());
    auftrag.zeichne = [&](Druck::Surface& g, int einheit, int w, int h) {
        // The preview shows the first selected pupil; the printer gets those with notes.
        const int nr = Druck::gPrintOkay ? mitNotizen.value(einheit) : lesbar.value(0);
        globalsModule::SchNumber = nr;
        bool printed = false;
        Ausdrucke::DruckAnmerkungen(g, w, h, nr, printed, heute, ort);
    };
    const bool gedruckt = Druck::drucke(auftrag);
    QStringList meldung;
    if (!unlesbar.isEmpty())
        meldung << QStringLiteral("Die Anmerkungen dieser Schüler konnten nicht gelesen werden und wurden nicht "
                                  "gedruckt:\n") +
                       unlesbar.join(QLatin1Char('\n'));
    if (!abgelehnt.isEmpty())
        meldung << globalsModule::DateinamenAbgelehnt(abgelehnt);
    if (!meldung.isEmpty())
        Dialogs::message(meldung.join(QStringLiteral("\n\n")));
    return gedruckt;
}
} // namespace AnmDruck

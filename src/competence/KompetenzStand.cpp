/*
 * Holds the marks and overall-level balls of one pupil's grid and converts them from and to the
 * stored competence strings. laden fills the state, klick and kugelKlick change it, mittelwert
 * derives balls from marks, and auswerten builds the strings again. Clicks on the lists count only
 * after listenVorbereiten, and laden only adds, so marks and balls must be cleared before it. The
 * rest asks the questions before marks or overall levels are given up, and prepares grid texts for
 * the area lists.
 */
#include "competence/KompetenzStand.h"

#include "competence/KompetenzMittel.h"
#include "competence/KompetnzDaten.h"
#include "shared/Dialogs.h"
#include "shared/Ersetzfrage.h"

bool KompetenzStand::markiert(int bereich, int zeile, int stufe) const
{
    if (bereich < 1 || bereich > 4 || zeile < 1 || zeile > 8 || stufe < 1 || stufe > 5)
        return false;
    return mark[bereich][zeile][stufe];
}

void KompetenzStand::listenVorbereiten()
{
    // Opens the lists for klick, which ignores everything until then. The balls are left as they
    // are; kugelnWeiss resets them separately.
    listenBereit = true;
    mark = {};
}

void KompetenzStand::unmarkieren()
{
    mark = {};
}

void KompetenzStand::kugelnWeiss()
{
    for (int b = 1; b <= 4; ++b)
        for (int c = 1; c <= 5; ++c)
            kugel[b][c] = Kugel::Weiss;
}

int KompetenzStand::gesamt(int bereich) const
{
    // There is no range check here, unlike in markiert: bereich has to be 1 to 4. Both Keine and
    // Weiss count as not set.
    int g = 0;
    for (int c = 1; c <= 5; ++c)
        if (kugel[bereich][c] == Kugel::Rot)
            g = c;
    return g;
}

void KompetenzStand::klick(int bereich, int zeile, int spalte, bool ganzeListe)
{
    if (!listenBereit || bereich < 1 || bereich > 4 || zeile < 1 || zeile > 8 || spalte < 1 || spalte > 5)
        return;
    // With ganzeListe all eight rows of the area are emptied, otherwise just the clicked one. The
    // clicked cell is set afterwards, so clicking a marked cell again keeps its mark.
    for (int z = 1; z <= 8; ++z) {
        if (!ganzeListe && z != zeile)
            continue;
        for (int s = 1; s <= 5; ++s)
            mark[bereich][z][s] = false;
    }
    mark[bereich][zeile][spalte] = true;
}

void KompetenzStand::kugelKlick(int bereich, int c)
{
    if (bereich < 1 || bereich > 4 || c < 1 || c > 5)
        return;
    auto& reihe = kugel[bereich];
    // A ball in state Keine matches neither branch, so kugelnWeiss has to run before balls react.
    if (reihe[c] == Kugel::Weiss) {
        reihe[c] = Kugel::Rot;
        for (int i = 1; i <= 5; ++i)
            if (i != c && reihe[i] == Kugel::Rot)
                reihe[i] = Kugel::Weiss;
    } else if (reihe[c] == Kugel::Rot) {
        reihe[c] = Kugel::Weiss;
    }
}

void KompetenzStand::mittelwert()
{
    for (int b = 1; b <= 4; ++b) {
        int n = 0, s = 0;
        for (int z = 1; z <= 8; ++z)
            for (int l = 1; l <= 5; ++l)
                if (mark[b][z][l]) {
                    ++n;
                    s += l;
                }
        // Levels start at 1, so a sum of 0 means no marks. Going on would give m = 0 and wipe the
        // area's overall level.
        if (s <= 0)
            continue;
        // Marks on levels 2 and 3 give s = 5 and n = 2, so (2 * 5 + 2) / (2 * 2) = 3. A mean of
        // levels 1 to 5 stays within 1 to 5 and is a valid ball index.
        const int m = KompetenzMittel::mittel(s, n);
        for (int c = 1; c <= 5; ++c)
            kugel[b][c] = Kugel::Weiss;
        kugel[b][m] = Kugel::Rot;
    }
}

QStringList KompetenzStand::ersetzteGesamtstufen(bool zeugnis) const
{
    // The mean is tried on a copy, so the shown balls stay unchanged until the user has agreed.
    // Call this before mittelwert: afterwards old and new levels are equal and the list is empty.
    KompetenzStand danach = *this;
    danach.mittelwert();
    QStringList r;
    for (int b = 1; b <= 4; ++b) {
        const int vorher = gesamt(b), nachher = danach.gesamt(b);
        if (vorher == 0 || nachher == vorher)
            continue;
        QString z = QStringLiteral("Bereich %1: %2 wird %3").arg(b).arg(vorher).arg(nachher);
        if (zeugnis && b <= 3)
            z += QStringLiteral(", als Zeugnisbewertung „%1“ wird „%2“")
                     .arg(KompetnzDaten::zeichen(vorher), KompetnzDaten::zeichen(nachher));
        r << z;
    }
    return r;
}

void KompetenzStand::laden(const std::array<QString, 4>& strings)
{
    for (int b = 1; b <= 4; ++b) {
        const QString& s = strings[b - 1];
        for (int i = 1; i <= 8; ++i) {
            const int d = KompetenzString::ziffer(s, i);
            if (d > 0)
                mark[b][i][d] = true;
        }
        const int d = KompetenzString::ziffer(s, 9);
        // Other balls of the area are not whitened here. Loading level 2 over a ball still red at
        // 4 would make gesamt return 4.
        if (d > 0)
            kugel[b][d] = Kugel::Rot;
    }
}

std::array<QString, 4> KompetenzStand::auswerten(const QStringList& kompetenz) const
{
    std::array<QString, 4> ergebnis;
    for (int b = 1; b <= 4; ++b) {
        QString s(9, QLatin1Char('0'));
        for (int i = 1; i <= 8; ++i) {
            const int idx = 8 * (b - 1) + i;
            // The index follows KompetenzRaster::kompetenz, so the list must come from the grid on
            // show.
            if (idx >= kompetenz.size() || kompetenz[idx].isEmpty())
                continue;
            for (int j = 1; j <= 5; ++j)
                if (mark[b][i][j])
                    s[i - 1] = QChar(u'0' + j);
        }
        const int g = gesamt(b);
        if (g > 0)
            s[8] = QChar(u'0' + g);
        ergebnis[b - 1] = s;
    }
    return ergebnis;
}

namespace KompetenzFrage {
Antwort fragen()
{
    Question q;
    q.message = QStringLiteral("Sollen die Kompetenzen gesichert werden?");
    q.explanation = QStringLiteral("(Ungesicherte Eingaben gehen verloren.)");
    q.actionCaption = QStringLiteral("Nein, weiter");
    q.alternateCaption = QStringLiteral("Sichern");
    q.cancelCaption = QStringLiteral("Zurück");
    q.defaultCaption = q.cancelCaption; // "Nein, weiter" gives the marks up
    const QString antwort = Dialogs::question(q);
    if (antwort.compare(q.actionCaption, Qt::CaseInsensitive) == 0)
        return Antwort::Weiter;
    if (antwort.compare(q.alternateCaption, Qt::CaseInsensitive) == 0)
        return Antwort::Sichern;
    // Whatever is neither of the two captions counts as going back, so an unexpected answer does
    // not give up the marks.
    return Antwort::Zurueck;
}

bool gesamtErsetzen(const QString& schueler, const QStringList& ersetzt)
{
    return Ersetzfrage::erlaubt({QString(), QStringLiteral("die gesetzten Gesamteinschätzungen"),
                                 QStringLiteral("die Mittelwerte der Kompetenzen"),
                                 QStringLiteral("Die Mittelwerte werden nur angezeigt; gespeichert werden sie mit "
                                                "„sichern“.")},
                                {{schueler, ersetzt}});
}

bool abschliessen(const std::function<bool()>& sichern)
{
    switch (fragen()) {
    case Antwort::Weiter:
        return true;
    case Antwort::Zurueck:
        return false;
    case Antwort::Sichern:
        break;
    }
    // The caller goes on only if saving reports true; a failed save therefore acts like "Zurück".
    return sichern();
}
} // namespace KompetenzFrage

namespace KompetenzText {
QString bereinigt(QString t)
{
    // The order of the steps matters: the text is cut at "z.B." before the semicolon is looked
    // for, so one behind it plays no part. "2.5- Liest; z.B. Romane" becomes "2.5Liest; z.B.
    // Romane", then "2.5Liest; ", "2.5Liest. " and at last "... Liest. ".
    const int strich = int(t.indexOf(QLatin1String("- ")));
    if (strich >= 0)
        t.remove(strich, 2);
    const int zb = int(t.indexOf(QLatin1String("z.B."), 0, Qt::CaseInsensitive));
    if (zb >= 0)
        t.truncate(zb);
    const int semi = int(t.indexOf(QLatin1Char(';')));
    if (semi >= 0)
        t[semi] = QLatin1Char('.');
    // Only the second character is tested, and three characters are dropped, which fits numbers of
    // the form "2.5".
    if (t.size() >= 2 && t[1] == QLatin1Char('.'))
        t = QStringLiteral("... ") + t.mid(3);
    return t;
}

QString titelZelle(const QString& titel, const QString& anrede, const QString& ersteKompetenz)
{
    if (titel.trimmed().isEmpty() && !anrede.isEmpty())
        return ersteKompetenz.isEmpty() ? QString() : anrede + QStringLiteral(" ...");
    if (!titel.isEmpty())
        return titel + QStringLiteral("\n\nDer Schüler ... / Die Schülerin ...");
    return {};
}

QString stufenKopf(int spalte)
{
    // The double signs are set one below the other by the line break. Columns outside 1 to 5 get
    // an empty heading.
    switch (spalte) {
    case 1:
        return QStringLiteral("-\n-");
    case 2:
        return QStringLiteral("-");
    case 3:
        return QStringLiteral("o");
    case 4:
        return QStringLiteral("+");
    case 5:
        return QStringLiteral("+\n+");
    default:
        return {};
    }
}
} // namespace KompetenzText

/*
 * Turns the text of a competence grid into a KompetenzRaster by searching for fixed markers
 * instead of parsing line by line. lese unifies the line ends, locates the section markers, cuts
 * name, level labels, school line and heading out between them, and last walks the four areas with
 * their numbered competences. A position of -1 stands for a missing marker and leads to an empty
 * string or a default. The result is filled in place, so what a call does not reach keeps its
 * value from the grid read before.
 */
#include "competence/KompetenzRaster.h"

#include "shared/globalsModule.h"

namespace KompetenzRasterLeser {
namespace {
const QChar CR(u'\r');

int finde(const QString& t, const QString& marker, int ab = 0)
{
    if (ab < 0)
        return -1;
    return int(t.indexOf(marker, ab, Qt::CaseInsensitive));
}

// Text from start up to (not including) ende; "" when either is missing or the
// span is empty.
QString stueck(const QString& t, int start, int ende)
{
    // An end beyond the text is cut back to its length below, while an end at or before start, as
    // when markers come in another order, gives "".
    if (start < 0 || ende <= start || start > t.size())
        return {};
    return t.mid(start, qMin(ende, int(t.size())) - start);
}

QString ohneErstesCR(QString s)
{
    const int i = int(s.indexOf(CR));
    if (i >= 0)
        s.remove(i, 1);
    return s;
}

// The first of the positions that exists (>= 0); -1 when none does.
int erstes(std::initializer_list<int> positionen)
{
    // Preference goes by argument order, not by the smallest position: {80, 40, 120} gives 80, and
    // {-1, 40, 120} gives 40.
    for (int p : positionen)
        if (p >= 0)
            return p;
    return -1;
}

void standardStufen(KompetenzRaster& r)
{
    r.SkalaAnz = 5;
    const char* namen[] = {"sehr schwach", "schwach", "mittel", "stark", "sehr stark"};
    for (int i = 0; i < 5; ++i)
        r.KompetenzSkala[i + 1] = QString::fromUtf8(namen[i]);
}
} // namespace

QString kompArt(const QString& dateiname)
{
    if (dateiname.contains(QLatin1String("KompetenzenFueb"), Qt::CaseInsensitive))
        return QStringLiteral("Fueb");
    if (dateiname.size() < 9)
        return {};
    const QString rest = dateiname.mid(8);
    const int punkt = int(rest.indexOf(QLatin1Char('.')));
    return punkt < 0 ? rest : rest.left(punkt);
}

int zerlege1(const QString& text, const QString& sep, QStringList& fields)
{
    // Entry 0 stays reserved, so the seven entries of KompetenzSkala take at most six labels.
    const int platz = int(fields.size()) - 1;
    if (platz < 1)
        return 0;
    const QStringList teile = globalsModule::zerlege(text, sep);
    const int count = qMin(int(teile.size()), platz);
    for (int i = 1; i <= count; ++i)
        fields[i] = teile[i - 1];
    return count;
}

void lese(const QString& dateiname, const QString& roh, KompetenzRaster& r)
{
    r.KompArt = kompArt(dateiname);
    for (int i = 1; i <= 32; ++i)
        r.kompetenz[i].clear();
    for (int k = 1; k <= 4; ++k) {
        r.KompetenzTitel[k].clear();
        r.KompetenzAnrede[k].clear();
    }
    r.Kompueberschrift.clear();
    if (roh.isEmpty())
        return;

    QString t = roh;
    // The pair must go first; replacing single line feeds first would leave two CRs for each
    // Windows line end.
    t.replace(QLatin1String("\r\n"), QString(CR));
    t.replace(QLatin1Char('\n'), CR);

    const int pRaster = finde(t, QStringLiteral("Raster:"));
    const int pTexte = finde(t, QStringLiteral("Texte:"));
    const int pSchule = finde(t, QStringLiteral("Schule:"));
    const int pUeber = finde(t, QStringLiteral("Überschrift:"));
    // "1.0" opens the first area and so is the last resort as the end of the parts before it. The
    // test for p10 >= 1 below matters because left(-1) would return the whole text.
    const int p10 = finde(t, QStringLiteral("1.0"));

    // Name: before "Raster:", else before the character ahead of "1.0".
    if (pRaster >= 0)
        r.Kompetenzname = t.left(pRaster).trimmed();
    else
        r.Kompetenzname = p10 >= 1 ? t.left(p10 - 1) : QString();

    // Levels: own labels only with "Raster:"; they run from "Texte:" to the
    // character ahead of the next marker. No usable label: the five standard ones.
    bool eigene = false;
    if (pRaster >= 0 && pTexte >= 0) {
        // Skips the six characters of "Texte:". The label text is not trimmed as a whole;
        // ohneErstesCR takes out one line end, such as the one right after the marker.
        const int start = pTexte + 6;
        int ende = erstes({pSchule, pUeber, p10});
        ende = ende >= 0 ? ende - 1 : int(t.size());
        const QString labels = ohneErstesCR(stueck(t, start, ende));
        // This writes into KompetenzSkala before it is known whether a label is usable;
        // standardStufen then overwrites entries 1 to 5. Entries above SkalaAnz may still hold
        // labels of an earlier grid.
        int anz = zerlege1(labels, QStringLiteral(","), r.KompetenzSkala);
        if (anz >= 1 && r.KompetenzSkala[anz].isEmpty())
            --anz;
        if (anz >= 1) {
            r.SkalaAnz = anz;
            eigene = true;
        }
    }
    if (!eigene)
        standardStufen(r);

    // School line up to "Überschrift:" (else "1.0"); heading up to "1.0".
    if (pSchule < 0) {
        r.Schule.clear();
    } else {
        int ende = erstes({pUeber, p10});
        ende = ende >= 0 ? ende - 1 : int(t.size());
        // Trimming comes first, so the CR removed here is one inside the text, which joins its
        // first two lines.
        r.Schule = ohneErstesCR(stueck(t, pSchule + 7, ende).trimmed());
    }
    if (pUeber < 0) {
        r.Kompueberschrift = QStringLiteral("Ausprägung der Kompetenz");
    } else {
        const int ende = p10 >= 0 ? p10 - 1 : int(t.size());
        r.Kompueberschrift = ohneErstesCR(stueck(t, pUeber + 12, ende).trimmed());
    }

    for (int k = 1; k <= 4; ++k) {
        const QString ks = QString::number(k);
        const int pk0 = finde(t, ks + QStringLiteral(".0"));
        QString titel;
        if (pk0 >= 0) {
            const int start = pk0 + 3;
            // The search starts at pk0, so a "1.1" standing earlier in the text cannot end the
            // title.
            int ende = finde(t, ks + QStringLiteral(".1"), pk0);
            if (ende < 0) // an area without competences: the title is its line
                ende = erstes({int(t.indexOf(CR, start)), int(t.size())});
            titel = stueck(t, start, ende).trimmed();
        }
        // This default is stored even for an area the text lacks; KompetenzText::titelZelle
        // therefore also looks at the first competence before showing it.
        QString anrede = QStringLiteral("Der Schüler/die Schülerin");
        const int pa = int(titel.indexOf(QLatin1String("(Anrede"), 0, Qt::CaseInsensitive));
        if (pa >= 0) {
            // Steps over "(Anrede" and the five characters after it, then keeps the text up to the
            // closing bracket. The title is cut only afterwards, because pa is a position in the
            // uncut title.
            anrede = titel.mid(pa + 12).trimmed();
            const int klammer = int(anrede.indexOf(QLatin1Char(')')));
            if (klammer >= 0)
                anrede = anrede.left(klammer);
            titel = titel.left(pa);
        }
        r.KompetenzTitel[k] = titel;
        r.KompetenzAnrede[k] = anrede;

        for (int l = 1; l <= 8; ++l) {
            const int pkl = finde(t, ks + QLatin1Char('.') + QString::number(l));
            if (pkl < 0)
                continue;
            int ende = finde(t, QStringLiteral("--"), pkl);
            if (ende < 0)
                ende = int(t.size());
            // The text keeps its leading number, which KompetenzText::bereinigt replaces for
            // display. Area 2, competence 3 lands at 8 * 1 + 3 = 11; a number not found leaves the
            // entry empty from the clearing above.
            r.kompetenz[8 * (k - 1) + l] = t.mid(pkl, ende - pkl);
        }
    }
}
} // namespace KompetenzRasterLeser

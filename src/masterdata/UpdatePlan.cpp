#include "masterdata/UpdatePlan.h"

#include "shared/Textwerkzeuge.h"

#include <QMap>

#include <algorithm>

namespace DatenUpdate {
using Textwerkzeuge::inAnfuehrung;

namespace {
QStringList schluessel(const Name& n)
{
    return SchuelerIdentitaet::schluessel(n.name, n.vorname);
}

// A database's pupil numbers by name (SchuelerIdentitaet::schluessel), each
// list in ascending order: a year group is looked up without comparing every
// pupil with every other.
using NamensIndex = QHash<QString, QList<int>>;
NamensIndex namensIndex(const Namen& namen)
{
    QList<int> nummern = namen.keys();
    std::sort(nummern.begin(), nummern.end());
    NamensIndex index;
    for (int n : nummern)
        for (const Name& m : namen.value(n))
            for (const QString& k : schluessel(m))
                if (QList<int>& liste = index[k]; !liste.contains(n))
                    liste << n;
    return index;
}

// The numbers under which a database has the child, or none, in ascending order.
QList<int> nummernIn(const NamensIndex& index, const Name& kind)
{
    QList<int> nummern;
    for (const QString& k : schluessel(kind))
        for (int n : index.value(k))
            if (!nummern.contains(n))
                nummern << n;
    std::sort(nummern.begin(), nummern.end());
    return nummern;
}

QList<int> sortiert(const Namen& namen)
{
    QList<int> n = namen.keys();
    std::sort(n.begin(), n.end());
    return n;
}

bool korrigiert(const Name& hier, const Name& dort)
{
    return SchuelerIdentitaet::korrigierterName(hier.name, hier.vorname, dort.name, dort.vorname);
}
bool gleich(const Name& a, const Name& b)
{
    return SchuelerIdentitaet::gleicherName(a.name, a.vorname, b.name, b.vorname);
}

// Whether the answer is about this pair: the pupil here still under his name.
bool betrifft(const Antwort& a, int hier, const Name& wer, int dort)
{
    return a.hier == hier && a.dort == dort && a.name == wer.name && a.vorname == wer.vorname;
}
// Whether the answer is about two pupils of these lists, the one here still
// under his name.
bool gilt(const Antwort& a, const Namen& hier, const Namen& dort)
{
    return hier.contains(a.hier) && dort.contains(a.dort) && betrifft(a, a.hier, hier.value(a.hier).first(), a.dort);
}
} // namespace

// Pupils of one name in the source, which would be two pupils of one name
// here: a refusal naming them, "" when there are none.
QString gleichnamige(const Namen& namen)
{
    QList<QList<int>> gruppen;
    const NamensIndex index = namensIndex(namen);
    for (const QList<int>& nummern : index)
        if (nummern.size() > 1 && !gruppen.contains(nummern)) // alike by both keys: named once
            gruppen << nummern;
    if (gruppen.isEmpty())
        return {};
    std::sort(gruppen.begin(), gruppen.end());
    QStringList paare;
    for (const QList<int>& nummern : gruppen) {
        QStringList nr;
        for (int n : nummern)
            nr << QString::number(n);
        paare << inAnfuehrung(namen.value(nummern.first()).first().text()) + QStringLiteral(" (Nr. ") +
                     Textwerkzeuge::aufzaehlung(nr) + QLatin1Char(')');
    }
    return QStringLiteral("In der gewählten Datenbank haben mehrere Schüler denselben Namen: ") +
           paare.join(QStringLiteral("; ")) + QStringLiteral(". ") + SchuelerIdentitaet::namensHinweis() +
           QStringLiteral(" Es wurde nichts übernommen.");
}

Zuordnung zuordnung(const Namen& hier, const Namen& dort, const Antworten& antworten)
{
    Zuordnung z;
    const QList<int> hierNr = sortiert(hier), dortNr = sortiert(dort);
    const NamensIndex dortIndex = namensIndex(dort);
    QSet<int> vergeben, gesperrtHier, gesperrtDort; // numbers there someone's; numbers in doubt
    // A number two pupils share there is nobody's: whose would its rows be?
    for (int d : dortNr)
        if (dort.value(d).size() > 1)
            vergeben.insert(d);
    const auto frei = [&](int h) { return !z.paar.contains(h) && !gesperrtHier.contains(h); };
    const auto freiDort = [&](int d) { return !vergeben.contains(d) && !gesperrtDort.contains(d); };
    const auto hierName = [&hier](int h) { return hier.value(h).first(); };
    const auto dortName = [&dort](int d) { return dort.value(d).first(); };
    const auto paaren = [&](int h, int d, Wie wie) {
        z.paar.insert(h, d);
        z.wie.insert(h, wie);
        vergeben.insert(d);
    };
    // What the teacher said is one child is.
    for (const Antwort& a : antworten)
        if (a.derselbe && gilt(a, hier, dort) && frei(a.hier) && freiDort(a.dort))
            paaren(a.hier, a.dort, Wie::Antwort);
    // Two may be one child unless the teacher said no, or a birthday or sex
    // both files know tells them apart.
    const auto moeglich = [&](int h, int d) {
        const Name a = hierName(h), b = dortName(d);
        for (const Antwort& an : antworten)
            if (!an.derselbe && betrifft(an, h, a, d))
                return false;
        return !SchuelerIdentitaet::unterscheidbar(a.merkmale, b.merkmale);
    };
    // A step pairs the two who have no other candidate on it; a pupil with
    // two, or one of two for the same child, is in doubt with each of them
    // and waits for the teacher.
    const auto schritt = [&](const auto& passt, const auto& kandidaten, const auto& wie) {
        QMap<int, QList<int>> vonHier;
        QHash<int, QList<int>> vonDort;
        for (int h : hierNr) {
            if (!frei(h))
                continue;
            for (int d : kandidaten(h))
                if (freiDort(d) && passt(h, d) && moeglich(h, d)) {
                    vonHier[h] << d;
                    vonDort[d] << h;
                }
        }
        for (auto it = vonHier.cbegin(); it != vonHier.cend(); ++it)
            if (it.value().size() == 1 && vonDort.value(it.value().first()).size() == 1)
                paaren(it.key(), it.value().first(), wie(it.key(), it.value().first()));
        for (auto it = vonHier.cbegin(); it != vonHier.cend(); ++it) {
            if (z.paar.contains(it.key()))
                continue;
            gesperrtHier.insert(it.key());
            for (int d : it.value()) {
                z.zweifel << Zweifel{it.key(), d};
                gesperrtDort.insert(d);
            }
        }
    };
    // The same name is looked up by its keys; a corrected one is compared
    // with the few pupils still without a partner.
    schritt([&](int h, int d) { return gleich(hierName(h), dortName(d)); },
            [&](int h) { return nummernIn(dortIndex, hierName(h)); }, [](int, int) { return Wie::Name; });
    const auto neuerNachname = [&](int h, int d) {
        const Name a = hierName(h), b = dortName(d);
        return h == d && SchuelerIdentitaet::nachnameGeaendert(a.vorname, a.merkmale, b.vorname, b.merkmale);
    };
    schritt([&](int h, int d) { return korrigiert(hierName(h), dortName(d)) || neuerNachname(h, d); },
            [&](int) { return dortNr; },
            [&](int h, int d) { return korrigiert(hierName(h), dortName(d)) ? Wie::Korrigiert : Wie::Nachname; });
    // The same number under names the rule does not tie: one child renamed,
    // or two children? The teacher knows.
    for (int h : hierNr)
        if (frei(h) && dort.contains(h) && freiDort(h) && moeglich(h, h))
            z.zweifel << Zweifel{h, h};
    std::sort(z.zweifel.begin(), z.zweifel.end(),
              [](const Zweifel& a, const Zweifel& b) { return std::pair(a.hier, a.dort) < std::pair(b.hier, b.dort); });
    return z;
}

QString widerspruch(const Antworten& antworten, const Namen& hier, const Namen& dort)
{
    QMap<int, QList<int>> vonHier, vonDort;
    for (const Antwort& a : antworten)
        if (a.derselbe && gilt(a, hier, dort)) {
            if (!vonHier[a.hier].contains(a.dort))
                vonHier[a.hier] << a.dort;
            if (!vonDort[a.dort].contains(a.hier))
                vonDort[a.dort] << a.hier;
        }
    QStringList saetze;
    const auto namen = [](const Namen& in, const QList<int>& nummern) {
        QStringList t;
        for (int n : nummern)
            t << inAnfuehrung(in.value(n).first().text()) + QStringLiteral(" (Nr. %1)").arg(n);
        return Textwerkzeuge::aufzaehlung(t);
    };
    for (auto it = vonHier.cbegin(); it != vonHier.cend(); ++it)
        if (it.value().size() > 1)
            saetze << inAnfuehrung(hier.value(it.key()).first().text()) +
                          QStringLiteral(" kann nicht derselbe Schüler sein wie ") + namen(dort, it.value()) +
                          QStringLiteral(" der gewählten Datenbank.");
    for (auto it = vonDort.cbegin(); it != vonDort.cend(); ++it)
        if (it.value().size() > 1)
            saetze << inAnfuehrung(dort.value(it.key()).first().text()) +
                          QStringLiteral(" der gewählten Datenbank kann nicht derselbe Schüler sein wie ") +
                          namen(hier, it.value()) + QStringLiteral(" hier.");
    return saetze.join(QLatin1Char(' '));
}

namespace {
// The source's pupils' classes by number (their remark files' sub-folders).
QHash<int, QString> klassenDort(const Gelesen& g)
{
    QHash<int, QString> k;
    if (!g.liste || g.liste->columnIndex(QStringLiteral("Klasse")) < 0)
        return k;
    for (int i = 0; i < g.liste->size(); ++i)
        if (const auto n = g.liste->row(i).ganzzahl32(kNr); n && !k.contains(*n))
            k.insert(*n, g.liste->row(i).text(QStringLiteral("Klasse")));
    return k;
}

// The kinds of the rows that hold something, in their order.
QStringList arten(const QList<ZielZeile>& zeilen)
{
    QStringList a;
    for (const ZielZeile& r : zeilen)
        if (!r.leer && !a.contains(r.art))
            a << r.art;
    return a;
}

// A source row of a group: its child's number there, its values to
// compare, whether it holds something, and the row the run stores under the
// number ziel.
struct Quellzeile {
    const Gelesen& g;
    int gruppe, index;

    // How many rows of the group the source brings.
    static int anzahl(const Gelesen& g, int gruppe)
    {
        return gruppe == GBemerkungen     ? int(g.bemerkungen.size())
               : gruppe == GVersaeumnisse ? g.fehlzeiten.size()
                                          : g.kompetenzen.size();
    }
    int kind() const
    {
        if (gruppe == GBemerkungen)
            return g.bemerkungen[index].nummer;
        return nummer(zeilen().row(index));
    }
    QStringList werte() const
    {
        if (gruppe == GBemerkungen)
            return vergleichswerte(g.bemerkungen[index]);
        return vergleichswerte(gruppe, zeilen().row(index));
    }
    bool voll() const
    {
        if (gruppe == GBemerkungen)
            return !g.bemerkungen[index].leer();
        return !leer(kTabelle[gruppe], zeilen().row(index));
    }
    const ResultSet& zeilen() const { return gruppe == GVersaeumnisse ? g.fehlzeiten : g.kompetenzen; }
    Zeilenschritt einfuegen(int ziel, const QString& stufe) const
    {
        Zeilenschritt s{Zeilenschritt::Art::Einfuegen, kTabelle[gruppe], 0, ziel, gruppe, {}, {}};
        if (gruppe == GBemerkungen) {
            const Bemerkung& b = g.bemerkungen[index];
            s.spalten = QStringList{kNr, QStringLiteral("Stufe")} + kBemerkungText;
            s.werte = {ziel, stufe, b.neig, b.noten, b.entw};
            return s;
        }
        const auto r = zeilen().row(index);
        s.werte = {ziel, stufe};
        if (gruppe == GVersaeumnisse) {
            s.spalten = QStringList{kNr, QStringLiteral("Stufe")} + kFehlzeiten;
            for (const QString& sp : kFehlzeiten)
                s.werte << zahl(r, sp);
            return s;
        }
        // The chosen code, also where the source keeps it as a number (71).
        s.spalten = QStringList{kNr, QStringLiteral("Stufe")} + kKompetenzText;
        s.werte << r.text(QStringLiteral("KompArt"));
        for (int k = 1; k <= 4; ++k)
            s.werte << kompetenzString(r, QStringLiteral("Komp%1").arg(k));
        s.werte << r.text(QStringLiteral("Zusatz"));
        return s;
    }
};

// The source's rows of the groups taken, by the number of their child
// there: indexes into Gelesen's remarks, absences and ratings.
struct Quellstand {
    QHash<int, QList<int>> zeilen[kGruppen];
};
Quellstand quellstand(const Gelesen& g, const bool (&genommen)[kGruppen])
{
    Quellstand q;
    for (int gruppe : {GBemerkungen, GVersaeumnisse, GKompetenzen})
        if (genommen[gruppe])
            for (int i = 0; i < Quellzeile::anzahl(g, gruppe); ++i)
                q.zeilen[gruppe][Quellzeile{g, gruppe, i}.kind()] << i;
    return q;
}

// A source pupil row as the run stores it.
Zeilenschritt schuelerEinfuegen(const ResultSet& rs, int i)
{
    const auto r = rs.row(i);
    Zeilenschritt s{Zeilenschritt::Art::Einfuegen, QStringLiteral("Schueler"), 0, nummer(r), GSchueler, {}, {}};
    s.spalten = QStringList{kNr} + kSchuelerText + QStringList{QStringLiteral("Gebtag")};
    s.werte = {nummer(r)};
    for (const QString& sp : kSchuelerText)
        s.werte << r.text(sp);
    s.werte << datum(r);
    // Older sources have no Status; the inclusion marks are kept where it exists.
    if (rs.columnIndex(QStringLiteral("Status")) >= 0) {
        s.spalten << QStringLiteral("Status");
        s.werte << r.value(QStringLiteral("Status"));
    }
    return s;
}

Zeilenschritt schritt(Zeilenschritt::Art art, const ZielZeile& z, int nummer = 0)
{
    return Zeilenschritt{art, z.tabelle, z.rowid, nummer, -1, {}, {}};
}

// His files follow the name the source gives him, wherever the run puts
// him, unless the new name is another pupil's here or his old one another's
// in the source (whose would they be?).
void dateienFolgen(Fall& f, const NamensIndex& hierIndex, const NamensIndex& dortIndex)
{
    if (!f.umbenannt())
        return;
    const int dortNr = f.dortNr.value_or(f.nummer);
    const QList<int> altDort = nummernIn(dortIndex, *f.hier);
    const QList<int> neuHier = nummernIn(hierIndex, *f.seinName);
    if ((altDort.isEmpty() || altDort == QList<int>{dortNr}) && (neuHier.isEmpty() || neuHier == QList<int>{f.nummer}))
        f.dateien = Dateien::Umbenennen;
}

// The plan's state while it is made.
struct Planer {
    Planer(const Gelesen& g, const Zielstand& z, const bool (&genommen)[kGruppen], const QString& stufe, Plan& p)
        : g(g), z(z), genommen(genommen), stufe(stufe), p(p), q(quellstand(g, genommen)),
          hierIndex(namensIndex(z.namen)), dortIndex(namensIndex(g.namen)), dortKlassen(klassenDort(g))
    {
        for (auto it = p.zuordnung.paar.cbegin(); it != p.zuordnung.paar.cend(); ++it)
            rueck.insert(it.value(), it.key());
    }
    const Gelesen& g;
    const Zielstand& z;
    const bool (&genommen)[kGruppen];
    const QString& stufe;
    Plan& p;
    Quellstand q;
    QHash<int, int> rueck; // number there -> number here
    NamensIndex hierIndex, dortIndex;
    QHash<int, QString> dortKlassen;
    QList<Zeilenschritt> loeschen, verschieben, ersetzen, einfuegen;
    QSet<int> ersetzteBemerkung; // children there whose remark takes the place of one here
    QSet<int> geschrieben[kGruppen];

    // Where the run stores the rows of the source's child d: under his
    // number with the pupils taken, else under the pupil here who is he;
    // none for a child nobody here is, or rows without a pupil there.
    std::optional<int> zielNr(int d) const
    {
        if (g.namen.value(d).size() != 1)
            return std::nullopt;
        if (p.mitSchuelern)
            return d;
        if (const auto it = rueck.constFind(d); it != rueck.cend())
            return *it;
        return std::nullopt;
    }

    Fall wer(int n) const
    {
        Fall f;
        f.nummer = n;
        f.mitSchuelern = p.mitSchuelern;
        f.klasse = z.klassen.value(n);
        f.weiblich = z.weiblich.contains(n);
        if (g.namen.contains(n))
            f.dort = g.namen.value(n).first();
        if (z.namen.contains(n))
            f.hier = z.namen.value(n).first();
        const bool gefunden = rueck.contains(n); // the source's child under n is a pupil here
        if (!f.hier) {
            if (p.mitSchuelern && f.dort && !gefunden)
                f.dazu = SchuelerDateien::Namen{f.dort->name, f.dort->vorname};
            return f;
        }
        const auto m = p.zuordnung.paar.constFind(n);
        f.anderes = f.dort && (m == p.zuordnung.paar.cend() || *m != n);
        if (m != p.zuordnung.paar.cend()) {
            f.seinName = g.namen.value(*m).first();
            f.wie = p.zuordnung.wie.value(n);
            if (*m != n)
                f.dortNr = *m;
        } else {
            f.verneint = std::any_of(p.antworten.cbegin(), p.antworten.cend(),
                                     [&](const Antwort& a) { return a.hier == n && !a.derselbe; });
        }
        if (p.mitSchuelern && f.dort && f.anderes && !gefunden)
            f.dazu = SchuelerDateien::Namen{f.dort->name, f.dort->vorname};
        if (!p.mitSchuelern)
            return f;
        if (m == p.zuordnung.paar.cend())
            f.schicksal = Schicksal::Entfernt;
        else if (f.dortNr)
            f.schicksal = Schicksal::Umnummeriert;
        else if (f.umbenannt())
            f.schicksal = Schicksal::Umbenannt;
        if (f.schicksal == Schicksal::Entfernt)
            f.dateien = Dateien::Beiseite;
        return f;
    }

    // A pupil here who is the source's child d: the half-year's rows of
    // each group taken give way to the child's rows there (a remark row is
    // given his remark in place), every other row of his stays with him,
    // and with the pupils taken goes to the number the source gives him.
    void seine(Fall& f, int d, const QList<ZielZeile>& zeilen)
    {
        const bool umzug = p.mitSchuelern && d != f.nummer;
        for (const ZielZeile& r : zeilen) {
            if (r.gruppe == GVersaeumnisse || r.gruppe == GKompetenzen) {
                loeschen << schritt(Zeilenschritt::Art::Loeschen, r);
                continue;
            }
            if (r.gruppe == GBemerkungen && q.zeilen[GBemerkungen].contains(d) && !ersetzteBemerkung.contains(d)) {
                const Bemerkung& b = g.bemerkungen[q.zeilen[GBemerkungen].value(d).first()];
                ersetzen << Zeilenschritt{Zeilenschritt::Art::Ersetzen, r.tabelle,    r.rowid,
                                          umzug ? d : f.nummer,         GBemerkungen, kBemerkungText,
                                          {b.neig, b.noten, b.entw}};
                ersetzteBemerkung.insert(d);
                geschrieben[GBemerkungen].insert(d);
            }
            if (umzug) {
                verschieben << schritt(Zeilenschritt::Art::Verschieben, r, d);
                if (!r.leer && !f.mitIhm.contains(r.art))
                    f.mitIhm << r.art;
            }
        }
        verluste(f, d, zeilen);
    }

    // What of his typed values the run gives up: rows of a group the source
    // has none of his for; values his rows there leave empty.
    void verluste(Fall& f, int d, const QList<ZielZeile>& zeilen)
    {
        for (int gruppe : {GBemerkungen, GVersaeumnisse, GKompetenzen}) {
            if (!genommen[gruppe])
                continue;
            QList<ZielZeile> hier;
            for (const ZielZeile& r : zeilen)
                if (r.gruppe == gruppe)
                    hier << r;
            const QList<int> dort = q.zeilen[gruppe].value(d);
            if (hier.isEmpty())
                continue;
            // A remark only gives way to his remark there; the first row takes it.
            if (gruppe == GBemerkungen) {
                if (dort.isEmpty())
                    continue;
                hier = hier.first(1);
            }
            if (dort.isEmpty()) {
                if (std::any_of(hier.cbegin(), hier.cend(), [](const ZielZeile& r) { return !r.leer; }))
                    f.verloren << gruppe;
                continue;
            }
            QList<QStringList> werteHier, werteDort;
            for (const ZielZeile& r : hier)
                werteHier << r.werte;
            for (int i : dort)
                werteDort << Quellzeile{g, gruppe, i}.werte();
            const Verlust v = verlust(gruppe, werteHier, werteDort);
            if (v.geleert > 0)
                (v.geleert == v.getippt ? f.geleert : f.teils) << gruppe;
        }
    }

    void nummer(int n)
    {
        Fall f = wer(n);
        const QList<ZielZeile> zeilen = z.zeilen.value(n);
        if (f.hier) {
            if (const auto m = p.zuordnung.paar.constFind(n); m != p.zuordnung.paar.cend()) {
                seine(f, *m, zeilen);
                dateienFolgen(f, hierIndex, dortIndex);
            } else if (p.mitSchuelern) {
                // He leaves, and every row of his goes with him: none stays
                // under his number for the child who comes there.
                for (const ZielZeile& r : zeilen)
                    loeschen << schritt(Zeilenschritt::Art::Loeschen, r);
                f.mitIhm = arten(zeilen);
            }
        } else if (p.mitSchuelern && g.namen.contains(n)) {
            // Rows here without a pupil are nobody's the program knows: they
            // leave before the source's child gets the number.
            for (const ZielZeile& r : zeilen)
                loeschen << schritt(Zeilenschritt::Art::Loeschen, r);
            f.herrenlos = arten(zeilen);
        }
        f.klasseDort = dortKlassen.value(n);
        p.faelle << f;
    }

    // The source's rows of a group, in its order, each under the pupil it is
    // his, or not taken.
    void quellzeilen(int gruppe, QMap<int, NichtGenommen>& nicht)
    {
        for (int i = 0; i < Quellzeile::anzahl(g, gruppe); ++i) {
            const Quellzeile zeile{g, gruppe, i};
            const int d = zeile.kind();
            const std::optional<int> ziel = zielNr(d);
            if (!ziel) {
                if (zeile.voll()) {
                    NichtGenommen& ng = nicht[d];
                    ng.nummer = d;
                    ng.kinder = g.namen.value(d);
                    if (!ng.gruppen.contains(gruppe))
                        ng.gruppen << gruppe;
                }
                continue;
            }
            if (gruppe == GBemerkungen && ersetzteBemerkung.contains(d))
                continue;
            einfuegen << zeile.einfuegen(*ziel, stufe);
            geschrieben[gruppe].insert(d);
        }
    }
};
} // namespace

Plan planen(const Gelesen& g, const Zielstand& z, const bool (&genommen)[kGruppen], const QString& stufe,
            const Antworten& antworten)
{
    Plan p;
    p.stufe = stufe;
    p.mitSchuelern = genommen[GSchueler];
    p.zuordnung = zuordnung(z.namen, g.namen, antworten);
    for (const Antwort& a : antworten)
        if (gilt(a, z.namen, g.namen))
            p.antworten << a;
    Planer pl(g, z, genommen, stufe, p);

    if (p.mitSchuelern) {
        QList<int> hier = z.schuelerzeilen.keys();
        std::sort(hier.begin(), hier.end());
        for (int n : hier)
            for (qint64 rowid : z.schuelerzeilen.value(n))
                pl.loeschen << Zeilenschritt{
                    Zeilenschritt::Art::Loeschen, QStringLiteral("Schueler"), rowid, n, -1, {}, {}};
        for (int i = 0; i < g.schueler.size(); ++i)
            pl.einfuegen << schuelerEinfuegen(g.schueler, i);
        p.anzahl[GSchueler] = schuelerZahl(g.schueler);
    }

    QSet<int> alle;
    const auto nimm = [&alle](const auto& hash) {
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            alle.insert(it.key());
    };
    nimm(z.zeilen);
    nimm(z.namen);
    for (int gruppe : {GBemerkungen, GVersaeumnisse, GKompetenzen})
        nimm(pl.q.zeilen[gruppe]);
    if (p.mitSchuelern)
        nimm(g.namen);
    QList<int> nummern(alle.cbegin(), alle.cend());
    std::sort(nummern.begin(), nummern.end());
    for (int n : nummern)
        pl.nummer(n);

    QMap<int, NichtGenommen> nicht;
    for (int gruppe : {GBemerkungen, GVersaeumnisse, GKompetenzen})
        if (genommen[gruppe]) {
            pl.quellzeilen(gruppe, nicht);
            p.anzahl[gruppe] = int(pl.geschrieben[gruppe].size());
        }
    p.nichtGenommen = nicht.values();
    p.zeilen = pl.loeschen + pl.verschieben + pl.ersetzen + pl.einfuegen;
    return p;
}

namespace {
QList<SchuelerIdentitaet::Schueler> liste(const Namen& namen)
{
    QList<SchuelerIdentitaet::Schueler> l;
    for (int n : sortiert(namen))
        for (const Name& m : namen.value(n))
            l << SchuelerIdentitaet::Schueler{n, m.name, m.vorname};
    return l;
}
} // namespace

QList<SchuelerIdentitaet::Schueler> schuelerHier(const Zielstand& z)
{
    return liste(z.namen) + z.ohneNummer;
}

QList<SchuelerIdentitaet::Schueler> schuelerDanach(const Plan& plan, const Zielstand& z, const Namen& dort)
{
    return liste(plan.mitSchuelern ? dort : z.namen) + z.ohneNummer;
}

QList<SchuelerDateien::Wechsel> wechsel(const Plan& plan)
{
    QList<SchuelerDateien::Wechsel> w;
    for (const Fall& f : plan.faelle)
        if (f.dateien == Dateien::Umbenennen)
            w << SchuelerDateien::Wechsel{{f.nummer, f.hier->name, f.hier->vorname},
                                          {f.dortNr.value_or(f.nummer), f.seinName->name, f.seinName->vorname},
                                          f.klasse};
    return w;
}

QList<SchuelerDateien::Abgang> abgaenge(const Plan& plan)
{
    QList<SchuelerDateien::Abgang> gehen;
    for (const Fall& f : plan.faelle)
        if (f.dateien == Dateien::Beiseite)
            gehen << SchuelerDateien::Abgang{{f.nummer, f.hier->name, f.hier->vorname}, f.klasse};
    return gehen;
}
} // namespace DatenUpdate

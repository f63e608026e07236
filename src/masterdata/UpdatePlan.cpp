#include "masterdata/UpdatePlan.h"

#include "shared/Textwerkzeuge.h"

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

// By number and group taken: whether the source's rows there hold something
// (false: it has rows, all of them empty).
using Quellstand = QHash<int, QHash<int, bool>>;
Quellstand quellgruppen(const Gelesen& g, const bool (&genommen)[kGruppen])
{
    Quellstand gruppen;
    const auto merke = [&gruppen](int n, int gruppe, bool voll) {
        bool& v = gruppen[n][gruppe]; // false when new
        v = v || voll;
    };
    if (genommen[GBemerkungen])
        for (const Bemerkung& b : g.bemerkungen)
            merke(b.schueler.toInt(), GBemerkungen, !b.leer());
    const std::pair<const ResultSet*, int> zeilen[] = {{&g.fehlzeiten, GVersaeumnisse}, {&g.kompetenzen, GKompetenzen}};
    for (const auto& [rs, gruppe] : zeilen)
        if (genommen[gruppe])
            for (int i = 0; i < rs->size(); ++i)
                if (const auto nr = rs->row(i).ganzzahl32(kNr))
                    merke(*nr, gruppe, !leer(kTabelle[gruppe], rs->row(i)));
    return gruppen;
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

namespace {
bool korrigiert(const Name& hier, const Name& dort)
{
    return SchuelerIdentitaet::korrigierterName(hier.name, hier.vorname, dort.name, dort.vorname);
}
bool gleich(const Name& a, const Name& b)
{
    return SchuelerIdentitaet::gleicherName(a.name, a.vorname, b.name, b.vorname);
}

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

QList<int> sortiert(const Namen& namen)
{
    QList<int> n = namen.keys();
    std::sort(n.begin(), n.end());
    return n;
}
} // namespace

QHash<int, int> zuordnung(const Namen& hier, const Namen& dort)
{
    QHash<int, int> paar;
    QSet<int> vergeben; // numbers there already someone's
    const QList<int> hierNr = sortiert(hier), dortNr = sortiert(dort);
    const NamensIndex dortIndex = namensIndex(dort);
    // A step: first under the same number, then the only one elsewhere whom
    // no other pupil here could be as well.
    const auto schritt = [&](const auto& passt, const auto& kandidaten) {
        for (int n : hierNr)
            if (!paar.contains(n) && dort.contains(n) && !vergeben.contains(n) &&
                passt(hier.value(n).first(), dort.value(n).first())) {
                paar.insert(n, n);
                vergeben.insert(n);
            }
        QHash<int, QList<int>> anwaerter; // by number there, the pupils here who could be he
        for (int n : hierNr) {
            if (paar.contains(n))
                continue;
            QList<int> wer;
            for (int m : kandidaten(hier.value(n).first()))
                if (!vergeben.contains(m) && passt(hier.value(n).first(), dort.value(m).first()))
                    wer << m;
            if (wer.size() == 1)
                anwaerter[wer.first()] << n;
        }
        for (auto it = anwaerter.cbegin(); it != anwaerter.cend(); ++it)
            if (it.value().size() == 1) {
                paar.insert(it.value().first(), it.key());
                vergeben.insert(it.key());
            }
    };
    // The same name is looked up by its keys; a corrected one is compared with
    // the few pupils still without a partner.
    schritt(gleich, [&dortIndex](const Name& n) { return nummernIn(dortIndex, n); });
    schritt(korrigiert, [&dortNr](const Name&) { return dortNr; });
    return paar;
}

namespace {
// The kinds of the rows that hold something, in their order.
QStringList arten(const QList<ZielZeile>& zeilen)
{
    QStringList a;
    for (const ZielZeile& r : zeilen)
        if (!r.leer && !a.contains(r.art))
            a << r.art;
    return a;
}

// Who is who under the number: the pupil here, the source's, and what
// becomes of him and of his files.
Fall wer(int n, const Gelesen& g, const Zielstand& z, const QHash<int, int>& paar, const QSet<int>& gefunden,
         bool mitSchuelern)
{
    Fall f;
    f.nummer = n;
    f.mitSchuelern = mitSchuelern;
    f.klasse = z.klassen.value(n);
    f.weiblich = z.weiblich.contains(n);
    if (g.namen.contains(n))
        f.dort = g.namen.value(n).first();
    if (z.namen.contains(n))
        f.hier = z.namen.value(n).first();
    if (!f.hier) {
        if (mitSchuelern && f.dort && !gefunden.contains(n))
            f.dazu = SchuelerDateien::Namen{f.dort->name, f.dort->vorname};
        return f;
    }
    const auto m = paar.constFind(n);
    f.anderes = f.dort && (m == paar.cend() || *m != n);
    if (m != paar.cend()) {
        f.seinName = g.namen.value(*m).first();
        if (*m != n)
            f.dortNr = *m;
    }
    if (mitSchuelern && f.dort && f.anderes && !gefunden.contains(n))
        f.dazu = SchuelerDateien::Namen{f.dort->name, f.dort->vorname};
    if (!mitSchuelern)
        return f;
    if (m == paar.cend())
        f.schicksal = Schicksal::Entfernt;
    else if (f.dortNr)
        f.schicksal = Schicksal::Umnummeriert;
    else if (f.umbenannt())
        f.schicksal = Schicksal::Umbenannt;
    if (f.schicksal == Schicksal::Entfernt)
        f.dateien = Dateien::Beiseite;
    return f;
}

// His files follow his corrected name, wherever the run puts him, unless
// the new name is another pupil's here or his old one another's in the
// source (whose would they be?).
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

// A pupil who leaves takes every row of his along: none stays under his
// number for the child who comes there.
void gehtMitAllem(Fall& f, const QList<ZielZeile>& zeilen)
{
    f.weg = zeilen;
    f.mitIhm = arten(zeilen);
}

// A renumbered pupil takes his rows along to the number the source gives
// him. Where the source brings rows of a kind for him there, they replace
// his; a half-year the group empties keeps none of his; a row of a kind that
// rows without a pupil hold there cannot go and is deleted. Nothing of his
// stays under his old number.
void ziehtUm(Fall& f, const QList<ZielZeile>& zeilen, const Zielstand& z, const Quellstand& quelle,
             const QString& stufe)
{
    const int m = *f.dortNr;
    const QHash<int, bool> dort = quelle.value(m);
    QSet<QString> kommen;
    for (auto it = dort.cbegin(); it != dort.cend(); ++it)
        kommen.insert(quellklasse(it.key(), stufe));
    const QList<ZielZeile> dortHier = z.zeilen.value(m);
    const bool ohneSchueler = !z.namen.contains(m);
    for (const ZielZeile& r : zeilen) {
        const bool versperrt =
            ohneSchueler && std::any_of(dortHier.cbegin(), dortHier.cend(),
                                        [&r](const ZielZeile& d) { return d.klasse == r.klasse && d.gruppe < 0; });
        if (kommen.contains(r.klasse) || r.gruppe == GVersaeumnisse || r.gruppe == GKompetenzen) {
            f.weg << r;
        } else if (versperrt) {
            f.weg << r;
            if (!r.leer && !f.versperrt.contains(r.art))
                f.versperrt << r.art;
        } else {
            f.mitgehen << r;
        }
    }
    f.mitIhm = arten(f.mitgehen);
    // What of his the source does not give him back.
    for (int gruppe : {GBemerkungen, GVersaeumnisse, GKompetenzen}) {
        const QString k = quellklasse(gruppe, stufe);
        const bool voll =
            std::any_of(f.weg.cbegin(), f.weg.cend(), [&k](const ZielZeile& r) { return r.klasse == k && !r.leer; });
        if (!voll || dort.value(gruppe))
            continue;
        f.verloren << gruppe;
        if (dort.contains(gruppe))
            f.geleert << gruppe;
    }
}

// Under a number whose pupil stays (or that has none here), each group taken
// replaces, deletes or adds the half-year's rows there; the rest stays.
void gruppenTauschen(Fall& f, const QList<ZielZeile>& zeilen, const Quellstand& quelle,
                     const bool (&genommen)[kGruppen], bool seine)
{
    QList<int> hierG, voll;
    for (const ZielZeile& r : zeilen) {
        if (r.gruppe >= 0) {
            if (!hierG.contains(r.gruppe))
                hierG << r.gruppe;
            if (!r.leer && !voll.contains(r.gruppe))
                voll << r.gruppe;
        } else if (!r.leer && !f.bleiben.contains(r.art)) {
            f.bleiben << r.art;
        }
    }
    const QHash<int, bool> dort = quelle.value(f.nummer);
    for (int gruppe : {GBemerkungen, GVersaeumnisse, GKompetenzen}) {
        if (!genommen[gruppe])
            continue;
        if (hierG.contains(gruppe))
            (dort.contains(gruppe) ? f.ersetzt : f.geloescht) << gruppe;
        else if (dort.contains(gruppe))
            f.neu << gruppe;
    }
    // The pupil here keeps a group's rows only where the source has rows of
    // his that hold something: under this number as himself. An empty row
    // of the source is no value for a typed one.
    if (!f.hier)
        return;
    for (int gruppe : f.gehen())
        if (voll.contains(gruppe) && !(seine && dort.value(gruppe))) {
            f.verloren << gruppe;
            if (seine && dort.contains(gruppe))
                f.geleert << gruppe;
        }
}
} // namespace

Plan planen(const Gelesen& g, const Zielstand& z, const bool (&genommen)[kGruppen], const QString& stufe)
{
    const Quellstand quelle = quellgruppen(g, genommen);
    const NamensIndex dortIndex = namensIndex(g.namen), hierIndex = namensIndex(z.namen);
    const QHash<int, QString> dortKlassen = klassenDort(g);
    const bool mitSchuelern = genommen[GSchueler];
    const QHash<int, int> paar = zuordnung(z.namen, g.namen);
    QSet<int> gefunden; // the source's pupils who are pupils here
    for (int m : paar)
        gefunden.insert(m);
    QSet<int> alle;
    const auto nimm = [&alle](const auto& hash) {
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            alle.insert(it.key());
    };
    nimm(z.zeilen);
    nimm(z.namen);
    nimm(quelle);
    if (mitSchuelern)
        nimm(g.namen);
    QList<int> nummern(alle.cbegin(), alle.cend());
    std::sort(nummern.begin(), nummern.end());

    Plan plan;
    for (int n : nummern) {
        Fall f = wer(n, g, z, paar, gefunden, mitSchuelern);
        dateienFolgen(f, hierIndex, dortIndex);
        const QList<ZielZeile> zeilen = z.zeilen.value(n);
        if (f.schicksal == Schicksal::Entfernt)
            gehtMitAllem(f, zeilen);
        else if (f.schicksal == Schicksal::Umnummeriert)
            ziehtUm(f, zeilen, z, quelle, stufe);
        gruppenTauschen(
            f,
            f.schicksal == Schicksal::Entfernt || f.schicksal == Schicksal::Umnummeriert ? QList<ZielZeile>{} : zeilen,
            quelle, genommen, f.dort && !f.anderes);
        f.klasseDort = dortKlassen.value(n);
        plan << f;
    }
    return plan;
}

QList<Umbenennung> umbenennungen(const Plan& plan)
{
    QList<Umbenennung> u;
    for (const Fall& f : plan)
        if (f.dateien == Dateien::Umbenennen)
            u << Umbenennung{*f.hier, *f.seinName, f.klasse, f.nummer, f.dortNr.value_or(f.nummer)};
    return u;
}

QList<SchuelerIdentitaet::Schueler> schuelerHier(const Namen& hier)
{
    QList<SchuelerIdentitaet::Schueler> liste;
    for (auto it = hier.cbegin(); it != hier.cend(); ++it)
        for (const Name& m : it.value())
            liste << SchuelerIdentitaet::Schueler{it.key(), m.name, m.vorname};
    return liste;
}

QList<SchuelerDateien::Abgang> abgaenge(const Plan& plan)
{
    QList<SchuelerDateien::Abgang> gehen;
    for (const Fall& f : plan)
        if (f.dateien == Dateien::Beiseite)
            gehen << SchuelerDateien::Abgang{{f.nummer, f.hier->name, f.hier->vorname}, f.klasse};
    return gehen;
}
} // namespace DatenUpdate

#include "masterdata/UpdatePlan.h"

#include "shared/Textwerkzeuge.h"

#include <algorithm>

namespace DatenUpdate {
using Textwerkzeuge::inAnfuehrung;

bool gleich(const Name& a, const Name& b)
{
    return SchuelerIdentitaet::gleicherName(a.name, a.vorname, b.name, b.vorname);
}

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

// The numbers a group's source rows are about.
QSet<int> nummernDer(const ResultSet& rs)
{
    QSet<int> n;
    for (int i = 0; i < rs.size(); ++i)
        if (const auto nr = rs.row(i).ganzzahl32(kNr))
            n.insert(*nr);
    return n;
}

// By number: the data groups taken that have source rows under it.
QHash<int, QList<int>> quellgruppen(const Gelesen& g, const bool (&genommen)[kGruppen])
{
    QHash<int, QList<int>> gruppen;
    const auto merke = [&gruppen](int n, int gruppe) {
        if (!gruppen[n].contains(gruppe))
            gruppen[n] << gruppe;
    };
    if (genommen[GBemerkungen])
        for (const Bemerkung& b : g.bemerkungen)
            merke(b.schueler.toInt(), GBemerkungen);
    const std::pair<const ResultSet*, int> zeilen[] = {{&g.fehlzeiten, GVersaeumnisse}, {&g.kompetenzen, GKompetenzen}};
    for (const auto& [rs, gruppe] : zeilen)
        if (genommen[gruppe])
            for (int n : nummernDer(*rs))
                merke(n, gruppe);
    return gruppen;
}

Plan planen(const Gelesen& g, const Zielstand& z, const bool (&genommen)[kGruppen])
{
    const QHash<int, QList<int>> quelle = quellgruppen(g, genommen);
    const NamensIndex dortIndex = namensIndex(g.namen);
    QSet<int> alle;
    const auto nimm = [&alle](const auto& hash) {
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            alle.insert(it.key());
    };
    nimm(z.daten);
    nimm(z.halbjahr);
    nimm(z.namen);
    nimm(quelle);
    if (genommen[GSchueler])
        nimm(g.namen);
    QList<int> nummern(alle.cbegin(), alle.cend());
    std::sort(nummern.begin(), nummern.end());

    Plan plan;
    for (int n : nummern) {
        Fall f;
        f.nummer = n;
        f.mitSchuelern = genommen[GSchueler];
        if (z.namen.contains(n))
            f.hier = z.namen.value(n).first();
        f.dort = g.namen.value(n);
        if (f.hier) {
            f.anderes =
                std::any_of(f.dort.cbegin(), f.dort.cend(), [&f](const Name& m) { return !gleich(m, *f.hier); });
            if (f.dort.isEmpty() || f.anderes)
                f.dortNr = nummernIn(dortIndex, *f.hier);
        }
        f.bleiben = z.daten.value(n);
        const QList<int> hierG = z.halbjahr.value(n), dortG = quelle.value(n);
        for (int gruppe : {GBemerkungen, GVersaeumnisse, GKompetenzen}) {
            if (!genommen[gruppe])
                continue;
            if (hierG.contains(gruppe))
                (dortG.contains(gruppe) ? f.ersetzt : f.geloescht) << gruppe;
            else if (dortG.contains(gruppe))
                f.neu << gruppe;
        }
        // The pupil here keeps a group's rows only when the source has them
        // for him: with the pupils, under whichever number it lists him;
        // without them, under this number as himself.
        if (f.hier) {
            const QList<int> seineNr = f.mitSchuelern                    ? nummernIn(dortIndex, *f.hier)
                                       : !f.dort.isEmpty() && !f.anderes ? QList<int>{n}
                                                                         : QList<int>{};
            for (int gruppe : f.gehen())
                if (std::none_of(seineNr.cbegin(), seineNr.cend(),
                                 [&](int m) { return quelle.value(m).contains(gruppe); }))
                    f.verloren << gruppe;
        }
        plan << f;
    }
    return plan;
}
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

// A pupil whose name the run changes under his number, as the teacher
// accepted it: the same child renamed, whose files go with the new name. Not
// a child the source keeps under another number, nor one that stands here
// under another number: their files are their own. Nor a number under which
// surname and first name both change: that is another child (as a save in
// "Schülerdaten" that changes both asks), whom another child's files do not
// follow.
// Whether b may be a's name corrected: surname or first name still the same.
bool namensKorrektur(const Name& a, const Name& b)
{
    const auto einheitlich = [](const QString& t) {
        return t.normalized(QString::NormalizationForm_C).simplified().toCaseFolded();
    };
    return einheitlich(a.name) == einheitlich(b.name) || einheitlich(a.vorname) == einheitlich(b.vorname);
}

QList<Umbenennung> umbenennungen(const Namen& hier, const QHash<int, QString>& klassen, const Namen& dort)
{
    QList<Umbenennung> u;
    const NamensIndex hierIndex = namensIndex(hier), dortIndex = namensIndex(dort);
    QList<int> nummern = hier.keys();
    std::sort(nummern.begin(), nummern.end());
    for (int n : nummern) {
        const Name alt = hier.value(n).first();
        const QList<Name> neu = dort.value(n);
        if (neu.size() != 1 || (alt.name == neu.first().name && alt.vorname == neu.first().vorname))
            continue;
        if (!namensKorrektur(alt, neu.first()))
            continue;
        const QList<int> altDort = nummernIn(dortIndex, alt);
        const QList<int> neuHier = nummernIn(hierIndex, neu.first());
        if ((altDort.isEmpty() || altDort == QList<int>{n}) && (neuHier.isEmpty() || neuHier == QList<int>{n}))
            u << Umbenennung{alt, neu.first(), klassen.value(n)};
    }
    return u;
}

// The pupils here as they are before the run, for the file rule.
QList<SchuelerIdentitaet::Schueler> schuelerHier(const Namen& hier)
{
    QList<SchuelerIdentitaet::Schueler> liste;
    for (auto it = hier.cbegin(); it != hier.cend(); ++it)
        for (const Name& m : it.value())
            liste << SchuelerIdentitaet::Schueler{it.key(), m.name, m.vorname};
    return liste;
}

// The pupils the run removes from the class: no longer in it under any
// number, nor renamed. Their files leave with them, as a delete's do, so
// that no child who comes later is given them.
QList<SchuelerDateien::Abgang> abgaenge(const Plan& plan, const Zielstand& z, const QList<Umbenennung>& umbenannt)
{
    QList<SchuelerDateien::Abgang> gehen;
    for (const Fall& f : plan) {
        if (!f.mitSchuelern || !f.hier || !f.dortNr.isEmpty() || (!f.dort.isEmpty() && !f.anderes))
            continue;
        if (std::any_of(umbenannt.cbegin(), umbenannt.cend(),
                        [&f](const Umbenennung& u) { return gleich(u.alt, *f.hier); }))
            continue;
        // Perhaps his name corrected, though not renamed for another pupil
        // here holding the new name: whose his files are stays open.
        if (f.dort.size() == 1 && namensKorrektur(*f.hier, f.dort.first()))
            continue;
        gehen << SchuelerDateien::Abgang{{f.nummer, f.hier->name, f.hier->vorname}, z.klassen.value(f.nummer)};
    }
    return gehen;
}
} // namespace DatenUpdate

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

QString schluesselVon(const ZielZeile& z)
{
    return z.tabelle + QLatin1Char('#') + QString::number(z.rowid);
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
} // namespace

Plan planen(const Gelesen& g, const Zielstand& z, const bool (&genommen)[kGruppen], const QString& stufe)
{
    const QHash<int, QList<int>> quelle = quellgruppen(g, genommen);
    const NamensIndex dortIndex = namensIndex(g.namen), hierIndex = namensIndex(z.namen);
    const QHash<int, QString> dortKlassen = klassenDort(g);
    const bool mitSchuelern = genommen[GSchueler];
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

    // Who is who under each number.
    QHash<int, Fall> faelle;
    for (int n : nummern) {
        Fall f;
        f.nummer = n;
        f.mitSchuelern = mitSchuelern;
        if (z.namen.contains(n))
            f.hier = z.namen.value(n).first();
        f.dort = g.namen.value(n);
        f.klasse = z.klassen.value(n);
        if (f.hier) {
            f.anderes =
                std::any_of(f.dort.cbegin(), f.dort.cend(), [&f](const Name& m) { return !korrigiert(*f.hier, m); });
            if (f.dort.isEmpty() || f.anderes)
                f.dortNr = nummernIn(dortIndex, *f.hier);
        }
        faelle.insert(n, f);
    }

    // With the pupils taken, a pupil the source lists under another number
    // takes his rows there: each row whose klasse the number has no other
    // row of afterwards (none that stays here, none the source brings). Rows
    // that leave a number free for another's are found together (two pupils
    // who swap numbers).
    QSet<QString> ziehen, ueberholt;
    QHash<QString, int> wohin;
    if (mitSchuelern) {
        for (const Fall& f : std::as_const(faelle)) {
            if (!f.hier || f.dortNr.size() != 1)
                continue;
            const int m = f.dortNr.first();
            QSet<QString> kommen;
            for (int gruppe : quelle.value(m))
                kommen.insert(quellklasse(gruppe, stufe));
            for (const ZielZeile& r : z.zeilen.value(f.nummer))
                if (!kommen.contains(r.klasse)) {
                    ziehen.insert(schluesselVon(r));
                    wohin.insert(schluesselVon(r), m);
                } else if (r.gruppe < 0) {
                    // His remark of the half-year, which the source has for
                    // him there, where nothing replaces it here.
                    ueberholt.insert(schluesselVon(r));
                }
        }
        for (bool weiter = true; weiter;) {
            weiter = false;
            for (const Fall& f : std::as_const(faelle))
                for (const ZielZeile& r : z.zeilen.value(f.nummer)) {
                    if (!ziehen.contains(schluesselVon(r)))
                        continue;
                    const QList<ZielZeile> dort = z.zeilen.value(wohin.value(schluesselVon(r)));
                    if (std::any_of(dort.cbegin(), dort.cend(), [&](const ZielZeile& d) {
                            return d.klasse == r.klasse && !ziehen.contains(schluesselVon(d));
                        })) {
                        ziehen.remove(schluesselVon(r));
                        weiter = true;
                    }
                }
        }
    }

    Plan plan;
    for (int n : nummern) {
        Fall f = faelle.value(n);
        QList<int> hierG, nurLeer;
        for (const ZielZeile& r : z.zeilen.value(n)) {
            if (ziehen.contains(schluesselVon(r))) {
                f.mitgehen << r;
                continue;
            }
            if (ueberholt.contains(schluesselVon(r))) {
                f.ueberholt << r;
                continue;
            }
            if (r.gruppe >= 0) {
                if (!hierG.contains(r.gruppe)) {
                    hierG << r.gruppe;
                    nurLeer << r.gruppe;
                }
                if (!r.leer)
                    nurLeer.removeAll(r.gruppe);
            } else if (!r.leer && !f.bleiben.contains(r.art)) {
                f.bleiben << r.art;
            }
        }
        const QList<int> dortG = quelle.value(n);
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
        // without them, under this number as himself. Rows that hold nothing
        // are no loss.
        if (f.hier) {
            const QList<int> seineNr = mitSchuelern                      ? nummernIn(dortIndex, *f.hier)
                                       : !f.dort.isEmpty() && !f.anderes ? QList<int>{n}
                                                                         : QList<int>{};
            for (int gruppe : f.gehen())
                if (!nurLeer.contains(gruppe) && std::none_of(seineNr.cbegin(), seineNr.cend(),
                                                              [&](int m) { return quelle.value(m).contains(gruppe); }))
                    f.verloren << gruppe;
        }
        if (mitSchuelern && f.hier) {
            if (!f.dortNr.isEmpty())
                f.schicksal = Schicksal::Umnummeriert;
            else if (f.dort.isEmpty() || f.anderes)
                f.schicksal = Schicksal::Entfernt;
            else if (f.dort.first().name != f.hier->name || f.dort.first().vorname != f.hier->vorname)
                f.schicksal = Schicksal::Umbenannt;
        }
        // His files: renamed with him, unless the new name is another
        // pupil's here or his old one stands under another number in the
        // source (whose would they be?); set aside when he leaves.
        if (f.schicksal == Schicksal::Umbenannt) {
            const QList<int> altDort = nummernIn(dortIndex, *f.hier);
            const QList<int> neuHier = nummernIn(hierIndex, f.dort.first());
            f.dateien =
                (altDort.isEmpty() || altDort == QList<int>{n}) && (neuHier.isEmpty() || neuHier == QList<int>{n})
                    ? Dateien::Umbenennen
                    : Dateien::Bleiben;
        } else if (f.schicksal == Schicksal::Entfernt) {
            f.dateien = Dateien::Beiseite;
        }
        // A child the class gets: his name is nobody's here.
        if (mitSchuelern && f.dort.size() == 1 && (!f.hier || f.anderes) &&
            nummernIn(hierIndex, f.dort.first()).isEmpty())
            f.dazu = SchuelerDateien::Namen{f.dort.first().name, f.dort.first().vorname};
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
            u << Umbenennung{*f.hier, f.dort.first(), f.klasse, f.nummer};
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

#include "masterdata/UpdateLesen.h"

#include "masterdata/SchuelerTabelle.h"
#include "masterdata/SchuelerZeilen.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/Textwerkzeuge.h"
#include "shared/Zahlen.h"
#include "shared/globalsModule.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace DatenUpdate {
using Textwerkzeuge::inAnfuehrung;

// Why a read of the source failed, naming its file.
QString quellgrund(const Database& quelle)
{
    const QString datei = QStringLiteral("Die Datei \"") + QFileInfo(quelle.path()).fileName() + QLatin1Char('"');
    if (quelle.belegt())
        return datei + QStringLiteral(" wird gerade von einem anderen Programm benutzt. Bitte das andere Programm "
                                      "schließen und es noch einmal versuchen.");
    if (quelle.schadenGesehen())
        return datei + QStringLiteral(" ist beschädigt.");
    return QStringLiteral("Datenbankfehler: ") + quelle.lastError();
}

// A select on the source: its rows, or nullopt with the reason in grund. A
// failed read is never taken for "no row".
std::optional<ResultSet> lies(Database& quelle, const QString& sql, const SqlParams& params, QString& grund)
{
    auto rs = quelle.query(sql, params);
    if (!rs)
        grund = quellgrund(quelle);
    return rs;
}

// Whether the source has the table; nullopt (grund set) when the lookup failed.
std::optional<bool> tabelleDa(Database& quelle, const QString& tabelle, QString& grund)
{
    const bool da = quelle.tableExists(tabelle);
    if (!da && quelle.lastErrorCode() != 0) {
        grund = quellgrund(quelle);
        return std::nullopt;
    }
    return da;
}

// A pupil number as a 32-bit integer, of a row whose numbers zahlenPruefen
// has passed.
QVariant nummer(const ResultSet::Row& r)
{
    return r.ganzzahl32(kNr).value_or(0);
}

// What a number in a column may be: a pupil number is a whole number from 1,
// an absence total a count a half-year can hold; other numbers (Versp, whose
// meaning is not ours) any value of int.
struct Bereich {
    int von, bis;
    QString was; // why a value outside is refused, after "keine"
};
Bereich bereich(const QString& spalte)
{
    constexpr int kGroesste = std::numeric_limits<int>::max();
    if (spalte == kNr)
        return {1, kGroesste, QStringLiteral("Schülernummer (eine ganze Zahl ab 1)")};
    if (spalte.compare(QStringLiteral("Tage"), Qt::CaseInsensitive) == 0 ||
        spalte.compare(QStringLiteral("TageU"), Qt::CaseInsensitive) == 0)
        return {0, kFehltageHoechstens,
                QStringLiteral("Anzahl von Tagen eines Halbjahres (0 bis %1)").arg(kFehltageHoechstens)};
    if (spalte.compare(QStringLiteral("Stunden"), Qt::CaseInsensitive) == 0 ||
        spalte.compare(QStringLiteral("StundenU"), Qt::CaseInsensitive) == 0)
        return {0, kFehlstundenHoechstens,
                QStringLiteral("Anzahl von Stunden eines Halbjahres (0 bis %1)").arg(kFehlstundenHoechstens)};
    return {std::numeric_limits<int>::min(), kGroesste, QString()};
}

Namen namenNachNummer(const ResultSet& schueler)
{
    Namen namen;
    for (int i = 0; i < schueler.size(); ++i) {
        const auto r = schueler.row(i);
        if (const auto n = r.ganzzahl32(kNr); n && *n >= 1)
            namen[*n] << Name{r.text(QStringLiteral("Name")), r.text(QStringLiteral("Vorname"))};
    }
    return namen;
}

// The names joined by und ("Albers, Jonas und Becker, Lea"), each in quotes
// when anfuehrung.
QString namensliste(const QList<Name>& namen, const QString& und, bool anfuehrung)
{
    QStringList t;
    for (const Name& n : namen)
        t << (anfuehrung ? inAnfuehrung(n.text()) : n.text());
    return t.join(und);
}

// Whom a row of the source is about: a pupil row names itself, another row
// the pupil of its number in the source's pupil list.
QString zeilenname(const ResultSet::Row& r, const Namen& namen)
{
    if (r.has(QStringLiteral("Name")) && r.has(QStringLiteral("Vorname")))
        return r.text(QStringLiteral("Name")) + QStringLiteral(", ") + r.text(QStringLiteral("Vorname"));
    const auto n = r.ganzzahl32(kNr);
    if (!n || *n < 1)
        return QStringLiteral("ohne gültige Schülernummer");
    const auto wer = namen.constFind(*n);
    if (wer == namen.cend())
        return QStringLiteral("Schülernummer %1, in der gewählten Datenbank ohne Schüler").arg(*n);
    return namensliste(*wer, QStringLiteral(" oder "));
}

// Whether the row's value in the column is a number the update can take
// over: a whole number within the column's range (an unset count stays
// unset); else the reason, naming table, pupil and value. A number that is
// none (1e300, "12abc", 3.5), or a pupil number below 1, would give a pupil
// another number, or none, and leave his rows under the old one.
Ergebnis zahlPruefen(const ResultSet::Row& r, const QString& tabelle, const QString& spalte, const Namen& namen)
{
    if (spalte != kNr && r.isNull(spalte))
        return Ergebnis::Erledigt;
    const Bereich b = bereich(spalte);
    const auto n = r.ganzzahl32(spalte);
    if (n && *n >= b.von && *n <= b.bis)
        return Ergebnis::Erledigt;
    const QString zeile = zeilenname(r, namen);
    const QString wo = QStringLiteral("In der Tabelle \"") + tabelle + QStringLiteral("\" (") + zeile +
                       QStringLiteral(") steht in der Spalte \"") + spalte + QStringLiteral("\" ");
    if (r.isNull(spalte))
        return Ergebnis::fehler(wo + QStringLiteral("nichts."));
    if (!n)
        return Ergebnis::fehler(wo + QStringLiteral("„") + r.text(spalte) +
                                QStringLiteral("“, keine ganze Zahl, die übernommen werden kann."));
    return Ergebnis::fehler(wo + QStringLiteral("„") + r.text(spalte) + QStringLiteral("“, keine ") + b.was +
                            QLatin1Char('.'));
}

// zahlPruefen for every row and column: the first failure fails the group.
Ergebnis zahlenPruefen(const ResultSet& rs, const QString& tabelle, const QStringList& spalten, const Namen& namen)
{
    for (int i = 0; i < rs.size(); ++i)
        for (const QString& s : spalten)
            if (const Ergebnis r = zahlPruefen(rs.row(i), tabelle, s, namen); r.fehlgeschlagen())
                return r;
    return Ergebnis::Erledigt;
}

// The source's pupil list, whose numbers every group keys by: a number
// there that is none, or that two pupils share, fails a group that reads it
// (which of the two would a row of that number be about?).
Ergebnis schuelerlistePruefen(const ResultSet& schueler, const Namen& namen)
{
    if (const Ergebnis r = zahlenPruefen(schueler, QStringLiteral("Schueler"), {kNr}, namen); r.fehlgeschlagen())
        return r;
    QList<int> nummern = namen.keys();
    std::sort(nummern.begin(), nummern.end());
    QStringList doppelt;
    for (int n : nummern)
        if (namen.value(n).size() > 1)
            doppelt << QStringLiteral("Nr. %1 (").arg(n) + namensliste(namen.value(n), QStringLiteral(" und ")) +
                           QLatin1Char(')');
    if (doppelt.isEmpty())
        return Ergebnis::Erledigt;
    return Ergebnis::fehler(QStringLiteral("In der Tabelle \"Schueler\" der gewählten Datenbank haben mehrere Schüler "
                                           "dieselbe Nummer: ") +
                            doppelt.join(QStringLiteral("; ")) + QLatin1Char('.'));
}

// A birthday as a date ("yyyy-MM-dd"); text that reads as no date is kept as
// it stands, so nothing of it is lost.
QVariant datum(const ResultSet::Row& r)
{
    if (r.isNull(QStringLiteral("Gebtag")))
        return {};
    const QString t = r.text(QStringLiteral("Gebtag"));
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(Qt::ISODate) : t;
}

// A count as a 32-bit integer (checked by zahlenPruefen); an unset one stays unset.
QVariant zahl(const ResultSet::Row& r, const QString& spalte)
{
    return r.isNull(spalte) ? QVariant() : QVariant(r.ganzzahl32(spalte).value_or(0));
}

// A competence string from a column declared as a number lost its leading
// zeros there ("012340000" reads 12340000): they are put back.
QString kompetenzString(const ResultSet::Row& r, const QString& spalte)
{
    const QVariant v = r.value(spalte);
    if (v.typeId() == QMetaType::LongLong && v.toLongLong() >= 0)
        return v.toString().rightJustified(9, QLatin1Char('0'));
    return r.text(spalte);
}

// The columns a ticked group reads from a source table.
struct Bedarf {
    Gruppe gruppe;
    QString tabelle;
    QString select; // no row, only the columns
    QStringList spalten;
};

// A source table that lacks a column the update reads would fill the open
// database with empty values where the teacher's data stood: such a source,
// and one without Schueler (no class database), is refused before anything is
// written. A missing table of a group is a source without its rows; a table
// that cannot be read makes its group unreadable (unlesbar, with the reason).
Ergebnis quellePruefen(Database& quelle, const Auswahl& a, QString (&unlesbar)[kGruppen])
{
    const QString kein = QStringLiteral(" Es wurde nichts übernommen.");
    QString grund;
    const auto schuelerDa = tabelleDa(quelle, QStringLiteral("Schueler"), grund);
    if (!schuelerDa)
        return Ergebnis::fehler(grund + kein);
    if (!*schuelerDa)
        return Ergebnis::fehler(QStringLiteral("Die Datei \"") + QFileInfo(quelle.path()).fileName() +
                                QStringLiteral("\" ist keine Klassen-Datenbank (ihr fehlt die Tabelle Schueler).") +
                                kein);
    const QString schueler = QStringLiteral("SELECT * FROM Schueler LIMIT 0");
    const QString nr = QStringLiteral("SchNummer");
    const QString stufe = QStringLiteral("Stufe");
    QList<Bedarf> bedarf;
    // Whose rows the remark, absence and competence rows are is read from
    // the source's pupil list.
    for (const auto& [an, gruppe] : {std::pair{a.bemerkungen, GBemerkungen}, std::pair{a.versaeumnisse, GVersaeumnisse},
                                     std::pair{a.kompetenzen, GKompetenzen}})
        if (an)
            bedarf << Bedarf{
                gruppe, QStringLiteral("Schueler"), schueler, {nr, QStringLiteral("Name"), QStringLiteral("Vorname")}};
    if (a.schuelerdaten)
        bedarf << Bedarf{GSchueler, QStringLiteral("Schueler"), schueler,
                         QStringList{nr} + kSchuelerText + QStringList{QStringLiteral("Gebtag")}};
    if (a.bemerkungen)
        bedarf << Bedarf{GBemerkungen,
                         QStringLiteral("ZBemerkung"),
                         QStringLiteral("SELECT * FROM ZBemerkung LIMIT 0"),
                         {nr, stufe, QStringLiteral("BemNeig"), QStringLiteral("BemNoten"), QStringLiteral("BemEntw")}};
    if (a.versaeumnisse)
        bedarf << Bedarf{GVersaeumnisse, QStringLiteral("FehlzSch"), QStringLiteral("SELECT * FROM FehlzSch LIMIT 0"),
                         QStringList{nr, stufe} + kFehlzeiten};
    if (a.kompetenzen)
        bedarf << Bedarf{GKompetenzen, QStringLiteral("Kompetenzen"),
                         QStringLiteral("SELECT * FROM Kompetenzen LIMIT 0"), QStringList{nr, stufe} + kKompetenzText};
    for (const Bedarf& b : bedarf) {
        const auto rs = lies(quelle, b.select, {}, grund);
        if (!rs) {
            const QString fehler = grund;
            const auto da = tabelleDa(quelle, b.tabelle, grund);
            if (!da || *da)
                unlesbar[b.gruppe] = fehler;
            continue;
        }
        QStringList fehlt;
        for (const QString& s : b.spalten)
            if (rs->columnIndex(s) < 0)
                fehlt << QLatin1Char('"') + s + QLatin1Char('"');
        if (fehlt.isEmpty())
            continue;
        return Ergebnis::fehler(
            QStringLiteral("Der Tabelle \"") + b.tabelle + QStringLiteral("\" der gewählten Datenbank ") +
            (fehlt.size() == 1 ? QStringLiteral("fehlt die Spalte ") : QStringLiteral("fehlen die Spalten ")) +
            fehlt.join(QStringLiteral(", ")) + QLatin1Char('.') + kein);
    }
    return Ergebnis::Erledigt;
}

// Each reader: Erledigt with rows, NichtsGefunden when the source has none
// (or not the table), Fehler with the reason when a read failed.
Ergebnis ergebnisAus(const std::optional<ResultSet>& rs, const QString& grund)
{
    if (!rs)
        return Ergebnis::fehler(grund);
    return rs->isEmpty() ? Ergebnis::NichtsGefunden : Ergebnis::Erledigt;
}

Ergebnis liesTabelle(Database& quelle, const QString& tabelle, const QString& sql, const SqlParams& params,
                     ResultSet& ziel)
{
    QString grund;
    const auto da = tabelleDa(quelle, tabelle, grund);
    if (!da)
        return Ergebnis::fehler(grund);
    if (!*da)
        return Ergebnis::NichtsGefunden;
    const auto rs = lies(quelle, sql, params, grund);
    if (rs)
        ziel = *rs;
    return ergebnisAus(rs, grund);
}

// A pupil with two remark rows of the half-year in the source: named, as a
// number two pupils share is, and the group is not taken.
Ergebnis zweiBemerkungen(QList<qint64> doppelt, const Namen& namen, const QString& stufe)
{
    std::sort(doppelt.begin(), doppelt.end());
    QStringList wer;
    // Rows of a number the pupil list lacks are not taken anyway.
    for (qint64 n : doppelt)
        if (n >= 1 && n <= std::numeric_limits<int>::max() && namen.contains(int(n)))
            wer << QStringLiteral("Nr. %1 (").arg(n) + namensliste(namen.value(int(n)), QStringLiteral(" oder ")) +
                       QLatin1Char(')');
    if (wer.isEmpty())
        return Ergebnis::Erledigt;
    return Ergebnis::fehler(QStringLiteral("In der Tabelle \"ZBemerkung\" der gewählten Datenbank stehen für ") +
                            (wer.size() == 1 ? QStringLiteral("einen Schüler") : QStringLiteral("mehrere Schüler")) +
                            QStringLiteral(" zwei oder mehr Bemerkungen des Halbjahres ") +
                            globalsModule::StufeHj(stufe) + QStringLiteral(": ") + wer.join(QStringLiteral("; ")) +
                            QStringLiteral(". Welche gilt, kann das Programm nicht wissen."));
}

Ergebnis liesBemerkungen(Database& quelle, const QString& stufe, const Gelesen& g, QList<Bemerkung>& ziel)
{
    QString grund;
    const auto da = tabelleDa(quelle, QStringLiteral("ZBemerkung"), grund);
    if (!da)
        return Ergebnis::fehler(grund);
    if (!*da)
        return Ergebnis::NichtsGefunden;
    if (!g.liste)
        return Ergebnis::fehler(g.listeGrund);
    const ResultSet& schueler = *g.liste;
    if (const Ergebnis r = schuelerlistePruefen(schueler, g.namen); r.fehlgeschlagen())
        return r;
    // The stage's remarks read once: the source has no index of ours, and a
    // look-up per pupil would read every half-year of the table each time.
    // A pupil's first row in rowid order counts, matched as "SchNummer = n".
    const auto zeilen =
        lies(quelle, QStringLiteral("SELECT rowid, * FROM ZBemerkung WHERE Stufe = ? ORDER BY rowid"), {stufe}, grund);
    if (!zeilen)
        return Ergebnis::fehler(grund);
    QHash<qint64, int> erste;
    QList<qint64> doppelt; // numbers with a second row: which of the two is the newer?
    for (int i = 0; i < zeilen->size(); ++i)
        if (const auto nr = zeilen->row(i).ganzzahl(kNr); nr && !erste.contains(*nr))
            erste.insert(*nr, i);
        else if (nr && !doppelt.contains(*nr))
            doppelt << *nr;
    if (const Ergebnis r = zweiBemerkungen(doppelt, g.namen, stufe); r.fehlgeschlagen())
        return r;
    for (int i = 0; i < schueler.size(); ++i) {
        const QVariant n = nummer(schueler.row(i));
        // No remark row in the source: the pupil's row here stays as it is.
        const auto wo = erste.constFind(n.toLongLong());
        if (wo == erste.cend())
            continue;
        const auto b = zeilen->row(*wo);
        if (const Ergebnis r = zahlPruefen(b, QStringLiteral("ZBemerkung"), kNr, g.namen); r.fehlgeschlagen())
            return r;
        // Text from another file enters as a paste would: no mark that turns a printed line round.
        ziel << Bemerkung{n, nummer(b), Textwerkzeuge::wieGetippt(b.text(QStringLiteral("BemNeig"))),
                          Textwerkzeuge::wieGetippt(b.text(QStringLiteral("BemNoten"))),
                          Textwerkzeuge::wieGetippt(b.text(QStringLiteral("BemEntw")))};
    }
    return ziel.isEmpty() ? Ergebnis::NichtsGefunden : Ergebnis::Erledigt;
}

Ergebnis lese(int gruppe, Database& quelle, const QString& stufe, Gelesen& g)
{
    // Every group keys by the pupils' numbers: without the source's pupil
    // list nobody can tell whose rows they are.
    if (!g.liste)
        return Ergebnis::fehler(g.listeGrund);
    // A group's numbers are checked with its read: one that is none fails the group.
    const auto geprueft = [&g](Ergebnis r, const ResultSet& rs, const QString& tabelle, const QStringList& spalten) {
        return r.erledigt() ? zahlenPruefen(rs, tabelle, spalten, g.namen) : r;
    };
    switch (gruppe) {
    case GSchueler:
        g.schueler = *g.liste;
        if (g.schueler.isEmpty())
            return Ergebnis::NichtsGefunden;
        return schuelerlistePruefen(g.schueler, g.namen);
    case GBemerkungen:
        return liesBemerkungen(quelle, stufe, g, g.bemerkungen);
    case GVersaeumnisse:
        return geprueft(liesTabelle(quelle, QStringLiteral("FehlzSch"),
                                    QStringLiteral("SELECT rowid, * FROM FehlzSch WHERE Stufe = ?"), {stufe},
                                    g.fehlzeiten),
                        g.fehlzeiten, QStringLiteral("FehlzSch"), QStringList{kNr} + kFehlzeiten);
    default:
        return geprueft(liesTabelle(quelle, QStringLiteral("Kompetenzen"),
                                    QStringLiteral("SELECT rowid, * FROM Kompetenzen WHERE Stufe = ? AND KompArt = ?"),
                                    {stufe, kFueb}, g.kompetenzen),
                        g.kompetenzen, QStringLiteral("Kompetenzen"), {kNr});
    }
}

// How many pupils a group's rows are about.
int schuelerZahl(const ResultSet& rs)
{
    QSet<qint64> n;
    for (int i = 0; i < rs.size(); ++i)
        n.insert(rs.row(i).integer(QStringLiteral("SchNummer")));
    return int(n.size());
}

// The group whose run replaces or deletes the row (the chosen half-year's
// rows of a group taken), or -1 when the run leaves it.
int ersetztVon(const QString& tabelle, const ResultSet::Row& r, int n, const bool (&genommen)[kGruppen],
               const QSet<int>& bemerkt, const QString& stufe)
{
    const auto ist = [&tabelle](const char* t) { return tabelle.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
    const bool imHalbjahr = r.has(QStringLiteral("Stufe")) && r.text(QStringLiteral("Stufe")) == stufe;
    if (ist("FehlzSch") && genommen[GVersaeumnisse] && imHalbjahr)
        return GVersaeumnisse;
    if (ist("Kompetenzen") && genommen[GKompetenzen] && imHalbjahr && r.text(QStringLiteral("KompArt")) == kFueb)
        return GKompetenzen;
    if (ist("ZBemerkung") && genommen[GBemerkungen] && imHalbjahr && bemerkt.contains(n))
        return GBemerkungen;
    return -1;
}

QString klasseAus(const QString& tabelle, const QString& stufe, const QString& art)
{
    return tabelle.toCaseFolded() + QLatin1Char('|') + stufe + QLatin1Char('|') + art;
}

bool leer(const QString& tabelle, const ResultSet::Row& r)
{
    const auto ist = [&tabelle](const char* t) { return tabelle.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
    const auto ohne = [&r](const QStringList& spalten, const QRegularExpression& nichts) {
        for (const QString& s : spalten)
            if (r.has(s) && !r.isNull(s) && !nichts.match(r.text(s).trimmed()).hasMatch())
                return false;
        return true;
    };
    static const QRegularExpression null(QStringLiteral("^0*$"));
    static const QRegularExpression nichts(QStringLiteral("^$"));
    if (ist("FehlzSch"))
        return ohne(kFehlzeiten, null);
    if (ist("Kompetenzen"))
        return ohne(
                   {QStringLiteral("Komp1"), QStringLiteral("Komp2"), QStringLiteral("Komp3"), QStringLiteral("Komp4")},
                   null) &&
               ohne({QStringLiteral("Zusatz")}, nichts);
    if (ist("ZBemerkung"))
        return ohne({QStringLiteral("BemNeig"), QStringLiteral("BemNoten"), QStringLiteral("BemEntw")}, nichts);
    return false;
}

QString quellklasse(int gruppe, const QString& stufe)
{
    switch (gruppe) {
    case GBemerkungen:
        return klasseAus(QStringLiteral("ZBemerkung"), stufe, {});
    case GVersaeumnisse:
        return klasseAus(QStringLiteral("FehlzSch"), stufe, {});
    default:
        return klasseAus(QStringLiteral("Kompetenzen"), stufe, kFueb);
    }
}

Ergebnis zielLesen(Database& ziel, const bool (&genommen)[kGruppen], const QSet<int>& bemerkt, const QString& stufe,
                   Zielstand& z)
{
    const auto fehler = [&ziel] { return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + ziel.lastError()); };
    QList<SchuelerIdentitaet::Schueler> klasse;
    if (const Ergebnis r = SchuelerIdentitaet::klassenSchueler(ziel, klasse); r.fehlgeschlagen())
        return r;
    for (const SchuelerIdentitaet::Schueler& s : klasse) {
        if (s.nummer < 1)
            continue; // a row under no number is left alone
        z.namen[s.nummer] << Name{s.name, s.vorname};
        if (z.klassen.contains(s.nummer))
            continue;
        SchuelerIdentitaet::Schueler gelesen;
        SchuelerIdentitaet::Angaben angaben;
        if (const Ergebnis r = SchuelerIdentitaet::lies(ziel, s.nummer, gelesen, &angaben); r.fehlgeschlagen())
            return r;
        z.klassen.insert(s.nummer, angaben.klasse);
        if (SchuelerTabelle::istWeiblich(angaben.geschl))
            z.weiblich.insert(s.nummer);
    }
    const auto tabellen = SchuelerZeilen::tabellen(ziel);
    if (!tabellen)
        return fehler();
    for (const QString& t : *tabellen) {
        const auto zeilen = ziel.query(QStringLiteral("SELECT rowid, * FROM ") + SchuelerZeilen::bezeichner(t));
        if (!zeilen)
            return fehler();
        const QString art = SchuelerZeilen::artName(t);
        for (int i = 0; i < zeilen->size(); ++i) {
            const auto r = zeilen->row(i);
            const auto n = r.ganzzahl32(kNr);
            if (!n || *n < 1)
                continue;
            const QString stufeDort = r.has(QStringLiteral("Stufe")) ? r.text(QStringLiteral("Stufe")) : QString();
            const QString kompArt = r.has(QStringLiteral("KompArt")) ? r.text(QStringLiteral("KompArt")) : QString();
            z.zeilen[*n] << ZielZeile{t,
                                      r.rowid(),
                                      art,
                                      klasseAus(t, stufeDort, kompArt),
                                      ersetztVon(t, r, *n, genommen, bemerkt, stufe),
                                      leer(t, r)};
        }
    }
    return Ergebnis::Erledigt;
}
} // namespace DatenUpdate

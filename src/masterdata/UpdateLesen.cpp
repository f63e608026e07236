#include "masterdata/UpdateLesen.h"

#include "masterdata/SchuelerTabelle.h"
#include "masterdata/SchuelerZeilen.h"
#include "shared/KompetenzString.h"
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
// has passed: the one reader of a row's pupil number.
int nummer(const ResultSet::Row& r)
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

// What a pupil row tells of the child besides his name, where it tells it.
SchuelerIdentitaet::Merkmale merkmale(const ResultSet::Row& r)
{
    SchuelerIdentitaet::Merkmale m;
    if (r.has(QStringLiteral("Gebtag")))
        m.geburtstag = SchuelerIdentitaet::geburtstag(r.text(QStringLiteral("Gebtag")));
    if (const QString g = r.has(QStringLiteral("Geschl")) ? r.text(QStringLiteral("Geschl")).trimmed() : QString();
        !g.isEmpty())
        m.weiblich = SchuelerTabelle::istWeiblich(g);
    return m;
}

Namen namenNachNummer(const ResultSet& schueler)
{
    Namen namen;
    for (int i = 0; i < schueler.size(); ++i) {
        const auto r = schueler.row(i);
        if (const auto n = r.ganzzahl32(kNr); n && *n >= 1)
            namen[*n] << Name{r.text(QStringLiteral("Name")), r.text(QStringLiteral("Vorname")), merkmale(r)};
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

// A text of the source's pupil row as a paste into the pupil window gives
// it: no control character or mark that turns a line round, and but for the
// note, one line (a tab, a line break or a NUL in a name would turn a later
// question round, draw one printed line over the next and make file names
// that cannot exist).
QString schuelertext(const QString& spalte, const QString& text)
{
    QString t = Textwerkzeuge::wieGetippt(text);
    if (spalte.compare(QStringLiteral("Notiz"), Qt::CaseInsensitive) != 0)
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

namespace {
// Every text of the column in the rows as wie gives it.
template <typename Wie> void texteAendern(ResultSet& rs, const QString& spalte, Wie wie)
{
    const int c = rs.columnIndex(spalte);
    if (c < 0)
        return;
    for (QList<QVariant>& zeile : rs.m_rows)
        if (c < zeile.size() && !zeile[c].isNull())
            zeile[c] = wie(zeile[c].toString());
}

// The pupil list with its texts as a paste would give them; the numbers and
// the birthday as they stand.
ResultSet bereinigt(ResultSet liste)
{
    for (const QString& spalte : kSchuelerText)
        texteAendern(liste, spalte, [&spalte](const QString& t) { return schuelertext(spalte, t); });
    return liste;
}

// A competence value the update can take: its digits (a text of digits, or
// a whole number from 0 that a number column stored without its leading
// zeros), or nothing. A decimal (1e300), a sign, letters or bytes are no
// competence string: the group is not taken, and the value is named.
Ergebnis kompetenzPruefen(const ResultSet& rs, const Namen& namen)
{
    const auto ziffern = [](const QString& t) {
        return std::all_of(t.cbegin(), t.cend(),
                           [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    for (int i = 0; i < rs.size(); ++i) {
        const auto r = rs.row(i);
        for (int k = 1; k <= 4; ++k) {
            const QString spalte = QStringLiteral("Komp%1").arg(k);
            const QVariant v = r.value(spalte);
            if (v.isNull() || (v.typeId() == QMetaType::LongLong && v.toLongLong() >= 0) ||
                (v.typeId() == QMetaType::QString && ziffern(v.toString())))
                continue;
            // Bytes are not shown: they would turn the message round.
            const QString t = r.text(spalte);
            const QString wert = Textwerkzeuge::wieGetippt(t) != t || t.contains(QChar::ReplacementCharacter)
                                     ? QStringLiteral("ein Text mit Steuer- oder Sonderzeichen")
                                     : QStringLiteral("„") + t + QStringLiteral("“");
            return Ergebnis::fehler(QStringLiteral("In der Tabelle \"Kompetenzen\" (") + zeilenname(r, namen) +
                                    QStringLiteral(") steht in der Spalte \"") + spalte + QStringLiteral("\" ") + wert +
                                    QStringLiteral(", keine Kompetenzangabe, die übernommen werden kann."));
        }
    }
    return Ergebnis::Erledigt;
}

Ergebnis nimmBemerkungen(const Rohtabelle& roh, const QString& stufe, Gelesen& g)
{
    if (roh.stand.fehlgeschlagen() || roh.stand.nichtsGefunden())
        return roh.stand;
    if (!g.liste)
        return Ergebnis::fehler(g.listeGrund);
    const ResultSet& schueler = *g.liste;
    if (const Ergebnis r = schuelerlistePruefen(schueler, g.namen); r.fehlgeschlagen())
        return r;
    // A pupil's first row in rowid order counts, matched as "SchNummer = n".
    const ResultSet& zeilen = roh.zeilen;
    QHash<qint64, int> erste;
    QList<qint64> doppelt; // numbers with a second row: which of the two is the newer?
    for (int i = 0; i < zeilen.size(); ++i)
        if (const auto nr = zeilen.row(i).ganzzahl(kNr); nr && !erste.contains(*nr))
            erste.insert(*nr, i);
        else if (nr && !doppelt.contains(*nr))
            doppelt << *nr;
    if (const Ergebnis r = zweiBemerkungen(doppelt, g.namen, stufe); r.fehlgeschlagen())
        return r;
    for (int i = 0; i < schueler.size(); ++i) {
        const int n = nummer(schueler.row(i));
        // No remark row in the source: the pupil's row here stays as it is.
        const auto wo = erste.constFind(n);
        if (wo == erste.cend())
            continue;
        const auto b = zeilen.row(*wo);
        // Text from another file enters as a paste would: no mark that turns a printed line round.
        g.bemerkungen << Bemerkung{n, Textwerkzeuge::wieGetippt(b.text(QStringLiteral("BemNeig"))),
                                   Textwerkzeuge::wieGetippt(b.text(QStringLiteral("BemNoten"))),
                                   Textwerkzeuge::wieGetippt(b.text(QStringLiteral("BemEntw")))};
    }
    return g.bemerkungen.isEmpty() ? Ergebnis::NichtsGefunden : Ergebnis::Erledigt;
}

// The rows of a group that keeps several per pupil and half-year, every
// number in them checked. Whose they are the plan asks of the pupil list (a
// number there two pupils share is nobody's).
Ergebnis nimmZeilen(const Rohtabelle& roh, const QString& tabelle, const QStringList& spalten, Gelesen& g,
                    ResultSet& ziel)
{
    if (!g.liste)
        return Ergebnis::fehler(g.listeGrund);
    if (roh.stand.fehlgeschlagen() || roh.stand.nichtsGefunden())
        return roh.stand;
    if (roh.zeilen.isEmpty())
        return Ergebnis::NichtsGefunden;
    if (const Ergebnis r = zahlenPruefen(roh.zeilen, tabelle, spalten, g.namen); r.fehlgeschlagen())
        return r;
    ziel = roh.zeilen;
    return Ergebnis::Erledigt;
}

Ergebnis nimm(int gruppe, const Quellzeilen& q, const QString& stufe, Gelesen& g)
{
    switch (gruppe) {
    case GSchueler:
        if (!g.liste)
            return Ergebnis::fehler(g.listeGrund);
        g.schueler = *g.liste;
        if (g.schueler.isEmpty())
            return Ergebnis::NichtsGefunden;
        return schuelerlistePruefen(g.schueler, g.namen);
    case GBemerkungen:
        return nimmBemerkungen(q.gruppe[GBemerkungen], stufe, g);
    case GVersaeumnisse:
        return nimmZeilen(q.gruppe[GVersaeumnisse], QStringLiteral("FehlzSch"), QStringList{kNr} + kFehlzeiten, g,
                          g.fehlzeiten);
    default: {
        ResultSet zeilen;
        if (const Ergebnis r = nimmZeilen(q.gruppe[GKompetenzen], QStringLiteral("Kompetenzen"), {kNr}, g, zeilen);
            !r.erledigt())
            return r;
        if (const Ergebnis r = kompetenzPruefen(zeilen, g.namen); r.fehlgeschlagen())
            return r;
        // The colleague's note enters the printed report as a paste would.
        texteAendern(zeilen, QStringLiteral("Zusatz"), Textwerkzeuge::wieGetippt);
        g.kompetenzen = zeilen;
        return Ergebnis::Erledigt;
    }
    }
}

// A table of a ticked group, read: NichtsGefunden when the source lacks it.
Rohtabelle liesGruppe(Database& quelle, const QString& tabelle, const QString& sql, const SqlParams& params)
{
    Rohtabelle roh;
    QString grund;
    const auto da = tabelleDa(quelle, tabelle, grund);
    if (!da) {
        roh.stand = Ergebnis::fehler(grund);
        return roh;
    }
    if (!*da)
        return roh;
    const auto rs = lies(quelle, sql, params, grund);
    roh.stand = rs ? Ergebnis(Ergebnis::Erledigt) : Ergebnis::fehler(grund);
    if (rs)
        roh.zeilen = *rs;
    return roh;
}
} // namespace

Quellzeilen quelleLesen(Database& quelle, const bool (&gewaehlt)[kGruppen], const QString (&unlesbar)[kGruppen],
                        const QString& stufe)
{
    Quellzeilen q;
    QString grund;
    const auto liste = lies(quelle, QStringLiteral("SELECT rowid, * FROM Schueler"), {}, grund);
    q.schueler.stand = liste ? Ergebnis(Ergebnis::Erledigt) : Ergebnis::fehler(grund);
    if (liste)
        q.schueler.zeilen = *liste;
    const QString sql[kGruppen] = {
        {},
        // The stage's remarks read once: the source has no index of ours, and a
        // look-up per pupil would read every half-year of the table each time.
        QStringLiteral("SELECT rowid, * FROM ZBemerkung WHERE Stufe = ? ORDER BY rowid"),
        QStringLiteral("SELECT rowid, * FROM FehlzSch WHERE Stufe = ?"),
        QStringLiteral("SELECT rowid, * FROM Kompetenzen WHERE Stufe = ? AND KompArt = ?"),
    };
    for (int i = GBemerkungen; i < kGruppen; ++i) {
        if (!gewaehlt[i])
            continue;
        if (!unlesbar[i].isEmpty()) {
            q.gruppe[i].stand = Ergebnis::fehler(unlesbar[i]);
            continue;
        }
        const SqlParams params = i == GKompetenzen ? SqlParams{stufe, kFueb} : SqlParams{stufe};
        q.gruppe[i] = liesGruppe(quelle, kTabelle[i], sql[i], params);
    }
    return q;
}

void auswerten(const Quellzeilen& q, const bool (&gewaehlt)[kGruppen], const QString& stufe, Gelesen& g,
               Ergebnis (&stand)[kGruppen])
{
    g = Gelesen{};
    if (q.schueler.stand.erledigt()) {
        g.liste = bereinigt(q.schueler.zeilen);
        g.namen = namenNachNummer(*g.liste);
    } else {
        g.listeGrund =
            q.schueler.stand.fehlgeschlagen() ? q.schueler.stand.grund() : QStringLiteral("Die Schülerliste fehlt.");
    }
    for (int i = 0; i < kGruppen; ++i)
        if (gewaehlt[i])
            stand[i] = nimm(i, q, stufe, g);
}

// How many pupils a group's rows are about.
int schuelerZahl(const ResultSet& rs)
{
    QSet<qint64> n;
    for (int i = 0; i < rs.size(); ++i)
        n.insert(rs.row(i).integer(QStringLiteral("SchNummer")));
    return int(n.size());
}

namespace {
// The group of which the row is one of the chosen half-year (a group
// taken), or -1.
int gruppeDer(const QString& tabelle, const ResultSet::Row& r, const bool (&genommen)[kGruppen], const QString& stufe)
{
    const auto ist = [&tabelle](const char* t) { return tabelle.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
    const bool imHalbjahr = r.has(QStringLiteral("Stufe")) && r.text(QStringLiteral("Stufe")) == stufe;
    if (!imHalbjahr)
        return -1;
    if (ist("FehlzSch") && genommen[GVersaeumnisse])
        return GVersaeumnisse;
    // A rating row of another grid (a subject's) is no cross-subject rating.
    if (ist("Kompetenzen") && genommen[GKompetenzen] && r.text(QStringLiteral("KompArt")) == kFueb)
        return GKompetenzen;
    if (ist("ZBemerkung") && genommen[GBemerkungen])
        return GBemerkungen;
    return -1;
}
} // namespace

QStringList vergleichswerte(int gruppe, const ResultSet::Row& r)
{
    QStringList w;
    const auto text = [&r](const QString& s) { return r.has(s) ? r.text(s) : QString(); };
    switch (gruppe) {
    case GBemerkungen:
        for (const QString& s : kBemerkungText)
            w << text(s);
        break;
    case GVersaeumnisse:
        for (const QString& s : kFehlzeiten.first(4))
            w << (r.has(s) && !r.isNull(s) ? QString::number(r.integer(s)) : QString());
        break;
    case GKompetenzen:
        for (int k = 1; k <= 4; ++k) {
            const QString s = QStringLiteral("Komp%1").arg(k);
            w << (r.has(s) ? kompetenzString(r, s) : QString());
        }
        w << text(QStringLiteral("Zusatz"));
        break;
    default:
        break;
    }
    return w;
}

QStringList vergleichswerte(const Bemerkung& b)
{
    return {b.neig, b.noten, b.entw};
}

Verlust verlust(int gruppe, const QList<QStringList>& hier, const QList<QStringList>& dort)
{
    Verlust v;
    const qsizetype spalten = gruppe == GBemerkungen ? 3 : gruppe == GVersaeumnisse ? 4 : 5;
    // Value i of a row: whether it holds something, in part k (a competence's digit).
    const auto haelt = [gruppe](const QStringList& zeile, qsizetype i, int k) {
        const QString w = zeile.value(i);
        if (gruppe == GBemerkungen || (gruppe == GKompetenzen && i == 4))
            return !w.trimmed().isEmpty();
        if (gruppe == GVersaeumnisse)
            return w.toLongLong() != 0;
        return KompetenzString::ziffer(w, k) != 0;
    };
    for (qsizetype i = 0; i < spalten; ++i) {
        const int teile = gruppe == GKompetenzen && i < 4 ? 9 : 1;
        for (int k = 1; k <= teile; ++k) {
            const bool getippt =
                std::any_of(hier.cbegin(), hier.cend(), [&](const QStringList& z) { return haelt(z, i, k); });
            if (!getippt)
                continue;
            ++v.getippt;
            if (std::none_of(dort.cbegin(), dort.cend(), [&](const QStringList& z) { return haelt(z, i, k); }))
                ++v.geleert;
        }
    }
    return v;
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

Ergebnis zielLesen(Database& ziel, const bool (&genommen)[kGruppen], const QString& stufe, Zielstand& z)
{
    const auto fehler = [&ziel] { return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + ziel.lastError()); };
    // Every pupil row: those in no list too (their rows and files are theirs).
    const auto schueler = ziel.query(QStringLiteral("SELECT rowid, * FROM Schueler ORDER BY rowid"));
    if (!schueler)
        return fehler();
    for (int i = 0; i < schueler->size(); ++i) {
        const auto r = schueler->row(i);
        const auto n = r.ganzzahl32(kNr);
        if (!n || *n < 1) {
            // A row under no number is left alone; his files stay his.
            z.ohneNummer << SchuelerIdentitaet::Schueler{0, r.text(QStringLiteral("Name")),
                                                         r.text(QStringLiteral("Vorname"))};
            continue;
        }
        z.namen[*n] << Name{r.text(QStringLiteral("Name")), r.text(QStringLiteral("Vorname")), merkmale(r)};
        z.schuelerzeilen[*n] << r.rowid();
        if (z.klassen.contains(*n))
            continue;
        z.klassen.insert(*n, r.has(QStringLiteral("Klasse")) ? r.text(QStringLiteral("Klasse")) : QString());
        if (r.has(QStringLiteral("Geschl")) && SchuelerTabelle::istWeiblich(r.text(QStringLiteral("Geschl"))))
            z.weiblich.insert(*n);
    }
    const auto tabellen = SchuelerZeilen::tabellen(ziel);
    if (!tabellen)
        return fehler();
    for (const QString& t : *tabellen) {
        const auto zeilen = ziel.query(QStringLiteral("SELECT rowid, * FROM ") + SchuelerZeilen::bezeichner(t) +
                                       QStringLiteral(" ORDER BY rowid"));
        if (!zeilen)
            return fehler();
        const QString art = SchuelerZeilen::artName(t);
        for (int i = 0; i < zeilen->size(); ++i) {
            const auto r = zeilen->row(i);
            const auto n = r.ganzzahl32(kNr);
            if (!n || *n < 1)
                continue;
            const int gruppe = gruppeDer(t, r, genommen, stufe);
            z.zeilen[*n] << ZielZeile{t,      r.rowid(),  art,
                                      gruppe, leer(t, r), gruppe >= 0 ? vergleichswerte(gruppe, r) : QStringList()};
        }
    }
    return Ergebnis::Erledigt;
}
} // namespace DatenUpdate

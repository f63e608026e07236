#include "masterdata/DatenUpdate.h"

#include "masterdata/SchuelerZeilen.h"
#include "shared/Backup.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/Dialogs.h"
#include "shared/ProgramFolder.h"
#include "shared/PupilLists.h"
#include "shared/SchuelerDateien.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/Textwerkzeuge.h"
#include "shared/Zahlen.h"
#include "shared/globalsModule.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include <sys/stat.h>

namespace DatenUpdate {
namespace {
const QStringList kSchuelerText = {
    QStringLiteral("Vorname"), QStringLiteral("Name"),  QStringLiteral("Geschl"),   QStringLiteral("Jahrgang"),
    QStringLiteral("Klasse"),  QStringLiteral("email"), QStringLiteral("Gebort"),   QStringLiteral("Nation"),
    QStringLiteral("Telefon"), QStringLiteral("Whl"),   QStringLiteral("Prognose"), QStringLiteral("Notiz"),
};
const QStringList kFehlzeiten = {QStringLiteral("Tage"), QStringLiteral("TageU"), QStringLiteral("Stunden"),
                                 QStringLiteral("StundenU"), QStringLiteral("Versp")};
const QStringList kKompetenzText = {QStringLiteral("KompArt"), QStringLiteral("Komp1"), QStringLiteral("Komp2"),
                                    QStringLiteral("Komp3"),   QStringLiteral("Komp4"), QStringLiteral("Zusatz")};
const QString kFueb = QStringLiteral("Fueb");

// The groups in the order they run; their names are the check boxes' captions.
enum Gruppe { GSchueler, GBemerkungen, GVersaeumnisse, GKompetenzen, kGruppen };
const QString kGruppenname[kGruppen] = {QStringLiteral("Schülerdaten"), QStringLiteral("Zeugnisbemerkungen"),
                                        QStringLiteral("Versäumnisse"), QStringLiteral("fachübergr. Kompetenzen")};
// The table each group changes.
const QString kTabelle[kGruppen] = {QStringLiteral("Schueler"), QStringLiteral("ZBemerkung"),
                                    QStringLiteral("FehlzSch"), QStringLiteral("Kompetenzen")};

bool gewaehlt(const Auswahl& a, int g)
{
    const bool an[kGruppen] = {a.schuelerdaten, a.bemerkungen, a.versaeumnisse, a.kompetenzen};
    return an[g];
}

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

const QString kNr = QStringLiteral("SchNummer");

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

// A pupil's surname and first name as stored.
struct Name {
    QString name, vorname;
    QString text() const { return name + QStringLiteral(", ") + vorname; }
};
// The pupils of a database by their number (whole numbers from 1 only).
using Namen = QHash<int, QList<Name>>;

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

using Textwerkzeuge::inAnfuehrung;

// The names joined by und ("Albers, Jonas und Becker, Lea"), each in quotes
// when anfuehrung.
QString namensliste(const QList<Name>& namen, const QString& und, bool anfuehrung = false)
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

// A source remark row to take over for a pupil of the source's list.
struct Bemerkung {
    QVariant schueler; // the number in the source's pupil list
    QVariant nummer;   // the remark row's own number, for a new row
    QString neig, noten, entw;
};

// What the ticked groups read from the source before anything is written.
struct Gelesen {
    // The source's pupil list, read once for every group; liste nullopt
    // (listeGrund set) when the read failed.
    std::optional<ResultSet> liste;
    QString listeGrund;
    Namen namen;
    ResultSet schueler, fehlzeiten, kompetenzen;
    QList<Bemerkung> bemerkungen;
};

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
    for (int i = 0; i < zeilen->size(); ++i)
        if (const auto nr = zeilen->row(i).ganzzahl(kNr); nr && !erste.contains(*nr))
            erste.insert(*nr, i);
    for (int i = 0; i < schueler.size(); ++i) {
        const QVariant n = nummer(schueler.row(i));
        // No remark row in the source: the pupil's row here stays as it is.
        const auto wo = erste.constFind(n.toLongLong());
        if (wo == erste.cend())
            continue;
        const auto b = zeilen->row(*wo);
        if (const Ergebnis r = zahlPruefen(b, QStringLiteral("ZBemerkung"), kNr, g.namen); r.fehlgeschlagen())
            return r;
        ziel << Bemerkung{n, nummer(b), b.text(QStringLiteral("BemNeig")), b.text(QStringLiteral("BemNoten")),
                          b.text(QStringLiteral("BemEntw"))};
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

void schuelerdaten(const ResultSet& rs, Transaction& t)
{
    // Older sources have no Status; the inclusion marks are kept where it exists.
    const bool mitStatus = rs.columnIndex(QStringLiteral("Status")) >= 0;
    // The columns in the order of kSchuelerText, between the number and the birthday.
    const QString insert =
        mitStatus ? QStringLiteral("INSERT INTO Schueler (SchNummer, Vorname, Name, Geschl, Jahrgang, Klasse, email, "
                                   "Gebort, Nation, Telefon, Whl, Prognose, Notiz, Gebtag, Status) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  : QStringLiteral("INSERT INTO Schueler (SchNummer, Vorname, Name, Geschl, Jahrgang, Klasse, email, "
                                   "Gebort, Nation, Telefon, Whl, Prognose, Notiz, Gebtag) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!t.exec(QStringLiteral("DELETE FROM Schueler")))
        return;
    for (int i = 0; i < rs.size(); ++i) {
        const auto r = rs.row(i);
        SqlParams werte{nummer(r)};
        for (const QString& s : kSchuelerText)
            werte << r.text(s);
        werte << datum(r);
        if (mitStatus)
            werte << r.value(QStringLiteral("Status"));
        if (!t.exec(insert, werte))
            return;
    }
}

// What the open database holds under its pupils' numbers: their names, and
// for each number (with a pupil here or without) the kinds of rows other
// tables keep under it that the run leaves in place, and the groups whose
// rows of the chosen half-year the run replaces or deletes (absences and
// ratings of the half-year; a remark row of it when the source has one for
// the number).
struct Zielstand {
    Namen namen;
    QHash<int, QString> klassen; // the pupils' classes here, by number
    QHash<int, QStringList> daten;
    QHash<int, QList<int>> halbjahr; // by number: GBemerkungen, GVersaeumnisse, GKompetenzen
};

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

Ergebnis zielLesen(Database& ziel, const bool (&genommen)[kGruppen], const QSet<int>& bemerkt, const QString& stufe,
                   Zielstand& z)
{
    const auto fehler = [&ziel] { return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + ziel.lastError()); };
    const auto schueler = ziel.query(QStringLiteral("SELECT rowid, SchNummer, Name, Vorname, Klasse FROM Schueler"));
    if (!schueler)
        return fehler();
    z.namen = namenNachNummer(*schueler);
    for (int i = 0; i < schueler->size(); ++i)
        if (const auto n = schueler->row(i).ganzzahl32(kNr); n && !z.klassen.contains(*n))
            z.klassen.insert(*n, schueler->row(i).text(QStringLiteral("Klasse")));
    const auto tabellen = SchuelerZeilen::tabellen(ziel);
    if (!tabellen)
        return fehler();
    for (const QString& t : *tabellen) {
        const auto zeilen = ziel.query(QStringLiteral("SELECT * FROM ") + SchuelerZeilen::bezeichner(t));
        if (!zeilen)
            return fehler();
        const QString art = SchuelerZeilen::artName(t);
        for (int i = 0; i < zeilen->size(); ++i) {
            const auto r = zeilen->row(i);
            const auto n = r.ganzzahl32(kNr);
            if (!n || *n < 1)
                continue;
            const int gruppe = ersetztVon(t, r, *n, genommen, bemerkt, stufe);
            if (gruppe >= 0) {
                if (!z.halbjahr[*n].contains(gruppe))
                    z.halbjahr[*n] << gruppe;
            } else if (!z.daten[*n].contains(art)) {
                z.daten[*n] << art;
            }
        }
    }
    return Ergebnis::Erledigt;
}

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

// The plan of a run: what becomes of every row under one number. The
// question is written from it and the transaction carries out nothing else.
struct Fall {
    int nummer = 0;
    bool mitSchuelern = false; // the pupils' group is taken: the source's pupil gets the number
    std::optional<Name> hier;  // the pupil here under the number
    QList<Name> dort;          // the source's pupil under it (none, or one)
    bool anderes = false;      // the source names another child under it
    QList<int> dortNr;         // where the source has the pupil here, when not as himself under this number
    QStringList bleiben;       // kinds of rows here the run leaves under the number
    QList<int> ersetzt;        // groups whose half-year rows here give way to the source's rows under it
    QList<int> geloescht;      // groups whose half-year rows here go, the source having none under it
    QList<int> neu;            // groups whose source rows under it come where there were none
    QList<int> verloren;       // of ersetzt and geloescht: rows of the pupil here he does not get from the source

    // Who has the number after the run.
    std::optional<Name> danach() const
    {
        if (!mitSchuelern)
            return hier;
        return dort.isEmpty() ? std::nullopt : std::optional<Name>(dort.first());
    }
    // The groups whose source rows come under the number (replacing or new).
    QList<int> kommen() const { return ersetzt + neu; }
    // The groups whose rows here under the number go.
    QList<int> gehen() const { return ersetzt + geloescht; }
};
using Plan = QList<Fall>;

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

// The question's line for one number: what it takes from a child, gives to
// another or leaves without one; "" when the run does none of that there.
QString frageZeile(const Fall& f, const QString& halbjahr)
{
    const auto arten = [&halbjahr](const QList<int>& liste) {
        QStringList t;
        for (const auto& [gruppe, art] : {std::pair{GBemerkungen, QStringLiteral("Zeugnisbemerkungen")},
                                          std::pair{GKompetenzen, QStringLiteral("Kompetenzbewertungen")},
                                          std::pair{GVersaeumnisse, QStringLiteral("Fehlzeiten")}})
            if (liste.contains(gruppe))
                t << art;
        return Textwerkzeuge::aufzaehlung(t) + halbjahr;
    };
    const auto auch = [](const QList<int>& liste, const QList<int>& in) {
        QList<int> r;
        for (int x : liste)
            if (in.contains(x))
                r << x;
        return r;
    };
    const QString nr = QStringLiteral("Nr. %1").arg(f.nummer);
    const QString dortText = f.dort.isEmpty() ? QString() : namensliste(f.dort, QStringLiteral(" oder "), true);
    // Whose the source's rows under the number are.
    const QString quellzeilen = f.dort.isEmpty() ? QStringLiteral(", die in der gewählten Datenbank unter ") + nr +
                                                       QStringLiteral(" ohne Schüler stehen,")
                                                 : QStringLiteral(" von ") + dortText;
    QStringList saetze;
    if (!f.hier) {
        // Rows left here by a pupil who is gone would become the source pupil's.
        if (f.mitSchuelern && !f.dort.isEmpty() && !f.bleiben.isEmpty())
            saetze << QStringLiteral("die ") + Textwerkzeuge::aufzaehlung(f.bleiben) +
                          QStringLiteral(", die hier unter ") + nr +
                          QStringLiteral(" ohne Schüler stehen, gingen an ") + namensliste(f.dort, {}, true) +
                          QStringLiteral(" über.");
    } else {
        const QString hier = inAnfuehrung(f.hier->text());
        if (f.mitSchuelern) {
            if (f.anderes)
                saetze << (f.bleiben.isEmpty() ? hier + QStringLiteral(" würde durch ") +
                                                     namensliste(f.dort, {}, true) + QStringLiteral(" ersetzt.")
                                               : QStringLiteral("die ") + Textwerkzeuge::aufzaehlung(f.bleiben) +
                                                     QStringLiteral(" von ") + hier + QStringLiteral(" gingen an ") +
                                                     namensliste(f.dort, {}, true) + QStringLiteral(" über."));
            else if (f.dort.isEmpty() && !f.dortNr.isEmpty() && !f.bleiben.isEmpty())
                saetze << QStringLiteral("die ") + Textwerkzeuge::aufzaehlung(f.bleiben) + QStringLiteral(" von ") +
                              hier + QStringLiteral(" blieben ohne Schüler.");
            else if (f.dort.isEmpty() && f.dortNr.isEmpty())
                saetze << hier +
                              (f.bleiben.isEmpty()
                                   ? QStringLiteral(" würde entfernt.")
                                   : QStringLiteral(" würde entfernt, die ") + Textwerkzeuge::aufzaehlung(f.bleiben) +
                                         QStringLiteral(" von ") + hier + QStringLiteral(" blieben ohne Schüler."));
        }
        // His rows of the half-year that give way to rows the source has for
        // another child (or for nobody), and those that go without any.
        if (const QList<int> ersetzt = auch(f.verloren, f.ersetzt); !ersetzt.isEmpty())
            saetze << QStringLiteral("die ") + arten(ersetzt) + QStringLiteral(" von ") + hier +
                          QStringLiteral(" würden durch die") +
                          (f.dort.isEmpty() ? QStringLiteral(", die in der gewählten Datenbank unter ") + nr +
                                                  QStringLiteral(" ohne Schüler stehen,")
                                            : QStringLiteral(" von ") + dortText) +
                          QStringLiteral(" ersetzt.");
        // Without the pupils, the source's rows of another child (or of
        // nobody) come to the child here.
        if (!f.mitSchuelern && (f.anderes || f.dort.isEmpty()))
            if (const QList<int> neu = f.neu; !neu.isEmpty())
                saetze << QStringLiteral("die ") + arten(neu) + quellzeilen + QStringLiteral(" würden bei ") + hier +
                              QStringLiteral(" eingetragen.");
        if (const QList<int> geloescht = auch(f.verloren, f.geloescht); !geloescht.isEmpty())
            saetze << QStringLiteral("die ") + arten(geloescht) + QStringLiteral(" von ") + hier +
                          QStringLiteral(" würden gelöscht.");
    }
    // Rows the run would store under a number nobody has after it.
    if (!f.danach() && !f.kommen().isEmpty())
        saetze << QStringLiteral("die ") + arten(f.kommen()) + quellzeilen +
                      QStringLiteral(" würden hier ohne Schüler gespeichert.");
    if (saetze.isEmpty())
        return {};
    for (int i = 1; i < saetze.size(); ++i)
        saetze[i][0] = saetze[i][0].toUpper();
    QString anderswo;
    if (!f.dortNr.isEmpty()) {
        QStringList t;
        for (int m : f.dortNr)
            t << QString::number(m);
        anderswo = QStringLiteral(" (") + inAnfuehrung(f.hier->text()) + QStringLiteral(" hat dort Nr. ") +
                   t.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return nr + QStringLiteral(" ist hier ") + (f.hier ? inAnfuehrung(f.hier->text()) : QStringLiteral("niemand")) +
           QStringLiteral(", in der gewählten Datenbank ") +
           (f.dort.isEmpty() ? QStringLiteral("niemand") : namensliste(f.dort, QStringLiteral(" und "), true)) +
           anderswo + QStringLiteral(": ") + saetze.join(QLatin1Char(' '));
}

// Whom the run would take something from, one line per number in their
// order: a pupil it removes, rows that pass to another child, rows left or
// stored without a pupil, a child's rows of the half-year it deletes or
// replaces with another's.
QStringList verwechslungen(const Plan& plan, const QString& stufe)
{
    const QString halbjahr = QStringLiteral(" (") + globalsModule::StufeHj(stufe) + QLatin1Char(')');
    QStringList liste;
    for (const Fall& f : plan)
        if (const QString zeile = frageZeile(f, halbjahr); !zeile.isEmpty())
            liste << zeile;
    return liste;
}

// The numbers of the plan under which a group's rows come (kommen) or go.
QSet<int> nummernFuer(const Plan& plan, int gruppe, bool kommen)
{
    QSet<int> n;
    for (const Fall& f : plan)
        if ((kommen ? f.kommen() : f.gehen()).contains(gruppe))
            n.insert(f.nummer);
    return n;
}

void bemerkungen(const QList<Bemerkung>& liste, const Plan& plan, Transaction& t, const QString& stufe)
{
    const QSet<int> kommen = nummernFuer(plan, GBemerkungen, true);
    const QString zeile = QStringLiteral("SELECT rowid, * FROM ZBemerkung WHERE SchNummer = ? AND Stufe = ?");
    for (const Bemerkung& b : liste) {
        if (!kommen.contains(b.schueler.toInt()))
            continue;
        auto z = t.query(zeile, {b.schueler, stufe});
        if (!z)
            return;
        const bool ok = z->isEmpty()
                            ? t.exec(QStringLiteral("INSERT INTO ZBemerkung (SchNummer, Stufe, BemNeig, BemNoten, "
                                                    "BemEntw) VALUES (?, ?, ?, ?, ?)"),
                                     {b.nummer, stufe, b.neig, b.noten, b.entw})
                            : t.exec(QStringLiteral("UPDATE ZBemerkung SET BemNeig = ?, BemNoten = ?, BemEntw = ? "
                                                    "WHERE rowid = ?"),
                                     {b.neig, b.noten, b.entw, z->first().rowid()});
        if (!ok)
            return;
    }
}

// A group that keeps several rows per pupil and half-year: the rows here
// under the numbers the plan lets go are deleted, the source's rows under
// the numbers it lets come are inserted; werte gives an insert's values.
void zeilenTauschen(const ResultSet& rs, const Plan& plan, int gruppe, Transaction& t, const QString& loeschen,
                    const SqlParams& auswahl, const QString& insert,
                    const std::function<SqlParams(const ResultSet::Row&)>& werte)
{
    QList<int> gehen = nummernFuer(plan, gruppe, false).values();
    std::sort(gehen.begin(), gehen.end());
    for (int n : gehen)
        if (!t.exec(loeschen, auswahl + SqlParams{n}))
            return;
    const QSet<int> kommen = nummernFuer(plan, gruppe, true);
    for (int i = 0; i < rs.size(); ++i) {
        const auto r = rs.row(i);
        if (kommen.contains(nummer(r).toInt()) && !t.exec(insert, werte(r)))
            return;
    }
}

void versaeumnisse(const ResultSet& rs, const Plan& plan, Transaction& t, const QString& stufe)
{
    // The columns in the order of kFehlzeiten.
    zeilenTauschen(rs, plan, GVersaeumnisse, t,
                   QStringLiteral("DELETE FROM FehlzSch WHERE Stufe = ? AND SchNummer = ?"), {stufe},
                   QStringLiteral("INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU, Versp) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   [&stufe](const ResultSet::Row& r) {
                       SqlParams werte{nummer(r), stufe};
                       for (const QString& s : kFehlzeiten)
                           werte << zahl(r, s);
                       return werte;
                   });
}

void kompetenzen(const ResultSet& rs, const Plan& plan, Transaction& t, const QString& stufe)
{
    // The columns in the order of kKompetenzText.
    zeilenTauschen(rs, plan, GKompetenzen, t,
                   QStringLiteral("DELETE FROM Kompetenzen WHERE Stufe = ? AND KompArt = ? AND SchNummer = ?"),
                   {stufe, kFueb},
                   QStringLiteral("INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, "
                                  "Zusatz) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   [&stufe](const ResultSet::Row& r) {
                       // The chosen code, also where the source keeps it as a number (71).
                       SqlParams werte{nummer(r), stufe, r.text(QStringLiteral("KompArt"))};
                       for (int k = 1; k <= 4; ++k)
                           werte << kompetenzString(r, QStringLiteral("Komp%1").arg(k));
                       werte << r.text(QStringLiteral("Zusatz"));
                       return werte;
                   });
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

// The teacher decides; the safe answer, and Enter, take nothing.
bool trotzdemUebernehmen(const QStringList& verwechselt)
{
    Question q;
    q.message = QStringLiteral("Beim Übernehmen würden Schüler entfernt oder Daten eines Kindes gelöscht, einem "
                               "anderen gegeben oder ohne Schüler gelassen:\n\n") +
                verwechselt.join(QLatin1Char('\n')) + QStringLiteral("\n\nSoll trotzdem übernommen werden?");
    q.explanation = QStringLiteral("Mit „Nichts übernehmen“ bleibt die Klassen-Datenbank, wie sie ist.");
    q.actionCaption = QStringLiteral("Trotzdem übernehmen");
    q.cancelCaption = QStringLiteral("Nichts übernehmen");
    q.defaultCaption = q.cancelCaption;
    return Dialogs::ask(q);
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

struct Umbenennung {
    Name alt, neu;
    QString klasse;
};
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

// Device and inode of a file, following links; tests put in another reader.
std::optional<Dateikennung> statKennung(const QString& pfad)
{
    struct stat st;
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return std::nullopt;
    return Dateikennung{quint64(st.st_dev), quint64(st.st_ino)};
}
Kennungsleser& kennungsleser()
{
    static Kennungsleser leser = statKennung;
    return leser;
}

// One file by any of its names: a link, a hard link in any folder. An inode
// number is unique on one device only.
bool gleicheDatei(const QString& a, const QString& b)
{
    const auto ka = kennungsleser()(a), kb = kennungsleser()(b);
    return ka && kb && *ka == *kb;
}
} // namespace

QStringList halbjahre(const QStringList& kls)
{
    QStringList zeilen;
    for (int i = 1; i <= 4; ++i)
        zeilen << globalsModule::StufeHj(kls.value(i));
    return zeilen;
}

int vorwahl(int klStufe, int hj)
{
    return (klStufe > 5 ? 2 : 0) + (hj == 1 ? 0 : 1);
}

QString stufeAusZeile(const QString& zeile)
{
    const qsizetype p = zeile.indexOf(QLatin1Char('/'));
    const int h = zeile.right(1).toInt();
    QString code = zeile.left(p < 0 ? 0 : p) + QString::number(h);
    if (code.size() == 2)
        code.prepend(QLatin1Char('0'));
    return code;
}

Bericht uebernehme(Database& quelle, Database& ziel, const Auswahl& a, const QString& stufe, const Vorher& vorher)
{
    Bericht bericht;
    QString unlesbar[kGruppen];
    bericht.ergebnis = quellePruefen(quelle, a, unlesbar);
    if (bericht.ergebnis.fehlgeschlagen())
        return bericht;
    // Everything is read first: a group whose source fails half way writes nothing.
    Gelesen g;
    g.liste = lies(quelle, QStringLiteral("SELECT rowid, * FROM Schueler"), {}, g.listeGrund);
    if (g.liste)
        g.namen = namenNachNummer(*g.liste);
    Ergebnis stand[kGruppen];
    bool genommen[kGruppen] = {};
    for (int i = 0; i < kGruppen; ++i)
        if (gewaehlt(a, i)) {
            stand[i] = unlesbar[i].isEmpty() ? lese(i, quelle, stufe, g) : Ergebnis::fehler(unlesbar[i]);
            genommen[i] = stand[i].erledigt();
        }

    // Two pupils of one name could not be told apart here (their files least of all).
    if (genommen[GSchueler])
        if (const QString doppelt = gleichnamige(g.namen); !doppelt.isEmpty()) {
            bericht.ergebnis = Ergebnis::fehler(doppelt);
            return bericht;
        }

    // Nothing of the open database is read before the windows that would go
    // on showing what the run changes are closed.
    if (vorher) {
        QStringList tabellen;
        for (int i = 0; i < kGruppen; ++i)
            if (genommen[i])
                tabellen << kTabelle[i];
        if (!vorher(tabellen)) {
            bericht.ergebnis = Ergebnis::NichtsGefunden;
            return bericht;
        }
    }

    // The plan first: what becomes of every row under every number. Before
    // anything is taken, no pupil is removed, and no child's rows are
    // deleted, replaced by another's, go to another child or are left
    // without one, unless the teacher says so.
    Zielstand z;
    Plan plan;
    QList<SchuelerIdentitaet::Schueler> vorherHier;
    QList<SchuelerDateien::Abgang> gehen;
    if (std::find(std::begin(genommen), std::end(genommen), true) != std::end(genommen)) {
        QSet<int> bemerkt;
        for (const Bemerkung& b : g.bemerkungen)
            bemerkt.insert(b.schueler.toInt());
        if (const Ergebnis r = zielLesen(ziel, genommen, bemerkt, stufe, z); r.fehlgeschlagen()) {
            bericht.ergebnis = Ergebnis::fehler(r.grund() + QStringLiteral("\n\nEs wurde nichts übernommen."));
            return bericht;
        }
        plan = planen(g, z, genommen);
        QStringList verwechselt = verwechslungen(plan, stufe);
        if (genommen[GSchueler]) {
            vorherHier = schuelerHier(z.namen);
            gehen = abgaenge(plan, z, umbenennungen(z.namen, z.klassen, g.namen));
            if (const QStringList zeilen = SchuelerDateien::beiseiteZuLegen(gehen, vorherHier); !zeilen.isEmpty())
                verwechselt << QStringLiteral("\nDie Dateien der entfernten Schüler würden nicht gelöscht, sondern in "
                                              "einen Ordner „") +
                                   SchuelerDateien::ablageName() +
                                   QStringLiteral("“ neben ihnen gelegt, in dem das Programm keine Datei sucht:\n") +
                                   zeilen.join(QLatin1Char('\n'));
        }
        if (!verwechselt.isEmpty() && !trotzdemUebernehmen(verwechselt)) {
            bericht.ergebnis = Ergebnis::NichtsGefunden;
            return bericht;
        }
    }

    // The plan carried out; the first failing statement rolls the run back
    // and the groups after it are skipped.
    Transaction t(ziel, Transaction::Meldung::Still);
    if (t.ok() && genommen[GSchueler])
        schuelerdaten(g.schueler, t);
    if (t.ok() && genommen[GBemerkungen])
        bemerkungen(g.bemerkungen, plan, t, stufe);
    if (t.ok() && genommen[GVersaeumnisse])
        versaeumnisse(g.fehlzeiten, plan, t, stufe);
    if (t.ok() && genommen[GKompetenzen])
        kompetenzen(g.kompetenzen, plan, t, stufe);
    bericht.ergebnis = t.abschliessen();
    if (bericht.ergebnis.fehlgeschlagen()) {
        bericht.ergebnis =
            Ergebnis::fehler(bericht.ergebnis.grund() + QStringLiteral("\n\nEs wurde nichts übernommen."));
        return bericht;
    }
    // A pupil renamed by the run takes his files along, as a rename in the
    // pupil window does.
    if (genommen[GSchueler])
        for (const Umbenennung& u : umbenennungen(z.namen, z.klassen, g.namen))
            if (const QString r =
                    SchuelerDateien::umbenennen({u.alt.name, u.alt.vorname}, {u.neu.name, u.neu.vorname}, u.klasse);
                !r.isEmpty())
                bericht.dateien << r;
    if (!gehen.isEmpty())
        if (const QString r = SchuelerDateien::beiseitelegen(gehen, vorherHier); !r.isEmpty())
            bericht.dateien << r;
    const int anzahl[kGruppen] = {schuelerZahl(g.schueler), int(g.bemerkungen.size()), schuelerZahl(g.fehlzeiten),
                                  schuelerZahl(g.kompetenzen)};
    for (int i = 0; i < kGruppen; ++i) {
        if (!gewaehlt(a, i))
            continue;
        if (stand[i].erledigt())
            bericht.uebernommen << kGruppenname[i] + QStringLiteral(" (%1 Schüler)").arg(anzahl[i]);
        else if (stand[i].nichtsGefunden())
            bericht.ohneDaten << kGruppenname[i];
        else
            bericht.nichtGelesen << Bericht::Unlesbar{kGruppenname[i], stand[i].grund()};
    }
    return bericht;
}

QString Bericht::meldung() const
{
    if (ergebnis.nichtsGefunden())
        return {};
    if (ergebnis.fehlgeschlagen())
        return ergebnis.grund();
    QStringList absaetze, namen;
    for (const Unlesbar& u : nichtGelesen) {
        absaetze << QStringLiteral("Die ") + u.gruppe +
                        QStringLiteral(" konnten aus der gewählten Datenbank nicht gelesen werden und wurden nicht "
                                       "übernommen. ") +
                        u.grund;
        namen << u.gruppe;
    }
    QString zeile = uebernommen.isEmpty()
                        ? QStringLiteral("Es wurde nichts übernommen.")
                        : QStringLiteral("Übernommen: ") + uebernommen.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!ohneDaten.isEmpty())
        zeile += QStringLiteral(" Nicht in der gewählten Datenbank, daher unverändert: ") +
                 ohneDaten.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!namen.isEmpty())
        zeile +=
            QStringLiteral(" Nicht lesbar, daher unverändert: ") + namen.join(QStringLiteral(", ")) + QLatin1Char('.');
    absaetze << zeile;
    absaetze << dateien;
    return absaetze.join(QStringLiteral("\n\n"));
}

QString nichtsGewaehlt()
{
    return QStringLiteral("Was soll übernommen werden?");
}

Bericht Notenimport(const Auswahl& auswahl, const QString& halbjahrZeile, const Vorher& vorher)
{
    Bericht bericht;
    if (auswahl.leer()) {
        bericht.ergebnis = Ergebnis::fehler(nichtsGewaehlt());
        return bericht;
    }
    const QString stufe = stufeAusZeile(halbjahrZeile);
    const QString pfad =
        Dialogs::service().openFile(QStringLiteral("Wählen Sie Datenbank der Klasse mit den zu importierenden Daten"),
                                    QString(), ProgramFolder::path());
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile()) {
        bericht.ergebnis = Ergebnis::NichtsGefunden;
        return bericht;
    }
    Database& ziel = globalsModule::SekIDB;
    if (gleicheDatei(pfad, ziel.path())) {
        bericht.ergebnis = Ergebnis::fehler(QStringLiteral("Die gewählte Datei ist die geöffnete Klassen-Datenbank. "
                                                           "Bitte wählen Sie die Datenbank mit den neueren Daten."));
        return bericht;
    }

    // Only read, and nothing written beside it.
    Database quelle;
    if (quelle.open(pfad, ClassDatabase::key(), Database::Zugriff::Quelle) != Database::OpenResult::Ok) {
        QString grund = QStringLiteral("Konnte Datenbank nicht öffnen.");
        // Another program's lock passes; the teacher is told to close it.
        if (quelle.belegt())
            grund += QStringLiteral("\n\n") + quellgrund(quelle) + QStringLiteral(" Es wurde nichts übernommen.");
        // A link beside it is named.
        if (quelle.verknuepfungGesehen())
            grund = quelle.lastError() + QStringLiteral(" Es wurde nichts übernommen.");
        bericht.ergebnis = Ergebnis::fehler(grund);
        return bericht;
    }
    // The windows close (saving what the teacher keeps) before the backup,
    // so that it holds what they saved.
    const Vorher davor = [&vorher](const QStringList& tabellen) {
        if (vorher && !vorher(tabellen))
            return false;
        Question backup;
        backup.message = QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?");
        backup.actionCaption = QStringLiteral("Speichern");
        backup.cancelCaption = QStringLiteral("Ende");
        if (Dialogs::ask(backup))
            globalsModule::Sicherungskopie1();
        return true;
    };
    return uebernehme(quelle, ziel, auswahl, stufe, davor);
}
void setzeKennungsleser(Kennungsleser leser)
{
    kennungsleser() = leser ? leser : statKennung;
}
} // namespace DatenUpdate

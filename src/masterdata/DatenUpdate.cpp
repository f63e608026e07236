#include "masterdata/DatenUpdate.h"

#include "shared/Backup.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/Dialogs.h"
#include "shared/ProgramFolder.h"
#include "shared/Zahlen.h"
#include "shared/globalsModule.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <limits>
#include <optional>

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

// Whether the row's value in the column is a number the update can take
// over: a whole number within the column's range (an unset count stays
// unset); else the reason, naming table, row and value. A number that is
// none (1e300, "12abc", 3.5), or a pupil number below 1, would give a pupil
// another number, or none, and leave his rows under the old one.
Ergebnis zahlPruefen(const ResultSet::Row& r, const QString& tabelle, const QString& spalte)
{
    if (spalte != kNr && r.isNull(spalte))
        return Ergebnis::Erledigt;
    const Bereich b = bereich(spalte);
    const auto n = r.ganzzahl32(spalte);
    if (n && *n >= b.von && *n <= b.bis)
        return Ergebnis::Erledigt;
    const QString zeile =
        r.has(QStringLiteral("Name")) && r.has(QStringLiteral("Vorname"))
            ? r.text(QStringLiteral("Name")) + QStringLiteral(", ") + r.text(QStringLiteral("Vorname"))
            : QStringLiteral("Zeile %1").arg(r.rowid());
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
Ergebnis zahlenPruefen(const ResultSet& rs, const QString& tabelle, const QStringList& spalten)
{
    for (int i = 0; i < rs.size(); ++i)
        for (const QString& s : spalten)
            if (const Ergebnis r = zahlPruefen(rs.row(i), tabelle, s); r.fehlgeschlagen())
                return r;
    return Ergebnis::Erledigt;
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
    if (a.schuelerdaten)
        bedarf << Bedarf{GSchueler, QStringLiteral("Schueler"), schueler,
                         QStringList{nr} + kSchuelerText + QStringList{QStringLiteral("Gebtag")}};
    if (a.bemerkungen)
        bedarf << Bedarf{GBemerkungen, QStringLiteral("Schueler"), schueler, {nr}}
               << Bedarf{GBemerkungen,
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

Ergebnis liesBemerkungen(Database& quelle, const QString& stufe, QList<Bemerkung>& ziel)
{
    QString grund;
    const auto da = tabelleDa(quelle, QStringLiteral("ZBemerkung"), grund);
    if (!da)
        return Ergebnis::fehler(grund);
    if (!*da)
        return Ergebnis::NichtsGefunden;
    const auto schueler = lies(quelle, QStringLiteral("SELECT rowid, SchNummer FROM Schueler"), {}, grund);
    if (!schueler)
        return Ergebnis::fehler(grund);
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
    for (int i = 0; i < schueler->size(); ++i) {
        if (const Ergebnis r = zahlPruefen(schueler->row(i), QStringLiteral("Schueler"), kNr); r.fehlgeschlagen())
            return r;
        const QVariant n = nummer(schueler->row(i));
        // No remark row in the source: the pupil's row here stays as it is.
        const auto wo = erste.constFind(n.toLongLong());
        if (wo == erste.cend())
            continue;
        const auto b = zeilen->row(*wo);
        if (const Ergebnis r = zahlPruefen(b, QStringLiteral("ZBemerkung"), kNr); r.fehlgeschlagen())
            return r;
        ziel << Bemerkung{n, nummer(b), b.text(QStringLiteral("BemNeig")), b.text(QStringLiteral("BemNoten")),
                          b.text(QStringLiteral("BemEntw"))};
    }
    return ziel.isEmpty() ? Ergebnis::NichtsGefunden : Ergebnis::Erledigt;
}

Ergebnis lese(int gruppe, Database& quelle, const QString& stufe, Gelesen& g)
{
    // A group's numbers are checked with its read: one that is none fails the group.
    const auto geprueft = [](Ergebnis r, const ResultSet& rs, const QString& tabelle, const QStringList& spalten) {
        return r.erledigt() ? zahlenPruefen(rs, tabelle, spalten) : r;
    };
    switch (gruppe) {
    case GSchueler:
        return geprueft(liesTabelle(quelle, QStringLiteral("Schueler"), QStringLiteral("SELECT rowid, * FROM Schueler"),
                                    {}, g.schueler),
                        g.schueler, QStringLiteral("Schueler"), {kNr});
    case GBemerkungen:
        return liesBemerkungen(quelle, stufe, g.bemerkungen);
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

void bemerkungen(const QList<Bemerkung>& liste, Transaction& t, const QString& stufe)
{
    const QString zeile = QStringLiteral("SELECT rowid, * FROM ZBemerkung WHERE SchNummer = ? AND Stufe = ?");
    for (const Bemerkung& b : liste) {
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

void versaeumnisse(const ResultSet& rs, Transaction& t, const QString& stufe)
{
    if (!t.exec(QStringLiteral("DELETE FROM FehlzSch WHERE Stufe = ?"), {stufe}))
        return;
    // The columns in the order of kFehlzeiten.
    const QString insert = QStringLiteral(
        "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU, Versp) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < rs.size(); ++i) {
        const auto r = rs.row(i);
        SqlParams werte{nummer(r), stufe};
        for (const QString& s : kFehlzeiten)
            werte << zahl(r, s);
        if (!t.exec(insert, werte))
            return;
    }
}

void kompetenzen(const ResultSet& rs, Transaction& t, const QString& stufe)
{
    if (!t.exec(QStringLiteral("DELETE FROM Kompetenzen WHERE Stufe = ? AND KompArt = ?"), {stufe, kFueb}))
        return;
    // The columns in the order of kKompetenzText.
    const QString insert = QStringLiteral("INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, "
                                          "Komp4, Zusatz) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < rs.size(); ++i) {
        const auto r = rs.row(i);
        // The chosen code, also where the source keeps it as a number (71).
        SqlParams werte{nummer(r), stufe, r.text(QStringLiteral("KompArt"))};
        for (int k = 1; k <= 4; ++k)
            werte << kompetenzString(r, QStringLiteral("Komp%1").arg(k));
        werte << r.text(QStringLiteral("Zusatz"));
        if (!t.exec(insert, werte))
            return;
    }
}

bool gleicheDatei(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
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

Bericht uebernehme(Database& quelle, Database& ziel, const Auswahl& a, const QString& stufe)
{
    Bericht bericht;
    QString unlesbar[kGruppen];
    bericht.ergebnis = quellePruefen(quelle, a, unlesbar);
    if (bericht.ergebnis.fehlgeschlagen())
        return bericht;
    // Everything is read first: a group whose source fails half way writes nothing.
    Gelesen g;
    Ergebnis stand[kGruppen];
    for (int i = 0; i < kGruppen; ++i)
        if (gewaehlt(a, i))
            stand[i] = unlesbar[i].isEmpty() ? lese(i, quelle, stufe, g) : Ergebnis::fehler(unlesbar[i]);

    // The first failing statement rolls the run back; the groups after it are skipped.
    Transaction t(ziel, Transaction::Meldung::Still);
    if (t.ok() && gewaehlt(a, GSchueler) && stand[GSchueler].erledigt())
        schuelerdaten(g.schueler, t);
    if (t.ok() && gewaehlt(a, GBemerkungen) && stand[GBemerkungen].erledigt())
        bemerkungen(g.bemerkungen, t, stufe);
    if (t.ok() && gewaehlt(a, GVersaeumnisse) && stand[GVersaeumnisse].erledigt())
        versaeumnisse(g.fehlzeiten, t, stufe);
    if (t.ok() && gewaehlt(a, GKompetenzen) && stand[GKompetenzen].erledigt())
        kompetenzen(g.kompetenzen, t, stufe);
    bericht.ergebnis = t.abschliessen();
    if (bericht.ergebnis.fehlgeschlagen()) {
        bericht.ergebnis =
            Ergebnis::fehler(bericht.ergebnis.grund() + QStringLiteral("\n\nEs wurde nichts übernommen."));
        return bericht;
    }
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
    return absaetze.join(QStringLiteral("\n\n"));
}

QString nichtsGewaehlt()
{
    return QStringLiteral("Was soll übernommen werden?");
}

Bericht Notenimport(const Auswahl& auswahl, const QString& halbjahrZeile)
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
    Question backup;
    backup.message = QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?");
    backup.actionCaption = QStringLiteral("Speichern");
    backup.cancelCaption = QStringLiteral("Ende");
    if (Dialogs::ask(backup))
        globalsModule::Sicherungskopie1();

    // Only read: the source is opened read-only.
    Database quelle;
    if (quelle.open(pfad, ClassDatabase::key(), Database::Zugriff::NurLesen) != Database::OpenResult::Ok) {
        QString grund = QStringLiteral("Konnte Datenbank nicht öffnen.");
        // Another program's lock passes; the teacher is told to close it.
        if (quelle.belegt())
            grund += QStringLiteral("\n\n") + quellgrund(quelle) + QStringLiteral(" Es wurde nichts übernommen.");
        bericht.ergebnis = Ergebnis::fehler(grund);
        return bericht;
    }
    return uebernehme(quelle, ziel, auswahl, stufe);
}
} // namespace DatenUpdate

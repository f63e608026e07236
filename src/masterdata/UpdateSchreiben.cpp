#include "masterdata/UpdateSchreiben.h"

#include "masterdata/SchuelerZeilen.h"
#include "shared/Database.h"

#include <algorithm>
#include <functional>

namespace DatenUpdate {
void schuelerdaten(const ResultSet& rs, const Plan& plan, Transaction& t)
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
    // The pupils under the plan's numbers give way; a row under no number is left alone.
    for (const Fall& f : plan)
        if (f.hier && !t.exec(QStringLiteral("DELETE FROM Schueler WHERE SchNummer = ?"), {f.nummer}))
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

void mitnehmen(const Plan& plan, Transaction& t)
{
    // All deletes first: a row that goes frees its place for one that comes.
    for (const Fall& f : plan)
        for (const ZielZeile& z : f.weg)
            if (!t.exec(QStringLiteral("DELETE FROM ") + SchuelerZeilen::bezeichner(z.tabelle) +
                            QStringLiteral(" WHERE rowid = ?"),
                        {z.rowid}))
                return;
    for (const Fall& f : plan)
        for (const ZielZeile& z : f.mitgehen)
            if (!t.exec(QStringLiteral("UPDATE ") + SchuelerZeilen::bezeichner(z.tabelle) +
                            QStringLiteral(" SET SchNummer = ? WHERE rowid = ?"),
                        {*f.dortNr, z.rowid}))
                return;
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

} // namespace DatenUpdate

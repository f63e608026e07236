/*
 * Holds the subject rows and overall rows of one stage code and grid kind in two hashes by pupil
 * number, so that lookups need no select of their own. Loading fills both and notes the database's
 * state; while that state is unchanged, later calls reuse the rows. A write run calls bereit in
 * its transaction, then the write methods, which change the database first and the hashes after
 * it, and finally abgeschlossen with the transaction's result.
 */
#include "competence/KompetenzBestand.h"

#include "shared/Zahlen.h"

#include <algorithm>

namespace {
QString text(const ResultSet& rs, int zeile, int spalte)
{
    const QVariant& v = rs.m_rows[zeile][spalte];
    return v.isNull() ? QString() : v.toString();
}
} // namespace

KompetenzBestand::KompetenzBestand(Database& db, const QString& stufe, const QString& kompArt)
    : m_db(db), m_stufe(stufe), m_kompArt(kompArt)
{
}

KompetenzBestand::KompetenzBestand(Database& db, const QString& stufe, const QString& kompArt, int schNummer)
    : m_db(db), m_stufe(stufe), m_kompArt(kompArt), m_nur(schNummer)
{
}

// Both conditions count: rows loaded completely, and a database state equal to the one noted with
// them.
bool KompetenzBestand::aktuell()
{
    return m_geladen && m_db.stand() == m_stand;
}

// Runs both selects through the function passed in, so the same code reads inside or outside a
// transaction. The rows count as loaded only at the very end: if the second select fails, the
// subject rows already fetched are not taken as current.
bool KompetenzBestand::laden(const std::function<std::optional<ResultSet>(const QString&, const SqlParams&)>& select)
{
    m_geladen = false;
    m_fach.clear();
    m_gesamt.clear();
    SqlParams p{m_stufe, m_kompArt};
    QString nur;
    if (m_nur) {
        nur = QStringLiteral(" AND SchNummer = ?");
        p << *m_nur;
    }
    const auto fach = select(QStringLiteral("SELECT rowid, SchNummer, Fach, Komp1, Komp2, Komp3, Komp4 FROM "
                                            "KompetenzenFach WHERE Stufe = ? AND KompArt = ?") +
                                 nur + QStringLiteral(" ORDER BY rowid"),
                             p);
    if (!fach)
        return false;
    const auto gesamt =
        select(QStringLiteral("SELECT rowid, SchNummer, Komp1, Komp2, Komp3, Komp4 FROM Kompetenzen WHERE Stufe = ? "
                              "AND KompArt = ?") +
                   nur + QStringLiteral(" ORDER BY rowid"),
               p);
    if (!gesamt)
        return false;
    for (int i = 0; i < fach->size(); ++i) {
        // With a single pupil the select has already matched the number, so it is used as the key
        // directly; otherwise a row whose number does not read as an integer is left out.
        const auto nr = m_nur ? std::optional<qint64>(*m_nur) : ResultSet::ganzzahl(fach->m_rows[i][1]);
        if (!nr)
            continue;
        FachZeile z;
        z.rowid = fach->m_rows[i][0].toLongLong();
        z.fach = text(*fach, i, 2);
        // Only text equals the subject code it is selected by.
        z.fachText = fach->m_rows[i][2].typeId() == QMetaType::QString;
        for (int a = 0; a < 4; ++a)
            z.komp[a] = text(*fach, i, 3 + a);
        m_fach[*nr] << z;
    }
    for (int i = 0; i < gesamt->size(); ++i) {
        const auto nr = m_nur ? std::optional<qint64>(*m_nur) : ResultSet::ganzzahl(gesamt->m_rows[i][1]);
        // Rows come in rowid order, so the first one of a pupil stays and later duplicates are
        // ignored.
        if (!nr || m_gesamt.contains(*nr))
            continue;
        Gesamt g{gesamt->m_rows[i][0].toLongLong(), {}};
        for (int a = 0; a < 4; ++a)
            g.komp[a] = text(*gesamt, i, 2 + a);
        m_gesamt.insert(*nr, g);
    }
    m_geladen = true;
    m_stand = m_db.stand();
    return true;
}

Ergebnis KompetenzBestand::aktualisieren()
{
    if (aktuell())
        return Ergebnis::Erledigt;
    if (!laden([this](const QString& sql, const SqlParams& p) { return m_db.query(sql, p); }))
        return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + m_db.lastError());
    return Ergebnis::Erledigt;
}

// Must succeed before schreibeFach or schreibeGesamt in the same transaction: they decide between
// update and insert from the rows in memory alone, so outdated rows could lead to a second row for
// a key.
bool KompetenzBestand::bereit(Transaction& t)
{
    if (!t.ok())
        return false;
    if (aktuell())
        return true;
    return laden([&t](const QString& sql, const SqlParams& p) { return t.query(sql, p); });
}

QList<KompetenzBestand::FachZeile> KompetenzBestand::fachZeilen(int schNummer) const
{
    return m_fach.value(schNummer);
}

std::optional<std::array<QString, 4>> KompetenzBestand::gesamt(int schNummer) const
{
    const auto it = m_gesamt.constFind(schNummer);
    if (it == m_gesamt.cend())
        return std::nullopt;
    return it->komp;
}

bool KompetenzBestand::schreibeFach(Transaction& t, int schNummer, const QString& fach,
                                    const std::array<QString, 4>& komp)
{
    // Creates an empty list for a pupil without rows, which the insert below then fills.
    QList<FachZeile>& zeilen = m_fach[schNummer];
    const auto z =
        std::find_if(zeilen.begin(), zeilen.end(), [&](const FachZeile& r) { return r.fachText && r.fach == fach; });
    if (z != zeilen.end()) {
        if (!t.exec(QStringLiteral("UPDATE KompetenzenFach SET Komp1 = ?, Komp2 = ?, Komp3 = ?, Komp4 = ?, Fach = ? "
                                   "WHERE rowid = ?"),
                    {komp[0], komp[1], komp[2], komp[3], fach, z->rowid}))
            return false;
        // Memory follows only after the statement succeeded, so a failed update leaves the known
        // row as it was.
        z->komp = komp;
        return true;
    }
    if (!t.exec(QStringLiteral("INSERT INTO KompetenzenFach (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, "
                               "Fach) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {schNummer, m_stufe, m_kompArt, komp[0], komp[1], komp[2], komp[3], fach}))
        return false;
    const FachZeile neu{m_db.lastInsertRowId(), fach, komp, true};
    // Placed by rowid, not appended, because the search above takes the first match: with rows 4
    // and 9 known, a new row 7 goes between them.
    zeilen.insert(std::upper_bound(zeilen.begin(), zeilen.end(), neu,
                                   [](const FachZeile& a, const FachZeile& b) { return a.rowid < b.rowid; }),
                  neu);
    return true;
}

bool KompetenzBestand::schreibeGesamt(Transaction& t, int schNummer, const std::array<QString, 4>& werte,
                                      const std::array<bool, 4>& mitWert, const std::array<QString, 4>& neu)
{
    const auto it = m_gesamt.find(schNummer);
    if (it != m_gesamt.end()) {
        QStringList setzen;
        SqlParams p;
        // Columns and values are collected in step: with areas 1 and 3 marked, the statement sets
        // "Komp1 = ?, Komp3 = ?" and the rowid is bound last.
        for (int i = 0; i < 4; ++i)
            if (mitWert[i]) {
                setzen << QStringLiteral("Komp%1 = ?").arg(i + 1);
                p << werte[i];
            }
        // With no area marked an existing row needs no statement, whereas a pupil without a row
        // still gets one below, filled from neu.
        if (setzen.isEmpty())
            return t.ok();
        p << it->rowid;
        if (!t.exec(QStringLiteral("UPDATE Kompetenzen SET ") + setzen.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE rowid = ?"),
                    p))
            return false;
        for (int i = 0; i < 4; ++i)
            if (mitWert[i])
                it->komp[i] = werte[i];
        return true;
    }
    std::array<QString, 4> k;
    for (int i = 0; i < 4; ++i)
        k[i] = mitWert[i] ? werte[i] : neu[i];
    if (!t.exec(QStringLiteral("INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, "
                               "Zusatz) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {schNummer, m_stufe, m_kompArt, k[0], k[1], k[2], k[3], QString()}))
        return false;
    m_gesamt.insert(schNummer, {m_db.lastInsertRowId(), k});
    return true;
}

// The write methods have already changed the hashes, so after a failure these may hold values that
// were never committed and are dropped. After a success the new database state is noted, so the
// run's own writes do not force another read.
void KompetenzBestand::abgeschlossen(const Ergebnis& r)
{
    if (r.fehlgeschlagen())
        m_geladen = false;
    else if (m_geladen)
        m_stand = m_db.stand();
}

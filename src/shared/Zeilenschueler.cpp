/*
 * Guards windows that save many pupils at once against numbers that have changed hands since
 * loading. lade records who stands under each number when the window opens. Before the save,
 * pruefe compares those records with the database and sorts out the rows that no longer fit. Its
 * result is indices into the list it was given, so the caller must keep the rows in the same order
 * between the two steps.
 */
#include "shared/Zeilenschueler.h"

#include "shared/Database.h"
#include "shared/Lesefehler.h"

#include <QHash>

namespace Zeilenschueler {
Ergebnis lade(Database& db, const QList<int>& nummern, QList<SchuelerIdentitaet::Schueler>& schueler)
{
    schueler.clear();
    // One read of the pupils, each number's first row as SchuelerIdentitaet::lies
    // takes it: a select per row made a year group's list cost more than its pupils.
    const auto rs = db.query(QStringLiteral("SELECT rowid, SchNummer, Name, Vorname FROM Schueler ORDER BY rowid"));
    // schueler is already empty here, so a failed read leaves no pupils of an earlier load behind.
    if (!rs)
        return Lesefehler::ausDatenbank(db);
    const QSet<int> gesucht(nummern.cbegin(), nummern.cend());
    QHash<int, SchuelerIdentitaet::Schueler> erste;
    for (int i = 0; i < rs->size(); ++i) {
        const auto r = rs->row(i);
        const auto n = r.ganzzahl32(QStringLiteral("SchNummer"));
        // Where several rows share a number, the one with the lowest rowid wins, because the query
        // is sorted by it and later rows are passed over. A row whose number cannot be read as an
        // integer is skipped.
        if (n && gesucht.contains(*n) && !erste.contains(*n))
            erste.insert(*n, {*n, r.text(QStringLiteral("Name")), r.text(QStringLiteral("Vorname"))});
    }
    // The result follows the order of nummern, repeats included: for 7, 3, 7 with no pupil 3 it
    // holds pupil 7, a nameless entry for 3, and pupil 7 again.
    for (int n : nummern)
        schueler << erste.value(n, SchuelerIdentitaet::Schueler{n, {}, {}});
    return Ergebnis::Erledigt;
}

Ergebnis pruefe(Database& db, const QList<SchuelerIdentitaet::Schueler>& zeilen, QSet<int>& fremd, QString& meldung)
{
    fremd.clear();
    meldung.clear();
    QStringList namen;
    for (int i = 0; i < zeilen.size(); ++i) {
        const SchuelerIdentitaet::Schueler& s = zeilen[i];
        if (SchuelerIdentitaet::nochDerselbe(db, s).erledigt())
            continue;
        // Why not: who has the number now, or that it cannot be read.
        SchuelerIdentitaet::Schueler jetzt;
        const Ergebnis r = SchuelerIdentitaet::lies(db, s.nummer, jetzt);
        // The rows found so far are dropped, so a failed check never looks like a partial result;
        // meldung is still empty, since it is filled only after the loop.
        if (r.fehlgeschlagen()) {
            fremd.clear();
            return Ergebnis::fehler(r.grund() + QStringLiteral("\n\nEs wurde nichts gespeichert."));
        }
        const QString nr = QStringLiteral("Nr. %1").arg(s.nummer);
        namen << QStringLiteral("„") + s.text() + QStringLiteral("“ (") + nr + QStringLiteral("): ") +
                     (r.erledigt() ? QStringLiteral("Unter ") + nr + QStringLiteral(" steht inzwischen „") +
                                         jetzt.text() + QStringLiteral("“.")
                                   : QStringLiteral("Unter ") + nr + QStringLiteral(" gibt es keinen Schüler mehr."));
        // The position in zeilen, not the pupil's number.
        fremd.insert(i);
    }
    // The text speaks of the other rows as already saved, so it is meant to be shown after the
    // caller has saved them.
    if (!namen.isEmpty())
        meldung = QStringLiteral("Für diese Schüler wurde nichts gespeichert, denn ihre Nummer nennt in der "
                                 "Klassen-Datenbank inzwischen ein anderes Kind oder keines:\n\n") +
                  namen.join(QLatin1Char('\n')) +
                  QStringLiteral("\n\nDie Eingaben der anderen Schüler wurden gespeichert. Bitte schließen Sie das "
                                 "Fenster und öffnen Sie es wieder: Es zeigt dann die Schüler, wie sie jetzt "
                                 "gespeichert sind.");
    return Ergebnis::Erledigt;
}
} // namespace Zeilenschueler

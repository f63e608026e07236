#include "shared/Zeilenschueler.h"

#include "shared/Database.h"

namespace Zeilenschueler {
Ergebnis lade(Database& db, const QList<int>& nummern, QList<SchuelerIdentitaet::Schueler>& schueler)
{
    schueler.clear();
    for (int n : nummern) {
        SchuelerIdentitaet::Schueler s;
        if (const Ergebnis r = SchuelerIdentitaet::lies(db, n, s); r.fehlgeschlagen()) {
            schueler.clear();
            return r;
        }
        schueler << s;
    }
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
        if (r.fehlgeschlagen()) {
            fremd.clear();
            return Ergebnis::fehler(r.grund() + QStringLiteral("\n\nEs wurde nichts gespeichert."));
        }
        const QString nr = QStringLiteral("Nr. %1").arg(s.nummer);
        namen << QStringLiteral("„") + s.text() + QStringLiteral("“ (") + nr + QStringLiteral("): ") +
                     (r.erledigt() ? QStringLiteral("Unter ") + nr + QStringLiteral(" steht inzwischen „") +
                                         jetzt.text() + QStringLiteral("“.")
                                   : QStringLiteral("Unter ") + nr + QStringLiteral(" gibt es keinen Schüler mehr."));
        fremd.insert(i);
    }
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

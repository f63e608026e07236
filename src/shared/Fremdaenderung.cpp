/*
 * Runs a save as repeated transactions and asks the teacher before it overwrites values changed
 * elsewhere.
 */
#include "shared/Fremdaenderung.h"

#include "shared/Dialogs.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

namespace Fremdaenderung {
namespace {
// "Albers, Jonas", "Albers, Jonas und Becker, Lea", "A, B, C und 4 weitere".
QString namen(const QList<int>& schueler)
{
    constexpr int kGenannt = 3;
    QStringList n;
    for (int i = 0; i < schueler.size() && i < kGenannt; ++i) {
        const QString name = globalsModule::SchuelerName3(schueler[i]);
        n << (name.isEmpty() ? QStringLiteral("Nr. %1").arg(schueler[i]) : name);
    }
    // Five pupils give three names and "2 weitere".
    if (schueler.size() > kGenannt)
        n << QStringLiteral("%1 weitere").arg(schueler.size() - kGenannt);
    return Textwerkzeuge::aufzaehlung(n);
}
} // namespace

bool ueberschreiben(const QString& was, const QList<int>& schueler)
{
    Question q;
    q.message = was + (schueler.isEmpty() ? QString() : QStringLiteral(" von ") + namen(schueler)) +
                QStringLiteral(" wurden geändert, seit sie hier geladen wurden (in einem anderen Programm oder "
                               "Fenster).");
    q.explanation = QStringLiteral("\"Überschreiben\" speichert die Eingaben hier; die andere Änderung geht dann "
                                   "verloren.\n\"Abbrechen\" speichert nichts; die Eingaben bleiben hier stehen.");
    q.actionCaption = QStringLiteral("Überschreiben");
    q.cancelCaption = QStringLiteral("Abbrechen");
    q.defaultCaption = q.cancelCaption; // overwriting loses the other change
    return Dialogs::ask(q);
}

Ausgang speichere(Database& db, const QString& was, const Versuch& versuch)
{
    for (;;) {
        QList<int> geaendert;
        {
            // The inner block ends the transaction's life before the question below opens.
            Transaction t(db, Transaction::Meldung::Still);
            geaendert = versuch(t);
            // A failed transaction also ends here, even when changed pupils were reported: the
            // caller gets the error and no question is asked.
            if (geaendert.isEmpty() || !t.ok())
                return {t.abschliessen()};
            t.rollback();
        }
        // "Überschreiben" goes round again with a new transaction. The try must have taken over
        // the stored values by then, or it would report the same pupils each time; a change made
        // while the question was open is still noticed and asked about.
        if (!ueberschreiben(was, geaendert))
            return {Ergebnis::Erledigt, true};
    }
}
} // namespace Fremdaenderung

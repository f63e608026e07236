#include "masterdata/UpdateFrage.h"

#include "shared/Dialogs.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

namespace DatenUpdate {
using Textwerkzeuge::inAnfuehrung;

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
} // namespace DatenUpdate

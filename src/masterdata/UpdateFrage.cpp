#include "masterdata/UpdateFrage.h"

#include "shared/Dialogs.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

namespace DatenUpdate {
namespace {
using Textwerkzeuge::inAnfuehrung;

// The sentences for one number, each told whether it takes something from
// a child (warnt) or only says what follows him.
struct Saetze {
    QStringList text;
    bool warnt = false;
    void warnung(const QString& t)
    {
        text << t;
        warnt = true;
    }
};

// What a number's line speaks of: the plan's case and the words it shares.
struct Zeile {
    const Fall& f;
    QString halbjahr; // " (7/1)"
    QStringList umbenannt;
    Saetze s;

    QString nr() const { return QStringLiteral("Nr. %1").arg(f.nummer); }
    QString hier() const { return inAnfuehrung(f.hier->text()); }
    QString dort() const { return f.dort ? inAnfuehrung(f.dort->text()) : QString(); }
    // "mit ihm", "mit ihr"
    QString mit() const { return f.weiblich ? QStringLiteral("mit ihr") : QStringLiteral("mit ihm"); }
    QString arten(const QList<int>& liste) const
    {
        QStringList t;
        for (const auto& [gruppe, art] : {std::pair{GBemerkungen, QStringLiteral("Zeugnisbemerkungen")},
                                          std::pair{GKompetenzen, QStringLiteral("Kompetenzbewertungen")},
                                          std::pair{GVersaeumnisse, QStringLiteral("Fehlzeiten")}})
            if (liste.contains(gruppe))
                t << art;
        return Textwerkzeuge::aufzaehlung(t) + halbjahr;
    }
    // Whose the source's rows under the number are.
    QString quellzeilen() const
    {
        return f.dort ? QStringLiteral(" von ") + dort()
                      : QStringLiteral(", die in der gewählten Datenbank unter ") + nr() +
                            QStringLiteral(" ohne Schüler stehen,");
    }
    // What becomes of his files when his name changes.
    QString dateien() const
    {
        const QString von = QStringLiteral("; die Dateien von ") + hier();
        if (f.dateien != Dateien::Umbenennen)
            return von + QStringLiteral(" werden nicht umbenannt, weil der eine oder der andere Name auch einen "
                                        "anderen Schüler bezeichnet");
        return umbenannt.isEmpty() ? QString()
                                   : von + QStringLiteral(" werden umbenannt: ") + umbenannt.join(QStringLiteral(", "));
    }

    // Rows left here by a pupil who is gone would become the source pupil's.
    void ohneSchueler()
    {
        if (f.mitSchuelern && f.dort && !f.bleiben.isEmpty())
            s.warnung(QStringLiteral("die ") + Textwerkzeuge::aufzaehlung(f.bleiben) +
                      QStringLiteral(", die hier unter ") + nr() + QStringLiteral(" ohne Schüler stehen, gingen an ") +
                      dort() + QStringLiteral(" über."));
    }
    void schicksal()
    {
        switch (f.schicksal) {
        case Schicksal::Bleibt:
            break;
        case Schicksal::Umbenannt:
            s.text << hier() + QStringLiteral(" heißt in der gewählten Datenbank ") + inAnfuehrung(f.seinName->text()) +
                          dateien() + QLatin1Char('.');
            break;
        case Schicksal::Umnummeriert:
            s.text << hier() + QStringLiteral(" hat in der gewählten Datenbank die Nr. %1").arg(*f.dortNr) +
                          (f.umbenannt() ? QStringLiteral(" und heißt dort ") + inAnfuehrung(f.seinName->text())
                                         : QString()) +
                          (f.mitIhm.isEmpty() ? QString()
                                              : QStringLiteral("; ") + mit() + QStringLiteral(" gehen: die ") +
                                                    Textwerkzeuge::aufzaehlung(f.mitIhm)) +
                          (f.umbenannt() ? dateien() : QString()) + QLatin1Char('.');
            if (!f.versperrt.isEmpty())
                s.warnung(QStringLiteral("die ") + Textwerkzeuge::aufzaehlung(f.versperrt) + QStringLiteral(" von ") +
                          hier() +
                          QStringLiteral(" würden gelöscht, weil unter Nr. %1 schon solche ohne Schüler "
                                         "stehen.")
                              .arg(*f.dortNr));
            break;
        case Schicksal::Entfernt:
            s.warnung(hier() +
                      QStringLiteral(" ist in der gewählten Datenbank nicht verzeichnet und verlässt die Klasse") +
                      (f.mitIhm.isEmpty()
                           ? QString()
                           : QStringLiteral("; ") + mit() + QStringLiteral(" gehen: die ") +
                                 Textwerkzeuge::aufzaehlung(f.mitIhm) + QStringLiteral(", die gelöscht werden")) +
                      QLatin1Char('.'));
            break;
        }
    }
    // His rows of the half-year that give way to nothing of his: to empty
    // rows of his, to rows of another child (or of nobody), or to none.
    void verluste()
    {
        QList<int> leer, fremd, weg;
        for (int gruppe : f.verloren)
            (f.geleert.contains(gruppe) ? leer : f.ersetzt.contains(gruppe) ? fremd : weg) << gruppe;
        const QString von = QStringLiteral(" von ") + hier();
        if (!leer.isEmpty())
            s.warnung(QStringLiteral("die ") + arten(leer) + von +
                      QStringLiteral(" würden durch leere Einträge der gewählten Datenbank ersetzt."));
        if (!fremd.isEmpty())
            s.warnung(QStringLiteral("die ") + arten(fremd) + von + QStringLiteral(" würden durch die") +
                      quellzeilen() + QStringLiteral(" ersetzt."));
        // Without the pupils, the source's rows of another child (or of
        // nobody) come to the child here.
        if (!f.mitSchuelern && (f.anderes || !f.dort) && !f.neu.isEmpty())
            s.warnung(QStringLiteral("die ") + arten(f.neu) + quellzeilen() + QStringLiteral(" würden bei ") + hier() +
                      QStringLiteral(" eingetragen."));
        if (!weg.isEmpty())
            s.warnung(QStringLiteral("die ") + arten(weg) + von + QStringLiteral(" würden gelöscht."));
    }
    // Rows the run would store under a number nobody has after it.
    void herrenlos()
    {
        if (!f.danach() && !f.kommen().isEmpty())
            s.warnung(QStringLiteral("die ") + arten(f.kommen()) + quellzeilen() +
                      QStringLiteral(" würden hier ohne Schüler gespeichert."));
    }
    // "Nr. 31 ist hier „A“, in der gewählten Datenbank „B“: " before the sentences.
    void einleiten()
    {
        for (qsizetype i = 1; i < s.text.size(); ++i)
            s.text[i][0] = s.text[i][0].toUpper();
        // Without the pupils nobody is renumbered: where the source has him is told.
        const QString anderswo = !f.mitSchuelern && f.dortNr ? QStringLiteral(" (") + hier() +
                                                                   QStringLiteral(" hat dort Nr. %1)").arg(*f.dortNr)
                                                             : QString();
        s.text = QStringList{nr() + QStringLiteral(" ist hier ") + (f.hier ? hier() : QStringLiteral("niemand")) +
                             QStringLiteral(", in der gewählten Datenbank ") +
                             (f.dort ? dort() : QStringLiteral("niemand")) + anderswo + QStringLiteral(": ") +
                             s.text.join(QLatin1Char(' '))};
    }
};

// The question's line for one number; none when the plan changes nothing
// there worth a word.
Saetze frageZeile(const Fall& f, const QString& halbjahr, const QStringList& umbenannt)
{
    Zeile z{f, halbjahr, umbenannt, {}};
    if (f.hier) {
        z.schicksal();
        z.verluste();
    } else {
        z.ohneSchueler();
    }
    z.herrenlos();
    if (!z.s.text.isEmpty())
        z.einleiten();
    return z.s;
}
} // namespace

Frage frage(const Plan& plan, const QString& stufe, const QHash<int, QStringList>& umbenannt,
            const QStringList& beiseite)
{
    const QString halbjahr = QStringLiteral(" (") + globalsModule::StufeHj(stufe) + QLatin1Char(')');
    Frage fr;
    for (const Fall& f : plan) {
        const Saetze s = frageZeile(f, halbjahr, umbenannt.value(f.nummer));
        fr.zeilen << s.text;
        fr.warnt = fr.warnt || s.warnt;
    }
    if (!beiseite.isEmpty()) {
        fr.zeilen << QStringLiteral("\nDie Dateien der entfernten Schüler würden nicht gelöscht, sondern in "
                                    "einen Ordner „") +
                         SchuelerDateien::ablageName() +
                         QStringLiteral("“ neben ihnen gelegt, in dem das Programm keine Datei sucht:\n") +
                         beiseite.join(QLatin1Char('\n'));
        fr.warnt = true;
    }
    return fr;
}

bool trotzdemUebernehmen(const Frage& frage)
{
    Question q;
    q.message = QStringLiteral("Beim Übernehmen würden Schüler entfernt oder Daten eines Kindes gelöscht, einem "
                               "anderen gegeben oder ohne Schüler gelassen:\n\n") +
                frage.zeilen.join(QLatin1Char('\n')) + QStringLiteral("\n\nSoll trotzdem übernommen werden?");
    q.explanation = QStringLiteral("Mit „Nichts übernehmen“ bleibt die Klassen-Datenbank, wie sie ist.");
    q.actionCaption = QStringLiteral("Trotzdem übernehmen");
    q.cancelCaption = QStringLiteral("Nichts übernehmen");
    q.defaultCaption = q.cancelCaption;
    return Dialogs::ask(q);
}
} // namespace DatenUpdate

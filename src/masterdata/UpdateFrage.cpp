#include "masterdata/UpdateFrage.h"

#include "shared/Dialogs.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

namespace DatenUpdate {
namespace {
using Textwerkzeuge::inAnfuehrung;

QList<int> auch(const QList<int>& liste, const QList<int>& in)
{
    QList<int> r;
    for (int x : liste)
        if (in.contains(x))
            r << x;
    return r;
}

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

// The question's line for one number; "" when the plan changes nothing
// there worth a word.
Saetze frageZeile(const Fall& f, const QString& halbjahr, const QStringList& umbenannt)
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
    const QString nr = QStringLiteral("Nr. %1").arg(f.nummer);
    const QString dortText = f.dort.isEmpty() ? QString() : namensliste(f.dort, QStringLiteral(" oder "), true);
    // Whose the source's rows under the number are.
    const QString quellzeilen = f.dort.isEmpty() ? QStringLiteral(", die in der gewählten Datenbank unter ") + nr +
                                                       QStringLiteral(" ohne Schüler stehen,")
                                                 : QStringLiteral(" von ") + dortText;
    const QString bleiben = Textwerkzeuge::aufzaehlung(f.bleiben);
    Saetze s;
    if (!f.hier) {
        // Rows left here by a pupil who is gone would become the source pupil's.
        if (f.mitSchuelern && !f.dort.isEmpty() && !f.bleiben.isEmpty())
            s.warnung(QStringLiteral("die ") + bleiben + QStringLiteral(", die hier unter ") + nr +
                      QStringLiteral(" ohne Schüler stehen, gingen an ") + namensliste(f.dort, {}, true) +
                      QStringLiteral(" über."));
    } else {
        const QString hier = inAnfuehrung(f.hier->text());
        const QString andere = namensliste(f.dort, {}, true);
        switch (f.schicksal) {
        case Schicksal::Bleibt:
            break;
        case Schicksal::Umbenannt:
            s.text << hier + QStringLiteral(" heißt in der gewählten Datenbank ") + andere +
                          (f.dateien != Dateien::Umbenennen
                               ? QStringLiteral("; seine Dateien werden nicht umbenannt, weil der eine oder der "
                                                "andere Name auch einen anderen Schüler bezeichnet.")
                           : umbenannt.isEmpty() ? QStringLiteral(".")
                                                 : QStringLiteral("; seine Dateien werden umbenannt: ") +
                                                       umbenannt.join(QStringLiteral(", ")) + QLatin1Char('.'));
            break;
        case Schicksal::Umnummeriert: {
            QStringList t;
            for (int m : f.dortNr)
                t << QString::number(m);
            s.text << hier + QStringLiteral(" hat in der gewählten Datenbank die Nr. ") + t.join(QStringLiteral(", ")) +
                          (f.mitgehen.isEmpty() ? QStringLiteral(".") : QStringLiteral("; seine Einträge gehen mit."));
            if (!f.bleiben.isEmpty())
                s.warnung(QStringLiteral("die ") + bleiben + QStringLiteral(" von ") + hier +
                          (f.anderes ? QStringLiteral(" gingen an ") + andere + QStringLiteral(" über.")
                                     : QStringLiteral(" blieben ohne Schüler.")));
            break;
        }
        case Schicksal::Entfernt:
            if (f.anderes)
                s.warnung(f.bleiben.isEmpty()
                              ? hier + QStringLiteral(" würde durch ") + andere + QStringLiteral(" ersetzt.")
                              : QStringLiteral("die ") + bleiben + QStringLiteral(" von ") + hier +
                                    QStringLiteral(" gingen an ") + andere + QStringLiteral(" über."));
            else
                s.warnung(hier + (f.bleiben.isEmpty()
                                      ? QStringLiteral(" würde entfernt.")
                                      : QStringLiteral(" würde entfernt, die ") + bleiben + QStringLiteral(" von ") +
                                            hier + QStringLiteral(" blieben ohne Schüler.")));
            break;
        }
        // His rows of the half-year that give way to rows the source has for
        // another child (or for nobody), and those that go without any.
        if (const QList<int> ersetzt = auch(f.verloren, f.ersetzt); !ersetzt.isEmpty())
            s.warnung(QStringLiteral("die ") + arten(ersetzt) + QStringLiteral(" von ") + hier +
                      QStringLiteral(" würden durch die") +
                      (f.dort.isEmpty() ? QStringLiteral(", die in der gewählten Datenbank unter ") + nr +
                                              QStringLiteral(" ohne Schüler stehen,")
                                        : QStringLiteral(" von ") + dortText) +
                      QStringLiteral(" ersetzt."));
        // Without the pupils, the source's rows of another child (or of
        // nobody) come to the child here.
        if (!f.mitSchuelern && (f.anderes || f.dort.isEmpty()) && !f.neu.isEmpty())
            s.warnung(QStringLiteral("die ") + arten(f.neu) + quellzeilen + QStringLiteral(" würden bei ") + hier +
                      QStringLiteral(" eingetragen."));
        if (const QList<int> geloescht = auch(f.verloren, f.geloescht); !geloescht.isEmpty())
            s.warnung(QStringLiteral("die ") + arten(geloescht) + QStringLiteral(" von ") + hier +
                      QStringLiteral(" würden gelöscht."));
    }
    // Rows the run would store under a number nobody has after it.
    if (!f.danach() && !f.kommen().isEmpty())
        s.warnung(QStringLiteral("die ") + arten(f.kommen()) + quellzeilen +
                  QStringLiteral(" würden hier ohne Schüler gespeichert."));
    if (s.text.isEmpty())
        return s;
    for (qsizetype i = 1; i < s.text.size(); ++i)
        s.text[i][0] = s.text[i][0].toUpper();
    // Without the pupils nobody is renumbered: where the source has him is told.
    QString anderswo;
    if (!f.mitSchuelern && !f.dortNr.isEmpty()) {
        QStringList t;
        for (int m : f.dortNr)
            t << QString::number(m);
        anderswo = QStringLiteral(" (") + inAnfuehrung(f.hier->text()) + QStringLiteral(" hat dort Nr. ") +
                   t.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    s.text = QStringList{
        nr + QStringLiteral(" ist hier ") + (f.hier ? inAnfuehrung(f.hier->text()) : QStringLiteral("niemand")) +
        QStringLiteral(", in der gewählten Datenbank ") +
        (f.dort.isEmpty() ? QStringLiteral("niemand") : namensliste(f.dort, QStringLiteral(" und "), true)) + anderswo +
        QStringLiteral(": ") + s.text.join(QLatin1Char(' '))};
    return s;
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

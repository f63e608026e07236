/*
 * Turns an update plan into the German wording the teacher reads, and turns his choices on
 * doubtful pairs back into data. Each number's case goes through one Zeile object, which collects
 * sentences and a warning mark; the question gathers these into its lines and joins the marks into
 * one. Pairs in doubt are put to him separately, and the answers come back with the names and
 * numbers needed to repeat them later. Wording used both before and after the run is shared, with
 * only the verb changed, so the two messages agree. Nothing here writes to a database or a file.
 */
#include "masterdata/UpdateFrage.h"

#include "shared/Dialogs.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

namespace DatenUpdate {
namespace {
using Textwerkzeuge::inAnfuehrung;

// The two answers for a pair in doubt, as asked and as repeated.
const QString kDerselbe = QStringLiteral("derselbe Schüler");
const QString kZweiKinder = QStringLiteral("zwei verschiedene Kinder");

// The groups' rows as the question names them: the report's cross-subject
// ratings are no grid rows ("Kompetenzbewertungen").
QString artenDer(const QList<int>& gruppen, const QString& halbjahr)
{
    // The kinds come out in the order of this table, not of gruppen: {GVersaeumnisse,
    // GBemerkungen} still names the remarks first. A group not in the table is passed over without
    // a word. The half-year is added once, after the whole list.
    QStringList t;
    for (const auto& [gruppe, art] : {std::pair{GBemerkungen, QStringLiteral("Zeugnisbemerkungen")},
                                      std::pair{GKompetenzen, QStringLiteral("fachübergreifenden Kompetenzen")},
                                      std::pair{GVersaeumnisse, QStringLiteral("Fehlzeiten")}})
        if (gruppen.contains(gruppe))
            t << art;
    return Textwerkzeuge::aufzaehlung(t) + halbjahr;
}

// The leading space belongs to the result, so it can be put straight after a word, and callers add
// none of their own.
QString halbjahrVon(const QString& stufe)
{
    return QStringLiteral(" (") + globalsModule::StufeHj(stufe) + QLatin1Char(')');
}

// The sentences for one number, each told whether it takes something from
// a child (warnt) or only says what follows him.
struct Saetze {
    QStringList text;
    // Once set it stays set: a later harmless sentence for the same number does not take the
    // warning back.
    bool warnt = false;
    void warnung(const QString& t)
    {
        text << t;
        warnt = true;
    }
};

// What a number's line speaks of: the plan's case and the words it shares.
struct Zeile {
    // Borrowed from the plan, as is dateiplan, so a Zeile must not outlive it. frageZeile keeps
    // its Zeile local and hands out only the sentences.
    const Fall& f;
    QString halbjahr; // " (7/1)"
    const SchuelerDateien::Dateiplan::Umbenennung* dateiplan;
    Saetze s;

    QString nr() const { return QStringLiteral("Nr. %1").arg(f.nummer); }
    // Needs f.hier to be set. schicksal and verluste rely on this, which is why frageZeile calls
    // them only for a number that has a pupil here; sein() asks the same of f.seinName.
    QString hier() const { return inAnfuehrung(f.hier->text()); }
    QString dort() const { return f.dort ? inAnfuehrung(f.dort->text()) : QString(); }
    QString sein() const { return inAnfuehrung(f.seinName->text()); }
    // "mit ihm", "mit ihr"
    QString mit() const { return f.weiblich ? QStringLiteral("mit ihr") : QStringLiteral("mit ihm"); }
    QString arten(const QList<int>& liste) const { return artenDer(liste, halbjahr); }
    // Why he is taken for the source's child of another name.
    QString warum() const
    {
        // An unset wie equals neither value and falls through to the empty text, as does a match
        // by name, which needs no explaining.
        if (f.wie == Wie::Nachname)
            return QStringLiteral(" (gleicher Vorname, gleiches Geburtsdatum)");
        if (f.wie == Wie::Antwort)
            return QStringLiteral(" (nach Ihrer Antwort)");
        return {};
    }
    // What becomes of his files when his name changes.
    QString dateien() const
    {
        // Every text returned starts with "; " and has no full stop, because the caller hangs it
        // on a sentence it closes itself.
        const QString von = QStringLiteral("; die Dateien von ") + hier();
        // This ruling for the pupil comes before the file plan is looked at, so a name that also
        // stands for another pupil is explained even when dateiplan is null.
        if (f.dateien != Dateien::Umbenennen)
            return von + QStringLiteral(" werden nicht umbenannt, weil der eine oder der andere Name auch einen "
                                        "anderen Schüler bezeichnet");
        if (!dateiplan)
            return {};
        if (!dateiplan->abgelehnt.isEmpty())
            return von + QStringLiteral(" werden nicht umbenannt: ") + dateiplan->abgelehnt;
        // Steps that set a file aside are left out here, since frage lists them together under a
        // heading of their own. If only such steps remain, nothing is said about renaming.
        QStringList umbenannt;
        for (const SchuelerDateien::Dateischritt& d : dateiplan->schritte)
            if (d.art != SchuelerDateien::Dateischritt::Art::Beiseite)
                umbenannt << d.zeile();
        return umbenannt.isEmpty() ? QString()
                                   : von + QStringLiteral(" werden umbenannt: ") + umbenannt.join(QStringLiteral(", "));
    }

    // Rows here without a pupil leave before the source's child gets the number.
    void ohneSchueler()
    {
        if (!f.herrenlos.isEmpty())
            s.warnung(QStringLiteral("die ") + Textwerkzeuge::aufzaehlung(f.herrenlos) +
                      QStringLiteral(", die hier unter ") + nr() +
                      QStringLiteral(" ohne Schüler stehen, würden gelöscht, bevor ") + dort() +
                      QStringLiteral(" die Nummer bekommt (wem sie gehören, weiß niemand)."));
    }
    void schicksal()
    {
        switch (f.schicksal) {
        // A pupil who stays usually adds no sentence; unless verluste finds something, his number
        // then does not appear in the question.
        case Schicksal::Bleibt:
            // Without the pupils nobody is renamed; whose rows he gets is told.
            if (f.seinName && !f.mitSchuelern && f.wie && *f.wie != Wie::Name)
                s.text << hier() + QStringLiteral(" heißt in der gewählten Datenbank ") + sein() + warum() +
                              (f.weiblich ? QStringLiteral("; ihre Einträge dort kommen zu ihr.")
                                          : QStringLiteral("; seine Einträge dort kommen zu ihm."));
            break;
        case Schicksal::Umbenannt:
            s.text << hier() + QStringLiteral(" heißt in der gewählten Datenbank ") + sein() + warum() + dateien() +
                          QLatin1Char('.');
            break;
        case Schicksal::Umnummeriert:
            // The number is filled into the literal alone, before the names are joined on, so a
            // "%1" inside a name is left as it is. The new name and the fate of the files both
            // hang on umbenannt(): a pupil who only changes his number gets neither.
            s.text << hier() + QStringLiteral(" hat in der gewählten Datenbank die Nr. %1").arg(*f.dortNr) +
                          (f.umbenannt() ? QStringLiteral(" und heißt dort ") + sein() : QString()) + warum() +
                          (f.mitIhm.isEmpty() ? QString()
                                              : QStringLiteral("; ") + mit() + QStringLiteral(" gehen: die ") +
                                                    Textwerkzeuge::aufzaehlung(f.mitIhm)) +
                          (f.umbenannt() ? dateien() : QString()) + QLatin1Char('.');
            break;
        case Schicksal::Entfernt:
            // The one fate that warns, since the pupil and his rows are lost; renaming and
            // renumbering only inform. verneint tells a removal that follows the teacher's answer
            // from one where the source simply lacks him.
            s.warnung(hier() +
                      (f.verneint ? QStringLiteral(" ist nach Ihrer Antwort in der gewählten Datenbank nicht "
                                                   "verzeichnet und verlässt die Klasse")
                                  : QStringLiteral(" ist in der gewählten Datenbank nicht verzeichnet und verlässt "
                                                   "die Klasse")) +
                      (f.mitIhm.isEmpty()
                           ? QString()
                           : QStringLiteral("; ") + mit() + QStringLiteral(" gehen: die ") +
                                 Textwerkzeuge::aufzaehlung(f.mitIhm) + QStringLiteral(", die gelöscht werden")) +
                      QLatin1Char('.'));
            break;
        }
    }
    // His typed values of the half-year that give way to nothing: rows the
    // source has none of his for, values his rows there leave empty.
    void verluste()
    {
        // The three lists are independent, so one child can get up to three warnings: a whole kind
        // replaced by empty entries, single values emptied, rows deleted.
        const QString von = QStringLiteral(" von ") + hier();
        if (!f.geleert.isEmpty())
            s.warnung(QStringLiteral("die ") + arten(f.geleert) + von +
                      QStringLiteral(" würden durch leere Einträge der gewählten Datenbank ersetzt."));
        if (!f.teils.isEmpty())
            s.warnung(QStringLiteral("in den ") + arten(f.teils) + von +
                      QStringLiteral(" würden eingetragene Werte durch leere der gewählten Datenbank ersetzt."));
        if (!f.verloren.isEmpty())
            s.warnung(QStringLiteral("die ") + arten(f.verloren) + von + QStringLiteral(" würden gelöscht."));
    }
    // "Nr. 31 ist hier „A“, in der gewählten Datenbank „B“: " before the sentences.
    void einleiten()
    {
        // Starts at 1 because the first sentence follows the colon of the introduction and keeps
        // its small letter: "die Fehlzeiten" stays as it is in first place and becomes "Die
        // Fehlzeiten" in second. A sentence that opens with a quotation mark is unchanged. No
        // sentence may be empty, as its first character is accessed.
        for (qsizetype i = 1; i < s.text.size(); ++i)
            s.text[i][0] = s.text[i][0].toUpper();
        // Without the pupils nobody is renumbered: where the source has him is told.
        const QString anderswo = !f.mitSchuelern && f.dortNr ? QStringLiteral(" (") + hier() +
                                                                   QStringLiteral(" hat dort Nr. %1)").arg(*f.dortNr)
                                                             : QString();
        // Folds all sentences into a single entry, so a number takes one line of the question. To
        // be called once per Zeile: a second call would put another introduction before the first.
        s.text = QStringList{nr() + QStringLiteral(" ist hier ") + (f.hier ? hier() : QStringLiteral("niemand")) +
                             QStringLiteral(", in der gewählten Datenbank ") +
                             (f.dort ? dort() : QStringLiteral("niemand")) + anderswo + QStringLiteral(": ") +
                             s.text.join(QLatin1Char(' '))};
    }
};

// The question's line for one number; none when the plan changes nothing
// there worth a word.
Saetze frageZeile(const Fall& f, const QString& halbjahr, const SchuelerDateien::Dateiplan::Umbenennung* dateiplan)
{
    Zeile z{f, halbjahr, dateiplan, {}};
    if (f.hier) {
        z.schicksal();
        z.verluste();
    } else {
        z.ohneSchueler();
    }
    // Without this test a number with nothing to tell would still show a bare introduction ending
    // in a colon.
    if (!z.s.text.isEmpty())
        z.einleiten();
    return z.s;
}

// "„Möller, Felix“ (hier Nr. 15) und „Müller, Felix“ (Nr. 15 der gewählten Datenbank)"
QString paar(const QString& hier, int hierNr, const QString& dort, int dortNr)
{
    return inAnfuehrung(hier) + QStringLiteral(" (hier Nr. %1) und ").arg(hierNr) + inAnfuehrung(dort) +
           QStringLiteral(" (Nr. %1 der gewählten Datenbank)").arg(dortNr);
}

QString antwortPaar(const Antwort& a)
{
    // The pupil here is kept as two fields and joined to "Möller, Felix"; dortName already holds
    // the whole name and goes in as it stands.
    return paar(a.name + QStringLiteral(", ") + a.vorname, a.hier, a.dortName, a.dort);
}
QString antwort(const Antwort& a)
{
    return a.derselbe ? kDerselbe : kZweiKinder;
}

// werden carries the tense: "würden" in the question before the run, "wurden" in the end message.
// The number of children under n.nummer picks the sentence: several share it, one has no
// counterpart here, or none has it.
QString nichtGenommenSatz(const NichtGenommen& n, const QString& halbjahr, const QString& werden)
{
    if (n.kinder.size() > 1)
        return QStringLiteral("Die ") + artenDer(n.gruppen, halbjahr) +
               QStringLiteral(" unter Nr. %1 der gewählten Datenbank, wo mehrere Schüler diese Nummer haben (")
                   .arg(n.nummer) +
               namensliste(n.kinder, QStringLiteral(" und "), true) + QStringLiteral("), ") + werden +
               QStringLiteral(" nicht übernommen.");
    if (n.kinder.size() == 1)
        return QStringLiteral("Für ") + inAnfuehrung(n.kinder.first().text()) +
               QStringLiteral(" (Nr. %1 der gewählten Datenbank) gibt es hier keinen Schüler: die ").arg(n.nummer) +
               artenDer(n.gruppen, halbjahr) + QLatin1Char(' ') + werden + QStringLiteral(" nicht übernommen.");
    return QStringLiteral("Die ") + artenDer(n.gruppen, halbjahr) +
           QStringLiteral(", die in der gewählten Datenbank unter Nr. %1 ohne Schüler stehen, ").arg(n.nummer) +
           werden + QStringLiteral(" nicht übernommen.");
}

// What both files know of a child, for the teacher to tell: "geb. 07.10.2012, Junge".
QString angaben(const Name& n)
{
    QStringList t;
    // A missing birthday is stated, because it can be the very reason the pair is in doubt; a
    // missing sex is just left out.
    t << (n.merkmale.geburtstag
              ? QStringLiteral("geb. ") + n.merkmale.geburtstag->toString(QStringLiteral("dd.MM.yyyy"))
              : QStringLiteral("Geburtsdatum unbekannt"));
    // Tests whether the sex is known, not which it is; the value is read in the next step.
    // Dropping the distinction would turn every boy into a child of unknown sex.
    if (n.merkmale.weiblich)
        t << (*n.merkmale.weiblich ? QStringLiteral("Mädchen") : QStringLiteral("Junge"));
    return t.join(QStringLiteral(", "));
}
} // namespace

// Builds the lines in reading order: answers, numbers, rows not taken, files set aside. warnt is
// only ever raised on the way, so a single warning anywhere is enough.
Frage frage(const Plan& plan)
{
    const QString halbjahr = halbjahrVon(plan.stufe);
    Frage fr;
    if (!plan.antworten.isEmpty()) {
        QStringList t;
        for (const Antwort& a : plan.antworten)
            t << antwortPaar(a) + QStringLiteral(": ") + antwort(a);
        // The closing line break leaves an empty line after this block once trotzdemUebernehmen
        // joins the entries.
        fr.zeilen << QStringLiteral("Nach Ihren Antworten:\n") + t.join(QLatin1Char('\n')) + QLatin1Char('\n');
        fr.warnt = true;
    }
    for (const Fall& f : plan.faelle) {
        // Stays null when no renaming belongs to the number, and dateien() then keeps silent about
        // files unless the pupil's own ruling forbids renaming. It points into the plan's list,
        // which must stay unchanged while it is used.
        const SchuelerDateien::Dateiplan::Umbenennung* u = nullptr;
        for (const auto& kandidat : plan.dateien.umbenennungen)
            if (kandidat.nummer == f.nummer)
                u = &kandidat;
        const Saetze s = frageZeile(f, halbjahr, u);
        // Adds one line or none, as s.text is either empty or folded to a single entry.
        fr.zeilen << s.text;
        fr.warnt = fr.warnt || s.warnt;
    }
    for (const NichtGenommen& n : plan.nichtGenommen) {
        fr.zeilen << nichtGenommenSatz(n, halbjahr, QStringLiteral("würden"));
        fr.warnt = true;
    }
    QStringList beiseite;
    for (const auto& u : plan.dateien.umbenennungen)
        for (const SchuelerDateien::Dateischritt& d : u.schritte)
            if (d.art == SchuelerDateien::Dateischritt::Art::Beiseite)
                beiseite << d.zeile();
    // The files of abgaenge are taken without looking at their kind, unlike the steps of a
    // renaming, where only those set aside belong here.
    for (const SchuelerDateien::Dateischritt& d : plan.dateien.abgaenge)
        beiseite << d.zeile();
    if (!beiseite.isEmpty()) {
        fr.zeilen << QStringLiteral("\nDiese Dateien würden nicht gelöscht, sondern in einen Ordner „") +
                         SchuelerDateien::ablageName() +
                         QStringLiteral("“ neben ihnen gelegt, in dem das Programm keine Datei sucht:\n") +
                         beiseite.join(QLatin1Char('\n'));
        fr.warnt = true;
    }
    return fr;
}

// Does not look at frage.warnt: whether there is reason to ask is for the caller to decide
// beforehand.
bool trotzdemUebernehmen(const Frage& frage)
{
    Question q;
    q.message = QStringLiteral("Beim Übernehmen würden Schüler entfernt oder Daten eines Kindes gelöscht, geleert "
                               "oder nicht übernommen:\n\n") +
                frage.zeilen.join(QLatin1Char('\n')) + QStringLiteral("\n\nSoll trotzdem übernommen werden?");
    q.explanation = QStringLiteral("Mit „Nichts übernehmen“ bleibt die Klassen-Datenbank, wie sie ist.");
    q.actionCaption = QStringLiteral("Trotzdem übernehmen");
    q.cancelCaption = QStringLiteral("Nichts übernehmen");
    // Keeps the preselected button on the choice that changes nothing; it must match one of the
    // two captions, so it is copied rather than typed again.
    q.defaultCaption = q.cancelCaption;
    return Dialogs::ask(q);
}

// The pairs, the cases shown and the choices returned correspond by position alone, so none of the
// three may be sorted or filtered on the way.
std::optional<Antworten> entscheiden(const QList<Zweifel>& zweifel, const Namen& hier, const Namen& dort)
{
    Entscheidung e;
    e.message = QStringLiteral("Ob diese Schüler dasselbe Kind sind, kann das Programm nicht erkennen (dieselbe Nummer "
                               "unter anderem Namen, ein Geburtsdatum, das eine Datenbank nicht kennt, oder ein "
                               "Schüler, der zu zweien passt). Bitte entscheiden Sie für jedes Paar:");
    for (const Zweifel& z : zweifel) {
        // Both numbers must have at least one name in their lists, since first() is not allowed on
        // an empty list. If several pupils share a number, only the first is shown.
        const Name h = hier.value(z.hier).first(), d = dort.value(z.dort).first();
        e.faelle << paar(h.text(), z.hier, d.text(), z.dort) + QStringLiteral("\nhier: ") + angaben(h) +
                        QStringLiteral("; in der gewählten Datenbank: ") + angaben(d);
    }
    // The order counts: choice 0 is read below as "derselbe Schüler", so swapping these two texts
    // would reverse every answer.
    e.erste = kDerselbe;
    e.zweite = kZweiKinder;
    e.explanation = QStringLiteral("Was danach übernommen würde, zeigt das Programm vor dem Übernehmen. Mit „Nichts "
                                   "übernehmen“ (auch Enter und Esc) bleibt die Klassen-Datenbank, wie sie ist.");
    e.actionCaption = QStringLiteral("Weiter");
    e.cancelCaption = QStringLiteral("Nichts übernehmen");
    const auto wahl = Dialogs::entscheiden(e);
    // Cancelling and an incomplete set of choices end alike, with nothing decided. With 3 pairs
    // and 2 choices, the loop below would otherwise read past the end of the list.
    if (!wahl || wahl->size() != zweifel.size())
        return std::nullopt;
    Antworten a;
    for (qsizetype i = 0; i < zweifel.size(); ++i) {
        const Name h = hier.value(zweifel[i].hier).first();
        // The names are stored with the answer, so antwortPaar can word it later without the two
        // pupil lists.
        a << Antwort{zweifel[i].hier, h.name, h.vorname, zweifel[i].dort, dort.value(zweifel[i].dort).first().text(),
                     wahl->at(i) == 0};
    }
    return a;
}

// Uses the same pair and answer wording as the question, so the end message repeats what the
// teacher saw; without answers the list is empty.
QStringList antwortSaetze(const Plan& plan)
{
    QStringList t;
    for (const Antwort& a : plan.antworten)
        t << QStringLiteral("Nach Ihrer Antwort sind ") + antwortPaar(a) + QLatin1Char(' ') + antwort(a) +
                 QLatin1Char('.');
    return t;
}

QStringList nichtGenommenSaetze(const Plan& plan)
{
    QStringList t;
    for (const NichtGenommen& n : plan.nichtGenommen)
        t << nichtGenommenSatz(n, halbjahrVon(plan.stufe), QStringLiteral("wurden"));
    return t;
}
} // namespace DatenUpdate

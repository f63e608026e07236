#include "ui/Eingabefenster.h"

#include "shared/Dialogs.h"
#include "ui/WindowHelpers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace ui {
namespace {
// The open windows that can hold input, frontmost first. A window no longer
// on screen was closed (its deletion waits for the event loop) and gave its
// answer then: asking it again would ask about input the teacher gave up.
QList<QPointer<QWidget>> eingabefenster()
{
    QList<QPointer<QWidget>> r;
    for (QWidget* w : DateiverwaltungUa::offeneFenster())
        if (dynamic_cast<Eingabefenster*>(w))
            r << w;
    return r;
}

QList<Schuelerfenster>& schuelerfenster()
{
    static QList<Schuelerfenster> f;
    return f;
}
} // namespace

bool Eingabefenster::darfSchliessen()
{
    if (m_freigegeben)
        return true;
    // The close box of a window behind another asks in that window's name.
    const Dialogs::FragendesFenster fragt(dynamic_cast<QWidget*>(this));
    return eingabenAbschliessen(false);
}

bool programmEndeErlaubt()
{
    for (const QPointer<QWidget>& w : eingabefenster()) {
        auto* e = dynamic_cast<Eingabefenster*>(w.data());
        if (!e)
            continue; // gone while an earlier window asked
        const Dialogs::FragendesFenster fragt(w.data());
        if (!e->eingabenAbschliessen(true)) {
            programmEndeAbgebrochen();
            return false;
        }
        e->m_freigegeben = true;
    }
    return true;
}

void programmEndeAbgebrochen()
{
    for (const QPointer<QWidget>& w : eingabefenster())
        if (auto* e = dynamic_cast<Eingabefenster*>(w.data()))
            e->m_freigegeben = false;
}

void setzeSchuelerfenster(const QList<Schuelerfenster>& offene)
{
    schuelerfenster() = offene;
}

// Asks the windows, the frontmost first, then closes them all: as at the
// program's end, nothing closes while one still may keep its input.
bool fragenUndSchliessen(const QList<QWidget*>& offen)
{
    QList<QPointer<QWidget>> fenster;
    for (QWidget* w : DateiverwaltungUa::offeneFenster())
        if (offen.contains(w))
            fenster << w;
    const auto zuruecknehmen = [&fenster] {
        for (const QPointer<QWidget>& w : fenster)
            if (auto* e = dynamic_cast<Eingabefenster*>(w.data()))
                e->m_freigegeben = false;
    };
    for (const QPointer<QWidget>& w : fenster) {
        auto* e = dynamic_cast<Eingabefenster*>(w.data());
        if (!e)
            continue;
        const Dialogs::FragendesFenster fragt(w.data());
        if (!e->eingabenAbschliessen(false)) {
            zuruecknehmen();
            return false;
        }
        e->m_freigegeben = true;
    }
    for (const QPointer<QWidget>& w : fenster)
        if (w)
            w->close();
    for (const QPointer<QWidget>& w : fenster)
        if (w && w->isVisible()) {
            // Stayed open after all: it asks again at its next close.
            zuruecknehmen();
            return false;
        }
    return true;
}

bool schuelerfensterSchliessen(const QWidget* ausser, const QStringList& tabellen)
{
    // Every such window shows the pupils: a change of them concerns them all.
    const auto betroffen = [&tabellen](const Schuelerfenster& f) {
        return std::any_of(tabellen.cbegin(), tabellen.cend(), [&f](const QString& t) {
            return t.compare(QLatin1String("Schueler"), Qt::CaseInsensitive) == 0 ||
                   f.tabellen.contains(t, Qt::CaseInsensitive);
        });
    };
    QList<QWidget*> offen;
    for (const Schuelerfenster& f : schuelerfenster())
        if (QWidget* w = f.offen(); w && w != ausser && w->isVisible() && betroffen(f))
            offen << w;
    return fragenUndSchliessen(offen);
}

bool halbjahrfensterSchliessen()
{
    QList<QWidget*> offen;
    for (const Schuelerfenster& f : schuelerfenster())
        if (QWidget* w = f.offen(); w && w->isVisible() && f.halbjahr)
            offen << w;
    return fragenUndSchliessen(offen);
}

QString schuelerfensterOffen(const QString& wasNicht)
{
    return wasNicht + QStringLiteral(" Vorher müssen die anderen Fenster, die Schüler zeigen, geschlossen sein, "
                                     "damit keines für einen Schüler weiterarbeitet, der sich dabei ändert. Bitte "
                                     "sichern Sie dort, was Sie behalten wollen, und versuchen Sie es dann noch "
                                     "einmal.");
}

bool weiterOhneSichern(const QWidget* fenster)
{
    // Several windows ask the same: the title names the one asking.
    const Dialogs::FragendesFenster fragt(const_cast<QWidget*>(fenster));
    Question q;
    q.title = fenster ? fenster->windowTitle() : QString();
    q.message = QStringLiteral("Sind die Eingaben gespeichert?");
    q.explanation = QStringLiteral("(Ungesicherte Eingaben gehen verloren.)");
    q.actionCaption = QStringLiteral("Ja, weiter");
    q.cancelCaption = QStringLiteral("Zurück");
    q.defaultCaption = q.cancelCaption; // "Ja, weiter" gives the input up
    return Dialogs::ask(q);
}

bool vorDemDruckSichern(const QWidget* fenster, const QString& was, const std::function<bool()>& sichern)
{
    // The printout reads what is stored: typed input is saved first or passed over knowingly.
    const Dialogs::FragendesFenster fragt(const_cast<QWidget*>(fenster));
    Question q;
    q.title = fenster ? fenster->windowTitle() : QString();
    q.message = QStringLiteral("Sollen die %1 gesichert werden?").arg(was);
    q.explanation = QStringLiteral("(Gedruckt werden die gesicherten %1, nicht die ungesicherten Eingaben.)").arg(was);
    q.actionCaption = QStringLiteral("Sichern");
    q.alternateCaption = QStringLiteral("Nein, weiter");
    q.cancelCaption = QStringLiteral("Zurück");
    const QString antwort = Dialogs::question(q);
    if (antwort.compare(q.alternateCaption, Qt::CaseInsensitive) == 0)
        return true;
    if (antwort.compare(q.actionCaption, Qt::CaseInsensitive) != 0)
        return false;
    return sichern();
}

QStringList Formstand::werte() const
{
    QStringList w;
    for (const QWidget* f : m_felder) {
        if (const auto* e = qobject_cast<const QLineEdit*>(f))
            w << e->text();
        else if (const auto* t = qobject_cast<const QTextEdit*>(f))
            w << t->toPlainText();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(f))
            w << (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return w;
}
} // namespace ui

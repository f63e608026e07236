#include "ui/Eingabefenster.h"

#include "shared/Dialogs.h"
#include "ui/WindowHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace ui {
namespace {
// The windows that can hold input: the open ones frontmost first, then the hidden ones.
QList<QPointer<QWidget>> eingabefenster()
{
    QList<QWidget*> alle = DateiverwaltungUa::offeneFenster();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!alle.contains(w))
            alle << w;
    QList<QPointer<QWidget>> r;
    for (QWidget* w : alle)
        if (dynamic_cast<Eingabefenster*>(w))
            r << w;
    return r;
}
} // namespace

bool Eingabefenster::darfSchliessen()
{
    return m_freigegeben || eingabenAbschliessen(false);
}

bool programmEndeErlaubt()
{
    for (const QPointer<QWidget>& w : eingabefenster()) {
        auto* e = dynamic_cast<Eingabefenster*>(w.data());
        if (!e)
            continue; // gone while an earlier window asked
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

bool weiterOhneSichern()
{
    Question q;
    q.message = QStringLiteral("Sind die Eingaben gespeichert?");
    q.explanation = QStringLiteral("(Ungesicherte Eingaben gehen verloren.)");
    q.actionCaption = QStringLiteral("Ja, weiter");
    q.cancelCaption = QStringLiteral("Zurück");
    return Dialogs::ask(q);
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

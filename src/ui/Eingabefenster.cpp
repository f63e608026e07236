#include "ui/Eingabefenster.h"

#include "ui/WindowHelpers.h"

#include <QApplication>
#include <QPointer>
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
} // namespace ui

/*
 * Gives a window an action whose Esc and Ctrl+W shortcuts run a closing function, or its own
 * close() when none is passed.
 */
#include "ui/Schliesstasten.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace ui {
void schliesstMitTasten(QWidget* fenster, std::function<void()> schliessen)
{
    if (!schliessen)
        schliessen = [fenster] { fenster->close(); };
    // Child of the window, so it goes away together with the pointer it captures.
    auto* aktion = new QAction(fenster);
    aktion->setObjectName(QStringLiteral("schliesstMitTasten"));
    aktion->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    // Only while this window is the active one.
    aktion->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(aktion, &QAction::triggered, fenster, [schliessen] { schliessen(); });
    fenster->addAction(aktion);
}
} // namespace ui

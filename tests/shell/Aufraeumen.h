#pragma once
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

// Deletes every top-level window a test left (children go with their parents).
inline void alleFensterWeg()
{
    QList<QPointer<QWidget>> fenster;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!qobject_cast<QMenu*>(w)) // the menu bar owns its menus
            fenster << w;
    for (const QPointer<QWidget>& w : fenster)
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

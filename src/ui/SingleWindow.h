#pragma once
#include "shared/Dialogs.h"

#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace ui {
// Title bar with close and minimise buttons, no maximise: most of our windows.
inline constexpr Qt::WindowFlags kWindowFrame =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;

// A window of which at most one is open, reached through its class:
//
//   class Pfaddaten : public ui::SingleWindow<Pfaddaten> {
//       Q_OBJECT
//       friend SingleWindow;
//       Pfaddaten();                     // private: only get() builds it
//   };
//   Pfaddaten::Pfaddaten() : SingleWindow(QStringLiteral("Pfaddaten"), QStringLiteral("Wo ist was?")) {}
//
//   Pfaddaten::get()->show();            // the open one, or a new one
//   Pfaddaten::existing();               // the open one or nullptr
//
// get() builds the window when none is open, stores it, then calls its
// opened() (when the window declares one) for the steps that need get() to
// find it already. Closing destroys the window (Qt::WA_DeleteOnClose) and
// frees the getter at once, so that the next get() builds a fresh one. A
// window that overrides closeEvent calls SingleWindow::closeEvent when it
// lets the close go on. Base is QWidget or QDialog.
template <class T, class Base = QWidget> class SingleWindow : public Base {
public:
    static T* get()
    {
        if (!slot()) {
            T* w = new T;
            slot() = w;
            w->opened();
            // Built: from now on the active window asks.
            static_cast<SingleWindow*>(w)->m_imAufbau.reset();
        }
        return slot();
    }
    static T* existing() { return slot(); }
    static bool isOpen() { return !slot().isNull(); }

protected:
    SingleWindow(const QString& name, const QString& title, Qt::WindowFlags flags = kWindowFrame) : Base(nullptr, flags)
    {
        this->setAttribute(Qt::WA_DeleteOnClose);
        this->setObjectName(name);
        this->setWindowTitle(title);
        // A question asked while the window is built (a missing folder, say)
        // is this window's, though another window is still the active one.
        m_imAufbau = std::make_unique<Dialogs::FragendesFenster>(this);
    }
    // Steps after get() stored the new window; none unless the window has its own.
    void opened() {}

    void closeEvent(QCloseEvent* e) override
    {
        Base::closeEvent(e);
        if (e->isAccepted() && slot() == static_cast<T*>(this))
            slot() = nullptr;
    }

private:
    std::unique_ptr<Dialogs::FragendesFenster> m_imAufbau;

    static QPointer<T>& slot()
    {
        static QPointer<T> w;
        return w;
    }
};
} // namespace ui

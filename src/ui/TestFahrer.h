#pragma once
#include <QDialog>

#include <functional>

namespace ui {
// A modal dialog that tests can drive without a nested event loop: with a
// driver set, the dialog is shown, the driver acts on it and whatever it leaves
// open is closed as by the close box; without one it runs modally.
template <class T> class TestFahrer {
public:
    static void setze(std::function<void(T&)> fahrer) { gesetzt() = std::move(fahrer); }

    static void zeigeModal(T& dialog)
    {
        if (gesetzt()) {
            dialog.show();
            gesetzt()(dialog);
            if (dialog.isVisible())
                dialog.close();
            return;
        }
        dialog.exec();
    }

private:
    static std::function<void(T&)>& gesetzt()
    {
        static std::function<void(T&)> f;
        return f;
    }
};
} // namespace ui

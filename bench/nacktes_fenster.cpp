// The anchor of bench_startup's first line: a bare Qt program, linked with Qt
// Widgets only, that shows one dialog of the given size with a label and
// prints "gemalt" after its first paint, then ends.
// Usage: nacktes_fenster WIDTH HEIGHT
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPaintEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {
class ErsterPaint : public QObject {
public:
    explicit ErsterPaint(QWidget* fenster) : m_fenster(fenster) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!m_gemalt && e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == m_fenster) {
            m_gemalt = true;
            // Queued: the paint itself and the flush of the window go first.
            QTimer::singleShot(0, this, [] {
                std::printf("gemalt\n");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget* m_fenster;
    bool m_gemalt = false;
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QDialog d;
    d.resize(argc > 2 ? std::atoi(argv[1]) : 400, argc > 2 ? std::atoi(argv[2]) : 300);
    auto* l = new QLabel(QStringLiteral("Klasse:"), &d);
    l->move(20, 20);
    ErsterPaint paint(&d);
    QTimer::singleShot(0, &d, [&d] { d.show(); });
    return app.exec();
}

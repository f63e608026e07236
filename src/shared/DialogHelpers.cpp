#include "shared/DialogHelpers.h"

#include "shared/Dialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace DateiverwaltungUa {
namespace {
const QString kUnumkehrbar = QStringLiteral("Dieser Vorgang kann nicht rückgängig gemacht werden.");

// Whether a control that must be filled is empty; other kinds never are.
bool fehlt(QWidget* w)
{
    if (!w)
        return false;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().isEmpty();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return e->toPlainText().isEmpty();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText().isEmpty();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText().isEmpty();
    if (auto* v = qobject_cast<QAbstractItemView*>(w))
        return !v->model() || v->model()->rowCount(v->rootIndex()) == 0;
    return false;
}
} // namespace

bool ConfirmDelete(const QString& what)
{
    Question q;
    q.message = QStringLiteral("Soll") + what + QStringLiteral(" wirklich gelöscht werden?");
    q.explanation = kUnumkehrbar;
    q.actionCaption = QStringLiteral("Löschen");
    q.cancelCaption = QStringLiteral("Abbruch");
    return Dialogs::ask(q);
}

bool ConfirmImport(const QString& what)
{
    Question q;
    q.message = QStringLiteral("Sollen ") + what + QStringLiteral("daten wirklich importiert werden?");
    q.explanation = kUnumkehrbar;
    q.actionCaption = QStringLiteral("Import");
    q.cancelCaption = QStringLiteral("Abbruch");
    return Dialogs::ask(q);
}

bool CheckEingabe(const QList<QWidget*>& controls, const QStringList& names)
{
    QString erklaerung = QStringLiteral("Eine Eingabe ist erforderlich bei: ");
    bool fehlend = false;
    // Backwards, as the check has always listed them.
    for (qsizetype i = controls.size() - 1; i >= 0; --i) {
        if (fehlt(controls[i])) {
            erklaerung += QStringLiteral("\n     - ") + names.value(i);
            fehlend = true;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (!fehlend)
        return true;
    Dialogs::message(QStringLiteral("Es fehlen notwendige Eingaben"), erklaerung);
    return false;
}

QString klassenname(const std::exception& error)
{
    const char* roh = typeid(error).name();
    int status = 0;
    char* lesbar = abi::__cxa_demangle(roh, nullptr, nullptr, &status);
    const QString name = QString::fromUtf8(status == 0 && lesbar ? lesbar : roh);
    std::free(lesbar);
    return name;
}

bool HandleException(const std::exception& error, const QString& place)
{
    return HandleException(klassenname(error), place);
}

bool HandleException(const QString& className, const QString& place)
{
    Dialogs::message(className + QStringLiteral(" in ") + place);
    return true;
}

QPoint mittelpunktLage(const QRect& screen, const QSize& window)
{
    const double left = (screen.width() - window.width()) / 2.0;
    const double top = (screen.height() - window.height()) / 2.0;
    return {screen.x() + int(left), screen.y() + int(top)};
}

void WindowToCenter(QWidget* window)
{
    if (!window)
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    window->move(mittelpunktLage(screens.first()->geometry(), window->size()));
}
} // namespace DateiverwaltungUa

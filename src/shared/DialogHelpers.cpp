/*
 * Puts the confirmations for deleting, importing and replacing a folder, reports exceptions by
 * class name, and centres windows. Each confirmation fills a Question and passes it to
 * Dialogs::ask, with the cancel caption as default, so that only the action button yields true.
 */
#include "shared/DialogHelpers.h"

#include "shared/Dialogs.h"

#include <QDir>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace DateiverwaltungUa {
namespace {
const QString kUnumkehrbar = QStringLiteral("Dieser Vorgang kann nicht rückgängig gemacht werden.");

} // namespace

bool ConfirmDelete(const QString& what)
{
    return ConfirmDelete(what, QString());
}

bool ConfirmDelete(const QString& what, const QString& mitGeloescht)
{
    Question q;
    // No space follows "Soll", so the text passed in has to bring its own leading one;
    // ConfirmImport has the space but joins "daten" directly to its text.
    q.message = QStringLiteral("Soll") + what + QStringLiteral(" wirklich gelöscht werden?");
    q.explanation = mitGeloescht.isEmpty() ? kUnumkehrbar : mitGeloescht + QStringLiteral("\n\n") + kUnumkehrbar;
    q.actionCaption = QStringLiteral("Löschen");
    q.cancelCaption = QStringLiteral("Abbruch");
    q.defaultCaption = q.cancelCaption; // Enter deletes nothing
    return Dialogs::ask(q);
}

bool ConfirmImport(const QString& what)
{
    Question q;
    q.message = QStringLiteral("Sollen ") + what + QStringLiteral("daten wirklich importiert werden?");
    q.explanation = kUnumkehrbar;
    q.actionCaption = QStringLiteral("Import");
    q.cancelCaption = QStringLiteral("Abbruch");
    q.defaultCaption = q.cancelCaption; // the import replaces data for good
    return Dialogs::ask(q);
}

bool StandardpfadErsetzen(const QString& gewaehlt, const QString& standard, const QString& titel)
{
    // Nothing would be lost in these cases, so no question is needed. cleanPath compares the paths
    // as text: "/a/b/" equals "/a/b", but links are not resolved.
    if (gewaehlt.isEmpty() || standard.isEmpty() || QDir::cleanPath(gewaehlt) == QDir::cleanPath(standard))
        return true;
    Question q;
    q.title = titel;
    q.message = QStringLiteral("Soll der Standardpfad den gewählten Ordner ersetzen?");
    q.explanation = QStringLiteral("Gewählt ist:\n") + QDir::toNativeSeparators(gewaehlt) +
                    QStringLiteral("\n\nStandardpfad:\n") + QDir::toNativeSeparators(standard);
    q.actionCaption = QStringLiteral("Ersetzen");
    q.cancelCaption = QStringLiteral("Abbrechen");
    q.defaultCaption = q.cancelCaption;
    return Dialogs::ask(q);
}

QString klassenname(const std::exception& error)
{
    const char* roh = typeid(error).name();
    int status = 0;
    // The demangled name is allocated with malloc and belongs to the caller, hence std::free
    // below, after QString has copied it. On failure the raw name is used, and freeing the null
    // pointer does nothing.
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
    // The offset is cut toward zero before the screen's origin is added: an 801 wide window on a
    // 1280 wide screen starting at x = 1920 gives 239.5, then 239, so 2159.
    return {screen.x() + int(left), screen.y() + int(top)};
}

} // namespace DateiverwaltungUa

/*
 * Puts a question or an error to the user through the shared Dialogs service, with a beep first,
 * and splits file names at the last dot.
 */
#include "controls/GUDialogs.h"

#include "shared/Dialogs.h"

namespace GUDialogs {
bool showChoice(const QString& message, const QString& explanation, const QString& verb)
{
    Question q;
    q.message = message;
    q.explanation = explanation;
    q.actionCaption = QStringLiteral("Abbruch");
    // The verb is no cancel button: Escape or closing must not confirm it.
    q.alternateCaption = verb;
    Dialogs::service().beep();
    const QString pressed = Dialogs::question(q);
    // The answer is the pressed button's caption. A verb that is itself "Abbruch" could not be
    // told from cancelling and so never confirms.
    return pressed == verb && pressed != q.actionCaption;
}

void showError(const QString& message, const QString& explanation)
{
    Question q;
    q.message = message;
    q.explanation = explanation;
    q.actionCaption = QStringLiteral("OK");
    q.title = QStringLiteral("Error");
    Dialogs::service().beep();
    Dialogs::question(q);
}
} // namespace GUDialogs

namespace GUString {
// "a.tar.gz" gives "a.tar" here and "gz" from getSuffix().
QString getPrefix(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString getSuffix(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}
} // namespace GUString

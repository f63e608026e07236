/*
 * Turns lengths into field text and back, and builds the fields for them. All three functions use
 * the default QLocale, so writing, checking and reading agree on the decimal separator.
 */
#include "texteditor/Massfelder.h"

#include "ui/Factories.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace Massfelder {

QString alsText(double zoll)
{
    QLocale l;
    // Group separators would make alsZahl reject the text.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(zoll, 'f', 2);
}

double alsZahl(const QString& text)
{
    QLocale l;
    l.setNumberOptions(QLocale::RejectGroupSeparator);
    QString t = text.trimmed();
    const QString punkt = l.decimalPoint();
    if (t.endsWith(punkt))
        t.chop(punkt.size());
    // The sign comes off first so that the leading separator can be seen: with a decimal comma
    // "-,5" becomes ",5", then "0,5", and is returned as -0.5.
    const QString minus = l.negativeSign();
    const bool negativ = t.startsWith(minus);
    if (negativ)
        t.remove(0, minus.size());
    if (t.startsWith(punkt))
        t.prepend(QLatin1Char('0'));
    bool ok = false;
    const double v = l.toDouble(t, &ok);
    if (!ok)
        return 0;
    return negativ ? -v : v;
}

QLineEdit* feld(QWidget* parent, const QString& name, bool vorzeichen, int maxLaenge)
{
    QLineEdit* f = ui::lineEdit(parent, name, 12);
    const QLocale l;
    // Two digits, the separator, two digits: each part may be left out.
    const QString muster =
        (vorzeichen ? QRegularExpression::escape(l.negativeSign()) + QStringLiteral("?") : QString()) +
        QStringLiteral("[0-9]{0,2}(") + QRegularExpression::escape(l.decimalPoint()) + QStringLiteral("[0-9]{0,2})?");
    // The field is the validator's parent and deletes it.
    f->setValidator(new QRegularExpressionValidator(QRegularExpression(muster), f));
    if (maxLaenge > 0)
        f->setMaxLength(maxLaenge);
    return f;
}

} // namespace Massfelder

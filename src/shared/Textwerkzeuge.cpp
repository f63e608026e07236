/*
 * Plain string helpers for text windows: paragraph marks, replace-all, cleaning of pasted text,
 * and small phrases for messages. Each returns a new string and keeps no state. Replace-all sends
 * its replacement through the same cleaning as pasted text.
 */
#include "shared/Textwerkzeuge.h"

#include "shared/TextCodec.h"

namespace Textwerkzeuge {

QString markenEin(const QString& text)
{
    QString t = text;
    // "a\nb" becomes "a¶\nb"; a last line without a line end gets no mark. A second call would add
    // a second mark, and markenAus takes away one per line end.
    t.replace(QLatin1String("\n"), QString(kMarke) + QLatin1Char('\n'));
    return t;
}

QString markenAus(const QString& text)
{
    QString t = text;
    t.replace(QString(kMarke) + QLatin1Char('\n'), QStringLiteral("\n"));
    return t;
}

QString ersetzeAlle(const QString& text, const QString& such, const QString& ersatz)
{
    if (such.isEmpty())
        return text;
    QString t = text;
    // Only the replacement is cleaned; the search text is matched as given.
    t.replace(such, wieGetippt(ersatz), Qt::CaseInsensitive);
    return t;
}

namespace {
bool istRichtungszeichen(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}
} // namespace

QString wieGetippt(const QString& text)
{
    QString t = text;
    // The line and paragraph separators (U+2028, U+2029) end a line too; left
    // in, one would break a line on the screen but not in every printout or
    // program that reads the text.
    for (QChar& c : t)
        if (c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char('\n');
    // ohneSteuerzeichen keeps CR, LF and tab, so line ends can still be unified here and the tab
    // turned into a blank below.
    t = TextCodec::normalizeLineEnds(TextCodec::ohneSteuerzeichen(t));
    t.removeIf(istRichtungszeichen);
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t;
}

QString codeAusPopup(const QString& popupText)
{
    if (popupText.startsWith(QLatin1String("Win"), Qt::CaseInsensitive))
        return QStringLiteral("Win");
    if (popupText.startsWith(QLatin1String("Mac"), Qt::CaseInsensitive))
        return QStringLiteral("mac");
    return {};
}

QString aufzaehlung(const QStringList& teile, const QString& bindewort)
{
    // value(0) gives an empty string for an empty list, where first() would need an entry.
    if (teile.size() < 2)
        return teile.value(0);
    return teile.mid(0, teile.size() - 1).join(QStringLiteral(", ")) + QLatin1Char(' ') + bindewort + QLatin1Char(' ') +
           teile.last();
}

QString inAnfuehrung(const QString& text)
{
    return QStringLiteral("„") + text + QStringLiteral("“");
}

} // namespace Textwerkzeuge

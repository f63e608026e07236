/*
 * Decodes one level by position: of "36", position 1 gives 3, positions 2 and 3 give 0.
 */
#include "shared/KompetenzString.h"

namespace KompetenzString {
int ziffer(const QString& s, int i)
{
    if (i < 1 || i > s.size())
        return 0;
    const QChar c = s[i - 1];
    if (c < QLatin1Char('0') || c > QLatin1Char('5'))
        return 0;
    return c.unicode() - u'0';
}
} // namespace KompetenzString

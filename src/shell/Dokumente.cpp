/*
 * Routes each address through one shared, replaceable opener, or to QDesktopServices while that is
 * empty.
 */
#include "shell/Dokumente.h"

#include <QDesktopServices>

namespace {
Dokumente::Oeffner& oeffner()
{
    // Built on first use, so callers need no initialisation order.
    static Dokumente::Oeffner o;
    return o;
}
} // namespace

namespace Dokumente {
bool oeffnen(const QUrl& url)
{
    if (oeffner())
        return oeffner()(url);
    return QDesktopServices::openUrl(url);
}

void setOeffner(Oeffner o)
{
    oeffner() = std::move(o);
}
} // namespace Dokumente

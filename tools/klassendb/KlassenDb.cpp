#include "KlassenDb.h"

namespace KlassenDb {
bool schreibe(const QString&, const KlassenDbOptions&, QString* error)
{
    if (error)
        *error = QStringLiteral("noch nicht gebaut");
    return false;
}
} // namespace KlassenDb

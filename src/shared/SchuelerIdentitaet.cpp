#include "shared/SchuelerIdentitaet.h"

#include "shared/GermanSort.h"
#include "shared/globalsModule.h"

namespace SchuelerIdentitaet {
bool gleicherName(const QString& name1, const QString& vorname1, const QString& name2, const QString& vorname2)
{
    const auto schluessel = [](const QString& name, const QString& vorname) {
        return GermanSort::vergleichsform(globalsModule::namensFormen(name, vorname, {}).sortierung);
    };
    const QString a = schluessel(name1, vorname1), b = schluessel(name2, vorname2);
    return !GermanSort::less(a, b) && !GermanSort::less(b, a);
}
} // namespace SchuelerIdentitaet

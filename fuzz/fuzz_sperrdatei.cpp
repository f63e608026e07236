// Feeds arbitrary bytes as the lock file beside a class database (written by
// another run, on this computer or another, or by anything else): its lines
// are read without a crash, a process number is one a process can have or
// none, and no line runs into the next.
#include "Pruefe.h"
#include "shared/KlassenSperre.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include <sys/types.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const KlassenSperre::Eintrag e = KlassenSperre::eintragAus(bytes);
    pruefe(e.prozess >= 0 && e.prozess <= std::numeric_limits<pid_t>::max());
    pruefe(!e.programm.contains(QLatin1Char('\n')) && !e.rechner.contains(QLatin1Char('\n')));
    pruefe(!e.maschine.contains('\n') && !e.start.contains('\n'));
    // A number followed by its line end is read back as written.
    if (e.prozess > 0)
        pruefe(KlassenSperre::eintragAus(QByteArray::number(e.prozess) + '\n').prozess == e.prozess);
    return 0;
}

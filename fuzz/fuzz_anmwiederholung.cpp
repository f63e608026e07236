// A pupil's class notes file and a course teacher's note from any bytes (split
// at the first NUL byte): the import's test whether the note stands in the
// notes already must never fail or read out of range, and must find a note
// right after it was appended.
#include "notes/AnmImport.h"
#include "notes/AnmerkungDatei.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray datei = nul < 0 ? bytes : bytes.left(nul);
    const QByteArray kurs = nul < 0 ? QByteArray() : bytes.mid(nul + 1);
    const QString fach = QStringLiteral("Deutsch"), lehrer = QStringLiteral("KES");

    const QString vorher = Anmerkungen::zeilenText(datei, std::nullopt);
    const QString notiz = AnmImport::plainText(kurs, QStringLiteral("UTF-8"));
    (void)AnmImport::schonAngehaengt(vorher, fach, lehrer, notiz);
    (void)AnmImport::schonAngehaengt(QString::fromUtf8(datei), fach, lehrer, QString::fromUtf8(kurs));
    if (!AnmImport::schonAngehaengt(AnmImport::neuerText(vorher, fach, lehrer, notiz), fach, lehrer, notiz))
        std::abort();
    // The file as the notes window saves it again: trimmed.
    if (!AnmImport::schonAngehaengt(AnmImport::neuerText(vorher, fach, lehrer, notiz).trimmed(), fach, lehrer, notiz))
        std::abort();
    return 0;
}

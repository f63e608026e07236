/*
 * Maps an errno value to a German sentence by a single switch, with causes that mean the same to
 * the user sharing one sentence. It keeps no state and does not read errno itself, so the caller
 * must save the number before another call can overwrite it. The sentences name no file; a message
 * that should name one has to add it.
 */
#include "shared/Systemgrund.h"

#include <cerrno>
#include <cstring>

namespace Systemgrund {
QString text(int errNr)
{
    switch (errNr) {
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Lese- oder Schreibfehler (er ist vielleicht beschädigt "
                              "oder nicht mehr verbunden).");
    // EUCLEAN, like some other codes here, is no standard C++ error number; the system's errno
    // header must supply it.
    case EUCLEAN:
        return QStringLiteral("Das Dateisystem des Datenträgers ist beschädigt; es muss geprüft und repariert "
                              "werden.");
    case ENOSPC:
    // EDQUOT means that the user's quota is used up, which can happen while the disk itself still
    // has room.
    case EDQUOT:
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Es fehlt die Berechtigung dazu.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
        return QStringLiteral("Die Datei oder der Ordner ist nicht vorhanden.");
    case EISDIR:
        return QStringLiteral("An dieser Stelle steht ein Ordner, keine Datei.");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case ELOOP:
        return QStringLiteral("Der Pfad führt über zu viele Verknüpfungen (vielleicht eine, die auf sich selbst "
                              "zeigt).");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Es sind zu viele Dateien zugleich geöffnet.");
    case EFBIG:
        return QStringLiteral("Die Datei wird für den Datenträger zu groß.");
    case EBUSY:
    // ETXTBSY comes up when a program file is opened for writing while it is running.
    case ETXTBSY:
        return QStringLiteral("Die Datei wird gerade von einem anderen Programm benutzt.");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("Das Gerät dahinter ist nicht vorhanden.");
    case ENOMEM:
        return QStringLiteral("Es ist nicht genug Arbeitsspeicher frei.");
    // ESTALE is a network file handle that the server no longer recognises, hence its place among
    // the connection errors.
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case ETIMEDOUT:
        return QStringLiteral("Die Verbindung zum Netzlaufwerk ist unterbrochen.");
    case EEXIST:
        return QStringLiteral("An dieser Stelle steht schon eine Datei.");
    case EXDEV:
        return QStringLiteral("Die Datei kann nicht auf einen anderen Datenträger verschoben werden.");
    // Needs its own case: strerror(0) would report success in the middle of an error message.
    case 0:
        return QStringLiteral("Der Grund ist nicht bekannt.");
    default:
        break;
    }
    // strerror may reuse its buffer on the next call, so its text is copied into a QString at
    // once. It comes in the locale's encoding, not necessarily UTF-8.
    return QStringLiteral("Das System meldet: ") + QString::fromLocal8Bit(std::strerror(errNr)) + QLatin1Char('.');
}
} // namespace Systemgrund

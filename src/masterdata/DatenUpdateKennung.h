#pragma once
// How the data update tells the open class file from a source: device and
// inode. Tests put in another reader.
#include <QString>

#include <optional>

namespace DatenUpdate {
struct Dateikennung {
    quint64 geraet = 0, inode = 0;
    bool operator==(const Dateikennung&) const = default;
};
// Reads a file's (following links); nullopt when there is none.
using Kennungsleser = std::optional<Dateikennung> (*)(const QString& pfad);
// nullptr restores stat.
void setzeKennungsleser(Kennungsleser leser);
} // namespace DatenUpdate

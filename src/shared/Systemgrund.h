#pragma once
#include <QString>

// Why the system refused a file operation, in the program's language: a German
// sentence for each cause a school computer meets (a name too long, a full or
// write-protected disk, missing rights, a damaged or removed disk ...), the
// system's own words only for a cause it has no sentence for. Every message
// that passes on the reason of a failed open, read or write takes it from here.
namespace Systemgrund {
// errNr is errno right after the failing call; 0 says nothing is known.
QString text(int errNr);
} // namespace Systemgrund

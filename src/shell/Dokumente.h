#pragma once
#include <QUrl>

#include <functional>

// Hands a file or a web/mail address to the system's default application.
// Tests replace the opener so that nothing is launched.
namespace Dokumente {
using Oeffner = std::function<bool(const QUrl&)>;
// True when the system (or the test's opener) took the address.
bool oeffnen(const QUrl& url);
// nullptr = the system's (QDesktopServices).
void setOeffner(Oeffner oeffner);
} // namespace Dokumente

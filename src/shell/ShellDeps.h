#pragma once
// Services of the shared layer that the shell calls. While a service's header
// is not in the tree yet, the shell declares the same functions and supplies a
// small stand-in (ShellDeps.cpp); the real header replaces both.
#include <QString>

class QWidget;

#if __has_include("shared/Settings.h")
#include "shared/Settings.h"
#define KALV_HAVE_SETTINGS 1
#else
namespace DateiverwaltungUa {
bool extractDirectives(const QString& file);
void loadPrefs();
void prefspeichern();
} // namespace DateiverwaltungUa
#endif

#if __has_include("shared/Backup.h")
#include "shared/Backup.h"
#define KALV_HAVE_BACKUP 1
#else
namespace globalsModule {
void Sicherungskopie();
void Sicherungskopie1();
} // namespace globalsModule
#endif

#if __has_include("shared/DialogHelpers.h")
#include "shared/DialogHelpers.h"
#define KALV_HAVE_DIALOGHELPERS 1
#else
namespace DateiverwaltungUa {
void WindowToCenter(QWidget* window);
} // namespace DateiverwaltungUa
#endif

#pragma once
// Services of the shared layer that the shell calls. While the settings file's
// header is not in the tree yet, the shell declares its functions and supplies
// a small stand-in (ShellDeps.cpp); the real header replaces both.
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

#include "shared/Backup.h"
#include "shared/DialogHelpers.h"

#pragma once
#include <QString>

// The printing layer's settings that the per-class settings file keeps.
namespace Druck {
extern QString gThePrintSettings; // stored page format ("" = none chosen)
extern QString FontName;
extern int FontSize;
extern int RaOb;
extern int RaLi;
extern int RaOb2;
extern int RaLi2;

void resetSettings();
} // namespace Druck

#pragma once
#include <QString>

#include <array>

// The printing layer's settings that the per-class settings file keeps.
namespace Druck {
extern QString gThePrintSettings; // stored page format ("" = none chosen)
extern QString FontName;
extern int FontSize;
extern int RaOb;
extern int RaLi;
extern int RaOb2;
extern int RaLi2;

// The print font sizes the menu offers, in points. A size from the settings
// file is taken to the nearest of them: headings and lines of the printed
// sheets are spaced for these, and a smaller one cannot be read.
inline constexpr std::array<int, 7> kSchriftgroessen{7, 8, 9, 10, 11, 12, 14};
inline constexpr int kKleinsteSchrift = kSchriftgroessen.front();
inline constexpr int kGroessteSchrift = kSchriftgroessen.back();
// The size every class starts with, and the one a settings value without a
// number gives.
inline constexpr int kStandardSchrift = 10;

void resetSettings();
} // namespace Druck

#pragma once
// Sizes on the forms are twips: 1/1440 inch, 15 to a pixel at 96 dpi.
// Screens keep their twip figures and convert here.

#include <cmath>

namespace Platform {

constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
inline int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

} // namespace Platform

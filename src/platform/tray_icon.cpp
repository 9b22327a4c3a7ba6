#include "platform/tray_icon.hpp"

#include <cmath>

namespace platform {
namespace {

// Inside the disc and outside the letter, for one sample point.
bool covered(double x, double y) {
  const double c = kTrayIconSize / 2.0;
  if (std::hypot(x - c, y - c) > 60) return false;
  const bool top_bar = y >= 32 && y < 46 && x >= 36 && x < 92;
  const bool bottom_bar = y >= 82 && y < 96 && x >= 36 && x < 92;
  // The diagonal from the top bar's right end to the bottom bar's left end.
  const double t = (y - 46) / (82 - 46);
  const double centre = 92 - 8 - t * (92 - 36 - 16);
  const bool diagonal = y >= 46 && y < 82 && std::abs(x - centre) < 9;
  return !(top_bar || bottom_bar || diagonal);
}

TrayIconPixels draw() {
  TrayIconPixels px{};
  constexpr int kSamples = 4;  // 4 × 4 samples per pixel for smooth edges
  for (int y = 0; y < kTrayIconSize; ++y)
    for (int x = 0; x < kTrayIconSize; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) hits += covered(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
      auto* p = &px[(y * kTrayIconSize + x) * 4];
      p[0] = p[1] = p[2] = 0;
      p[3] = static_cast<std::uint8_t>(hits * 255 / (kSamples * kSamples));
    }
  return px;
}

}  // namespace

const TrayIconPixels& tray_icon_rgba() {
  static const TrayIconPixels pixels = draw();
  return pixels;
}

}  // namespace platform

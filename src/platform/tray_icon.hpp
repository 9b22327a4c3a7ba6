#pragma once
// The tray icon, drawn in code: a 128 × 128 RGBA image (65,536 bytes), a black
// disc with a "Z" cut out; the alpha channel carries the form.
#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kTrayIconSize = 128;
using TrayIconPixels = std::array<std::uint8_t, kTrayIconSize * kTrayIconSize * 4>;

const TrayIconPixels& tray_icon_rgba();

}  // namespace platform

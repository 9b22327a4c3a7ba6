#pragma once
// The default window icon: the 32×32 bundle icon, decoded at build time.
#include <cstddef>
#include <cstdint>
#include <span>

namespace config {

inline constexpr int kWindowIconSize = 32;
inline constexpr std::size_t kWindowIconBytes = kWindowIconSize * kWindowIconSize * 4;

// Row-major RGBA pixels, 8 bits per sample, not premultiplied.
std::span<const std::uint8_t, kWindowIconBytes> window_icon_rgba();

}  // namespace config

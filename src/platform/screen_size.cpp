/*
 * Fits the display into the capture size without enlarging it; a mode with a zero side gives 0x0.
 */
#include "platform/screen_capture.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

CaptureSize capture_size_720p(const DisplayMode& mode) {
  if (mode.width_points == 0 || mode.height_points == 0) return {};
  const std::uint32_t scale = std::max<std::uint32_t>(1, mode.pixel_width / mode.width_points);
  const std::uint32_t pixel_w = mode.width_points * scale;
  const std::uint32_t pixel_h = mode.height_points * scale;
  const float aspect = static_cast<float>(mode.width_points) / static_cast<float>(mode.height_points);
  const auto fitted = static_cast<std::uint32_t>(std::floor(1280.0f / aspect));
  std::uint32_t w = std::min<std::uint32_t>(1280, pixel_w);
  // 1366x768 at scale 1 gives 1280 wide and floor(719.6) = 719 high, which the mask lowers to 718.
  std::uint32_t h = std::min<std::uint32_t>(pixel_h, fitted);
  return {w & ~1u, h & ~1u};
}

}  // namespace platform

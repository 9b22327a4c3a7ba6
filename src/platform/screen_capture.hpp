#pragma once
// The screen capture layer the screen worker stands on: whether capture is
// possible and permitted, and a capture of the main display that hands over
// frames at the 720p size class, at most `max_fps` a second. Linux back-end:
// the X server through xcb-shm (screen_x11.cpp); tests use a fake.
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

namespace platform {

enum class ScreenPixelLayout { rgb, bgra, bgrx, other };

// One frame; `bytes` (tightly packed rows, top first) stays valid until the next wait.
struct ScreenFrame {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  ScreenPixelLayout layout = ScreenPixelLayout::other;
  std::span<const std::uint8_t> bytes;
};

// The main display's current mode: its size in points and its pixel width.
struct DisplayMode {
  std::uint32_t width_points = 0;
  std::uint32_t height_points = 0;
  std::uint32_t pixel_width = 0;
};

struct CaptureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The 720p size class: width = min(1280, pixel width); height = min(pixel
// height, floor(1280 / (width / height in points, single precision))); both
// then rounded down to even. Never larger than the display.
CaptureSize capture_size_720p(const DisplayMode& mode);

struct ScreenCaptureConfig {
  std::uint32_t max_fps = 15;
  bool show_cursor = true;
};

enum class ScreenBuildError { not_supported, permission_missing };

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  virtual void start() = 0;
  // Waits for the next frame; an error text once the capture has ended.
  virtual std::expected<ScreenFrame, std::string> next_frame() = 0;
  virtual void stop() = 0;
};

class ScreenLibrary {
 public:
  virtual ~ScreenLibrary() = default;
  virtual bool supported() = 0;
  // Whether capture is permitted now; asks nothing of anybody.
  virtual bool preflight_access() = 0;
  // Asks for access (main thread); true when granted.
  virtual bool request_access() = 0;
  virtual std::expected<std::unique_ptr<ScreenCapture>, ScreenBuildError> build(const ScreenCaptureConfig& config) = 0;
};

// The X server named by DISPLAY. X has no recording consent: access is
// granted whenever the display can be reached.
struct X11Options {
  bool shared_memory = true;  // false: plain GetImage requests, as for a remote display
};
std::shared_ptr<ScreenLibrary> make_x11_screen_library(X11Options options = {});

// Scales packed 32-bit pixels (any byte order) to another size; bilinear,
// after 2x2 averaging while the picture is more than twice the target.
void scale_pixels32(std::span<const std::uint8_t> src, std::uint32_t src_w, std::uint32_t src_h,
                    std::span<std::uint8_t> dst, std::uint32_t dst_w, std::uint32_t dst_h);

}  // namespace platform

#pragma once
// The camera capture layer the camera commands stand on: permission, the
// list of cameras, and one opened camera that delivers frames in the format it
// negotiated. Back-ends: V4L2 (camera_v4l2.cpp) and a synthetic camera with
// scripted faults (camera_synthetic.cpp), chosen by ZENTROVA_ONE_CAMERA.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/test_hooks.hpp"

namespace platform {

enum class CameraPixelFormat { mjpeg, yuyv, nv12, gray, rgb, bgr };

struct CameraFormatRequest {
  std::uint32_t width = 640;  // the offered size closest to this is taken
  std::uint32_t height = 480;
  std::uint32_t fps = 15;
  CameraPixelFormat preferred = CameraPixelFormat::mjpeg;
};

struct CameraInfo {
  std::uint32_t index = 0;
  std::string name;
};

// One delivered frame. `bytes` stays valid until the next read or the camera's end.
struct CameraFrame {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  CameraPixelFormat format = CameraPixelFormat::mjpeg;
  std::vector<std::uint8_t> bytes;
};

enum class ReadEnd { cancelled };

class Camera {
 public:
  virtual ~Camera() = default;  // releases the device
  virtual std::expected<void, std::string> open_stream() = 0;
  // Blocks until the next frame. Gives ReadEnd::cancelled soon after `stop`
  // turns true (the wait itself is never longer than a short slice), and an
  // error text when the frame cannot be read.
  virtual std::expected<CameraFrame, std::variant<ReadEnd, std::string>> read_frame(const std::atomic<bool>& stop) = 0;
  virtual std::expected<void, std::string> stop_stream() = 0;
};

class CameraLibrary {
 public:
  virtual ~CameraLibrary() = default;
  // Asks for camera access; `answer` is called once (on any thread, maybe
  // later) with the decision, 1 meaning granted. Dropping `answer` uncalled
  // means the request could not be made.
  virtual void request_access(std::function<void(std::int8_t)> answer) = 0;
  virtual std::expected<std::vector<CameraInfo>, std::string> list() = 0;
  // Opens the camera at `index` of a fresh listing and negotiates a format.
  virtual std::expected<std::unique_ptr<Camera>, std::string> open(std::uint32_t index,
                                                                   const CameraFormatRequest& request) = 0;
};

std::shared_ptr<CameraLibrary> make_v4l2_camera_library();
// `script`: the text after "synthetic" in ZENTROVA_ONE_CAMERA, e.g.
// ":cameras=2,fail_open=1,fail_read_after=5,corrupt_at=3,short_at=4,format=yuyv".
std::shared_ptr<CameraLibrary> make_synthetic_camera_library(const std::string& script);
// V4L2, or the synthetic camera when ZENTROVA_ONE_CAMERA starts with "synthetic"
// and `test_hooks` is on (development builds; a release build always uses V4L2).
std::shared_ptr<CameraLibrary> make_camera_library_from_environment(bool test_hooks = kTestHooks);

}  // namespace platform

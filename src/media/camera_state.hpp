#pragma once
// The camera's capture state: the newest JPEG, the stop flag and the worker.
#include <chrono>
#include <memory>
#include <optional>

#include "framework/app_handle.hpp"
#include "framework/invocation.hpp"
#include "media/event_outlet.hpp"
#include "media/guarded.hpp"
#include "media/jpeg_codec.hpp"
#include "media/stop_switch.hpp"
#include "media/worker_thread.hpp"
#include "platform/camera_device.hpp"

namespace media {

using FrameCell = Guarded<std::optional<ByteBuffer>>;

struct CameraState {
  explicit CameraState(std::shared_ptr<platform::CameraLibrary> library) : library(std::move(library)) {}

  std::shared_ptr<FrameCell> latest_frame = std::make_shared<FrameCell>();
  StopSwitch stop_requested;
  Guarded<std::optional<WorkerThread>> worker;
  std::shared_ptr<platform::CameraLibrary> library;
  std::shared_ptr<EventOutlet> outlet = std::make_shared<EventOutlet>();  // closed at Quit
};

inline constexpr int kCameraJpegQuality = 75;
inline constexpr auto kCameraEmitInterval = std::chrono::milliseconds(66);

// The worker's body: open, read, pace, decode, re-encode, store and emit.
void camera_capture_loop(std::uint32_t index, platform::CameraFormatRequest request, StopFlag stop,
                         std::shared_ptr<FrameCell> latest_frame, std::shared_ptr<EventOutlet> outlet,
                         std::shared_ptr<platform::CameraLibrary> library);

// A frame of any source format as packed RGB (width x height x 3 bytes).
std::expected<RgbImage, std::string> decode_camera_frame(const platform::CameraFrame& frame);

CommandResult list_cameras(AppHandle& app, platform::CameraLibrary& library);

}  // namespace media

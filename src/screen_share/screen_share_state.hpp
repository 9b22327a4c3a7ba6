#pragma once
// The screen's capture state: the stop flag, the worker, the newest frame,
// and the ends of workers that were handed to joiner threads by a stop.
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/app_handle.hpp"
#include "media/camera_state.hpp"
#include "media/guarded.hpp"
#include "media/stop_switch.hpp"
#include "media/worker_thread.hpp"
#include "platform/screen_capture.hpp"

namespace screen_share {

struct ScreenShareState {
  explicit ScreenShareState(std::shared_ptr<platform::ScreenLibrary> library) : library(std::move(library)) {}

  media::StopSwitch stop_requested;
  media::Guarded<std::optional<media::WorkerThread>> worker;
  std::shared_ptr<media::FrameCell> latest_frame = std::make_shared<media::FrameCell>();
  std::shared_ptr<platform::ScreenLibrary> library;
  std::shared_ptr<media::EventOutlet> outlet = std::make_shared<media::EventOutlet>();  // closed at Quit

  // Workers a stop handed to a joiner: a start waits (bounded) for them to end.
  std::mutex retiring_mutex;
  std::vector<std::shared_ptr<media::WorkerThread::Finish>> retiring;
};

inline constexpr int kScreenJpegQuality = 60;

// The worker's body: capture the main display and emit every encoded frame.
void screen_capture_loop(std::shared_ptr<media::EventOutlet> outlet, media::StopFlag stop,
                         std::shared_ptr<media::FrameCell> latest_frame,
                         std::shared_ptr<platform::ScreenLibrary> library);

// Packed RGB at quality 60; nothing for a short buffer or an encoder failure.
std::optional<media::ByteBuffer> encode_rgb_to_jpeg(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                    std::uint32_t height);
// B, G, R, A pixels to R, G, B; a trailing partial pixel is dropped.
std::vector<std::uint8_t> bgra_to_rgb(std::span<const std::uint8_t> bgra);

}  // namespace screen_share

// The camera worker: one camera, at most one processed frame per 66 ms,
// re-encoded as JPEG, kept as the newest frame and sent as "camera-frame".
#include <cstdio>
#include <thread>

#include "framework/text.hpp"
#include "media/camera_state.hpp"
#include "media/frame_text.hpp"

namespace media {
namespace {
void line(const std::string& text) { std::fputs((text + "\n").c_str(), stderr); }
}  // namespace

void camera_capture_loop(std::uint32_t index, platform::CameraFormatRequest request, StopFlag stop,
                         std::shared_ptr<FrameCell> latest_frame, std::shared_ptr<EventOutlet> outlet,
                         std::shared_ptr<platform::CameraLibrary> library) {
  auto camera = library->open(index, request);
  if (!camera) return line(concat("Failed to create camera: ", camera.error()));
  if (auto opened = (*camera)->open_stream(); !opened)
    return line(concat("Failed to open camera stream: ", opened.error()));

  using Clock = std::chrono::steady_clock;
  auto last_emit = Clock::now() - kCameraEmitInterval;  // the first frame goes out at once
  while (!stop->load()) {
    auto frame = (*camera)->read_frame(*stop);
    if (!frame) {
      if (auto* text = std::get_if<std::string>(&frame.error()))
        line(concat("Failed to capture camera frame: ", *text));
      break;
    }
    if (Clock::now() - last_emit < kCameraEmitInterval) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    auto image = decode_camera_frame(*frame);
    if (!image) {
      line(concat("Failed to decode camera frame: ", image.error()));
    } else if (auto jpeg =
                   encode_jpeg(image->pixels, image->width, image->height, PixelLayout::rgb, kCameraJpegQuality)) {
      if (auto cell = latest_frame->lock()) **cell = *jpeg;  // a poisoned cell stores nothing; the event still goes
      try {
        outlet->emit("camera-frame", Json(frame_text(*jpeg)));
      } catch (const std::exception& e) {
        line(concat("Failed to emit camera frame: ", e.what()));
      }
      last_emit = Clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  (void)(*camera)->stop_stream();
}

}  // namespace media

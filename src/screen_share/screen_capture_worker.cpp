// The screen worker: build the capture, then for every frame encode a JPEG,
// keep it as the newest frame and emit it as "screen-frame".
#include <cstdio>

#include "framework/text.hpp"
#include "media/frame_text.hpp"
#include "screen_share/screen_share_state.hpp"

namespace screen_share {
namespace {
void line(const std::string& text) { std::fputs((text + "\n").c_str(), stderr); }
}  // namespace

// The quality is fixed here, so callers choose only the pixels and their size.
std::optional<media::ByteBuffer> encode_rgb_to_jpeg(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                    std::uint32_t height) {
  return media::encode_jpeg(pixels, width, height, media::PixelLayout::rgb, kScreenJpegQuality);
}

std::vector<std::uint8_t> bgra_to_rgb(std::span<const std::uint8_t> bgra) {
  // The division comes first so that a partial pixel adds no room: 10 bytes give 10 / 4 * 3 = 6,
  // the two whole pixels the loop below writes.
  std::vector<std::uint8_t> rgb(bgra.size() / 4 * 3);
  for (std::size_t i = 0, o = 0; i + 4 <= bgra.size(); i += 4, o += 3) {
    // Red sits at offset 2 and blue at offset 0 of the source pixel, so the two swap places; the
    // fourth byte is not read.
    rgb[o] = bgra[i + 2];
    rgb[o + 1] = bgra[i + 1];
    rgb[o + 2] = bgra[i];
  }
  return rgb;
}

void screen_capture_loop(std::shared_ptr<media::EventOutlet> outlet, media::StopFlag stop,
                         std::shared_ptr<media::FrameCell> latest_frame,
                         std::shared_ptr<platform::ScreenLibrary> library) {
  auto capture = library->build(platform::ScreenCaptureConfig{});
  // The start command does not wait for this build, so a failure shows on stderr and the thread
  // simply ends.
  if (!capture) {
    return line(capture.error() == platform::ScreenBuildError::not_supported ? "Screen capture is not supported"
                                                                             : "Screen capture permission not granted");
  }
  (*capture)->start();
  // The flag is read between frames, so a stop takes effect once next_frame has returned.
  while (!stop->load()) {
    auto frame = (*capture)->next_frame();
    if (!frame) {
      line(concat("Screen capture frame error: ", frame.error()));
      // Leaves the loop rather than the function, so the capture is still stopped below.
      break;
    }
    std::optional<media::ByteBuffer> jpeg;
    switch (frame->layout) {
      case platform::ScreenPixelLayout::rgb:
        jpeg = encode_rgb_to_jpeg(frame->bytes, frame->width, frame->height);
        break;
      case platform::ScreenPixelLayout::bgra:
      case platform::ScreenPixelLayout::bgrx:
        // Same picture as converting to RGB first; the encoder drops the fourth byte itself.
        jpeg =
            media::encode_jpeg(frame->bytes, frame->width, frame->height, media::PixelLayout::bgrx, kScreenJpegQuality);
        break;
      case platform::ScreenPixelLayout::other:
        // Inside the switch this continues the while loop: the frame is skipped and the flag read
        // again.
        continue;
    }
    if (!jpeg) continue;
    // The text must be made before the next line moves the JPEG away.
    std::string text = media::frame_text(*jpeg);
    if (auto cell = latest_frame->lock()) **cell = std::move(*jpeg);
    // An exception leaving this body would end the worker's loop; caught here, it costs one
    // frame's event.
    try {
      outlet->emit("screen-frame", Json(std::move(text)));
    } catch (const std::exception& e) {
      line(concat("Failed to emit screen frame: ", e.what()));
    }
  }
  (*capture)->stop();
}

}  // namespace screen_share

/*
 * Builds the camera, audio and screen back-ends on the first call and returns that same shared set
 * afterwards, whichever thread asks.
 */
#include "media/capture_backends.hpp"

#include <mutex>

namespace media {

std::shared_ptr<CaptureBackends> installed_backends() {
  static std::once_flag once;
  static std::shared_ptr<CaptureBackends> backends;
  std::call_once(once, [] {
    backends = std::make_shared<CaptureBackends>(CaptureBackends{
        platform::make_camera_library_from_environment(),
        platform::make_pulse_audio_host(),
        platform::make_x11_screen_library(),
    });
  });
  return backends;
}

}  // namespace media

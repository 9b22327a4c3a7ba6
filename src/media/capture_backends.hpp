#pragma once
// The platform back-ends the capture commands use, chosen once per process:
// PulseAudio, the X server, and V4L2 or the synthetic camera (by
// ZENTROVA_ONE_CAMERA). Tests build states with fakes instead.
#include <memory>

#include "platform/camera_device.hpp"
#include "platform/microphone_host.hpp"
#include "platform/screen_capture.hpp"

namespace media {

struct CaptureBackends {
  std::shared_ptr<platform::CameraLibrary> camera;
  std::shared_ptr<platform::AudioHost> audio;
  std::shared_ptr<platform::ScreenLibrary> screen;
};

// The process's back-ends, made on first use.
std::shared_ptr<CaptureBackends> installed_backends();

}  // namespace media

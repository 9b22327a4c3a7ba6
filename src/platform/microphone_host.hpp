#pragma once
// The audio capture layer the microphone commands stand on: a host with input
// devices, their supported input configurations, and 32-bit float input
// streams with a data callback and an error callback. The Linux back-end is
// PulseAudio (microphone_pulse.cpp); tests use a fake.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class SampleFormat { i16, i32, f32 };

struct InputConfigRange {
  SampleFormat format = SampleFormat::f32;
  std::uint16_t channels = 0;
  std::uint32_t min_sample_rate = 0;
  std::uint32_t max_sample_rate = 0;
};

struct StreamConfig {
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
};

// Interleaved 32-bit floats of one delivery, whole frames. Called on the audio thread.
using SampleCallback = std::function<void(std::span<const float>)>;
// The library's text of a stream error (device lost, backend failure).
using StreamErrorCallback = std::function<void(const std::string&)>;

// The library's text for a capture device that went away.
inline constexpr const char* kDeviceLostText =
    "The requested device is no longer available. For example, it has been unplugged.";

// A running or ready input stream. Destroying it ends capture: once the
// destructor returns, neither callback is called again.
class InputStream {
 public:
  virtual ~InputStream() = default;
  virtual std::expected<void, std::string> play() = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::expected<std::string, std::string> name() const = 0;
  virtual std::expected<std::vector<InputConfigRange>, std::string> supported_input_configs() const = 0;
  virtual std::expected<std::unique_ptr<InputStream>, std::string> build_input_stream(StreamConfig config,
                                                                                      SampleCallback on_samples,
                                                                                      StreamErrorCallback on_error) = 0;
};

class AudioHost {
 public:
  virtual ~AudioHost() = default;
  // Devices that capture input, in the host's order; an error text when they cannot be listed.
  virtual std::expected<std::vector<std::shared_ptr<AudioDevice>>, std::string> input_devices() = 0;
  virtual std::shared_ptr<AudioDevice> default_input_device() = 0;
  // Tag in capital letters that opens stream error lines ("PULSEAUDIO").
  virtual std::string tag() const = 0;
};

// The PulseAudio host (the server of the session, found the usual way).
std::shared_ptr<AudioHost> make_pulse_audio_host();

}  // namespace platform

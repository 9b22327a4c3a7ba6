// The microphone worker: picks the device and its first 32-bit float
// configuration, reports the format, then keeps the input stream running
// until its stop flag rises. The stream's data callback fills the buffer.
#include <cstdio>
#include <thread>

#include "framework/text.hpp"
#include "media/microphone_state.hpp"

namespace media {
namespace {
void line(const std::string& text) { std::fputs((text + "\n").c_str(), stderr); }
}  // namespace

void microphone_capture_loop(std::uint64_t index, OneShot<MicFormat>::Sender format, StopFlag stop,
                             std::shared_ptr<SampleBuffer> samples, std::shared_ptr<platform::AudioHost> host) {
  auto devices = host->input_devices();
  std::shared_ptr<platform::AudioDevice> device;
  if (devices && index < devices->size()) device = (*devices)[static_cast<std::size_t>(index)];
  if (!device) device = host->default_input_device();
  if (!device) return line("No microphone available");

  auto ranges = device->supported_input_configs();
  if (!ranges) return line(concat("Failed to get microphone configs: ", ranges.error()));
  if (ranges->empty()) return line("No supported microphone configs");
  const platform::InputConfigRange* chosen = nullptr;
  for (const auto& r : *ranges)
    if (r.format == platform::SampleFormat::f32) {
      chosen = &r;
      break;
    }
  if (!chosen) return line("No F32 microphone config available");

  const MicFormat reported{chosen->max_sample_rate, chosen->channels};
  format.send(reported);  // nobody may be waiting any more: capture goes on all the same

  const std::uint64_t cap = max_samples_for(reported.sample_rate, reported.channels);
  auto on_samples = [stop, samples, cap](std::span<const float> delivery) {
    append_samples(*samples, *stop, cap, delivery);
  };
  auto on_error = [tag = host->tag()](const std::string& text) { line(concat(tag, " microphone error: ", text)); };
  auto stream = device->build_input_stream({reported.channels, reported.sample_rate}, on_samples, on_error);
  if (!stream) return line(concat("Failed to build microphone stream: ", stream.error()));
  if (auto played = (*stream)->play(); !played)
    return line(concat("Failed to play microphone stream: ", played.error()));

  while (!stop->load()) std::this_thread::sleep_for(kMicStopPoll);
  stream->reset();  // capture ends; neither callback runs after this
}

}  // namespace media

#pragma once
// The microphone's capture state: the sample buffer, the stop flag and the worker.
#include <chrono>
#include <memory>
#include <optional>

#include "framework/invocation.hpp"
#include "media/media_records.hpp"
#include "media/microphone_samples.hpp"
#include "media/one_shot.hpp"
#include "media/stop_switch.hpp"
#include "media/worker_thread.hpp"
#include "platform/microphone_host.hpp"

namespace media {

struct MicrophoneState {
  explicit MicrophoneState(std::shared_ptr<platform::AudioHost> host) : host(std::move(host)) {}

  std::shared_ptr<SampleBuffer> samples = std::make_shared<SampleBuffer>();
  StopSwitch stop_requested;
  Guarded<std::optional<WorkerThread>> worker;
  std::shared_ptr<platform::AudioHost> host;
};

inline constexpr auto kMicStartTimeout = std::chrono::seconds(5);
inline constexpr auto kMicStopPoll = std::chrono::milliseconds(50);

// The worker's body: choose the device and format, report the format, then run
// the stream until the stop flag rises.
void microphone_capture_loop(std::uint64_t index, OneShot<MicFormat>::Sender format, StopFlag stop,
                             std::shared_ptr<SampleBuffer> samples, std::shared_ptr<platform::AudioHost> host);

CommandResult list_microphones(platform::AudioHost& host);

}  // namespace media

// "list-microphones", "start-microphone", "stop-microphone" and "get-microphone-chunk".
#include "framework/text.hpp"
#include "media/capture_backends.hpp"
#include "media/media_commands.hpp"
#include "media/microphone_state.hpp"

namespace media {
namespace {

CommandResult poisoned() { return std::unexpected(std::string(kPoisonedLockText)); }

// Takes the worker out of its slot and waits for it while the slot stays locked. Callers raise the
// stop flag first, because a running capture loop leaves only when it sees that flag. An empty
// slot counts as success.
std::expected<void, std::string> retire_worker(MicrophoneState& state) {
  auto slot = state.worker.lock();
  if (!slot) return std::unexpected(slot.error().text());
  if (auto old = std::exchange(**slot, std::nullopt)) old->join_for();
  return {};
}

// Empties the buffer and gives its storage back.
std::expected<void, std::string> clear_samples(MicrophoneState& state) {
  auto held = state.samples->lock();
  if (!held) return std::unexpected(held.error().text());
  // clear() would keep the capacity; swapping with an empty temporary frees it.
  std::vector<float>().swap(**held);
  return {};
}

}  // namespace

CommandResult list_microphones(platform::AudioHost& host) {
  // A missing default device or unreadable name only leaves every entry unmarked; failing to list
  // the devices is the error.
  std::optional<std::string> default_name;
  if (auto device = host.default_input_device())
    if (auto name = device->name()) default_name = *name;
  auto devices = host.input_devices();
  if (!devices) return std::unexpected(devices.error());
  std::vector<std::expected<std::string, std::string>> names;
  names.reserve(devices->size());
  for (const auto& d : *devices) names.push_back(d->name());
  return to_json(build_microphone_list(names, default_name));
}

CommandResult list_microphones() { return list_microphones(*installed_backends()->audio); }

std::shared_ptr<MicrophoneState> make_microphone_state() {
  return std::make_shared<MicrophoneState>(installed_backends()->audio);
}

CommandResult start_microphone(MicrophoneState& state, std::uint64_t index) {
  // The old worker is told to stop and waited for before the buffer is emptied, so its samples do
  // not mix into the new capture.
  state.stop_requested.raise();
  if (!retire_worker(state)) return poisoned();
  if (!clear_samples(state)) return poisoned();
  StopFlag stop = state.stop_requested.lower_for_new_worker();
  auto [sender, format] = OneShot<MicFormat>::make();
  // The sender is move-only; holding it through a shared_ptr keeps the lambda below copyable.
  auto held = std::make_shared<OneShot<MicFormat>::Sender>(std::move(sender));
  auto worker =
      WorkerThread::spawn("Microphone worker", [index, held, stop, samples = state.samples, host = state.host] {
        // The worker takes the sender over, so a loop that returns without reporting a format
        // closes the channel and ends the wait below early.
        auto end = std::move(*held);
        microphone_capture_loop(index, std::move(end), stop, samples, host);
      });
  held.reset();  // the worker holds the only sending end now
  if (!worker) {
    stop->store(true);
    return std::unexpected(std::string("Microphone failed to start"));
  }
  {
    auto slot = state.worker.lock();
    if (!slot) return poisoned();  // the new worker runs on until the next stop raises its flag
    **slot = std::move(*worker);
  }
  // The format is sent before the stream is built, so an answer does not yet mean audio is
  // flowing. After a timeout the worker stays in its slot for the next stop or start to retire.
  auto reported = format.recv_for(kMicStartTimeout);
  if (!reported) return std::unexpected(std::string("Microphone failed to start"));
  return to_json(*reported);
}

CommandResult stop_microphone(MicrophoneState& state) {
  state.stop_requested.raise();
  if (!retire_worker(state)) return poisoned();
  if (!clear_samples(state)) return poisoned();
  return Json(nullptr);
}

// Needs no running worker: it takes what the buffer holds, and an empty buffer gives an empty
// text, not an error.
CommandResult get_microphone_chunk(MicrophoneState& state, std::optional<std::uint64_t> chunk_size) {
  auto text = take_microphone_chunk(*state.samples, chunk_size);
  if (!text) return std::unexpected(text.error());
  return Json(std::move(*text));
}

}  // namespace media

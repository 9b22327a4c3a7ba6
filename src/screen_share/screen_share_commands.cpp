// "start-screen-share" and "stop-screen-share".
#include "screen_share/screen_share_commands.hpp"

#include "framework/text.hpp"
#include "media/capture_backends.hpp"
#include "media/main_thread_dispatch.hpp"
#include "media/one_shot.hpp"
#include "screen_share/screen_share_state.hpp"

namespace screen_share {
namespace {

// Waits, within one shared bound, for every worker a stop handed to a joiner.
void wait_for_retired(ScreenShareState& state) {
  std::vector<std::shared_ptr<media::WorkerThread::Finish>> pending;
  {
    // The list is taken in one swap and the lock released before any waiting, so a stop on another
    // thread can still add its worker meanwhile.
    std::lock_guard lock(state.retiring_mutex);
    pending.swap(state.retiring);
  }
  // One deadline serves the whole list: if the first worker uses up the full timeout, the next
  // ones get a wait of zero, not a fresh timeout each.
  const auto deadline = std::chrono::steady_clock::now() + media::kWorkerStopTimeout;
  for (auto& finish : pending) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    finish->wait_for(std::max(left, std::chrono::milliseconds(0)));
  }
}

// Returns at once when access is already there. Otherwise the request runs as a main-thread task,
// and this call blocks until that task answers or lets go of its sender.
std::expected<void, std::string> screen_permission(AppHandle& app, ScreenShareState& state) {
  platform::ScreenLibrary& library = *state.library;
  if (library.preflight_access()) return {};
  auto [sender, answer] = media::OneShot<bool>::make();
  // The lambda is not mutable, so a sender captured by value would be const and could not be moved
  // out; through the shared pointer it can.
  auto held = std::make_shared<media::OneShot<bool>::Sender>(std::move(sender));
  auto library_ref = state.library;
  auto task = [held, library_ref] {
    auto end = std::move(*held);
    try {
      end.send(library_ref->request_access());
    } catch (...) {
      // A failed request releases the end unanswered: the command sees "cancelled".
    }
  };
  if (auto dispatched = media::run_on_main_thread(app, std::move(task)); !dispatched)
    return std::unexpected(concat("Failed to request screen capture permission: ", dispatched.error()));
  // Gives up this function's share of the sender. If the task is dropped without running, the
  // sender goes with it and recv can return empty.
  held.reset();
  auto granted = answer.recv();
  // Two layers: an empty result means nobody answered, while a held false means the user or system
  // said no.
  if (!granted) return std::unexpected(std::string("Screen capture permission request was cancelled"));
  if (!*granted)
    return std::unexpected(std::string(
        "Screen capture permission was denied. Please enable it in System Settings > Privacy & Security > Screen "
        "Recording."));
  return {};
}

}  // namespace

std::shared_ptr<ScreenShareState> make_screen_share_state() {
  return std::make_shared<ScreenShareState>(media::installed_backends()->screen);
}

void quit_screen_share(ScreenShareState& state) {
  state.outlet->close();
  state.stop_requested.raise();
}

// The order matters: the stop puts the running worker on the retiring list, and the wait looks at
// nothing but that list.
void finish_screen_share(ScreenShareState& state) {
  stop_screen_share(state);
  wait_for_retired(state);
}

// Works with no worker running too: the flag is raised and the newest frame cleared either way,
// which lets a start call it first.
CommandResult stop_screen_share(ScreenShareState& state) {
  state.stop_requested.raise();
  if (auto slot = state.worker.lock()) {
    // Emptying the slot while it is locked means a second stop finds nothing there, so a worker is
    // retired once.
    if (auto old = std::exchange(**slot, std::nullopt)) {
      {
        std::lock_guard lock(state.retiring_mutex);
        // The finish handle has to be taken before the worker is moved into its joiner on the line
        // below.
        state.retiring.push_back(old->finish());
      }
      std::move(*old).join_in_background();
    }
  }
  if (auto cell = state.latest_frame->lock()) (*cell)->reset();
  return Json(nullptr);
}

CommandResult start_screen_share(AppHandle& app, ScreenShareState& state) {
  // A start while a capture runs therefore replaces the worker instead of adding a second one.
  stop_screen_share(state);
  if (!state.library->supported())
    return std::unexpected(std::string("Screen capture is not supported on this platform"));
  if (auto permitted = screen_permission(app, state); !permitted) return std::unexpected(permitted.error());
  // A granted answer is not enough by itself; access is checked again before any worker is
  // started.
  if (!state.library->preflight_access())
    return std::unexpected(std::string("Screen capture permission was not granted."));
  // The wait is bounded, so a start goes on even if an old worker has not ended by then.
  wait_for_retired(state);
  media::StopFlag stop = state.stop_requested.lower_for_new_worker();
  state.outlet->attach(&app);
  // The worker gets shared pointers, not the state, so what it uses stays alive even if it
  // outlasts the state.
  auto worker = media::WorkerThread::spawn(
      "Screen capture worker", [outlet = state.outlet, stop, frame = state.latest_frame, library = state.library] {
        screen_capture_loop(outlet, stop, frame, library);
      });
  if (!worker) {
    // No worker exists to use the lowered flag, so it is raised again.
    stop->store(true);
    return std::unexpected(concat("Failed to start the screen capture worker: ", worker.error()));
  }
  auto slot = state.worker.lock();
  if (!slot) return std::unexpected(std::string(media::kPoisonedLockText));
  **slot = std::move(*worker);
  return Json(nullptr);
}

}  // namespace screen_share

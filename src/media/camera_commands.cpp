// "list-cameras", "start-camera", "stop-camera" and "get-camera-frame".
#include "framework/text.hpp"
#include "media/camera_state.hpp"
#include "media/frame_text.hpp"
#include "media/main_thread_dispatch.hpp"
#include "media/media_records.hpp"
#include "media/capture_backends.hpp"
#include "media/media_commands.hpp"
#include "media/one_shot.hpp"

namespace media {
namespace {

CommandResult poisoned() { return std::unexpected(std::string(kPoisonedLockText)); }

// Takes the worker out and waits (bounded) for it to end.
std::expected<void, std::string> retire_worker(CameraState& state) {
  // The slot stays locked until this returns, so the wait for the old worker happens under the
  // lock. An empty slot counts as success.
  auto slot = state.worker.lock();
  if (!slot) return std::unexpected(slot.error().text());
  if (auto old = std::exchange(**slot, std::nullopt)) old->join_for();
  return {};
}

// Empties the cell, after which get_camera_frame reports that there is no frame until a worker
// stores one.
std::expected<void, std::string> drop_frame(CameraState& state) {
  auto cell = state.latest_frame->lock();
  if (!cell) return std::unexpected(cell.error().text());
  (*cell)->reset();
  return {};
}

}  // namespace

CommandResult list_cameras(AppHandle& app, platform::CameraLibrary& library) {
  auto [sender, answer] = OneShot<bool>::make();
  auto held = std::make_shared<OneShot<bool>::Sender>(std::move(sender));
  // The permission task: it moves the sending end into the completion handler.
  auto task = [held, &library] {
    auto handler_end = std::make_shared<OneShot<bool>::Sender>(std::move(*held));
    // Only the value 1 counts as granted; any other decision ends in the "denied" error below.
    library.request_access([handler_end](std::int8_t decision) { handler_end->send(decision == 1); });
  };
  if (auto dispatched = run_on_main_thread(app, std::move(task)); !dispatched)
    return std::unexpected(dispatched.error());
  // Lets go of this function's share of the sender, so that from here on only the task or the
  // completion handler can keep it alive while the answer is awaited.
  held.reset();
  auto granted = answer.recv();
  if (!granted) return std::unexpected(std::string("Camera permission request was cancelled"));
  if (!*granted)
    return std::unexpected(
        std::string("Camera access was denied. Please enable it in System Settings > Privacy & Security > Camera."));
  auto cameras = library.list();
  if (!cameras) return std::unexpected(cameras.error());
  std::vector<CameraRecord> records;
  for (const auto& c : *cameras) records.push_back({std::to_string(c.index), c.name});
  return to_json(build_camera_list(records));
}

CommandResult list_cameras(AppHandle& app) { return list_cameras(app, *installed_backends()->camera); }

std::shared_ptr<CameraState> make_camera_state() { return std::make_shared<CameraState>(installed_backends()->camera); }

CommandResult start_camera(AppHandle& app, CameraState& state, std::uint32_t index) {
  // The order matters: the flag goes up first because the old worker's loop ends by polling it.
  // Without that, the wait in retire_worker would be spent on a worker that is still capturing.
  // The frame is dropped after the wait, so a worker that ended in time cannot fill the cell
  // again.
  state.stop_requested.raise();
  if (auto r = retire_worker(state); !r) return poisoned();
  if (auto r = drop_frame(state); !r) return poisoned();
  StopFlag stop = state.stop_requested.lower_for_new_worker();
  platform::CameraFormatRequest request;  // closest to 640 x 480, MJPEG, 15 a second
  // The outlet keeps this raw pointer until it is closed. Once quit_camera has closed it,
  // attaching changes nothing and a worker's events are dropped.
  state.outlet->attach(&app);
  // The worker holds its own shares of the cell, the outlet and the library, so these stay alive
  // even if it outlasts the CameraState.
  auto worker = WorkerThread::spawn("Camera worker", [index, request, stop, frame = state.latest_frame,
                                                      outlet = state.outlet, library = state.library] {
    camera_capture_loop(index, request, stop, frame, outlet, library);
  });
  if (!worker) {
    stop->store(true);
    return std::unexpected(concat("Failed to start the camera worker: ", worker.error()));
  }
  auto slot = state.worker.lock();
  if (!slot) return poisoned();  // the new worker runs on, unjoined, until the next stop
  **slot = std::move(*worker);   // a handle found here is let go without waiting
  return Json(nullptr);
}

void quit_camera(CameraState& state) {
  // Closing waits for an event that is being sent and blocks later ones. Raising the flag then
  // only asks the worker to end; nothing here waits for it.
  state.outlet->close();
  state.stop_requested.raise();
}

CommandResult stop_camera(CameraState& state) {
  // Same order as in start_camera: ask, wait, then drop the frame. With no worker running this
  // still succeeds.
  state.stop_requested.raise();
  if (auto r = retire_worker(state); !r) return poisoned();
  if (auto r = drop_frame(state); !r) return poisoned();
  return Json(nullptr);
}

CommandResult get_camera_frame(CameraState& state) {
  auto cell = state.latest_frame->lock();
  if (!cell) return poisoned();
  if (!**cell) return std::unexpected(std::string("No camera frame available"));
  // Reading leaves the frame in place, so two calls between frames return the same picture. The
  // cell is locked while the text is built, which makes a worker wait to store its next frame.
  return Json(frame_text(***cell));
}

}  // namespace media
